/*
 * Compares two C texts after rewriting them into a normal form. NormaliseC works line by line but
 * carries the block-comment state across lines, so a comment spanning lines vanishes from each of
 * them. It records every kept line's 1-based original number in origin. DiffCSyntax compares the
 * normalised texts, and MapHunksBack turns each hunk back into original line numbers through
 * origin.
 */
#include "cms/c_normalise.h"

#include <cctype>

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

}  // namespace

NormalisedText NormaliseC(const LineList& lines) {
    NormalisedText out;
    bool in_comment = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string_view l = lines[n];
        if (l.ends_with('\n')) l.remove_suffix(1);
        std::string line;
        bool pending_blank = false;
        // Blanks are only noted, then dropped or kept as one space when the next character
        // arrives: "int   x" becomes "int x", and "x = 1" becomes "x=1".
        auto put = [&](char c) {
            // A blank survives only where it keeps two words apart.
            if (pending_blank && !line.empty() && IsWordChar(line.back()) && IsWordChar(c)) line += ' ';
            pending_blank = false;
            line += c;
        };
        for (size_t i = 0; i < l.size(); ++i) {
            char c = l[i];
            if (in_comment) {
                if (c == '*' && i + 1 < l.size() && l[i + 1] == '/') in_comment = false, ++i, pending_blank = true;
                continue;
            }
            if (c == '/' && i + 1 < l.size() && l[i + 1] == '*') {
                in_comment = true;
                ++i;
                continue;
            }
            // A line comment ends the line; literals are consumed whole below, so a "//" inside a
            // literal never reaches this test.
            if (c == '/' && i + 1 < l.size() && l[i + 1] == '/') break;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                pending_blank = true;
                continue;
            }
            if (c == '"' || c == '\'') {  // literals are kept as they are
                put(c);
                for (++i; i < l.size(); ++i) {
                    line += l[i];
                    if (l[i] == '\\' && i + 1 < l.size()) line += l[++i];
                    else if (l[i] == c) break;
                }
                continue;
            }
            put(c);
        }
        // Lines that end up empty, such as comment-only lines, are dropped and get no origin
        // entry.
        if (line.empty()) continue;
        out.text += line + "\n";
        out.origin.push_back(int(n + 1));
    }
    return out;
}

std::vector<Hunk> MapHunksBack(const std::vector<Hunk>& hunks, const NormalisedText& a, const NormalisedText& b) {
    std::vector<Hunk> mapped;
    // Example with origin {1,4,7,9}: before=1, count=2 gives first=4, lines=7-4+1=4 and
    // original_before=3, so dropped lines in between fall inside the span. With count 0, the
    // position is the original line of normalised line before.
    auto place = [](const NormalisedText& t, int before, int count, int& first, int& lines, int& original_before) {
        if (count) {
            first = t.origin[size_t(before)];
            lines = t.origin[size_t(before + count - 1)] - first + 1;
            original_before = first - 1;
        } else {
            first = 0;
            lines = 0;
            original_before = before > 0 ? t.origin[size_t(before - 1)] : 0;
        }
    };
    for (const Hunk& h : hunks) {
        Hunk m;
        place(a, h.before1, h.deleted, m.first1, m.deleted, m.before1);
        place(b, h.before2, h.inserted, m.first2, m.inserted, m.before2);
        mapped.push_back(m);
    }
    return mapped;
}

std::vector<Hunk> DiffCSyntax(const LineList& a, const LineList& b, const DiffOptions& options) {
    NormalisedText na = NormaliseC(a), nb = NormaliseC(b);
    return MapHunksBack(DiffLines(SplitLines(na.text), SplitLines(nb.text), options), na, nb);
}
