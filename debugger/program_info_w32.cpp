// The "Program information" property sheet: the pages "Executable", "Threads" (with Stop
// and Resume for the selected thread), "Dlls" and "Windows", each a list of text rows.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <set>
#include <string>
#include <vector>

#include "debugger/debug_engine_w32.h"
#include "debugger/debug_views_w32.h"
#include "debugger/program_info.h"
#include "shell/app_state_w32.h"
#include "shell/dialog_template_w32.h"

namespace {

enum : WORD { kPageList = 100, kStopThread = 101, kResumeThread = 102 };
constexpr short kPageWidth = 300, kPageHeight = 180;

std::set<DWORD> g_stopped_threads;  // suspended from the Threads page; they stay so until resumed there

HFONT ListFont() { return g_app->fixed_font_small ? g_app->fixed_font_small : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT)); }

void FillList(HWND page, const std::vector<std::string>& rows) {
    HWND list = GetDlgItem(page, kPageList);
    // The list gets the fixed-width font so the formatted columns line up.
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()), 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    // A horizontal extent of 1200 pixels lets WS_HSCROLL reach rows wider than the page.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 1200, 0);
}

std::vector<std::string> ThreadRows() {
    std::vector<ThreadShown> shown;
    // The stopped state comes from g_stopped_threads, so only threads stopped from this page show
    // as stopped.
    for (const DebugThread& t : DebugThreads()) shown.push_back({t.id, t.local_base, g_stopped_threads.count(t.id) > 0});
    std::vector<ChildShown> children;
    for (const DebugChild& c : DebugChildren()) children.push_back({c.process_id, c.main_thread_id, c.finished});
    return ThreadsPage(DebugMainThreadId(), shown, children);
}

// --- windows of the program ---

void AddWindow(HWND window, std::vector<std::string>* rows) {
    char class_name[64] = "";
    GetClassNameA(window, class_name, sizeof class_name);
    RECT r{};
    GetWindowRect(window, &r);
    // The handle is shown as its low 32 bits.
    rows->push_back(WindowRow(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), class_name, r.left, r.top, r.right, r.bottom));
}

BOOL CALLBACK AddChild(HWND window, LPARAM lparam) {
    AddWindow(window, reinterpret_cast<std::vector<std::string>*>(lparam));
    return TRUE;
}

BOOL CALLBACK AddTopLevel(HWND window, LPARAM lparam) {
    AddWindow(window, reinterpret_cast<std::vector<std::string>*>(lparam));
    // EnumChildWindows visits all descendants, not only direct children, so AddChild need not
    // recurse.
    EnumChildWindows(window, AddChild, lparam);
    return TRUE;
}

std::vector<std::string> WindowRows() {
    std::vector<std::string> rows = {WindowsHeader()};
    // Top-level windows are found per thread of the debugged program, each followed by its
    // descendants.
    for (const DebugThread& t : DebugThreads()) EnumThreadWindows(t.id, AddTopLevel, reinterpret_cast<LPARAM>(&rows));
    return rows;
}

// --- pages ---

using RowsOf = std::vector<std::string> (*)();

std::vector<std::string> ExecutableRows() { return Session() ? ExecutablePage(*Session()) : std::vector<std::string>(); }
std::vector<std::string> DllRows() { return Session() ? DllsPage(Session()->image) : std::vector<std::string>(); }

// One dialog procedure per row function; returning TRUE for WM_INITDIALOG lets the dialog set the
// default focus.
template <RowsOf rows>
INT_PTR CALLBACK ListPageProc(HWND page, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) FillList(page, rows());
    return message == WM_INITDIALOG;
}

void SuspendSelected(HWND page, bool stop) {
    LRESULT row = SendDlgItemMessageA(page, kPageList, LB_GETCURSEL, 0, 0);
    std::vector<DebugThread> threads = DebugThreads();
    if (row < 1 || static_cast<size_t>(row) > threads.size()) return;  // row 0 names the main thread
    // Relies on DebugThreads listing threads in the same order as when the list was filled.
    const DebugThread& t = threads[static_cast<size_t>(row - 1)];
    // The set changes only when the call succeeds, so a thread is suspended once from here and is
    // resumed only if it was stopped from here.
    if (stop && !g_stopped_threads.count(t.id) && SuspendThread(t.handle) != static_cast<DWORD>(-1)) g_stopped_threads.insert(t.id);
    if (!stop && g_stopped_threads.count(t.id) && ResumeThread(t.handle) != static_cast<DWORD>(-1)) g_stopped_threads.erase(t.id);
    // The list is refilled to show the new state, and the selection is restored.
    FillList(page, ThreadRows());
    SendDlgItemMessageA(page, kPageList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

INT_PTR CALLBACK ThreadPageProc(HWND page, UINT message, WPARAM wparam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            FillList(page, ThreadRows());
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == kStopThread || LOWORD(wparam) == kResumeThread) SuspendSelected(page, LOWORD(wparam) == kStopThread);
            return TRUE;
        default:
            return FALSE;
    }
}

DialogTemplate ListPage(const char* title, bool thread_buttons) {
    DialogTemplate d(title, kPageWidth, kPageHeight);
    // Sizes are in dialog units: with buttons, the list ends 28 units above the bottom to leave a
    // row for them.
    d.List(4, 4, kPageWidth - 8, thread_buttons ? kPageHeight - 28 : kPageHeight - 8, kPageList, LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT);
    if (thread_buttons) {
        d.Button(4, kPageHeight - 20, 50, 14, kStopThread, "Stop");
        d.Button(60, kPageHeight - 20, 50, 14, kResumeThread, "Resume");
    }
    return d;
}

PROPSHEETPAGEA Page(DialogTemplate* d, DLGPROC proc) {
    PROPSHEETPAGEA p{};
    p.dwSize = sizeof p;
    // PSP_DLGINDIRECT makes pResource an in-memory dialog template instead of a resource id.
    p.dwFlags = PSP_DLGINDIRECT;
    p.hInstance = g_app->instance;
    p.pResource = d->Get();
    p.pfnDlgProc = proc;
    return p;
}

}  // namespace

void ShowProgramInformation() {
    if (!Session()) return;
    // The templates are built on the first call and kept, so their memory outlives every sheet
    // that points at them.
    static DialogTemplate executable = ListPage("Executable", false), threads = ListPage("Threads", true),
                          dlls = ListPage("Dlls", false), windows = ListPage("Windows", false);
    PROPSHEETPAGEA pages[] = {Page(&executable, ListPageProc<ExecutableRows>), Page(&threads, ThreadPageProc),
                              Page(&dlls, ListPageProc<DllRows>), Page(&windows, ListPageProc<WindowRows>)};
    PROPSHEETHEADERA sheet{};
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    sheet.hwndParent = g_app->frame;
    sheet.hInstance = g_app->instance;
    sheet.pszCaption = "Program information";
    sheet.nPages = sizeof pages / sizeof pages[0];
    sheet.ppsp = pages;
    // PropertySheetA is modal and returns when the sheet closes.
    PropertySheetA(&sheet);
}

// Clears the record of stopped threads without resuming any of them.
void ForgetStoppedThreads() { g_stopped_threads.clear(); }
