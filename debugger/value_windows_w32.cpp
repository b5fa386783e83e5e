/*
 * Builds and drives two tool windows owned by the application frame, plus two dialogs. The
 * "Debugger" window has a tab strip over one list box that is refilled for the selected tab: call
 * stack, locals, auto or raw stack. The watch window is an owner-drawn list in which changed
 * values are drawn in red, and the dialogs are Insert watch and Evaluate. Every value comes from
 * the stopped debug session; without one, the view list is emptied and watch and evaluate actions
 * only show a status line. Shared state lives in file-scope globals: the window handles, the
 * selected tab, the watch list, the last stack rows and the chosen frame. InstallValueWindows
 * binds the menu commands, RefreshValueWindows runs at each stop and CloseValueWindows runs at the
 * end of a run.
 */
#include "debugger/value_windows_w32.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "analysis/navigation.h"
#include "debugger/call_stack.h"
#include "debugger/debug_engine_w32.h"
#include "debugger/debug_windows_w32.h"
#include "debugger/watches.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "shell/app_state_w32.h"
#include "shell/command_ids.h"
#include "shell/dialog_template_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr const char* kViewsClass = "DebugViews";
constexpr const char* kWatchClass = "Watch";
// Child control IDs, which GetDlgItem uses to find the tab control and the two list boxes inside
// their tool windows.
constexpr int kTabsId = 100, kViewListId = 101, kWatchListId = 102;
// Pixel height of the tab strip; WM_SIZE places the list box below it and shortens the list box by
// the same amount.
constexpr int kTabHeight = 26;
// Edit fields are capped at this length with EM_LIMITTEXT, and every read buffer is one byte
// longer to hold the terminating zero.
constexpr int kExpressionLength = 512;
// Text colour of a watch line whose value changed at the last stop, used unless the line is
// selected.
constexpr COLORREF kChangedColour = RGB(200, 0, 0);

// Tab indexes equal the tab control's item indexes, because WM_CREATE inserts kTabTitles in this
// order and TCM_GETCURSEL is stored straight into g_tab; the enum and both arrays must keep the
// same order.
enum ViewTab { kTabStack, kTabLocals, kTabAuto, kTabRawStack, kTabCount };
const char* const kTabTitles[kTabCount] = {"S&tack", "Locals", "Auto", "Raw stack"};
const uint16_t kTabCommands[kTabCount] = {kCmdDebugCallStack, kCmdDebugLocals, kCmdDebugAuto, kCmdDebugRawStack};

// These are null while a window does not exist; WM_DESTROY resets them, so the Show functions then
// create a fresh window.
HWND g_views = nullptr, g_watch = nullptr;
int g_tab = kTabStack;
WatchList g_watches;
// These are the rows of the last stack fill, kept so that the list index of a double click maps
// back to a frame.
std::vector<StackRow> g_stack_rows;
// The frame chosen in the stack view: its locals are shown until the next stop.
struct ChosenFrame {
    // Null means no frame is chosen, and the locals view follows the current function.
    DebugFunction* function = nullptr;
    int module = 0;
    uint32_t frame = 0;
} g_chosen;

HWND ViewList() { return g_views ? GetDlgItem(g_views, kViewListId) : nullptr; }

void AddRow(HWND list, const std::string& text) { SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); }

// Redraw is turned off while the rows are replaced, so the list paints once, and is then
// invalidated to show the new rows.
void SetRows(HWND list, const std::vector<std::string>& rows) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows) AddRow(list, row);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// LB_GETTEXTLEN gives LB_ERR, which is negative, for a bad index, and that yields an empty string.
// The buffer has one extra byte for the zero that LB_GETTEXT writes, then it is trimmed to the
// length.
std::string RowText(HWND list, int i) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
    if (length < 0) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

DebugSession* StoppedSession() { return DebuggeeStopped() ? Session() : nullptr; }

