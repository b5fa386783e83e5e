/*
 * Writes a change into a file by rebuilding it through the RewriteFiles operations, which the
 * caller supplies. The original is opened and read sequentially while a temporary file beside it
 * receives the bytes before the position, the new bytes and the bytes after the replaced ones; the
 * replaced bytes are read and dropped. After the temporary file is flushed, closed and given the
 * original's attributes, the original is renamed aside, to the backup name or to a free ".~N"
 * name, and the temporary file is renamed into its place. Failures before the swap remove the
 * temporary file and leave the original untouched.
 */
#include "tools/binary_rewrite.h"

#include <algorithm>

#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr size_t kCopyBlock = 256 * 1024;

void CannotWrite(const std::string& path) { ShowError(FormatText("Impossible to open %s for writing!", path.c_str())); }
void InUse(const std::string& path) {
    ShowError(FormatText("%s is open in another program: it was not changed", path.c_str()));
}

// Copies n bytes of the original into the temporary file, or reads them past when `keep` is
// false. 0 when done, else the message of what failed.
const char* Copy(RewriteFiles& files, uint64_t n, bool keep, std::vector<uint8_t>* block) {
    while (n) {
        size_t want = static_cast<size_t>(std::min<uint64_t>(n, block->size()));
        size_t got = files.ReadOriginal(block->data(), want);
        if (got == 0) return "Read error in %s";
        if (keep && !files.WriteTemporary(block->data(), got)) return "Write error. Is the disk full?";
        n -= got;
    }
    return nullptr;
}

// A name beside the file that no file has yet, for the old file while the new one moves in.
std::string AsideName(RewriteFiles& files, const std::string& path) {
    for (int i = 0;; ++i) {
        std::string name = path + FormatText(".~%d", i);
        if (!files.Exists(name)) return name;
    }
}

}  // namespace

bool RewriteFile(RewriteFiles& files, const std::string& path, const ByteChange& change, const std::string& backup) {
    uint64_t size = 0;
    switch (files.OpenOriginal(path, &size)) {
        case RewriteFiles::Opened::Ok: break;
        case RewriteFiles::Opened::Missing: FileNotFound(path.c_str()); return false;
        case RewriteFiles::Opened::InUse: InUse(path); return false;
        default: CannotWrite(path); return false;
    }
    // The file may have shrunk since the view read it.
    if (change.position > size) {
        files.CloseOriginal();
        ShowError(FormatText("%s has changed: it is shorter than the change's position", path.c_str()));
        return false;
    }
    std::string temporary;
    if (!files.CreateTemporary(path, &temporary)) {
        files.CloseOriginal();
        CannotWrite(path);
        return false;
    }
    // The count is clamped again against the current size.
    const uint64_t replaced = std::min(change.replaced, size - change.position);
    std::vector<uint8_t> block(kCopyBlock);
    // With size 10, position 4, replaced 2 and 3 new bytes, this copies 4, writes 3, skips 2 and
    // copies 4, giving 11 bytes.
    const char* failure = Copy(files, change.position, true, &block);
    if (!failure && !change.bytes.empty() && !files.WriteTemporary(change.bytes.data(), change.bytes.size()))
        failure = "Write error. Is the disk full?";
    if (!failure) failure = Copy(files, replaced, false, &block);
    if (!failure) failure = Copy(files, size - change.position - replaced, true, &block);
    // The temporary file is closed even after a failure, so it can be removed; an earlier failure
    // keeps its own message.
    if (!files.FlushAndCloseTemporary() && !failure) failure = "Write error. Is the disk full?";
    if (!failure && !files.CopyAttributes(path, temporary)) failure = "Impossible to open %s for writing!";
    files.CloseOriginal();
    if (failure) {
        files.Remove(temporary);
        ShowError(FormatText(failure, path.c_str()));
        return false;
    }
    // The old file moves aside first, so that it is never lost if the new one cannot move in.
    std::string aside = backup.empty() ? AsideName(files, path) : backup;
    // An old backup is removed first, because Rename does not replace an existing file.
    if (!backup.empty() && files.Exists(backup) && !files.Remove(backup)) {
        files.Remove(temporary);
        ShowError(FormatText("Impossible to erase %s", backup.c_str()));
        return false;
    }
    if (!files.Rename(path, aside)) {
        files.Remove(temporary);
        InUse(path);
        return false;
    }
    if (!files.Rename(temporary, path)) {
        // Tries to put the original back under its own name before reporting.
        files.Rename(aside, path);
        files.Remove(temporary);
        CannotWrite(path);
        return false;
    }
    // With no backup requested, the aside copy is deleted only once the new file is in place.
    if (backup.empty()) files.Remove(aside);
    return true;
}
