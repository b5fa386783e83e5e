/*
 * Turns caret motions, selection growth, brace and preprocessor-conditional matching and view
 * scrolling into changes of a cursor's caret, anchor and top positions. Target works out where a
 * motion lands, using the stepping helpers and PositionNear, and MoveCaret applies it. MoveCaret,
 * GoToLine, GoToMatchingBrace and Up or Down selection call JournalMotion before the caret
 * changes, so the journal sees the caret where it was. Word motions and the matchers read through
 * CharAt, where a line end reads as '\n' and the head line as 0. The view functions change only
 * the top position.
 */
#include "editor/edit_motion.h"

#include <cctype>
#include <cstring>
#include <string>

#include "editor/undo_journal.h"
#include "shell/command_ids.h"

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int LineLength(const TextDocument* doc, const TextPosition& p) { return IsHead(doc, p) ? 0 : p.line->length; }

// Bytes at or below space, control characters included, count as leading blanks; the result is the
// first other column, or the line length when the line is blank.
int SmartHome(const TextLine* line) {
    int i = 0;
    while (i < line->length && static_cast<unsigned char>(line->text[i]) <= ' ') ++i;
    return i;
}

// Preprocessor lines that open, continue or close a conditional.
enum class Conditional { None, Open, Middle, Close };

// Blanks may stand before and after the '#', so "  #  ifdef X" is an opening line; any other word,
// or no word, gives None.
Conditional ConditionalOf(const TextLine* line) {
    int i = 0, n = line->length;
    while (i < n && (line->text[i] == ' ' || line->text[i] == '\t')) ++i;
    if (i == n || line->text[i] != '#') return Conditional::None;
    ++i;
    while (i < n && (line->text[i] == ' ' || line->text[i] == '\t')) ++i;
    int start = i;
    while (i < n && IsWordChar(line->text[i])) ++i;
    std::string word(line->text + start, static_cast<size_t>(i - start));
    if (word == "if" || word == "ifdef" || word == "ifndef") return Conditional::Open;
    if (word == "elif" || word == "else") return Conditional::Middle;
    if (word == "endif") return Conditional::Close;
    return Conditional::None;
}

bool NextWord(const TextDocument* doc, TextPosition* p) {
    TextPosition q = *p;
    while (IsWordChar(CharAt(doc, q)))
        if (!StepRight(doc, &q)) break;
    // After the rest of the current word, non-word characters and line ends are skipped up to the
    // next word, or up to the head line at most.
    while (!IsHead(doc, q) && !IsWordChar(CharAt(doc, q)))
        if (!StepRight(doc, &q)) break;
    if (SamePlace(q, *p)) return false;
    *p = q;
    return true;
}

bool PreviousWord(const TextDocument* doc, TextPosition* p) {
    TextPosition q = *p;
    bool moved = false;
    // Back over what is not a word, then to the start of the word.
    while (true) {
        // Each step is tried on a copy, so q stops on the first character of the word instead of
        // the character before it.
        TextPosition r = q;
        if (!StepLeft(doc, &r) || IsWordChar(CharAt(doc, r))) break;
        q = r;
        moved = true;
    }
    while (true) {
        TextPosition r = q;
        if (!StepLeft(doc, &r) || !IsWordChar(CharAt(doc, r))) break;
        q = r;
        moved = true;
    }
    if (moved) *p = q;
    return moved;
}

// Computes the motion's target; false when the caret cannot move.
bool Target(EditCursor* c, Motion motion, int count, TextPosition* out) {
    const TextDocument* doc = c->doc;
    TextPosition p = c->caret;
    switch (motion) {
        case Motion::Left:
            for (int i = 0; i < count; ++i)
                if (!StepLeft(doc, &p)) break;
            break;
        case Motion::Right:
            for (int i = 0; i < count; ++i)
                if (!StepRight(doc, &p)) break;
            break;
        case Motion::Up:
        case Motion::Down:
        case Motion::PageUp:
        case Motion::PageDown: {
            bool up = motion == Motion::Up || motion == Motion::PageUp;
            // Line motions clamp to the last real line, so Down never lands on the head line;
            // PositionNear clamps the kept column to the target line's length.
            int target = p.number + (up ? -count : count);
            if (target > doc->line_count) target = doc->line_count;
            if (target < 1) target = 1;
            p = PositionNear(doc, p, target, p.column);
            break;
        }
        case Motion::Home: {
            if (IsHead(doc, p)) return false;
            int home = SmartHome(p.line);
            // Home toggles between the first non-blank column and column 0: on "    x" a caret at
            // column 10 goes to 4, and one at column 4 or less goes to 0.
            p.column = p.column <= home ? 0 : home;
            break;
        }
        case Motion::End:
        case Motion::LineEnd:
            p.column = LineLength(doc, p);
            break;
        case Motion::LineStart:
            p.column = 0;
            break;
        case Motion::Top:
            p = StartOf(doc);
            break;
        case Motion::Bottom:  // the end of the document: the last line's end
            p = PositionNear(doc, p, doc->line_count, 0);
            p.column = LineLength(doc, p);
            break;
        case Motion::WordRight:
            NextWord(doc, &p);
            break;
        case Motion::WordLeft:
            PreviousWord(doc, &p);
            break;
    }
    // A motion that ends where it began, such as Left at the document start, fails before anything
    // is journalled.
    if (SamePlace(p, c->caret)) return false;
    *out = p;
    return true;
}

}  // namespace

