/*
 * Shared CMS file rules and primitives. It fixes where the CMS directory, the log, the log lock
 * and each archive's semaphore file lie. CreateNewFile creates a file only if it does not yet
 * exist, which serves as a cross-process lock. AppendLogLine appends one line to the shared log
 * while holding a lock file. Directory paths and user names are compared ignoring case.
 */
#include "cms/cms_session.h"

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <thread>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cms/text_file.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace fs = std::filesystem;

// With a sleep of lock_wait_ms between tries and none after the last, a busy lock is waited on for
// up to 49 sleeps.
constexpr int kLogLockTries = 50;

std::string DefaultCmsDirectory(const std::string& project_dir) { return JoinPath(project_dir, "CMS"); }

std::string LogFilePath(const CmsSession& s) { return JoinPath(s.cms_dir, "LOGFILE.LOG"); }
std::string LogLockPath(const CmsSession& s) { return JoinPath(s.cms_dir, "_LOGFILE.LO_"); }

// The semaphore sits beside the archive with the name wrapped in underscores, e.g. "CMS/main.c"
// gives "CMS/_main.c_".
std::string SemaphorePath(const std::string& archive_path) {
    return JoinPath(DirectoryPart(archive_path), "_" + FileNamePart(archive_path) + "_");
}

bool CreateNewFile(const std::string& path, const std::string& contents) {
#ifdef _WIN32
    // The exclusive flag makes test-and-create one step, so only one caller can succeed; binary
    // mode keeps the text as given.
    int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, 0666);
#else
    int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
#endif
    if (fd < 0) return false;
    bool ok = write(fd, contents.data(), unsigned(contents.size())) == int(contents.size());
    // errno is saved before close can change it; on failure the partial file is removed and errno
    // is restored for the caller, with EIO when nothing was recorded.
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (!ok) {
        std::error_code ec;
        fs::remove(path, ec);
        errno = error ? error : EIO;
    }
    return ok;
}

bool AppendLogLine(const CmsSession& s, const std::string& line) {
    std::string lock = LogLockPath(s);
    bool held = false;
    for (int i = 0; i < kLogLockTries && !held; ++i) {
        held = CreateNewFile(lock, s.user + "\n");
        if (held) break;
        int error = errno;
        // An existing file or EEXIST means someone holds the lock, so the loop waits; any other
        // failure gives up at once.
        if (error != EEXIST && !FileExists(lock)) {  // not held by anyone: the disk or directory failed
            ShowError(FormatText("Impossible to create the log lock file %s: %s. No log", lock.c_str(), strerror(error)));
            return false;
        }
        if (i + 1 < kLogLockTries) std::this_thread::sleep_for(std::chrono::milliseconds(s.lock_wait_ms));
    }
    if (!held) {
        ShowError("Log file locked. No log");
        return false;
    }
    std::string path = LogFilePath(s), text = ToDiskText(line + "\n");
    FILE* f = fopen(path.c_str(), "ab");
    // The flush runs while the lock is held, so a write error is found before the lock is
    // released.
    bool ok = f && fwrite(text.data(), 1, text.size(), f) == text.size() && fflush(f) == 0;
    int error = ok ? 0 : errno;
    if (f && fclose(f) != 0 && ok) ok = false, error = errno;
    std::error_code ec;
    // The lock is removed whether or not the write succeeded.
    fs::remove(lock, ec);
    if (!ok) ShowError(FormatText("Impossible to write in the log file %s: %s. No log", path.c_str(), strerror(error)));
    return ok;
}

static std::string FoldedAbsolute(const std::string& p) {
    std::error_code ec;
    // Dot segments are resolved even when the end of the path does not exist; if that fails, the
    // path is used as given.
    std::string s = fs::weakly_canonical(fs::absolute(p, ec), ec).generic_string();
    if (s.empty()) s = p;
    // Slashes are unified and letters lowered, so "C:\\Proj\\CMS\\" and "c:/proj/cms" both become
    // "c:/proj/cms".
    for (char& c : s) c = c == '\\' ? '/' : char(tolower(static_cast<unsigned char>(c)));
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool SameDirectory(const std::string& a, const std::string& b) { return FoldedAbsolute(a) == FoldedAbsolute(b); }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
