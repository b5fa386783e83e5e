// The "Help", "Versions", "Language" and "Utilities" pages of the configuration sheet.
#include <windows.h>

#include <string>
#include <vector>

#include "analysis/language_settings.h"
#include "config/config_pages_w32.h"
#include "config/sheet_page_w32.h"
#include "project/current_project.h"
#include "project/dialog_fields_w32.h"
#include "project/utilities_w32.h"
#include "shell/command_ids.h"
#include "shell/dialog_template_w32.h"
#include "shell/app_state_w32.h"
#include "shell/frame_w32.h"
#include "shell/format_buffer.h"
#include "shell/settings_w32.h"

namespace {

enum : WORD {
    kHelpFile = 101, kHelpCompiler,
    kCmsDirectory, kCmsPreferences,
    kLanguageList, kExtension, kStartFunction, kEndFunction, kCommentChars, kStringChars, kIgnoreCase, kKeywords,
    kUtilityList, kEditUtilities,
};

// Starts as "hcrtf.exe", is kept only in this file and is returned by HelpCompiler.
std::string g_help_compiler = "hcrtf.exe";

INT_PTR CALLBACK HelpPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        SetItemText(page, kHelpFile, g_config.win_help_data_base);
        SetItemText(page, kHelpCompiler, g_help_compiler);
        return TRUE;
    }
    // Applying copies both fields and is always accepted.
    if (!IsApply(message, lparam)) return FALSE;
    g_config.win_help_data_base = ItemText(page, kHelpFile);
    g_help_compiler = ItemText(page, kHelpCompiler);
    return AnswerApply(page, true);
}

// Versions: where the project's archives live; the preferences dialog edits the rest.
INT_PTR CALLBACK VersionsPageProc(HWND page, UINT message, WPARAM wparam, LPARAM) {
    const Project* p = CurrentProject();
    // Initializing the page and returning from the preferences dialog share this path, so the
    // directory and the button's state show the current project.
    if (message == WM_INITDIALOG || (message == WM_COMMAND && LOWORD(wparam) == kCmsPreferences)) {
        if (message == WM_COMMAND) DispatchCommand(g_app->frame, kCmdCmsPreferences, 0);
        SetItemText(page, kCmsDirectory, p ? p->cms_directory : "No project defined");
        EnableWindow(GetDlgItem(page, kCmsPreferences), p != nullptr);
        return TRUE;
    }
    return FALSE;
}

// Language: the language records as the configuration keeps them.
std::vector<LanguageSetting> g_languages;  // the copy the page edits
// The index of the language whose fields are on the page, or -1 when none is. KeepShownLanguage
// writes into that record.
int g_shown = -1;

void ShowLanguage(HWND page, int index) {
    g_shown = index;
    const LanguageSetting& l = g_languages[static_cast<size_t>(index)];
    SetItemText(page, kExtension, l.extension);
    SetItemText(page, kStartFunction, l.start_function);
    SetItemText(page, kEndFunction, l.end_function);
    SetItemText(page, kCommentChars, l.comment_char);
    SetItemText(page, kStringChars, l.string_chars);
    SetChecked(page, kIgnoreCase, l.flags & kLanguageIgnoreCase);
    std::string words;
    // Keywords are shown joined by single spaces.
    for (const std::string& w : l.keywords) words += (words.empty() ? "" : " ") + w;
    SetItemText(page, kKeywords, words);
}

void KeepShownLanguage(HWND page) {
    if (g_shown < 0) return;
    LanguageSetting& l = g_languages[static_cast<size_t>(g_shown)];
    l.extension = ItemText(page, kExtension);
    l.start_function = ItemText(page, kStartFunction);
    l.end_function = ItemText(page, kEndFunction);
    l.comment_char = ItemText(page, kCommentChars);
    l.string_chars = ItemText(page, kStringChars);
    // Only the ignore-case bit changes; the other flag bits are kept.
    l.flags = Checked(page, kIgnoreCase) ? l.flags | kLanguageIgnoreCase : l.flags & ~kLanguageIgnoreCase;
    l.keywords.clear();
    std::string words = ItemText(page, kKeywords), word;
    // The extra space at the end flushes the last word. For example, "int  char\r\nvoid" gives
    // int, char and void, with no empty entries.
    for (char ch : words + " ") {
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            if (!word.empty()) l.keywords.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
}

INT_PTR CALLBACK LanguagePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND list = GetDlgItem(page, kLanguageList);
    if (message == WM_INITDIALOG) {
        // The copy is rebuilt each time the page is created. The list is filled in the same order,
        // so a list index is an index into g_languages.
        g_languages.clear();
        for (const Language* l = FirstLanguage(); l; l = l->next) g_languages.push_back(LanguageSettingOf(*l));
        for (const LanguageSetting& l : g_languages)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.name.c_str()));
        g_shown = -1;
        if (!g_languages.empty()) {
            SendMessageA(list, LB_SETCURSEL, 0, 0);
            ShowLanguage(page, 0);
        }
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wparam) == kLanguageList && HIWORD(wparam) == LBN_SELCHANGE) {
        // The shown fields are saved before the selection changes, so edits carry over between
        // languages.
        KeepShownLanguage(page);
        int index = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        if (index >= 0 && index < static_cast<int>(g_languages.size())) ShowLanguage(page, index);
        return TRUE;
    }
    if (!IsApply(message, lparam)) return FALSE;
    // The fields on the page are saved first, so edits to the shown language count; then the
    // settings are put in force and copied into g_config.
    KeepShownLanguage(page);
    ApplyLanguageSettings(g_languages);
    g_config.languages = g_languages;
    return AnswerApply(page, true);
}

