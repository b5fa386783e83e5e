#pragma once
// Insert a file (1139): the lines of a file, read by the loader's rules, linked after the
// caret line as one journal step (Undo takes them out again); the caret goes along to
// the last of them.
#include "editor/edit_cursor.h"

// Reports "%d lines read" (id 4388) on the status line, cut lines as a load does, and
// "File %s not found!" when the file cannot be opened; a read error inserts nothing.
bool InsertFileAtCaret(EditCursor* cursor, const char* name);
