/*
 * Checks a working file into its archive as a new revision. Put wraps RunPut in a CmsOperation.
 * RunPut begins the operation, which takes the semaphore and lets the archive be new. It then
 * reads the working file (uuencoding binaries) and takes the number, date, author and state from
 * the request, the keywords or the session. ChooseNewNumber plans the number and the predecessor.
 * The new revision is linked into the tree and its text is stored either in full or as an edit
 * script. Every refusal is reported through OperationError and returns false before WriteArchive
 * runs.
 */
#include <algorithm>
#include <filesystem>

#include "cms/cms_operation.h"
#include "cms/diff.h"
#include "cms/keywords.h"
#include "cms/lock_ops.h"
#include "cms/revision_number.h"
#include "cms/revision_ops.h"
#include "cms/revision_tree.h"
#include "cms/uuencode.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

bool Blank(const std::string& s) {
    // This is also true for an empty string, so an empty log is treated like one made only of
    // spaces, tabs and line breaks.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool CheckIdentifier(CmsOperation& op, const std::string& name) {
    // An empty problem text means the name is acceptable. Otherwise that text becomes the
    // operation's error.
    std::string problem = IdentifierProblem(name);
    if (problem.empty()) return true;
    OperationError(op, problem);
    return false;
}

// The working file as it is stored: its text, or the uuencoded form of a binary file.
bool ReadWorkFile(CmsOperation& op, const std::string& name, std::string& text) {
    // Binary files are read as raw bytes and text files through ReadTextFile. Binary bytes are
    // then uuencoded under the file's name.
    bool binary = IsBinaryWorkFile(name);
    std::string path = WorkFilePath(op, name);
    if (!(binary ? ReadFileBytes(path, text) : ReadTextFile(path, text))) {
        OperationError(op, FormatText("File %s not found!", name.c_str()));
        return false;
    }
    if (binary) text = UuEncode(name, text);
    return true;
}

void RemoveWorkFile(CmsOperation& op) {
    std::error_code ec;
    // Removal errors go into ec and are ignored, so the put's result does not depend on them.
    std::filesystem::remove(WorkFilePath(op, op.work_file), ec);
}

// The log message of the new revision, or false when it cannot be stored whole.
bool LogMessage(CmsOperation& op, const PutRequest& rq, const NewRevisionPlan& plan, std::string& log) {
    // Only a first revision numbered 1.1 or 1.0 gets "Initial revision", whatever log was
    // requested. A first revision with any other number uses the requested log or the default one.
    if (!plan.predecessor && (plan.number == "1.1" || plan.number == "1.0")) {
        log = "Initial revision";
    } else if (Blank(rq.log)) {
        log = FormatText("Saved by %s  %s.\n", op.session.user.c_str(), op.session.now().c_str());
    } else {
        log = rq.log;
    }
    // A log of exactly kLogSize characters is already refused, so the limit reported is kLogSize -
    // 1.
    if (log.size() >= kLogSize) {
        OperationError(op, FormatText("Log message longer than %d characters", int(kLogSize) - 1));
        return false;
    }
    return true;
}

