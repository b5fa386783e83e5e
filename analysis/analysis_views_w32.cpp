/*
 * Gives the analysis commands their shared user interface: the current document and caret, going
 * to a line of a file, a modal row picker and a one-line text prompt. Each dialog is built in
 * memory from a DialogTemplate. Its Run receives a pointer to a stack struct as the init
 * parameter, and the dialog procedure reads its rows or text from that struct. ChooseRowProc ends
 * the dialog with the row plus one, keeping 0 for cancel. AskTextProc writes the text back only
 * when OK is pressed.
 */
#include "analysis/analysis_views_w32.h"

#include <windows.h>

#include "cms/text_file.h"
#include "editor/edit_window_w32.h"
#include "editor/view_commands_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/frame_w32.h"

namespace {

constexpr WORD kRows = 101;
constexpr WORD kText = 101;

struct RowsData {
    const std::vector<std::string>* rows;
    int selected;
};

INT_PTR CALLBACK ChooseRowProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND list = GetDlgItem(dialog, kRows);
    switch (message) {
        case WM_INITDIALOG: {
            const RowsData* data = reinterpret_cast<const RowsData*>(lparam);
            // Dialog-unit tab stops line up the second and third tab-separated columns of rows
            // such as "name\tkind\tline".
            const int stops[] = {90, 120};
            SendMessageA(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
            for (const std::string& r : *data->rows) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.c_str()));
            SendMessageA(list, LB_SETCURSEL, data->selected, 0);
            SetFocus(list);
            // FALSE because focus was already set on the list; returning TRUE would let the dialog
            // manager move focus to its default control.
            return FALSE;
        }
        case WM_COMMAND: {
            const WORD id = LOWORD(wparam);
            if (id == IDOK || (id == kRows && HIWORD(wparam) == LBN_DBLCLK)) {
                LRESULT row = SendMessageA(list, LB_GETCURSEL, 0, 0);
                // The row is shifted up by one so that 0 can mean no choice. Picking the third row
                // (index 2) ends with 3, which ChooseRow turns back into 2.
                EndDialog(dialog, row == LB_ERR ? 0 : row + 1);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

struct TextData {
    std::string* text;
    int limit;
};

INT_PTR CALLBACK AskTextProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        const TextData* data = reinterpret_cast<const TextData*>(lparam);
        // WM_COMMAND does not carry the init parameter, so the pointer is kept in DWLP_USER to be
        // found again when OK is pressed.
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        SendDlgItemMessageA(dialog, kText, EM_LIMITTEXT, data->limit, 0);
        SetDlgItemTextA(dialog, kText, data->text->c_str());
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) == IDOK) {
        const TextData* data = reinterpret_cast<const TextData*>(GetWindowLongPtrA(dialog, DWLP_USER));
        // One extra byte holds the terminator; GetDlgItemTextA cuts longer text to fit.
        std::vector<char> buffer(data->limit + 1);
        GetDlgItemTextA(dialog, kText, buffer.data(), data->limit + 1);
        *data->text = buffer.data();
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

TextDocument* CurrentDocument(int* caret_line) {
    EditWindow* v = CurrentView();
    if (!v || !v->cursor.doc) {
        MessageBeep(MB_OK);
        return nullptr;
    }
    // caret_line may be null when the caller needs only the document.
    if (caret_line) *caret_line = v->cursor.caret.number;
    return v->cursor.doc;
}

std::string DirectoryOfFile(const std::string& path) {
    std::string dir = DirectoryPart(path);
    return dir.empty() ? std::string(".") : dir;
}

bool ShowDocumentLine(const char* path, int line) {
    EditWindow* v = CurrentView();
    // The file is opened only when the current view does not already show it, compared without
    // regard to case; when opening fails, the caret is not moved.
    if ((!v || _stricmp(v->cursor.doc->name, path) != 0) && !OpenNamedFile(path, false)) return false;
    return EditorGoToLine(line);
}

int ChooseRow(const char* title, const std::vector<std::string>& rows, int selected) {
    DialogTemplate t(title, 220, 170);
    t.List(7, 7, 206, 136, kRows, LBS_NOTIFY | LBS_USETABSTOPS);
    t.OkCancel(56, 150);
    // A negative selection is clamped to the first row.
    RowsData data{&rows, selected < 0 ? 0 : selected};
    INT_PTR row = t.Run(ChooseRowProc, reinterpret_cast<LPARAM>(&data));
    // Undoes the plus-one shift of ChooseRowProc; a result of 0 from cancel or an empty selection
    // becomes -1.
    return row > 0 ? static_cast<int>(row) - 1 : -1;
}

bool AskText(const char* title, const char* label, std::string* text, int limit) {
    DialogTemplate t(title, 200, 62);
    t.Label(7, 9, 60, 10, label);
    t.Edit(70, 7, 123, 12, kText);
    t.OkCancel(44, 40);
    TextData data{text, limit};
    // Only an end value of 1 (OK) counts, so *text changes only when this returns true.
    return t.Run(AskTextProc, reinterpret_cast<LPARAM>(&data)) == 1;
}
