#pragma once
// What every page of the configuration sheets shares: the page record, the answers to the
// sheet's notifications, and reading and setting check boxes.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "shell/dialog_template_w32.h"

struct SheetPage {
    const DLGTEMPLATE* dialog;  // kept for the program's life
    DLGPROC proc;
};

// The notification code of a WM_NOTIFY from the sheet, 0 for any other message.
UINT SheetNotification(UINT message, LPARAM lparam);

// Answers PSN_APPLY: accepted, or refused with the focus on `field` and the page kept.
INT_PTR AnswerApply(HWND page, bool accepted, int field = 0);

// Whether a page accepted PSN_APPLY since the last clearing: the sheet's OK, whatever the
// sheet returns.
void ClearSheetApplied();
bool SheetApplied();

bool Checked(HWND page, int id);
void SetChecked(HWND page, int id, bool checked);

struct Project;
// The project the pages edit: the one being created while its sheet shows, otherwise the
// current project (null when none).
Project* SheetProject();
void SetSheetProject(Project* project);

// The project pages changed the project; the sheet asks about the Makefile.
void NoteProjectChanged();

// Whether the message is the sheet's PSN_APPLY.
bool IsApply(UINT message, LPARAM lparam);

// A page whose template is made once and kept for the program's life.
template <DialogTemplate (*Make)()>
SheetPage KeptPage(DLGPROC proc) {
    static DialogTemplate t = Make();
    return {t.Get(), proc};
}