// The scope starts as the current stop's. When a frame of another function was chosen in the stack
// view, that frame's function, module and frame number replace these. *innermost reports which
// case applied, so that LocalsRows applies its prologue check only to the current frame.
ValueScope LocalsScope(DebugSession* s, bool* innermost) {
    ValueScope scope = ScopeOf(*s);
    *innermost = !g_chosen.function || g_chosen.function == s->current_function;
    if (!*innermost) {
        scope.function = g_chosen.function;
        scope.module = g_chosen.module;
        scope.frame = g_chosen.frame;
    }
    return scope;
}

// Changed lines replace the shown ones in place; the last of them is selected.
void FillLocals(HWND list, DebugSession* s) {
    bool innermost = true;
    std::vector<std::string> rows = LocalsRows(LocalsScope(s, &innermost), innermost);
    int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)), last = -1;
    // If the list is longer than the new rows, it is rebuilt whole.
    if (count > static_cast<int>(rows.size())) {
        SetRows(list, rows);
        return;
    }
    // Otherwise rows are compared by position: equal rows stay, differing ones are replaced, and
    // extra ones are inserted at the end. For example, shown [a=1, b=2] and new [a=1, b=3, c=4]
    // replaces row 1, appends row 2, and selects row 2.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (i < count && RowText(list, i) == rows[i]) continue;
        if (i < count) SendMessageA(list, LB_DELETESTRING, i, 0);
        SendMessageA(list, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(rows[i].c_str()));
        last = i;
    }
    // With no change, the existing selection is left alone.
    if (last >= 0) SendMessageA(list, LB_SETCURSEL, last, 0);
}

// Joins the given source lines of the current module, each followed by a blank. The text is taken
// from the editor view whose window is the module's editor window. With no such view, or a missing
// line, those lines add nothing.
std::string SourceLinesText(DebugSession* s, const std::vector<uint32_t>& lines) {
    const DebugModule& m = s->image.modules[s->current_module];
    TextDocument* doc = nullptr;
    for (EditWindow* v = FirstView(); v && !doc; v = v->next)
        if (v->window == m.editor_window) doc = v->cursor.doc;
    std::string text;
    for (uint32_t n : lines)
        if (TextLine* line = doc ? LineAt(doc, static_cast<int>(n)) : nullptr) text += std::string(line->text, line->length) + " ";
    return text;
}

// The locals tab fills the list itself and returns before SetRows. The stack tab also keeps its
// rows for ChooseFrame.
void FillView() {
    HWND list = ViewList();
    DebugSession* s = StoppedSession();
    if (!list) return;
    if (!s) {
        SetRows(list, {});
        return;
    }
    std::vector<std::string> rows;
    switch (g_tab) {
        case kTabStack:
            g_stack_rows = CallStackRows(s);
            for (const StackRow& r : g_stack_rows) rows.push_back(r.text);
            break;
        case kTabLocals: FillLocals(list, s); return;
        // AutoRows receives the text of the source lines that AutoLines picks.
        case kTabAuto: rows = AutoRows(s, SourceLinesText(s, AutoLines(s))); break;
        // The default case covers kTabRawStack.
        default: rows = RawStackRows(*s); break;
    }
    SetRows(list, rows);
}

// A double click on a frame of the stack: its line is shown and its locals become the
// locals view's.
void ChooseFrame(int row) {
    DebugSession* s = StoppedSession();
    // An out-of-range index is ignored, such as LB_ERR (-1) when nothing is selected, and so is a
    // row without a function.
    if (!s || row < 0 || row >= static_cast<int>(g_stack_rows.size()) || !g_stack_rows[row].function) return;
    const StackRow& r = g_stack_rows[row];
    g_chosen = {r.function, r.module, r.frame};
    // The line shown is the function's last shown line when it is nonzero, else the current line.
    uint32_t line = r.function->last_line_shown ? r.function->last_line_shown : s->current_line;
    // Choosing the current function's frame clears g_chosen, so the locals view goes back to the
    // innermost frame with its prologue check.
    if (r.function == s->current_function) {
        g_chosen = {};
        line = s->current_line;
    }
    // The message is posted, so the frame shows the line after this double click has been handled;
    // the module goes in wparam and the line in lparam.
    PostMessageA(g_app->frame, kMsgDebugShowLine, static_cast<WPARAM>(r.module), static_cast<LPARAM>(line));
}

