#pragma once
// The state of one CMS operation from its start to its end: the open archive, its
// semaphore file and the error count. The destructor is the clean-up every exit runs.
#include <string>
#include <vector>

#include "cms/archive.h"
#include "cms/cms_session.h"
#include "cms/revision_tree.h"

struct CmsOperation {
    CmsSession& session;
    std::string name;  // "put", "get", ...
    std::string work_file;
    std::string archive_path;
    CmsArchive archive;
    bool archive_exists = false;
    int errors = 0;
    bool holds_semaphore = false;

    CmsOperation(CmsSession& s, const char* operation) : session(s), name(operation) {}
    ~CmsOperation();
    CmsOperation(const CmsOperation&) = delete;
    CmsOperation& operator=(const CmsOperation&) = delete;
};

// Error box, "error" line in the log, counted.
void OperationError(CmsOperation& op, const std::string& text);
void OperationWarning(CmsOperation& op, const std::string& text);
void OperationOutput(CmsOperation& op, const std::string& line);

enum class ArchiveNeed { MayBeNew, MustExist };
enum class Semaphore { Take, MustBeFree };

// Checks the user and the names, takes the semaphore (with an atomic create-new, before the
// archive is read), reads the archive and checks the access list.
bool BeginOperation(CmsOperation& op, const std::string& work_file, ArchiveNeed need, Semaphore semaphore);

// What the new archive must give back before it may replace the old one.
struct ExpectedText {
    std::string number;  // a revision
    std::string text;    // its whole text
    std::string source;  // where the text came from, for the message: a file name, "it was"
};
struct ArchiveExpectation {
    std::vector<ExpectedText> texts;
    bool every_revision = false;  // and then the tree holds exactly these revisions, unchanged:
    RevisionDigests digests;
};

// Writes the archive through a complete temporary file in the CMS directory after
// checking that what is written reads back, with the expected texts; the old archive is
// replaced only then.
bool WriteArchive(CmsOperation& op, const ArchiveExpectation& expect = {});

// The "put"/"get"/"lock"/"unlock"/"del" line of the log for revision r.
void LogRevisionOperation(CmsOperation& op, const char* what, Revision* r);

// A name in the working directory; an absolute path (a get into another directory) as it is.
std::string WorkFilePath(const CmsOperation& op, const std::string& name);
