/*
 * Keeps a floating tool window whose sorted list box mirrors the MDI client's children. A timer
 * calls Refresh, which reads the children in z-order, rebuilds the list only when the window
 * handles differ and then marks the active child. Picking an entry asks the MDI client to activate
 * that window. g_toolbar holds the single window: ShowFilesToolbar creates it once or destroys it,
 * and WM_DESTROY clears the handle.
 */
#include "shell/files_toolbar_w32.h"

#include <windows.h>

#include <string>
#include <vector>

#include "shell/app_state_w32.h"

namespace {

constexpr const char* kToolbarClass = "FilesToolbar";
constexpr int kListId = 101;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMilliseconds = 700;

HWND g_toolbar;

struct OpenChild {
    HWND window;
    std::string title;
};

std::vector<OpenChild> OpenChildren() {
    std::vector<OpenChild> children;
    if (!g_app->mdi_client) return children;
    for (HWND w = GetWindow(g_app->mdi_client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindow(w, GW_OWNER)) continue;  // icon titles
        char title[400] = "";
        // Titles longer than 399 characters are cut.
        GetWindowTextA(w, title, sizeof title);
        children.push_back({w, title});
    }
    return children;
}

// Refills the list only when the windows changed, so that a selection in progress stays.
void Refresh(HWND toolbar) {
    HWND list = GetDlgItem(toolbar, kListId);
    std::vector<OpenChild> children = OpenChildren();
    // Counts are compared first and handles item by item after that, so a title change alone, with
    // the same handles, does not cause a refill.
    bool same = SendMessageA(list, LB_GETCOUNT, 0, 0) == static_cast<LRESULT>(children.size());
    for (size_t i = 0; same && i < children.size(); ++i)
        same = SendMessageA(list, LB_GETITEMDATA, i, 0) == reinterpret_cast<LRESULT>(children[i].window);
    if (!same) {
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        for (const OpenChild& c : children) {
            // With LBS_SORT, LB_ADDSTRING returns the sorted position, so item data is set at that
            // position rather than at the loop index.
            LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.title.c_str()));
            SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(c.window));
        }
    }
    HWND active = reinterpret_cast<HWND>(SendMessageA(g_app->mdi_client, WM_MDIGETACTIVE, 0, 0));
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].window == active) SendMessageA(list, LB_SETCURSEL, i, 0);
}

LRESULT CALLBACK ToolbarProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            // The list starts at zero size; WM_SIZE makes it fill the client area, and
            // LBS_NOINTEGRALHEIGHT lets it match any height exactly.
            HWND list = CreateWindowExA(0, "ListBox", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                            LBS_SORT,
                                        0, 0, 0, 0, window, reinterpret_cast<HMENU>(kListId), g_app->instance, nullptr);
            SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_app->ui_font), 0);
            // Refresh runs once now and then on every timer tick, every 700 ms.
            SetTimer(window, kRefreshTimer, kRefreshMilliseconds, nullptr);
            Refresh(window);
            return 0;
        }
        case WM_SIZE:
            MoveWindow(GetDlgItem(window, kListId), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            return 0;
        case WM_TIMER:
            Refresh(window);
            return 0;
        case WM_COMMAND:
            // Only a selection change activates a window, and a handle whose window has since been
            // destroyed is skipped.
            if (LOWORD(wparam) == kListId && HIWORD(wparam) == LBN_SELCHANGE) {
                HWND list = GetDlgItem(window, kListId);
                LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
                if (at != LB_ERR) {
                    HWND child = reinterpret_cast<HWND>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
                    if (IsWindow(child)) SendMessageA(g_app->mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
                }
            }
            return 0;
        case WM_CLOSE:
            // Closing from the system menu goes through ShowFilesToolbar, so the window is
            // destroyed and g_toolbar cleared the same way as from code.
            ShowFilesToolbar(false);
            return 0;
        case WM_DESTROY:
            KillTimer(window, kRefreshTimer);
            // The global is cleared only while it still names this window.
            if (g_toolbar == window) g_toolbar = nullptr;
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

bool RegisterToolbarClass() {
    WNDCLASSA wc{};
    // The class is registered once; a later call finds it and succeeds.
    if (GetClassInfoA(g_app->instance, kToolbarClass, &wc)) return true;
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = ToolbarProc;
    wc.cbWndExtra = kWindowExtraBytes;
    wc.hInstance = g_app->instance;
    wc.hbrBackground = g_app->frame_brush;
    wc.lpszClassName = kToolbarClass;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

bool FilesToolbarShown() { return g_toolbar != nullptr; }

void ShowFilesToolbar(bool shown) {
    if (!shown) {
        // DestroyWindow runs WM_DESTROY, which clears the handle as well; the assignment covers
        // the case where no window existed.
        if (g_toolbar) DestroyWindow(g_toolbar);
        g_toolbar = nullptr;
        return;
    }
    // Nothing happens when the window already exists, when there is no frame, or when registration
    // fails.
    if (g_toolbar || !g_app->frame || !RegisterToolbarClass()) return;
    RECT frame;
    GetWindowRect(g_app->frame, &frame);
    // Placed 200 pixels in from the frame's right edge and 60 below its top, 180 by 240 pixels in
    // size, and owned by the frame so that it stays above it.
    g_toolbar = CreateWindowExA(WS_EX_TOOLWINDOW, kToolbarClass, "Open files",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, frame.right - 200, frame.top + 60,
                                180, 240, g_app->frame, nullptr, g_app->instance, nullptr);
    // The editor keeps the focus.
    if (g_toolbar) ShowWindow(g_toolbar, SW_SHOWNOACTIVATE);
}
