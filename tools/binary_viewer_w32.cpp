// The binary viewer's window: three list boxes side by side (offsets, units, characters),
// a scroll bar and the status line. The core decides the rows and positions; this file
// reads the bytes from the file handle and moves the rows into the lists.
#include "tools/binary_viewer_w32.h"

#include <algorithm>

#include "project/dialog_fields_w32.h"
#include "shell/app_state_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "tools/binary_rewrite_w32.h"
#include "tools/tool_window_w32.h"

namespace {

constexpr char kViewerClass[] = "MorlaBinary";
enum : WORD {
    kOffsets = 101, kData, kCharacters, kScroll, kStatus,
    // The viewer's menu.
    kMenuOpen = 201, kMenuClose, kMenuRepresentation, kMenuGoto, kMenuSearch, kMenuSearchNext, kMenuChange,
    kMenuStructures,
};
constexpr int kOffsetColumns = 9, kCharacterColumns = 17;

struct Viewer {
    HWND window = nullptr;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string path;
    BinaryView view;
    std::vector<uint8_t> pattern;
    int char_width = 8;
};

Viewer g_viewer;

// Returns 0 when the seek or the read fails, so a failing read looks to the core like the end of
// the file; the context is always the single viewer.
size_t ReadAt(void* context, uint64_t offset, uint8_t* out, size_t n) {
    HANDLE file = static_cast<Viewer*>(context)->file;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD got = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, out, static_cast<DWORD>(n), &got, nullptr))
        return 0;
    return got;
}

// The size is asked of the handle on each call, so a file that grew or shrank is seen at its new
// size; with no file open, or when the query fails, the zeroed size stays 0.
BinarySource Source() {
    LARGE_INTEGER size{};
    if (g_viewer.file != INVALID_HANDLE_VALUE) GetFileSizeEx(g_viewer.file, &size);
    return {ReadAt, &g_viewer, static_cast<uint64_t>(size.QuadPart)};
}

HWND Item(int id) { return GetDlgItem(g_viewer.window, id); }

