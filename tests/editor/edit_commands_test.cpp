/*
 * Tests the editing commands on small documents built by EditFixture, which holds a document, a
 * cursor on it and the status reports it produced. Each test places the caret (and sometimes an
 * anchor), runs a command, checks the text and the caret, and often undoes back to the starting
 * text. The undo journal is shared by all documents, so one document's undo can drop steps
 * recorded for another. The later tests cover the line-number history, scroll-bar ranges,
 * renumbering cursors after raw line inserts, and writing the clipboard to a file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "editor/edit_clipboard.h"
#include "editor/edit_motion.h"
#include "editor/edit_text.h"
#include "editor/edit_typing.h"
#include "editor/text_tabs.h"
#include "editor/undo_journal.h"
#include "tests/editor/edit_fixture.h"

namespace {

// One table row: the starting text, where the caret and anchor start, the command, and the
// expected text and caret afterwards.
struct EditCase {
    const char* name;
    const char* before;
    int line, column;         // caret
    int anchor_line, anchor_column;  // 0: no selection
    // Returns whether the command succeeded; rows that expect a refusal negate the result, so the
    // test can check every row with EXPECT_TRUE.
    std::function<bool(EditCursor*)> action;
    std::string after;
    int caret_line, caret_column;
};

// Types each byte once, in order, and stops at the first refusal; the cast keeps bytes above 127
// from becoming negative.
bool Type(EditCursor* c, const char* s) {
    for (; *s; ++s)
        if (!TypeCharacter(c, static_cast<unsigned char>(*s), 1, false)) return false;
    return true;
}

const EditCase kCases[] = {
    {"type in a line", "abc\n", 1, 1, 0, 0, [](EditCursor* c) { return Type(c, "X"); }, "aXbc\n", 1, 2},
    {"type at the end of the document", "abc\n", 2, 0, 0, 0, [](EditCursor* c) { return Type(c, "xy"); },
     "abc\nxy\n", 2, 2},
    {"type into an empty document", "", 1, 0, 0, 0, [](EditCursor* c) { return Type(c, "q"); }, "q\n", 1, 1},
    {"repeat count", "ab\n", 1, 1, 0, 0, [](EditCursor* c) { return TypeCharacter(c, '-', 3, false); }, "a---b\n", 1, 4},
    {"enter splits", "abcd\n", 1, 2, 0, 0, [](EditCursor* c) { return TypeCharacter(c, 13, 1, false); }, "ab\ncd\n", 2,
     0},
    {"enter at the start", "ab\n", 1, 0, 0, 0, [](EditCursor* c) { return TypeCharacter(c, 13, 1, false); }, "\nab\n", 2,
     0},
    {"enter at the end of the document", "ab\n", 2, 0, 0, 0, [](EditCursor* c) { return TypeCharacter(c, 13, 1, false); },
     "ab\n\n", 3, 0},
    {"backspace joins lines", "ab\ncd\n", 2, 0, 0, 0, [](EditCursor* c) { return Backspace(c, 1); }, "abcd\n", 1, 2},
    {"backspace at the start does nothing", "ab\n", 1, 0, 0, 0, [](EditCursor* c) { return !Backspace(c, 1); }, "ab\n", 1,
     0},
    {"backspace twice across a line end", "ab\ncd\n", 2, 1, 0, 0, [](EditCursor* c) { return Backspace(c, 2); },
     "abd\n", 1, 2},
    {"backspace at the end removes an empty last line", "ab\n\n", 3, 0, 0, 0, [](EditCursor* c) { return Backspace(c, 1); },
     "ab\n", 2, 0},
    {"backspace at the end keeps a last line", "ab\n", 2, 0, 0, 0, [](EditCursor* c) { return Backspace(c, 1); }, "ab\n",
     1, 2},
    {"delete joins the next line", "ab\ncd\n", 1, 2, 0, 0, [](EditCursor* c) { return DeleteKey(c, 1); }, "abcd\n", 1, 2},
    {"delete at the end of the document", "ab\n", 2, 0, 0, 0, [](EditCursor* c) { return !DeleteKey(c, 1); }, "ab\n", 2,
     0},
    {"delete an empty last line", "ab\n\n", 2, 0, 0, 0, [](EditCursor* c) { return DeleteKey(c, 1); }, "ab\n", 2, 0},
    {"delete at the end of the last line", "ab\n", 1, 2, 0, 0, [](EditCursor* c) { return DeleteKey(c, 1); }, "ab\n", 1, 2},
    {"typing replaces a selection", "abcdef\n", 1, 4, 1, 1, [](EditCursor* c) { return Type(c, "Z"); }, "aZef\n", 1, 2},
    {"backspace with a selection only deletes it", "ab\ncd\n", 2, 1, 1, 1,
     [](EditCursor* c) { return TypeCharacter(c, 8, 1, false); }, "ad\n", 1, 1},
    {"delete a selection over lines", "ab\ncd\nef\n", 3, 1, 1, 1, [](EditCursor* c) { return DeleteKey(c, 1); }, "af\n",
     1, 1},
    {"delete whole last lines", "ab\ncd\nef\n", 4, 0, 2, 0, [](EditCursor* c) { return DeleteKey(c, 1); }, "ab\n", 2, 0},
    {"cut and paste moves text", "one two\n", 1, 3, 1, 0,
     [](EditCursor* c) {
         // The cut removes "one" (anchor 1,0 to caret 1,3) and leaves " two". Column 4 is just
         // after "two", so the paste gives " twoone" with the caret at 7.
         if (!CutSelection(c)) return false;
         c->caret = PositionAt(c->doc, 1, 4);
         return PasteClipboard(c);
     },
     " twoone\n", 1, 7},
    {"paste of lines at the end", "a\n", 2, 0, 0, 0,
     [](EditCursor* c) {
         // Clipboard text without a final newline still becomes the two lines "x" and "y", and the
         // caret stops after "y" at 3,1.
         SetClipboardText("x\ny");
         return PasteClipboard(c);
     },
     "a\nx\ny\n", 3, 1},
    {"overwrite replaces", "abc\n", 1, 1, 0, 0,
     [](EditCursor* c) {
         // Overwrite is a cursor flag, so it must be set before typing starts.
         c->overwrite = true;
         return Type(c, "XY");
     },
     "aXY\n", 1, 3},
    {"overwrite in the middle of a tab inserts", "\tb\n", 1, 0, 0, 0,
     [](EditCursor* c) {
         // With the tab width of 4 seen in TabConversions, a tab at column 0 covers columns 0 to
         // 3. Column 0 is not its last column, so the character is inserted.
         c->overwrite = true;
         return Type(c, "X");
     },
     "X\tb\n", 1, 1},
    {"overwrite on the last column of a tab replaces", "abc\tb\n", 1, 3, 0, 0,
     [](EditCursor* c) {
         // Here the tab at column 3 reaches the tab stop at 4, so column 3 is its last column and
         // the tab is replaced.
         c->overwrite = true;
         return Type(c, "X");
     },
     "abcXb\n", 1, 4},
    {"tab inserts a tab", "ab\n", 1, 1, 0, 0, [](EditCursor* c) { return TypeCharacter(c, 9, 2, false); }, "a\t\tb\n", 1,
     3},
    {"paste up to column 1000", "ab\n", 1, 1, 0, 0,
     [](EditCursor* c) {
         // Inserting 998 characters after "a" makes the line exactly 1000 long, which is still
         // accepted; the caret ends at 1 + 998 = 999.
         SetClipboardText(std::string(998, 'p'));
         return PasteClipboard(c);
     },
     "a" + std::string(998, 'p') + "b\n", 1, 999},
    {"paste past column 1000 is refused", "abc\n", 1, 1, 0, 0,
     [](EditCursor* c) {
         SetClipboardText("x\n" + std::string(999, 'p'));  // its last line would end at 1001
         // A refused paste must leave both the text and the caret unchanged, which the row's
         // expected values check.
         return !PasteClipboard(c);
     },
     "abc\n", 1, 1},
};

// Runs every table row, then checks that the cursor is consistent and the end position is numbered
// one past the last line. It then undoes until Undo reports nothing left and expects the starting
// text back.
TEST(EditCommands, CasesAndTheirUndo) {
    for (const EditCase& k : kCases) {
        SCOPED_TRACE(k.name);
        EditFixture f(k.before);
        f.Caret(k.line, k.column);
        if (k.anchor_line) f.Anchor(k.anchor_line, k.anchor_column);
        EXPECT_TRUE(k.action(&f.cursor));
        EXPECT_EQ(f.Text(), k.after);
        EXPECT_EQ(f.cursor.caret.number, k.caret_line);
        EXPECT_EQ(f.cursor.caret.column, k.caret_column);
        EXPECT_TRUE(f.CursorConsistent());
        EXPECT_EQ(f.doc->line_count + 1, EndOf(f.doc).number);
        // The loop body is empty; Undo returns false once this cursor has no steps left.
        while (Undo(&f.cursor)) {
        }
        EXPECT_EQ(f.Text(), k.before);
        EXPECT_TRUE(f.CursorConsistent());
    }
}

// Shift+Down and Shift+Up select whole lines: both ends at the start of their lines.
TEST(EditCommands, LineSelectionCoversWholeLines) {
    // Caret at 2,2: extending down selects "two\n", and a second extension also takes the last
    // line with its line end.
    EditFixture f("one\ntwo\nthree\n");
    f.Caret(2, 2);
    ASSERT_TRUE(ExtendSelection(&f.cursor, Motion::Down));
    TextPosition from, to;
    ASSERT_TRUE(SelectionRange(&f.cursor, &from, &to));
    EXPECT_EQ(TextBetween(f.doc, from, to), "two\n");
    ASSERT_TRUE(ExtendSelection(&f.cursor, Motion::Down));  // to the head line: the last line with its end
    ASSERT_TRUE(SelectionRange(&f.cursor, &from, &to));
    EXPECT_EQ(TextBetween(f.doc, from, to), "two\nthree\n");
    // There is no line below the last one to extend to, so the command reports failure.
    EXPECT_FALSE(ExtendSelection(&f.cursor, Motion::Down));
    DropSelection(&f.cursor);
    f.Caret(2, 2);
    ASSERT_TRUE(ExtendSelection(&f.cursor, Motion::Up));
    ASSERT_TRUE(SelectionRange(&f.cursor, &from, &to));
    EXPECT_EQ(TextBetween(f.doc, from, to), "one\n");
    EXPECT_FALSE(ExtendSelection(&f.cursor, Motion::Up));
    // Selection changes are recorded like motions, so one undo puts the caret back at 2,2.
    ASSERT_TRUE(Undo(&f.cursor));  // the caret goes back
    EXPECT_EQ(f.cursor.caret.number, 2);
    EXPECT_EQ(f.cursor.caret.column, 2);
}

// F11 on a conditional line goes to the next line of the same conditional, or from
// "#endif" back to its "#if"; on a brace it matches the brace.
TEST(EditCommands, MatchingConditionalLines) {
    EditFixture f(
        "#ifdef A\n"      // 1
        "  #if B\n"       // 2
        "  #else\n"       // 3
        "  # endif\n"     // 4
        "#elif C\n"       // 5
        "{ x; }\n"        // 6
        "#endif /* A */\n"  // 7
        "#define D\n");   // 8
    const struct {
        int from, to;
    } cases[] = {{1, 5}, {2, 3}, {3, 4}, {4, 2}, {5, 7}, {7, 1}};
    for (const auto& c : cases) {
        // Column 3 is an arbitrary place on the line, and the target is always reported at column
        // 0.
        f.Caret(c.from, 3);
        ASSERT_TRUE(GoToMatchingBrace(&f.cursor)) << c.from;
        EXPECT_EQ(f.cursor.caret.number, c.to) << c.from;
        EXPECT_EQ(f.cursor.caret.column, 0) << c.from;
    }
    f.Caret(6, 0);
    // The '{' at column 0 of "{ x; }" matches the '}' at column 5.
    ASSERT_TRUE(GoToMatchingBrace(&f.cursor));
    EXPECT_EQ(f.cursor.caret.column, 5);
    f.Caret(8, 0);
    // "#define" is not a conditional and has no brace, so nothing matches.
    EXPECT_FALSE(GoToMatchingBrace(&f.cursor));
    EditFixture open("#if X\nint y;\n", "open.c");
    // An "#if" with no "#endif" has no match.
    EXPECT_FALSE(GoToMatchingBrace(&open.cursor));
}

