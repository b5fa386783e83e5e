/*
 * Tests the output window's model without a window: TakeExternalText cuts incoming text into list
 * lines and keeps a pending tail, StatusLine decides what the status line shows, SaveOutputLines
 * writes the lines to a file, DisplayableLine cleans a line for drawing, and ChangeReport compares
 * saved and present lines. RecordedReports collects the status and error texts that the asserts
 * read.
 */
#include "shell/output_model.h"
#include "shell/changes_since_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/recorded_reports.h"

namespace {

TEST(OutputText, LongTextWithoutLineEndComesInPieces) {
    std::string pending;
    std::vector<std::string> lines;
    // 700 characters with no line end come out as four 150-character lines and a final 100; the
    // return value is the number of lines added.
    EXPECT_EQ(TakeExternalText(&pending, std::string(700, 'a').c_str(), &lines), 5);
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), 150u);
    EXPECT_EQ(lines[4].size(), 100u);
    EXPECT_TRUE(pending.empty());
}

TEST(OutputText, ShortTextWaitsForItsLineEnd) {
    std::string pending;
    std::vector<std::string> lines;
    std::string first(200, 'b');
    // 200 characters with no line end stay in pending; once "c\r\n" arrives, the 201 characters
    // split into 150 and 51, and "next", after the line end, stays pending.
    EXPECT_EQ(TakeExternalText(&pending, first.c_str(), &lines), 0);
    EXPECT_EQ(pending, first);
    EXPECT_EQ(TakeExternalText(&pending, "c\r\nnext", &lines), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(150, 'b'), std::string(50, 'b') + "c"}));
    EXPECT_EQ(pending, "next");
}

TEST(OutputText, EveryLineOfOneTextIsKept) {
    std::string pending;
    std::vector<std::string> lines;
    // Each line end in one text closes a line, and the line ends themselves are not kept.
    TakeExternalText(&pending, "a.c(3): error\nb.c(4): warning\n", &lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"a.c(3): error", "b.c(4): warning"}));
}

TEST(OutputText, CompilerCommandLineLosesTheDriver) {
    // A line starting with the rmc.exe driver, with or without a path, loses the driver, its -c
    // and the spaces after them; other programs and compiler messages are left as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"c:\\rmc\\bin\\rmc.exe   -c -O2 prog.c\n", "-O2 prog.c"},
        {"rmc.exe prog.c\n", "prog.c"},
        {"make.exe -c x\n", "make.exe -c x"},
        {"prog.c(12): error\n", "prog.c(12): error"},
    };
    for (auto [text, want] : cases) {
        std::string pending;
        std::vector<std::string> lines;
        TakeExternalText(&pending, text, &lines);
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0], want);
    }
}

TEST(OutputText, PendingTextIsBounded) {
    RecordedReports reports;
    // When pending already holds kPendingTextMax characters, new text adds no line and an overflow
    // status is reported.
    std::string pending(kPendingTextMax, 'x');
    std::vector<std::string> lines;
    EXPECT_EQ(TakeExternalText(&pending, "more\n", &lines), 0);
    EXPECT_EQ(reports.statuses, (std::vector<std::string>{"Overflow reading error message"}));
}

TEST(OutputStatus, TimedMessagesHoldOffFourPositionUpdates) {
    StatusLine s;
    // StatusPosition returns whether the position text is shown: after a timed message four
    // updates are held back and the fifth shows, while StatusTimerEnded shows the latest held
    // position at once in normal ink.
    EXPECT_TRUE(StatusPosition(&s, "Line 1"));
    StatusMessage(&s, "Saved", StatusInk::Red);
    EXPECT_EQ(s.shown, "Saved");
    EXPECT_EQ(s.ink, StatusInk::Red);
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(StatusPosition(&s, ("Line " + std::to_string(i)).c_str()));
    EXPECT_EQ(s.shown, "Saved");
    EXPECT_TRUE(StatusPosition(&s, "Line 6"));
    EXPECT_EQ(s.shown, "Line 6");

    StatusMessage(&s, "Found", StatusInk::Navy);
    StatusPosition(&s, "Line 7");
    StatusTimerEnded(&s);
    EXPECT_EQ(s.shown, "Line 7");
    EXPECT_EQ(s.ink, StatusInk::Normal);
}

