// What the editor window of the real program shows after each command that adds or
// removes lines: the rows it painted (recorded through MORLA_PAINTED_ROWS) against the
// document's lines at those rows, kept by the test in a copy of the text.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "tests/support/morla_driving_w32.h"
#include "tests/support/morla_process_w32.h"

namespace {

// The test's copy of the document and of its caret (0-based).
struct Text {
    // The lines are held without line ends; column is a byte index into the caret's line.
    std::vector<std::string> lines;
    int row = 0, column = 0;

    // Everything right of the caret moves to a new line below, and the caret goes to that line's
    // start. At column 12 of "int v04 = 4;" this leaves the line whole and adds an empty line.
    void Split() {  // Enter
        std::string& line = lines[static_cast<size_t>(row)];
        lines.insert(lines.begin() + row + 1, line.substr(static_cast<size_t>(column)));
        line.resize(static_cast<size_t>(column));
        ++row;
        column = 0;
    }
    // The next line is appended to the caret's line and then removed. The caret does not move, so
    // callers first set row to the upper line. A next line must exist.
    void JoinNext() {  // Delete at a line's end, Backspace at the next one's start
        lines[static_cast<size_t>(row)] += lines[static_cast<size_t>(row) + 1];
        lines.erase(lines.begin() + row + 1);
    }
    // pieces must not be empty. The first piece goes in at the caret, the rest become new lines,
    // and the text after the caret follows the last piece. The caret ends just after that last
    // piece.
    void Insert(const std::vector<std::string>& pieces) {  // paste: the pieces between line ends
        std::string& line = lines[static_cast<size_t>(row)];
        std::string rest = line.substr(static_cast<size_t>(column));
        line = line.substr(0, static_cast<size_t>(column)) + pieces.front();
        lines.insert(lines.begin() + row + 1, pieces.begin() + 1, pieces.end());
        row += static_cast<int>(pieces.size()) - 1;
        column = static_cast<int>(lines[static_cast<size_t>(row)].size());
        lines[static_cast<size_t>(row)] += rest;
    }
    // Every line, the last included, gets CR LF, so files written from a copy end with a line end.
    std::string Bytes() const {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        return bytes;
    }
};

// The format receives i twice. For example, "int v%02d = %d;" with 7 gives "int v07 = 7;", twelve
// characters, which is why the steps use column 12 as a line's end.
std::vector<std::string> NumberedLines(const char* format, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        char line[64];
        wsprintfA(line, format, i, i);
        lines.push_back(line);
    }
    return lines;
}

struct Row {
    int number;
    std::string text;
};

// Each record line reads "number, tab, text". An unfinished last line is skipped. A finished line
// with no tab makes the result empty, which Mismatch reports as "no rows recorded", so the waiting
// loop simply reads again.
std::vector<Row> ReadRows(const std::string& path) {
    std::vector<Row> rows;
    std::string all = ReadWholeFile(path);
    for (size_t start = 0, end; start < all.size(); start = end + 1) {
        end = all.find('\n', start);
        if (end == std::string::npos) break;  // being written
        size_t tab = all.find('\t', start);
        if (tab == std::string::npos || tab > end) return {};
        rows.push_back({atoi(all.substr(start, tab - start).c_str()), all.substr(tab + 1, end - tab - 1)});
    }
    return rows;
}

// Empty when the rows show the text: consecutive lines from the first row on, each with
// that line's text, and empty rows below the last line; else what is wrong.
std::string Mismatch(const std::vector<Row>& rows, const Text& text) {
    if (rows.empty()) return "no rows recorded";
    // Rows must show consecutive 1-based line numbers from the first row's number on. A row
    // recorded as 0 lies below the last line and must be empty. Example: first row 58 of 60 lines
    // gives 58, 59, 60, then 0 with empty text.
    int number = rows[0].number;
    if (number < 1) return "the first row shows no line";
    int count = static_cast<int>(text.lines.size());
    for (size_t r = 0; r < rows.size(); ++r, ++number) {
        const Row& row = rows[r];
        std::string at = "row " + std::to_string(r) + ": ";
        if (row.number == -1) return at + "never painted";
        int want = number <= count ? number : 0;
        if (row.number != want) return at + "shows line " + std::to_string(row.number) + ", not " + std::to_string(want);
        const std::string& line = want ? text.lines[static_cast<size_t>(want) - 1] : std::string();
        if (row.text != line) return at + "shows \"" + row.text + "\" for \"" + line + "\"";
    }
    return "";
}

