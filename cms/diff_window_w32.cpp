/*
 * Shows a DiffModel in a window of its own. The view and merge kinds are MDI children, while the
 * dialog kind is an owned tool window run modally. ShowDiffWindow allocates a DiffWindow and
 * passes it through the create parameters. WM_CREATE stores it in GWLP_USERDATA, and WM_NCDESTROY
 * deletes it. Each row of the model is one item of an owner-drawn list box, painted by DrawRow.
 * The buttons step through hunks, and in a merge Take and Refuse record the decision and advance,
 * finishing the merge after the last hunk.
 */
#include "cms/diff_window_w32.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "cms/diff_view_model.h"
#include "cms/merge.h"
#include "cms/text_file.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "shell/app_state_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr COLORREF kChangedBack = RGB(255, 250, 200), kChangedChars = RGB(255, 160, 60);
constexpr COLORREF kDeletedBack = RGB(255, 225, 225), kInsertedBack = RGB(220, 250, 220);
// The hunk being shown is drawn in stronger shades than the other hunks.
constexpr COLORREF kCurrentDeleted = RGB(255, 170, 170), kCurrentInserted = RGB(150, 230, 150);
constexpr COLORREF kCurrentChanged = RGB(255, 235, 140), kNoLineBack = RGB(232, 232, 232);
// kContextRows is how many rows are left visible above a hunk when the list scrolls to it.
constexpr int kButtonWidth = 64, kBarHeight = 28, kLabelHeight = 20, kMargin = 4, kContextRows = 3;

// Owned by its window through GWLP_USERDATA and freed on WM_NCDESTROY.
struct DiffWindow {
    DiffWindowRequest request;
    DiffModel model;
    HWND window = nullptr, rows = nullptr, label1 = nullptr, label2 = nullptr, counter = nullptr;
};

// Cleared in WM_DESTROY. ShowDiffWindow closes the earlier window of the same kind before storing
// a new one; the dialog kind neither closes nor takes a slot.
HWND g_view = nullptr, g_merge = nullptr;  // one of each kind at a time
// Read only after RunModally returns, when the window and its DiffWindow are already gone; reset
// before each modal run.
bool g_dialog_stopped = false;            // the dialog's "Stop" ended it (it outlives its record)

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Null before WM_CREATE stores the state and after WM_NCDESTROY clears it.
DiffWindow* StateOf(HWND w) { return reinterpret_cast<DiffWindow*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

bool IsMdiChild(HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

// MDI children are closed through their client, which then activates the next one.
void CloseDiffWindow(HWND w) {
    if (IsMdiChild(w)) SendMessageA(GetParent(w), WM_MDIDESTROY, reinterpret_cast<WPARAM>(w), 0);
    else DestroyWindow(w);
}

// Created at a token size; Layout gives the real positions.
HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int id) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return c;
}

// Labels, counter and the rows' place for the current hunk.
void ShowCurrentHunk(DiffWindow& d) {
    // Needs at least one hunk: ShowDiffWindow shows no window without hunks, and Step and Decide
    // call this only after the current hunk moved.
    const Hunk& h = d.model.hunks[size_t(d.model.current)];
    SetWindowTextA(d.label1, EraseLabel(h).c_str());
    SetWindowTextA(d.label2, AddLabel(h).c_str());
    SetWindowTextA(d.counter, HunkCounter(d.model).c_str());
    int first = d.model.hunk_rows[size_t(d.model.current)];
    // Scrolls so up to kContextRows rows stay above the hunk; a hunk starting at row 2 puts row 0
    // at the top.
    SendMessageA(d.rows, LB_SETTOPINDEX, WPARAM(std::max(0, first - kContextRows)), 0);
    // The whole list is repainted because which rows count as current, and so their colours, has
    // changed.
    InvalidateRect(d.rows, nullptr, FALSE);
}