LRESULT CALLBACK ViewsProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            // Both children are created at zero size; the first WM_SIZE lays them out.
            HWND tabs = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, window,
                                        reinterpret_cast<HMENU>(kTabsId), g_app->instance, nullptr);
            SendMessageA(tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
            for (int i = 0; i < kTabCount; ++i) {
                TCITEMA item{};
                item.mask = TCIF_TEXT;
                item.pszText = const_cast<char*>(kTabTitles[i]);
                SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
            }
            HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, 0, 0,
                                        0, window, reinterpret_cast<HMENU>(kViewListId), g_app->instance, nullptr);
            SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
            // A list box does not compute its own horizontal extent, so a fixed 3000 pixels lets
            // long lines scroll sideways.
            SendMessageA(list, LB_SETHORIZONTALEXTENT, 3000, 0);
            return 0;
        }
        case WM_SIZE:
            MoveWindow(GetDlgItem(window, kTabsId), 0, 0, LOWORD(lparam), kTabHeight, TRUE);
            MoveWindow(GetDlgItem(window, kViewListId), 0, kTabHeight, LOWORD(lparam), HIWORD(lparam) - kTabHeight, TRUE);
            return 0;
        case WM_NOTIFY:
            if (reinterpret_cast<NMHDR*>(lparam)->code == TCN_SELCHANGE) {
                g_tab = static_cast<int>(SendDlgItemMessageA(window, kTabsId, TCM_GETCURSEL, 0, 0));
                // The list is emptied first so that FillLocals, which keeps rows that match by
                // position, cannot keep rows of the previous tab.
                SendMessageA(ViewList(), LB_RESETCONTENT, 0, 0);
                FillView();
            }
            return 0;
        case WM_COMMAND:
            // Only the stack tab's rows line up with g_stack_rows, so double clicks on other tabs
            // are ignored.
            if (LOWORD(wparam) == kViewListId && HIWORD(wparam) == LBN_DBLCLK && g_tab == kTabStack)
                ChooseFrame(static_cast<int>(SendMessageA(ViewList(), LB_GETCURSEL, 0, 0)));
            return 0;
        case WM_DESTROY:
            // With the handle cleared, ViewList returns null, so fills stop and ShowView creates a
            // new window.
            g_views = nullptr;
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

// --- the watch window ---

HWND WatchListBox() { return g_watch ? GetDlgItem(g_watch, kWatchListId) : nullptr; }