// Redrawing is switched off while the list is emptied and refilled, so it does not repaint once
// per added row; switching it back on does not repaint by itself, hence the invalidation.
void Fill(int id, const std::vector<ViewRow>& rows, std::string ViewRow::*column) {
    HWND list = Item(id);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const ViewRow& r : rows) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((r.*column).c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The page counts scroll units, not bytes, and nMax is the range plus the page less one, because
// the bar's highest thumb position is nMax - nPage + 1: with a unit of 1 and 25 rows the page is
// 400, and a range R gives nMax R + 399, whose highest position is R again.
void UpdateScrollBar() {
    const BinaryView& v = g_viewer.view;
    uint64_t unit = ScrollUnit(v.size);
    int page = static_cast<int>(std::max<uint64_t>(1, uint64_t(v.rows) * kBytesPerRow / unit));
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMax = ScrollRange(v.size, v.rows) + page - 1;
    si.nPage = static_cast<UINT>(page);
    si.nPos = ScrollPosition(v.position, v.size);
    SetScrollInfo(Item(kScroll), SB_CTL, &si, TRUE);
}

// Draws the rows at the view's position; the focus goes to the data column.
void Redraw() {
    std::vector<ViewRow> rows = ViewRows(g_viewer.view);
    Fill(kOffsets, rows, &ViewRow::offset);
    Fill(kData, rows, &ViewRow::data);
    Fill(kCharacters, rows, &ViewRow::characters);
    SetWindowTextA(Item(kStatus), StatusLine(g_viewer.view.size, g_viewer.view.position).c_str());
    UpdateScrollBar();
    UpdateStructuresWindow(Source(), g_viewer.view.position);
    // Focus moves only while the viewer is the foreground window, so a redraw does not take the
    // focus from another window.
    if (GetForegroundWindow() == g_viewer.window) SetFocus(Item(kData));
}

void Move(ViewMove move) {
    MoveView(&g_viewer.view, move, Source());
    Redraw();
}

// The rows the data list can show, from its client height and item height.
void MeasureRows() {
    RECT r;
    GetClientRect(Item(kData), &r);
    int item = static_cast<int>(SendMessageA(Item(kData), LB_GETITEMHEIGHT, 0, 0));
    // Whole rows only: a 400-pixel list of 16-pixel items gives 25 rows, and the count stays
    // between 1 and kMostRows; an item height that is not positive falls back to the default 25.
    g_viewer.view.rows = item > 0 ? std::clamp(static_cast<int>(r.bottom / item), 1, kMostRows) : kDefaultRows;
}

void Layout(int width, int height) {
    int status = 20, bar = GetSystemMetrics(SM_CXVSCROLL), w = g_viewer.char_width;
    int x = 0, list_height = std::max(0, height - status);
    int data_columns = static_cast<int>(DataColumnWidth(g_viewer.view.representation)) + 1;
    // Each list is its characters times the font's average width plus 6 pixels; the data column
    // gets one character more than its widest row.
    int widths[] = {kOffsetColumns * w + 6, data_columns * w + 6, kCharacterColumns * w + 6};
    int ids[] = {kOffsets, kData, kCharacters};
    for (int i = 0; i < 3; ++i) {
        MoveWindow(Item(ids[i]), x, 0, widths[i], list_height, TRUE);
        x += widths[i];
    }
    // The bar follows the three lists but is pulled back so that it never lies past the window's
    // right edge.
    MoveWindow(Item(kScroll), std::min(x, width - bar), 0, bar, list_height, TRUE);
    MoveWindow(Item(kStatus), 4, list_height + 2, width - 8, status - 4, TRUE);
    // The rows change with the list height, and the bytes shown depend on the rows, so they are
    // measured first and the bytes read again before drawing.
    MeasureRows();
    ReadView(&g_viewer.view, Source());
    Redraw();
}

// Fits the window to its columns (after a change of representation) and lays it out.
void Relayout() {
    RECT client, window;
    GetClientRect(g_viewer.window, &client);
    GetWindowRect(g_viewer.window, &window);
    int data_columns = static_cast<int>(DataColumnWidth(g_viewer.view.representation)) + 1;
    // The client width the columns need: the three 6-pixel margins make the 18. The window's new
    // width is its current width plus the difference between that and the current client width,
    // which keeps the frame's borders; the height stays.
    int wanted = (kOffsetColumns + data_columns + kCharacterColumns) * g_viewer.char_width + 18 + GetSystemMetrics(SM_CXVSCROLL);
    SetWindowPos(g_viewer.window, nullptr, 0, 0, window.right - window.left + wanted - client.right,
                 window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(g_viewer.window, &client);
    Layout(client.right, client.bottom);
}

void Scrolled(WPARAM wparam) {
    switch (LOWORD(wparam)) {
        case SB_LINEUP: Move(ViewMove::LineUp); return;
        case SB_LINEDOWN: Move(ViewMove::LineDown); return;
        case SB_PAGEUP: Move(ViewMove::PageUp); return;
        case SB_PAGEDOWN: Move(ViewMove::PageDown); return;
        case SB_TOP: Move(ViewMove::Top); return;
        case SB_BOTTOM: Move(ViewMove::End); return;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(Item(kScroll), SB_CTL, &si);
            // The track position is read from the bar as a full int rather than the 16-bit one in
            // wparam, turned into a byte position, and the bytes read again; the other codes go
            // through MoveView.
            g_viewer.view.position = PositionOfScroll(si.nTrackPos, g_viewer.view.size, g_viewer.view.rows);
            ReadView(&g_viewer.view, Source());
            Redraw();
            return;
        }
        default: return;
    }
}

uint64_t SelectedOffset() {
    LRESULT row = SendMessageA(Item(kData), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives -1 when no row is selected, so that case and the first row both give the
    // view's position; row 3 gives the position plus 48.
    return g_viewer.view.position + (row > 0 ? static_cast<uint64_t>(row) * kBytesPerRow : 0);
}

void SearchNext() {
    uint64_t found;
    if (g_viewer.pattern.empty()) return;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The search starts one byte past the position, so F3 after a hit finds the next occurrence
    // rather than the same one.
    bool hit = FindBytes(Source(), g_viewer.view.position + 1, g_viewer.pattern, &found);
    SetCursor(old);
    if (!hit) {
        ShowStatus("Bytes not found", StatusColour::Red);
        return;
    }
    SetViewPosition(&g_viewer.view, found, Source());
    Redraw();
}

void CloseFile() {
    if (g_viewer.file != INVALID_HANDLE_VALUE) CloseHandle(g_viewer.file);
    g_viewer.file = INVALID_HANDLE_VALUE;
}

bool OpenFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The new file is opened before the old one is closed, so a failed open leaves the viewer on
    // its previous file.
    if (file == INVALID_HANDLE_VALUE) {
        FileNotFound(path.c_str());
        return false;
    }
    CloseFile();
    g_viewer.file = file;
    g_viewer.path = path;
    return true;
}

// Asks for the change, rewrites the file with the viewer's handle closed, then reopens it
// at the same position.
void Change() {
    ByteChange change;
    bool backup = true;
    if (!AskChange(g_viewer.window, g_viewer.view, SelectedOffset(), &change, &backup)) return;
    // The viewer's handle is closed for the rewrite and reopened afterwards; if it cannot be
    // reopened the window goes, since there is nothing left to show.
    CloseFile();
    bool done = RewriteBinaryFile(g_viewer.path, change, backup);
    if (!OpenFile(g_viewer.path)) {
        DestroyWindow(g_viewer.window);
        return;
    }
    uint64_t position = g_viewer.view.position;
    OpenView(&g_viewer.view, Source());
    // The file may have shrunk, so the old position is held to the last one the new size allows.
    SetViewPosition(&g_viewer.view, std::min(position, LastPosition(g_viewer.view.size, g_viewer.view.rows)), Source());
    Redraw();
    // The summary is shown only when the rewrite succeeded, though the view is reread either way.
    if (done) ShowStatus(ChangeSummary(change.position, change.replaced, change.bytes.size()).c_str());
}

void MenuCommand(WORD id) {
    switch (id) {
        case kMenuOpen: BinaryEditCommand(); return;
        case kMenuClose: DestroyWindow(g_viewer.window); return;
        case kMenuRepresentation:
            if (ChooseRepresentation(g_viewer.window, &g_viewer.view.representation)) Relayout();
            return;
        case kMenuGoto: {
            uint64_t offset;
            if (AskGotoOffset(g_viewer.window, g_viewer.view, &offset) && SetViewPosition(&g_viewer.view, offset, Source()))
                Redraw();
            return;
        }
        case kMenuSearch:
            if (AskSearchPattern(g_viewer.window, &g_viewer.pattern)) SearchNext();
            return;
        case kMenuSearchNext: SearchNext(); return;
        case kMenuChange: Change(); return;
        case kMenuStructures: ShowStructuresWindow(g_viewer.window); return;
        default: return;
    }
}

// Keys of the data column; -2 tells the list box the key is done.
LRESULT Key(WORD key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_UP: Move(ViewMove::LineUp); break;
        case VK_DOWN: Move(ViewMove::LineDown); break;
        case VK_PRIOR: Move(ViewMove::PageUp); break;
        case VK_NEXT: Move(ViewMove::PageDown); break;
        case VK_HOME: Move(ViewMove::Top); break;
        case VK_END: Move(ViewMove::End); break;
        case VK_LEFT: Move(ViewMove::UnitBack); break;
        case VK_RIGHT: Move(ViewMove::UnitOn); break;
        case VK_F3: MenuCommand(kMenuSearchNext); break;
        case 'G': if (control) MenuCommand(kMenuGoto); break;
        case 'F': if (control) MenuCommand(kMenuSearch); break;
        case 'E': if (control) MenuCommand(kMenuChange); break;
        // Any other key returns -1, which leaves it to the list box's own handling; the letters
        // reach the commands only with Control held.
        default: return -1;
    }
    return -2;
}