void Layout(DiffWindow& d) {
    RECT r;
    GetClientRect(d.window, &r);
    int half = (r.right - 2 * kMargin) / 2;
    int x = kMargin;
    // Buttons are placed in this order, skipping any not created or hidden, so the bar packs to
    // the left.
    for (int id : {kDiffPrevious, kDiffNext, kDiffTake, kDiffRefuse, kDiffStop}) {
        HWND b = GetDlgItem(d.window, id);
        if (!b || !IsWindowVisible(b)) continue;
        MoveWindow(b, x, kMargin, kButtonWidth, kBarHeight - kMargin, TRUE);
        x += kButtonWidth + kMargin;
    }
    MoveWindow(d.counter, x + kMargin, kMargin + 4, 160, kLabelHeight, TRUE);
    MoveWindow(d.label1, kMargin, kBarHeight + 2, half, kLabelHeight, TRUE);
    MoveWindow(d.label2, kMargin + half, kBarHeight + 2, half, kLabelHeight, TRUE);
    int top = kBarHeight + kLabelHeight + 4;
    // The list takes the rest of the client area, its height never below 0.
    MoveWindow(d.rows, kMargin, top, r.right - 2 * kMargin, std::max(0, int(r.bottom) - top - kMargin), TRUE);
}

// One side of a row: number and text, the differing characters of a changed pair marked.
void DrawSide(HDC dc, RECT box, const DiffWindow& d, const DiffRow& row, bool first) {
    int number = first ? row.line1 : row.line2;
    bool current = row.hunk == d.model.current;
    COLORREF back = RGB(255, 255, 255);
    // A missing line is greyed only in hunk rows; in an unchanged row it stays white.
    if (!number) back = row.kind == RowKind::Same ? back : kNoLineBack;
    else if (row.kind == RowKind::Changed) back = current ? kCurrentChanged : kChangedBack;
    else if (row.kind == RowKind::Deleted) back = current ? kCurrentDeleted : kDeletedBack;
    else if (row.kind == RowKind::Inserted) back = current ? kCurrentInserted : kInsertedBack;
    SetBkColor(dc, back);
    SetTextColor(dc, RGB(0, 0, 0));
    // An opaque call with an empty string fills the box with the background colour, erasing the
    // old contents.
    ExtTextOutA(dc, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, "", 0, nullptr);
    if (!number) return;
    const LineList& lines = first ? d.model.lines1 : d.model.lines2;
    std::vector<int> columns;
    std::string text = FormatText("%5d ", number);
    // Width of the number field, 6 characters for numbers of up to five digits.
    int prefix = int(text.size());
    text += ExpandedBody(lines[size_t(number - 1)], &columns);
    ExtTextOutA(dc, box.left, box.top, ETO_CLIPPED, &box, text.c_str(), UINT(text.size()), nullptr);
    if (row.kind != RowKind::Changed) return;
    // Changed rows always have both lines, since LayOutRows marks a row Changed only while both
    // sides still have lines.
    ChangedColumns c = ChangedColumnsOf(d.model.lines1[size_t(row.line1 - 1)], d.model.lines2[size_t(row.line2 - 1)]);
    // columns maps body offsets to drawn columns, so tabs before the change move the mark; with no
    // tabs and start 9, from is 6 + 9 = 15.
    int from = prefix + columns[size_t(c.start)], to = prefix + columns[size_t(first ? c.end1 : c.end2)];
    // An empty range, as for the shorter side of a pure insertion inside a pair, marks nothing.
    if (to <= from) return;
    SIZE cell;
    // With the fixed font every cell is as wide as M, so column n starts at left + n times that
    // width, clamped to the box.
    GetTextExtentPoint32A(dc, "M", 1, &cell);
    SetBkColor(dc, kChangedChars);
    RECT marked = box;
    marked.left = std::min(box.right, box.left + from * cell.cx);
    marked.right = std::min(box.right, box.left + to * cell.cx);
    // The marked characters are drawn again over the highlight colour.
    ExtTextOutA(dc, marked.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &marked, text.c_str() + from, UINT(to - from),
                nullptr);
}

