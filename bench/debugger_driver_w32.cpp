// Drives the debug engine on one program for the debugger benchmark, as the program's
// frame does but without editor windows: start to the first line, then steps over lines
// or breakpoint hits, counted on the command line. Ends the run and exits 0 when every
// stop came, 1 otherwise.
//
//     debugger_bench_driver.exe <program> start
//     debugger_bench_driver.exe <program> step <count>
//     debugger_bench_driver.exe <program> breakpoint <count> <source file> <line>
//     debugger_bench_driver.exe <program> profile      (a profiling run to the program's end)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/debug_engine_w32.h"
#include "shell/command_ids.h"

namespace {

constexpr DWORD kStopWaitMs = 20000;
int g_stops = 0;
bool g_ended = false;  // the engine asked to stop debugging: the program has ended

LRESULT CALLBACK FrameStandIn(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case kMsgDebugStarted:
            return 1;  // the source "is shown": the engine plants the entry breakpoint
        case kMsgDebugShowLine:
            ++g_stops;
            return 0;
        case WM_COMMAND:
            if (LOWORD(wparam) == kCmdDebugGo) DebugGo();
            if (LOWORD(wparam) == kCmdDebugStop) g_ended = true;
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

// Pumps messages until the engine has shown one more line.
bool NextStop() {
    int wanted = g_stops + 1;
    DWORD until = GetTickCount() + kStopWaitMs;
    MSG msg;
    while (g_stops < wanted && static_cast<int>(until - GetTickCount()) > 0) {
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0) continue;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return g_stops >= wanted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameStandIn;
    wc.lpszClassName = "DebuggerBenchFrame";
    RegisterClassA(&wc);
    HWND frame = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    DebugStart start;
    char full[MAX_PATH];
    GetFullPathNameA(argv[1], sizeof full, full, nullptr);
    start.program = full;
    if (strcmp(argv[2], "profile") == 0) {
        start.profile = true;
        if (!StartDebugThread(start, frame)) return 1;
        MSG msg;
        while (!g_ended && GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        printf("profiled\n");
        ExitProcess(0);  // the report is the program's business, not the benchmark's
    }
    if (!StartDebugThread(start, frame) || !NextStop()) return 1;
    int count = argc > 3 ? atoi(argv[3]) : 0;
    bool ok = true;
    if (strcmp(argv[2], "breakpoint") == 0 && argc > 5 &&
        !ToggleBreakpoint(Session(), argv[4], static_cast<uint32_t>(atoi(argv[5])), ToggleMode::Toggle))
        ok = false;
    for (int i = 0; ok && i < count; ++i) {
        if (strcmp(argv[2], "step") == 0 && !BeginStep(Session(), false)) ok = false;
        else DebugGo();
        ok = ok && NextStop();
    }
    EndDebugSession();
    printf("%s %d stops\n", ok ? "ok" : "failed", g_stops);
    return ok ? 0 : 1;
}
