/*
 * Creates the tools' top-level windows, registering a class on its first use and reusing it
 * afterwards. Also builds their menu bars from flat rows, picks their fixed-pitch font and sets a
 * list box's horizontal scroll range.
 */
#include "tools/tool_window_w32.h"

#include <algorithm>

#include "shell/app_state_w32.h"

HWND CreateToolWindow(const ToolWindowClass& c, const char* title, int width, int height, HWND owner, HMENU menu,
                      void* parameter) {
    // Uses the app's instance when app state exists, else the executable's own module.
    HINSTANCE instance = g_app ? g_app->instance : GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // If GetClassInfoA succeeds, the class is already registered and is reused as it stands.
    if (!GetClassInfoA(instance, c.name, &wc)) {
        wc.lpfnWndProc = c.procedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = c.background;
        wc.lpszClassName = c.name;
        wc.style = c.style;
        if (!RegisterClassA(&wc)) {
            // The menu is not yet attached to any window, so it is destroyed here on failure.
            if (menu) DestroyMenu(menu);
            return nullptr;
        }
    }
    HWND w = CreateWindowExA(0, c.name, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, width, height, owner,
                             menu, instance, parameter);
    if (!w && menu) DestroyMenu(menu);
    return w;
}

HFONT ToolsFixedFont() {
    // Falls back to the stock fixed font when the app has no small fixed font.
    return g_app && g_app->fixed_font_small ? g_app->fixed_font_small : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
}

HMENU BuildToolMenu(std::initializer_list<ToolMenuRow> rows) {
    HMENU bar = CreateMenu(), popup = nullptr;
    for (const ToolMenuRow& r : rows) {
        // Rows that come before the first id-0 row have no popup and are dropped.
        if (r.id == 0) {
            popup = CreatePopupMenu();
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), r.label);
        } else if (popup) {
            AppendMenuA(popup, MF_STRING, r.id, r.label);
        }
    }
    return bar;
}

void FitListWidth(HWND list, const std::vector<std::string>& rows) {
    HDC dc = GetDC(list);
    // The list's own font is selected so that text extents are measured in it.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const std::string& r : rows) {
        DWORD extent = GetTabbedTextExtentA(dc, r.c_str(), static_cast<int>(r.size()), 0, nullptr);
        // The width is the low word of the extent.
        widest = std::max<LONG>(widest, LOWORD(extent));
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // Eight pixels are added beyond the widest row as a margin.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + 8), 0);
}
