/*
 * Carries one CMS command over one archive file. BeginOperation checks the user and the names,
 * creates or tests the archive's semaphore file, reads the archive and checks its access list.
 * WriteArchive formats the archive, parses that text again and checks the expected revisions. Only
 * then does it replace the file in one step. Errors are shown, logged and counted in op.errors.
 * The CmsOperation destructor removes the semaphore only when this operation created it, so every
 * early return still releases it.
 */
#include "cms/cms_operation.h"

#include <filesystem>

#include "cms/revision_number.h"
#include "cms/revision_tree.h"
#include "cms/semaphore.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace fs = std::filesystem;

namespace {

// Log lines read "kind text user", e.g. "error Incorrect CMS file name" followed by the login.
void Log(CmsOperation& op, const char* kind, const std::string& text) {
    AppendLogLine(op.session, FormatText("%s %s %s", kind, text.c_str(), op.session.user.c_str()));
}

// Takes the semaphore, or for an operation that only reads checks that there is none. A
// semaphore whose program has ended on this machine is offered to the user to break.
bool ClaimSemaphore(CmsOperation& op, Semaphore semaphore, bool may_break = true) {
    CmsSession& s = op.session;
    std::string sem = SemaphorePath(op.archive_path);
    // CreateNewFile fails when the file exists, so two programs can never both take the semaphore;
    // holds_semaphore tells the destructor to remove it.
    if (semaphore == Semaphore::Take && CreateNewFile(sem, ToDiskText(SemaphoreText(s, op.archive_path)))) {
        op.holds_semaphore = true;
        return true;
    }
    // A read-only operation passes when no semaphore exists and creates none; for Take, a missing
    // file here means the creation failed for another reason.
    if (!FileExists(sem)) {
        if (semaphore == Semaphore::MustBeFree) return true;
        OperationError(op, FormatText("Impossible to create the temporary CMS file %s", sem.c_str()));
        return false;
    }
    std::string text;
    ReadTextFile(sem, text);
    SemaphoreHolder holder = ParseSemaphore(text);
    std::string in_use = InUseMessage(op.archive_path, holder);
    // The retry passes may_break false, so breaking is offered at most once and the recursion
    // stops after one level.
    if (may_break && HolderHasEnded(s, holder) &&
        Ask(FormatText("%s, but that program (process %lu) has ended.\nBreak the semaphore and go on?",
                       in_use.c_str(), holder.process))) {
        std::error_code ec;
        fs::remove(sem, ec);
        AppendLogLine(s, FormatText("semaphore %s of %s since %s broken by %s", sem.c_str(), holder.user.c_str(),
                                    holder.date.c_str(), s.user.c_str()));
        // If another program took the semaphore in the meantime, the second attempt reports it as
        // in use without asking.
        return ClaimSemaphore(op, semaphore, false);
    }
    OperationError(op, in_use);
    return false;
}

// The revisions of the new archive that must read back as expected, in a parsed copy.
bool ReadsBack(CmsOperation& op, CmsArchive& copy, const ArchiveExpectation& expect) {
    const char* archive = op.archive_path.c_str();
    std::string message, text;
    for (const ExpectedText& e : expect.texts) {
        Revision* r = FindRevision(copy, e.number);
        // Each expected revision is rebuilt from the parsed copy and must match byte for byte; a
        // missing revision fails the same way.
        if (!r || !RebuildRevision(copy, PathTo(copy, r), text, message) || text != e.text) {
            OperationError(op, FormatText("Revision %s would not read back as %s. %s unchanged.", e.number.c_str(),
                                          e.source.c_str(), archive));
            return false;
        }
    }
    if (!expect.every_revision) return true;
    size_t seen = 0;
    std::string changed;
    // The walk stops at the first revision with no expected digest or a different one, and records
    // its number.
    bool whole = ForEveryRevision(copy, [&](Revision* r, const LineList& lines) {
        auto it = expect.digests.find(r->number);
        if (it == expect.digests.end() || it->second != DigestOf(lines)) {
            changed = r->number;
            return false;
        }
        return ++seen, true;
    }, message);
    // seen must equal the digest count, so a revision lost from the copy fails too: with 3 digests
    // and 2 revisions walked, whole is true but 2 ≠ 3.
    if (whole && seen == expect.digests.size()) return true;
    OperationError(op, changed.empty() ? FormatText("%s. %s unchanged.", message.c_str(), archive)
                                       : FormatText("Revision %s would not read back as it was. %s unchanged.",
                                                    changed.c_str(), archive));
    return false;
}

}  // namespace

