/*
 * Holds the debugger's exception dialog, the log window, and the breakpoint editor, plus the
 * refresh and close calls for every debugger window. The log window checks the session's log.added
 * count every 300 ms and refills its list only when that count has changed. The breakpoint dialog
 * has two modes. During a run it lists the planted, non-temporary breakpoints by address and
 * changes them in the program, breaking in first when the program is running. Without a run it
 * edits g_project.breakpoints and saves the project settings. Each dialog keeps its state in a
 * record passed to DialogTemplate::Run and fetched through DialogRecord.
 */
#include "debugger/debug_windows_w32.h"

#include <string>
#include <vector>

#include "analysis/document_scan.h"
#include "debugger/breakpoint_lines_w32.h"
#include "debugger/debug_engine_w32.h"
#include "debugger/debug_events.h"
#include "debugger/debug_views_w32.h"
#include "debugger/value_windows_w32.h"
#include "editor/text_document.h"
#include "project/current_project.h"
#include "project/project.h"
#include "shell/app_state_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr const char* kLogClass = "DebugLog";
// The timer id under which the log window polls the session's log.
constexpr UINT_PTR kLogTimer = 1;
constexpr int kLogListId = 100;
HWND g_log_window = nullptr;
// The log.added count when the list was last filled; the timer refills when the session's count
// differs.
unsigned long long g_log_shown = 0;

// --- exception window ---

enum : WORD { kExceptionText = 100, kExceptionParameters = 101 };

// Points at the caller's record and context, which stay valid only while the modal dialog runs.
struct ExceptionShown {
    const EXCEPTION_RECORD* record;
    const CONTEXT* context;
};

INT_PTR CALLBACK ExceptionProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* shown = DialogRecord<ExceptionShown>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG: {
            const EXCEPTION_RECORD& r = *shown->record;
            const CONTEXT& c = *shown->context;
            // The exception's known name, then its code and faulting address in hex.
            std::string text = FormatString("%s\r\nCode 0x%x at address 0x%x\r\n\r\n", KnownExceptionName(r.ExceptionCode),
                                            static_cast<unsigned>(r.ExceptionCode),
                                            static_cast<unsigned>(reinterpret_cast<uintptr_t>(r.ExceptionAddress)));
            std::string registers = FormatString("EIP=%08x\tESP=%08x\nEBP=%08x\tESI=%08x\nEDI=%08x\tEAX=%08x\nEBX=%08x\tECX=%08x",
                                                 static_cast<unsigned>(c.Eip), static_cast<unsigned>(c.Esp),
                                                 static_cast<unsigned>(c.Ebp), static_cast<unsigned>(c.Esi),
                                                 static_cast<unsigned>(c.Edi), static_cast<unsigned>(c.Eax),
                                                 static_cast<unsigned>(c.Ebx), static_cast<unsigned>(c.Ecx));
            // Each "\n" becomes "\r\n", so the register pairs fall on separate lines in the text
            // control.
            for (char ch : registers) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            SetDlgItemTextA(dialog, kExceptionText, text.c_str());
            HWND list = GetDlgItem(dialog, kExceptionParameters);
            // At most EXCEPTION_MAXIMUM_PARAMETERS rows, whatever NumberParameters claims.
            for (DWORD i = 0; i < r.NumberParameters && i < EXCEPTION_MAXIMUM_PARAMETERS; ++i) {
                unsigned value = static_cast<unsigned>(r.ExceptionInformation[i]);
                // Each row gives the index, the value in hex and as signed decimal, so 0xFFFFFFFF
                // at index 0 reads "  0 0xFFFFFFFF -1".
                SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FormatString("%3d 0x%X %d", static_cast<int>(i), value, static_cast<int>(value)).c_str()));
            }
            SetWindowTextA(dialog, FormatString("Exception: %s", KnownExceptionName(r.ExceptionCode)).c_str());
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) EndDialog(dialog, LOWORD(wparam));
            return TRUE;
        default:
            return FALSE;
    }
}

// --- log window ---

