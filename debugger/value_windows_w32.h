#pragma once
// The windows that show the stopped program's values: the debugger window with its views
// (call stack, locals, auto, raw stack) on tabs, the watch window, the Evaluate dialog, and
// the display base of the Debug menu.
#include <cstdint>

// The commands of these windows get their handlers.
void InstallValueWindows();
// After every stop: the selected view and the watch window show the program's state.
void RefreshValueWindows();
// At the end of a run: the windows close and the watches go.
void CloseValueWindows();