// A jump shows its target a third of the window down; a target in sight stays put.
TEST(EditCommands, JumpTargetsAreShownWithContext) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += std::to_string(i) + "\n";
    EditFixture f(text);
    const int rows = 30;
    const struct {
        int top, caret, new_top;
    } cases[] = {{1, 70, 60}, {50, 10, 1}, {1, 30, 20}, {1, 29, 1}, {1, 5, 1}, {60, 99, 89}};
    for (const auto& c : cases) {
        f.cursor.top = PositionAt(f.doc, c.top, 0);
        f.Caret(c.caret, 0);
        ShowCaretWithContext(&f.cursor, rows);
        EXPECT_EQ(f.cursor.top.number, c.new_top) << c.caret;
        // The top must also point at the right line, not just carry the right number.
        EXPECT_EQ(f.cursor.top.line, PositionAt(f.doc, c.new_top, 0).line);
    }
}

// Each typed character is its own undo step, undone newest first, and the caret returns to column
// 0.
TEST(EditCommands, UndoRemovesTypedCharactersInReverse) {
    EditFixture f("\n");
    Type(&f.cursor, "abc");
    Undo(&f.cursor);
    EXPECT_EQ(f.Text(), "ab\n");
    Undo(&f.cursor);
    EXPECT_EQ(f.Text(), "a\n");
    Undo(&f.cursor);
    EXPECT_EQ(f.Text(), "\n");
    EXPECT_EQ(f.cursor.caret.column, 0);
}