HMENU ViewerMenu() {
    return BuildToolMenu({{0, "&File"}, {kMenuOpen, "&Open..."}, {kMenuClose, "&Close"},
                          {0, "&View"}, {kMenuRepresentation, "Data &representation..."}, {kMenuGoto, "&Goto...\tCtrl+G"},
                          {kMenuSearch, "&Search...\tCtrl+F"}, {kMenuSearchNext, "Search &next\tF3"},
                          {kMenuStructures, "S&tructures..."},
                          {0, "&Edit"}, {kMenuChange, "&Change bytes...\tCtrl+E"}});
}

void CreateColumns(HWND w) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE));
    const DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
    // Only the data list takes the keyboard and a selection (it sends WM_VKEYTOITEM to the
    // viewer); the offsets and characters lists are display only. LBS_NOINTEGRALHEIGHT keeps each
    // list the height Layout gives it.
    CreateWindowExA(0, "LISTBOX", nullptr, list | LBS_NOSEL, 0, 0, 0, 0, w, HMENU(kOffsets), instance, nullptr);
    CreateWindowExA(0, "LISTBOX", nullptr, list | LBS_WANTKEYBOARDINPUT | WS_TABSTOP, 0, 0, 0, 0, w, HMENU(kData), instance,
                    nullptr);
    CreateWindowExA(0, "LISTBOX", nullptr, list | LBS_NOSEL, 0, 0, 0, 0, w, HMENU(kCharacters), instance, nullptr);
    CreateWindowExA(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, w, HMENU(kScroll), instance,
                    nullptr);
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, w, HMENU(kStatus), instance,
                    nullptr);
    HFONT font = ToolsFixedFont();
    for (int id : {kOffsets, kData, kCharacters, kStatus}) SendMessageA(GetDlgItem(w, id), WM_SETFONT, WPARAM(font), FALSE);
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm;
    // The average width of the fixed font sizes every column in Layout and Relayout; 8 stays when
    // the metrics cannot be read.
    if (GetTextMetricsA(dc, &tm)) g_viewer.char_width = tm.tmAveCharWidth;
    SelectObject(dc, old);
    ReleaseDC(w, dc);
}