void FillLog() {
    if (!g_log_window) return;
    HWND list = GetDlgItem(g_log_window, kLogListId);
    std::vector<std::string> lines = DebugLogLines();
    // Redraw is off while the list is emptied and refilled, then the list is invalidated once.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // Scrolls so the last log line is at the top of the view.
    SendMessageA(list, LB_SETTOPINDEX, lines.empty() ? 0 : lines.size() - 1, 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // With no session the count goes back to 0.
    g_log_shown = Session() ? Session()->log.added : 0;
}

LRESULT CALLBACK LogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
                                        window, reinterpret_cast<HMENU>(kLogListId), g_app->instance, nullptr);
            // Uses the app's small fixed font, or ANSI_FIXED_FONT when there is none.
            SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_app->fixed_font_small ? g_app->fixed_font_small : GetStockObject(ANSI_FIXED_FONT)), 0);
            // A 2000-pixel extent gives the list a horizontal scroll range for long log lines.
            SendMessageA(list, LB_SETHORIZONTALEXTENT, 2000, 0);
            SetTimer(window, kLogTimer, 300, nullptr);
            return 0;
        }
        case WM_SIZE:
            MoveWindow(GetDlgItem(window, kLogListId), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            return 0;
        case WM_TIMER:
            if (Session() && Session()->log.added != g_log_shown) FillLog();
            return 0;
        case WM_DESTROY:
            KillTimer(window, kLogTimer);
            // Clearing the handle makes the next ShowDebugLog create a new window.
            g_log_window = nullptr;
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

// --- breakpoint dialog ---

enum : WORD { kBpList = 200, kBpFiles = 201, kBpFunctions = 202, kBpHint = 203, kBpAdd = 204, kBpDelete = 205, kBpClear = 206 };

// rows is parallel to the list during a run. Without a run it stays empty, and a list row's index
// is the index in g_project.breakpoints. function_lines is filled only without a run.
struct BreakpointDialog {
    std::vector<uint32_t> rows;         // during a run: the address of each list row
    std::vector<std::string> function_names;  // of the function list
    std::vector<int> function_lines;    // without a run: their lines
    std::string chosen_file;
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// Without a session, rows read "{file line }" from the project. With one, temporary breakpoints
// are skipped and a row reads "0x401000 {a.c:12}" when the address maps to a module with a source
// name.
void ListBreakpoints(HWND dialog, BreakpointDialog* d) {
    HWND list = GetDlgItem(dialog, kBpList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    d->rows.clear();
    DebugSession* s = Session();
    if (!s) {
        for (const BreakpointSetting& b : g_project.breakpoints)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FormatString("{%s %d }", Lower(b.file).c_str(), b.line).c_str()));
        return;
    }
    for (const Breakpoint* b = s->breakpoints.head; b; b = b->next) {
        if (b->flags & kBpTemporary) continue;
        std::string row = FormatString("0x%x", b->address);
        int module = ModuleByAddress(s->image, b->address);
        if (module && !s->image.modules[module].source_file.empty())
            row += FormatString(" {%s:%d}", Lower(s->image.modules[module].source_file).c_str(), static_cast<int>(b->line));
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        d->rows.push_back(b->address);
    }
}

// During a run the combo holds the modules' source names; otherwise it holds the project's files.
void FillFiles(HWND dialog) {
    HWND combo = GetDlgItem(dialog, kBpFiles);
    DebugSession* s = Session();
    if (s) {
        for (int i = 1; i <= s->image.highest_module; ++i)
            if (!s->image.modules[i].source_file.empty())
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s->image.modules[i].source_file.c_str()));
    } else {
        for (const std::string& f : g_project.files) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    }
}

void FillFunctions(HWND dialog, BreakpointDialog* d) {
    HWND list = GetDlgItem(dialog, kBpFunctions);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    d->function_names.clear();
    d->function_lines.clear();
    char file[MAX_PATH] = "";
    // The file comes from the combo's text, which BreakpointProc sets from the selection.
    GetDlgItemTextA(dialog, kBpFiles, file, sizeof file);
    d->chosen_file = file;
    // During a run the names come from the module's debug information. Otherwise they come from
    // the scanned open document, with each function's body line; an unopened file lists nothing.
    if (DebugSession* s = Session()) {
        int module = ModuleBySourceName(s->image, file);
        if (!module) return;
        for (const DebugFunction* f = s->image.modules[module].functions; f; f = f->next) d->function_names.push_back(f->name);
    } else {
        TextDocument* doc = FindDocument(file, false);
        const FunctionIndex* index = doc ? DocumentFunctions(doc) : nullptr;
        for (size_t i = 0; index && i < index->functions.size(); ++i) {
            d->function_names.push_back(index->functions[i].name);
            d->function_lines.push_back(index->functions[i].body_line);
        }
    }
    for (const std::string& name : d->function_names) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

int Selected(HWND dialog, WORD id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0)); }

