/*
 * Converts setting records to and from the single text values they are stored as, with one format
 * and parse pair for each kind of setting. Each Parse function fills a local copy and assigns it
 * to the caller's object only after every field has parsed, so a failed parse leaves the output
 * untouched. Numbers go through TakeNumber, which accepts what base-10 strtoll accepts and rejects
 * anything outside int; NumberField adds that only trailing blanks may follow. The macro and
 * keyword helpers split long text over several values and append to the caller's output as they
 * go.
 */
#include "config/value_formats.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>

#include "shell/format_buffer.h"

namespace {

// A decimal number at `*p` (blanks before it allowed); advances past it.
bool TakeNumber(const char*& p, int& value) {
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(p, &end, 10);
    // end == p means no digits; ERANGE means long long overflowed; the last two tests reject
    // values that fit long long but not int.
    if (end == p || errno == ERANGE || n < INT_MIN || n > INT_MAX) return false;
    value = static_cast<int>(n);
    p = end;
    return true;
}

bool NumberField(const std::string& text, int& value) {
    const char* p = text.c_str();
    if (!TakeNumber(p, value)) return false;
    while (*p == ' ') ++p;
    // Only blanks may trail the number: "12  " parses, "12 x" does not.
    return *p == '\0';
}

}  // namespace

std::string FormatRect(const ConfigRect& r, char separator) {
    return separator == ','
               ? FormatText("%d,%d,%d,%d", r.left, r.top, r.right, r.bottom)
               : FormatText("%d %d %d %d", r.left, r.top, r.right, r.bottom);
}

bool ParseRect(const std::string& text, ConfigRect& rect) {
    ConfigRect r;
    const char* p = text.c_str();
    int* fields[] = {&r.left, &r.top, &r.right, &r.bottom};
    for (int i = 0; i < 4; ++i) {
        // Before each later number, blanks and then one optional comma are skipped, and strtoll
        // skips blanks after the comma, so both "1,2,3,4" and "1 2 3 4" read back. Text after the
        // fourth number is ignored.
        if (i > 0) {
            while (*p == ' ') ++p;
            if (*p == ',') ++p;
        }
        if (!TakeNumber(p, *fields[i])) return false;
    }
    rect = r;
    return true;
}

std::string FormatAccelerator(const AcceleratorChange& c) {
    return FormatText("%4d%4d%4d%4d", c.index, c.key, c.command, c.flags);
}

// Four columns each, except that a command too wide for its four (such as 14000) widens
// the third field: the flags are always the last four columns.
bool ParseAccelerator(const std::string& text, AcceleratorChange& change) {
    // Four four-column fields need at least 16 characters.
    if (text.size() < 16) return false;
    AcceleratorChange c;
    // Index 1, key 65, command 14000 and flags 0 format as "   1  6514000   0", 17 characters; the
    // command field is then substr(8, 5) = "14000", and the flags are the last four columns.
    if (!NumberField(text.substr(0, 4), c.index) || !NumberField(text.substr(4, 4), c.key) ||
        !NumberField(text.substr(8, text.size() - 12), c.command) ||
        !NumberField(text.substr(text.size() - 4), c.flags))
        return false;
    change = c;
    return true;
}

std::string FormatOpenFile(const OpenFileEntry& e) {
    return FormatText("%s %d %d %d %d %d", e.path.c_str(), e.line, e.left, e.top, e.right, e.bottom);
}

// The five numbers are taken from the end, so a path may hold blanks.
bool ParseOpenFile(const std::string& text, OpenFileEntry& entry) {
    OpenFileEntry e;
    int* fields[] = {&e.bottom, &e.right, &e.top, &e.left, &e.line};
    size_t end = text.size();
    for (int* field : fields) {
        while (end > 0 && text[end - 1] == ' ') --end;
        // The number lies between the last blank before `end` and `end`; a blank at position 0
        // would leave an empty path and is refused.
        size_t start = text.find_last_of(' ', end == 0 ? 0 : end - 1);
        if (start == std::string::npos || start == 0) return false;
        if (!NumberField(text.substr(start + 1, end - start - 1), *field)) return false;
        end = start;
    }
    while (end > 0 && text[end - 1] == ' ') --end;
    if (end == 0) return false;
    e.path = text.substr(0, end);
    entry = e;
    return true;
}

