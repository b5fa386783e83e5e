// The browsing commands on the scanner's index: structures and their uses, a function
// found by name, a function's locals, the symbols two sources share, a function copied
// to the clipboard, the documentation report, the standard comments and the
// identification line.
#include <windows.h>

#include <ctime>

#include "analysis/analysis_commands_w32.h"
#include "analysis/analysis_views_w32.h"
#include "analysis/common_symbols.h"
#include "analysis/descriptions.h"
#include "analysis/document_scan.h"
#include "analysis/generated_file.h"
#include "analysis/local_lookup.h"
#include "analysis/message_ids.h"
#include "analysis/navigation.h"
#include "analysis/prototypes.h"
#include "analysis/structure_index.h"
#include "analysis/xref_documents.h"
#include "analysis/xref_report.h"
#include "cms/keywords.h"
#include "editor/edit_clipboard.h"
#include "editor/edit_typing.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "editor/undo_journal.h"
#include "editor/view_commands_w32.h"
#include "project/current_project.h"
#include "project/project_outline.h"
#include "shell/command_ids.h"
#include "shell/format_buffer.h"
#include "shell/frame_w32.h"
#include "shell/messages.h"
#include "shell/report.h"
#include "tools/hit_list_w32.h"

namespace {

constexpr uint16_t kMsgTimeStampFormat = 4078;
constexpr uint16_t kMsgLocalsIn = 4508;
constexpr char kDocumentationFile[] = "morladoc.txt";
// The documentation report holds prototypes, comments, structures, calls both ways, length and
// complexity, and is sorted by name.
constexpr uint32_t kDocumentationOptions = kReportPrototypes | kReportComments | kReportStructures | kReportCalls |
                                           kReportCalledBy | kReportLength | kReportComplexity | kReportSortName;

// The word at the caret of the current view, or empty.
std::string CaretWord() {
    EditWindow* v = CurrentView();
    // An empty word comes back when there is no view or when the caret is at the document's head
    // position.
    if (!v || IsHead(v->cursor.doc, v->cursor.caret)) return std::string();
    const TextPosition& c = v->cursor.caret;
    return WordAt(c.line->text, c.line->length, c.column);
}

bool IsCDocument(const TextDocument* doc) { return doc && doc->language && doc->language->code == kLanguageC; }

// The structures of the current C document; says why when there are none.
std::vector<StructureRecord> DocumentStructures(TextDocument* doc) {
    std::vector<LineView> lines = DocumentLines(doc);
    // A non-C document is not scanned and gets the same "no structures" status as a C file without
    // any.
    std::vector<StructureRecord> index = IsCDocument(doc) ? IndexStructures(AsSource(lines)) : std::vector<StructureRecord>();
    if (index.empty()) ShowStatus(MessageText(kMsgNoStructures), StatusColour::Red);
    return index;
}

// The structure the user picks, the one named at the caret chosen first; -1 when cancelled.
int PickStructure(TextDocument* doc, const std::vector<StructureRecord>& index) {
    std::vector<std::string> rows;
    const std::string word = CaretWord();
    // With no structure named like the caret word, the first row stays preselected; when several
    // match, the last one wins.
    int selected = 0;
    for (size_t i = 0; i < index.size(); ++i) {
        rows.push_back(FormatText("%s\t%s\t%d", index[i].name.c_str(), index[i].kind.c_str(), index[i].line));
        if (index[i].name == word) selected = static_cast<int>(i);
    }
    return ChooseRow(FormatText("Structures in %s", LastComponent(doc->name).c_str()), rows, selected);
}

// Inserts a block of lines before line `line` as one undoable step; the caret goes to
// the block's second line.
void InsertBlock(EditWindow* v, int line, const std::string& block, uint32_t command) {
    DropSelection(&v->cursor);
    v->cursor.caret = PositionAt(v->cursor.doc, line, 0);
    // The journal brackets the insertion so that one undo removes the whole block under the given
    // command id.
    JournalBegin(&v->cursor, command);
    InsertTextAtCaret(&v->cursor, block, false);
    JournalEnd();
    EditorGoToLine(line + 1);
    RepaintView(v);
}

std::string StampDate() {
    std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);
    // localtime counts years from 1900 and months from 0, hence the corrections; the field order
    // is fixed by the message's format.
    return FormatText(MessageText(kMsgTimeStampFormat), t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour,
                      t->tm_min, t->tm_sec);
}