bool MoveCaret(EditCursor* c, Motion motion, int count) {
    TextPosition target;
    if (!Target(c, motion, count, &target)) return false;
    JournalMotion(c, kJournalKey, static_cast<uint32_t>(motion));
    // The top moves by the caret's clamped distance, so the caret keeps its row: caret 50 under
    // top 40, paging down 20, gives caret 70 and top 60.
    if (motion == Motion::PageUp || motion == Motion::PageDown) {
        int delta = target.number - c->caret.number;
        c->top = PositionNear(c->doc, c->top, c->top.number + delta, 0);
    }
    c->caret = target;
    return true;
}

bool ExtendSelection(EditCursor* c, Motion motion, int count) {
    StartSelection(c);
    // Line selection works on whole lines: the anchor goes to column 0 and the caret to column 0
    // of the target line, which may be clamped to the head line so the last line is selected with
    // its line end.
    if (motion == Motion::Up || motion == Motion::Down) {
        c->anchor.column = 0;
        int target = c->caret.number + (motion == Motion::Up ? -count : count);
        TextPosition p = PositionNear(c->doc, c->caret, target, 0);
        if (SamePlace(p, c->caret)) return false;
        JournalMotion(c, kJournalKey, static_cast<uint32_t>(motion));
        c->caret = p;
        return true;
    }
    if (!MoveCaret(c, motion, count)) return false;
    // Only Left and Right drop a selection that has shrunk to nothing; other motions keep the
    // anchor.
    if ((motion == Motion::Left || motion == Motion::Right) && SamePlace(c->caret, c->anchor)) DropSelection(c);
    return true;
}

bool GoToLine(EditCursor* c, int number) {
    TextPosition p = PositionNear(c->doc, c->caret, number < 1 ? 1 : number, 0);
    if (SamePlace(p, c->caret)) return false;
    JournalMotion(c, kCmdGoToLine);
    c->caret = p;
    return true;
}

bool FindMatchingBrace(const EditCursor* c, TextPosition* match) {
    const TextDocument* doc = c->doc;
    char open = CharAt(doc, c->caret);
    const char* pairs = "{}()[]";
    const char* at = open ? std::strchr(pairs, open) : nullptr;
    if (!at) return false;
    int index = static_cast<int>(at - pairs);
    // In "{}()[]" openers sit at even indexes, so an opener searches forward for the character
    // after it and a closer backward for the one before it.
    bool forward = index % 2 == 0;
    char mine = pairs[index], other = pairs[forward ? index + 1 : index - 1];
    // The brace under the caret is counted first. Example: from the first '(' of "f(a(b))" depth
    // goes 1, 2, 1, and the last ')' brings it to 0.
    int depth = 0;
    char quote = 0;
    TextPosition p = c->caret;
    while (true) {
        char ch = CharAt(doc, p);
        if (quote) {
            // Inside a string or character constant: only its end counts (it ends at a line end too).
            TextPosition before = p;
            // A quote counts as escaped only when the single character before it is a backslash.
            bool escaped = StepLeft(doc, &before) && CharAt(doc, before) == '\\';
            if ((ch == quote && !escaped) || ch == '\n') quote = 0;
        } else if ((ch == '"' || ch == '\'') && !SamePlace(p, c->caret)) {
            quote = ch;
        } else if (ch == mine) {
            ++depth;
        } else if (ch == other && --depth == 0) {
            *match = p;
            return true;
        }
        // Reaching either end of the document, the head line included, ends the search without a
        // match.
        if (!(forward ? StepRight(doc, &p) : StepLeft(doc, &p)) || IsHead(doc, p)) return false;
    }
}

