/*
 * Turns the hunks the user kept in the merge window into an edit script on file 1 and writes the
 * merged output. When the user kept all or none of the hunks, it offers to copy one input file
 * instead. Failures are shown to the user and returned as a MergeResult.
 */
#include "cms/merge.h"

#include <algorithm>
#include <deque>

#include "cms/edit_script.h"
#include "cms/patch.h"
#include "cms/text_file.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

std::string MergeScript(const DiffModel& model) {
    std::vector<Hunk> taken;
    // refused runs parallel to hunks; taken keeps the hunks in their order.
    for (size_t k = 0; k < model.hunks.size(); ++k)
        if (!model.refused[k]) taken.push_back(model.hunks[k]);
    // Zero checksums in the trailer mean no checksum is checked, and its "@" ends the script when
    // read as a file.
    return FormatScriptFile(taken, model.lines2) + PatchTrailer(0, 0);
}

namespace {

bool CopyText(const std::string& from, const std::string& to) {
    std::string text, error;
    if (!ReadTextFile(from, text)) {
        ShowError(FormatText("File %s not found!", from.c_str()));
        return false;
    }
    if (!ReplaceFileAtomically(to, text, error)) {
        ShowError(FormatText("Impossible to open %s for writing!", to.c_str()));
        return false;
    }
    return true;
}

}  // namespace

MergeResult FinishMerge(const DiffModel& model, const std::string& file1, const std::string& file2,
                        const std::string& output) {
    size_t refused = size_t(std::count(model.refused.begin(), model.refused.end(), true));
    // With no hunks at all both tests hold and all is true, so file 1 is offered for copying.
    if (refused == model.hunks.size() || refused == 0) {
        bool all = refused == model.hunks.size();
        const std::string& unused = all ? file2 : file1;
        const std::string& copied = all ? file1 : file2;
        if (!Ask(FormatText("No text from file %s was used,\nthe new file would be a copy of %s\n\nCopy anyway?",
                            unused.c_str(), copied.c_str())))
            return MergeResult::Declined;
        return CopyText(copied, output) ? MergeResult::Copied : MergeResult::Failed;
    }
    LineList result;
    std::deque<std::string> storage;
    std::string script = MergeScript(model), error;
    // The script is applied to the lines of file 1 held by the model, while the copies above read
    // the files from disk again.
    if (!ApplyEditScript(model.lines1, script, ScriptOrigin::File, result, error, storage)) {
        ShowError(error.c_str());
        return MergeResult::Failed;
    }
    if (!ReplaceFileAtomically(output, JoinLines(result), error)) {
        ShowError(FormatText("Impossible to open %s for writing!", output.c_str()));
        return MergeResult::Failed;
    }
    return MergeResult::Written;
}