// The project's file that defines the function, with its line; false when none does.
bool FindInProjectFiles(const std::string& name, std::string* path, int* line) {
    const Project* p = CurrentProject();
    if (!p) return false;
    for (const std::string& file : p->files) {
        // Project file names are resolved against the sources directory, or the project's own path
        // when none is set.
        std::string full = ProjectFilePath(file, p->sources_dir.empty() ? p->project_path : p->sources_dir);
        const Language* lang = LanguageForFileName(full.c_str());
        std::string bytes;
        // Files with no known language, and files that cannot be read, are skipped without a
        // message.
        if (!lang || ReadExistingFile(full, &bytes) != ReadResult::Read) continue;
        std::vector<std::string> lines = SplitLines(bytes);
        std::vector<LineView> views = ViewLines(lines);
        FunctionIndex index;
        // Each file is read and scanned from disk, so edits in an open, unsaved window are not
        // seen here; the first file in project order that defines the name wins.
        ScanText(*lang, AsSource(views), full.c_str(), &index);
        if (const FunctionRecord* f = FindFunction(index, name.c_str())) {
            *path = full;
            *line = f->header_line;
            return true;
        }
    }
    return false;
}

}  // namespace

void StructureListCommand() {
    TextDocument* doc = CurrentDocument();
    if (!doc) return;
    std::vector<StructureRecord> index = DocumentStructures(doc);
    if (index.empty()) return;
    int row = PickStructure(doc, index);
    // The index's line is 1-based, as EditorGoToLine expects.
    if (row >= 0) EditorGoToLine(index[row].line);
}

void StructureUsageCommand() {
    TextDocument* doc = CurrentDocument();
    if (!doc) return;
    std::vector<StructureRecord> index = DocumentStructures(doc);
    if (index.empty()) return;
    int row = PickStructure(doc, index);
    if (row < 0) return;
    const std::string name = index[row].name;
    std::vector<LineView> lines = DocumentLines(doc);
    std::vector<GrepHit> hits;
    for (int32_t n : StructureUses(AsSource(lines), name))
        hits.push_back(GrepHit{doc->name, n, std::string(lines[n - 1].text, static_cast<size_t>(lines[n - 1].length))});
    if (hits.empty()) {
        ShowStatus(FormatText(MessageText(kMsgNoStructureUses), name.c_str()), StatusColour::Red);
        return;
    }
    const int n = static_cast<int>(hits.size());
    // The document's directory is handed to the hit list together with the hits.
    ShowHitList(FormatText(MessageText(kMsgUsageSummary), name.c_str(), n), std::move(hits), DirectoryOfFile(doc->name));
}

void FindFunctionCommand() {
    // The name is kept between calls; the caret word only fills it while it is empty, so the last
    // search is offered again.
    static std::string name;
    if (name.empty()) name = CaretWord();
    // Cancel, or OK with an empty name, ends the command without searching.
    if (!AskText("Search a function", "Function:", &name, 250) || name.empty()) return;
    TextDocument* where = nullptr;
    // Open documents are searched first, then the project's files on disk, and only then is the
    // error shown.
    if (const FunctionRecord* f = FindFunctionInDocuments(name.c_str(), &where)) {
        ShowDocumentLine(where->name, f->header_line);
        return;
    }
    std::string path;
    int line = 0;
    if (FindInProjectFiles(name, &path, &line)) {
        ShowDocumentLine(path.c_str(), line);
        return;
    }
    ShowError(FormatText(MessageText(kMsgFunctionNotDefined), name.c_str()));
}

