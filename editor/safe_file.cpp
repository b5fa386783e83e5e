#include "editor/safe_file.h"

#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "editor/disk_name.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace fs = std::filesystem;

namespace {

void CannotWrite(const SafeFile* f) { ShowError(FormatText(MessageText(1154), f->target.c_str())); }

bool Rename(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(fs::path(from), fs::path(to), error);
    return !error;
}

// Replacing a file by renaming would get past its read-only mark: honour it here.
bool ReadOnly(const std::string& name) {
    std::error_code error;
    fs::file_status status = fs::status(fs::path(name), error);
    return !error && fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// The bytes reach the disk before the file takes the target's place, so that a crash
// leaves the old file or the new one, never an empty one.
bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0 || std::ferror(file)) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

bool OpenSafeFile(SafeFile* f, const char* target) {
    f->target = OnDiskName(target);
    f->temporary = f->target + "~tmp";
    if (ReadOnly(f->target)) {
        CannotWrite(f);
        return false;
    }
    f->file = std::fopen(f->temporary.c_str(), "wb");
    if (!f->file) {
        CannotWrite(f);
        return false;
    }
    return true;
}

bool WriteSafeFile(SafeFile* f, const char* bytes, size_t n) {
    if (n == 0 || std::fwrite(bytes, 1, n, f->file) == n) return true;
    ShowErrorId(1155);
    return false;
}

bool CommitSafeFile(SafeFile* f, const std::string& backup) {
    bool written = FlushToDisk(f->file);
    written = std::fclose(f->file) == 0 && written;
    f->file = nullptr;
    if (!written) {
        ShowErrorId(1155);
        AbandonSafeFile(f);
        return false;
    }
    std::error_code error;
    // The new file keeps the permissions of the one it replaces.
    fs::file_status old = fs::status(fs::path(f->target), error);
    if (!error && fs::exists(old)) fs::permissions(fs::path(f->temporary), old.permissions(), error);
    bool backed_up = false;
    if (!backup.empty() && backup != f->target && fs::exists(fs::path(f->target), error)) {
        fs::remove(fs::path(backup), error);
        backed_up = Rename(f->target, backup);
    }
    if (!Rename(f->temporary, f->target)) {
        if (backed_up) Rename(backup, f->target);
        CannotWrite(f);
        AbandonSafeFile(f);
        return false;
    }
    return true;
}

void AbandonSafeFile(SafeFile* f) {
    if (f->file) std::fclose(f->file);
    f->file = nullptr;
    std::error_code error;
    fs::remove(fs::path(f->temporary), error);
}
