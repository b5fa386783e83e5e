/*
 * Finds where a symbol is defined through a compiler cross-reference file and returns that
 * definition with a few lines of its source. ParseXref splits the text with XrefLines, reads the
 * numbered file table at the top, then takes the first entry line that begins with the name.
 * LookupXref reads the cross-reference file, calls ParseXref, then reads the named source file and
 * cuts the lines around the line it gives.
 */
#include "analysis/xrf_lookup.h"

#include <cstdio>
#include <map>
#include <vector>

#include "analysis/generated_file.h"
#include "analysis/language.h"

namespace {

constexpr int32_t kLinesBefore = 2, kLinesAfter = 3;
constexpr int kMaxDigits = 9;  // larger numbers name no line

// Breaks at CR, LF or CR LF. Because the loop runs while start equals the size, a terminator at
// the very end yields a last empty line, and empty text gives one empty line.
std::vector<std::string> XrefLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text, start, end - start);
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a number at s[*i] after blanks; false when there is none or it is too long.
bool ReadNumber(const std::string& s, size_t* i, int32_t* value) {
    while (*i < s.size() && IsBlank(s[*i])) ++*i;
    size_t start = *i;
    int32_t v = 0;
    while (*i < s.size() && IsDigit(s[*i])) {
        // A tenth digit gives up, so every accepted value fits in int32_t (at most 999999999).
        if (*i - start >= kMaxDigits) return false;
        v = v * 10 + (s[*i] - '0');
        ++*i;
    }
    *value = v;
    return *i > start;
}

}  // namespace

bool ParseXref(const std::string& xrf, const std::string& name, XrefLocation* out) {
    if (name.empty()) return false;
    std::vector<std::string> lines = XrefLines(xrf);
    std::map<int32_t, std::string> files;
    size_t n = 0;
    for (; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        size_t i = 0;
        int32_t number = 0;
        // The file table ends at the first line that is not a digit-led number followed by a
        // blank; n stays there so the entry search starts from that line.
        if (l.empty() || !IsDigit(l[0]) || !ReadNumber(l, &i, &number) || i >= l.size() || !IsBlank(l[i])) break;
        while (i < l.size() && IsBlank(l[i])) ++i;
        // A repeated file number keeps the later path.
        files[number] = l.substr(i);
    }
    for (; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        // The name must be followed by a blank, so "ab" does not match an entry for "abc".
        if (l.compare(0, name.size(), name) != 0 || l.size() == name.size() || !IsBlank(l[name.size()])) continue;
        size_t i = name.size();
        int32_t first = 0, second = 0, file = 1, line = 0;
        // Only the first matching entry counts: one without a number fails instead of searching
        // on.
        if (!ReadNumber(l, &i, &first)) return false;
        if (ReadNumber(l, &i, &second)) {
            file = first;
            line = second;
        } else {
            line = first;
        }
        auto f = files.find(file);
        if (f == files.end() || f->second.empty() || line < 1) return false;
        out->path = f->second;
        out->line = line;
        return true;
    }
    return false;
}

std::string XrefFileFor(const std::string& make_dir, const std::string& document_path) {
    std::string file = WithExtension(LastComponent(document_path), ".xrf");
    if (make_dir.empty()) return file;
    return make_dir.back() == '\\' || make_dir.back() == '/' ? make_dir + file : make_dir + "\\" + file;
}

bool LookupXref(const std::string& xrf_path, const std::string& name, DefinitionRecord* out) {
    std::string xrf, source;
    XrefLocation where;
    if (ReadExistingFile(xrf_path, &xrf) != ReadResult::Read || !ParseXref(xrf, name, &where)) return false;
    if (ReadExistingFile(where.path, &source) != ReadResult::Read) return false;
    std::vector<std::string> lines = SplitLines(source);
    std::string text;
    for (int32_t i = where.line - kLinesBefore; i <= where.line + kLinesAfter; ++i) {
        if (i < 0 || i >= static_cast<int32_t>(lines.size())) continue;
        if (!text.empty()) text += "\r\n";
        text += lines[i];
    }
    out->name = name;
    // KeywordHash's result is kept in 16 bits.
    out->hash = static_cast<uint16_t>(KeywordHash(name.data(), static_cast<int>(name.size())));
    out->path = where.path;
    out->line = where.line;
    out->text = text;
    return true;
}