void LocalsCommand() {
    int caret = 0;
    TextDocument* doc = CurrentDocument(&caret);
    if (!doc) return;
    const FunctionRecord* f = CaretOrPickedFunction(doc, caret);
    if (!f) return;
    const std::string name = f->name;
    std::vector<LineView> lines = DocumentLines(doc);
    std::vector<LocalVariable> locals = ListLocals(AsSource(lines), *f);
    if (locals.empty()) {
        Inform(FormatText(MessageText(kMsgNoLocals), name.c_str()));
        return;
    }
    std::vector<std::string> rows;
    for (const LocalVariable& l : locals) {
        std::string text(lines[l.line - 1].text, static_cast<size_t>(lines[l.line - 1].length));
        size_t a = text.find_first_not_of(" \t");
        // The third column shows the declaring line with its leading blanks and tabs removed; a
        // line of nothing but blanks gives an empty column.
        rows.push_back(FormatText("%s\t%s\t%s", l.name.c_str(), l.kind == LocalKind::Argument ? "Argument" : "Local",
                                  a == std::string::npos ? "" : text.c_str() + a));
    }
    int row = ChooseRow(FormatText(MessageText(kMsgLocalsIn), name.c_str()), rows, 0);
    // Each row index matches the same index of locals, so the chosen row finds its line there.
    if (row >= 0) EditorGoToLine(locals[row].line);
}

void CommonSymbolsCommand() {
    TextDocument* doc = CurrentDocument();
    if (!doc) return;
    // A non-C document gets the "no functions" status instead of a comparison.
    if (!IsCDocument(doc)) {
        ShowStatus(MessageText(kMsgNoFunctions), StatusColour::Red);
        return;
    }
    std::vector<TextDocument*> others;
    std::vector<std::string> names;
    for (TextDocument* d = FirstDocument(); d; d = d->next)
        if (d != doc && IsCDocument(d) && !(d->flags & kDocInternal)) {
            others.push_back(d);
            names.push_back(d->name);
        }
    if (others.empty()) {
        Inform(FormatText(MessageText(kMsgOneSourceOnly), LastComponent(doc->name).c_str()));
        return;
    }
    // A single candidate is taken without showing the picker.
    int row = others.size() == 1 ? 0 : ChooseRow("Compare with", names, 0);
    if (row < 0) return;
    TextDocument* other = others[row];
    // Both documents are scanned before DocumentFunctions reads their function lists.
    ScanFunctions(doc);
    ScanFunctions(other);
    std::vector<LineView> a = DocumentLines(doc), b = DocumentLines(other);
    std::vector<CommonSymbol> common = CommonSymbols(
        SymbolSource{doc->name, AsSource(a), &DocumentFunctions(doc)->functions},
        SymbolSource{other->name, AsSource(b), &DocumentFunctions(other)->functions});
    const std::string first = LastComponent(doc->name), second = LastComponent(other->name);
    if (common.empty()) {
        Inform(FormatText(MessageText(kMsgNoCommonSymbols), first.c_str(), second.c_str()));
        return;
    }
    std::vector<std::string> rows;
    for (const CommonSymbol& c : common) {
        const std::string how = c.how == SharedBy::BothDefine     ? "defined in both"
                                : c.how == SharedBy::FirstDefines ? "defined in " + first + ", used in " + second
                                                                  : "defined in " + second + ", used in " + first;
        rows.push_back(FormatText("%s\t%s (%d lines)", c.name.c_str(), how.c_str(), c.uses));
    }
    // The list only shows the result; the row the user picks is ignored.
    ChooseRow(FormatText("Symbols common to %s and %s", first.c_str(), second.c_str()), rows, 0);
}

