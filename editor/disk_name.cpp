#include "editor/disk_name.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Where the first component after the root begins: past "X:\", "\\server\share\" or a
// leading separator.
size_t RootLength(const std::string& p) {
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':')
        return p.size() > 2 && IsSeparator(p[2]) ? 3 : 2;
    if (p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1])) {
        size_t i = 2;
        for (int parts = 0; parts < 2 && i < p.size(); ++parts) {
            while (i < p.size() && !IsSeparator(p[i])) ++i;
            if (i < p.size()) ++i;
        }
        return i;
    }
    return !p.empty() && IsSeparator(p[0]) ? 1 : 0;
}

// The entry of `directory` named `name`: its own spelling when present, else the first
// equal without regard to case; empty when there is none.
std::string EntryNamed(const std::string& directory, const std::string& name) {
    std::error_code error;
    std::string found;
    try {  // a name the narrow code page cannot hold throws when converted
        for (fs::directory_iterator it(fs::path(directory.empty() ? "." : directory), error), end;
             !error && it != end; it.increment(error)) {
            std::string entry = it->path().filename().string();
            if (entry == name) return entry;
            if (found.empty() && SameNoCase(entry, name)) found = entry;
        }
    } catch (const std::exception&) {
        return found;
    }
    return found;
}

}  // namespace

std::string OnDiskName(const std::string& path) {
    std::string result = path;
    size_t start = RootLength(result);
    while (start < result.size()) {
        size_t end = start;
        while (end < result.size() && !IsSeparator(result[end])) ++end;
        std::string name = result.substr(start, end - start);
        if (!name.empty() && name != "." && name != "..") {
            // The directory without its separator, unless that is the root's own.
            size_t directory = start > RootLength(result) ? start - 1 : start;
            std::string entry = EntryNamed(result.substr(0, directory), name);
            if (entry.empty()) break;  // nothing below a missing component exists either
            result.replace(start, end - start, entry);  // ASCII case folding keeps the length
        }
        start = end + 1;
    }
    return result;
}