LRESULT CALLBACK ViewerProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            g_viewer.window = w;
            CreateColumns(w);
            return 0;
        case WM_SIZE:
            Layout(LOWORD(lparam), HIWORD(lparam));
            return 0;
        case WM_VKEYTOITEM:
            return Key(LOWORD(wparam));
        case WM_MOUSEWHEEL:
            // One line per wheel message whatever its delta: a positive delta, the wheel turned
            // away from the user, moves up.
            Move(static_cast<short>(HIWORD(wparam)) > 0 ? ViewMove::LineUp : ViewMove::LineDown);
            return 0;
        case WM_VSCROLL:
            Scrolled(wparam);
            return 0;
        case WM_SETFOCUS:
            SetFocus(Item(kData));
            return 0;
        case WM_COMMAND:
            // Only menu and accelerator commands are handled; messages from the child controls,
            // such as the LBS_NOTIFY notifications, carry their window in lparam and are ignored.
            if (!lparam) MenuCommand(LOWORD(wparam));
            return 0;
        case WM_DESTROY:
            CloseStructuresWindow();
            CloseFile();
            // The reset clears the window handle, so the next OpenBinaryViewer creates a new
            // window.
            g_viewer = Viewer{};
            return 0;
        default:
            return DefWindowProcA(w, message, wparam, lparam);
    }
}

bool CreateViewer() {
    // Wide enough for the three columns; high enough for 25 rows.
    const ToolWindowClass c{kViewerClass, ViewerProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0};
    return CreateToolWindow(c, "", 860, 480, g_app ? g_app->frame : nullptr, ViewerMenu()) != nullptr;
}

}  // namespace

bool OpenBinaryViewer(const std::string& path) {
    // A window that already exists is reused, so there is one viewer at a time.
    if (!g_viewer.window && !CreateViewer()) return false;
    if (!OpenFile(path)) {
        // When the window was just created and has no file, it is destroyed; an open viewer keeps
        // its previous file.
        if (g_viewer.file == INVALID_HANDLE_VALUE) DestroyWindow(g_viewer.window);
        return false;
    }
    SetWindowTextA(g_viewer.window, path.c_str());
    OpenView(&g_viewer.view, Source());
    // Relayout fits the window to the representation's columns and reads and draws the rows at the
    // new size.
    Relayout();
    ShowWindow(g_viewer.window, SW_SHOW);
    SetForegroundWindow(g_viewer.window);
    SetFocus(Item(kData));
    return true;
}

void BinaryEditCommand() {
    // The dialog belongs to the viewer when there is one, else to the application frame; an empty
    // path means the dialog was cancelled.
    HWND owner = g_viewer.window ? g_viewer.window : g_app ? g_app->frame : nullptr;
    std::string path = ChooseFileName(owner, "Edit a file in binary mode", "All files (*.*)\0*.*\0");
    if (!path.empty()) OpenBinaryViewer(path);
}