void CopyFunctionCommand() {
    int caret = 0;
    TextDocument* doc = CurrentDocument(&caret);
    if (!doc) return;
    const FunctionRecord* f = PickFunction(doc, caret);
    if (!f) return;
    std::vector<LineView> lines = DocumentLines(doc);
    // The copy starts at the comment found above the function's start line, so its description
    // comes along.
    const int32_t first = CommentStart(AsSource(lines), f->start_line);
    const int32_t last = f->end_line > 0 ? f->end_line : static_cast<int32_t>(lines.size());
    std::string text;
    // Every line, the last one included, ends with '\n'.
    for (int32_t n = first; n <= last; ++n) text.append(lines[n - 1].text, static_cast<size_t>(lines[n - 1].length)) += '\n';
    const std::string name = f->name;
    SetClipboardText(text);
    PublishClipboard();
    ShowStatus(FormatText(MessageText(kMsgCopied), name.c_str()));
}

void AuditCommand() {
    CrossReference xref = BuildCrossReference(true);
    if (xref.units.empty()) {
        ShowError(MessageText(kMsgNoCFunctions));
        return;
    }
    // The report goes to the directory of the first unit: a unit path of just "a.c" gives
    // ".\morladoc.txt".
    const std::string file = DirectoryOfFile(xref.units[0].path) + "\\" + kDocumentationFile;
    std::string report = FormatReport(CollectReportEntries(xref.units, kDocumentationOptions), kDocumentationOptions,
                                      CurrentDateTimeText());
    // When writing fails, neither the status nor the file is shown.
    if (!WriteReport(file, report)) return;
    ShowStatus(FormatText(MessageText(kMsgFileWritten), file.c_str()));
    OpenNamedFile(file.c_str(), false);
}

void FunctionDescriptionCommand() {
    int caret = 0;
    TextDocument* doc = CurrentDocument(&caret);
    EditWindow* v = CurrentView();
    if (!doc || !v) return;
    const FunctionRecord* f = CaretOrPickedFunction(doc, caret);
    if (!f) return;
    std::vector<LineView> lines = DocumentLines(doc);
    const int32_t comment = CommentStart(AsSource(lines), f->start_line);
    // An existing comment above the function is opened for editing rather than a second template
    // being inserted.
    if (comment < f->start_line) {  // a description is there: edit it
        EditorGoToLine(comment);
        return;
    }
    std::vector<std::string> parameters;
    // Only the arguments become parameter entries of the template; locals are left out.
    for (const LocalVariable& l : ListLocals(AsSource(lines), *f))
        if (l.kind == LocalKind::Argument) parameters.push_back(l.name);
    const int32_t at = f->start_line;
    // The template goes in above the function's start line, so that it sits directly over the
    // head.
    InsertBlock(v, at, FunctionCommentTemplate(f->name, parameters), kCmdFunctionDescription);
}

void FileDescriptionCommand() {
    TextDocument* doc = CurrentDocument();
    EditWindow* v = CurrentView();
    if (!doc || !v) return;
    std::vector<LineView> lines = DocumentLines(doc);
    int32_t last = 0;
    if (HasLeadingComment(AsSource(lines), &last)) {
        EditorGoToLine(1);
        return;
    }
    InsertBlock(v, 1, FileDescriptionTemplate(LastComponent(doc->name), CurrentDateTimeText()), kCmdFileDescription);
}

void TimeStampCommand() {
    int caret = 0;
    TextDocument* doc = CurrentDocument(&caret);
    EditWindow* v = CurrentView();
    if (!doc || !v) return;
    const TextLine* stamp = FindTimeStampLine(doc);
    int number = 1;
    // Counts lines from 1 until it reaches the stamp line; without a stamp the loop never runs and
    // the stamp is inserted.
    for (TextLine* l = FirstLine(doc); l && stamp; l = NextLine(doc, l), ++number)
        if (l == stamp) {
            Inform(FormatText(MessageText(kMsgTimeStampPresent), LastComponent(doc->name).c_str(), number));
            EditorGoToLine(number);
            return;
        }
    std::string id;
    // Cancel aborts the command, but an empty ID is accepted.
    if (!AskText("Identification", "ID (optional):", &id, 200)) return;
    const std::string line = CmsIdentificationLine(LastComponent(doc->name), StampDate(), id) + "\n";
    InsertBlock(v, caret > 0 ? caret : 1, line, kCmdTimeStamp);
}