bool RunPut(CmsOperation& op, const PutRequest& rq) {
    CmsSession& s = op.session;
    if (!BeginOperation(op, rq.work_file, ArchiveNeed::MayBeNew, Semaphore::Take)) return false;
    CmsArchive& a = op.archive;
    if (!rq.quiet) OperationOutput(op, FormatText("%s becomes %s", rq.work_file.c_str(), op.archive_path.c_str()));
    std::string work_text;
    if (!ReadWorkFile(op, rq.work_file, work_text)) return false;
    KeywordValues keys;
    std::string message, asked = rq.revision;
    if (rq.use_keywords) {
        if (!ScanKeywordValues(work_text, keys, message)) {
            OperationError(op, message);
            return false;
        }
        // With keywords on, a revision given in the request takes precedence over the revision
        // keyword.
        if (asked.empty()) asked = keys.revision;
        if (asked.empty()) {
            OperationError(op, FormatText("The indicated revision does not exist in %s", rq.work_file.c_str()));
            return false;
        }
        // A missing date or author is only logged. The date then comes from the session clock, and
        // the author from the request or the user.
        if (keys.date.empty()) AppendLogLine(s, FormatText("No date in %s", rq.work_file.c_str()));
        if (keys.author.empty()) AppendLogLine(s, FormatText("No author in %s", rq.work_file.c_str()));
    }
    std::string number;
    NewRevisionPlan plan;
    // NormaliseNumber runs before ChooseNewNumber, and either one can put its reason in message.
    // The plan carries the new number, the predecessor, if any, and where the text goes.
    if (!NormaliseNumber(a, asked, number, message) || !ChooseNewNumber(a, number, s.user, plan, message)) {
        OperationError(op, message);
        return false;
    }
    if (!plan.predecessor) OperationOutput(op, FormatText("Initial revision: %s", plan.number.c_str()));
    else if (!rq.quiet)
        OperationOutput(op, FormatText("New revision %s, last revision was %s", plan.number.c_str(),
                                       plan.predecessor->number.c_str()));

    // Author: request, then keyword, then session user. State: request, then keyword, then "Exp".
    // Date: keyword, then the session's current time.
    std::string author = !rq.author.empty() ? rq.author : !keys.author.empty() ? keys.author : s.user;
    std::string state = !rq.state.empty() ? rq.state : !keys.state.empty() ? keys.state : "Exp";
    std::string date = !keys.date.empty() ? keys.date : s.now();
    // All names are checked before anything in the archive is changed. The symbol is checked only
    // when one is given.
    if (!CheckIdentifier(op, s.user) || !CheckIdentifier(op, author) || !CheckIdentifier(op, state) ||
        (!rq.symbol.empty() && !CheckIdentifier(op, rq.symbol)))
        return false;
    // The date must be strictly later than the predecessor's. An equal date is refused too.
    if (plan.predecessor && CompareNumbers(date, plan.predecessor->date) <= 0) {
        OperationError(op, FormatText("Date %s is not later than %s in existing revision %s", date.c_str(),
                                      plan.predecessor->date.c_str(), plan.predecessor->number.c_str()));
        return false;
    }
    std::string log;
    if (!LogMessage(op, rq, plan, log)) return false;
    // Locking implies keeping the working file.
    bool keep = rq.keep || rq.lock;

    std::string old_text;
    if (plan.predecessor) {
        // The predecessor's full text is rebuilt along its path in the tree. It serves both for
        // the identity check and as the base of the new delta.
        if (!RebuildRevision(a, PathTo(a, plan.predecessor), old_text, message)) {
            OperationError(op, message);
            return false;
        }
        if (old_text == work_text) {
            std::string same = FormatText("File %s is identical to revision %s", rq.work_file.c_str(),
                                          plan.predecessor->number.c_str());
            // In quiet mode there is no question, so an identical file is never saved. Either way
            // a declined save returns false, and the working file is still removed unless it is
            // kept.
            bool save = !rq.quiet && Ask((same + " Save anyway?").c_str());
            if (!save) {
                std::string aborted = FormatText("put aborted %s %s erased.", rq.work_file.c_str(), keep ? "not " : "");
                if (rq.quiet) {
                    OperationOutput(op, same);
                    OperationWarning(op, aborted);
                } else {
                    OperationOutput(op, aborted);
                }
                if (!keep) RemoveWorkFile(op);
                return false;
            }
        }
    }

    // A null result is reported as the kMaxRevisions limit. The archive file has not been written
    // at this point.
    Revision* r = LinkNewRevision(a, plan);
    if (!r) {
        OperationError(op, FormatText("Revision %s refused: an archive holds at most %d revisions", plan.number.c_str(),
                                      kMaxRevisions));
        return false;
    }
    r->date = date;
    r->author = author;
    r->state = state;
    if (rq.lock && !LockRevision(op, r)) return false;
    if (!rq.symbol.empty()) {
        // A symbol names one revision only. Any entry with the same name is dropped and the new
        // one is put first.
        auto& symbols = a.symbols;
        symbols.erase(std::remove_if(symbols.begin(), symbols.end(), [&](const CmsSymbol& x) { return x.name == rq.symbol; }),
                      symbols.end());
        symbols.insert(symbols.begin(), CmsSymbol{rq.symbol, r});
    }

    // Putting a binary working file sets the archive's binary flag. Nothing here clears it again.
    if (IsBinaryWorkFile(rq.work_file)) a.binary = 1;
    DeltaText text{plan.number, log, {}};
    if (!plan.predecessor) {
        // A non-blank requested log also becomes the description, but only when the archive is
        // new. An existing archive keeps its description.
        if (!op.archive_exists) a.description = Blank(rq.log) ? std::string() : rq.log;
        text.text = work_text;
        a.texts.insert(a.texts.begin(), std::move(text));
    } else {
        LineList work_lines = SplitLines(work_text), old_lines = SplitLines(old_text);
        auto at = std::find_if(a.texts.begin(), a.texts.end(),
                               [&](const DeltaText& t) { return t.number == plan.predecessor->number; });
        if (plan.place == NewRevisionPlan::Place::Head) {
            // The head keeps the full text; the old head becomes a script back from it.
            at->text = FormatEditScript(DiffLines(work_lines, old_lines), old_lines);
            text.text = work_text;
            a.texts.insert(a.texts.begin(), std::move(text));
        } else {
            // Elsewhere, the new text is a forward script from the predecessor's lines to the new
            // lines. It is inserted just after the predecessor's text.
            text.text = FormatEditScript(DiffLines(old_lines, work_lines), work_lines);
            a.texts.insert(at + 1, std::move(text));
        }
    }
    // This check comes after the texts are built but before writing, so an overlong description
    // leaves the archive file as it was.
    if (a.description.size() >= kDescriptionSize) {
        OperationError(op, "string buffer overflow -- truncating string");
        return false;
    }
    // The new revision must read back as the working file is now, byte for byte, and the
    // predecessor as it was: otherwise the archive and the working file stay as they are.
    ArchiveExpectation expect;
    expect.texts.push_back({plan.number, {}, rq.work_file});
    // The working file is read again rather than reusing work_text.
    if (!ReadWorkFile(op, rq.work_file, expect.texts.back().text)) return false;
    if (plan.predecessor) expect.texts.push_back({plan.predecessor->number, old_text, "it was"});
    if (!WriteArchive(op, expect)) return false;
    LogRevisionOperation(op, "put", r);
    // The working file is removed only after the archive is written and the put is logged.
    if (!keep) RemoveWorkFile(op);
    return true;
}

}  // namespace

bool Put(CmsSession& session, const PutRequest& request) {
    CmsOperation op(session, "put");
    bool ok = RunPut(op, request);
    // The termination line is printed only when not quiet and a user is set. The code is 0 for
    // success and 1 for failure.
    if (!request.quiet && !session.user.empty())
        OperationOutput(op, FormatText("Put command done. Termination code %d", ok ? 0 : 1));
    return ok;
}
