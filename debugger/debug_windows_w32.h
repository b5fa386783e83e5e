#pragma once
// The debugger's own windows: the log, the exception window and the breakpoint dialog.
#include <windows.h>

// The modal exception window, opened by the debugger thread when an exception stops the
// program; returns when the user closes it.
void ShowExceptionWindow(HWND owner, const EXCEPTION_RECORD& record, const CONTEXT& context);
// Registers a class of the debugger's tool windows once; false when it cannot be.
// `background` is a system colour index.
bool RegisterToolClass(const char* name, WNDPROC procedure, int background);
// The debugger log window (opened, or brought up).
void ShowDebugLog();
// After every stop: the open debugger windows show the run's state.
void RefreshDebugWindows();
// At the end of a run.
void CloseDebugWindows();
// "Edit breakpoints": the project's breakpoints, or the planted ones during a run.
void EditBreakpoints();
