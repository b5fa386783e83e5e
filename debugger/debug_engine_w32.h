#pragma once
// The debug engine over the Win32 debugging interface: the debugger thread, the only one
// that waits for and continues debug events, and the operations the user-interface
// thread uses on a run (Go, Break, the end of the session).
#include <windows.h>

#include <string>
#include <vector>

#include "debugger/data_breakpoints.h"
#include "debugger/debug_session.h"

// Private frame messages by which the debugger thread drives the user interface.
enum : UINT {
    kMsgDebugModulesMenu = 4104,  // rebuild the Modules menu
    kMsgDebugShowLine = 4124,     // wParam module, lParam line: show it as the current line
    kMsgDebugMarkLine = 4134,     // wParam module | on << 16, lParam line: a breakpoint line
    kMsgDebugStarted = 4144,      // sent: enter the debugging state, open the entry source; 1 when open
    kMsgDebugEnded = 4084,        // the debugger thread has ended
    kMsgDebugRefresh = 4624,      // refresh the debugger's windows
};

struct DebugStart {
    std::string program, arguments, directory;
    DWORD attach_process = 0;  // just-in-time: the process to attach to
    HANDLE attach_event = nullptr;  // signalled once attached
    bool profile = false;  // a profiling run: sampled at every time-out, never stopped
};

struct DebugThread {
    DWORD id;
    HANDLE handle;
    DWORD local_base;
};

// A process the program started that reported itself to the debugger.
struct DebugChild {
    DWORD process_id, main_thread_id;
    bool finished;
};

// Creates the events and starts the debugger thread; false after "Impossible to start the
// debugger".
bool StartDebugThread(const DebugStart& start, HWND frame);
bool DebugRunning();  // a run exists (from start to end of session)
DebugSession* Session();

// Go: resumes a stopped debuggee; "Program is running" when it is not stopped.
void DebugGo();
// Suspends the main thread; with `display` the stop is shown.
bool DebugBreakIn(bool display);
// Ends the run: stops and kills a live debuggee, waits for the thread, frees everything.
void EndDebugSession();
// While the debuggee is stopped: the session may be changed by the user interface.
bool DebuggeeStopped();
// A copy of the debugger log, taken under its lock.
std::vector<std::string> DebugLogLines();
// The registers of the thread the stop came from (for the exception window).
CONTEXT StoppedContext();
// The threads of the program, the main one first.
std::vector<DebugThread> DebugThreads();
DWORD DebugMainThreadId();
std::vector<DebugChild> DebugChildren();
// Arms the data breakpoint in every thread of the stopped debuggee (one without slots
// disarms it); false when the system leaves the debug registers unchanged.
bool ArmDataBreakpoint(const DataBreakpoint& breakpoint);
const DataBreakpoint& ArmedDataBreakpoint();
