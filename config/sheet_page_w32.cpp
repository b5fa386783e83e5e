/*
 * Holds two pieces of sheet-wide state, the applied flag and the project the pages edit, along
 * with small helpers pages use to answer PSN_APPLY and work check boxes.
 */
#include "config/sheet_page_w32.h"

#include "project/current_project.h"

UINT SheetNotification(UINT message, LPARAM lparam) {
    // For WM_NOTIFY, lparam points to an NMHDR.
    return message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lparam)->code : 0;
}

namespace {
bool g_applied;  // a page accepted PSN_APPLY since the sheet opened
}

void ClearSheetApplied() { g_applied = false; }
bool SheetApplied() { return g_applied; }

INT_PTR AnswerApply(HWND page, bool accepted, int field) {
    if (accepted) g_applied = true;
    // The sheet shows the refusing page once this returns; the field gets the focus then.
    if (!accepted && field)
        PostMessageA(GetParent(page), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(page, field)), TRUE);
    // The answer travels in DWLP_MSGRESULT, and returning TRUE tells the dialog manager the
    // message was handled.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, accepted ? PSNRET_NOERROR : PSNRET_INVALID);
    return TRUE;
}

bool IsApply(UINT message, LPARAM lparam) { return SheetNotification(message, lparam) == static_cast<UINT>(PSN_APPLY); }

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

void SetChecked(HWND page, int id, bool checked) { CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED); }

namespace {
Project* g_sheet_project;
}

// A project set with SetSheetProject wins; setting null goes back to the current project.
Project* SheetProject() { return g_sheet_project ? g_sheet_project : CurrentProject(); }

void SetSheetProject(Project* project) { g_sheet_project = project; }

void NoteProjectChanged() {
    if (Project* p = SheetProject()) p->settings_changed = 1;
}
