#pragma once
// What each row of an editor window shows, built from its document, and which rows differ
// from what the window painted last. A window keeps the rows it painted and, after any
// change, repaints exactly the rows whose look changed or that moved: no command needs to
// say which rows it touched, and none can leave a stale row on the screen.
//
//     std::vector<ViewRow> wanted = BuildViewRows(cursor, layout);
//     for (int row : ChangedRows(shown, wanted)) invalidate(row);
//     ... when painting a row: draw wanted[row]; shown[row] = wanted[row];
#include <cstdint>
#include <string>
#include <vector>

#include "editor/edit_cursor.h"
#include "editor/line_colouring.h"

inline constexpr int kRowColumns = 498;  // expanded columns shown of a line
inline constexpr int kToRightEdge = 1 << 30;  // a selection that goes on past the line's end

struct RowLayout {
    int rows = 2;               // visible rows (a partly visible last row included)
    int horizontal_offset = 0;  // first visible expanded column
    int tab_width = 4;
    bool debugging = false;     // line marks are drawn in their debugging colours
    bool brace_levels = false;  // the margin shows each row's brace level
};

struct ViewRow {
    int number = 0;  // the line's number, 0 below the last line; not part of the look
    std::string text;  // the line with tabs expanded, cut at kRowColumns, then one padding blank
    std::vector<ColourSpan> spans;  // colours of the text, marked ranges laid over
    uint8_t marks = 0;                             // line marks (bookmark, breakpoint, execution)
    int selection_start = 0, selection_end = 0;   // expanded columns; equal when none
    int horizontal_offset = 0;
    bool debugging = false;
    int brace_level = -1;  // -1 when the margin does not show it
};

// Whether two rows draw the same pixels.
bool SameLook(const ViewRow& a, const ViewRow& b);

// The rows of the view from its top line: layout.rows of them, those below the last
// line empty with number 0.
std::vector<ViewRow> BuildViewRows(const EditCursor& cursor, const RowLayout& layout);

// The rows of `wanted` that look different from the row at the same place in `shown`
// (a place `shown` does not cover differs). Rows that look the same take over the
// wanted row's number in `shown`, since what they show is right.
std::vector<int> ChangedRows(std::vector<ViewRow>* shown, const std::vector<ViewRow>& wanted);
