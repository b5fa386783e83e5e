#pragma once
// The tools' own top-level windows (the binary viewer, its structures window, the relation
// plot): owned by the window they serve, of a class registered on first use.
#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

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

// A menu bar from rows in order: a row of id 0 starts a popup of that label, the rows after it
// are its items.
struct ToolMenuRow {
    WORD id;
    const char* label;
};
HMENU BuildToolMenu(std::initializer_list<ToolMenuRow> rows);

// Lets a list box with a horizontal scroll bar scroll to the end of its widest row.
void FitListWidth(HWND list, const std::vector<std::string>& rows);
