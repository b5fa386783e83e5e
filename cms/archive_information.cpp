/*
 * Gathers everything the CMS dialogs show about one archive. The "log" operation must begin
 * successfully first. The archive's locks and symbolic names are then turned into display lines,
 * and its revisions are listed by ListRevisions; if that listing fails, the failure is reported
 * through the operation.
 */
#include "cms/archive_information.h"

#include "cms/cms_operation.h"
#include "shell/format_buffer.h"

bool ReadArchiveInformation(CmsSession& session, const std::string& work_file, ArchiveInformation& info) {
    CmsOperation op(session, "log");
    if (!BeginOperation(op, work_file, ArchiveNeed::MustExist, Semaphore::MustBeFree)) return false;
    const CmsArchive& a = op.archive;
    // Resets every field so that nothing from an earlier call survives.
    info = {};
    info.archive_path = op.archive_path;
    if (a.head) info.head = a.head->number;
    info.default_branch = a.default_branch;
    for (const CmsLock& l : a.locks) info.locks.push_back(FormatText("%s %s", l.user.c_str(), l.revision->number.c_str()));
    info.access = a.access;
    for (const CmsSymbol& s : a.symbols)
        info.symbols.push_back(FormatText("  %s: %s;", s.name.c_str(), s.revision->number.c_str()));
    info.revision_count = DefinedRevisionCount(a);
    info.description = a.description;
    std::string message;
    if (!ListRevisions(op.archive, info.revisions, message)) {
        OperationError(op, message);
        return false;
    }
    return true;
}
