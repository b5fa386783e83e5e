// The function list, moving between functions, and the globals list.
#include <windows.h>

#include "analysis/analysis_commands_w32.h"
#include "analysis/analysis_views_w32.h"
#include "analysis/document_scan.h"
#include "analysis/generated_file.h"
#include "analysis/navigation.h"
#include "editor/text_document.h"
#include "editor/view_commands_w32.h"
#include "project/project_dialogs_w32.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

constexpr uint16_t kMsgFunctionsIn = 4507;
constexpr uint16_t kMsgGlobalsIn = 4506;

// Serves both next and previous: choose gets the index and the caret line and returns the target,
// and a null target only beeps. The index is dereferenced only after RequireFunctions has
// succeeded, which has already told the status line when there are none.
void GoToFunction(const FunctionRecord* (*choose)(const FunctionIndex&, int32_t)) {
    int line = 0;
    TextDocument* doc = CurrentDocument(&line);
    if (!doc || !RequireFunctions(doc)) return;
    const FunctionRecord* f = choose(*DocumentFunctions(doc), line);
    if (f) EditorGoToLine(f->header_line);
    else MessageBeep(MB_OK);
}

}  // namespace

// Lists the names in index order and starts on the caret's function, whose row is its offset in
// the functions vector, or on row 0 when the caret is in none. A negative row means the list was
// cancelled and gives null.
const FunctionRecord* PickFunction(TextDocument* doc, int caret_line) {
    if (!RequireFunctions(doc)) return nullptr;
    const FunctionIndex* index = DocumentFunctions(doc);
    std::vector<std::string> names;
    for (const FunctionRecord& f : index->functions) names.push_back(f.name);
    const FunctionRecord* here = FunctionAtDocumentLine(doc, caret_line);
    int row = ChooseRow(FormatText(MessageText(kMsgFunctionsIn), LastComponent(doc->name).c_str()), names,
                        here ? static_cast<int>(here - index->functions.data()) : 0);
    return row < 0 ? nullptr : &DocumentFunctions(doc)->functions[row];
}

// Asks the user only when no function holds the caret line.
const FunctionRecord* CaretOrPickedFunction(TextDocument* doc, int caret_line) {
    const FunctionRecord* f = FunctionAtDocumentLine(doc, caret_line);
    return f ? f : PickFunction(doc, caret_line);
}

void FunctionListCommand() {
    int line = 0;
    TextDocument* doc = CurrentDocument(&line);
    if (!doc) return;
    if (const FunctionRecord* f = PickFunction(doc, line)) EditorGoToLine(f->header_line);
}

void NextFunctionCommand() { GoToFunction(NextFunction); }
void PreviousFunctionCommand() { GoToFunction(PreviousFunction); }

// The picked function is measured first so that an empty one is reported there and stops the
// command; then the dialog shows the whole document's measures with the first row of the same name
// selected.
void FunctionMetricsCommand() {
    int line = 0;
    TextDocument* doc = CurrentDocument(&line);
    const FunctionRecord* f = doc ? PickFunction(doc, line) : nullptr;
    FunctionMetrics m;
    if (!f || !MeasureDocumentFunction(doc, *f, &m)) return;
    const std::string name = f->name;
    std::vector<FunctionMetrics> all = DocumentMetrics(doc);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name) return ShowMetricsDialog(all, static_cast<int>(i));
}

void GlobalsCommand() {
    TextDocument* doc = CurrentDocument();
    if (!doc) return;
    std::vector<GlobalRecord> globals = DocumentGlobals(doc);
    if (globals.empty()) return;
    std::vector<std::string> rows;
    for (const GlobalRecord& g : globals) {
        // Leading blanks and tabs of the declaring line are skipped, and an all-blank line shows
        // as empty text; a row reads like "count\t12\tint count;".
        size_t text = g.text.find_first_not_of(" \t");
        rows.push_back(FormatText("%s\t%d\t%s", g.name.c_str(), g.line,
                                  text == std::string::npos ? "" : g.text.c_str() + text));
    }
    int row = ChooseRow(FormatText(MessageText(kMsgGlobalsIn), LastComponent(doc->name).c_str()), rows, 0);
    if (row >= 0) ShowDocumentLine(globals[row].path.c_str(), globals[row].line);
}

void GoToLineOrFunctionCommand() {
    int line = 0;
    TextDocument* doc = CurrentDocument(&line);
    std::string text;
    if (!doc || !AskText("Set cursor at a line or function", "Line number or function name:", text)) return;
    LineOrFunction target;
    if (!ParseLineOrFunction(text, target)) {
        ShowStatus(FormatText("%s: give a line number or a function name", text.c_str()), StatusColour::Red);
        return;
    }
    // A nonzero line goes straight there; otherwise the name is looked up by exact match in this
    // document only, scanning first.
    if (target.line) {
        EditorGoToLine(target.line);
        return;
    }
    if (!RequireFunctions(doc)) return;
    if (const FunctionRecord* f = FindFunction(*DocumentFunctions(doc), target.name.c_str()))
        EditorGoToLine(f->header_line);
    else
        ShowStatus(FormatText("Function %s not found in %s", target.name.c_str(), LastComponent(doc->name).c_str()),
                   StatusColour::Red);
}
