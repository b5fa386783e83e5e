// The output window: page buttons, expand button, run state, status line and the list.
#include <windows.h>

#include <commdlg.h>

#include <ctime>
#include <string>
#include <vector>

#include "shell/app_state_w32.h"
#include "shell/output_model.h"
#include "shell/output_window_w32.h"
#include "shell/settings_w32.h"
#include "shell/shared_area_w32.h"

namespace {

// Window class names that RegisterOnce registers and CreateOutputWindow and Float create windows
// from.
constexpr const char* kOutputClass = "MorlaOutput";
constexpr const char* kFloatingClass = "MorlaOutputFloat";
// Id of the single status timer. SetTimer with the same id restarts it rather than adding a second
// timer.
constexpr UINT_PTR kStatusTimer = 1;
// Must be non-zero, because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is dismissed
// without a choice.
constexpr UINT kSaveMenuItem = 1;

// Bits of OutputWindow::flags: the docked list is shown, the list lives in the floating window,
// and a timed status message is up.
enum : uint32_t { kExpanded = 1, kFloating = 2, kTimedMessage = 0x10 };

// A page button. command is both the button's control id and the page's id, so WM_COMMAND and
// WM_DRAWITEM identify the page by it. CreatePageButtons fills in button.
struct OutputPage {
    const char* text;
    UINT command;
    HWND button;
};

// The page tables are static and their button fields are written in place, so only the table in
// use holds live handles.
OutputPage g_normal_pages[] = {{"build", 1156, nullptr}, {"search", 1150, nullptr}};
OutputPage g_debug_pages[] = {{"auto", 10008, nullptr},   {"locals", 10003, nullptr}, {"stack", 10002, nullptr},
                              {"events", 10004, nullptr}, {"search", 1150, nullptr}};

// Registry of list fillers, one entry per page command, kept by SetOutputPageFill and used by
// FillPage.
struct PageFill {
    UINT command;
    OutputPageFill fill;
};
std::vector<PageFill> g_fills;

// All state of one output window. Create allocates it and WM_DESTROY deletes it, and it is reached
// through window extra bytes slot 0 or through g_output.
struct OutputWindow {
    HWND window = nullptr, list = nullptr, expand = nullptr, floating = nullptr;
    uint32_t flags = 0;
    // Starts as the first normal page's command, matching what CreatePageButtons sets.
    UINT current_page = 1156;
    OutputPage* pages = g_normal_pages;
    int page_count = 2;
    // border and strip_height come from system metrics in Create. expanded_height stays 0 until
    // ExpandedHeight fills it.
    int strip_height = 0, border = 0, expanded_height = 0;
    OutputLineCallback callback = nullptr;
    WPARAM callback_data = 0;
    StatusLine status;
    std::string pending;
    HFONT list_font = nullptr;
    int run_state = 0;  // 0 none, kOutStopped, kOutRunning
    int run_state_x = 0;
    WNDPROC list_proc = nullptr;
    bool sizing = false;
    HWND drag_bar = nullptr;  // the thin bar that follows the mouse while the height is dragged
};

// The most recently created output window. ListProc, FloatingProc and the exported functions have
// no window of their own to read the state from, so they use this.
OutputWindow* g_output;

// Null before WM_CREATE stores the pointer and after WM_DESTROY clears it, which OutputProc
// checks.
OutputWindow* StateOf(HWND window) { return reinterpret_cast<OutputWindow*>(GetWindowLongPtrA(window, 0)); }

// The list is reparented between the docked window and the floating one, so its current holder
// depends on kFloating.
HWND ListHolder(const OutputWindow* o) { return (o->flags & kFloating) ? o->floating : o->window; }

// Sets the shell's output height to the expanded or the strip height, then sends kMsgLayout to the
// parent so the frame lays out again.
void RelayOutFrame(OutputWindow* o) {
    g_app->output_height = (o->flags & kExpanded) ? o->expanded_height : o->strip_height;
    HWND frame = GetParent(o->window);
    if (frame) SendMessageA(frame, kMsgLayout, 0, 0);
}

void FocusFrame(const OutputWindow* o) {
    HWND frame = GetParent(o->window);
    if (frame) SetFocus(frame);
}

// A missing expanded height is computed on first use as a quarter of the frame's client height,
// e.g. 200 for 800. While floating, the list's visibility is left alone because it lives in the
// other window. The expand button is redrawn so its arrow flips.
void SetExpanded(OutputWindow* o, bool expanded) {
    if (expanded && !o->expanded_height) {
        RECT r{};
        GetClientRect(GetParent(o->window), &r);
        o->expanded_height = ExpandedHeight(0, r.bottom);
    }
    o->flags = expanded ? o->flags | kExpanded : o->flags & ~kExpanded;
    if (!(o->flags & kFloating)) ShowWindow(o->list, expanded ? SW_SHOW : SW_HIDE);
    RelayOutFrame(o);
    InvalidateRect(o->expand, nullptr, TRUE);
    FocusFrame(o);
}

// The status line sits at the right end of the strip.
RECT StatusRect(const OutputWindow* o) {
    // Example: client bottom 200, strip 21, border 2 gives a rectangle from 181 to 198 vertically,
    // starting 80 pixels right of run_state_x, the width Paint gives the run-state label.
    RECT r;
    GetClientRect(o->window, &r);
    r.top = r.bottom - o->strip_height + o->border;
    r.bottom -= o->border;
    r.left = o->run_state_x + 80;
    r.right -= o->border;
    return r;
}

void RedrawStatus(OutputWindow* o) {
    RECT r = StatusRect(o);
    InvalidateRect(o->window, &r, TRUE);
}

// A null text shows as empty. Setting the timer again restarts the 3-second wait for the newest
// message.
void ShowTimed(OutputWindow* o, const char* text, StatusInk ink) {
    StatusMessage(&o->status, text ? text : "", ink);
    o->flags |= kTimedMessage;
    SetTimer(o->window, kStatusTimer, kStatusMessageMilliseconds, nullptr);
    RedrawStatus(o);
}

// Positions the list above the strip, inset by borders, then lays out the expand square and page
// buttons left to right along the strip. Finally it records where the run-state label starts.
void Layout(OutputWindow* o) {
    RECT r;
    GetClientRect(o->window, &r);
    int strip_top = r.bottom - o->strip_height;
    if (!(o->flags & kFloating))
        MoveWindow(o->list, 2 * o->border, 2 * o->border, r.right - 4 * o->border, strip_top - 3 * o->border, TRUE);
    int x = o->border, h = o->strip_height - 2 * o->border;
    int square = GetSystemMetrics(SM_CXSMSIZE);
    // The expand square is the small-icon width, but never taller than the strip's inner height.
    if (square > h) square = h;
    MoveWindow(o->expand, x, strip_top + o->border, square, h, TRUE);
    x += square + o->border;
    HDC dc = GetDC(o->window);
    // Measures with the same font DrawButton draws with, so each button is wide enough for its
    // text. For a 30-pixel text and border 2, the button is 30 + 8 + 8 = 46 wide.
    HGDIOBJ old = SelectObject(dc, g_app->ui_font ? g_app->ui_font : GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < o->page_count; ++i) {
        SIZE extent{};
        GetTextExtentPoint32A(dc, o->pages[i].text, lstrlenA(o->pages[i].text), &extent);
        int w = extent.cx + 4 * o->border + 8;
        MoveWindow(o->pages[i].button, x, strip_top + o->border, w, h, TRUE);
        x += w + o->border;
    }
    SelectObject(dc, old);
    ReleaseDC(o->window, dc);
    o->run_state_x = x + o->border;
}

// The old buttons must be destroyed before o->pages is switched, because the old table is the only
// record of their handles. Switching to the same table destroys and recreates its buttons.
void CreatePageButtons(OutputWindow* o, OutputPage* pages, int count) {
    for (int i = 0; i < o->page_count; ++i) {
        if (o->pages[i].button) DestroyWindow(o->pages[i].button);
        o->pages[i].button = nullptr;
    }
    o->pages = pages;
    o->page_count = count;
    for (int i = 0; i < count; ++i)
        pages[i].button = CreateWindowExA(0, "BUTTON", pages[i].text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0,
                                          o->window, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(pages[i].command)),
                                          g_app->instance, nullptr);
    // The first page of the new set becomes current, without refilling the list.
    o->current_page = pages[0].command;
    Layout(o);
}