CmsOperation::~CmsOperation() {
    // Only a semaphore this operation created is removed; a MustBeFree check never deletes another
    // program's file.
    if (!holds_semaphore) return;
    std::string sem = SemaphorePath(archive_path);
    std::error_code ec;
    if (!fs::remove(sem, ec)) ShowError(FormatText("Impossible to find the semaphore file for %s", archive_path.c_str()));
}

void OperationError(CmsOperation& op, const std::string& text) {
    // Only errors are counted; warnings are shown and logged but leave op.errors as it was.
    ++op.errors;
    ShowError(text.c_str());
    Log(op, "error", text);
}

void OperationWarning(CmsOperation& op, const std::string& text) {
    ShowError(text.c_str());
    Log(op, "warn", text);
}

void OperationOutput(CmsOperation& op, const std::string& line) { op.session.output.push_back(line); }

std::string WorkFilePath(const CmsOperation& op, const std::string& name) {
    // A name counts as absolute if it starts with a slash or backslash, or has a drive colon as
    // its second character; "sub\\a.c" is joined to work_dir.
    bool absolute = name.starts_with('/') || name.starts_with('\\') || (name.size() > 1 && name[1] == ':');
    return absolute ? name : JoinPath(op.session.work_dir, name);
}

bool BeginOperation(CmsOperation& op, const std::string& work_file, ArchiveNeed need, Semaphore semaphore) {
    CmsSession& s = op.session;
    // An empty user means no login was obtained; the operation fails without a message.
    if (s.user.empty()) return false;
    std::string title = "Command: '" + op.name + "':";
    // The title is padded with dashes to 70 characters, e.g. "Command: 'put':" (15 characters)
    // gets 55 dashes.
    if (title.size() < 70) title.append(70 - title.size(), '-');
    OperationOutput(op, title);
    op.work_file = work_file;
    if (work_file.find('$') != std::string::npos) {
        OperationError(op, FormatText("CMS file name may not contain %c", '$'));
        return false;
    }
    // The archive path is cms_dir joined with this name, so only a bare file name is accepted.
    if (work_file.empty() || work_file.find_first_of("/\\:") != std::string::npos) {
        OperationError(op, "Incorrect CMS file name");
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(WorkFilePath(op, work_file), ec)) {
        OperationError(op, FormatText("Directory %s ignored", work_file.c_str()));
        return false;
    }
    // The working file and the archive share a name, so the same directory would make them the
    // same file.
    if (SameDirectory(s.cms_dir, s.work_dir)) {
        OperationError(op, "Cms directory should be different from current directory");
        return false;
    }
    op.archive_path = JoinPath(s.cms_dir, work_file);
    op.archive.path = op.archive_path;
    // When the archive must exist, a missing CMS directory is reported as the missing archive
    // rather than offered for creation.
    if (!fs::is_directory(s.cms_dir, ec)) {
        if (need == ArchiveNeed::MustExist) {
            OperationError(op, FormatText("File %s not found!", op.archive_path.c_str()));
            return false;
        }
        if (!Ask("Cms directory does not exist. Create it?")) return false;
        if (!fs::create_directories(s.cms_dir, ec)) {
            OperationError(op, FormatText("Directory %s doesn't exist", s.cms_dir.c_str()));
            return false;
        }
    }
    // The semaphore is claimed before the existence test and the read, so the archive cannot
    // change between reading and writing.
    if (!ClaimSemaphore(op, semaphore)) return false;
    op.archive_exists = FileExists(op.archive_path);
    if (!op.archive_exists) {
        if (need == ArchiveNeed::MustExist) {
            OperationError(op, FormatText("File %s not found!", op.archive_path.c_str()));
            return false;
        }
        // A new archive leaves archive_exists false and the semaphore held, ready for the first
        // write.
        return true;
    }
    ArchiveReadResult read = ReadArchiveFile(op.archive);
    for (const ArchiveProblem& p : read.problems) {
        // A positive line number is added to the location; otherwise only the archive path is
        // given.
        std::string where = p.line > 0 ? FormatText(" (%s, line %d)", op.archive_path.c_str(), p.line)
                                       : FormatText(" (%s)", op.archive_path.c_str());
        if (p.error) OperationError(op, p.text + where);
        else OperationWarning(op, p.text + where);
    }
    // Reported problems stop the operation only when the reader marks the result unusable.
    if (!read.usable) return false;
    // An empty access list admits every user; otherwise the login must match an entry, ignoring
    // case.
    if (!op.archive.access.empty()) {
        bool listed = false;
        for (const std::string& u : op.archive.access) listed = listed || SameNameIgnoringCase(u, s.user);
        if (!listed) {
            OperationError(op, FormatText("User %s not on the access list", s.user.c_str()));
            return false;
        }
    }
    return true;
}

