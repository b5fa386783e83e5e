// Help: the program's own help file (14000), the configured documentation file at its
// contents (1247) and at the word under the caret (F1, 1296).
#include "shell/program_commands_w32.h"

#include <windows.h>

#include <string>

#include "analysis/navigation.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "shell/app_state_w32.h"
#include "shell/command_ids.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "shell/settings_w32.h"

namespace {

// A directory with that name counts as missing, and so does a failed attribute query
// (INVALID_FILE_ATTRIBUTES).
bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The configured documentation file with ".hlp" added when it has no extension; empty,
// with the reason shown, when there is none to open.
std::string DocumentationFile() {
    std::string file = g_config.win_help_data_base;
    if (file.empty()) {
        ShowError("No help file is configured.\nName one on the Help page of the configuration.");
        return "";
    }
    // The dot search starts at the last separator, so a dot in a directory name is not taken as an
    // extension: C:\doc.d\api becomes C:\doc.d\api.hlp, while api.txt stays as it is.
    size_t slash = file.find_last_of("\\/");
    if (file.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) file += ".hlp";
    if (!FileExists(file)) {
        ShowError(FormatText("The help file %s was not found.\nName another one on the Help page of the configuration.",
                             file.c_str()));
        return "";
    }
    return file;
}

bool OpenHelp(const std::string& file, UINT command, ULONG_PTR data) {
    // help_opened counts only successful WinHelp calls, which lets QuitHelp skip HELP_QUIT when
    // help never opened.
    if (!WinHelpA(g_app->frame, file.c_str(), command, data)) {
        ShowError(FormatText("The help of %s could not be opened", file.c_str()));
        return false;
    }
    ++g_app->help_opened;
    return true;
}

std::string WordUnderCaret() {
    EditWindow* v = CurrentView();
    // Empty when no editor view is current, the view has no document, or IsHead holds for the
    // caret. Otherwise WordAt takes the word at the caret's column in the caret line's text.
    if (!v || !v->cursor.doc || IsHead(v->cursor.doc, v->cursor.caret)) return "";
    const TextPosition& caret = v->cursor.caret;
    return WordAt(caret.line->text, caret.line->length, caret.column);
}

void HelpOnWordCommand() {
    std::string word = WordUnderCaret();
    std::string file = DocumentationFile();
    if (file.empty()) return;
    // With no word the finder opens. Otherwise the word is passed as a partial keyword, and the
    // word string stays alive until the call returns.
    if (word.empty()) OpenHelp(file, HELP_FINDER, 0);
    else OpenHelp(file, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(word.c_str()));
}

}  // namespace

void HelpIndexCommand() {
    // The program's own help file is opened exactly as named, with no .hlp completion and none of
    // the configuration messages of DocumentationFile.
    if (!FileExists(g_app->help_file)) {
        ShowError(FormatText("The help file %s was not found", g_app->help_file.c_str()));
        return;
    }
    OpenHelp(g_app->help_file, HELP_FINDER, 0);
}

void DocumentationHelpCommand() {
    std::string file = DocumentationFile();
    if (!file.empty()) OpenHelp(file, HELP_CONTENTS, 0);
}

void QuitHelp() {
    if (g_app->help_opened) WinHelpA(g_app->frame, nullptr, HELP_QUIT, 0);
}

// The popup that holds the help index item.
HMENU HelpPopup(HMENU menu) {
    // Searches one level deep only: the first top-level popup with a direct kCmdHelpIndex item
    // wins, and the result is null when none has it.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (!popup) continue;
        for (int j = 0, m = GetMenuItemCount(popup); j < m; ++j)
            if (GetMenuItemID(popup, j) == kCmdHelpIndex) return popup;
    }
    return nullptr;
}

void UpdateDocumentationHelpItem() {
    HMENU help = HelpPopup(g_app->main_menu);
    if (!help) return;
    // Deleting first keeps repeated calls from adding a second item, and leaves no item when no
    // file is configured. The label is the file name without its directory and cut at its first
    // dot: C:\help\api.v2.hlp gives &api, placed at the top of the popup.
    DeleteMenu(help, kCmdDocumentationHelp, MF_BYCOMMAND);
    const std::string& file = g_config.win_help_data_base;
    if (file.empty()) return;
    size_t slash = file.find_last_of("\\/");
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    InsertMenuA(help, 0, MF_BYPOSITION | MF_STRING, kCmdDocumentationHelp, ("&" + name).c_str());
}

void InstallHelpCommands() {
    // Only the help-on-word command is registered here; the documentation item is then set to
    // match the current configuration.
    SetCommandHandler(kCmdHelpOnWord, HelpOnWordCommand);
    UpdateDocumentationHelpItem();
}