void DrawRow(const DiffWindow& d, const DRAWITEMSTRUCT& item) {
    // The list box sends item -1 for focus drawing when empty; such items and any index beyond the
    // rows are ignored.
    if (item.itemID == UINT(-1) || item.itemID >= d.model.rows.size()) return;
    const DiffRow& row = d.model.rows[item.itemID];
    HDC dc = item.hDC;
    // The fixed font keeps the columns of DrawSide aligned; the previous font is put back at the
    // end.
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    RECT left = item.rcItem, right = item.rcItem;
    // The item is split into two halves with a 2-pixel gap, filled grey below.
    left.right = (item.rcItem.left + item.rcItem.right) / 2 - 1;
    right.left = left.right + 2;
    DrawSide(dc, left, d, row, true);
    DrawSide(dc, right, d, row, false);
    RECT gap{left.right, item.rcItem.top, right.left, item.rcItem.bottom};
    FillRect(dc, &gap, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SelectObject(dc, old);
}

// The output name is copied before closing, because closing the window deletes d and with it the
// request.
void FinishMergeWindow(DiffWindow& d) {
    const DiffWindowRequest& rq = d.request;
    // Opens the output in an editor only when the merge wrote or copied a file.
    MergeResult result = FinishMerge(d.model, rq.file1, rq.file2, rq.output);
    std::string output = rq.output;
    CloseDiffWindow(d.window);
    ShowStatus("Merge finished");
    if (result == MergeResult::Written || result == MergeResult::Copied) OpenEditorWindow(output.c_str(), false);
}

// At either end only the dialog kind reports it; the view and merge windows stay silent.
void Step(DiffWindow& d, bool forward) {
    bool moved = forward ? NextHunk(d.model) : PreviousHunk(d.model);
    if (moved) ShowCurrentHunk(d);
    else if (d.request.kind == DiffWindowKind::Dialog)
        ShowStatus(forward ? "No next diff" : "No previous diff", StatusColour::Red);
}

// The decision is stored per hunk, so stepping back with << and deciding again overrides it;
// deciding the last hunk finishes the merge and closes the window.
void Decide(DiffWindow& d, bool refuse) {
    d.model.refused[size_t(d.model.current)] = refuse;
    if (NextHunk(d.model)) ShowCurrentHunk(d);
    else FinishMergeWindow(d);
}

void Command(DiffWindow& d, int id) {
    switch (id) {
        case kDiffNext: Step(d, true); break;
        case kDiffPrevious: Step(d, false); break;
        case kDiffTake: Decide(d, false); break;
        case kDiffRefuse: Decide(d, true); break;
        case kDiffStop:
            // Set before closing, since closing deletes d.
            g_dialog_stopped = true;
            CloseDiffWindow(d.window);
            break;
        default: break;
    }
}

// The window procedure for all three kinds; messages are passed to the MDI or plain default
// procedure at the end.
LRESULT CALLBACK DiffWindowProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    DiffWindow* d = StateOf(w);
    switch (message) {
        case WM_CREATE: {
            void* state = reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams;
            // For an MDI child, lpCreateParams points to an MDICREATESTRUCTA whose lParam carries
            // d from CreateMDIWindowA; for the tool window it is d itself.
            if (IsMdiChild(w)) state = reinterpret_cast<void*>(static_cast<MDICREATESTRUCTA*>(state)->lParam);
            SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
            break;
        }
        case WM_SIZE:
            // WM_SIZE also arrives during creation, before the children exist; ShowDiffWindow
            // calls Layout once they do.
            if (d && d->rows) Layout(*d);
            break;  // an MDI child's size matters to the client too
        case WM_MEASUREITEM: {
            HDC dc = GetDC(w);
            HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
            TEXTMETRICA tm;
            GetTextMetricsA(dc, &tm);
            SelectObject(dc, old);
            ReleaseDC(w, dc);
            // Rows are one line of the fixed font high, the font DrawRow uses.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = UINT(tm.tmHeight);
            return TRUE;
        }
        case WM_DRAWITEM:
            if (d) DrawRow(*d, *reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_COMMAND:
            // Only button clicks are handled; list box notifications are ignored.
            if (d && HIWORD(wp) == BN_CLICKED) Command(*d, LOWORD(wp));
            return 0;
        case WM_KEYDOWN:
            // F8 and Page Down step to the next hunk without a merge decision.
            if (d && (wp == VK_F8 || wp == VK_NEXT)) Step(*d, true);
            return 0;
        case WM_DESTROY:
            // Clears the slot so that ShowDiffWindow never closes a window already destroyed.
            if (g_view == w) g_view = nullptr;
            if (g_merge == w) g_merge = nullptr;
            break;
        case WM_NCDESTROY:
            // The last message the window gets; the pointer is cleared so nothing reaches the
            // freed state.
            delete d;
            SetWindowLongPtrA(w, GWLP_USERDATA, 0);
            break;
        default: break;
    }
    // MDI children must hand unhandled messages to DefMDIChildProcA to keep MDI activation and
    // sizing working.
    return IsMdiChild(w) ? DefMDIChildProcA(w, message, wp, lp) : DefWindowProcA(w, message, wp, lp);
}

bool RegisterDiffClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSA c{};
    c.lpfnWndProc = DiffWindowProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    c.lpszClassName = kDiffWindowClass;
    // On failure registered stays false, so the next call tries again.
    registered = RegisterClassA(&c) != 0;
    return registered;
}

