#pragma once
// The pages of the configuration sheets, each made by the unit that owns its settings.
#include "config/sheet_page_w32.h"

SheetPage GeneralSheetPage();
SheetPage ProjectSheetPage();
SheetPage HelpSheetPage();
SheetPage VersionsSheetPage();
SheetPage CompilerSheetPage();
SheetPage MacroSheetPage();
SheetPage DebuggerSheetPage();
SheetPage LinkerSheetPage();  // "Librarian" for a static library
SheetPage LanguageSheetPage();
SheetPage WorkspaceSheetPage();
SheetPage UtilitiesSheetPage();
SheetPage EiffelSheetPage();
SheetPage FortranSheetPage();

// The three pages of "Compiler system configuration" for a new project.
SheetPage NewProjectCompilerPage();
SheetPage NewProjectLinkerPage();
SheetPage NewProjectDebuggerPage();

bool ProjectUsesFortran();
bool ProjectUsesEiffel();

// The help compiler the Help page names (not stored).
const char* HelpCompiler();
