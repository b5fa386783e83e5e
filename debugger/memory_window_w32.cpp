// The memory window ("wMemory", "Memory"): an address field over a list of rows that fill
// the window, with its popup menu "MemDbgPopup" choosing the unit and the base, and
// printing the rows.
#include <windows.h>

#include <string>

#include "debugger/debug_engine_w32.h"
#include "debugger/debug_windows_w32.h"
#include "debugger/debug_views_w32.h"
#include "debugger/memory_view.h"
#include "editor/print_w32.h"
#include "shell/app_state_w32.h"

namespace {

constexpr const char* kMemoryClass = "wMemory";
constexpr int kFieldId = 100, kListId = 101;
constexpr int kFieldHeight = 22;

// The one memory window and its state, shared by the window procedure and the exported functions;
// g_view keeps the last read so Fill can mark changed rows.
HWND g_window = nullptr;
WNDPROC g_field_proc = nullptr;
MemoryView g_view;
MemoryUnit g_unit = MemoryUnit::Bytes;
int g_base = 16;
bool g_have_address = false;
uint32_t g_address = 0;

HWND List() { return GetDlgItem(g_window, kListId); }

// Rows and columns of the list in its font.
void ListSize(int* rows, int* columns) {
    HWND list = List();
    RECT r;
    GetClientRect(list, &r);
    // The list's own font is selected so the metrics match the rows; the old font goes back before
    // the DC is released.
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    *rows = tm.tmHeight > 0 ? r.bottom / tm.tmHeight : 1;
    *columns = tm.tmAveCharWidth > 0 ? r.right / tm.tmAveCharWidth : 40;
}

void ShowRows(const std::vector<std::string>& rows) {
    HWND list = List();
    // Redraw is off while the list is emptied and filled, so it repaints once, forced by the
    // invalidation below.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void Fill() {
    DebugSession* s = Session();
    // Nothing is read until the field has named an address.
    if (!g_window || !s || !g_have_address) return;
    int rows = 1, columns = 40;
    ListSize(&rows, &columns);
    RefreshMemoryView(&g_view, s->target, g_address, g_unit, g_base, rows, columns);
    ShowRows(g_view.rows);
}

// The field's text names the address shown from now on.
void TakeField() {
    DebugSession* s = Session();
    if (!s) return;
    char text[256] = "";
    GetDlgItemTextA(g_window, kFieldId, text, sizeof text);
    std::string error;
    uint32_t address = 0;
    if (!MemoryAddressOf(s, text, &address, &error)) {
        // A failed lookup drops the address and the saved bytes, so later refreshes show nothing
        // and the next address starts without marks.
        g_have_address = false;
        g_view = MemoryView{};
        ShowRows({error});
        return;
    }
    g_address = address;
    g_have_address = true;
    Fill();
}

LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wparam, LPARAM lparam) {
    // Enter in the field takes the address; other keys go to the edit control's own procedure.
    if (message == WM_KEYDOWN && wparam == VK_RETURN) {
        TakeField();
        return 0;
    }
    // The Enter character that follows is swallowed as well, so the edit control never receives
    // it.
    if (message == WM_CHAR && wparam == '\r') return 0;
    return CallWindowProcA(g_field_proc, field, message, wparam, lparam);
}

