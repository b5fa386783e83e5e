/*
 * Collects the modified documents not flagged kDocInternal and shows their names in one modal
 * dialog. The button that closes the dialog decides the outcome: save them all, discard, or
 * cancel. The list reaches the dialog procedure through DialogBoxParamA's parameter, and the
 * choice comes back as the dialog's result.
 */
#include "shell/close_dialog_w32.h"

#include <windows.h>

#include <vector>

#include "editor/text_document.h"
#include "shell/app_state_w32.h"

namespace {

constexpr int kModifiedDialog = 8200;
constexpr int kModifiedList = 101;
constexpr int kSaveAll = 102;
constexpr int kDiscard = 103;

INT_PTR CALLBACK ModifiedProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // At WM_INITDIALOG, lparam is the address of AskToSaveModifiedDocuments' local vector,
        // which outlives this modal dialog.
        for (const TextDocument* doc : *reinterpret_cast<const std::vector<TextDocument*>*>(lparam))
            SendDlgItemMessageA(dialog, kModifiedList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(doc->name));
        return TRUE;
    }
    if (message == WM_COMMAND) {
        int id = LOWORD(wparam);
        if (id == kSaveAll || id == kDiscard || id == IDCANCEL) {
            // The button id becomes the value DialogBoxParamA returns.
            EndDialog(dialog, id);
            return TRUE;
        }
    }
    return FALSE;
}

std::vector<TextDocument*> ModifiedDocuments() {
    std::vector<TextDocument*> modified;
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next)
        if (IsModified(doc) && !(doc->flags & kDocInternal)) modified.push_back(doc);
    return modified;
}

}  // namespace

bool SaveModifiedDocuments() {
    for (TextDocument* doc : ModifiedDocuments())
        if (!SaveDocument(doc)) return false;  // reported
    return true;
}

bool AskToSaveModifiedDocuments(bool closing) {
    std::vector<TextDocument*> modified = ModifiedDocuments();
    if (modified.empty()) return true;
    INT_PTR choice = DialogBoxParamA(g_app->instance, MAKEINTRESOURCEA(kModifiedDialog), g_app->frame, ModifiedProc,
                                     reinterpret_cast<LPARAM>(&modified));
    if (choice == kSaveAll) return SaveModifiedDocuments();
    // Cancel, the close box, and a dialog that could not be shown (-1) all end here and stop the
    // caller.
    if (choice != kDiscard) return false;
    if (closing)
        for (TextDocument* doc : modified) doc->flags &= ~kDocModified;  // the windows close without asking again
    return true;
}
