/*
 * Tracks every editor cursor in one singly linked list and keeps their positions valid while
 * documents change. A position is a line record, a 1-based line number and a column; the head
 * line, numbered line_count + 1, stands for the place past the last line. FollowLines is
 * registered with AddLineHolder during static initialisation. It parks a document's cursors on the
 * head line when its lines go, and puts them back by number once new lines are loaded.
 * PositionNear turns a line number into a line record by walking the list from the nearest known
 * point.
 */
#include "editor/edit_cursor.h"

#include <algorithm>
#include <vector>

namespace {

EditCursor* g_cursors;

// While a document's lines are replaced, its cursors wait on the head line; their places
// are kept by number and found again in the new lines (a reload keeps the caret's line).
struct KeptPlace {
    EditCursor* cursor;
    int caret_number, caret_column, top_number;  // caret_number 0: past the last line
};
// Each cursor has at most one entry, because Forget removes the older one before a new one is
// pushed.
std::vector<KeptPlace> g_kept;

void Forget(const EditCursor* cursor) {
    for (size_t i = g_kept.size(); i-- > 0;)
        if (g_kept[i].cursor == cursor) g_kept.erase(g_kept.begin() + static_cast<long>(i));
}

void FollowLines(TextDocument* doc, LinesEvent event) {
    if (event == LinesEvent::Loaded) {
        for (size_t i = g_kept.size(); i-- > 0;) {
            KeptPlace k = g_kept[i];
            if (k.cursor->doc != doc) continue;
            // A caret whose line is gone goes to the last line.
            int last = doc->line_count > 0 ? doc->line_count : 1;
            k.cursor->caret = k.caret_number ? PositionAt(doc, std::min(k.caret_number, last), k.caret_column) : EndOf(doc);
            k.cursor->top = PositionAt(doc, k.top_number, 0);
            g_kept.erase(g_kept.begin() + static_cast<long>(i));
        }
        return;
    }
    // Any event other than Loaded resets the document's cursors to the head line; only Dropping
    // also keeps their places for a later Loaded.
    for (EditCursor* c = g_cursors; c; c = c->next_cursor) {
        if (c->doc != doc) continue;
        Forget(c);
        if (event == LinesEvent::Dropping)
            g_kept.push_back({c, IsHead(doc, c->caret) ? 0 : c->caret.number, c->caret.column, c->top.number});
        c->caret = c->top = TextPosition{doc->lines, 1, 0};  // what EndOf gives once the lines are gone
        DropSelection(c);
    }
}

const bool kFollowing = (AddLineHolder(FollowLines), true);

}  // namespace

void AttachCursor(EditCursor* cursor, TextDocument* doc) {
    cursor->doc = doc;
    cursor->caret = cursor->top = StartOf(doc);
    DropSelection(cursor);
    cursor->next_cursor = g_cursors;
    g_cursors = cursor;
}

void DetachCursor(EditCursor* cursor) {
    Forget(cursor);
    for (EditCursor** p = &g_cursors; *p; p = &(*p)->next_cursor)
        if (*p == cursor) {
            *p = cursor->next_cursor;
            break;
        }
    cursor->next_cursor = nullptr;
}

EditCursor* FirstCursor() { return g_cursors; }

void RenumberCursors(const TextDocument* doc) {
    for (EditCursor* c = g_cursors; c; c = c->next_cursor) {
        if (c->doc != doc) continue;
        // Positions with no line record are skipped; the head line gets line_count + 1, the same
        // number EndOf gives it.
        for (TextPosition* p : {&c->caret, &c->anchor, &c->top})
            if (p->line) p->number = IsHead(doc, *p) ? doc->line_count + 1 : LineNumber(doc, p->line);
    }
}

TextPosition StartOf(const TextDocument* doc) { return {doc->lines->next, 1, 0}; }
TextPosition EndOf(const TextDocument* doc) { return {doc->lines, doc->line_count + 1, 0}; }

TextPosition PositionNear(const TextDocument* doc, const TextPosition& from, int number, int column) {
    int last = doc->line_count + 1;
    if (number < 1) number = 1;
    if (number > last) number = last;
    TextPosition p = from;
    if (!p.line || p.number < 1 || p.number > last) p = StartOf(doc);
    int from_start = number - 1, from_here = number > p.number ? number - p.number : p.number - number;
    int from_end = last - number;
    if (from_start < from_here && from_start <= from_end) p = StartOf(doc);
    else if (from_end < from_here) p = EndOf(doc);
    while (p.number < number) p.line = p.line->next, ++p.number;
    while (p.number > number) p.line = p.line->previous, --p.number;
    // The head line has no text, so any column there clamps to 0.
    int length = p.line == doc->lines ? 0 : p.line->length;
    p.column = column < 0 ? 0 : column > length ? length : column;
    return p;
}

TextPosition PositionAt(const TextDocument* doc, int number, int column) {
    return PositionNear(doc, StartOf(doc), number, column);
}

bool StepRight(const TextDocument* doc, TextPosition* p) {
    if (IsHead(doc, *p)) return false;
    if (p->column < p->line->length) {
        ++p->column;
        return true;
    }
    // At a line end the step moves onto the next line, which may be the head line; only a step
    // from the head line fails.
    p->line = p->line->next;
    ++p->number;
    p->column = 0;
    return true;
}

bool StepLeft(const TextDocument* doc, TextPosition* p) {
    if (p->column > 0) {
        --p->column;
        return true;
    }
    // Fails at column 0 of the first line, whose previous record is the head line.
    if (p->line->previous == doc->lines) return false;
    p->line = p->line->previous;
    --p->number;
    p->column = p->line->length;
    return true;
}

char CharAt(const TextDocument* doc, const TextPosition& p) {
    if (IsHead(doc, p)) return 0;
    // A column at or past the line's length reads as the line end '\n'.
    return p.column < p.line->length ? p.line->text[p.column] : '\n';
}

bool SelectionRange(const EditCursor* c, TextPosition* from, TextPosition* to) {
    if (!HasSelection(c) || SamePlace(c->anchor, c->caret)) return false;
    bool anchor_first = Before(c->anchor, c->caret);
    *from = anchor_first ? c->anchor : c->caret;
    *to = anchor_first ? c->caret : c->anchor;
    return true;
}
