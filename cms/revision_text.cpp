/*
 * Reads one revision's text inside a "look" operation, by normalising the number, finding the path
 * to the revision and rebuilding its text along that path. Also gives the name a got revision is
 * written under beside its working file.
 */
#include "cms/revision_text.h"

#include "cms/cms_operation.h"
#include "cms/revision_tree.h"

bool ReadRevisionText(CmsSession& session, const std::string& work_file, const std::string& revision,
                      std::string& text) {
    CmsOperation op(session, "look");
    // The archive must exist and the semaphore must be free; on failure this returns false without
    // a report of its own.
    if (!BeginOperation(op, work_file, ArchiveNeed::MustExist, Semaphore::MustBeFree)) return false;
    std::string number, message;
    RevisionPath path;
    if (!NormaliseNumber(op.archive, revision, number, message) ||
        !LookupRevision(op.archive, number, {}, path, message) || !RebuildRevision(op.archive, path, text, message)) {
        OperationError(op, message);
        return false;
    }
    return true;
}

// Only the last period counts, so "a.b.c" gives "a.b_1.2.c"; a period first, as in ".profile",
// counts as no extension and gives ".profile_1.3".
std::string RevisionFileName(const std::string& work_file, const std::string& revision) {
    size_t dot = work_file.rfind('.');
    if (dot == std::string::npos || dot == 0) return work_file + "_" + revision;
    return work_file.substr(0, dot) + "_" + revision + work_file.substr(dot);
}