bool FindMatchingConditional(const EditCursor* c, TextPosition* match) {
    const TextDocument* doc = c->doc;
    if (IsHead(doc, c->caret)) return false;
    Conditional kind = ConditionalOf(c->caret.line);
    if (kind == Conditional::None) return false;
    bool forward = kind != Conditional::Close;
    int depth = 0;
    TextPosition p = c->caret;
    while (true) {
        p = forward ? TextPosition{p.line->next, p.number + 1, 0} : TextPosition{p.line->previous, p.number - 1, 0};
        if (IsHead(doc, p)) return false;
        Conditional k = ConditionalOf(p.line);
        // Nested conditionals raise the depth; walking backward, "#elif" and "#else" lines are
        // passed over.
        if (k == (forward ? Conditional::Open : Conditional::Close)) {
            ++depth;
        } else if (k == (forward ? Conditional::Close : Conditional::Open)) {
            if (depth-- == 0) break;
        } else if (k == Conditional::Middle && forward && depth == 0) {
            break;
        }
    }
    *match = p;
    return true;
}

bool GoToMatchingBrace(EditCursor* c) {
    TextPosition match;
    if (!FindMatchingBrace(c, &match) && !FindMatchingConditional(c, &match)) return false;
    JournalMotion(c, kCmdMatchBrace);
    c->caret = match;
    return true;
}

bool SelectWord(EditCursor* c) {
    const TextDocument* doc = c->doc;
    if (IsHead(doc, c->caret)) return false;
    const TextLine* line = c->caret.line;
    int start = c->caret.column, end = c->caret.column;
    while (start > 0 && IsWordChar(line->text[start - 1])) --start;
    while (end < line->length && IsWordChar(line->text[end])) ++end;
    if (start == end) return false;
    c->anchor = {c->caret.line, c->caret.number, start};
    c->caret.column = end;
    return true;
}

bool MarkBlock(EditCursor* c) {
    const TextDocument* doc = c->doc;
    TextPosition p = c->caret;
    int depth = 0;
    // Back to the '{' that encloses the caret.
    while (true) {
        char ch = CharAt(doc, p);
        // Closing braces passed on the way, except one under the caret, must each be balanced by a
        // '{' first; a caret on '{' selects the block that brace opens.
        if (ch == '}' && !SamePlace(p, c->caret)) ++depth;
        else if (ch == '{' && depth-- == 0) break;
        if (!StepLeft(doc, &p)) return false;
    }
    // A copy of the cursor with its caret on the found '{' lets FindMatchingBrace run without
    // moving the real caret.
    EditCursor probe = *c;
    probe.caret = p;
    TextPosition end;
    if (!FindMatchingBrace(&probe, &end)) return false;
    // Stepping past the matching '}' puts that brace inside the selection.
    StepRight(doc, &end);
    c->anchor = p;
    c->caret = end;
    return true;
}

void KeepCaretVisible(EditCursor* c, int rows) {
    if (rows < 1) rows = 1;
    int number = c->caret.number;
    // A top on the head line is first pulled back to the last line, so the comparisons below work
    // on a real line.
    if (IsHead(c->doc, c->top) && c->doc->line_count > 0) c->top = PositionNear(c->doc, c->top, c->doc->line_count, 0);
    if (number < c->top.number) c->top = PositionNear(c->doc, c->caret, number, 0);
    else if (number >= c->top.number + rows) c->top = PositionNear(c->doc, c->caret, number - rows + 1, 0);
}

void ShowCaretWithContext(EditCursor* c, int rows) {
    if (rows < 1) rows = 1;
    int number = c->caret.number;
    if (number >= c->top.number && number < c->top.number + rows - 1) return;  // in sight: the view stays
    c->top = PositionNear(c->doc, c->caret, number - rows / 3, 0);
}

void CentreCaret(EditCursor* c, int rows) {
    JournalMotion(c, kCmdRecenter);
    c->top = PositionNear(c->doc, c->caret, c->caret.number - rows / 2, 0);
}

bool ScrollLines(EditCursor* c, int delta) {
    int target = c->top.number + delta;
    if (target > c->doc->line_count) target = c->doc->line_count;
    if (target < 1) target = 1;
    if (target == c->top.number) return false;
    c->top = PositionNear(c->doc, c->top, target, 0);
    return true;
}