// LB_ADDSTRING appends because the list is unsorted, so a row's index equals its entry's index,
// which SelectedWatch relies on. Item data 1 marks a changed watch for DrawWatch.
void FillWatches() {
    HWND list = WatchListBox();
    if (!list) return;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const WatchEntry& w : g_watches.entries) {
        LRESULT i = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.shown.c_str()));
        SendMessageA(list, LB_SETITEMDATA, i, w.changed ? 1 : 0);
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void DrawWatch(const DRAWITEMSTRUCT& d) {
    // An itemID of -1 is sent for an empty list; there is no row to draw.
    if (d.itemID == static_cast<UINT>(-1)) return;
    bool selected = d.itemState & ODS_SELECTED;
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The selection colour wins over the changed colour.
    COLORREF colour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : d.itemData ? kChangedColour : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(d.hDC, colour);
    SetBkMode(d.hDC, TRANSPARENT);
    // The text is read back from the list, which keeps strings because of LBS_HASSTRINGS.
    std::string text = RowText(d.hwndItem, static_cast<int>(d.itemID));
    RECT r = d.rcItem;
    r.left += 2;
    DrawTextA(d.hDC, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void ShowWatchWindow();

// The watch is evaluated in the current stop's scope, not the chosen frame's. The window is shown
// and refilled only when AddWatch succeeds.
void AddWatchText(const std::string& text) {
    DebugSession* s = StoppedSession();
    if (!s) {
        ShowStatus("Program is running", StatusColour::Red);
        return;
    }
    if (AddWatch(&g_watches, ScopeOf(*s), text)) {
        ShowWatchWindow();
        FillWatches();
    }
}

// These are dialog control IDs. They share values with kTabsId and kViewListId, but those belong
// to other windows.
enum : WORD { kExpressionField = 100, kResultList = 101, kClearButton = 102, kWatchButton = 103 };

INT_PTR CALLBACK InsertWatchProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    // text points at the string whose address InsertWatch passes to Run. It seeds the edit field
    // and, on OK, receives the typed text.
    auto* text = DialogRecord<std::string>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessageA(dialog, kExpressionField, EM_LIMITTEXT, kExpressionLength, 0);
            SetDlgItemTextA(dialog, kExpressionField, text->c_str());
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                char typed[kExpressionLength + 1] = "";
                GetDlgItemTextA(dialog, kExpressionField, typed, sizeof typed);
                *text = typed;
            }
            // The dialog returns the button ID, which InsertWatch compares with IDOK.
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
            return TRUE;
        default:
            return FALSE;
    }
}

// The word at the caret of the current editor window, offered as the watch's text.
std::string CaretWord() {
    EditWindow* v = CurrentView();
    // With no caret line, the dialog opens with an empty field.
    if (!v || !v->cursor.caret.line) return "";
    const TextLine* line = v->cursor.caret.line;
    return WordAt(line->text, line->length, v->cursor.caret.column);
}

void InsertWatch() {
    std::string text = CaretWord();
    DialogTemplate t("Insert watch", 220, 52);
    t.Label(8, 8, 60, 10, "Expression:");
    t.Edit(8, 20, 204, 12, kExpressionField);
    t.OkCancel(108, 36);
    // An empty text after OK adds nothing.
    if (t.Run(InsertWatchProc, reinterpret_cast<LPARAM>(&text)) == IDOK && !text.empty()) AddWatchText(text);
}


const WatchEntry* SelectedWatch() {
    HWND list = WatchListBox();
    int i = list ? static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)) : -1;
    // LB_ERR (-1) when nothing is selected gives null.
    return i >= 0 && i < static_cast<int>(g_watches.entries.size()) ? &g_watches.entries[static_cast<size_t>(i)] : nullptr;
}

// Matching is by expression text, so a watch that AddWatch replaces with one of the same text
// stays armed.
bool ArmedOn(const WatchEntry* w) { return w && !ArmedDataBreakpoint().slots.empty() && ArmedDataBreakpoint().text == w->text; }

void DeleteSelectedWatch() {
    const WatchEntry* w = SelectedWatch();
    if (!w) return;
    // The breakpoint is disarmed first, so none is left on an expression that no longer has a
    // watch.
    if (ArmedOn(w)) ArmDataBreakpoint({});
    // The entry index is recovered as the pointer's offset into entries.
    DeleteWatch(&g_watches, static_cast<size_t>(w - g_watches.entries.data()));
    FillWatches();
}

