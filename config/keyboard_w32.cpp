/*
 * Lets the user rebind commands to keys while working on a copy of the active key table. The list
 * box skips unlisted rows, so KeyboardEdit.shown maps each list line back to its row. Assign and
 * Remove change only the copy, and a key already bound elsewhere is taken away only after
 * confirmation. Reset all copies the default rows back in. Only OK runs Accept, which rebuilds the
 * live table, refreshes the menu hints and stores the changed rows; Cancel drops the copy.
 */
#include "config/keyboard_w32.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "shell/app_state_w32.h"
#include "shell/command_ids.h"
#include "shell/dialog_template_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/frame_w32.h"
#include "shell/key_table.h"
#include "shell/report.h"
#include "shell/settings_w32.h"

namespace {

enum : WORD { kCommandList = 101, kKeyLabel, kAssign, kRemove, kResetAll };
// The hot key field is not part of the template; PlaceHotKeyField creates it at run time with this
// id.
enum : int { kHotKeyId = 110 };

struct KeyboardEdit {
    std::vector<KeyRow> rows;  // the table as the dialog edits it
    // Because unlisted rows are skipped, a list line's index and its row's index can differ.
    std::vector<int> shown;    // row index of each list line
};

bool Listed(const KeyRow& row) {
    // The shadowed commands and OpenNamed are never listed. Any other row is listed when it has a
    // key or a description.
    if (row.command == kCmdSelectDownShadowed || row.command == kCmdWordRightShadowed ||
        row.command == kCmdWordLeftShadowed || row.command == kCmdOpenNamed)
        return false;
    return row.key != 0 || *CommandDescription(row.command);
}

// Names of the commands that only a key reaches: they have neither a description nor a
// menu item.
struct KeyOnlyName {
    uint16_t command;
    const char* name;
};
constexpr KeyOnlyName kKeyOnlyNames[] = {
    {kCmdSelectDown, "Extend the selection one line down"}, {kCmdSelectUp, "Extend the selection one line up"},
    {kCmdSelectRight, "Extend the selection one character right"},
    {kCmdSelectLeft, "Extend the selection one character left"},
    {kCmdSelectLineEnd, "Extend the selection to the end of the line"},
    {kCmdSelectLineStart, "Extend the selection to the start of the line"},
    {kCmdSelectPageUp, "Extend the selection a page up"}, {kCmdSelectPageDown, "Extend the selection a page down"},
    {kCmdSelectTop, "Extend the selection to the start of the document"},
    {kCmdSelectBottom, "Extend the selection to the end of the document"},
    {kCmdSelectWordRight, "Extend the selection a word right"},
    {kCmdSelectWordLeft, "Extend the selection a word left"},
    {kCmdWordRight, "Caret to the next word"}, {kCmdWordLeft, "Caret to the previous word"},
    {kCmdMatchBrace, "Go to the matching brace or #endif"}, {kCmdFileProperties, "Properties of the current file"},
    {kCmdHelpOnWord, "Help for the item under the caret"}, {kCmdExecuteProject, "Execute the project's program"},
};

// The menu item's text without its accelerator mark, key hint and dots.
bool MenuLabel(const MenuItem* items, uint16_t command, std::string& label) {
    // Popups are searched depth first, before the item itself. label grows only when the command
    // is found.
    for (const MenuItem* i = items; i->command != kMenuEnd; ++i) {
        if (i->popup && MenuLabel(i->popup, command, label)) return true;
        if (i->command != command || !i->label) continue;
        // For example, "&Open...\tCtrl+O" gives "Open": the text stops at the tab, ampersands are
        // dropped, and trailing dots and spaces are trimmed.
        for (const char* c = i->label; *c && *c != '\t'; ++c)
            if (*c != '&') label += *c;
        while (!label.empty() && (label.back() == '.' || label.back() == ' ')) label.pop_back();
        return true;
    }
    return false;
}

// Looks for a name in order: the description, the key-only table, the main menu's labels, and
// finally CommandName.
std::string Name(uint16_t command) {
    if (*CommandDescription(command)) return CommandDescription(command);
    for (const KeyOnlyName& k : kKeyOnlyNames)
        if (k.command == command) return k.name;
    std::string label;
    for (const MenuPopup* p = kMainMenu; p->label; ++p)
        if (MenuLabel(p->items, command, label)) return label;
    return CommandName(command);
}

// The tab separates name and key, and the list's tab stop (180) lines the keys up in a column.
std::string Line(const KeyRow& row) { return Name(row.command) + "\t" + KeyText(row.key, row.modifiers); }

void FillList(HWND dialog, KeyboardEdit& edit, int selected) {
    HWND list = GetDlgItem(dialog, kCommandList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    edit.shown.clear();
    for (size_t i = 0; i < edit.rows.size(); ++i) {
        if (!Listed(edit.rows[i])) continue;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Line(edit.rows[i]).c_str()));
        edit.shown.push_back(static_cast<int>(i));
    }
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

int SelectedRow(HWND dialog, const KeyboardEdit& edit, int* line = nullptr) {
    int at = static_cast<int>(SendDlgItemMessageA(dialog, kCommandList, LB_GETCURSEL, 0, 0));
    if (line) *line = at;
    // Returns -1 when nothing is selected or the line is past the shown rows.
    return at >= 0 && at < static_cast<int>(edit.shown.size()) ? edit.shown[static_cast<size_t>(at)] : -1;
}

// Converts the hot key control's flag bits into the key table's modifier bits.
uint16_t ModifiersOfHotKey(BYTE flags) {
    return static_cast<uint16_t>(((flags & HOTKEYF_CONTROL) ? kModCtrl : 0) | ((flags & HOTKEYF_ALT) ? kModAlt : 0) |
                                 ((flags & HOTKEYF_SHIFT) ? kModShift : 0));
}

void Assign(HWND dialog, KeyboardEdit& edit, bool remove) {
    int line = -1, index = SelectedRow(dialog, edit, &line);
    if (index < 0) {
        MessageBeep(MB_OK);
        return;
    }
    LRESULT hot = SendDlgItemMessageA(dialog, kHotKeyId, HKM_GETHOTKEY, 0, 0);
    // The low byte of HKM_GETHOTKEY's result is the virtual key and the next byte holds the
    // modifier flags.
    uint16_t key = remove ? 0 : LOBYTE(LOWORD(hot));
    uint16_t modifiers = remove ? 0 : ModifiersOfHotKey(HIBYTE(LOWORD(hot)));
    if (!remove && !key) {
        ShowError("Press the new key in the field first");
        return;
    }
    // Runs only when a key is being set, not removed. Only the Ctrl, Alt and Shift bits count as a
    // match. A refusal ends Assign, and keys already taken from earlier rows stay taken.
    for (size_t i = 0; key && i < edit.rows.size(); ++i) {
        KeyRow& other = edit.rows[i];
        if (static_cast<int>(i) == index || other.key != key ||
            (other.modifiers & (kModCtrl | kModAlt | kModShift)) != modifiers)
            continue;
        if (!Ask(FormatText("%s is the key of \"%s\". Take it from there?", KeyText(key, modifiers).c_str(),
                            Name(other.command).c_str())))
            return;
        other.key = 0;
    }
    KeyRow& row = edit.rows[static_cast<size_t>(index)];
    row.key = key;
    // The row's kModCarried bit is kept through the new binding.
    row.modifiers = static_cast<uint16_t>(modifiers | (row.modifiers & kModCarried));
    // The list is rebuilt with the same line selected again.
    FillList(dialog, edit, line);
}

// Puts the edited table in force, refreshes the menus' hints and stores the changes.
void Accept(const KeyboardEdit& edit) {
    // Each row is bound by its index after the reset, so rows stays in the key table's order.
    ResetKeyTable();
    for (size_t i = 0; i < edit.rows.size(); ++i)
        RebindKey(static_cast<int>(i), edit.rows[i].key, edit.rows[i].modifiers);
    RefreshMenuKeyHints(g_app->main_menu);
    // Only the rows that differ are kept for storing.
    g_config.accelerators = ChangedKeyRows();
    if (g_app->save_configuration) SaveProgramConfiguration();
}

void PlaceHotKeyField(HWND dialog) {
    // The rectangle is in dialog units, and MapDialogRect turns it into pixels for
    // CreateWindowExA.
    RECT r{90, 168, 190, 182};
    MapDialogRect(dialog, &r);
    HWND field = CreateWindowExA(WS_EX_CLIENTEDGE, HOTKEY_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, dialog,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHotKeyId)), g_app->instance, nullptr);
    // The created field gets the dialog's own font.
    SendMessageA(field, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), 0);
}

