/*
 * Carries out the two basic edits on a document of linked line records: inserting text at a
 * position and deleting a range. Each edit builds and length-checks the new line texts before
 * changing lines. It then moves every registered cursor's caret, anchor and top with
 * FixAfterInsert or FixAfterDelete, records the change with JournalNoteInsert or JournalNoteDelete
 * and marks the document modified. Line records can be replaced or removed, so bookmarks are told
 * through SetLineText and RemoveLine.
 */
#include "editor/edit_text.h"

#include <algorithm>

#include "editor/bookmarks.h"
#include "editor/undo_journal.h"
#include "shell/report.h"

namespace {

// Moves the cursors' positions after an insertion of `added` lines at `at` that ends at `end`.
void FixAfterInsert(TextDocument* doc, const TextPosition& at, const TextPosition& end, TextLine* first, int added,
                    bool at_head) {
    for (EditCursor* c = FirstCursor(); c; c = c->next_cursor) {
        if (c->doc != doc) continue;
        for (TextPosition* p : {&c->caret, &c->anchor, &c->top}) {
            if (!p->line) continue;
            // At the head line every position from the insertion line on, the head line included,
            // shifts by the added lines.
            if (at_head || p->number > at.number) {
                if (p->number >= at.number) p->number += added;
            } else if (p->number == at.number) {
                if (p != &c->top && p->column >= at.column) *p = {end.line, end.number, end.column + p->column - at.column};
                else p->line = first;
            }
        }
    }
}

void FixAfterDelete(TextDocument* doc, const TextPosition& from, const TextPosition& to, const TextPosition& joined,
                    int removed_lines) {
    for (EditCursor* c = FirstCursor(); c; c = c->next_cursor) {
        if (c->doc != doc) continue;
        for (TextPosition* p : {&c->caret, &c->anchor, &c->top}) {
            if (!p->line) continue;
            if (p->number < from.number) continue;
            // The top never keeps a column: inside the deleted lines it goes to column 0 of the
            // joined line.
            if (p == &c->top) {
                if (p->number <= to.number) *p = {joined.line, joined.number, 0};
                else p->number -= removed_lines;
            } else if (Before(*p, from)) {
                p->line = joined.line;
            } else if (Before(*p, to)) {
                *p = joined;
            } else if (p->number == to.number && !IsHead(doc, to)) {
                *p = {joined.line, joined.number, joined.column + p->column - to.column};
            } else {
                p->number -= removed_lines;
            }
        }
    }
}

// Replaces a line's text, keeping bookmarks on it when the record moves.
TextLine* SetLineText(TextDocument* doc, TextLine* line, const std::string& text) {
    TextLine* fresh = ReplaceLineText(doc, line, text.data(), static_cast<int>(text.size()));
    // ReplaceLineText may return a different record; a null result is passed on, and callers treat
    // it as failure.
    if (fresh && fresh != line) BookmarksLineMoved(line, fresh);
    return fresh;
}

void RemoveLine(TextDocument* doc, TextLine* line) {
    BookmarksLineDeleted(line);
    DeleteLine(doc, line);
}

// Whole lines inserted at the start of a line go in before it as lines of their own, so
// that the line keeps its record and with it its bookmark and marks.
bool InsertLinesBefore(TextDocument* doc, const TextPosition& at, const std::string& text, TextPosition* end) {
    // Every line is measured before any is inserted; the caller passes only text ending in LF, so
    // each find returns a real break.
    for (size_t start = 0, lf; start < text.size(); start = lf + 1)
        if ((lf = text.find('\n', start)) - start > static_cast<size_t>(kMaxTextLineLength)) {
            ShowErrorId(4001);
            return false;
        }
    TextLine* before = at.line->previous;
    int added = 0;
    size_t start = 0;
    for (size_t lf; start < text.size(); start = lf + 1, ++added) {
        lf = text.find('\n', start);
        // Inserting after at.line->previous each time puts each new line just above at.line, in
        // text order.
        if (!InsertLineAfter(doc, at.line->previous, text.data() + start, static_cast<int>(lf - start))) break;
    }
    if (added == 0) return false;
    // start stops at the first line that could not be inserted, so only the lines actually added
    // are journalled.
    std::string inserted = text.substr(0, start);  // out of memory: what was inserted is journalled
    TextPosition after{at.line, at.number + added, 0};
    FixAfterInsert(doc, at, after, before->next, added, false);
    JournalNoteInsert(doc, {before->next, at.number, 0}, inserted);
    MarkModified(doc);
    if (end) *end = after;
    return true;
}

}  // namespace

