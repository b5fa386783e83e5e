/*
 * Splits one row into coloured spans by the document's language. LineColourer works out comment
 * delimiters and quote characters once; Colour walks the row left to right: the end of a block
 * comment left open, leading blanks, a Fortran continuation or '#' directive, then comments,
 * strings, numbers and words.
 */
#include "editor/line_colouring.h"

#include <cctype>
#include <cstring>

#include "analysis/language.h"
#include "shell/messages.h"

namespace {

// A word shorter than two characters or longer than this is never looked up as a keyword.
constexpr int kLongestKeyword = 14;

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool StartsWith(const char* text, int length, int at, const std::string& s) {
    // The first character decides nearly always: it is compared before the call.
    return !s.empty() && at + static_cast<int>(s.size()) <= length && text[at] == s[0] &&
           std::memcmp(text + at, s.data(), s.size()) == 0;
}

// The first index from `from` where s begins, else -1; an empty closer never matches, so its
// comment runs to the row's end.
int Find(const char* text, int length, int from, const std::string& s) {
    for (int i = from; i + static_cast<int>(s.size()) <= length; ++i)
        if (StartsWith(text, length, i, s)) return i;
    return -1;
}

// Empty spans are dropped and a touching span of the same kind is extended: Text 0..3 then Text
// 3..5 give Text 0..5.
void Add(std::vector<ColourSpan>* spans, int start, int length, ColourKind kind) {
    if (length <= 0) return;
    if (!spans->empty() && spans->back().kind == kind && spans->back().start + spans->back().length == start)
        spans->back().length += length;
    else
        spans->push_back({start, length, kind});
}

bool IsFortran(const Language& lang) { return lang.name.rfind("Fo", 0) == 0; }

}  // namespace

bool IsPreprocessorDirective(const char* word, int length) {
    // Message texts 1031 to 1043, matched on exact length, so a word merely starting with a
    // directive does not count.
    for (uint16_t id = 1031; id <= 1043; ++id) {
        const char* d = MessageText(id);
        if (static_cast<int>(std::strlen(d)) == length && std::memcmp(d, word, static_cast<size_t>(length)) == 0)
            return true;
    }
    return false;
}

void ColourLine(const Language* lang, const char* text, int length, int* comment_state,
                std::vector<ColourSpan>* spans) {
    LineColourer(lang).Colour(text, length, comment_state, spans);
}

LineColourer::LineColourer(const Language* lang) : lang_(lang) {
    if (!lang || !lang->keywords) return;
    comments_ = CommentDelimitersOf(*lang);
    quotes_ = lang->string_chars.empty() ? "\"'" : lang->string_chars;
}

void LineColourer::Colour(const char* text, int length, int* comment_state, std::vector<ColourSpan>* spans) const {
    spans->clear();
    const Language* lang = lang_;
    if (!lang || !lang->keywords) {
        Add(spans, 0, length, ColourKind::Text);
        return;
    }
    const CommentDelimiters& comments = comments_;
    const std::string& quotes = quotes_;
    int i = 0;
    // An open block comment ends at its pair's closer, coloured Comment through it with the state
    // back to 0; without a closer the whole row is Comment.
    if (*comment_state) {
        const std::string& close = comments.block_close[*comment_state - 1];
        int end = Find(text, length, 0, close);
        if (end < 0) {
            Add(spans, 0, length, ColourKind::Comment);
            return;
        }
        i = end + static_cast<int>(close.size());
        Add(spans, 0, i, ColourKind::Comment);
        *comment_state = 0;
    }
    int blanks = i;
    while (blanks < length && text[blanks] == ' ') ++blanks;
    Add(spans, i, blanks - i, ColourKind::Text);
    i = blanks;
    if (IsFortran(*lang)) {
        // Five leading blanks and more text: the sixth column is the continuation mark, span 5..6
        // in "     &x".
        if (blanks == 5 && length > 5) {
            Add(spans, 5, 1, ColourKind::Continuation);
            i = 6;
        }
    } else if (i < length && text[i] == '#') {
        int w = i + 1;
        while (w < length && text[w] == ' ') ++w;
        int end = w;
        while (end < length && IsWordChar(text[end])) ++end;
        // '#', blanks and a directive form one Keyword span; otherwise the loop below handles '#'
        // like any other character.
        if (IsPreprocessorDirective(text + w, end - w)) {
            Add(spans, i, end - i, ColourKind::Keyword);
            i = end;
        }
    }
    while (i < length) {
        char c = text[i];
        // A comment opener made of a letter (Fortran's C) counts only in the first column.
        if (StartsWith(text, length, i, comments.line) && (i == 0 || !std::isalpha(static_cast<unsigned char>(c)))) {
            Add(spans, i, length - i, ColourKind::Comment);
            return;
        }
        bool opened = false;
        // The pairs are tried in order; an unclosed one stores k + 1 so the next row resumes with
        // block_close[k].
        for (int k = 0; k < 2 && !opened; ++k) {
            if (!StartsWith(text, length, i, comments.block_open[k])) continue;
            opened = true;
            int from = i + static_cast<int>(comments.block_open[k].size());
            int end = Find(text, length, from, comments.block_close[k]);
            if (end < 0) {
                Add(spans, i, length - i, ColourKind::Comment);
                *comment_state = k + 1;
                return;
            }
            end += static_cast<int>(comments.block_close[k].size());
            Add(spans, i, end - i, ColourKind::Comment);
            i = end;
        }
        if (opened) continue;
        if (quotes.find(c) != std::string::npos) {
            // A backslash skips the next character, so an escaped quote does not close the string;
            // an unclosed string runs to the row's end.
            int end = i + 1;
            while (end < length && text[end] != c) end += text[end] == '\\' ? 2 : 1;
            end = end < length ? end + 1 : length;
            Add(spans, i, end - i, ColourKind::String);
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   ((c == '.' || c == '+' || c == '-') && i + 1 < length &&
                    std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            // A digit, or '.', '+' or '-' before one, starts a number running through word
            // characters and dots, as "-1.5e3"; it is never a keyword.
            int end = i + 1;
            while (end < length && (IsWordChar(text[end]) || text[end] == '.')) ++end;
            Add(spans, i, end - i, ColourKind::Text);
            i = end;
        } else if (IsWordChar(c)) {
            int end = i;
            while (end < length && IsWordChar(text[end])) ++end;
            int n = end - i;
            bool keyword = n >= 2 && n <= kLongestKeyword && IsKeyword(*lang, text + i, n);
            Add(spans, i, n, keyword ? ColourKind::Keyword : ColourKind::Text);
            i = end;
        } else {
            Add(spans, i, 1, ColourKind::Text);
            ++i;
        }
    }
}
