/*
 * Moves whole files between disk and memory: reading turns CR LF into LF, SplitLines and JoinLines
 * convert between text and views into it, and replacing writes the bytes to a flushed temporary
 * beside the target before renaming it over, so a failure leaves the old file as it was.
 */
#include "cms/text_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "editor/disk_name.h"

namespace fs = std::filesystem;

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    char block[65536];
    size_t n;
    while ((n = fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
    // ferror tells a read error apart from the end of the file, since both make fread return 0.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    text.clear();
    std::string raw;
    if (!ReadFileBytes(path, raw)) return false;
    text.reserve(raw.size());
    size_t start = 0;
    // Each piece stops just before the CR of a CR LF and the next piece begins at its LF, so
    // "a\r\nb" becomes "a\nb"; a lone CR is kept.
    for (size_t cr; (cr = raw.find("\r\n", start)) != std::string::npos; start = cr + 1) text.append(raw, start, cr - start);
    text.append(raw, start, std::string::npos);
    return true;
}

LineList SplitLines(std::string_view text) {
    LineList lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without LF runs to the end of the text; empty text gives no lines at all.
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string JoinLines(const LineList& lines) {
    size_t total = 0;
    for (auto l : lines) total += l.size();
    std::string text;
    text.reserve(total);
    for (auto l : lines) text.append(l);
    return text;
}

std::string ToDiskText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

bool WriteDurableFile(const std::string& path, std::string_view bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    // fflush hands the stdio buffer to the system and the commit or fsync below pushes it to the
    // disk, so the bytes are stored before the caller renames the file.
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && fflush(f) == 0;
#ifdef _WIN32
    ok = ok && _commit(_fileno(f)) == 0;
#else
    ok = ok && fsync(fileno(f)) == 0;
#endif
    // fclose runs even after an earlier failure, so the handle is released on every path.
    ok = fclose(f) == 0 && ok;
    return ok;
}

bool ReplaceFileAtomically(const std::string& target, std::string_view text, std::string& error,
                           std::string* kept_temp) {
    return ReplaceFileBytes(target, ToDiskText(text), error, kept_temp);
}

bool ReplaceFileBytes(const std::string& name, std::string_view bytes, std::string& error, std::string* kept_temp) {
    // The file keeps the name it has on disk, whatever case the project or archive gives it.
    const std::string target = OnDiskName(name);
    // The temporary file lies in the target's directory so that the rename never crosses a volume.
    std::string temp;
    // Tries target.~0, target.~1 and so on, taking the first name that is free.
    for (int i = 0; i < 1000; ++i) {
        temp = target + ".~" + std::to_string(i);
        if (!FileExists(temp)) break;
    }
    if (!WriteDurableFile(temp, bytes)) {
        std::error_code ec;
        fs::remove(temp, ec);
        error = "Write error. Is the disk full?";
        return false;
    }
    // The new file keeps the old one's permissions (a read-only file stays read-only); the
    // old one is made writable only for the rename, which Windows refuses otherwise.
    std::error_code ec;
    fs::file_status old = fs::status(target, ec);
    bool existed = fs::exists(old);
    fs::perms kept = old.permissions();
    // The permissions were read before owner_write is added, so restoring kept afterwards puts
    // them back, also when the rename fails and the old file stays.
    if (existed) fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::rename(temp, target, ec);
    if (existed) {
        std::error_code ignored;
        fs::permissions(target, kept, fs::perm_options::replace, ignored);
    }
    // Each filesystem call given ec clears it on success, so here it holds the rename's result.
    if (ec) {
        error = "File read or write error.";
        if (kept_temp) {
            *kept_temp = temp;
            return false;
        }
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    char last = dir.back();
    if (last == '/' || last == '\\') return dir + name;
#ifdef _WIN32
    return dir + "\\" + name;
#else
    return dir + "/" + name;
#endif
}

std::string FileNamePart(const std::string& path) {
    // The cut also falls at a colon, so "C:foo" gives "foo" while DirectoryPart of it is empty.
    size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string DirectoryPart(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}
