// The rows a view shows and the rows a change makes it paint.
#include "editor/view_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/edit_motion.h"
#include "editor/edit_typing.h"
#include "tests/editor/edit_fixture.h"

namespace {

std::string Numbered(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The rows painted for a change: ChangedRows against the rows before, which then take
// the new look as a paint does.
std::vector<int> Repaint(std::vector<ViewRow>* shown, const EditCursor& c, const RowLayout& layout) {
    std::vector<ViewRow> wanted = BuildViewRows(c, layout);
    std::vector<int> changed = ChangedRows(shown, wanted);
    for (int r : changed) (*shown)[static_cast<size_t>(r)] = wanted[static_cast<size_t>(r)];
    return changed;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> rows;
    for (int r = from; r < to; ++r) rows.push_back(r);
    return rows;
}

TEST(ViewRows, RowsShowTheLinesFromTheTopAndNothingBelowTheLast) {
    EditFixture f("a\tb\n\nc\n");
    RowLayout layout;
    layout.rows = 5;
    std::vector<ViewRow> rows = BuildViewRows(f.cursor, layout);
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        int number;
        const char* text;
    } want[] = {{1, "a   b "}, {2, " "}, {3, "c "}, {0, ""}, {0, ""}};
    for (size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(rows[r].number, want[r].number) << r;
        EXPECT_EQ(rows[r].text, want[r].text) << r;
    }
}

// Enter, Backspace and Delete repaint the rows from the caret's down, none above; a
// typed character only its row; a change below the window nothing.
TEST(ViewRows, ALineSplitOrJoinRepaintsTheRowsThatMovedAndNoOthers) {
    EditFixture f(Numbered(100));
    RowLayout layout;
    layout.rows = 20;
    f.cursor.top = PositionAt(f.doc, 11, 0);
    std::vector<ViewRow> shown = BuildViewRows(f.cursor, layout);
    f.Caret(15, 4);  // row 4
    ASSERT_TRUE(TypeCharacter(&f.cursor, 13, 1, false));
    EXPECT_EQ(Repaint(&shown, f.cursor, layout), Range(4, 20));
    ASSERT_TRUE(TypeCharacter(&f.cursor, 8, 1, false));
    EXPECT_EQ(Repaint(&shown, f.cursor, layout), Range(4, 20));
    ASSERT_TRUE(TypeCharacter(&f.cursor, 'x', 1, false));
    EXPECT_EQ(Repaint(&shown, f.cursor, layout), std::vector<int>{4});
    f.Caret(16, 7);  // the end of row 5's line
    ASSERT_TRUE(DeleteKey(&f.cursor, 1));
    EXPECT_EQ(Repaint(&shown, f.cursor, layout), Range(5, 20));
    f.Caret(60, 0);
    ASSERT_TRUE(TypeCharacter(&f.cursor, 13, 1, false));
    EXPECT_EQ(Repaint(&shown, f.cursor, layout), std::vector<int>{});
    for (size_t r = 0; r < shown.size(); ++r) EXPECT_TRUE(SameLook(shown[r], BuildViewRows(f.cursor, layout)[r])) << r;
}

// A selection covers its first line from its start, middle lines past their end to the
// window's edge, and its last line up to its end; the rows it leaves are repainted too.
TEST(ViewRows, SelectionSpansAndTheRowsASelectionChangeRepaints) {
    EditFixture f("one\ntwo\nthree\nfour\n");
    RowLayout layout;
    layout.rows = 4;
    std::vector<ViewRow> shown = BuildViewRows(f.cursor, layout);
    f.Caret(1, 1);
    f.Anchor(1, 1);
    ASSERT_TRUE(ExtendSelection(&f.cursor, Motion::Down, 2));  // whole lines 1 and 2
    std::vector<ViewRow> rows = BuildViewRows(f.cursor, layout);
    EXPECT_EQ(rows[0].selection_start, 0);
    EXPECT_EQ(rows[0].selection_end, kToRightEdge);
    EXPECT_EQ(rows[1].selection_end, kToRightEdge);
    EXPECT_EQ(rows[2].selection_start, rows[2].selection_end);  // no selection on its line
    EXPECT_EQ(Repaint(&shown, f.cursor, layout), Range(0, 2));
    DropSelection(&f.cursor);
    f.Anchor(3, 2);
    f.Caret(4, 1);
    rows = BuildViewRows(f.cursor, layout);
    EXPECT_EQ(rows[2].selection_start, 2);
    EXPECT_EQ(rows[2].selection_end, kToRightEdge);
    EXPECT_EQ(rows[3].selection_start, 0);
    EXPECT_EQ(rows[3].selection_end, 1);
    EXPECT_EQ(Repaint(&shown, f.cursor, layout), Range(0, 4));
}

}  // namespace