// During a run the hint shows the function symbol's address, module source and line from debug
// information; otherwise it shows the file and body line.
void FunctionChosen(HWND dialog, BreakpointDialog* d) {
    int i = Selected(dialog, kBpFunctions);
    if (i < 0 || i >= static_cast<int>(d->function_names.size())) return;
    if (DebugSession* s = Session()) {
        const DebugSymbol* symbol = SymbolByName(s->image, d->function_names[i].c_str());
        if (!symbol) return;
        int module = ModuleByAddress(s->image, symbol->address);
        std::string text = FormatString("Address: %x", symbol->address);
        if (module) text += FormatString(" %s", s->image.modules[module].source_file.c_str());
        text += FormatString(" %d", static_cast<int>(LineOfAddress(s->image, symbol->address)));
        SetDlgItemTextA(dialog, kBpHint, text.c_str());
    } else {
        SetDlgItemTextA(dialog, kBpHint, FormatString("%s %d", d->chosen_file.c_str(), d->function_lines[i]).c_str());
    }
}

void AddChosen(HWND dialog, BreakpointDialog* d) {
    int i = Selected(dialog, kBpFunctions);
    if (i < 0 || i >= static_cast<int>(d->function_names.size())) return;
    if (DebugSession* s = Session()) {
        // A running program is broken into for the change and resumed after; if breaking in fails,
        // nothing is added.
        bool stopped = DebuggeeStopped();
        if (!stopped && !DebugBreakIn(false)) return;
        if (!BreakpointOnFunction(s, d->function_names[i].c_str())) ShowError("Impossible to establish the breakpoint");
        if (!stopped) DebugGo();
    } else {
        // Without a run the function's body line is appended to the project list, marked in the
        // editors and saved.
        g_project.breakpoints.push_back({d->chosen_file, d->function_lines[i]});
        MarkProjectBreakpointsEverywhere();
        if (Project* p = CurrentProject()) SaveProjectSettings(*p);
    }
    ListBreakpoints(dialog, d);
}

void DeleteBreakpoints(HWND dialog, BreakpointDialog* d, bool all) {
    int chosen = Selected(dialog, kBpList);
    // Delete needs a selected row; Clear does not.
    if (!all && chosen < 0) return;
    if (DebugSession* s = Session()) {
        bool stopped = DebuggeeStopped();
        if (!stopped && !DebugBreakIn(false)) return;
        // Row i of rows holds the address of list row i, so only that index is used unless all are
        // deleted.
        for (size_t i = 0; i < d->rows.size(); ++i) {
            if (!all && static_cast<int>(i) != chosen) continue;
            // The first non-temporary breakpoint at the row's address is removed. Its module and
            // line are read before RemoveBreakpoint, so the editor mark can be cleared afterwards.
            for (Breakpoint* b = s->breakpoints.head; b; b = b->next)
                if (b->address == d->rows[i] && !(b->flags & kBpTemporary)) {
                    int module = b->module;
                    uint32_t line = b->line;
                    RemoveBreakpoint(&s->breakpoints, s->target, b);
                    if (s->ui.mark_breakpoint && line) s->ui.mark_breakpoint(s->ui.context, module, static_cast<int>(line), false);
                    break;
                }
        }
        if (!stopped) DebugGo();
    } else {
        std::vector<BreakpointSetting>& list = g_project.breakpoints;
        if (all) list.clear();
        else if (chosen < static_cast<int>(list.size())) list.erase(list.begin() + chosen);
        MarkProjectBreakpointsEverywhere();
        if (Project* p = CurrentProject()) SaveProjectSettings(*p);
    }
    ListBreakpoints(dialog, d);
}

