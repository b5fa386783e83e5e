// The structures window "bStruct" ("Structures"): the current structure's fields with
// their values at the viewer's position, the field editor "Editing a field", and the
// structure files read and saved by the core.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include "project/dialog_fields_w32.h"
#include "project/project_dialogs_w32.h"
#include "shell/app_state_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "tools/binary_viewer_w32.h"
#include "tools/tool_window_w32.h"

namespace {

constexpr char kStructuresClass[] = "bStruct";
// Caps the bytes read per refresh at 1 MiB; fields beyond it show as past the end.
constexpr uint64_t kMostBytesShown = 1 << 20;
enum : WORD { kTitle = 101, kFields, kOpen, kNew, kAddField, kEditField, kDeleteField, kSave };
enum : WORD { kTypeField = 201, kLengthField, kNameField };

// Every field of the one structures window: source and position come from UpdateStructuresWindow,
// and window is null while none exists.
struct Structures {
    HWND window = nullptr;
    Structure current;
    std::string file;
    BinarySource source{};
    uint64_t position = 0;
};

Structures g_structures;

HWND Item(int id) { return GetDlgItem(g_structures.window, id); }

// Rebuilds the title and the list from current, reading at position only as many bytes as the
// fields cover (capped), so the values follow the viewer; it does nothing while there is no
// window.
void Refresh() {
    if (!g_structures.window) return;
    const Structure& s = g_structures.current;
    SetWindowTextA(Item(kTitle), s.name.empty()                 ? "No structure: open a file or start a new one"
                                 : g_structures.file.empty() ? s.name.c_str()
                                                             : FormatText("%s   (%s)", s.name.c_str(), g_structures.file.c_str()));
    uint64_t wanted = 0;
    for (const StructField& f : s.fields) wanted += FieldBytes(f);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(wanted, kMostBytesShown)));
    // Nothing is read when the structure has no fields or the source has no read function.
    size_t got = bytes.empty() || !g_structures.source.read
                     ? 0
                     : g_structures.source.read(g_structures.source.context, g_structures.position, bytes.data(), bytes.size());
    // The selection is saved and restored so a refresh keeps the user's place; LB_ERR restores as
    // no selection.
    LRESULT selected = SendMessageA(Item(kFields), LB_GETCURSEL, 0, 0);
    FillList(Item(kFields), FieldRows(s, bytes.data(), std::min(got, bytes.size())));
    SendMessageA(Item(kFields), LB_SETCURSEL, selected, 0);
}

// --- Editing a field --------------------------------------------------------------------------

INT_PTR CALLBACK FieldProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    // f points at the copy that EditField passes to Run.
    StructField* f = DialogRecord<StructField>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        HWND types = GetDlgItem(dialog, kTypeField);
        for (int t = 0; t < kFieldTypeCount; ++t) SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FieldTypeName(t)));
        // The entries are added in code order, so the combo index equals the type code.
        SendMessageA(types, CB_SETCURSEL, f->type, 0);
        SetItemText(dialog, kLengthField, std::to_string(f->count));
        SetItemText(dialog, kNameField, f->name);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    // Any command other than IDOK is handed to EndedByCancel.
    if (LOWORD(wparam) != IDOK) return EndedByCancel(dialog, wparam);
    std::string length = ItemText(dialog, kLengthField), name = ItemText(dialog, kNameField);
    char* end = nullptr;
    long count = strtol(length.c_str(), &end, 10);
    // The whole text must be a number: "12x" leaves *end at "x" and is refused. The range matches
    // what ParseField reads back, and returning TRUE keeps the dialog open for a correction.
    if (length.empty() || *end || count < 1 || count > kMostFieldCount) {
        ShowError(FormatText("Length from 1 to %d", kMostFieldCount));
        return TRUE;
    }
    // ValidFieldName also refuses line ends, not only the quote named in the message.
    if (!ValidFieldName(name)) {
        ShowError("A field name cannot hold a quote");
        return TRUE;
    }
    // The drop-down list only offers the entries added at WM_INITDIALOG, where a selection was
    // set.
    f->type = static_cast<int>(SendDlgItemMessageA(dialog, kTypeField, CB_GETCURSEL, 0, 0));
    f->count = static_cast<int>(count);
    f->name = name;
    EndDialog(dialog, IDOK);
    return TRUE;
}

