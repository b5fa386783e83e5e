#pragma once
// Driving the dialogs and windows of a running morla.exe from a test process.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/morla_process_w32.h"

// A name in the temporary directory.
std::string TempPath(const char* name);
// A file in the temporary directory holding `text` as it is; its path.
std::string TempFile(const char* name, const std::string& text);
std::string ReadWholeFile(const std::string& path);

// The first editor window of the frame, waiting for it to appear.
HWND WaitForEditor(HWND frame);
HWND ActiveChild(HWND frame);

// The output window's status line (asked with WM_GETTEXT, which crosses processes).
std::string StatusText(HWND frame);
// Polls the status line until it equals `text` or 5 s have passed; what it showed last.
std::string WaitForStatus(HWND frame, const std::string& text);

std::string WindowText(HWND window);
// What a control of another process holds (asked with WM_GETTEXT: GetWindowText gives
// only the text it was created with).
std::string ControlText(HWND control);
// The title an editor window shows for the file: lower-cased, relative to the working
// directory (the test's, which the program inherits) when it lies below it.
std::string ShownTitle(const std::string& path);
// The rows of another process's list box (asked wide: Wine loses narrow text across processes).
std::vector<std::string> ListRows(HWND list);
// The text of a message box: its static control.
std::string BoxText(HWND box);

// Waits for a box of the title, presses its OK and returns its text ("" when none came).
std::string DismissBox(DWORD process_id, const char* title);

// A dialog's field, told to the dialog as an edit, and a button clicked as
// by the mouse (BM_CLICK), for a check box only when its check differs.
void SetField(HWND dialog, int id, const std::string& text);
void Click(HWND dialog, int id);
void SetCheck(HWND dialog, int id, bool checked);

// Writes text into the program's shared area "morla", as another program does before it
// sends a frame command (3501 opens the file named there).
bool WriteSharedArea(const std::string& text);

// Puts text on the system clipboard as another program would.
bool PutOnClipboard(const char* text);

// Waits for the system's file dialog of the title, types the name into it and presses
// its OK; false when no such dialog came.
bool ChooseFileInDialog(DWORD process_id, const char* title, const std::string& name);

// After a print command: the system's print dialog is cancelled; without a printer the
// status line says so instead. False when neither came.
bool PrintDialogCancelledOrNoPrinter(DWORD process_id, HWND frame);

// Waits for a question box of the title and answers it (IDYES, IDNO, IDCANCEL); its text.
std::string AnswerBox(DWORD process_id, const char* title, int answer);

// Closes the program, answering its list of modified files with "close without saving".
void QuitDiscardingChanges(MorlaProcess& morla);

// Posts Save (1103) and waits until the file holds something other than `old`, read
// the same twice (the save replaces it through a temporary file).
std::string SaveAndRead(HWND frame, const std::string& path, const std::string& old);