struct Step {
    const char* what;
    std::function<void()> send;        // to morla.exe
    std::function<void(Text&)> apply;  // the same change on the test's copy
};

class PaintedRows : public ::testing::Test {
protected:
    std::string path = TempFile("morla_rows.c", "");
    std::string record = TempPath("morla_rows.txt");
    MorlaProcess morla;
    HWND editor = nullptr;
    Text text;

    void SetUp() override {
        text.lines = NumberedLines("int v%02d = %d;", 60);
        TempFile("morla_rows.c", text.Bytes());
        // Removing any old record keeps rows from an earlier run from passing the first check.
        DeleteFileA(record.c_str());
        // The variable is set only around Start, so the started process inherits it, and is then
        // removed from this process's environment.
        SetEnvironmentVariableA("MORLA_PAINTED_ROWS", record.c_str());
        ASSERT_TRUE(morla.Start("/w " + path));
        SetEnvironmentVariableA("MORLA_PAINTED_ROWS", nullptr);
        editor = WaitForEditor(morla.frame);
        ASSERT_TRUE(editor);
    }
    void TearDown() override { QuitDiscardingChanges(morla); }

    // Keys, characters and commands are posted, so they queue in order, and ExpectRowsShow waits
    // for their effect. An lParam of 1 is a repeat count of one.
    void Key(WPARAM key, int times = 1) {
        for (int i = 0; i < times; ++i) PostMessageA(editor, WM_KEYDOWN, key, 1);
    }
    void Char(char c) { PostMessageA(editor, WM_CHAR, static_cast<unsigned char>(c), 1); }
    void Command(UINT command) { PostMessageA(morla.frame, WM_COMMAND, command, 0); }

    // Waits until the recorded rows show the text; fails with what they show otherwise.
    void ExpectRowsShow(const char* what) {
        std::string wrong;
        // Polls 50 times at 100 ms, about five seconds, and keeps the last mismatch for the
        // failure message.
        for (int i = 0; i < 50; ++i) {
            Sleep(100);
            wrong = Mismatch(ReadRows(record), text);
            if (wrong.empty()) return;
        }
        ADD_FAILURE() << what << ": " << wrong;
    }
};

// Searching resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again.
void ReplaceAll(Text& t, const std::string& from, const std::string& to) {
    for (std::string& l : t.lines)
        for (size_t at = l.find(from); at != std::string::npos; at = l.find(from, at + to.size())) l.replace(at, from.size(), to);
}