// After 300 typed characters the journal holds only the newest kJournalSize of them. Undoing all
// of them leaves the first 300 - kJournalSize characters.
TEST(EditCommands, JournalKeepsTheLast255Actions) {
    EditFixture f("\n");
    for (int i = 0; i < 300; ++i) TypeCharacter(&f.cursor, static_cast<unsigned char>('a' + i % 26), 1, false);
    EXPECT_EQ(JournalCount(), kJournalSize);
    std::string typed = f.Text();
    int undone = 0;
    while (Undo(&f.cursor)) ++undone;
    EXPECT_EQ(undone, kJournalSize);
    EXPECT_EQ(f.Text(), typed.substr(0, 300 - kJournalSize) + "\n");
}

// The "!" is typed outside the series, so it stays a separate undo step. The raw
// DeleteRange/InsertTextAt calls between Begin and End are undone together.
TEST(EditCommands, ReplaceSeriesIsOneUndoStep) {
    EditFixture f("a cat and a cat\ncat\n");
    std::string before = f.Text();
    Type(&f.cursor, "!");
    JournalBeginSeries(&f.cursor);
    for (int line = 1; line <= 2; ++line) {
        TextPosition p = PositionAt(f.doc, line, 0);
        std::string text(p.line->text, static_cast<size_t>(p.line->length));
        // Searching from the right means replacing a later "cat" with the longer "lion" leaves
        // earlier match offsets valid. The "at ?" test avoids calling rfind with at - 1 when at is
        // 0.
        for (size_t at = text.rfind("cat"); at != std::string::npos; at = at ? text.rfind("cat", at - 1) : std::string::npos) {
            TextPosition from = PositionAt(f.doc, line, static_cast<int>(at));
            DeleteRange(f.doc, from, PositionAt(f.doc, line, static_cast<int>(at) + 3), nullptr);
            InsertTextAt(f.doc, PositionAt(f.doc, line, static_cast<int>(at)), "lion", 4, nullptr);
            if (at == 0) break;
        }
    }
    JournalEndSeries();
    EXPECT_EQ(f.Text(), "!a lion and a lion\nlion\n");
    EXPECT_TRUE(Undo(&f.cursor));
    EXPECT_EQ(f.Text(), "!a cat and a cat\ncat\n");
    EXPECT_TRUE(Undo(&f.cursor));
    EXPECT_EQ(f.Text(), before);
}

