#include "tools/tool_window_w32.h"

#include "shell/app_state_w32.h"

HWND CreateToolWindow(const ToolWindowClass& c, const char* title, int width, int height, HWND owner, HMENU menu,
                      void* parameter) {
    HINSTANCE instance = g_app ? g_app->instance : GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    if (!GetClassInfoA(instance, c.name, &wc)) {
        wc.lpfnWndProc = c.procedure;
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = c.background;
        wc.lpszClassName = c.name;
        wc.style = c.style;
        if (!RegisterClassA(&wc)) {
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
    return g_app && g_app->fixed_font_small ? g_app->fixed_font_small : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
}