void FillUtilities(HWND page) {
    std::vector<std::string> names;
    // Each line is the nickname and the program name, separated by a tab for the list's tab stops.
    for (const UtilitySetting& u : g_config.utilities) names.push_back(u.nickname + "\t" + u.progname);
    FillList(GetDlgItem(page, kUtilityList), names);
}

INT_PTR CALLBACK UtilitiesPageProc(HWND page, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
        FillUtilities(page);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wparam) == kEditUtilities) {
        // The list is refilled after the utilities dialog, because that dialog may have changed
        // g_config.utilities.
        UtilitiesDialog();
        FillUtilities(page);
        return TRUE;
    }
    return FALSE;
}

// The label sits 2 units below the edit's top, and the edit reaches x 273. For x 84 and width 60,
// the edit starts at 147 and is 126 wide.
void Field(DialogTemplate& d, short y, const char* label, WORD id, short x = 7, short label_width = 90) {
    d.Label(x, static_cast<short>(y + 2), label_width, 9, label);
    d.Edit(static_cast<short>(x + label_width + 3), y, static_cast<short>(273 - x - label_width - 3), 13, id);
}

DialogTemplate HelpTemplate() {
    DialogTemplate d("Help", 280, 196);
    d.Label(7, 8, 266, 9, "Help file to call with right mouse button");
    d.Edit(7, 19, 266, 13, kHelpFile);
    d.Label(7, 40, 266, 9, "Help compiler to compile source files to .hlp files");
    d.Edit(7, 51, 266, 13, kHelpCompiler);
    return d;
}

DialogTemplate VersionsTemplate() {
    DialogTemplate d("Versions", 280, 196);
    d.Label(7, 8, 266, 9, "CMS directory of the project:");
    d.Edit(7, 19, 266, 13, kCmsDirectory, ES_AUTOHSCROLL | ES_READONLY);
    d.Button(7, 40, 90, 14, kCmsPreferences, "CMS: Preferences...");
    return d;
}

DialogTemplate LanguageTemplate() {
    DialogTemplate d("Language", 280, 196);
    d.List(7, 7, 70, 180, kLanguageList, LBS_NOTIFY);
    Field(d, 7, "Extensions", kExtension, 84, 60);
    Field(d, 23, "Start of function", kStartFunction, 84, 60);
    Field(d, 39, "End of function", kEndFunction, 84, 60);
    Field(d, 55, "Comment chars", kCommentChars, 84, 60);
    Field(d, 71, "String chars", kStringChars, 84, 60);
    d.Check(84, 88, 180, 10, kIgnoreCase, "Names without regard to case");
    d.Label(84, 102, 100, 9, "Keywords");
    d.Edit(84, 113, 189, 74, kKeywords, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL);
    return d;
}

DialogTemplate UtilitiesTemplate() {
    DialogTemplate d("Utilities", 280, 196);
    d.Label(7, 7, 200, 9, "Defined utilities");
    d.List(7, 18, 266, 140, kUtilityList, LBS_NOTIFY | LBS_USETABSTOPS);
    d.Button(7, 164, 90, 14, kEditUtilities, "&Edit utilities...");
    return d;
}


}  // namespace

// Each page gets its template from KeptPage with the matching builder function.
SheetPage HelpSheetPage() { return KeptPage<HelpTemplate>(HelpPageProc); }
SheetPage VersionsSheetPage() { return KeptPage<VersionsTemplate>(VersionsPageProc); }
SheetPage LanguageSheetPage() { return KeptPage<LanguageTemplate>(LanguagePageProc); }
SheetPage UtilitiesSheetPage() { return KeptPage<UtilitiesTemplate>(UtilitiesPageProc); }
const char* HelpCompiler() { return g_help_compiler.c_str(); }
