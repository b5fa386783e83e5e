#pragma once
// The source-analysis commands of the menus and keys, each working on the current
// editor document, and the windows they share.
#include <vector>

#include "analysis/metrics.h"

struct FunctionRecord;
struct TextDocument;

void FunctionListCommand();      // 1168: pick a function, go to its name line
void NextFunctionCommand();      // 1209
void PreviousFunctionCommand();  // 1210
void GlobalsCommand();           // 1193
void FunctionMetricsCommand();   // 1180: pick a function, show its measures
void FileMetricsCommand();       // 1179: plot the measures of all functions
void PrototypesCommand();        // 1181
void StringTableCommand();       // 1219
void DefinitionCommand();        // 1158: the definition of the word at the caret
void GoToLineOrFunctionCommand(); // 1264: a line number or a function of the current file

void FunctionTreeCommand();      // 1195
void UsageCommand();             // 1204: call sites or text hits of the word at the caret
void XrefReportCommand();        // 1174: the printed report
void StructureListCommand();     // 1175: pick a structure, go to its definition
void StructureUsageCommand();    // 1205: the lines of the file that use a structure
void FindFunctionCommand();      // 1185: a function's definition by name
void LocalsCommand();            // 1187: parameters and locals of a function
void CommonSymbolsCommand();     // 1194: what two C sources share
void CopyFunctionCommand();      // 1201: a function with its comment into the clipboard
void AuditCommand();             // 1203: the documentation report of all loaded functions
void FunctionDescriptionCommand();  // 1176: the standard comment above a function
void FileDescriptionCommand();   // 1183: the description at the top of the file
void TimeStampCommand();         // 1182: the identification line the editor keeps dated
void FunctionHistoryCommand();   // 1244: the revisions in which the function at the caret changed

// The function the user picks from the document's list (the one holding the caret
// chosen first), or null; "No functions defined in this file" when there is none.
const FunctionRecord* PickFunction(TextDocument* doc, int caret_line);
// The function holding the caret line, else the one the user picks.
const FunctionRecord* CaretOrPickedFunction(TextDocument* doc, int caret_line);

// Registers the window classes and installs the handlers.
void InstallAnalysisCommands();

// The dialog "Morla code analysis" on function `current` of `all`; "Next function"
// walks the list round.
void ShowMetricsDialog(const std::vector<FunctionMetrics>& all, int current);
// The class of the file plot, "clGrClass".
bool RegisterMetricsPlotClass();
// The class of the tree window, "FunctionTree".
bool RegisterFunctionTreeClass();