// The journal is shared, so undoing a's step, which was recorded before b's, discards b's later
// step; b can no longer undo and keeps "2y".
TEST(EditCommands, UndoInOneDocumentDropsLaterStepsOfAnother) {
    EditFixture a("x\n", "a.c");
    EditFixture b("y\n", "b.c");
    Type(&a.cursor, "1");
    Type(&b.cursor, "2");
    EXPECT_TRUE(Undo(&a.cursor));
    EXPECT_EQ(a.Text(), "x\n");
    EXPECT_FALSE(Undo(&b.cursor));
    EXPECT_EQ(b.Text(), "2y\n");
}

TEST(EditCommands, TwoCursorsOnOneDocument) {
    EditFixture f("abcdef\nxyz\n");
    EditCursor other;
    AttachCursor(&other, f.doc);
    other.caret = PositionAt(f.doc, 1, 4);
    f.Caret(1, 2);
    Type(&f.cursor, "123");
    EXPECT_EQ(other.caret.column, 7);
    TypeCharacter(&f.cursor, 13, 1, false);
    EXPECT_EQ(other.caret.number, 2);
    EXPECT_EQ(other.caret.column, 2);
    EXPECT_EQ(std::string(other.caret.line->text), "cdef");
    // Deleting the line the other caret stands on moves it to the join.
    f.cursor.anchor = PositionAt(f.doc, 1, 0);
    f.Caret(3, 0);
    DeleteKey(&f.cursor, 1);
    EXPECT_EQ(other.caret.number, 1);
    EXPECT_EQ(other.caret.column, 0);
    EXPECT_EQ(other.caret.line, FirstLine(f.doc));
    // The extra cursor is detached before it goes out of scope.
    DetachCursor(&other);
}

