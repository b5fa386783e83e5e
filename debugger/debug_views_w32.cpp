// The views together: refreshed after every stop, closed at the end of a run; and the
// list of the modules that the Modules menu has no room for.
#include "debugger/debug_views_w32.h"

#include <string>
#include <vector>

#include "shell/dialog_template_w32.h"

namespace {

// The list box control id in the dialog that DialogTemplate builds.
enum : WORD { kModuleList = 100 };

// The dialog's record. modules is parallel to the list rows, and chosen stays 0 unless a row is
// opened.
struct ModuleChoice {
    std::vector<int> modules;  // the module of each list row
    int chosen = 0;
};

// DialogRecord ties the ModuleChoice passed to Run to this dialog.
INT_PTR CALLBACK ModuleListProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* choice = DialogRecord<ModuleChoice>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG: {
            const DebugSession* s = Session();
            // Lists only modules past kModuleMenuCapacity that have line addresses: exactly the
            // ones the Modules menu counts under "More modules...".
            for (int i = kModuleMenuCapacity + 1; s && i <= s->image.highest_module; ++i) {
                const DebugModule& m = s->image.modules[static_cast<size_t>(i)];
                if (m.line_addresses.empty()) continue;
                choice->modules.push_back(i);
                SendDlgItemMessageA(dialog, kModuleList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m.source_file.c_str()));
            }
            SendDlgItemMessageA(dialog, kModuleList, LB_SETCURSEL, 0, 0);
            return TRUE;
        }
        case WM_COMMAND: {
            WORD id = LOWORD(wparam);
            // OK or a double click opens the selected row.
            bool open = id == IDOK || (id == kModuleList && HIWORD(wparam) == LBN_DBLCLK);
            if (open) {
                LRESULT row = SendDlgItemMessageA(dialog, kModuleList, LB_GETCURSEL, 0, 0);
                // A row outside the list, such as -1 with no selection, leaves chosen at 0.
                if (row >= 0 && static_cast<size_t>(row) < choice->modules.size()) choice->chosen = choice->modules[static_cast<size_t>(row)];
            }
            if (open || id == IDCANCEL) EndDialog(dialog, id);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

// Without a session, 0 is returned and no dialog is shown.
int ChooseModuleFromList() {
    if (!Session()) return 0;
    DialogTemplate d("Modules", 220, 180);
    d.List(7, 7, 206, 146, kModuleList, LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
    d.OkCancel(100, 158);
    ModuleChoice choice;
    d.Run(ModuleListProc, reinterpret_cast<LPARAM>(&choice));
    return choice.chosen;
}

// Called from RefreshDebugWindows after each stop.
void RefreshViewWindows() {
    RefreshMachineState();
    RefreshDisassembly();
    RefreshMemoryWindow();
}

// The stopped-thread record is forgotten together with the windows at the end of a run.
void CloseViewWindows() {
    CloseDisassembly();
    CloseMemoryWindow();
    CloseMachineState();
    ForgetStoppedThreads();
}
