/*
 * Finds neighbouring functions by their name lines, takes the word under a caret, tells whether
 * that word is called, and parses a go-to text. Both function searches scan the whole list
 * comparing header_line, so their results follow the list's order. WordAt and CalledAt share
 * ClassAt, which reads out-of-range positions as blanks, so their scans stop at either end of the
 * line without separate bounds checks.
 */
#include "analysis/navigation.h"

#include <string>

#include "editor/char_class.h"

const FunctionRecord* NextFunction(const FunctionIndex& index, int32_t line) {
    // Returns the first match in list order, which is the nearest function only when the list is
    // sorted by header_line.
    for (const FunctionRecord& f : index.functions)
        if (f.header_line > line) return &f;
    return nullptr;
}

const FunctionRecord* PreviousFunction(const FunctionIndex& index, int32_t line) {
    const FunctionRecord* found = nullptr;
    // Keeps overwriting the result, so the last record in list order whose name line lies above
    // `line` wins.
    for (const FunctionRecord& f : index.functions)
        if (f.header_line < line) found = &f;
    return found;
}

namespace {

// 0 blank or outside the line, 1 identifier character, 2 any other character.
int ClassAt(const char* text, int32_t length, int32_t i) {
    if (i < 0 || i >= length || text[i] == ' ' || text[i] == '\t') return 0;
    return IsIdentifierChar(static_cast<unsigned char>(text[i])) ? 1 : 2;
}

}  // namespace

std::string WordAt(const char* text, int32_t length, int32_t column) {
    // With the caret just after a word, as in "abc)" at column 3, column moves back to 2, so abc
    // is taken.
    if (ClassAt(text, length, column) != 1 && ClassAt(text, length, column - 1) == 1) --column;
    const int kind = ClassAt(text, length, column);
    if (kind == 0) return {};
    // Both ends grow while the class stays the same, so a run of other characters such as "->"
    // comes back whole.
    int32_t start = column, end = column;
    while (ClassAt(text, length, start - 1) == kind) --start;
    while (ClassAt(text, length, end) == kind) ++end;
    return std::string(text + start, static_cast<size_t>(end - start));
}

bool CalledAt(const char* text, int32_t length, int32_t column) {
    if (ClassAt(text, length, column) != 1 && ClassAt(text, length, column - 1) == 1) --column;
    if (ClassAt(text, length, column) != 1) return false;
    while (ClassAt(text, length, column) == 1) ++column;
    while (column < length && (text[column] == ' ' || text[column] == '\t')) ++column;
    // Only blanks and tabs are skipped, so a '(' on the next line does not count as a call.
    return column < length && text[column] == '(';
}

bool ParseLineOrFunction(const std::string& text, LineOrFunction& out) {
    size_t begin = text.find_first_not_of(" \t"), end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return false;
    std::string t = text.substr(begin, end - begin + 1);
    out = {};
    if (t.find_first_not_of("0123456789") != std::string::npos) {
        out.name = t;
        return true;
    }
    // More than nine digits is refused, so that stol's result fits in int32_t.
    if (t.size() > 9) return false;
    out.line = static_cast<int32_t>(std::stol(t));
    return out.line >= 1;
}
