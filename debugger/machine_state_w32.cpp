// The machine-state window ("MachineState", "Machine State"): the registers of the
// context cache on a tab "Registers", with the flags of EFLAGS spelled out.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "debugger/debug_engine_w32.h"
#include "debugger/debug_windows_w32.h"
#include "debugger/debug_views_w32.h"
#include "shell/app_state_w32.h"
#include "shell/format_buffer.h"

namespace {

constexpr const char* kStateClass = "MachineState";
constexpr int kTabId = 100, kListId = 101;

struct FlagBit {
    const char* name;
    uint32_t bit;
};
// EFLAGS masks in display order, printed as "CF=0 PF=1 ...".
const FlagBit kFlags[] = {{"CF", 0x1}, {"PF", 0x4}, {"AF", 0x10}, {"ZF", 0x40}, {"SF", 0x80},
                          {"TF", 0x100}, {"IF", 0x200}, {"DF", 0x400}, {"OF", 0x800}};

// The single window, or null when it is closed; WM_DESTROY resets it so ShowMachineState creates a
// new one.
HWND g_window = nullptr;

HWND List() { return GetDlgItem(g_window, kListId); }

// Does nothing without a window or a session. The general registers come from the session, the
// segment registers from StoppedContext, and the list is rebuilt as five rows.
void Fill() {
    DebugSession* s = Session();
    if (!g_window || !s) return;
    const Registers& r = s->registers;
    CONTEXT c = StoppedContext();
    std::string flags;
    for (const FlagBit& f : kFlags) flags += FormatString("%s=%d ", f.name, (r.eflags & f.bit) ? 1 : 0);
    const std::string rows[] = {
        FormatString("EAX=%08x  EBX=%08x  ECX=%08x  EDX=%08x", r.eax, r.ebx, r.ecx, r.edx),
        FormatString("ESI=%08x  EDI=%08x  EBP=%08x  ESP=%08x", r.esi, r.edi, r.ebp, r.esp),
        FormatString("EIP=%08x  EFLAGS=%08x", r.eip, r.eflags),
        flags,
        FormatString("CS=%04x  DS=%04x  ES=%04x  SS=%04x  FS=%04x  GS=%04x", static_cast<unsigned>(c.SegCs),
                     static_cast<unsigned>(c.SegDs), static_cast<unsigned>(c.SegEs), static_cast<unsigned>(c.SegSs),
                     static_cast<unsigned>(c.SegFs), static_cast<unsigned>(c.SegGs)),
    };
    HWND list = List();
    // Emptying the list first makes a refresh replace the rows rather than add to them.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        // Both child controls start with zero size; WM_SIZE lays them out.
        case WM_CREATE: {
            HWND tab = CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, window,
                                       reinterpret_cast<HMENU>(kTabId), g_app->instance, nullptr);
            SendMessageA(tab, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>("Registers");
            SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0, 0,
                                        0, window, reinterpret_cast<HMENU>(kListId), g_app->instance, nullptr);
            // Uses a fixed-pitch font, the application's small one if set or else the stock ANSI
            // one, so the register columns line up.
            SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_app->fixed_font_small ? g_app->fixed_font_small : GetStockObject(ANSI_FIXED_FONT)), 0);
            return 0;
        }
        case WM_SIZE: {
            HWND tab = GetDlgItem(window, kTabId);
            MoveWindow(tab, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            RECT inside{0, 0, LOWORD(lparam), HIWORD(lparam)};
            // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the tab's display area,
            // placing the list below the tab headers.
            SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inside));
            MoveWindow(GetDlgItem(window, kListId), inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, TRUE);
            // Raising the list above the tab control in z-order keeps the tab from painting over
            // it.
            SetWindowPos(GetDlgItem(window, kListId), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            return 0;
        }
        case WM_DESTROY:
            g_window = nullptr;
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void ShowMachineState() {
    if (!Session()) return;
    // The class is registered and the window created only when none exists; if registration fails,
    // g_window stays null.
    if (!g_window && RegisterToolClass(kStateClass, WindowProc, COLOR_BTNFACE))
        g_window = CreateWindowExA(WS_EX_TOOLWINDOW, kStateClass, "Machine State", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 520, 200, g_app->frame, nullptr, g_app->instance, nullptr);
    Fill();
    ShowWindow(g_window, SW_SHOWNORMAL);
}

// Has no effect while the window is closed, because Fill returns early.
void RefreshMachineState() { Fill(); }

void CloseMachineState() {
    // DestroyWindow leads to WM_DESTROY, which clears g_window.
    if (g_window) DestroyWindow(g_window);
}

HWND MachineStateWindow() { return g_window; }