TextPosition PositionAfterText(const TextDocument* doc, const TextPosition& at, const std::string& text) {
    // Example: at (4,6), "xy\nabc" holds one LF and ends 3 characters after it, giving (5,3);
    // without an LF the column just advances, and PositionNear clamps the result.
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    size_t last_break = text.rfind('\n');
    int column = lines ? static_cast<int>(text.size() - last_break - 1) : at.column + static_cast<int>(text.size());
    return PositionNear(doc, at, at.number + lines, column);
}

bool InsertTextAt(TextDocument* doc, const TextPosition& where, const char* text, int length, TextPosition* end) {
    const TextPosition at = where;  // `where` may be a cursor's caret, which the fix-up moves
    if (length <= 0) {
        if (end) *end = at;
        return true;
    }
    std::string recorded(text, static_cast<size_t>(length));
    bool at_head = IsHead(doc, at);
    // Whole lines at column 0 take the path that keeps the existing line's record, and with it its
    // bookmark.
    if (!at_head && at.column == 0 && recorded.back() == '\n') return InsertLinesBefore(doc, at, recorded, end);
    std::string body = recorded;
    // On the head line the body drops one final LF, and the recorded text gains one when it has
    // none, so what is journalled ends with the new line's LF.
    if (at_head) {
        // The new last line brings its own line end.
        if (body.back() == '\n') body.pop_back();
        else recorded += '\n';
    }
    std::vector<std::string> pieces(1);
    for (char ch : body) {
        if (ch == '\n') pieces.emplace_back();
        else pieces.back() += ch;
    }
    TextLine* line = at.line;
    int column = at.column;
    std::string rest;
    if (!at_head) {
        std::string head_part(line->text, static_cast<size_t>(column));
        rest.assign(line->text + column, static_cast<size_t>(line->length - column));
        // Example: inserting "ab\ncd" at column 3 of "0123456" gives the pieces "012ab" and
        // "cd3456", and the end column is 6 - 4 = 2.
        pieces.front() = head_part + pieces.front();
    }
    pieces.back() += rest;
    // All pieces are checked before any line changes, so a refusal leaves the document as it was.
    for (const std::string& p : pieces)
        if (p.size() > static_cast<size_t>(kMaxTextLineLength)) {
            ShowErrorId(4001);
            return false;
        }
    if (at_head) {
        line = InsertLineAfter(doc, doc->lines->previous, "", 0);
        if (!line) return false;
    }
    TextLine* first = SetLineText(doc, line, pieces.front());
    if (!first) return false;
    TextLine* last = first;
    for (size_t i = 1; i < pieces.size(); ++i) {
        TextLine* next = InsertLineAfter(doc, last, pieces[i].data(), static_cast<int>(pieces[i].size()));
        if (!next) break;  // out of memory: what was inserted stays, and is journalled below
        last = next;
    }
    int added = static_cast<int>(pieces.size()) - 1 + (at_head ? 1 : 0);
    TextPosition start{first, at.number, at_head ? 0 : at.column};
    TextPosition after{last, at.number + static_cast<int>(pieces.size()) - 1,
                       last->length - static_cast<int>(rest.size())};
    if (at_head && text[length - 1] == '\n') after = EndOf(doc);  // the text ended with a line end: it reaches the head line
    FixAfterInsert(doc, at, after, first, added, at_head);
    JournalNoteInsert(doc, start, recorded);
    MarkModified(doc);
    if (end) *end = after;
    return true;
}