TEST(OutputStatus, PrefixAndMenuHelp) {
    StatusLine s;
    StatusPosition(&s, "Line 9");
    // The prefix goes before a navy message as "prefix : text" but not before the red one;
    // clearing the prefix goes back to the position, and so does menu help with the flag set.
    StatusSetPrefix(&s, "search");
    StatusMessage(&s, "3 hits", StatusInk::Navy);
    EXPECT_EQ(s.shown, "search : 3 hits");
    StatusMessage(&s, "bad", StatusInk::Red);
    EXPECT_EQ(s.shown, "bad");
    StatusClearPrefix(&s);
    EXPECT_EQ(s.shown, "Line 9");
    StatusMenuHelp(&s, "Opens a file.", false);
    EXPECT_EQ(s.shown, "Opens a file.");
    StatusMenuHelp(&s, "", true);
    EXPECT_EQ(s.shown, "Line 9");
}

TEST(OutputGeometry, ExpandedHeightIsBounded) {
    // With no height set, a quarter of the parent is used (200 of 800); a height that fits is kept
    // (300), and one too large is capped at three quarters (700 becomes 600).
    EXPECT_EQ(ExpandedHeight(0, 800), 200);
    EXPECT_EQ(ExpandedHeight(300, 800), 300);
    EXPECT_EQ(ExpandedHeight(700, 800), 600);
}

TEST(OutputSave, WritesHeaderAndLinesOrNothing) {
    RecordedReports reports;
    auto file = (std::filesystem::temp_directory_path() / "morla-output-save.txt").string();
    std::filesystem::remove(file);
    // An empty list writes no file and reports "Nothing to print".
    EXPECT_FALSE(SaveOutputLines({}, "build", file.c_str(), 0));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(reports.statuses.back(), "Nothing to print");

    std::time_t when = 1700000000;
    ASSERT_TRUE(SaveOutputLines({"one", "two"}, "build", file.c_str(), when));
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // ctime's text carries its own newline, so the header ends there, and each line follows with a
    // plain newline.
    EXPECT_EQ(text, std::string("Morla output window build: ") + std::ctime(&when) + "one\ntwo\n");
    EXPECT_EQ(reports.statuses.back(), "2 lines written to " + file);
    std::filesystem::remove(file);

    // A path that cannot be opened returns false and reports an error.
    EXPECT_FALSE(SaveOutputLines({"x"}, "build", "/nonexistent-dir/out.txt", when));
    EXPECT_EQ(reports.errors.back(), "Impossible to open /nonexistent-dir/out.txt for writing!");
}

}  // namespace

TEST(OutputLines, NoControlCharacterIsDrawn) {
    // Carriage returns and control bytes such as 0x01, DEL and ESC are dropped, tabs expand to the
    // next multiple of eight columns (seven spaces after "a", eight after eight characters), and
    // bytes above 127 are kept.
    EXPECT_EQ(DisplayableLine("Error a.c: 3  x\r"), "Error a.c: 3  x");
    EXPECT_EQ(DisplayableLine("a\tb\x01\x7f\x1b[0m"), "a       b[0m");
    EXPECT_EQ(DisplayableLine("12345678\tx"), "12345678        x");
    EXPECT_EQ(DisplayableLine("caf\xe9"), "caf\xe9") << "8-bit characters stay";
}

TEST(ChangesSinceSave, SavedAndPresentLinesOfEachChange) {
    std::vector<std::string> saved = {"int a;", "int b;", "int c;"}, now = {"int a;", "int B;", "int c;", "int d;"};
    EXPECT_EQ(ChangeReport(saved, now),
              (std::vector<std::string>{"3 lines changed since the last save", "- 2: int b;", "+ 2: int B;", "+ 4: int d;"}));
    EXPECT_EQ(ChangeReport(saved, saved), std::vector<std::string>{"No change since the last save"});
    // Only lines marked "+" give a line number; removed lines and the header give 0.
    EXPECT_EQ(ChangedLineNumber("+ 4: int d;"), 4);
    EXPECT_EQ(ChangedLineNumber("- 2: int b;"), 0);
    EXPECT_EQ(ChangedLineNumber("3 lines changed since the last save"), 0);
}