// The page's own lines replace whatever another page left in the list.
void FillPage(OutputWindow* o) {
    // A page with no registered filler leaves the list as it is. With one, the list is cleared
    // first.
    for (const PageFill& f : g_fills)
        if (f.command == o->current_page && f.fill) {
            SendMessageA(o->list, LB_RESETCONTENT, 0, 0);
            f.fill(o->list);
        }
}

// Invalidates both the previous and the new button so the sunken edge moves from one to the other.
// It does not refill the list.
void MarkCurrentPage(OutputWindow* o, UINT command) {
    UINT old = o->current_page;
    o->current_page = command;
    for (int i = 0; i < o->page_count; ++i)
        if (o->pages[i].command == old || o->pages[i].command == command) InvalidateRect(o->pages[i].button, nullptr, TRUE);
}

void SelectPage(OutputWindow* o, UINT command) {
    // Clicking the page that is already current expands the docked list instead of refilling it.
    if (command == o->current_page) {
        SetExpanded(o, true);
        return;
    }
    MarkCurrentPage(o, command);
    FillPage(o);
}

const char* CurrentPageName(const OutputWindow* o) {
    for (int i = 0; i < o->page_count; ++i)
        if (o->pages[i].command == o->current_page) return o->pages[i].text;
    // current_page can be a command with no button, since OutputShowPage accepts any command.
    return "";
}

