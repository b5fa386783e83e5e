#pragma once
// What the diff viewer draws: the two texts side by side in aligned rows, the hunks to
// step through, the labels of the current hunk, and within a changed line pair the
// characters that differ.
#include <string>
#include <vector>

#include "cms/diff.h"

enum class RowKind { Same, Changed, Deleted, Inserted };

// One row of the side-by-side view: a line of either text (0 where that side has none).
struct DiffRow {
    int line1 = 0, line2 = 0;
    RowKind kind = RowKind::Same;
    int hunk = -1;  // the hunk the row belongs to, -1 outside them
};

struct DiffModel {
    LineList lines1, lines2;
    std::vector<Hunk> hunks;
    std::vector<DiffRow> rows;
    std::vector<int> hunk_rows;  // the first row of each hunk
    std::vector<bool> refused;   // per hunk, for a merge
    int current = 0;             // the hunk shown
};

// Compares the texts and lays out the rows; the texts must outlive the model. With
// c_syntax the texts are compared in their C normal form.
void BuildDiffModel(DiffModel& model, const LineList& a, const LineList& b, const DiffOptions& options = {},
                    bool c_syntax = false);
// Rows of the hunks found elsewhere (the texts as compared).
void LayOutRows(DiffModel& model);

// Moves to the next or previous hunk; false (nothing changes) at either end.
bool NextHunk(DiffModel& model);
bool PreviousHunk(DiffModel& model);

// "Erase %d lines beginning with line %d" or "No text"; "Add %d lines beginning with line %d".
std::string EraseLabel(const Hunk& h);
std::string AddLabel(const Hunk& h);
// "Diff. %d de %d"
std::string HunkCounter(const DiffModel& model);

// The characters of two lines that differ: [start, end1) of the first and [start, end2)
// of the second, around their common beginning and end (line breaks left out).
struct ChangedColumns {
    int start = 0, end1 = 0, end2 = 0;
};
ChangedColumns ChangedColumnsOf(std::string_view line1, std::string_view line2);

// The text of a line without its line break.
std::string_view LineBody(std::string_view line);

// A line as the viewer draws it: its body with tabs expanded to every 8th column; when
// columns is given it gets, for each character of the body and one past its end, where
// that character is drawn.
std::string ExpandedBody(std::string_view line, std::vector<int>* columns = nullptr);

// The text of a row as the viewer lists it: each side "%5d %s" (number and expanded
// line, nothing where the side has no line), the two sides joined by a tab.
std::string RowText(const DiffModel& model, const DiffRow& row);
