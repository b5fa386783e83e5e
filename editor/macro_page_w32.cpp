// The "Macros" page of the configuration sheet: the macro codes in a list, a key field,
// the macro's text and the buttons that save or delete a macro. It edits a copy of the
// macro list; OK puts the copy in force.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "config/config_pages_w32.h"
#include "editor/macro_page.h"
#include "editor/text_macros.h"
#include "editor/view_commands_w32.h"
#include "shell/app_state_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/dispatch.h"
#include "shell/settings_w32.h"

namespace {

// Control ids shared by MacroTemplate, which places the controls, and MacroPageProc, which tells
// their commands apart by them.
enum : WORD { kCodeList = 101, kKeyField = 102, kTextField = 103, kSaveMacro = 104, kDeleteMacro = 105 };

// Filled from Macros() at WM_INITDIALOG, changed by Save and Delete, and copied back only on
// Apply, so edits leave the macros in force alone until then; list rows follow its order, so a
// list index is an index into it.
std::vector<TextMacro> g_copy;  // the list the page edits

std::string Field(HWND page, WORD id) {
    // Room for twice the text field's limit plus two bytes; GetDlgItemTextA cuts longer text to
    // fit, NUL included, and an empty control gives an empty string.
    char text[kMacroFieldLimit * 2 + 2] = "";
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

// Only the first character of a code is compared, and codes that are empty are skipped; -1 when no
// macro has the key.
int IndexOfKey(char key) {
    for (size_t i = 0; i < g_copy.size(); ++i)
        if (!g_copy[i].code.empty() && g_copy[i].code[0] == key) return static_cast<int>(i);
    return -1;
}

// Rebuilds the list from g_copy; a `selected` of -1 leaves no row selected.
void FillList(HWND page, int selected) {
    HWND list = GetDlgItem(page, kCodeList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const TextMacro& m : g_copy) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m.code.c_str()));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Shows the macro with its caret place selected in the text field.
void ShowMacro(HWND page, int index) {
    // The key field shows only the code's first character, and the stored position is turned into
    // a field offset so the caret lands at the same place in the text.
    const TextMacro& m = g_copy[static_cast<size_t>(index)];
    SetDlgItemTextA(page, kKeyField, m.code.substr(0, 1).c_str());
    SetDlgItemTextA(page, kTextField, MacroTextForField(m.text).c_str());
    int offset = FieldOffsetOfPosition(m.text, m.position);
    SendDlgItemMessageA(page, kTextField, EM_SETSEL, static_cast<WPARAM>(offset), offset);
    SendDlgItemMessageA(page, kCodeList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Runs on every change of the key field, including those made by SetDlgItemTextA here and in
// ShowMacro; a change that leaves it empty returns at once.
void KeyChanged(HWND page) {
    std::string key = Field(page, kKeyField);
    if (key.empty()) return;
    if (!IsMacroKey(key)) {
        MessageBeep(MB_OK);
        SetDlgItemTextA(page, kKeyField, "");
        return;
    }
    int index = IndexOfKey(key[0]);
    // A known key reloads its macro only when the text field differs, so a caret already placed in
    // that text is not moved; an unknown key leaves the fields as they are, so the shown text can
    // be saved under the new key.
    if (index >= 0 && Field(page, kTextField) != MacroTextForField(g_copy[static_cast<size_t>(index)].text))
        ShowMacro(page, index);
}

// A key that IsMacroKey rejects beeps and saves nothing; otherwise the caret offset becomes the
// macro's position and the list is rebuilt with the saved entry selected.
void SaveEntry(HWND page) {
    std::string key = Field(page, kKeyField);
    if (!IsMacroKey(key)) {
        MessageBeep(MB_OK);
        return;
    }
    std::string field = Field(page, kTextField);
    DWORD start = 0;
    // Only the selection start is asked for; a zero lparam skips the end.
    SendDlgItemMessageA(page, kTextField, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    DefineMacro(g_copy, TextMacro{key, MacroPositionFromField(field, static_cast<int>(start)), MacroTextFromField(field)});
    FillList(page, IndexOfKey(key[0]));
}

// Beeps when there is no key or RemoveMacro reports false, but clears both fields and the
// selection either way.
void DeleteEntry(HWND page) {
    std::string key = Field(page, kKeyField);
    if (key.empty() || !RemoveMacro(g_copy, key[0])) MessageBeep(MB_OK);
    SetDlgItemTextA(page, kKeyField, "");
    SetDlgItemTextA(page, kTextField, "");
    FillList(page, -1);
}

INT_PTR CALLBACK MacroPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            // A fresh copy each time the page is created, so edits from a sheet closed without
            // Apply are gone.
            g_copy = Macros();
            // One character: a key is a single byte.
            SendDlgItemMessageA(page, kKeyField, EM_LIMITTEXT, 1, 0);
            SendDlgItemMessageA(page, kTextField, EM_LIMITTEXT, kMacroFieldLimit, 0);
            FillList(page, -1);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case kCodeList:
                    if (HIWORD(wparam) == LBN_SELCHANGE) {
                        int i = static_cast<int>(SendDlgItemMessageA(page, kCodeList, LB_GETCURSEL, 0, 0));
                        // LB_GETCURSEL gives -1 when no row is selected; the range check keeps
                        // ShowMacro within g_copy.
                        if (i >= 0 && i < static_cast<int>(g_copy.size())) ShowMacro(page, i);
                    }
                    return TRUE;
                case kKeyField:
                    if (HIWORD(wparam) == EN_CHANGE) KeyChanged(page);
                    return TRUE;
                case kSaveMacro: SaveEntry(page); return TRUE;
                case kDeleteMacro: DeleteEntry(page); return TRUE;
                default: return FALSE;
            }
        case WM_NOTIFY:
            if (IsApply(message, lparam)) {
                // Apply puts the copy in force and saves it to the configuration, then answers the
                // sheet with success.
                Macros() = g_copy;
                SaveMacros(g_config);
                return AnswerApply(page, true);
            }
            return FALSE;
        default:
            return FALSE;
    }
}

DialogTemplate MacroTemplate() {
    DialogTemplate macros("Macros", 250, 170);
    macros.Label(7, 7, 40, 10, "Codes:");
    macros.List(7, 19, 40, 144, kCodeList);
    macros.Label(56, 7, 30, 10, "&Key:");
    macros.Edit(90, 5, 20, 13, kKeyField);
    macros.Label(56, 24, 60, 10, "&Text:");
    macros.Edit(56, 36, 187, 106, kTextField, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL);
    macros.Button(56, 149, 50, 14, kSaveMacro, "&Save");
    macros.Button(112, 149, 50, 14, kDeleteMacro, "&Delete");
    return macros;
}

}  // namespace

SheetPage MacroSheetPage() { return KeptPage<MacroTemplate>(MacroPageProc); }
