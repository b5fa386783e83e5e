/*
 * Registers the shell's own command handlers. Three of them forward the shadowed key rows to the
 * command that shadows them. The changes command lists the current document's differences from its
 * saved file in the output window and makes each listed line clickable through GoToChangedLine.
 * The other two open a file dialog for the resource editor and show a version message.
 */
#include "shell/shell_commands_w32.h"

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "shell/app_state_w32.h"
#include "shell/changes_since_save.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/frame_w32.h"
#include "shell/messages.h"
#include "shell/output_window_w32.h"
#include "shell/report.h"
#include "shell/resource_editor_w32.h"
#include "shell/shell_hooks_w32.h"

namespace {

// Rows shadowed in the key table name the same action as the row that shadows them.
void SelectDownTwin() { DispatchCommand(g_app->frame, kCmdSelectDown, 0); }
void WordRightTwin() { DispatchCommand(g_app->frame, kCmdWordRight, 0); }
void WordLeftTwin() { DispatchCommand(g_app->frame, kCmdWordLeft, 0); }

// Reads one list box line: the buffer gets one extra byte for the terminator, then is cut to the
// length of the copied text.
std::string ListLine(HWND list, LRESULT index) {
    std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, index, 0)) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(lstrlenA(text.c_str()));
    return text;
}

// A click on a "+ n:" line of the report goes to line n of the document.
void GoToChangedLine(HWND list) {
    LRESULT clicked = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // With no selection, or a line for which ChangedLineNumber gives 0, the click goes nowhere.
    int line = clicked == LB_ERR ? 0 : ChangedLineNumber(ListLine(list, clicked));
    if (line && g_shell_hooks.go_to_line) g_shell_hooks.go_to_line(line);
}

void ShowChangesCommand() {
    EditWindow* view = CurrentView();
    const TextDocument* doc = view ? view->cursor.doc : nullptr;
    if (!doc) return;
    std::vector<std::string> saved;
    if (!SavedLines(doc->name, &saved)) {
        ShowStatus(FormatText("%s has not been saved yet", doc->name), StatusColour::Red);
        return;
    }
    std::vector<std::string> report = ChangeReport(saved, DocumentLines(doc));
    if (g_app->output) {
        // The output window is cleared and its click callback set before the report is added, so
        // clicks on the new lines reach GoToChangedLine.
        SendMessageA(g_app->output, kOutClearExpand, 0, 0);
        SendMessageA(g_app->output, kOutSetCallback, 0, reinterpret_cast<LPARAM>(&GoToChangedLine));
    }
    for (const std::string& line : report) OutputAddLine(line.c_str());
    ShowStatus(report[0].c_str());
    if (report.size() > 1 && g_shell_hooks.show_changes_view) g_shell_hooks.show_changes_view();
}

void ResourceEditorCommand() {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_app->frame;
    // Filter pairs are NUL-separated and must end with a double NUL; the literal's own terminator
    // supplies the last one.
    ofn.lpstrFilter = "Resource files\0*.rc;*.res;*.mrl\0All\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Call the resource editor";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (GetOpenFileNameA(&ofn)) StartResourceEditor(file);
}

void VersionCommand() { Inform(FormatText("%s\nBuilt %s", MessageText(4233), __DATE__)); }

}  // namespace

void InstallShellCommands() {
    SetCommandHandler(kCmdSelectDownShadowed, SelectDownTwin);
    SetCommandHandler(kCmdWordRightShadowed, WordRightTwin);
    SetCommandHandler(kCmdWordLeftShadowed, WordLeftTwin);
    SetCommandHandler(kCmdShowChanges, ShowChangesCommand);
    SetCommandHandler(kCmdResourceOpen, ResourceEditorCommand);
    SetCommandHandler(kCmdVersion, VersionCommand);
}
