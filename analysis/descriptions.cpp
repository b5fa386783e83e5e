#include "analysis/descriptions.h"

#include "shell/format_buffer.h"

namespace {

constexpr char kRule[] = "----------------------------------------------------------------------";

std::string Trimmed(const LineView& l) {
    std::string s(l.text, static_cast<size_t>(l.length));
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

int32_t CommentStart(SourceLines text, int32_t line) {
    int32_t n = line - 1;
    while (n >= 1 && n <= text.count && Trimmed(text.lines[n - 1]).empty()) --n;
    if (n < 1 || n > text.count) return line;
    const std::string last = Trimmed(text.lines[n - 1]);
    if (last.size() >= 2 && last.compare(last.size() - 2, 2, "*/") == 0) {
        for (int32_t m = n; m >= 1; --m)
            if (Trimmed(text.lines[m - 1]).find("/*") != std::string::npos) return m;
        return line;
    }
    if (last.compare(0, 2, "//") != 0) return line;
    while (n > 1 && Trimmed(text.lines[n - 2]).compare(0, 2, "//") == 0) --n;
    return n;
}

bool HasLeadingComment(SourceLines text, int32_t* last) {
    int32_t n = 1;
    while (n <= text.count && Trimmed(text.lines[n - 1]).empty()) ++n;
    if (n > text.count) return false;
    const std::string first = Trimmed(text.lines[n - 1]);
    if (first.compare(0, 2, "//") == 0) {
        while (n < text.count && Trimmed(text.lines[n]).compare(0, 2, "//") == 0) ++n;
        *last = n;
        return true;
    }
    if (first.compare(0, 2, "/*") != 0) return false;
    for (int32_t m = n; m <= text.count; ++m)
        if (Trimmed(text.lines[m - 1]).find("*/") != std::string::npos) {
            *last = m;
            return true;
        }
    return false;
}

std::string FunctionCommentTemplate(const std::string& name, const std::vector<std::string>& parameters) {
    std::string out = std::string("/*") + kRule + "\n";
    out += FormatText(" Procedure:     %s\n", name.c_str());
    out += " Purpose:       \n";
    if (parameters.empty()) out += " Input:         None\n";
    for (size_t i = 0; i < parameters.size(); ++i)
        out += FormatText(" %s %s: \n", i == 0 ? "Input:        " : "             ", parameters[i].c_str());
    out += " Output:        \n";
    out += " Errors:        \n";
    return out + kRule + "--*/\n";
}

std::string FileDescriptionTemplate(const std::string& file_name, const std::string& date) {
    std::string out = std::string("/*") + kRule + "\n";
    out += FormatText(" File:          %s\n", file_name.c_str());
    out += " Description:   \n";
    out += " Author:        \n";
    out += FormatText(" Created:       %s\n", date.c_str());
    return out + kRule + "--*/\n";
}
