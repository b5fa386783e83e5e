#pragma once
// The tools' own top-level windows (the binary viewer, its structures window, the relation
// plot): owned by the window they serve, of a class registered on first use.
#include <windows.h>

struct ToolWindowClass {
    const char* name;
    WNDPROC procedure;
    HBRUSH background;
    UINT style;
};

// The window, hidden, or null when it cannot be made; `parameter` reaches WM_CREATE.
HWND CreateToolWindow(const ToolWindowClass& c, const char* title, int width, int height, HWND owner, HMENU menu,
                      void* parameter = nullptr);

// The fixed-pitch font of the tools' rows.
HFONT ToolsFixedFont();