bool InsertionFits(const TextDocument* doc, const TextPosition& at, const std::string& text) {
    // Measures the longest line the insertion would leave: the text before the column joins the
    // first piece, and the rest of the line joins the last.
    int before = at.column, after = IsHead(doc, at) ? 0 : at.line->length - at.column;
    size_t first_break = text.find('\n'), last_break = text.rfind('\n');
    int longest;
    if (first_break == std::string::npos) {
        longest = before + static_cast<int>(text.size()) + after;
    } else {
        longest = std::max(before + static_cast<int>(first_break), static_cast<int>(text.size() - last_break - 1) + after);
        for (size_t start = first_break + 1, end; start <= last_break; start = end + 1) {
            end = text.find('\n', start);
            longest = std::max(longest, static_cast<int>(end - start));
        }
    }
    // Example: at column 995 of a 1000-character line, "abcdef" makes 995 + 6 + 5 = 1006
    // characters, which is refused.
    if (longest <= kLastInsertColumn) return true;
    ShowErrorId(4001);
    return false;
}

std::string TextBetween(const TextDocument* doc, TextPosition from, TextPosition to) {
    if (Before(to, from)) std::swap(from, to);
    std::string text;
    TextPosition p = from;
    // The walk stops at the head line, so a range that reaches it ends with the last line's LF.
    while (Before(p, to) && !IsHead(doc, p)) {
        if (p.number == to.number) {
            text.append(p.line->text + p.column, static_cast<size_t>(to.column - p.column));
            break;
        }
        text.append(p.line->text + p.column, static_cast<size_t>(p.line->length - p.column));
        text += '\n';
        p = {p.line->next, p.number + 1, 0};
    }
    return text;
}

bool DeleteRange(TextDocument* doc, TextPosition from, TextPosition to, std::string* removed) {
    if (Before(to, from)) std::swap(from, to);
    if (IsHead(doc, from)) return true;
    if (IsHead(doc, to) && from.column > 0) {
        TextLine* last = doc->lines->previous;
        to = {last, doc->line_count, last->length};
    }
    if (SamePlace(from, to)) return true;
    std::string text = TextBetween(doc, from, to);
    int removed_lines = to.number - from.number;
    TextPosition joined;
    // This branch covers whole lines: from is at column 0 and to is at a line start or on the head
    // line.
    if (IsHead(doc, to) || (from.column == 0 && to.column == 0)) {
        // Whole lines: they go, and the line after them keeps its record (and its marks).
        TextLine* keep = from.line->previous;
        while (keep->next != to.line) RemoveLine(doc, keep->next);
        joined = {to.line, from.number, 0};
    } else {
        std::string joined_text(from.line->text, static_cast<size_t>(from.column));
        joined_text.append(to.line->text + to.column, static_cast<size_t>(to.line->length - to.column));
        // The joined line is measured before anything changes, so an overlong join deletes
        // nothing.
        if (joined_text.size() > static_cast<size_t>(kMaxTextLineLength)) {
            ShowErrorId(4001);
            return false;
        }
        bool one_line = to.line == from.line;
        TextLine* line = SetLineText(doc, from.line, joined_text);
        if (!line) return false;
        // Lines strictly between are removed before to.line itself, whose tail already lives in
        // the joined line.
        if (!one_line) {
            while (line->next != to.line) RemoveLine(doc, line->next);
            RemoveLine(doc, to.line);
        }
        joined = {line, from.number, from.column};
    }
    FixAfterDelete(doc, from, to, joined, removed_lines);
    JournalNoteDelete(doc, from, text);
    MarkModified(doc);
    // The removed text is appended, so callers can gather several deletions into one string.
    if (removed) *removed += text;
    return true;
}