// The selected watch stops the program when its bytes are written (again: no more).
void ToggleDataBreakpoint() {
    const WatchEntry* w = SelectedWatch();
    if (!w || !StoppedSession()) return;
    if (ArmedOn(w)) {
        ArmDataBreakpoint({});
        ShowStatus("Data breakpoint removed");
        return;
    }
    // The breakpoint covers the address and size from the watch's last evaluation; CoverWithSlots
    // fills the slots.
    DataBreakpoint b{w->text, w->address, w->size, {}};
    if (!CoverWithSlots(w->address, w->size, &b.slots)) {
        ShowError(FormatText("%s is too large for a data breakpoint (at most 16 aligned bytes)", w->text.c_str()));
        return;
    }
    if (!ArmDataBreakpoint(b)) {
        ShowError("Data breakpoints are not available: this system does not keep the processor's debug registers");
        return;
    }
    ShowStatus(FormatText("Data breakpoint on %s", w->text.c_str()));
}

// "Break when changed" is checked when the selected watch is armed and greyed when nothing is
// selected. The chosen command goes to window, and WatchProc's WM_COMMAND handles it.
void WatchMenu(HWND window, int x, int y) {
    HMENU popup = CreatePopupMenu();
    HMENU watch = CreatePopupMenu();
    AppendMenuA(watch, MF_STRING, kCmdDebugAddWatch, "Add watch\tIns");
    AppendMenuA(watch, MF_STRING, kCmdDebugDeleteWatch, "Delete watch\tDel");
    AppendMenuA(watch, MF_STRING | (ArmedOn(SelectedWatch()) ? MF_CHECKED : 0) | (SelectedWatch() ? 0 : MF_GRAYED),
                kCmdDebugDataBreakpoint, "Break when changed");
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(watch), "&Watch");
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    // Destroying the outer menu also destroys the watch submenu attached to it.
    DestroyMenu(popup);
}

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY |
                                            LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT,
                                        0, 0, 0, 0, window, reinterpret_cast<HMENU>(kWatchListId), g_app->instance, nullptr);
            SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
            return 0;
        }
        case WM_SIZE:
            MoveWindow(GetDlgItem(window, kWatchListId), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            return 0;
        case WM_DRAWITEM:
            DrawWatch(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case WM_VKEYTOITEM:
            // For WM_VKEYTOITEM, returning -2 tells the list box the key was handled, and -1 asks
            // for its default handling.
            if (LOWORD(wparam) == VK_INSERT) InsertWatch();
            else if (LOWORD(wparam) == VK_DELETE) DeleteSelectedWatch();
            else return -1;
            return -2;
        case WM_CONTEXTMENU:
            // The screen coordinates are cast to short so that negative positions on other
            // monitors keep their sign.
            WatchMenu(window, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
            return 0;
        case WM_COMMAND:
            if (LOWORD(wparam) == kCmdDebugAddWatch) InsertWatch();
            if (LOWORD(wparam) == kCmdDebugDeleteWatch) DeleteSelectedWatch();
            if (LOWORD(wparam) == kCmdDebugDataBreakpoint) ToggleDataBreakpoint();
            return 0;
        case WM_DESTROY:
            g_watch = nullptr;
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

HWND ToolWindow(const char* window_class, const char* title, int x, int y, int width, int height) {
    // Both classes are registered on the first call only, and the result is cached. If either
    // registration fails, no tool window is ever created.
    static bool registered =
        RegisterToolClass(kViewsClass, ViewsProc, COLOR_BTNFACE) && RegisterToolClass(kWatchClass, WatchProc, COLOR_BTNFACE);
    if (!registered) return nullptr;
    RECT frame{};
    GetWindowRect(g_app->frame, &frame);
    // x and y are distances from the frame's right and bottom edges. For the watch window
    // (420×180, 20, 20), left is right−440 and top is bottom−200. The views window (520×260, 20,
    // 210) ends at bottom−210, just above it.
    return CreateWindowExA(WS_EX_TOOLWINDOW, window_class, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, frame.right - width - x,
                           frame.bottom - height - y, width, height, g_app->frame, nullptr, g_app->instance, nullptr);
}

// Shown above the frame without taking the focus from the editor.
void RaiseView(HWND window) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void ShowWatchWindow() {
    if (!g_watch) g_watch = ToolWindow(kWatchClass, "Watch", 20, 20, 420, 180);
    if (g_watch) RaiseView(g_watch);
}

void ShowView(int tab) {
    if (!g_views) g_views = ToolWindow(kViewsClass, "Debugger", 20, 210, 520, 260);
    if (!g_views) return;
    g_tab = tab;
    // TCM_SETCURSEL does not send TCN_SELCHANGE, so the tab strip is set here to match g_tab.
    SendDlgItemMessageA(g_views, kTabsId, TCM_SETCURSEL, tab, 0);
    SendMessageA(ViewList(), LB_RESETCONTENT, 0, 0);
    FillView();
    RaiseView(g_views);
}

// --- the Evaluate dialog ---

void EvaluateInDialog(HWND dialog) {
    char typed[kExpressionLength + 1] = "";
    GetDlgItemTextA(dialog, kExpressionField, typed, sizeof typed);
    DebugSession* s = StoppedSession();
    if (!s) {
        ShowStatus("Program is running", StatusColour::Red);
        return;
    }
    ValueScope scope = ScopeOf(*s);
    DebugValue v;
    bool found = false;
    // found chooses the message: "Incorrect expression" when the text holds no expression, and
    // "Error evaluating" when an expression was found but failed.
    if (!EvaluateText(scope, typed, &v, &found)) {
        Inform(FormatText(found ? "Error evaluating\n%s" : "Incorrect expression\n%s", typed));
        return;
    }
    HWND list = GetDlgItem(dialog, kResultList);
    // Each evaluation appends and selects one line, so results pile up until Clear.
    LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FormatValueLine(scope, v, 0).c_str()));
    SendMessageA(list, LB_SETCURSEL, at, 0);
    TypeView view;
    // Primitive values and unresolved types get only that line. Other values are expanded one
    // level, each line indented by four blanks.
    if (IsPrimitive(v.type) || !ResolveType(scope.Types(), v.type, &view)) return;
    std::string expansion = FormatValue(scope, v.address, v.type, 1);
    // Because the test is start <= size, the part after the last newline always becomes a row. For
    // example, "a\nb" gives "a" and "b", "a\n" gives "a" and an empty row, and an empty expansion
    // gives one empty row.
    for (size_t start = 0; start <= expansion.size();) {
        size_t end = expansion.find('\n', start);
        if (end == std::string::npos) end = expansion.size();
        AddRow(list, "    " + expansion.substr(start, end - start));
        start = end + 1;
    }
}

INT_PTR CALLBACK EvaluateProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessageA(dialog, kExpressionField, EM_LIMITTEXT, kExpressionLength, 0);
            SetDlgItemTextA(dialog, kExpressionField, CaretWord().c_str());
            SendDlgItemMessageA(dialog, kResultList, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
            SendDlgItemMessageA(dialog, kResultList, LB_SETHORIZONTALEXTENT, 3000, 0);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case IDOK: EvaluateInDialog(dialog); return TRUE;
                case kClearButton: SendDlgItemMessageA(dialog, kResultList, LB_RESETCONTENT, 0, 0); return TRUE;
                case kWatchButton: {
                    char typed[kExpressionLength + 1] = "";
                    GetDlgItemTextA(dialog, kExpressionField, typed, sizeof typed);
                    // The typed text goes to AddWatchText unchanged.
                    AddWatchText(typed);
                    return TRUE;
                }
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                default: return FALSE;
            }
        default:
            return FALSE;
    }
}

