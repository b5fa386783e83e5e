/*
 * Builds the data of the side-by-side diff view from two line lists. BuildDiffModel compares them,
 * and LayOutRows turns the hunks into aligned rows, recording each hunk's first row and resetting
 * the merge decisions and the current hunk. NextHunk and PreviousHunk move the current hunk within
 * the list. The label, row-text and column helpers supply what a window draws for each row and
 * marks within a changed pair.
 */
#include "cms/diff_view_model.h"

#include <algorithm>

#include "cms/c_normalise.h"
#include "shell/format_buffer.h"

std::string_view LineBody(std::string_view line) {
    // A trailing \n and then a \r are removed, so CR LF and LF lines give the same body.
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

void LayOutRows(DiffModel& model) {
    model.rows.clear();
    model.hunk_rows.clear();
    // Every hunk starts out not refused, and the view starts at the first hunk.
    model.refused.assign(model.hunks.size(), false);
    model.current = 0;
    int next1 = 1, next2 = 1;
    // Unchanged lines side by side; the two stretches differ in length only for hunks
    // mapped back from a normalised text, where the shorter side shows no line.
    auto same_until = [&](int before1, int before2) {
        while (next1 <= before1 || next2 <= before2) {
            DiffRow r;
            if (next1 <= before1) r.line1 = next1++;
            if (next2 <= before2) r.line2 = next2++;
            model.rows.push_back(r);
        }
    };
    for (size_t k = 0; k < model.hunks.size(); ++k) {
        const Hunk& h = model.hunks[k];
        same_until(h.before1, h.before2);
        model.hunk_rows.push_back(int(model.rows.size()));
        // The first min(deleted, inserted) rows pair lines as Changed, and the rest are Deleted or
        // Inserted. With 3 deleted and 1 inserted this gives one Changed row, then two Deleted
        // rows with no second line.
        int pairs = std::min(h.deleted, h.inserted);
        for (int i = 0; i < std::max(h.deleted, h.inserted); ++i) {
            DiffRow r;
            r.hunk = int(k);
            if (i < h.deleted) r.line1 = next1++;
            if (i < h.inserted) r.line2 = next2++;
            r.kind = i < pairs ? RowKind::Changed : i < h.deleted ? RowKind::Deleted : RowKind::Inserted;
            model.rows.push_back(r);
        }
    }
    // Unchanged lines after the last hunk, up to the end of each text.
    same_until(int(model.lines1.size()), int(model.lines2.size()));
}

void BuildDiffModel(DiffModel& model, const LineList& a, const LineList& b, const DiffOptions& options,
                    bool c_syntax) {
    model.lines1 = a;
    model.lines2 = b;
    model.hunks = c_syntax ? DiffCSyntax(a, b, options) : DiffLines(a, b, options);
    LayOutRows(model);
}

bool NextHunk(DiffModel& model) {
    // Keeps current below the hunk count; with no hunks it stays 0 and the call returns false.
    if (model.current + 1 >= int(model.hunks.size())) return false;
    ++model.current;
    return true;
}

bool PreviousHunk(DiffModel& model) {
    if (model.current <= 0) return false;
    --model.current;
    return true;
}

std::string EraseLabel(const Hunk& h) {
    return h.deleted ? FormatText("Erase %d lines beginning with line %d", h.deleted, h.first1) : "No text";
}

std::string AddLabel(const Hunk& h) {
    return h.inserted ? FormatText("Add %d lines beginning with line %d", h.inserted, h.first2) : "No text";
}

std::string HunkCounter(const DiffModel& model) {
    // Shown 1-based, and as 0 of 0 when there are no hunks.
    return FormatText("Diff. %d de %d", model.hunks.empty() ? 0 : model.current + 1, int(model.hunks.size()));
}

ChangedColumns ChangedColumnsOf(std::string_view line1, std::string_view line2) {
    std::string_view a = LineBody(line1), b = LineBody(line2);
    size_t start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
    size_t end1 = a.size(), end2 = b.size();
    while (end1 > start && end2 > start && a[end1 - 1] == b[end2 - 1]) --end1, --end2;
    return {int(start), int(end1), int(end2)};
}

std::string ExpandedBody(std::string_view line, std::vector<int>* columns) {
    constexpr int kTabWidth = 8;
    std::string_view body = LineBody(line);
    std::string out;
    if (columns) columns->clear();
    for (char c : body) {
        if (columns) columns->push_back(int(out.size()));
        // Pads to the next multiple of 8: for a tab then x, out is eight spaces and x, and columns
        // gets 0, 8, 9.
        if (c == '\t') out.append(size_t(kTabWidth - int(out.size()) % kTabWidth), ' ');
        else out.push_back(c);
    }
    if (columns) columns->push_back(int(out.size()));
    return out;
}

std::string RowText(const DiffModel& model, const DiffRow& row) {
    auto side = [](const LineList& lines, int number) {
        // A side without a line (number 0) contributes an empty string, leaving only the tab.
        return number ? FormatText("%5d ", number) + ExpandedBody(lines[size_t(number - 1)]) : std::string();
    };
    return side(model.lines1, row.line1) + "\t" + side(model.lines2, row.line2);
}
