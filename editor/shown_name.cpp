/*
 * Turns a file name into the lower-cased form shown in titles, cut to a path relative to the
 * working directory when it lies below it.
 */
#include "editor/shown_name.h"

#include <cctype>

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string ShownFileName(const std::string& name, const std::string& working_directory) {
    std::string lower = Lower(name), directory = Lower(working_directory);
    while (!directory.empty() && IsSeparator(directory.back())) directory.pop_back();
    // The prefix counts only when a separator follows it and something follows that: with
    // "z:\tmp\", "z:\tmp\main.c" becomes "main.c", while "z:\tmpx\a" and "z:\tmp\" itself stay
    // whole.
    if (!directory.empty() && lower.size() > directory.size() + 1 && lower.compare(0, directory.size(), directory) == 0 &&
        IsSeparator(lower[directory.size()]))
        return lower.substr(directory.size() + 1);
    return lower;
}