std::string TitleOf(const DiffWindowRequest& rq) {
    const char* format = rq.kind == DiffWindowKind::Merge ? "Merge of %s and %s" : "%s vs %s";
    if (!rq.file_names) return FormatText(format, rq.name1.c_str(), rq.name2.c_str());
    return FormatText(format, Upper(rq.name1).c_str(), Upper(rq.name2).c_str());
}

// Runs the dialog kind modally: its owner is disabled until the window goes.
void RunModally(HWND w, HWND owner) {
    // Only an owner that was enabled is disabled and later enabled again.
    bool was_enabled = owner && IsWindowEnabled(owner);
    if (was_enabled) EnableWindow(owner, FALSE);
    MSG m;
    // The loop ends when the window is destroyed or GetMessageA returns 0 or -1.
    while (IsWindow(w) && GetMessageA(&m, nullptr, 0, 0) > 0) {
        // Escape pressed in the window or any of its children closes it instead of being
        // dispatched.
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE && (m.hwnd == w || IsChild(w, m.hwnd))) {
            CloseDiffWindow(w);
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (was_enabled) EnableWindow(owner, TRUE);
    if (owner) SetActiveWindow(owner);
}

}  // namespace

// Text of an open document that has views is taken from the editor, unsaved edits included, each
// line followed by \n; otherwise the file is read from disk.
bool ComparedText(const std::string& path, std::string& text) {
    if (TextDocument* doc = FindDocument(path.c_str(), false); doc && doc->view_count > 0) {
        text.clear();
        for (TextLine* l = FirstLine(doc); l; l = NextLine(doc, l)) text.append(l->text, size_t(l->length)) += '\n';
        return true;
    }
    return ReadTextFile(path, text);
}

