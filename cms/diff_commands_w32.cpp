/*
 * Runs the Diff/Merge and Apply patch commands of the Windows shell, and the view of a document's
 * changes since its last save. DiffMergeCommand collects a request in a form, and RunDiffRequest
 * dispatches it. A directory or pattern goes to CompareDirectories, a patch request to
 * WritePatchScript, and a single pair to ShowPair. ShowPair either writes a difference report or
 * opens the diff window as a view, dialog or merge. Both commands keep their last entries in
 * statics so the form offers them again, and InstallDiffCommands registers the handlers and the
 * hook.
 */
#include "cms/diff_commands_w32.h"

#include <windows.h>

#include "cms/cms_form_w32.h"
#include "cms/diff_report.h"
#include "cms/diff_request.h"
#include "cms/diff_window_w32.h"
#include "cms/patch.h"
#include "cms/revision_number.h"
#include "cms/text_file.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "project/current_project.h"
#include "project/project.h"
#include "shell/changes_since_save.h"
#include "shell/dispatch.h"
#include "shell/shell_hooks_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Empty when there is no view or its document has no file of its own, so the form field starts
// blank.
std::string CurrentPath() {
    EditWindow* view = CurrentView();
    return view && HasOwnFile(view->cursor.doc) ? view->cursor.doc->name : "";
}

std::string ProjectDirectory() {
    Project* p = CurrentProject();
    if (p && !p->sources_dir.empty()) return p->sources_dir;
    // Without a project sources directory, names are resolved against the process's current
    // directory.
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof dir, dir);
    return dir;
}

bool ReadBoth(const std::string& path1, const std::string& path2, std::string& text1, std::string& text2) {
    // The first file that cannot be read is reported and stops the pair, so the second one is then
    // not read.
    for (auto [path, text] : {std::pair{&path1, &text1}, std::pair{&path2, &text2}}) {
        if (ComparedText(*path, *text)) continue;
        ShowError(FormatText("File %s not found!", path->c_str()));
        return false;
    }
    return true;
}

DiffOptions OptionsOf(const DiffMergeRequest& rq) {
    DiffOptions o;
    o.ignore_white_space = rq.ignore_spaces;
    o.ignore_case = rq.ignore_case;
    return o;
}

// Opens the output in an editor window, or reads it again where one shows it.
void ShowOutput(const std::string& path) {
    // A document already shown in a window is reloaded in place rather than opened a second time.
    if (TextDocument* doc = FindDocument(path.c_str(), false); doc && doc->view_count > 0) ReloadDocument(doc, false);
    else OpenEditorWindow(path.c_str(), false);
}

// Report, window or dialog for one pair of files: false when the user stopped.
bool ShowPair(const DiffMergeRequest& rq, const std::string& path1, const std::string& path2, bool in_dialog,
              int& differing) {
    std::string text1, text2;
    // In directory mode a failed read asks whether to go on; for a single pair, the caller ignores
    // the result.
    if (!ReadBoth(path1, path2, text1, text2)) return in_dialog && Ask(FormatText("Diff of %s failed. Continue?", path1.c_str()));
    if (rq.to_file) {
        LineList a = SplitLines(std::string_view(text1)), b = SplitLines(std::string_view(text2));
        std::vector<Hunk> hunks = DiffLines(a, b, OptionsOf(rq));
        // Identical pairs write nothing and are not counted as differing.
        if (hunks.empty()) return true;
        ++differing;
        return WriteDiffReport(rq.output, FormatDiffReport(path1, path2, a, b, hunks, CurrentCmsDate()));
    }
    DiffWindowRequest w;
    // Merge takes precedence; otherwise pairs from a directory comparison open as a dialog, and a
    // single pair opens as a view.
    w.kind = rq.merge ? DiffWindowKind::Merge : in_dialog ? DiffWindowKind::Dialog : DiffWindowKind::View;
    w.name1 = ShortFileName(path1.c_str());
    w.name2 = ShortFileName(path2.c_str());
    w.text1 = std::move(text1);
    w.text2 = std::move(text2);
    w.options = OptionsOf(rq);
    w.c_syntax = rq.c_syntax;
    w.file1 = path1;
    w.file2 = path2;
    w.output = rq.output;
    DiffWindowResult result = ShowDiffWindow(w);
    if (result == DiffWindowResult::Identical) {
        if (!in_dialog) ShowStatus("Files identical");
        return true;
    }
    ++differing;
    // Only a Stopped result ends a directory comparison; any other non-identical result is counted
    // and the run goes on.
    return result != DiffWindowResult::Stopped;
}

// Every file of the first directory that matches the pattern against its namesake in the
// second; the status line shows the progress and Escape stops.
void CompareDirectories(const DiffMergeRequest& rq, const DiffSide& side1, const DiffSide& side2) {
    auto pairs = FilesToCompare(side1.path, side1.pattern, side2.path);
    int compared = 0, differing = 0;
    bool stopped = false;
    GetAsyncKeyState(VK_ESCAPE);  // forget an earlier press
    for (const auto& [path1, path2] : pairs) {
        ShowStatus(FormatText("Comparing %s (%d of %d). Escape stops", ShortFileName(path1.c_str()), compared + 1,
                              int(pairs.size())));
        MSG m;
        // Pending messages are dispatched so that the status line repaints and the window keeps
        // responding during a long run.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        // The high bit means Escape is held down now; the earlier call keeps an old press from
        // counting.
        if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
            stopped = true;
            break;
        }
        // Pairs skipped below as identical still count as compared.
        ++compared;
        // Files the same on disk need no more, unless an editor holds changes to one of them.
        bool edited = FindDocument(path1.c_str(), false) || FindDocument(path2.c_str(), false);
        if (!edited && IdenticalFiles(path1, path2)) continue;
        if (!ShowPair(rq, path1, path2, true, differing)) {
            stopped = true;
            break;
        }
    }
    ShowStatus(FormatText("%d files compared, %d differ%s", compared, differing, stopped ? ". Stopped" : ""));
}