INT_PTR CALLBACK BreakpointProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* d = DialogRecord<BreakpointDialog>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG:
            // Without a run, the editors' breakpoint lines are taken into the project before the
            // list is shown.
            if (!Session()) TakeBreakpointLinesFromEditors();
            ListBreakpoints(dialog, d);
            FillFiles(dialog);
            if (!Session()) SetDlgItemTextA(dialog, kBpHint, "Select a function to establish a breakpoint there");
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case kBpFiles:
                    if (HIWORD(wparam) == CBN_SELCHANGE) {
                        // The selected item's text is copied into the combo's text before
                        // FillFunctions reads it with GetDlgItemTextA.
                        int i = static_cast<int>(SendDlgItemMessageA(dialog, kBpFiles, CB_GETCURSEL, 0, 0));
                        char file[MAX_PATH] = "";
                        SendDlgItemMessageA(dialog, kBpFiles, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(file));
                        SetDlgItemTextA(dialog, kBpFiles, file);
                        FillFunctions(dialog, d);
                    }
                    return TRUE;
                case kBpFunctions:
                    if (HIWORD(wparam) == LBN_SELCHANGE) FunctionChosen(dialog, d);
                    // A double click on a function adds a breakpoint there, the same as Add.
                    if (HIWORD(wparam) == LBN_DBLCLK) AddChosen(dialog, d);
                    return TRUE;
                case kBpAdd: AddChosen(dialog, d); return TRUE;
                case kBpDelete: DeleteBreakpoints(dialog, d, false); return TRUE;
                case kBpClear: DeleteBreakpoints(dialog, d, true); return TRUE;
                case IDOK:
                case IDCANCEL: EndDialog(dialog, LOWORD(wparam)); return TRUE;
                default: return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

// Modal. record and context are read only while the dialog is open.
void ShowExceptionWindow(HWND owner, const EXCEPTION_RECORD& record, const CONTEXT& context) {
    DialogTemplate t("Exception", 220, 170);
    t.Item(SS_LEFT, 8, 8, 204, 70, kExceptionText, kStaticClass, "");
    t.Label(8, 80, 200, 10, "Parameters:");
    t.List(8, 92, 204, 50, kExceptionParameters, WS_VSCROLL);
    t.Button(85, 150, 50, 14, IDOK, "OK", true);
    ExceptionShown shown{&record, &context};
    t.Run(ExceptionProc, reinterpret_cast<LPARAM>(&shown), owner);
}

bool RegisterToolClass(const char* name, WNDPROC procedure, int background) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = g_app->instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The background is a system colour index plus 1, the form a class brush takes for a system
    // colour.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    wc.lpszClassName = name;
    // A class that is already registered counts as success, so the log window can be created again
    // after being closed.
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The window is created once and reused. If registration fails the handle stays null, and FillLog
// returns at once.
void ShowDebugLog() {
    if (!g_log_window && RegisterToolClass(kLogClass, LogProc, COLOR_WINDOW))
        g_log_window = CreateWindowExA(WS_EX_TOOLWINDOW, kLogClass, "Debugger log", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       CW_USEDEFAULT, CW_USEDEFAULT, 640, 300, g_app->frame, nullptr, g_app->instance, nullptr);
    FillLog();
    ShowWindow(g_log_window, SW_SHOWNORMAL);
    SetForegroundWindow(g_log_window);
}

void RefreshDebugWindows() {
    // Refreshes the log, the view windows and the value windows in turn.
    FillLog();
    RefreshViewWindows();
    RefreshValueWindows();
}

void CloseDebugWindows() {
    // Destroying the log window clears g_log_window through WM_DESTROY.
    if (g_log_window) DestroyWindow(g_log_window);
    CloseViewWindows();
    CloseValueWindows();
}

// Modal. The dialog record lives on this function's stack for the whole dialog.
void EditBreakpoints() {
    DialogTemplate t("Breakpoints", 300, 200);
    t.Label(8, 6, 120, 10, "Breakpoints:");
    t.List(8, 18, 284, 60, kBpList, LBS_NOTIFY | WS_VSCROLL);
    t.Label(8, 84, 60, 10, "File:");
    t.Combo(8, 96, 140, 80, kBpFiles, CBS_DROPDOWNLIST | WS_VSCROLL);
    t.Label(156, 84, 100, 10, "Functions:");
    t.List(156, 96, 136, 60, kBpFunctions, LBS_NOTIFY | WS_VSCROLL);
    t.Label(8, 162, 284, 10, "", kBpHint);
    t.Button(8, 178, 50, 14, kBpAdd, "&Add");
    t.Button(64, 178, 50, 14, kBpDelete, "&Delete");
    t.Button(120, 178, 50, 14, kBpClear, "C&lear");
    t.Button(242, 178, 50, 14, IDCANCEL, "Close");
    BreakpointDialog d;
    t.Run(BreakpointProc, reinterpret_cast<LPARAM>(&d));
}