bool EditField(StructField* f) {
    DialogTemplate t("Editing a field", 200, 80);
    t.Label(7, 9, 60, 9, "Type");
    t.Combo(70, 7, 123, 150, kTypeField, CBS_DROPDOWNLIST);
    t.Label(7, 26, 60, 9, "Length");
    t.Edit(70, 24, 50, 12, kLengthField);
    t.Label(7, 43, 60, 9, "Name of the field");
    t.Edit(70, 41, 123, 12, kNameField);
    t.OkCancel(87, 60);
    // The dialog edits a copy, so Cancel leaves the caller's field untouched.
    StructField edited = *f;
    if (t.Run(FieldProc, reinterpret_cast<LPARAM>(&edited), g_structures.window) != IDOK) return false;
    *f = edited;
    return true;
}

// LB_ERR, -1, when nothing is selected.
int SelectedField() { return static_cast<int>(SendMessageA(Item(kFields), LB_GETCURSEL, 0, 0)); }

// --- Structure files -------------------------------------------------------------------------

std::string StructureFileName(bool saving) {
    char file[MAX_PATH] = "";
    // The dialog opens on the last file used; lstrcpynA cuts a longer path to MAX_PATH.
    lstrcpynA(file, g_structures.file.c_str(), sizeof file);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_structures.window;
    ofn.lpstrFilter = "Structure files (*.str)\0*.str\0All files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "str";
    ofn.lpstrTitle = saving ? "Save the structure" : "Open a structure file";
    // Opening needs an existing file and saving only an existing folder; OFN_NOCHANGEDIR keeps the
    // process's current directory.
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (saving ? 0 : OFN_FILEMUSTEXIST);
    BOOL chosen = saving ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    return chosen ? std::string(file) : std::string();
}

// Reads the chosen file, lets the user pick one of its structures and parses it; on any failure or
// cancel the current structure and file stay as they were.
void OpenStructureFile() {
    std::string path = StructureFileName(false), text;
    if (path.empty() || !ReadStructureFile(path, &text)) return;
    std::vector<StructureEntry> entries = ListStructures(text);
    std::vector<std::string> names;
    for (const StructureEntry& e : entries) names.push_back(e.name);
    std::string chosen;
    if (!ChooseFromList("Choose a structure", "&Ok", names, chosen, g_structures.window)) return;
    // With duplicate names the first definition is taken.
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const StructureEntry& e) { return e.name == chosen; });
    Structure s;
    if (entry == entries.end() || !ReadStructure(text, entry->offset, &s)) return;
    g_structures.current = s;
    g_structures.file = path;
    Refresh();
}

void NewStructure() {
    std::string name;
    if (!AskText("New structure", "Structure name", name, g_structures.window)) return;
    if (!ValidStructureName(name)) {
        ShowError("Incorrect structure name");
        return;
    }
    // The new structure starts with no fields; the remembered file is left as it was.
    g_structures.current = Structure{name, {}};
    Refresh();
}

void SaveCurrent() {
    // Without a named structure, Save starts a new one instead.
    if (g_structures.current.name.empty()) return NewStructure();
    std::string path = StructureFileName(true);
    if (path.empty() || !SaveStructure(path, g_structures.current)) return;
    // The file is remembered only after a successful save.
    g_structures.file = path;
    ShowStatus(FormatText("Structure %s saved in %s", g_structures.current.name.c_str(), path.c_str()));
    Refresh();
}

void Command(WORD id) {
    std::vector<StructField>& fields = g_structures.current.fields;
    // Read before the switch; LB_ERR (-1) means no selection for the field commands.
    int at = SelectedField();
    switch (id) {
        case kOpen: OpenStructureFile(); return;
        case kNew: NewStructure(); return;
        case kSave: SaveCurrent(); return;
        case kAddField: {
            // With no structure yet this asks for a name first, and no field is added on that
            // pass.
            if (g_structures.current.name.empty()) return NewStructure();
            StructField f;
            if (!EditField(&f)) return;
            // Inserts after the selected row, or at the end when none is selected: with row 2
            // selected the new field becomes row 3, which is then selected.
            size_t where = at >= 0 ? static_cast<size_t>(at) + 1 : fields.size();
            fields.insert(fields.begin() + static_cast<long>(where), f);
            Refresh();
            SendMessageA(Item(kFields), LB_SETCURSEL, where, 0);
            return;
        }
        case kEditField:
            if (at >= 0 && at < static_cast<int>(fields.size()) && EditField(&fields[static_cast<size_t>(at)])) Refresh();
            return;
        case kDeleteField:
            if (at < 0 || at >= static_cast<int>(fields.size())) return;
            fields.erase(fields.begin() + at);
            Refresh();
            return;
        default: return;
    }
}