void EvaluateCommand() {
    if (!StoppedSession()) {
        // This tells a running program apart from no debug session at all.
        ShowStatus(DebugRunning() ? "Program is running" : "No program is being debugged", StatusColour::Red);
        return;
    }
    DialogTemplate t("Evaluate symbol", 300, 170);
    t.Label(8, 8, 60, 10, "Expression:");
    t.Edit(8, 20, 284, 12, kExpressionField);
    t.List(8, 38, 284, 106, kResultList, WS_VSCROLL | WS_HSCROLL);
    t.Button(8, 150, 50, 14, IDOK, "&Evaluate", true);
    t.Button(64, 150, 50, 14, kWatchButton, "&Watch");
    t.Button(120, 150, 50, 14, kClearButton, "C&lear");
    t.Button(242, 150, 50, 14, IDCANCEL, "Close");
    t.Run(EvaluateProc, 0);
}

// --- commands ---

void ViewCommand(int tab) {
    // Only a debug session is required, not a stop. While the program runs, FillView shows an
    // empty list.
    if (!DebugRunning()) {
        ShowStatus("No program is being debugged", StatusColour::Red);
        return;
    }
    ShowView(tab);
}
void StackCommand() { ViewCommand(kTabStack); }
void LocalsCommand() { ViewCommand(kTabLocals); }
void AutoCommand() { ViewCommand(kTabAuto); }
void RawStackCommand() { ViewCommand(kTabRawStack); }