TEST_F(PaintedRows, EveryCommandThatAddsOrRemovesLinesRepaintsTheRowsItMoves) {
    const std::string part = TempFile("morla_rows_part.h", "/* one */\r\n/* two */\r\n/* three */\r\n");
    const std::vector<std::string> reloaded = NumberedLines("long w%02d = %d;", 45);
    Text before_cut, before_replace;
    // The steps run in order, each starting from the caret the earlier ones left. The apply
    // functions set row and column where the keys sent put the caret. For example, Down three
    // times and End put it at row 3, column 12, the end of "int v04 = 4;".
    const Step steps[] = {
        {"Enter at the end of line 4",
         [&] { Key(VK_DOWN, 3), Key(VK_END), Char('\r'); },
         [](Text& t) { t.row = 3, t.column = 12, t.Split(); }},
        {"Backspace at the start of a line",
         [&] { Char('\b'); },
         [](Text& t) { t.row = 3, t.column = 12, t.JoinNext(); }},
        {"Delete at the end of a line", [&] { Key(VK_DELETE); }, [](Text& t) { t.JoinNext(); }},
        {"Enter inside a line",
         [&] { Key(VK_LEFT, 4), Char('\r'); },
         [](Text& t) { t.column -= 4, t.Split(); }},
        {"paste of several lines",
         [&] { PutOnClipboard("alpha\r\nbeta\r\ngamma"), Command(kCmdPaste); },
         [](Text& t) { t.Insert({"alpha", "beta", "gamma"}); }},
        {"cut of two whole lines",
         [&] { Command(kCmdSelectDown), Command(kCmdSelectDown), Command(kCmdCut); },
         [&](Text& t) {
             // This copy is what the undo step restores.
             before_cut = t;
             // The copy models the cut as removing the caret's line and the one below it, with the
             // caret row unchanged.
             t.lines.erase(t.lines.begin() + t.row, t.lines.begin() + t.row + 2);
         }},
        {"undo of the cut", [&] { Command(kCmdUndo); }, [&](Text& t) { t.lines = before_cut.lines; }},
        {"replace in every line",
         [&] {
             // Starting at the top, searching forwards with wrapping off, covers each line once.
             Command(kCmdTop);
             Command(kCmdReplace);
             HWND dialog = WaitForWindow(morla.process.dwProcessId, "Search and replace");
             if (!dialog) return;
             for (int id : {102, 105, 109, 110}) Click(dialog, id);  // this window, exact, case, forwards
             for (int id : {112, 113, 115, 116}) SetCheck(dialog, id, false);  // no wrap, words, asking, function
             SetField(dialog, 101, "int v");
             SetField(dialog, 114, "static long x");
             PostMessageA(dialog, WM_COMMAND, IDOK, 0);
         },
         [&](Text& t) {
             before_replace = t;
             // The replacement lengthens lines but adds none.
             ReplaceAll(t, "int v", "static long x");
         }},
        {"undo of the replacements", [&] { Command(kCmdUndo); }, [&](Text& t) { t.lines = before_replace.lines; }},
        {"Enter twice at the last line, the window scrolled to the end",
         [&] { Command(kCmdEnd), Key(VK_HOME), Char('\r'), Char('\r'); },
         [](Text& t) { t.row = static_cast<int>(t.lines.size()) - 1, t.column = 0, t.Split(), t.Split(); }},
        {"Backspace twice joining empty lines",
         [&] { Key(VK_UP), Char('\b'), Char('\b'); },
         [](Text& t) {
             // The copy's caret is still on the moved last line, because Up is not modelled. Two
             // rows up is the upper new empty line; joining it matches the first Backspace, and
             // joining the line above matches the second. This leaves the lines as they were
             // before the two Enters.
             t.row -= 2;
             t.JoinNext();
             --t.row;
             t.JoinNext();
         }},
        {"a file inserted after the caret line",
         [&] { Command(kCmdInsertFile), ChooseFileInDialog(morla.process.dwProcessId, "Insert a file", part); },
         [](Text& t) { t.lines.insert(t.lines.begin() + t.row + 1, {"/* one */", "/* two */", "/* three */"}); }},
        {"a reload after the file changed on disk",
         [&] {
             // The file on disk is rewritten with 45 "long" lines, built through a Text holding
             // only those lines.
             TempFile("morla_rows.c", Text{reloaded}.Bytes());
             Command(kCmdReload);
             AnswerBox(morla.process.dwProcessId, "Information", IDYES);  // discard the changes
         },
         [&](Text& t) { t.lines = reloaded; }},
        {"Backspace at the top of the window",
         [&] { Command(kCmdTop), Key(VK_DOWN), Char('\b'); },
         [](Text& t) { t.row = 0, t.JoinNext(); }},
    };
    // The rows must match before any step, so a failure below belongs to that step.
    ExpectRowsShow("the opened file");
    int shot = 0;
    for (const Step& step : steps) {
        step.send();
        step.apply(text);
        ExpectRowsShow(step.what);
        // A screen bitmap is saved after every fourth step.
        if (++shot % 4 == 0)
            SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\painted_rows_" + std::to_string(shot) + ".bmp");
    }
    // The file saved at the end must equal the copy's bytes, CR LF after every line, so the
    // document itself matches and not only its painted rows.
    EXPECT_EQ(SaveAndRead(morla.frame, path, Text{reloaded}.Bytes()), text.Bytes());
}

}  // namespace