// Typing past kMaxTypedLineLength breaks the line, puts the new character on a new line and
// reports exactly one status message.
TEST(EditCommands, TypingIntoAFullLineBreaksIt) {
    EditFixture f(std::string(kMaxTypedLineLength, 'a') + "\n");
    f.Caret(1, kMaxTypedLineLength);
    EXPECT_TRUE(Type(&f.cursor, "b"));
    EXPECT_EQ(f.Text(), std::string(kMaxTypedLineLength, 'a') + "\nb\n");
    ASSERT_EQ(f.reports.statuses.size(), 1u);
    EXPECT_EQ(f.reports.statuses[0], "Line too long!");
}

// The rows cover the cases: Enter after "\tint x;" keeps one tab, and after "{" it adds a tab.
// After the statement under "\tif (a)" the indent falls back to the if's own. On an empty line it
// copies the line above, and a split inside "  abc  def" drops the spaces at the split while
// keeping the two leading spaces.
TEST(EditCommands, AutomaticIndentation) {
    struct Case {
        const char* before;
        int line, column;
        const char* after;
    } cases[] = {
        {"\tint x;\n", 1, 7, "\tint x;\n\t\n"},
        {"\tif (a) {\n", 1, 9, "\tif (a) {\n\t\t\n"},
        {"\tif (a)\n\t\tx();\n", 2, 6, "\tif (a)\n\t\tx();\n\t\n"},
        {"\tx();\n\n", 2, 0, "\tx();\n\n\t\n"},
        {"  abc  def\n", 1, 5, "  abc\n  def\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.before);
        EditFixture f(k.before);
        f.doc->flags |= kDocCSource;
        f.cursor.auto_indent = true;
        f.Caret(k.line, k.column);
        TypeCharacter(&f.cursor, 13, 1, false);
        EXPECT_EQ(f.Text(), k.after);
        // One undo restores the text, so the line break and its indentation form a single step.
        Undo(&f.cursor);
        EXPECT_EQ(f.Text(), k.before);
    }
}

TEST(EditCommands, ClosingBraceOutdents) {
    EditFixture f("\tif (a) {\n\t\t\n");
    f.doc->flags |= kDocCSource;
    f.cursor.auto_indent = true;
    f.Caret(2, 2);
    // A '}' typed on a line holding only indentation removes one level, and one undo brings the
    // two tabs back.
    Type(&f.cursor, "}");
    EXPECT_EQ(f.Text(), "\tif (a) {\n\t}\n");
    EXPECT_TRUE(Undo(&f.cursor));
    EXPECT_EQ(f.Text(), "\tif (a) {\n\t\t\n");
}

// Only leading whitespace is converted ("a\tb" is untouched). "  \t x" becomes 5 spaces: two
// spaces, the tab up to column 4, then one space. Six spaces become a tab and 2 spaces, while 2
// spaces stay because they do not reach a tab stop.
TEST(EditCommands, TabConversions) {
    struct Case {
        const char* before;
        const char* spaces;
        const char* tabs;
    } cases[] = {
        {"\tx\n", "    x\n", "\tx\n"},
        {"  \t x\n", "     x\n", "\t x\n"},
        {"      y\n", "      y\n", "\t  y\n"},
        {"  z\n", "  z\n", "  z\n"},
        {"a\tb\n", "a\tb\n", "a\tb\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.before);
        EditFixture f(k.before);
        f.Caret(1, 1);
        ConvertTabsToSpaces(&f.cursor);
        EXPECT_EQ(f.Text(), k.spaces);
        // The caret column stays at 1 after the conversion.
        EXPECT_EQ(f.cursor.caret.column, 1);
        while (Undo(&f.cursor)) {
        }
        EXPECT_EQ(f.Text(), k.before);
        ConvertSpacesToTabs(&f.cursor);
        EXPECT_EQ(f.Text(), k.tabs);
        while (Undo(&f.cursor)) {
        }
        EXPECT_EQ(f.Text(), k.before);
    }
    // The result shows tab stops every 4 columns: the first tab fills to 4, "ab" ends at 6, and
    // the second tab fills to 8.
    EXPECT_EQ(ExpandTabs("\tab\tc", 5, 4, 498), "    ab  c");
}

TEST(EditCommands, Motions) {
    EditFixture f("  int count = 0;\nfoo(bar[1]);\n");
    f.Caret(1, 8);
    // Home goes first to the first non-blank column (2) and then to column 0. Left at the start of
    // the first line fails.
    EXPECT_TRUE(MoveCaret(&f.cursor, Motion::Home));
    EXPECT_EQ(f.cursor.caret.column, 2);
    EXPECT_TRUE(MoveCaret(&f.cursor, Motion::Home));
    EXPECT_EQ(f.cursor.caret.column, 0);
    EXPECT_FALSE(MoveCaret(&f.cursor, Motion::Left));
    EXPECT_TRUE(MoveCaret(&f.cursor, Motion::WordRight));
    EXPECT_EQ(f.cursor.caret.column, 2);
    EXPECT_TRUE(MoveCaret(&f.cursor, Motion::WordRight));
    EXPECT_EQ(f.cursor.caret.column, 6);
    EXPECT_TRUE(MoveCaret(&f.cursor, Motion::WordLeft));
    EXPECT_EQ(f.cursor.caret.column, 2);
    f.Caret(2, 3);
    TextPosition match;
    // The caret at 2,3 is on '(' in "foo(bar[1]);", and its ')' is at column 10.
    ASSERT_TRUE(FindMatchingBrace(&f.cursor, &match));
    EXPECT_EQ(match.column, 10);
    EXPECT_TRUE(MoveCaret(&f.cursor, Motion::End));
    // End on a caret that is already at the line end reports no move.
    EXPECT_FALSE(MoveCaret(&f.cursor, Motion::End));
    // Undo of motions puts the caret back where the run of motions began.
    EXPECT_TRUE(Undo(&f.cursor));
    EXPECT_EQ(f.cursor.caret.number, 1);
    EXPECT_EQ(f.cursor.caret.column, 8);
    f.Caret(1, 3);
    EXPECT_TRUE(SelectWord(&f.cursor));
    EXPECT_EQ(f.cursor.anchor.column, 2);
    EXPECT_EQ(f.cursor.caret.column, 5);
    // The end of the document is the end of its last line, from anywhere on that line too.
    f.Caret(2, 3);
    EXPECT_TRUE(MoveCaret(&f.cursor, Motion::Bottom));
    EXPECT_EQ(f.cursor.caret.number, 2);
    EXPECT_EQ(f.cursor.caret.column, 12);
    EXPECT_FALSE(MoveCaret(&f.cursor, Motion::Bottom));
}

// Random edits on random places, then undo of everything, must give the text back.
TEST(EditCommands, RandomEditsUndoToTheOriginal) {
    // The fixed seed makes every run repeat the same edits, so a failing round can be replayed.
    std::mt19937 random(7);
    const std::string original = "int main()\n{\n\treturn 0;\n}\n\n  x\n";
    for (int round = 0; round < 40; ++round) {
        EditFixture f(original);
        f.cursor.auto_indent = round % 2 == 0;
        f.cursor.overwrite = round % 5 == 0;
        for (int step = 0; step < 60; ++step) {
            // The drawn line includes line_count + 1, the end position.
            int line = static_cast<int>(random() % static_cast<unsigned>(f.doc->line_count + 1)) + 1;
            f.Caret(line, static_cast<int>(random() % 12));
            if (random() % 4 == 0) f.Anchor(static_cast<int>(random() % 3) + 1, static_cast<int>(random() % 5));
            const unsigned char keys[] = {'a', '}', 13, 8, 9, ' '};
            switch (random() % 4) {
                case 0: DeleteKey(&f.cursor, 1 + static_cast<int>(random() % 3)); break;
                case 1: PasteClipboard(&f.cursor); break;
                case 2: CutSelection(&f.cursor); break;
                default: TypeCharacter(&f.cursor, keys[random() % 6], 1 + static_cast<int>(random() % 2), false); break;
            }
            // Dropping the selection stops an anchor left by one step from shaping the next.
            DropSelection(&f.cursor);
            ASSERT_TRUE(f.CursorConsistent());
        }
        while (Undo(&f.cursor)) {
        }
        // ASSERT ends the test at the first failing round and names it.
        ASSERT_EQ(f.Text(), original) << "round " << round;
    }
}

}  // namespace

#include "editor/line_history.h"

namespace {

TEST(LineHistory, KeepsFiveNewestFirstAndParsesPositiveNumbers) {
    // Only the five newest are kept, newest first. Repeating "3" moves it to the front without a
    // duplicate, and "1" is dropped.
    for (const char* n : {"1", "2", "3", "4", "5", "6", "3"}) RememberLineNumber(n);
    EXPECT_EQ(LineHistory(), (std::vector<std::string>{"3", "6", "5", "4", "2"}));
    EXPECT_EQ(ParseLineNumber("42"), 42);
    EXPECT_EQ(ParseLineNumber("0"), 0);
    EXPECT_EQ(ParseLineNumber("-3"), 0);
    EXPECT_EQ(ParseLineNumber("12a"), 0);
    // Zero, negative, trailing non-digits and this nine-digit number all give 0.
    EXPECT_EQ(ParseLineNumber("123456789"), 0);
}

}  // namespace

#include "editor/view_scroll.h"

namespace {

TEST(ViewScroll, RangeHiddenScaledAndPlain) {
    // A document that fits in the window gets a maximum of 0.
    EXPECT_EQ(VerticalScrollRange(10, 20, 3).max, 0);
    ScrollRange plain = VerticalScrollRange(100, 20, 50);
    EXPECT_EQ(plain.min, 1);
    EXPECT_EQ(plain.max, 101);
    EXPECT_EQ(plain.position, 50);
    ScrollRange big = VerticalScrollRange(40000, 20, 12345);
    // 40000 lines are scaled down by 10: the maximum is 4000, top 12345 shows as 1234, and
    // LineOfThumb maps 1234 back to 12340.
    EXPECT_EQ(big.max, 4000);
    EXPECT_EQ(big.position, 1234);
    EXPECT_EQ(LineOfThumb(40000, 1234), 12340);
}

}  // namespace

namespace {

TEST(EditCommands, RenumberAfterLinesAddedBehindTheEditorsBack) {
    EditFixture f("a\nb\n");
    f.Caret(2, 1);
    // Inserting the line straight into the document bypasses the cursors, so the caret keeps its
    // old number 2 until RenumberCursors makes it 3.
    InsertLineAfter(f.doc, f.doc->lines, "new", 3);
    EXPECT_FALSE(f.CursorConsistent());
    RenumberCursors(f.doc);
    EXPECT_TRUE(f.CursorConsistent());
    EXPECT_EQ(f.cursor.caret.number, 3);
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "tests/editor/temp_dir.h"

namespace {

TEST(EditCommands, ClipboardToFile) {
    EditFixture f("x\n");
    TempDir dir;
    std::string name = (std::filesystem::path(dir.path) / "clip.txt").string();
    SetClipboardText("");
    // An empty clipboard writes nothing, returns false and reports one status.
    EXPECT_FALSE(WriteClipboardToFile(name.c_str()));
    ASSERT_EQ(f.reports.statuses.size(), 1u);
    EXPECT_EQ(f.reports.statuses[0], "Clipboard empty");
    SetClipboardText("one\ntwo");
    EXPECT_TRUE(WriteClipboardToFile(name.c_str()));
    // The file is read in binary mode so its line ends stay as written: each line ends in "\r\n",
    // including the last line even though the clipboard text had no final newline.
    std::ifstream in(name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "one\r\ntwo\r\n");
}

}  // namespace
