// Function history: the revisions of the current file's archive in which the function
// at the caret changed; choosing one shows what changed in it.
#include <windows.h>

#include "analysis/analysis_commands_w32.h"
#include "analysis/analysis_views_w32.h"
#include "analysis/document_scan.h"
#include "cms/cms_context_w32.h"
#include "cms/diff_window_w32.h"
#include "cms/function_history.h"
#include "cms/text_file.h"
#include "editor/text_document.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Ends each line with its own newline, so an empty list joins to an empty string and {"a", "b"} to
// "a\nb\n"; both sides of the diff are built this way, so their last lines compare alike.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The function before and after the change, side by side in the diff dialog.
void ShowChange(const std::string& function, const FunctionChange& change) {
    DiffWindowRequest w;
    w.kind = DiffWindowKind::Dialog;
    w.name1 = FormatText("%s before %s", function.c_str(), change.revision.c_str());
    w.name2 = FormatText("%s in %s", function.c_str(), change.revision.c_str());
    w.text1 = Joined(change.before);
    w.text2 = Joined(change.after);
    ShowDiffWindow(w);
}

}  // namespace

// Gets the function at the caret or a picked one, reads the work file's archive from the CMS
// directory and asks FunctionHistory for the revisions in which that function changed; each
// failure ends the command with a message, and a function found in no revision only informs.
void FunctionHistoryCommand() {
    int caret = 0;
    TextDocument* doc = CurrentDocument(&caret);
    if (!doc) return;
    const FunctionRecord* f = CaretOrPickedFunction(doc, caret);
    if (!f) return;
    // Copied so the rest of the command no longer needs the record f points into.
    const std::string function = f->name;
    CmsTarget target;
    if (!PrepareCms(target) || target.work_file.empty()) return;
    CmsArchive archive;
    archive.path = JoinPath(CmsState().cms_dir, target.work_file);
    if (!ReadArchiveFile(archive).usable) {
        ShowError(FormatText("%s has no usable archive in %s", target.work_file.c_str(), CmsState().cms_dir.c_str()));
        return;
    }
    std::vector<FunctionChange> changes;
    std::string message;
    if (!FunctionHistory(archive, function, &changes, &message)) {
        ShowError(message.c_str());
        return;
    }
    if (changes.empty()) {
        Inform(FormatText("%s is defined in no revision of %s", function.c_str(), target.work_file.c_str()));
        return;
    }
    std::vector<std::string> rows;
    for (const FunctionChange& c : changes)
        rows.push_back(FormatText("%s\t%s\t%s\t%d lines", c.revision.c_str(), c.date.c_str(), c.author.c_str(),
                                  static_cast<int>(c.after.size())));
    const std::string title = FormatText("History of %s", function.c_str());
    // The list opens on its last row; each choice shows that change and reopens the list on the
    // same row, since ChooseRow's result becomes the next starting row, until it returns a
    // negative row.
    for (int row = static_cast<int>(rows.size()) - 1; (row = ChooseRow(title.c_str(), rows, row)) >= 0;)
        ShowChange(function, changes[row]);
}
