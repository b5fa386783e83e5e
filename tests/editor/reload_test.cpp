// Lines replaced under the records that point at them: a reload under views and
// bookmarks, and a file inserted at the caret. Built with AddressSanitizer as well, where
// a pointer left on a freed line is a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/bookmarks.h"
#include "editor/brace_levels.h"
#include "editor/edit_cursor.h"
#include "editor/edit_text.h"
#include "editor/find_command.h"
#include "editor/insert_file.h"
#include "editor/undo_journal.h"
#include "tests/editor/temp_dir.h"
#include "tests/support/recorded_reports.h"

namespace {

std::string Text(const TextDocument* doc) {
    std::string out;
    for (TextLine* l = FirstLine(doc); l; l = NextLine(doc, l)) out.append(l->text, static_cast<size_t>(l->length)) += '\n';
    return out;
}

std::string Numbered(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Every position must name the live line of its number.
void ExpectLive(const TextDocument* doc, const TextPosition& p) {
    TextPosition fresh = PositionAt(doc, p.number, p.column);
    EXPECT_EQ(fresh.line, p.line);
    EXPECT_EQ(fresh.column, p.column);
}

struct ReloadTest : ::testing::Test {
    RecordedReports reports;
    TempDir dir;
    std::string path = dir.Write("util.c", Numbered(1, 40));
    TextDocument* doc = FindDocument(path.c_str(), true);
    EditCursor a, b;  // two views
    ReloadTest() {
        JournalReset();
        LoadDocument(doc, path.c_str());
        AttachCursor(&a, doc);
        AttachCursor(&b, doc);
    }
    ~ReloadTest() override {
        DetachCursor(&a);
        DetachCursor(&b);
        JournalForgetDocument(doc);
        FreeDocument(doc);
    }
};

// Find leaves a bookmark where the search started; a CMS Get or a prototype rewrite
// reloads the document, and the next Find and every bookmark still work on live lines.
TEST_F(ReloadTest, ViewsAndBookmarksKeepTheirLinesAcrossAReload) {
    a.caret = PositionAt(doc, 30, 4);
    a.top = PositionAt(doc, 25, 0);
    a.anchor = PositionAt(doc, 29, 0);
    b.caret = b.top = PositionAt(doc, 38, 2);
    MarkSearchStart(&a);
    SetBookmark(doc, LineAt(doc, 10), nullptr, 1);
    SetBookmark(doc, LineAt(doc, 39), nullptr, 2);
    ASSERT_EQ(BookmarkCount(), 3);
    BraceLevels(doc, 1, 40);  // its cache points at lines too

    dir.Write("util.c", Numbered(101, 135));  // 35 lines now
    ASSERT_TRUE(ReloadDocument(doc, true));
    EXPECT_EQ(doc->line_count, 35);
    EXPECT_EQ(a.caret.number, 30);
    EXPECT_EQ(a.caret.column, 4);
    EXPECT_EQ(a.top.number, 25);
    EXPECT_FALSE(HasSelection(&a));
    EXPECT_EQ(b.caret.number, 35);  // its line is gone: the last one
    for (const TextPosition* p : {&a.caret, &a.top, &b.caret, &b.top}) ExpectLive(doc, *p);
    ASSERT_EQ(BookmarkCount(), 2);  // the one past the end went with its line
    EXPECT_EQ(BookmarkLabel(*FindBookmarkTag(1)), "util.c:10: line 110");
    EXPECT_EQ(BookmarkLabel(*FindBookmarkTag(kSearchStartTag)), "util.c:30: line 130");
    EXPECT_TRUE(LineAt(doc, 10)->flags & kMarkBookmark);
    EXPECT_EQ(BraceLevels(doc, 1, 40).size(), 35u);

    MarkSearchStart(&b);  // the next Find replaces the old search bookmark
    EXPECT_EQ(BookmarkLabel(*FindBookmarkTag(kSearchStartTag)), "util.c:35: line 135");
    ASSERT_TRUE(InsertTextAt(doc, a.caret, "x", 1, &a.caret));  // and editing goes on
    EXPECT_EQ(BookmarkCount(), 2);
    while (BookmarkCount()) DeleteBookmark(0);
}

// Insert a file (1139): its lines after the caret line, the caret on the last of them,
// one Undo takes them out; a file that is not there changes nothing.
TEST_F(ReloadTest, InsertedFileGoesAfterTheCaretLineAndUndoes) {
    std::string part = dir.Write("part.h", "one\r\ntwo\n");
    a.caret = PositionAt(doc, 2, 3);
    b.caret = PositionAt(doc, 5, 1);
    SetBookmark(doc, LineAt(doc, 3), nullptr, 4);
    std::string before = Text(doc);
    ASSERT_TRUE(InsertFileAtCaret(&a, part.c_str()));
    EXPECT_EQ(Text(doc).substr(0, 36), "line 1\nline 2\none\ntwo\nline 3\nline 4\n");
    EXPECT_EQ(doc->line_count, 42);
    EXPECT_EQ(a.caret.number, 4);
    EXPECT_EQ(b.caret.number, 7);
    ExpectLive(doc, b.caret);
    EXPECT_EQ(BookmarkLabel(*FindBookmarkTag(4)), "util.c:5: line 3");
    EXPECT_EQ(reports.statuses.back(), "2 lines read");
    EXPECT_TRUE(IsModified(doc));
    ASSERT_TRUE(Undo(&a));
    EXPECT_EQ(Text(doc), before);

    a.caret = EndOf(doc);  // past the last line: appended
    ASSERT_TRUE(InsertFileAtCaret(&a, part.c_str()));
    EXPECT_EQ(doc->line_count, 42);
    EXPECT_EQ(std::string(LastLine(doc)->text), "two");
    EXPECT_FALSE(InsertFileAtCaret(&a, (dir.path + "/none.h").c_str()));
    EXPECT_EQ(reports.errors.back(), "File " + dir.path + "/none.h not found!");
    EXPECT_EQ(doc->line_count, 42);
    while (BookmarkCount()) DeleteBookmark(0);
}

}  // namespace