std::vector<std::string> ListLines(HWND list) {
    std::vector<std::string> lines;
    int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN returns a negative error value on failure, so such a line is kept as an
        // empty string.
        int n = static_cast<int>(SendMessageA(list, LB_GETTEXTLEN, i, 0));
        std::string line(n > 0 ? n : 0, '\0');
        if (n > 0) SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&line[0]));
        lines.push_back(line);
    }
    return lines;
}

void SaveList(OutputWindow* o) {
    std::vector<std::string> lines = ListLines(o->list);
    // An empty list goes straight to SaveOutputLines for its "Nothing to print" report, without
    // showing the file dialog.
    if (lines.empty()) {
        SaveOutputLines(lines, "", "", 0);  // says "Nothing to print"
        return;
    }
    char name[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetParent(o->window);
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    // The filter needs a double NUL at its end. The explicit \0 and the literal's own terminator
    // provide it.
    ofn.lpstrFilter = "All\0*.*\0";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    // GetSaveFileNameA returns false when the user cancels, and then nothing is written.
    if (GetSaveFileNameA(&ofn)) SaveOutputLines(lines, CurrentPageName(o), name, std::time(nullptr));
}

void AddLine(OutputWindow* o, const std::string& line) {
    // Control characters are removed and tabs expanded before the line enters the list. A negative
    // result means the add failed and no scroll is done.
    LRESULT at = SendMessageA(o->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DisplayableLine(line).c_str()));
    // Scrolls so the line just added is the top visible one.
    if (at >= 0) SendMessageA(o->list, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
}

LRESULT TakeOtherProcessText(OutputWindow* o) {
    // Copy the text before the sender is let go: it may write the area again at once.
    std::string text = g_app ? SharedAreaText(*g_app) : std::string();
    // ReplyMessage releases a sender that used SendMessage, so the other process is not blocked
    // while the lines are split and added.
    ReplyMessage(0);
    std::vector<std::string> lines;
    TakeExternalText(&o->pending, text.c_str(), &lines);
    for (const std::string& line : lines) AddLine(o, line);
    return 0;
}

void Float(OutputWindow* o) {
    // An already floating list only brings its window to the front.
    if (o->flags & kFloating) {
        SetForegroundWindow(o->floating);
        return;
    }
    // The floating window is created once, 300 pixels tall above the docked window, and afterwards
    // reused; Dock only hides it. If creation fails, nothing changes.
    if (!o->floating) {
        RECT r;
        GetWindowRect(o->window, &r);
        o->floating = CreateWindowExA(WS_EX_TOOLWINDOW, kFloatingClass, "Output",
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, r.left, r.top - 300,
                                      r.right - r.left, 300, GetParent(o->window), nullptr, g_app->instance, nullptr);
        if (!o->floating) return;
    }
    o->flags |= kFloating;
    // The list moves into the floating window and fills its client area. The docked strip loses
    // its expand button and collapses.
    SetParent(o->list, o->floating);
    RECT c;
    GetClientRect(o->floating, &c);
    MoveWindow(o->list, 0, 0, c.right, c.bottom, TRUE);
    ShowWindow(o->list, SW_SHOW);
    ShowWindow(o->expand, SW_HIDE);
    ShowWindow(o->floating, SW_SHOW);
    if (o->flags & kExpanded) SetExpanded(o, false);
}

void Dock(OutputWindow* o, bool expand) {
    // When not floating, docking only expands if asked to.
    if (!(o->flags & kFloating)) {
        if (expand) SetExpanded(o, true);
        return;
    }
    o->flags &= ~kFloating;
    // Reverse of Float: the list returns to the docked window. Layout repositions it, and
    // SetExpanded then shows or hides it.
    SetParent(o->list, o->window);
    ShowWindow(o->floating, SW_HIDE);
    ShowWindow(o->expand, SW_SHOW);
    Layout(o);
    SetExpanded(o, expand);
}

// The list: keys go to the active editor window, clicks give the focus back to the frame.
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
    OutputWindow* o = g_output;
    switch (message) {
        case WM_KEYDOWN:
        case WM_CHAR: {
            // Keys are forwarded to the active MDI child. With no child, the list handles them
            // itself.
            HWND child = g_app && g_app->mdi_client
                             ? reinterpret_cast<HWND>(SendMessageA(g_app->mdi_client, WM_MDIGETACTIVE, 0, 0))
                             : nullptr;
            if (child) return SendMessageA(child, message, wparam, lparam);
            break;
        }
        case WM_RBUTTONDOWN: {
            HMENU menu = CreatePopupMenu();
            AppendMenuA(menu, MF_STRING, kSaveMenuItem, "Save to file");
            // Right-click coordinates are client-relative to the list and are converted for the
            // popup. TPM_RETURNCMD returns the choice instead of posting WM_COMMAND.
            POINT p = {LOWORD(lparam), HIWORD(lparam)};
            ClientToScreen(list, &p);
            UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, 0, list, nullptr);
            DestroyMenu(menu);
            if (chosen == kSaveMenuItem) SaveList(o);
            return 0;
        }
        case WM_LBUTTONUP: {
            // The original list procedure runs first so the click selects its line. Only then does
            // focus go back to the frame, and only when docked.
            LRESULT r = CallWindowProcA(o->list_proc, list, message, wparam, lparam);
            if (!(o->flags & kFloating)) FocusFrame(o);
            return r;
        }
        default:
            break;
    }
    return CallWindowProcA(o->list_proc, list, message, wparam, lparam);
}

