/*
 * Builds two small modal dialogs in memory, a list to choose from and a one-line text prompt,
 * which share one layout routine and one dialog procedure. Run lays out the controls and passes a
 * DialogData through the LPARAM, and DialogProc reads it back on each message. Whether items is
 * null chooses the mode in both. On OK, the chosen or typed text is written through result and the
 * dialog ends with 1; cancel ends it with 0.
 */
#include "project/project_dialogs_w32.h"

#include <windows.h>

#include "shell/dialog_template_w32.h"

namespace {

enum : int { kListId = 101, kEditId = 102, kPromptId = 103 };

// One record serves both modes: items set means a list dialog using button, null means a text
// dialog using prompt. result is always filled on OK.
struct DialogData {
    const char* title;
    const char* prompt;  // text dialog
    const char* button;  // list dialog
    const std::vector<std::string>* items;
    std::string* result;
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* data = DialogRecord<DialogData>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG:
            SetWindowTextA(dialog, data->title);
            if (data->items) {
                for (const std::string& item : *data->items)
                    SendDlgItemMessageA(dialog, kListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
                // The first entry is preselected, so pressing OK without a click picks it.
                SendDlgItemMessageA(dialog, kListId, LB_SETCURSEL, 0, 0);
                SetDlgItemTextA(dialog, IDOK, data->button);
            } else {
                SetDlgItemTextA(dialog, kPromptId, data->prompt);
                SetDlgItemTextA(dialog, kEditId, data->result->c_str());
            }
            return TRUE;
        case WM_COMMAND:
            // A double-click on the list is turned into OK, so it takes the same path below.
            if (LOWORD(wparam) == kListId && HIWORD(wparam) == LBN_DBLCLK) wparam = IDOK;
            if (LOWORD(wparam) == IDOK) {
                char text[1024] = "";
                if (data->items) {
                    LRESULT i = SendDlgItemMessageA(dialog, kListId, LB_GETCURSEL, 0, 0);
                    // A selection whose text would not fit the 1024-byte buffer is not copied, so
                    // result ends up empty, and ChooseFromList then returns false.
                    if (i != LB_ERR && SendDlgItemMessageA(dialog, kListId, LB_GETTEXTLEN, i, 0) < (LRESULT)sizeof text)
                        SendDlgItemMessageA(dialog, kListId, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
                } else {
                    GetDlgItemTextA(dialog, kEditId, text, sizeof text);
                }
                *data->result = text;
                EndDialog(dialog, 1);
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

bool Run(DialogData& data, HWND owner) {
    DialogTemplate t(data.title, 220, 130);
    if (data.items) {
        t.List(8, 8, 204, 90, kListId);
        t.Label(0, 0, 0, 0, "", kPromptId);
    } else {
        t.Label(8, 8, 204, 40, "", kPromptId);
        t.Edit(8, 60, 204, 14, kEditId);
    }
    t.Button(100, 108, 52, 14, IDOK, "OK", true);
    t.Button(160, 108, 52, 14, IDCANCEL, "&Cancel");
    // Only OK ends with 1; Cancel or closing the dialog gives 0 and therefore false.
    return t.Run(DialogProc, reinterpret_cast<LPARAM>(&data), owner) == 1;
}

}  // namespace

bool ChooseFromList(const char* title, const char* button, const std::vector<std::string>& items, std::string& chosen,
                    HWND owner) {
    DialogData data{title, nullptr, button, &items, &chosen};
    // An empty list has no selection, so chosen stays empty and the call reports false.
    return Run(data, owner) && !chosen.empty();
}

bool AskText(const char* title, const char* prompt, std::string& text, HWND owner) {
    DialogData data{title, prompt, nullptr, nullptr, &text};
    return Run(data, owner);
}
