/*
 * Tests the pure project helpers: file-processor lookup and update, default tools by file
 * extension, macro expansion in command lines, utility id allocation, the console batch text, the
 * program path, and the numbered output directory behind a default make definition. Each test
 * builds a Project or MacroContext by hand and checks either the return value or the fields it
 * changed. A RecordedReports object collects the messages, so the tests can assert their exact
 * text and count. The output-directory tests make real directories under a TempDir and remove them
 * at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "project/file_processors.h"
#include "project/project_defaults.h"
#include "tests/editor/temp_dir.h"
#include "tests/support/recorded_reports.h"

namespace {

// Lookup ignores case. "C:\SRC\GRAM.Y" matches the first entry only by its last component
// "gram.y", and the second entry, which shares that component, loses because list order decides.
TEST(FileProcessors, MatchedByPathOrLastComponentFirstInListOrder) {
    Project p;
    p.sources_dir = "C:\\SRC";
    p.file_processors = {{"gram.y", "yacc gram.y", "gram.c"}, {"C:\\OTHER\\GRAM.Y", "second", "x"},
                         {"C:\\SRC\\LEX.L", "lex", "lex.c"}};
    ASSERT_TRUE(FindFileProcessor(p, "C:\\SRC\\GRAM.Y"));
    EXPECT_EQ(FindFileProcessor(p, "C:\\SRC\\GRAM.Y")->command, "yacc gram.y");
    ASSERT_TRUE(FindFileProcessor(p, "lex.l"));  // made "%s\%s" with SourcesDir
    EXPECT_EQ(FindFileProcessor(p, "lex.l")->output, "lex.c");
    EXPECT_FALSE(FindFileProcessor(p, "NOTES.TXT"));

    RecordedReports reports;
    // An empty command is refused with one error, and the list is left untouched.
    EXPECT_FALSE(SetFileProcessor(p, "NOTES.TXT", "", "out"));
    EXPECT_EQ(reports.errors, std::vector<std::string>{"You must fill both fields"});
    // A new input is inserted at the front rather than appended.
    ASSERT_TRUE(SetFileProcessor(p, "NOTES.TXT", "copy", "notes.out"));
    EXPECT_EQ(p.file_processors.front().input, "NOTES.TXT");
    // An existing input is updated in place, so the count becomes 3 + 1 = 4. The front insertion
    // above pushed the "gram.y" entry to index 1.
    ASSERT_TRUE(SetFileProcessor(p, "gram.y", "bison gram.y", "gram.c"));
    EXPECT_EQ(p.file_processors[1].command, "bison gram.y");
    EXPECT_EQ(p.file_processors.size(), 4u);
}

// The extension is compared without regard to case, and the output takes the lowercased base name
// without its directory: "C:\W\HELLO.C" gives "hello.obj". ".f" has a tool but no output, and an
// unknown extension yields two empty strings.
TEST(FileProcessors, DefaultToolsAndOutputsByExtension) {
    const struct {
        const char *file, *tool, *output;
    } cases[] = {{"C:\\W\\HELLO.C", "rmc.exe", "hello.obj"}, {"start.ASM", "rmc.exe", "start.obj"},
                 {"app.Rc", "rrc.exe", "app.res"},          {"calc.f", "f2c.exe", ""},
                 {"lib.obj", "rmclnk.exe", "lib.exe"},      {"app.res", "rmclnk.exe", "app.exe"},
                 {"notes.txt", "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultTool(c.file), c.tool) << c.file;
        EXPECT_EQ(DefaultOutput(c.file), c.output) << c.file;
    }
}

// Returns the prompt wrapped in angle brackets, so the expected output shows that $ASK$ passes the
// program name as the prompt.
bool AnswerAsk(const std::string& prompt, std::string& answer) {
    answer = "<" + prompt + ">";
    return true;
}
// Plays the user cancelling the question.
bool CancelAsk(const std::string&, std::string&) { return false; }

// Each macro becomes its value plus one blank. That is why "$FILE$ -o out" gives two spaces before
// "-o".
TEST(Macros, ReplacedAndFollowedByABlank) {
    MacroContext c;
    c.file = "C:\\W\\A.C";
    c.window = 0x1a2b;
    c.current_text = "main";
    c.selection = "sel";
    c.exe = "C:\\W\\rmc\\a.exe";
    c.current_dir = "C:\\W";
    c.ask = AnswerAsk;
    std::string out;
    ASSERT_TRUE(ExpandMacros("$FILE$ -o out", "prog", c, out));
    EXPECT_EQ(out, "C:\\W\\A.C  -o out");
    // Names match in any case, the window handle prints in hex, and $Cursor$ and $current_text$
    // both give the current text. $UNKNOWN$ leaves only its trailing blank, which makes the two
    // spaces before "x".
    ASSERT_TRUE(ExpandMacros("$hwnd$$Cursor$$current_text$$SELECTION$$EXE$$DIR$$UNKNOWN$x", "prog", c, out));
    EXPECT_EQ(out, "0x1a2b main main sel C:\\W\\rmc\\a.exe C:\\W  x");
    ASSERT_TRUE(ExpandMacros("-a $ASK$", "prog", c, out));
    EXPECT_EQ(out, "-a <prog> ");
    // A lone "$" that opens no complete macro is copied as it is.
    ASSERT_TRUE(ExpandMacros("price $5 only", "prog", c, out));
    EXPECT_EQ(out, "price $5 only");

    RecordedReports reports;
    // Only the multi-line refusal below records an error. This failure and the cancelled question
    // return false silently.
    EXPECT_FALSE(ExpandMacros("$ASK$", "", c, out)) << "not allowed in the program itself";
    c.ask = CancelAsk;
    EXPECT_FALSE(ExpandMacros("$ASK$", "prog", c, out));
    c.selection_multiline = true;
    EXPECT_FALSE(ExpandMacros("$SELECTION$", "prog", c, out));
    EXPECT_EQ(reports.errors, std::vector<std::string>{"Impossible to send multi-line selection"});
}

// Ids run from 1300 to 1311, which is twelve slots. The lowest unused one is returned, or 0 when
// every slot is taken.
TEST(Utilities, TakeTheLowestFreeId) {
    std::vector<UtilitySetting> list;
    EXPECT_EQ(FreeUtilityId(list), 1300);
    list = {{"a", "", "", "", "1300"}, {"c", "", "", "", "1302"}};
    EXPECT_EQ(FreeUtilityId(list), 1301) << "a deleted utility's id is used again";
    list.clear();
    for (int id = 1300; id <= 1311; ++id) list.push_back({"u", "", "", "", std::to_string(id)});
    EXPECT_EQ(FreeUtilityId(list), 0);
}

// The batch file echoes nothing, runs the command, pauses, and then erases itself.
TEST(Execute, ConsoleBatchFileAndProgramPath) {
    EXPECT_EQ(ConsoleBatchText("C:\\W\\a.exe -x"), "@echo off\nC:\\W\\a.exe -x\npause\nerase rmctmpbatFile945.bat\n");
    Project p;
    p.exe = "a.exe";
    EXPECT_EQ(ProgramPath(p), "a.exe");
    // A relative exe is joined to the make directory only when a make definition exists, and an
    // absolute exe is returned unchanged.
    p.has_make = true;
    p.make.make_dir = "C:\\W\\rmc";
    EXPECT_EQ(ProgramPath(p), "C:\\W\\rmc\\a.exe");
    p.exe = "D:\\OUT\\a.exe";
    EXPECT_EQ(ProgramPath(p), "D:\\OUT\\a.exe");
}

// "rmc" and "rmc1" exist, so the next free name "rmc2" is chosen and announced with one inform
// message.
TEST(OutputDirectory, NextFreeNumberedDirectoryAndFailureWhenAllNineExist) {
    TempDir dir;
    RecordedReports reports;
    ProjectEnvironment env{"C:\\RMC", "C:\\RMC\\include", dir.path};
    Project p;
    p.name = "hello";
    p.sources_dir = dir.path;
    std::string first = PathJoin(dir.path, "rmc");
    std::filesystem::create_directory(first);
    std::filesystem::create_directory(first + "1");
    ASSERT_TRUE(EnsureMakeDirectory(p, env));
    EXPECT_EQ(p.make.make_dir, first + "2");
    EXPECT_EQ(reports.informs, std::vector<std::string>{"Project directory is:\n" + first + "2"});

    // With "rmc" and "rmc1".."rmc8" all present, the nine candidate names are taken, so creation
    // fails with an error naming the sources directory.
    for (int n = 3; n <= 8; ++n) std::filesystem::create_directory(first + std::to_string(n));
    Project q;
    q.name = "other";
    q.sources_dir = dir.path;
    EXPECT_FALSE(EnsureMakeDirectory(q, env));
    EXPECT_EQ(reports.errors, std::vector<std::string>{"Impossible to create a project subdir in\n" + dir.path});
    // The default make definition fails for the same reason and clears has_make. That is the
    // second of the three errors counted below.
    EXPECT_FALSE(DefaultMakeDefinition(q, env));
    EXPECT_FALSE(q.has_make);
    // A make definition whose directory cannot be made is dropped, not left with an empty MakeDir.
    Project r;
    r.name = "third";
    // This sources directory does not exist, so no output directory can be created there.
    r.sources_dir = "/no/such/place";
    r.has_make = true;
    r.make.make_name = "make";
    EXPECT_FALSE(EnsureMakeDirectory(r, env));
    EXPECT_FALSE(r.has_make);
    EXPECT_EQ(r.make.make_name, "");
    EXPECT_EQ(reports.errors.size(), 3u);
    std::filesystem::remove_all(first);
    for (int n = 1; n <= 8; ++n) std::filesystem::remove_all(first + std::to_string(n));
}

// No sources directory is set, so the output directory is created as "rmc" under the environment's
// third path. The make tool, includes and error file are then derived from it and from the
// environment root.
TEST(OutputDirectory, DefaultMakeDefinitionByProjectType) {
    TempDir dir;
    RecordedReports reports;
    ProjectEnvironment env{"C:\\RMC", "C:\\RMC\\include", dir.path};
    Project p;
    p.name = "mydll";
    p.compiler_flags = kDll;
    // Cleared so that the DLL default "LibMain" can be seen filling it.
    p.entry_point.clear();
    ASSERT_TRUE(DefaultMakeDefinition(p, env));
    EXPECT_EQ(p.make.make_name, "C:\\RMC\\bin\\make.exe");
    EXPECT_EQ(p.make.make_dir, PathJoin(dir.path, "rmc"));
    EXPECT_EQ(p.exe, "mydll.dll");
    EXPECT_EQ(p.entry_point, "LibMain");
    EXPECT_EQ(p.error_file, PathJoin(p.make.make_dir, "mydll.err"));
    EXPECT_EQ(p.includes, "C:\\RMC\\include");
    EXPECT_TRUE(p.compiler_flags & kDebugInfo);
    EXPECT_TRUE(p.dbg_exe_name.empty());
    std::filesystem::remove_all(p.make.make_dir);

    Project lib;
    lib.name = "mylib";
    // The existing make directory is reused. The exe gets ".lib" rather than ".dll" because the
    // library bit is checked first.
    lib.compiler_flags = kStaticLibrary | kDll;
    lib.has_make = true;
    lib.make.make_dir = dir.path;
    ASSERT_TRUE(DefaultMakeDefinition(lib, env));
    EXPECT_EQ(lib.exe, "mylib.lib") << "the library bit is tested first";

    Project bin;
    // The compiler's bin directory is recognised in any letter case and produces only a warning.
    // None of the earlier calls in this test added an inform message.
    bin.sources_dir = "c:\\rmc\\BIN";
    CheckProjectPaths(bin, env);
    EXPECT_EQ(reports.informs, std::vector<std::string>{"Warning:\nPlease do not use c:\\rmc\\BIN to put your sources"});
}

}  // namespace