std::vector<std::string> EncodeMacroLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < text.size(); i += kMacroBytesPerLine) {
        std::string line;
        for (size_t j = i; j < text.size() && j < i + kMacroBytesPerLine; ++j) {
            char code[4];
            // Each byte becomes three digits, 000 to 255; the unsigned char cast keeps high bytes
            // from printing negative.
            std::snprintf(code, sizeof code, "%03d", static_cast<unsigned char>(text[j]));
            line += code;
        }
        lines.push_back(line);
    }
    return lines;
}

bool DecodeMacroLine(const std::string& line, size_t length, std::string& text) {
    // Decoding stops once `text` holds `length` bytes, so digits past that are ignored. `text` is
    // appended to, so a caller can decode one line after another into the same string.
    for (size_t i = 0; i < line.size() && text.size() < length; i += 3) {
        int code = 0;
        if (!NumberField(line.substr(i, 3), code) || code < -128 || code > 255) return false;
        text += static_cast<char>(code);
    }
    return true;
}

std::vector<std::string> PackKeywords(const std::vector<std::string>& keywords) {
    std::vector<std::string> values;
    for (size_t i = 0; i < keywords.size(); ++i) {
        // Every kKeywordsPerValue keywords start a new value; within one value they are joined by
        // single blanks.
        if (i % kKeywordsPerValue == 0)
            values.emplace_back();
        else
            values.back() += ' ';
        values.back() += keywords[i];
    }
    return values;
}

void UnpackKeywords(const std::string& value, size_t count, std::vector<std::string>& keywords) {
    size_t start = 0;
    while (keywords.size() < count && start < value.size()) {
        size_t end = value.find(' ', start);
        if (end == std::string::npos) end = value.size();
        // Doubled blanks give empty pieces, which are skipped. The count includes keywords already
        // in the vector, so values can be unpacked one after another until `count` is reached.
        if (end > start) keywords.push_back(value.substr(start, end - start));
        start = end + 1;
    }
}

std::string FormatBreakpoint(const BreakpointSetting& b) { return FormatText("%s@%d", b.file.c_str(), b.line); }

bool ParseBreakpoint(const std::string& text, BreakpointSetting& breakpoint) {
    size_t at = text.rfind('@');  // a path may hold "@" itself
    int line = 0;
    // rfind takes the last '@', so the line is what follows it. An '@' at position 0 would leave
    // an empty file and is refused, and the line part must be a bare number.
    if (at == std::string::npos || at == 0 || !NumberField(text.substr(at + 1), line)) return false;
    breakpoint = BreakpointSetting{text.substr(0, at), line};
    return true;
}

std::string FormatFileProcessor(const FileProcessorSetting& p) {
    return FormatText("%s#%s#%s", p.input.c_str(), p.command.c_str(), p.output.c_str());
}

bool ParseFileProcessor(const std::string& text, FileProcessorSetting& processor) {
    // Each part is cut to at most 400 characters. Only the first two '#' split the text, so
    // "a#b#c#d" gives the output "c#d".
    constexpr size_t kPartLength = 400;
    size_t first = text.find('#');
    if (first == std::string::npos) return false;
    size_t second = text.find('#', first + 1);
    if (second == std::string::npos) return false;
    processor = FileProcessorSetting{text.substr(0, std::min(first, kPartLength)),
                                     text.substr(first + 1, std::min(second - first - 1, kPartLength)),
                                     text.substr(second + 1, kPartLength)};
    return true;
}
