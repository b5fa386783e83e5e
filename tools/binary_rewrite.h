#pragma once
// Writing a change of the binary viewer back to its file: the bytes before the change, the
// new bytes, then the bytes after the replaced ones, copied into a temporary file beside
// the file, which then takes the file's place. The new file keeps the old one's
// attributes; the old one becomes the backup or is removed.
//
// Promises: nothing is written while another program has the file open (that is
// reported); the temporary file is flushed before it replaces anything and never stays
// behind; on any failure the file is as it was. Every failure is reported here.
//
//     ByteChange c{position, replaced, new_bytes};
//     if (RewriteFile(files, path, c, backup ? BackupName(path) : "")) ... reopen and redraw
//
// The platform supplies the file operations (RewriteFiles); tests supply a fake.
#include <cstdint>
#include <string>
#include <vector>

struct ByteChange {
    uint64_t position = 0;
    uint64_t replaced = 0;  // bytes of the file replaced, from the position
    std::vector<uint8_t> bytes;
};

class RewriteFiles {
public:
    enum class Opened { Ok, Missing, InUse, ReadOnly, Failed };
    virtual ~RewriteFiles() = default;
    // The file for reading, with no other program allowed to open it meanwhile; its size.
    virtual Opened OpenOriginal(const std::string& path, uint64_t* size) = 0;
    virtual size_t ReadOriginal(uint8_t* out, size_t n) = 0;  // sequential; 0 at the end or on error
    virtual void CloseOriginal() = 0;
    // A new, empty file in the directory of `beside`, open for writing; its name.
    virtual bool CreateTemporary(const std::string& beside, std::string* name) = 0;
    virtual bool WriteTemporary(const uint8_t* bytes, size_t n) = 0;
    // Flushes the temporary file to the disk and closes it.
    virtual bool FlushAndCloseTemporary() = 0;
    virtual bool CopyAttributes(const std::string& from, const std::string& to) = 0;
    // Renames without replacing an existing file.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;  // also a read-only file
    virtual bool Exists(const std::string& path) = 0;
};

// The whole rewrite; `backup` empty means no backup. False after a reported failure.
bool RewriteFile(RewriteFiles& files, const std::string& path, const ByteChange& change, const std::string& backup);
