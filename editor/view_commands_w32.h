#pragma once
// The editing commands on the current view: the handlers installed in the command
// table, and the commands the frame owns that the editor carries out.
#include <cstdint>

// Runs a command from an editor window's key: the editor's own frame-owned commands
// directly, all others through the frame's dispatcher.
void RunViewCommand(uint16_t command);
// Install the editor's handlers with SetCommandHandler.
void InstallViewCommands();
void InstallFileCommands();  // New, Open, Insert a file, Save, Save all, Reload (file_commands_w32.cpp)
void InstallCompletion();  // 1280 (completion_w32.cpp)

// Frame-owned commands (1112, 1121, 1122, 1123, 1126, 1142, 1220) for the frame to call.
void EditorCopy();                // 1112: copy the selection, publish it to the system clipboard
void EditorTop();                 // 1121
void EditorEnd();                 // 1122
bool EditorGoToLine(int number);  // the caret to line n, scrolled into view
void EditorGoToLineDialog();      // 1123: asks for the number (goto_line_w32.cpp)
void EditorSetBookmark();         // 1142
void EditorCopyToFile();          // 1126: the internal clipboard to a file the user names
void EditorToggleBraceLevels();   // 1220: the brace-level margin on or off
void EditorSaveAs();              // 1104: the save dialog, then the document renamed and saved
void EditorPrint();               // 1105: the print dialog, then the pages (print_w32.cpp)
void EditorOpenRecent(uint16_t command);  // 1214-1217: open that recent file

// A file's window closed: its name goes first in the recent files of the File menu.
void NoteRecentFile(const char* name);
// Frame message 10024, Morla activated: documents whose file another program changed ask
// to be reloaded.
void EditorCheckDisk();