DiffWindowResult ShowDiffWindow(const DiffWindowRequest& request) {
    auto* d = new DiffWindow;
    d->request = request;
    // The lines are split from the copies held in d, which live as long as the model, as
    // BuildDiffModel requires of its texts.
    BuildDiffModel(d->model, SplitLines(std::string_view(d->request.text1)),
                   SplitLines(std::string_view(d->request.text2)), request.options, request.c_syntax);
    // Identical texts show no window; a failed class registration gives the same result.
    if (d->model.hunks.empty() || !RegisterDiffClass()) {
        delete d;
        return DiffWindowResult::Identical;
    }
    HWND& slot = request.kind == DiffWindowKind::Merge ? g_merge : g_view;
    // An earlier view or merge window is closed before a new one of its kind opens.
    if (slot && request.kind != DiffWindowKind::Dialog) CloseDiffWindow(slot);
    bool merge = request.kind == DiffWindowKind::Merge, dialog = request.kind == DiffWindowKind::Dialog;
    // The view and the merge window are MDI children beside the editor windows; a dialog
    // belongs to the window it was asked from (a revision list, say).
    HWND owner = g_app ? g_app->frame : nullptr;
    HWND client = g_app ? g_app->mdi_client : nullptr;
    HWND w = nullptr;
    if (!dialog && client) {
        w = CreateMDIWindowA(kDiffWindowClass, TitleOf(request).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, client,
                             GetModuleHandleA(nullptr), reinterpret_cast<LPARAM>(d));
    } else {
        // A dialog, or any window when there is no MDI client, is owned by the active window when
        // there is one.
        if (GetActiveWindow()) owner = GetActiveWindow();
        w = CreateWindowExA(WS_EX_TOOLWINDOW, kDiffWindowClass, TitleOf(request).c_str(),
                            WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, 900, 560, owner,
                            nullptr, GetModuleHandleA(nullptr), d);
    }
    if (!w) {
        delete d;
        ShowError(FormatText("%s failed. Error code %d", "CreateWindow", int(GetLastError())));
        return DiffWindowResult::Identical;
    }
    d->window = w;
    Child(w, "BUTTON", "<<", BS_PUSHBUTTON, kDiffPrevious);
    Child(w, "BUTTON", ">>", BS_PUSHBUTTON, kDiffNext);
    // Take and Refuse exist only for a merge, Stop only for a dialog; Layout skips the missing
    // buttons.
    if (merge) {
        Child(w, "BUTTON", "&Take", BS_PUSHBUTTON, kDiffTake);
        Child(w, "BUTTON", "&Refuse", BS_PUSHBUTTON, kDiffRefuse);
    }
    if (dialog) Child(w, "BUTTON", "&Stop", BS_PUSHBUTTON, kDiffStop);
    d->counter = Child(w, "STATIC", "", SS_LEFT, kDiffCounter);
    d->label1 = Child(w, "STATIC", "", SS_LEFT | SS_NOPREFIX, kDiffLabel1);
    d->label2 = Child(w, "STATIC", "", SS_LEFT | SS_NOPREFIX, kDiffLabel2);
    d->rows = Child(w, "LISTBOX", "",
                    WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_NOSEL,
                    kDiffRows);
    // The counter is shown only for dialog and merge windows.
    ShowWindow(d->counter, dialog || merge ? SW_SHOW : SW_HIDE);
    // Redraw is off while the rows are added; each item gets its RowText as its string, though
    // DrawRow does the painting.
    SendMessageA(d->rows, WM_SETREDRAW, FALSE, 0);
    for (const DiffRow& row : d->model.rows)
        SendMessageA(d->rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(d->model, row).c_str()));
    SendMessageA(d->rows, WM_SETREDRAW, TRUE, 0);
    // Layout runs here because the WM_SIZE sent during creation skipped it.
    Layout(*d);
    ShowCurrentHunk(*d);
    ShowWindow(w, SW_SHOW);
    // The view and merge windows return at once and are remembered in their slot.
    if (!dialog) {
        slot = w;
        return DiffWindowResult::Shown;
    }
    g_dialog_stopped = false;
    RunModally(w, owner);
    // Stopped only when Stop was pressed; closing or Escape gives Shown.
    return g_dialog_stopped ? DiffWindowResult::Stopped : DiffWindowResult::Shown;
}