bool WriteArchive(CmsOperation& op, const ArchiveExpectation& expect) {
    std::string text = FormatArchive(op.archive);
    CmsArchive check;
    check.path = op.archive_path;
    ArchiveReadResult back = ParseArchive(text, check);
    // Comparing revision counts catches revisions that formatting dropped even when the text still
    // parses.
    if (!back.usable || DefinedRevisionCount(check) != DefinedRevisionCount(op.archive)) {
        OperationError(op, back.problems.empty() ? std::string("Internal error: the new CMS file would not read back")
                                                 : back.problems.front().text);
        return false;
    }
    if (!ReadsBack(op, check, expect)) return false;
    std::string error, kept;
    if (!ReplaceFileAtomically(op.archive_path, text, error, &kept)) {
        // A non-empty kept names the complete temporary file left behind, so the new text is not
        // lost.
        if (!kept.empty())
            OperationError(op, FormatText("Impossible to write in the new CMS file %s. The output is saved in %s",
                                          op.archive_path.c_str(), kept.c_str()));
        else
            OperationError(op, error);
        return false;
    }
    // Write permission is removed after each write; a failure here counts as an error, but the
    // write itself still returns true.
    if (op.session.read_only_archives) {
        std::error_code ec;
        fs::permissions(op.archive_path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove, ec);
        if (ec) OperationError(op, FormatText("Impossible to change %s to read-only mode", op.archive_path.c_str()));
    }
    return true;
}

void LogRevisionOperation(CmsOperation& op, const char* what, Revision* r) {
    int two = 0, longer = 0;
    // Counts the revisions on the path to r whose number has a FieldCount of 2, and those with
    // more fields.
    for (Revision* p : PathTo(op.archive, r)) (FieldCount(p->number) == 2 ? two : longer)++;
    // Line layout: operation, revision number padded to 10 and "r", the two path counts as "b" and
    // "f", the total of defined revisions as "t", revision date "c", current time "o", user,
    // archive file name.
    AppendLogLine(op.session, FormatText("%s %10sr %3db %3df %3dt %sc %so %s %s", what, r->number.c_str(), two, longer,
                                         DefinedRevisionCount(op.archive), r->date.c_str(), op.session.now().c_str(),
                                         op.session.user.c_str(), FileNamePart(op.archive_path).c_str()));
}
