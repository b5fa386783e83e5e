/*
 * Runs CMS operations over lists of modules by calling Get or Put once per module and counting the
 * successes. Each failure asks the user whether to continue, and a refusal ends the loop.
 * ModulesNeedingUpdate gets each module's newest revision into a fresh temporary file, compares
 * its lines with the working file, and then removes the temporary file. NewestRevision reads only
 * the signature and the head entry that follows it, so it does not parse the whole archive.
 */
#include "cms/project_revisions.h"

#include <cstdio>
#include <filesystem>

#include "cms/archive.h"
#include "cms/diff.h"
#include "cms/revision_ops.h"
#include "cms/text_file.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// The head entry is looked for only in this many characters after the signature.
constexpr size_t kHeadLineSize = 80;

// The request is taken by value, so forcing quiet and overwrite changes only this copy. The result
// is true when the caller should go on: either after a success, which also adds one to got, or
// when the user agrees to continue past a failure.
bool GetOrAsk(CmsSession& session, GetRequest request, const std::string& module, int& got) {
    request.quiet = true;
    request.overwrite = true;
    if (Get(session, request)) {
        ++got;
        return true;
    }
    return Ask(FormatText("Error getting %s. Continue?", module.c_str()));
}

// Tries morla_<module>_0.tmp, then _1, and so on in the system temp directory, and returns the
// first name that does not exist. The file is not created here.
std::string TempName(const std::string& module) {
    std::string dir = std::filesystem::temp_directory_path().string();
    for (int i = 0;; ++i) {
        std::string name = JoinPath(dir, FormatText("morla_%s_%d.tmp", module.c_str(), i));
        if (!FileExists(name)) return name;
    }
}

}  // namespace

bool NewestRevision(const std::string& archive_path, std::string& number, std::string& message) {
    std::string text;
    ReadTextFile(archive_path, text);
    std::string_view signature = kCmsSignature;
    if (!std::string_view(text).starts_with(signature)) {
        message = FormatText("Incorrect signature in file %s", archive_path.c_str());
        return false;
    }
    std::string head = text.substr(signature.size(), kHeadLineSize);
    if (!head.starts_with("Head")) {
        message = "Missing signature";
        return false;
    }
    // Blanks after "Head" are skipped. For example, "Head   1.4;" gives start at '1', end at ';'
    // and the number "1.4". With no ';' among the characters read, the number runs to the end of
    // head. With nothing after the blanks, the number is empty and the call still succeeds.
    size_t start = head.find_first_not_of(" \t", 4);
    size_t end = head.find(';', start == std::string::npos ? head.size() : start);
    number = start == std::string::npos ? "" : head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

int GetRelease(CmsSession& session, const Release& release) {
    int got = 0;
    for (const std::string& entry : release.files) {
        GetRequest rq;
        // An entry that cannot be split is taken whole as the work file, and the request's
        // revision is left unset.
        if (!SplitReleaseEntry(entry, rq.work_file, rq.revision)) rq.work_file = entry;
        if (!GetOrAsk(session, rq, rq.work_file, got)) break;
    }
    return got;
}

int GetAllModules(CmsSession& session, const std::vector<std::string>& modules, const std::string& target_dir) {
    int got = 0;
    for (const std::string& module : modules) {
        GetRequest rq;
        // Only the file-name part is used, both for the archive and for the name inside
        // target_dir, so modules with the same name in different directories are written to one
        // output.
        rq.work_file = FileNamePart(module);
        rq.output = JoinPath(target_dir, rq.work_file);
        if (!GetOrAsk(session, rq, module, got)) break;
    }
    return got;
}

std::vector<std::string> ModulesNeedingUpdate(CmsSession& session, const std::vector<std::string>& modules,
                                              const std::function<void(const std::string&)>& progress, bool& stopped) {
    std::vector<std::string> found;
    stopped = false;
    for (const std::string& module : modules) {
        std::string name = FileNamePart(module);
        if (progress) progress(name);
        std::string work = JoinPath(session.work_dir, name);
        if (!FileExists(work)) {
            // Answering yes skips the module without listing it. Answering no sets stopped and
            // returns the modules found so far.
            if (Ask(FormatText("File %s doesn't exist. Continue?", name.c_str()))) continue;
            stopped = true;
            break;
        }
        // A module with no archive is listed, so that putting it creates the archive.
        if (!FileExists(JoinPath(session.cms_dir, name))) {
            found.push_back(name);
            continue;
        }
        GetRequest rq;
        rq.work_file = name;
        rq.output = TempName(name);
        rq.quiet = true;
        rq.overwrite = true;
        std::string newest, current;
        // A failed get or read counts as a difference. Otherwise the texts are compared as split
        // lines, and an empty diff means they are equal.
        bool differs = !Get(session, rq) || !ReadTextFile(rq.output, newest) || !ReadTextFile(work, current) ||
                       !DiffLines(SplitLines(newest), SplitLines(current)).empty();
        // The temporary copy is removed whatever the outcome.
        std::remove(rq.output.c_str());
        if (differs) found.push_back(name);
    }
    return found;
}

int PutModules(CmsSession& session, const std::vector<std::string>& modules) {
    int put = 0;
    for (const std::string& module : modules) {
        PutRequest rq;
        rq.work_file = FileNamePart(module);
        rq.keep = true;
        rq.quiet = true;
        // The log is built again for each module, so each one gets the time of its own put.
        rq.log = FormatText("Saved by %s  %s.", session.user.c_str(), session.now().c_str());
        if (Put(session, rq)) ++put;
        else if (!Ask(FormatText("Error putting %s. Continue?", rq.work_file.c_str()))) break;
    }
    return put;
}

std::vector<std::pair<std::string, std::string>> ModulesWithRevisions(CmsSession& session,
                                                                        const std::vector<std::string>& modules) {
    std::vector<std::pair<std::string, std::string>> listed;
    for (const std::string& module : modules) {
        std::string name = FileNamePart(module), archive = JoinPath(session.cms_dir, name), number, message;
        // Modules without an archive are skipped silently. Those whose head cannot be read are
        // reported and left out.
        if (!FileExists(archive)) continue;
        if (NewestRevision(archive, number, message)) listed.emplace_back(name, number);
        else ShowError(message.c_str());
    }
    return listed;
}