LRESULT CALLBACK StructuresProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SIZE: {
            int width = LOWORD(lparam), height = HIWORD(lparam);
            MoveWindow(GetDlgItem(w, kTitle), 6, 4, width - 12, 18, TRUE);
            // The title takes a strip at the top, and the list fills the rest below 24 pixels.
            MoveWindow(GetDlgItem(w, kFields), 0, 24, width, std::max(0, height - 24), TRUE);
            return 0;
        }
        case WM_SETFOCUS:
            SetFocus(GetDlgItem(w, kFields));
            return 0;
        // Sent because the list has LBS_WANTKEYBOARDINPUT: -2 tells the list the key is handled,
        // -1 leaves it the default handling.
        case WM_VKEYTOITEM:
            switch (LOWORD(wparam)) {
                case VK_INSERT: Command(kAddField); return -2;
                case VK_RETURN: Command(kEditField); return -2;
                case VK_DELETE: Command(kDeleteField); return -2;
                default: return -1;
            }
        case WM_COMMAND:
            // List notifications carry the list's id; a zero lparam means the command did not come
            // from a control, so it is a menu item.
            if (LOWORD(wparam) == kFields) {
                if (HIWORD(wparam) == LBN_DBLCLK) Command(kEditField);
            } else if (!lparam) {
                Command(LOWORD(wparam));  // the menu
            }
            return 0;
        case WM_DESTROY:
            // Clearing it makes Refresh stop and ShowStructuresWindow create a new window next
            // time.
            g_structures.window = nullptr;
            return 0;
        default:
            return DefWindowProcA(w, message, wparam, lparam);
    }
}

HMENU StructuresMenu() {
    return BuildToolMenu({{0, "&Structure"}, {kOpen, "&Open..."}, {kNew, "&New..."}, {kSave, "&Save..."},
                          {0, "&Field"}, {kAddField, "&Add...\tIns"}, {kEditField, "&Edit...\tEnter"},
                          {kDeleteField, "&Delete\tDel"}});
}

HWND CreateStructuresWindow(HWND owner) {
    const ToolWindowClass c{kStructuresClass, StructuresProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0};
    HWND w = CreateToolWindow(c, "Structures", 600, 360, owner, StructuresMenu());
    if (!w) return nullptr;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE));
    HFONT font = ToolsFixedFont();
    HFONT ui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Children are created with zero size; WM_SIZE lays them out.
    auto child = [&](const char* cls, const char* text, DWORD style, WORD id, HFONT f) {
        HWND h = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, w, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), instance, nullptr);
        SendMessageA(h, WM_SETFONT, WPARAM(f), FALSE);
    };
    child("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, kTitle, ui);
    child("LISTBOX", nullptr, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT, kFields,
          font);
    return w;
}

}  // namespace

void ShowStructuresWindow(HWND owner) {
    // The window is created and placed only once; later calls just refresh it and bring it
    // forward.
    if (!g_structures.window) {
        g_structures.window = CreateStructuresWindow(owner);
        if (!g_structures.window) return;
        // Beside the viewer when the screen has room, else under it.
        RECT viewer, mine;
        GetWindowRect(owner, &viewer);
        GetWindowRect(g_structures.window, &mine);
        int width = mine.right - mine.left;
        // Beside when the viewer's right edge plus this window's width fits the primary screen's
        // width, otherwise under the viewer at its left edge.
        bool beside = viewer.right + width <= GetSystemMetrics(SM_CXSCREEN);
        SetWindowPos(g_structures.window, nullptr, beside ? viewer.right : viewer.left, beside ? viewer.top : viewer.bottom,
                     0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Refresh();
    ShowWindow(g_structures.window, SW_SHOW);
    SetForegroundWindow(g_structures.window);
}

void UpdateStructuresWindow(const BinarySource& source, uint64_t position) {
    // The stored source is used by every later Refresh until it is replaced or cleared.
    g_structures.source = source;
    g_structures.position = position;
    Refresh();
}

void CloseStructuresWindow() {
    if (g_structures.window) DestroyWindow(g_structures.window);
    // The source is cleared even with no window, so the next window shows no values until
    // UpdateStructuresWindow supplies one.
    g_structures.source = {};
}
