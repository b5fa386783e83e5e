/*
 * Builds the look of each row of an editor window: the line's expanded text, its colour spans with
 * marked ranges laid over them, its marks, its selected columns and its brace level. It also finds
 * which rows differ from those last painted. A comment state carries from row to row, started by
 * colouring the lines above the top.
 */
#include "editor/view_rows.h"

#include "editor/brace_levels.h"
#include "editor/marked_ranges.h"
#include "editor/text_tabs.h"

namespace {

constexpr int kCommentLookBack = 200;  // lines read above the top for a block comment still open

bool SameSpans(const std::vector<ColourSpan>& a, const std::vector<ColourSpan>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].kind != b[i].kind) return false;
    return true;
}

int CommentStateAt(const TextDocument* doc, const LineColourer& colourer, const TextPosition& top) {
    if (!doc->language || IsHead(doc, top)) return 0;
    // Colouring starts from state 0 at the position PositionNear gives, so a comment opened
    // further up is not seen.
    TextPosition p = PositionNear(doc, top, top.number - kCommentLookBack, 0);
    int state = 0;
    std::vector<ColourSpan> spans;
    for (; p.number < top.number; p = {p.line->next, p.number + 1, 0})
        colourer.Colour(p.line->text, p.line->length, &state, &spans);
    return state;
}

// The selected expanded columns of a line: from the selection's start on its first line
// (else 0) to its end on its last line (else past the line's end, to the window's edge).
void SelectRow(const EditCursor& c, const TextPosition& line, int tab, ViewRow* row) {
    TextPosition from, to;
    if (!SelectionRange(&c, &from, &to) || line.number < from.number || line.number > to.number) return;
    const TextLine* l = line.line;
    int start = line.number == from.number ? ExpandedColumn(l->text, l->length, from.column, tab) : 0;
    int end = line.number == to.number ? ExpandedColumn(l->text, l->length, to.column, tab) : kToRightEdge;
    if (end > start) {
        row->selection_start = start;
        row->selection_end = end;
    }
}

}  // namespace

bool SameLook(const ViewRow& a, const ViewRow& b) {
    // The line number is left out, so a row showing another line with the same look is not
    // repainted.
    return a.text == b.text && a.marks == b.marks && a.selection_start == b.selection_start &&
           a.selection_end == b.selection_end && a.horizontal_offset == b.horizontal_offset &&
           a.debugging == b.debugging && a.brace_level == b.brace_level && SameSpans(a.spans, b.spans);
}

std::vector<ViewRow> BuildViewRows(const EditCursor& c, const RowLayout& layout) {
    const TextDocument* doc = c.doc;
    std::vector<ViewRow> rows(static_cast<size_t>(layout.rows < 0 ? 0 : layout.rows));
    std::vector<int> levels;
    // Levels are computed once from the top line. Rows beyond the returned levels get -2.
    if (layout.brace_levels) levels = BraceLevels(doc, c.top.number, layout.rows);
    LineColourer colourer(doc->language);
    int state = CommentStateAt(doc, colourer, c.top);
    TextPosition line = c.top;
    for (size_t r = 0; r < rows.size(); ++r) {
        ViewRow& row = rows[r];
        row.horizontal_offset = layout.horizontal_offset;
        row.debugging = layout.debugging;
        if (layout.brace_levels) row.brace_level = r < levels.size() ? levels[r] : -2;  // -2: past the end
        // The line is not advanced at the head, so this row and every later row stay empty with
        // number 0.
        if (IsHead(doc, line)) continue;
        const TextLine* l = line.line;
        row.number = line.number;
        row.marks = l->flags;
        // The appended blank means no shown line is ever empty. Colouring runs on the expanded
        // text.
        row.text = ExpandTabs(l->text, l->length, layout.tab_width, kRowColumns) + ' ';
        colourer.Colour(row.text.data(), static_cast<int>(row.text.size()), &state, &row.spans);
        row.spans = OverlayMarked(row.spans, MarkedColumns(doc, line.number, l, layout.tab_width));
        SelectRow(c, line, layout.tab_width, &row);
        line = {l->next, line.number + 1, 0};
    }
    return rows;
}

std::vector<int> ChangedRows(std::vector<ViewRow>* shown, const std::vector<ViewRow>& wanted) {
    std::vector<int> changed;
    for (size_t r = 0; r < wanted.size(); ++r) {
        // Places beyond the record always count as changed: 3 recorded rows and 5 wanted rows
        // always report rows 3 and 4.
        if (r < shown->size() && SameLook((*shown)[r], wanted[r])) (*shown)[r].number = wanted[r].number;
        else changed.push_back(static_cast<int>(r));
    }
    return changed;
}