INT_PTR CALLBACK KeyboardProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* edit = DialogRecord<KeyboardEdit>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        int tabs[] = {180};
        SendDlgItemMessageA(dialog, kCommandList, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(tabs));
        PlaceHotKeyField(dialog);
        FillList(dialog, *edit, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
        case kAssign: Assign(dialog, *edit, false); return TRUE;
        case kRemove: Assign(dialog, *edit, true); return TRUE;
        case kResetAll:
            // Row i takes default row i. The defaults reach the live table only when the user
            // presses OK.
            for (size_t i = 0; i < edit->rows.size(); ++i) edit->rows[i] = kCommandKeys[i];
            FillList(dialog, *edit, 0);
            return TRUE;
        case IDOK:
            Accept(*edit);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
    }
}

void CustomizeKeysCommand() {
    KeyboardEdit edit;
    // The dialog edits this copy and leaves the live table untouched until Accept.
    edit.rows.assign(ActiveKeyTable(), ActiveKeyTable() + KeyTableRows());
    DialogTemplate t("Customize the keyboard", 280, 214);
    t.Label(7, 6, 200, 9, "Commands and their keys");
    t.List(7, 17, 266, 144, kCommandList, LBS_NOTIFY | LBS_USETABSTOPS);
    t.Label(7, 170, 80, 9, "New key:", kKeyLabel);
    t.Button(196, 168, 36, 14, kAssign, "&Assign");
    t.Button(236, 168, 37, 14, kRemove, "Re&move");
    t.Button(7, 192, 60, 14, kResetAll, "&Reset all");
    t.OkCancel(170, 192);
    t.Run(KeyboardProc, reinterpret_cast<LPARAM>(&edit));
}

}  // namespace

void InstallKeyboardDialog() { SetCommandHandler(kCmdCustomizeKeys, CustomizeKeysCommand); }