void RunDiffRequest(const DiffMergeRequest& rq) {
    DiffSide side1 = SplitDiffName(rq.name1, ProjectDirectory()), side2 = SplitDiffName(rq.name2, ProjectDirectory());
    std::string problem = CheckDiffRequest(rq, side1, side2);
    if (!problem.empty()) {
        ShowError(problem.c_str());
        return;
    }
    // A first side that is a directory or pattern is compared file by file, so a patch, which
    // needs two single files, is refused here.
    if (side1.directory) {
        if (rq.patch) {
            ShowError("A patch script is made from 2 files only");
            return;
        }
        CompareDirectories(rq, side1, side2);
        return;
    }
    // A file compared with a directory is compared with its namesake there.
    std::string path2 = side2.directory ? JoinPath(side2.path, ShortFileName(side1.path.c_str())) : side2.path;
    if (rq.patch) {
        // The script turns the texts as they stand in their editor windows, as the view compares them.
        std::string text1, text2, error;
        if (!ReadBoth(side1.path, path2, text1, text2)) return;
        // Code 0 means identical, 2 means a failure with error filled in, and anything else means
        // the script was written.
        int code = WritePatchScript(text1, text2, rq.output, error);
        if (code == 2) ShowError(error.c_str());
        else ShowStatus(code == 0 ? "Files identical" : FormatText("Patch script %s written", rq.output.c_str()));
        return;
    }
    int differing = 0;
    ShowPair(rq, side1.path, path2, false, differing);
    if (rq.to_file) {
        ShowStatus(differing ? FormatText("Differences written to %s", rq.output.c_str()) : "Files identical");
        // The report is opened, or reloaded where already shown, only when something was written.
        if (differing) ShowOutput(rq.output);
    }
}

void DiffMergeCommand() {
    static DiffMergeRequest rq;  // the dialog offers the last request again
    // An empty first name takes the current file; otherwise the last request's name stays.
    rq.name1 = rq.name1.empty() ? CurrentPath() : rq.name1;
    if (!RunForm("Diff/Merge", "Directories, or patterns such as C:\\src\\*.c, are compared file by file.",
                 {{"File/Directory 1 :", &rq.name1}, {"File/Directory 2 :", &rq.name2}, {"Output file :", &rq.output}},
                 {{"Ignore spaces", &rq.ignore_spaces},
                  {"Ignore case", &rq.ignore_case},
                  {"Assume C Syntax", &rq.c_syntax},
                  {"Result to a file", &rq.to_file},
                  {"Generate a patch script", &rq.patch},
                  {"Merge interactively both files", &rq.merge}}))
        return;
    for (std::string* s : {&rq.name1, &rq.name2, &rq.output}) {
        // Blanks and tabs around each name are trimmed, and an all-blank entry becomes empty.
        size_t a = s->find_first_not_of(" \t"), b = s->find_last_not_of(" \t");
        *s = a == std::string::npos ? "" : s->substr(a, b - a + 1);
    }
    RunDiffRequest(rq);
}

void ApplyPatchCommand() {
    static std::string script;
    // Source and output both default to the current file, so by default the patch replaces it; the
    // script name is kept between calls.
    std::string source = CurrentPath(), output = source;
    if (!RunForm("Apply patch", "The output may be the source file; it is replaced only when the patch applied.",
                 {{"Patch script :", &script}, {"Source file :", &source}, {"Output file :", &output}}, {}))
        return;
    if (script.empty() || source.empty() || output.empty()) {
        ShowError("Name of the patch file required");
        return;
    }
    TextDocument* doc = FindDocument(output.c_str(), false);
    // Unsaved edits to a shown output document would be replaced by the patched file, so the user
    // must agree first.
    if (doc && doc->view_count > 0 && IsModified(doc) &&
        !Ask(FormatText("%s has changes that are not saved. The patch replaces them. Go on?", output.c_str())))
        return;
    PatchResult result = ApplyPatch(script, source, output);
    // Only an applied patch, or one whose result differs, updates the status and shows the output.
    if (result != PatchResult::Applied && result != PatchResult::ResultDiffers) return;
    ShowStatus(FormatText("Patch %s applied to %s", ShortFileName(script.c_str()), ShortFileName(output.c_str())));
    ShowOutput(output);
}

}  // namespace

void ShowChangesInDiffView() {
    EditWindow* view = CurrentView();
    const TextDocument* doc = view ? view->cursor.doc : nullptr;
    std::vector<std::string> saved_lines;
    // Nothing happens without a current document or a saved copy of its lines.
    if (!doc || !SavedLines(doc->name, &saved_lines)) return;
    // Each line gets a line feed appended, so the saved text and the current text end alike and
    // compare line by line.
    auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        return text;
    };
    DiffWindowRequest w;
    w.name1 = FormatText("%s (saved)", ShortFileName(doc->name));
    w.name2 = ShortFileName(doc->name);
    w.text1 = joined(saved_lines);
    w.text2 = joined(DocumentLines(doc));
    ShowDiffWindow(w);
}

// Registers both command handlers and the hook that shows a document's changes since its last
// save.
void InstallDiffCommands() {
    SetCommandHandler(kCmdDiff, DiffMergeCommand);
    SetCommandHandler(kCmdApplyPatch, ApplyPatchCommand);
    g_shell_hooks.show_changes_view = ShowChangesInDiffView;
}