void DrawButton(OutputWindow* o, const DRAWITEMSTRUCT* d) {
    FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    RECT r = d->rcItem;
    if (d->CtlID == kOutputExpandId) {
        // The expand button shows a down arrow when expanded and an up arrow when collapsed,
        // pressed while the mouse holds it.
        UINT state = (o->flags & kExpanded) ? DFCS_SCROLLDOWN : DFCS_SCROLLUP;
        DrawFrameControl(d->hDC, &r, DFC_SCROLL, state | ((d->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
        return;
    }
    bool current = d->CtlID == o->current_page;
    // A page button looks sunken when it is the current page or while it is being pressed.
    DrawEdge(d->hDC, &r, current || (d->itemState & ODS_SELECTED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // Button text longer than 31 characters is cut off when drawn.
    char text[32] = "";
    GetWindowTextA(d->hwndItem, text, sizeof text);
    SetBkMode(d->hDC, TRANSPARENT);
    HGDIOBJ old = SelectObject(d->hDC, g_app->ui_font ? g_app->ui_font : GetStockObject(DEFAULT_GUI_FONT));
    DrawTextA(d->hDC, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(d->hDC, old);
}

void Paint(OutputWindow* o) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(o->window, &ps);
    RECT client;
    GetClientRect(o->window, &client);
    RECT strip = client;
    strip.top = client.bottom - o->strip_height;
    FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, g_app->ui_font ? g_app->ui_font : GetStockObject(DEFAULT_GUI_FONT));
    // run_state holds the message id that set it, kOutStopped drawing red "Stopped" and
    // kOutRunning blue "Running" in an 80-pixel slot.
    if (o->run_state) {
        RECT r = {o->run_state_x, strip.top, o->run_state_x + 80, strip.bottom};
        SetTextColor(dc, o->run_state == kOutStopped ? RGB(192, 0, 0) : RGB(0, 0, 255));
        DrawTextA(dc, o->run_state == kOutStopped ? "Stopped" : "Running", -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    RECT r = StatusRect(o);
    COLORREF ink = o->status.ink == StatusInk::Red    ? RGB(255, 0, 0)
                   : o->status.ink == StatusInk::Navy ? RGB(0, 0, 128)
                                                      : GetSysColor(COLOR_BTNTEXT);
    SetTextColor(dc, ink);
    // Right-aligned in StatusRect. DT_NOPREFIX keeps an ampersand in status text from turning into
    // an underline.
    DrawTextA(dc, o->status.shown.c_str(), -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(o->window, &ps);
}

// Sizing is only possible while expanded, within 2 * border + 2 pixels of the top. With border 2,
// that means y below 6.
bool NearTopEdge(const OutputWindow* o, int y) { return (o->flags & kExpanded) && y < 2 * o->border + 2; }

// The drag bar: a thin dark line across the frame's client at the height the mouse is at.
void MoveDragBar(OutputWindow* o, int y) {
    // The bar is a top-most black static popup as wide as the output window. It is created on the
    // first call and then only moved.
    constexpr int kBarHeight = 3;
    RECT r;
    GetWindowRect(o->window, &r);
    POINT top{0, y};
    ClientToScreen(o->window, &top);
    if (!o->drag_bar) {
        o->drag_bar = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "Static", nullptr, WS_POPUP | SS_BLACKRECT,
                                      r.left, top.y, r.right - r.left, kBarHeight, o->window, nullptr,
                                      g_app->instance, nullptr);
        ShowWindow(o->drag_bar, SW_SHOWNOACTIVATE);
    }
    SetWindowPos(o->drag_bar, HWND_TOPMOST, r.left, top.y, r.right - r.left, kBarHeight, SWP_NOACTIVATE);
}

void EndDragBar(OutputWindow* o) {
    if (o->drag_bar) DestroyWindow(o->drag_bar);
    o->drag_bar = nullptr;
}

LRESULT Create(HWND window) {
    // The pointer goes into extra bytes slot 0 for OutputProc and into g_output for the procedures
    // that cannot reach the slot.
    auto* o = new OutputWindow;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(o));
    g_output = o;
    o->window = window;
    g_app->output = window;
    // The border is twice the system border width, and the strip is seven dialog-frame heights
    // tall.
    o->border = GetSystemMetrics(SM_CXBORDER) * 2;
    o->strip_height = 7 * GetSystemMetrics(SM_CYDLGFRAME);
    o->list = CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", nullptr,
                              WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0, window,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kOutputListId)), g_app->instance, nullptr);
    // Subclasses the list. The old procedure is kept because ListProc passes every message on to
    // it.
    o->list_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(o->list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
    o->expand = CreateWindowExA(0, "BUTTON", nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, window,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kOutputExpandId)), g_app->instance, nullptr);
    CreatePageButtons(o, g_normal_pages, 2);
    RECT frame{};
    GetClientRect(GetParent(window), &frame);
    // The stored height is the expanded one; anything not above the strip means none.
    int stored = g_app->output_height > o->strip_height ? g_app->output_height : 0;
    o->expanded_height = ExpandedHeight(stored, frame.bottom);
    // The small UI font is used only when the setting asks for it and that font exists; otherwise
    // the editor font is used.
    o->list_font = (g_config.editor_flags & kSmallOutputFonts) && g_app->ui_font ? g_app->ui_font : g_app->editor_font;
    if (o->list_font) SendMessageA(o->list, WM_SETFONT, reinterpret_cast<WPARAM>(o->list_font), FALSE);
    // The window starts collapsed, so the shell's height becomes the strip height once the stored
    // expanded height has been read.
    g_app->output_height = o->strip_height;
    return 0;
}

LRESULT CALLBACK FloatingProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    OutputWindow* o = g_output;
    switch (message) {
        case WM_SIZE:
            // The list follows the floating window's size only while it actually lives there.
            if (o && (o->flags & kFloating)) MoveWindow(o->list, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            return 0;
        case WM_CLOSE:
            // Closing the floating window docks the list collapsed instead of destroying the
            // window, so Float can show it again.
            if (o) Dock(o, false);
            return 0;
        case WM_COMMAND:
            if (o && LOWORD(wparam) == kOutputListId && HIWORD(wparam) == LBN_DBLCLK && o->callback) o->callback(o->list);
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT CALLBACK OutputProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE) return Create(window);
    // Messages that arrive before WM_CREATE, or after WM_DESTROY cleared the slot, find no state
    // and get default handling.
    OutputWindow* o = StateOf(window);
    if (!o) return DefWindowProcA(window, message, wparam, lparam);
    switch (message) {
        case kOutExpand:
            if (!(o->flags & kFloating)) SetExpanded(o, true);
            return 0;
        case kOutClearExpand:
            SendMessageA(o->list, LB_RESETCONTENT, 0, 0);
            if (!(o->flags & kFloating)) SetExpanded(o, true);
            return 0;
        case kOutSetCallback:
            // wparam is both the callback's data and, when it names a page button, the page to
            // mark current.
            o->callback = reinterpret_cast<OutputLineCallback>(lparam);
            o->callback_data = wparam;
            // The owner of a page fills the list: its button is the one selected, so that
            // the buttons stay in step with what the list shows.
            for (int i = 0; i < o->page_count; ++i)
                if (wparam && o->pages[i].command == wparam) MarkCurrentPage(o, static_cast<UINT>(wparam));
            // Both zero means the owner has let go: list and normal status text are cleared, any
            // timed message ends, and the docked list collapses.
            if (!lparam && !wparam) {
                SendMessageA(o->list, LB_RESETCONTENT, 0, 0);
                o->status.normal.clear();
                StatusTimerEnded(&o->status);
                RedrawStatus(o);
                if (o->flags & kExpanded) SetExpanded(o, false);
            }
            return 0;
        case kOutPosition:
            // StatusPosition tells whether the strip must show the new position. While a timed
            // message shows, the update is only stored.
            if (StatusPosition(&o->status, lparam ? reinterpret_cast<const char*>(lparam) : "")) RedrawStatus(o);
            return 0;
        case kOutDebugPages:
            // Switching page sets also makes the first page current and needs a full repaint
            // because the buttons' positions change.
            CreatePageButtons(o, g_debug_pages, 5);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case kOutNormalPages:
            CreatePageButtons(o, g_normal_pages, 2);
            // Leaving the debug pages also drops the run-state label.
            o->run_state = 0;
            InvalidateRect(window, nullptr, TRUE);
            if (o->flags & kExpanded) SetExpanded(o, false);
            return 0;
        case kOutCallbackData:
            return static_cast<LRESULT>(o->callback_data);
        case kOutSetFont:
            o->list_font = reinterpret_cast<HFONT>(wparam);
            SendMessageA(o->list, WM_SETFONT, wparam, TRUE);
            // After a font change, while docked and expanded, the page owned by the callback is
            // selected if it is not already current.
            if ((o->flags & kExpanded) && !(o->flags & kFloating)) {
                for (int i = 0; i < o->page_count; ++i)
                    if (o->pages[i].command == o->callback_data && o->callback_data != o->current_page)
                        SelectPage(o, o->pages[i].command);
            }
            return 0;
        case kOutDock:
            Dock(o, wparam != 0);
            return 0;
        case kOutListHolder:
            return reinterpret_cast<LRESULT>(ListHolder(o));
        case kMsgOutputStatusMenu:
            // The text is a restore request only when wparam equals this same message id.
            StatusMenuHelp(&o->status, lparam ? reinterpret_cast<const char*>(lparam) : "", wparam == kMsgOutputStatusMenu);
            RedrawStatus(o);
            return 0;
        case kMsgOutputRed:
            ShowTimed(o, reinterpret_cast<const char*>(lparam), StatusInk::Red);
            return 0;
        case kMsgOutputNavy:
            ShowTimed(o, reinterpret_cast<const char*>(lparam), StatusInk::Navy);
            return 0;
        case kOutClearPrefix:
            StatusClearPrefix(&o->status);
            RedrawStatus(o);
            return 0;
        case kOutSetPrefix:
            // Only stored; it shows with the next navy message, so nothing is redrawn here.
            StatusSetPrefix(&o->status, lparam ? reinterpret_cast<const char*>(lparam) : "");
            return 0;
        case kOutSave:
            SaveList(o);
            return 0;
        case kOutGetFont:
            return reinterpret_cast<LRESULT>(o->list_font);
        case kOutStopped:
        case kOutRunning:
            // Stores the message id itself, which Paint compares against kOutStopped.
            o->run_state = static_cast<int>(message);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case kOutFocusFrame:
            FocusFrame(o);
            return 0;
        case kMsgExternalText:
            return TakeOtherProcessText(o);
        case WM_GETTEXTLENGTH:
            // The window's text is the status line, so WM_GETTEXTLENGTH and WM_GETTEXT report what
            // the strip shows.
            return lstrlenA(OutputStatusText());
        case WM_GETTEXT:  // the status line, so that other programs and tests can read it
            lstrcpynA(reinterpret_cast<char*>(lparam), OutputStatusText(), static_cast<int>(wparam));
            return lstrlenA(reinterpret_cast<char*>(lparam));
        case WM_TIMER:
            // The timer is one-shot: it is killed and the normal text comes back.
            if (wparam == kStatusTimer) {
                KillTimer(window, kStatusTimer);
                o->flags &= ~kTimedMessage;
                StatusTimerEnded(&o->status);
                RedrawStatus(o);
            }
            return 0;
        case WM_SIZE:
            Layout(o);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            Paint(o);
            return 0;
        case WM_DRAWITEM:
            DrawButton(o, reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case WM_COMMAND:
            // Any id other than the expand button and the list is taken as a page command from a
            // page button.
            if (LOWORD(wparam) == kOutputExpandId) SetExpanded(o, !(o->flags & kExpanded));
            else if (LOWORD(wparam) == kOutputListId) {
                if (HIWORD(wparam) == LBN_DBLCLK && o->callback) o->callback(o->list);
            } else
                SelectPage(o, LOWORD(wparam));
            return 0;
        // A double-click on the strip turns the list into the floating window. This needs
        // CS_DBLCLKS, which RegisterOnce sets.
        case WM_LBUTTONDBLCLK:
            Float(o);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lparam) == HTCLIENT) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(window, &p);
                // The sizing cursor shows near the top edge while expanded, and for the whole
                // drag.
                if (NearTopEdge(o, p.y) || o->sizing) {
                    SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
                    return TRUE;
                }
            }
            break;
        case WM_LBUTTONDOWN:
            if (NearTopEdge(o, static_cast<short>(HIWORD(lparam)))) {
                o->sizing = true;
                // Capture makes moves and the button release arrive even when the mouse leaves the
                // window.
                SetCapture(window);
                MoveDragBar(o, static_cast<short>(HIWORD(lparam)));
            }
            return 0;
        case WM_MOUSEMOVE:
            if (o->sizing) MoveDragBar(o, static_cast<short>(HIWORD(lparam)));
            return 0;
        case WM_LBUTTONUP:
            if (o->sizing) {
                o->sizing = false;
                EndDragBar(o);
                ReleaseCapture();
                // Coordinates are cast to short because, under capture, points above the window
                // are negative.
                POINT p = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
                RECT frame{};
                GetClientRect(GetParent(window), &frame);
                // Dragging up gives negative y and a taller list. With expanded 200 and a release
                // at y = -50, height becomes 250. It is at least two strips, then capped by
                // ExpandedHeight at three quarters of the frame.
                int height = o->expanded_height - p.y;
                if (height < 2 * o->strip_height) height = 2 * o->strip_height;
                o->expanded_height = ExpandedHeight(height, frame.bottom);
                RelayOutFrame(o);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_CHAR:
            // Keys on the strip take the same route as keys on the list, on to the active editor
            // window.
            return ListProc(o->list, message, wparam, lparam);
        case WM_DESTROY:
            // All references to the state are cleared before it is deleted, so g_output users and
            // StateOf then see null.
            KillTimer(window, kStatusTimer);
            if (o->floating) DestroyWindow(o->floating);
            if (g_app && g_app->output == window) g_app->output = nullptr;
            SetWindowLongPtrA(window, 0, 0);
            if (g_output == o) g_output = nullptr;
            delete o;
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

namespace {

bool RegisterOnce(HINSTANCE instance, const char* name, WNDPROC proc, int extra) {
    WNDCLASSA wc{};
    // A class that already exists counts as success, so creating the window again does not fail at
    // registration.
    if (GetClassInfoA(instance, name, &wc)) return true;
    wc.style = CS_DBLCLKS | CS_HREDRAW;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

HWND CreateOutputWindow(HWND frame, HINSTANCE instance, int x, int y, int width, int height) {
    // The output class gets one pointer's worth of extra bytes for its state. The floating class
    // needs none.
    if (!RegisterOnce(instance, kOutputClass, OutputProc, sizeof(LONG_PTR)) ||
        !RegisterOnce(instance, kFloatingClass, FloatingProc, 0))
        return nullptr;
    HWND window = CreateWindowExA(0, kOutputClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height,
                                  frame, nullptr, instance, nullptr);
    // WM_CREATE has run inside CreateWindowExA, so the state exists here. Laying out the frame
    // makes the collapsed strip height take effect.
    if (window) RelayOutFrame(StateOf(window));
    return window;
}

void SetOutputPageFill(UINT command, OutputPageFill fill) {
    // A second filler for the same command replaces the first, keeping one entry per command.
    for (PageFill& f : g_fills)
        if (f.command == command) {
            f.fill = fill;
            return;
        }
    g_fills.push_back({command, fill});
}

void OutputShowPage(UINT command) {
    // Only marks the page button. The list is not refilled.
    if (g_output) MarkCurrentPage(g_output, command);
}

void OutputAddLine(const char* text) {
    if (g_output) AddLine(g_output, text ? text : "");
}

void OutputClearLines() {
    if (g_output) SendMessageA(g_output->list, LB_RESETCONTENT, 0, 0);
}

int OutputExpandedHeight() { return g_output ? g_output->expanded_height : 0; }

const char* OutputStatusText() { return g_output ? g_output->status.shown.c_str() : ""; }
