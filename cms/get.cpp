/*
 * Carries out a get: takes the archive semaphore only when the lock state changes, selects a
 * revision, optionally locks or unlocks it, rebuilds its text and writes it to the work file or
 * the chosen output. The archive is written back only for a lock change, and before the output
 * file. Get wraps the run and prints its return code.
 */
#include <filesystem>

#include "cms/cms_operation.h"
#include "cms/lock_ops.h"
#include "cms/revision_ops.h"
#include "cms/revision_tree.h"
#include "cms/uuencode.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// The revision of the first lock held by user, or null when the user holds none.
Revision* UsersLock(CmsArchive& a, const std::string& user) {
    for (const CmsLock& l : a.locks)
        if (l.user == user) return l.revision;
    return nullptr;
}

bool RunGet(CmsOperation& op, const GetRequest& rq) {
    CmsSession& s = op.session;
    bool changes_locks = rq.lock || rq.unlock;
    if (!BeginOperation(op, rq.work_file, ArchiveNeed::MustExist, changes_locks ? Semaphore::Take : Semaphore::MustBeFree))
        return false;
    CmsArchive& a = op.archive;
    std::string output = rq.output.empty() ? rq.work_file : rq.output;
    std::string output_path = WorkFilePath(op, output);
    if (!rq.quiet) OperationOutput(op, FormatText("%s becomes %s", op.archive_path.c_str(), output.c_str()));
    if (!a.head) {
        OperationError(op, "No revisions present. 'Get' stopped");
        return false;
    }
    std::string number, message;
    if (!NormaliseNumber(a, rq.revision, number, message)) {
        OperationError(op, message);
        return false;
    }
    // With no revision asked for, unlocking picks the revision this user has locked, and anything
    // else falls back to the default branch.
    if (number.empty() && rq.unlock)
        if (Revision* mine = UsersLock(a, s.user)) number = mine->number;
    if (number.empty()) number = a.default_branch;
    RevisionPath path;
    if (!LookupRevision(a, number, {rq.date, rq.author, rq.state}, path, message)) {
        // Quiet mode counts the error without showing a message.
        if (!rq.quiet) OperationError(op, message);
        else ++op.errors;
        return false;
    }
    Revision* r = path.back();
    if (rq.lock && !LockRevision(op, r)) return false;
    if (rq.unlock && !UnlockRevision(op, r)) return false;
    OperationOutput(op, FormatText("revision %s%s", r->number.c_str(), rq.lock ? " (locked)" : rq.unlock ? " (unlocked)" : ""));

    if (!rq.overwrite && !s.replace_output && FileExists(output_path)) {
        // In quiet mode an existing output is never replaced unless overwrite or replace_output
        // allows it.
        if (rq.quiet || !Ask(FormatText("%s exists already. Erase it?", output.c_str()))) return false;
    }
    std::string text;
    if (!RebuildRevision(a, path, text, message)) {
        OperationError(op, message);
        return false;
    }
    std::string error, bytes;
    if (a.binary && !UuDecode(text, bytes, message)) {  // before the locks change: a failed get changes nothing
        OperationError(op, message);
        return false;
    }
    if (changes_locks) {
        ArchiveExpectation expect;
        // The rebuilt text is handed to WriteArchive as the expected text of this revision.
        expect.texts.push_back({r->number, text, "it was"});
        if (!WriteArchive(op, expect)) return false;
    }
    if (!(a.binary ? ReplaceFileBytes(output_path, bytes, error) : ReplaceFileAtomically(output_path, text, error))) {
        OperationError(op, FormatText("Creation of %s impossible. Look at %s", output.c_str(), error.c_str()));
        return false;
    }
    LogRevisionOperation(op, "get", r);
    return true;
}

}  // namespace

bool Get(CmsSession& session, const GetRequest& request) {
    CmsOperation op(session, "get");
    bool ok = RunGet(op, request);
    // The return code line is printed only when not quiet and a user is known: 0 on success, 1 on
    // failure.
    if (!request.quiet && !session.user.empty()) OperationOutput(op, FormatText("'GET' done. return code %d", ok ? 0 : 1));
    return ok;
}