void WatchWindowCommand() {
    ShowWatchWindow();
    FillWatches();
}

// The base is stored in the session when there is one. 16 checks the Base16 item, and any other
// value checks Base10. Views and watch lines are then reformatted. RefreshWatches marks changes by
// address and bytes only, so a base change alone marks no watch as changed.
void SetBase(uint32_t base) {
    if (DebugSession* s = Session()) s->display_base = base;
    HMENU bar = GetMenu(g_app->frame);
    CheckMenuItem(bar, kCmdDebugBase16, MF_BYCOMMAND | (base == 16 ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(bar, kCmdDebugBase10, MF_BYCOMMAND | (base == 16 ? MF_UNCHECKED : MF_CHECKED));
    FillView();
    if (DebugSession* s = StoppedSession()) {
        RefreshWatches(&g_watches, ScopeOf(*s));
        FillWatches();
    }
}
void Base16() { SetBase(16); }
void Base10() { SetBase(10); }

}  // namespace

// The four view commands each reach ViewCommand with their own tab.
void InstallValueWindows() {
    SetCommandHandler(kCmdDebugEvaluate, EvaluateCommand);
    SetCommandHandler(kCmdDebugCallStack, StackCommand);
    SetCommandHandler(kCmdDebugLocals, LocalsCommand);
    SetCommandHandler(kCmdDebugAuto, AutoCommand);
    SetCommandHandler(kCmdDebugRawStack, RawStackCommand);
    SetCommandHandler(kCmdDebugWatchWindow, WatchWindowCommand);
    SetCommandHandler(kCmdDebugAddWatch, InsertWatch);
    SetCommandHandler(kCmdDebugDeleteWatch, DeleteSelectedWatch);
    SetCommandHandler(kCmdDebugBase16, Base16);
    SetCommandHandler(kCmdDebugBase10, Base10);
}

void RefreshValueWindows() {
    // Each stop shows the innermost frame's locals again.
    g_chosen = {};
    DebugSession* s = StoppedSession();
    // stack_view_wanted is a one-shot request: it is cleared and the stack tab is shown.
    if (s && s->stack_view_wanted) {
        s->stack_view_wanted = false;
        ShowView(kTabStack);
    } else {
        FillView();
    }
    if (s) {
        // The watches are evaluated again at every stop, which sets their changed marks for
        // drawing.
        RefreshWatches(&g_watches, ScopeOf(*s));
        FillWatches();
    }
    // The stop brought the frame forward: the views stay in sight above it.
    for (HWND w : {g_views, g_watch})
        if (w) RaiseView(w);
}

void CloseValueWindows() {
    // DestroyWindow runs WM_DESTROY, which nulls the handles. The watches are dropped as well, so
    // the next run starts with none.
    for (HWND w : {g_views, g_watch})
        if (w) DestroyWindow(w);
    g_watches.entries.clear();
    g_stack_rows.clear();
    g_chosen = {};
}