void ShowPopup(HWND window, int x, int y) {
    HMENU popup = CreatePopupMenu();
    HMENU memory = CreatePopupMenu();
    AppendMenuA(memory, MF_STRING | (g_unit == MemoryUnit::Bytes ? MF_CHECKED : 0), kMemoryBytes, "Bytes");
    AppendMenuA(memory, MF_STRING | (g_unit == MemoryUnit::Shorts ? MF_CHECKED : 0), kMemoryShorts, "Shorts");
    AppendMenuA(memory, MF_STRING | (g_unit == MemoryUnit::Longs ? MF_CHECKED : 0), kMemoryLongs, "Longs");
    AppendMenuA(memory, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(memory, MF_STRING | (g_base == 16 ? MF_CHECKED : 0), kMemoryBase16, "Base 16");
    AppendMenuA(memory, MF_STRING | (g_base == 10 ? MF_CHECKED : 0), kMemoryBase10, "Base 10");
    AppendMenuA(memory, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(memory, MF_STRING, kMemoryPrint, "Print");
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(memory), "&Memory");
    // Without TPM_RETURNCMD the chosen item arrives as WM_COMMAND and reaches Command.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    // Destroying the outer menu also destroys the submenu attached to it.
    DestroyMenu(popup);
}

void Command(UINT item) {
    switch (item) {
        case kMemoryBytes: g_unit = MemoryUnit::Bytes; break;
        case kMemoryShorts: g_unit = MemoryUnit::Shorts; break;
        case kMemoryLongs: g_unit = MemoryUnit::Longs; break;
        case kMemoryBase16: g_base = 16; break;
        case kMemoryBase10: g_base = 10; break;
        // Prints the rows shown last, without reading memory again.
        case kMemoryPrint: PrintLines("Memory", g_view.rows); return;
        default: return;
    }
    // A new unit or base rereads and reformats at once.
    Fill();
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            HFONT font = g_app->fixed_font_small ? g_app->fixed_font_small : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
            // The children start with no size; WM_SIZE lays them out.
            HWND field = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, window,
                                         reinterpret_cast<HMENU>(kFieldId), g_app->instance, nullptr);
            HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0, window,
                                        reinterpret_cast<HMENU>(kListId), g_app->instance, nullptr);
            SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
            SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
            // The field is subclassed; FieldProc passes whatever it does not handle to the
            // procedure saved here.
            g_field_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));
            return 0;
        }
        case WM_SIZE:
            // The field takes the top kFieldHeight pixels and the list the rest, then the rows are
            // refilled to fit the new size.
            MoveWindow(GetDlgItem(window, kFieldId), 0, 0, LOWORD(lparam), kFieldHeight, TRUE);
            MoveWindow(GetDlgItem(window, kListId), 0, kFieldHeight, LOWORD(lparam), HIWORD(lparam) - kFieldHeight, TRUE);
            Fill();
            return 0;
        case WM_CONTEXTMENU: {
            // Coordinates are read as signed shorts so positions left of or above the primary
            // screen stay negative; (-1, -1) comes from the keyboard, so the cursor position is
            // used instead.
            POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            if (at.x == -1 && at.y == -1) GetCursorPos(&at);
            ShowPopup(window, at.x, at.y);
            return 0;
        }
        case WM_COMMAND:
            // Notifications from the field and the list carry their control id and are ignored;
            // menu items go to Command.
            if (LOWORD(wparam) != kFieldId && LOWORD(wparam) != kListId) Command(LOWORD(wparam));
            return 0;
        case WM_DESTROY:
            // State is cleared so a later window starts with no address and no saved bytes.
            g_window = nullptr;
            g_have_address = false;
            g_view = MemoryView{};
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void ShowMemoryWindow() {
    if (!Session()) return;
    // The window is created only when none exists and the class registers; an existing one is
    // shown again and its field takes the focus.
    if (!g_window && RegisterToolClass(kMemoryClass, WindowProc, COLOR_WINDOW))
        g_window = CreateWindowExA(WS_EX_TOOLWINDOW, kMemoryClass, "Memory", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 560, 320, g_app->frame, nullptr, g_app->instance, nullptr);
    ShowWindow(g_window, SW_SHOWNORMAL);
    SetFocus(GetDlgItem(g_window, kFieldId));
}

// Does nothing until the window exists and has an address.
void RefreshMemoryWindow() { Fill(); }

void CloseMemoryWindow() {
    // WM_DESTROY clears the window handle and the saved state.
    if (g_window) DestroyWindow(g_window);
}

HWND MemoryWindow() { return g_window; }
