/*
 * Win32RewriteFiles carries out the file steps of RewriteFile on Win32 handles, and
 * RewriteBinaryFile passes one to it with the path, the change and, when a backup is wanted, the
 * name from BackupName. The object holds two handles. One is for the original, opened for reading
 * without sharing so that no other program can open it during the copy. The other is for a
 * temporary file created beside it, which is written, flushed and closed before attributes are
 * copied and names moved with MoveFileA. The destructor closes whichever handle is still open, so
 * a rewrite that stops partway leaves none behind.
 */
#include "tools/binary_rewrite_w32.h"

#include <windows.h>

#include "editor/text_document.h"

namespace {

class Win32RewriteFiles : public RewriteFiles {
public:
    // CloseOriginal resets original_ after closing it, so calling it here is harmless when it
    // already ran.
    ~Win32RewriteFiles() override {
        CloseOriginal();
        if (temporary_ != INVALID_HANDLE_VALUE) CloseHandle(temporary_);
    }

    // Attributes are checked before opening so that a missing or read-only file gets its own
    // result instead of Failed; on Ok, *size holds the length from GetFileSizeEx.
    Opened OpenOriginal(const std::string& path, uint64_t* size) override {
        DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return Opened::Missing;
        if (attributes & FILE_ATTRIBUTE_READONLY) return Opened::ReadOnly;
        // No sharing: while the copy runs no other program may open the file.
        original_ = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        // Sharing and lock violations both mean another process holds the file, reported as InUse;
        // any other open error is Failed.
        if (original_ == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_LOCK_VIOLATION ? Opened::InUse
                                                                                                         : Opened::Failed;
        LARGE_INTEGER s;
        // On this failure original_ stays open until CloseOriginal or the destructor releases it.
        if (!GetFileSizeEx(original_, &s)) return Opened::Failed;
        *size = static_cast<uint64_t>(s.QuadPart);
        return Opened::Ok;
    }

    size_t ReadOriginal(uint8_t* out, size_t n) override {
        DWORD got = 0;
        // Gives the count actually read; a failed ReadFile also yields 0, the same as end of file.
        return ReadFile(original_, out, static_cast<DWORD>(n), &got, nullptr) ? got : 0;
    }

    void CloseOriginal() override {
        if (original_ != INVALID_HANDLE_VALUE) CloseHandle(original_);
        original_ = INVALID_HANDLE_VALUE;
    }

    bool CreateTemporary(const std::string& beside, std::string* name) override {
        // The temporary goes in the target's own directory ("C:\data\a.bin" gives "C:\data"), so
        // the later MoveFileA stays on one volume; a bare name uses ".".
        size_t slash = beside.find_last_of("\\/");
        std::string directory = slash == std::string::npos ? "." : beside.substr(0, slash);
        char made[MAX_PATH];
        // With unique 0, GetTempFileNameA creates an empty file under a new "mrb" name, which is
        // why the failure branch below deletes it.
        if (!GetTempFileNameA(directory.c_str(), "mrb", 0, made)) return false;
        temporary_ = CreateFileA(made, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (temporary_ == INVALID_HANDLE_VALUE) {
            DeleteFileA(made);
            return false;
        }
        *name = made;
        return true;
    }

    bool WriteTemporary(const uint8_t* bytes, size_t n) override {
        DWORD written = 0;
        // A short write counts as failure even when WriteFile itself succeeds.
        return WriteFile(temporary_, bytes, static_cast<DWORD>(n), &written, nullptr) && written == n;
    }

    bool FlushAndCloseTemporary() override {
        // The handle is closed even when the flush fails and reset either way, so the destructor
        // never closes it twice; true only if both steps succeeded.
        bool ok = FlushFileBuffers(temporary_) != 0;
        ok = CloseHandle(temporary_) && ok;
        temporary_ = INVALID_HANDLE_VALUE;
        return ok;
    }

    bool CopyAttributes(const std::string& from, const std::string& to) override {
        DWORD attributes = GetFileAttributesA(from.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && SetFileAttributesA(to.c_str(), attributes);
    }

    bool Rename(const std::string& from, const std::string& to) override { return MoveFileA(from.c_str(), to.c_str()); }

    bool Remove(const std::string& path) override {
        // Attributes are cleared first because DeleteFileA refuses a read-only file; the result of
        // that reset is not checked.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        return DeleteFileA(path.c_str());
    }

    bool Exists(const std::string& path) override { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

private:
    HANDLE original_ = INVALID_HANDLE_VALUE, temporary_ = INVALID_HANDLE_VALUE;
};

}  // namespace

bool RewriteBinaryFile(const std::string& path, const ByteChange& change, bool backup) {
    Win32RewriteFiles files;
    // An empty backup name asks RewriteFile for no backup.
    return RewriteFile(files, path, change, backup ? BackupName(path) : std::string());
}
