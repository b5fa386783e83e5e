/*
 * Tests makefile generation by building sample projects, running MakefileText with a fake host,
 * and comparing the text with golden files in the source tree; the golden texts and odd file names
 * are also fed to GNU make when it is installed. The host's scan callback stands in for the
 * compiler driver: it records each command in g_commands and writes the canned list from
 * g_dependencies into kDependencyTempFile, or returns 2 from scan number g_fail_from on. These
 * globals are shared by every test and reset in SetUp. Each test runs inside its own temporary
 * directory, so relative output files land there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "build/build_state.h"
#include "build/makefile.h"
#include "project/file_processors.h"
#include "tests/editor/temp_dir.h"
#include "tests/support/recorded_reports.h"

namespace {

const std::string kRoot = "C:\\RMC";

// What the fake compiler driver reports for each source, by its last path component.
std::map<std::string, std::string> g_dependencies;
// Each scan command, in the order the generator issues it; tests read g_commands[0] to check the
// first scan.
std::vector<std::string> g_commands;
int g_fail_from = 1000;  // the scan with this number (from 1) and later ones exit with 2

// Returns 0 even for a source with no map entry, but then writes nothing, leaving whatever file is
// already on disk.
int FakeScan(const std::string& command) {
    g_commands.push_back(command);
    if (static_cast<int>(g_commands.size()) >= g_fail_from) return 2;
    // The source is the last argument, in quotes when it holds a blank.
    size_t start = command.back() == '"' ? command.rfind('"', command.size() - 2) : command.rfind(' ');
    std::string source = LowerText(PathLastPart(command.substr(start + 1)));
    if (!source.empty() && source.back() == '"') source.pop_back();
    auto found = g_dependencies.find(source);
    // Written in binary so the CRLF separators in the map values reach the generator unchanged.
    if (found != g_dependencies.end()) std::ofstream(kDependencyTempFile, std::ios::binary) << found->second;
    return 0;
}
// Host callbacks: every reported file exists, and any file the generator asks about gets the same
// yacc rule producing C:\WORK\GRAM.C.
int NoError() { return 0; }
bool AllExist(const std::string&) { return true; }
bool AddYaccProcessor(Project& p, const std::string& file) {
    return SetFileProcessor(p, file, "YACC -o C:\\WORK\\GRAM.C GRAM.Y", "C:\\WORK\\GRAM.C");
}

// The member ask_file_processor is AddYaccProcessor here; tests that set it to null make unknown
// files fail the generation.
const MakefileHost kHost{FakeScan, NoError, AddYaccProcessor, nullptr, AllExist};

// Every project ORs kDebugInfo into its type, which yields the " -g2 " seen in the expected
// CFLAGS.
Project Base(const char* name, uint32_t type, std::vector<std::string> files) {
    Project p;
    p.name = name;
    p.files = std::move(files);
    p.sources_dir = "C:\\WORK";
    p.includes = "C:\\RMC\\include";
    p.compiler_flags = type | kDebugInfo;
    p.has_make = true;
    p.make.make_dir = "C:\\WORK\\rmc";
    return p;
}

Project OneFile() { return Base("hello", kConsoleApp, {"UTIL.C", "HELLO.C"}); }
Project SeveralWithHeaders() {
    // The includes hold an empty item and a trailing separator; OptionTexts shows that empty items
    // are dropped.
    Project p = Base("tools", kConsoleApp | kOptimize | kAllWarnings, {"HELLO.C", "UTIL.C", "UTIL.H"});
    p.defines = "DEBUG;VERSION=2";
    p.includes = "C:\\RMC\\include;;C:\\WORK\\inc;";
    p.libraries = "gdi32.lib";
    return p;
}
Project Resources() {
    Project p = Base("winapp", kWindowsApp, {"WINAPP.C", "WINAPP.RC", "OTHER.RC"});
    p.compiler_flags |= kStackTraceLines;
    return p;
}
Project Library() {
    Project p = Base("mylib", kStaticLibrary, {"A.C", "B.ASM"});
    p.exe = "mylib";
    return p;
}
Project Dll() {
    Project p = Base("mydll", kDll | kMapFile | kNoDebugInfoLink, {"MYDLL.C", "MYDLL.DEF", "C:\\LIBS\\EXTRA.OBJ"});
    p.entry_point = "DllEntry";
    p.exe = "mydll.dll";
    p.linker_args = "-stack 100000";
    return p;
}
Project UserRules() {
    Project p = Base("parser", kConsoleApp, {"GRAM.Y", "MAIN.C", "CALC.F"});
    // CALC.F is what makes the generator append libf77.lib (see FortranLibraryIsAddedOnce).
    p.fortran_flags = 0x1 | 0x40;
    return p;
}

struct GoldenCase {
    const char* file;
    Project (*make)();
};
// Both golden tests loop over these pairs of golden file and project factory.
const GoldenCase kGoldens[] = {{"one_file.mk", OneFile},       {"headers.mk", SeveralWithHeaders},
                               {"resources.mk", Resources},    {"library.mk", Library},
                               {"dll.mk", Dll},                {"user_rules.mk", UserRules}};

std::string GoldenPath(const char* name) { return std::string(MORLA_SOURCE_DIR) + "/tests/build/golden/" + name; }

class MakefileTest : public ::testing::Test {
protected:
    // Switching into the temporary directory sends kDependencyTempFile and make's files there; the
    // globals are reset because an earlier test may have changed them.
    void SetUp() override {
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path);
        g_commands.clear();
        g_fail_from = 1000;
        // Keys are lowercase last path components, as FakeScan looks them up; values are
        // CRLF-separated lowercase paths.
        g_dependencies = {{"hello.c", "c:\\rmc\\include\\stdio.h\r\n"},
                          {"util.c", "c:\\rmc\\include\\stdio.h\r\nc:\\work\\util.h\r\n"},
                          {"winapp.c", "c:\\rmc\\include\\windows.h\r\nc:\\work\\winapp.h\r\n"},
                          {"winapp.rc", "c:\\work\\winapp.h\r\n"},
                          {"main.c", "c:\\work\\gram.h\r\n"}};
    }
    // Restores the old directory before dir_ is destroyed, so the process is not left inside a
    // directory being removed.
    void TearDown() override { std::filesystem::current_path(old_dir_); }

    TempDir dir_;
    std::filesystem::path old_dir_;
    RecordedReports reports_;
};

TEST_F(MakefileTest, GeneratedTextsMatchTheGoldenMakefiles) {
    for (const GoldenCase& c : kGoldens) {
        Project p = c.make();
        std::string text;
        ASSERT_TRUE(MakefileText(p, kRoot, kHost, text)) << c.file;
        std::string golden = TempDir::Read(GoldenPath(c.file));
        // Only rewrites when MORLA_WRITE_GOLDEN is set; the EXPECT_EQ below still fails this run
        // against the old text.
        if (text != golden && std::getenv("MORLA_WRITE_GOLDEN")) std::ofstream(GoldenPath(c.file), std::ios::binary) << text;
        EXPECT_EQ(text, golden) << c.file;
        // After generating, the generator must have removed the scans' temporary file.
        EXPECT_FALSE(std::filesystem::exists(kDependencyTempFile)) << c.file;
    }
}

// Runs GNU make -n on the text in the test directory; its output, or "" when make refused.
bool RunGnuMake(const std::string& dir, const std::string& text, const std::string& extra_makefile, std::string* out) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    std::ofstream(dir + "/Makefile", std::ios::binary) << crlf;
    // -n prints the commands without running them; output and errors both go to make.out for the
    // failure message.
    std::string command = "cd '" + dir + "' && make -n -f Makefile " + extra_makefile + " > make.out 2>&1";
    bool ok = std::system(command.c_str()) == 0;
    *out = TempDir::Read(dir + "/make.out");
    return ok;
}

// The generated text is valid make syntax, drive letters and all; the headers the
// dependency scans name are missing here and made by .DEFAULT.
TEST_F(MakefileTest, GoldenMakefilesAreReadByGnuMake) {
    if (std::system("make --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no GNU make";
    // A no-op .DEFAULT rule makes the missing headers count as built, so make -n does not stop on
    // them.
    std::ofstream(dir_.path + "/default.mk") << ".DEFAULT:\n\t@:\n";
    for (const GoldenCase& c : kGoldens) {
        std::string out;
        EXPECT_TRUE(RunGnuMake(dir_.path, TempDir::Read(GoldenPath(c.file)), "-f default.mk", &out)) << c.file << "\n" << out;
    }
}

// Every legal Windows file name builds: GNU make reads each name back exactly (every
// source exists under its full Windows name, so a misread name has no rule), and the
// commands pass each one as one argument.
TEST_F(MakefileTest, OddFileNamesAreQuotedAndEscapedSoThatMakeReadsThemBack) {
    if (std::system("make --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no GNU make";
    // The names cover a blank, '#', '$', ';', '=', '%', parentheses, a single quote, and an
    // absolute path in another directory.
    const std::vector<std::string> names = {"A B.C",   "H#X.C",  "D$X.C", "E;F.C",      "G=H.C",
                                            "50%.C",   "P(1).C", "Q'R.C", "PLAIN.C",    "C:\\ELSE WHERE\\#1;2=3.C"};
    Project p = Base("odd", kConsoleApp, names);
    p.sources_dir = "C:\\My Work";
    p.includes = "C:\\RMC\\include;C:\\My Work\\inc";
    p.exe = "my app.exe";
    // Headers with a blank and a '#' make the prerequisite lists need escaping too.
    g_dependencies = {{"a b.c", "c:\\my work\\a b.h\r\n"}, {"h#x.c", "c:\\my work\\x#y.h\r\n"}};
    std::string text;
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    EXPECT_EQ(g_commands[0], "C:\\RMC\\bin\\rmc.exe -M -Fo$x8856455.723 -IC:\\RMC\\include \"-IC:\\My Work\\inc\"  "
                             "\"C:\\My Work\\A B.C\"");
    // Empty files named with their full lowercase Windows paths, since make can only find a
    // prerequisite when it reads the name back exactly.
    for (const char* file : {"c:\\my work\\a b.c", "c:\\my work\\h#x.c", "c:\\my work\\d$x.c", "c:\\my work\\e;f.c",
                             "c:\\my work\\g=h.c", "c:\\my work\\50%.c", "c:\\my work\\p(1).c", "c:\\my work\\q'r.c",
                             "c:\\my work\\plain.c", "c:\\else where\\#1;2=3.c", "c:\\my work\\a b.h", "c:\\my work\\x#y.h"})
        std::ofstream(dir_.path + "/" + file) << "";
    std::string out;
    ASSERT_TRUE(RunGnuMake(dir_.path, text, "", &out)) << out << "\n" << text;
    // Each compile command must carry its source as one double-quoted argument, and the link
    // command the quoted exe name.
    for (const char* command : {"-c -IC:\\RMC\\include \"-IC:\\My Work\\inc\"  -g2  \"c:\\my work\\a b.c\"\n",
                                " \"c:\\my work\\h#x.c\"\n", " \"c:\\my work\\d$x.c\"\n", " \"c:\\my work\\e;f.c\"\n",
                                " \"c:\\my work\\g=h.c\"\n", " \"c:\\my work\\50%.c\"\n", " \"c:\\my work\\p(1).c\"\n",
                                " \"c:\\my work\\q'r.c\"\n", " \"c:\\my work\\plain.c\"\n", " \"c:\\else where\\#1;2=3.c\"\n",
                                "rmclnk  -subsystem console -o \"my app.exe\" "})
        EXPECT_NE(out.find(command), std::string::npos) << command << "\n" << out;
}

TEST_F(MakefileTest, OptionTexts) {
    Project p;
    p.compiler_flags = 0;
    p.defines = "A,B;C";
    // The two expected texts show that where a comma stands relative to ';' decides whether it
    // splits: "A,B;C" keeps -DA,B, while "A;B,C" gives three defines.
    EXPECT_EQ(CompilerOptions(p), "-DA,B -DC ");
    p.defines = "A;B,C";
    EXPECT_EQ(CompilerOptions(p), "-DA -DB -DC ");
    p.defines = "X Y;;";
    p.includes = ";C:\\A;;C:\\B";
    // Includes come before defines, empty items are skipped, and a define holding a blank is
    // quoted whole.
    EXPECT_EQ(CompilerOptions(p), "-IC:\\A -IC:\\B \"-DX Y\" ");
    p = Project{};
    p.compiler_flags = kDebugInfo | kStackTraceLines;
    // Debug levels: kDebugInfo alone gives -g2, with kStackTrace -g3, with kStackTraceLines -g4.
    EXPECT_EQ(CompilerOptions(p), " -g4 ");
    p.compiler_flags = kDebugInfo | kStackTrace | kAlign8 | kPentiumPro;
    EXPECT_EQ(CompilerOptions(p), " -g3  -Zp8  -p6");
    EXPECT_EQ(FortranOptions(0xFF), " -u -U -R -r -a -c -g -C");

    p.compiler_flags = kDll;
    EXPECT_EQ(LinkOptions(p, false), " -dll");
    p.compiler_flags = kWindowsApp | kMapFile;
    p.exe = "app.exe";
    EXPECT_EQ(LinkOptions(p, false), " -subsystem windows -map app.map");
    // A Windows program without .RC files still gets link options, but an error is reported.
    EXPECT_EQ(reports_.errors, std::vector<std::string>{"Windows program but no resources defined?"});
}

TEST_F(MakefileTest, LinesLongerThanTheFormattingBufferAreNotCut) {
    Project p = OneFile();
    // 40000-character values make the linker line, CFLAGS and scan command far longer than any
    // fixed formatting buffer.
    p.linker_args = std::string(40000, 'x');
    p.includes = "C:\\" + std::string(40000, 'i');
    std::string text;
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    EXPECT_NE(text.find(" " + p.linker_args + " -o hello.exe $(OBJS) $(LIBS)\n"), std::string::npos);
    EXPECT_NE(text.find("CFLAGS=-I" + p.includes + "  -g2 \n"), std::string::npos);
    // " C:\WORK\UTIL.C" is 15 characters, so finding it exactly 15 from the end proves the
    // command's tail survived.
    EXPECT_EQ(g_commands[0].rfind(" C:\\WORK\\UTIL.C"), g_commands[0].size() - 15) << "the scan's command is whole";
}

TEST_F(MakefileTest, FortranLibraryIsAddedOnce) {
    Project p = UserRules();
    std::string text;
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    // Generating twice must not add libf77.lib twice; with user libraries present it is appended
    // after them with a blank.
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    EXPECT_EQ(p.libraries, "libf77.lib");
    p.libraries = "user32.lib";
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    EXPECT_EQ(p.libraries, "user32.lib libf77.lib");
}

TEST_F(MakefileTest, UnknownFileWithoutProcessorFailsTheGeneration) {
    Project p = Base("notes", kConsoleApp, {"NOTES.TXT", "HELLO.C"});
    MakefileHost cancel = kHost;
    cancel.ask_file_processor = nullptr;
    std::string text;
    // Without ask_file_processor, NOTES.TXT has no rule: one inform names the file, then one
    // error, and no text is accepted.
    EXPECT_FALSE(MakefileText(p, kRoot, cancel, text));
    ASSERT_EQ(reports_.informs.size(), 1u);
    EXPECT_EQ(reports_.informs[0],
              "I do not know how to handle NOTES.TXT\nPlease define how it should be handled in the makefile");
    EXPECT_EQ(reports_.errors, std::vector<std::string>{"Cannot generate the makefile"});
}

TEST_F(MakefileTest, AFailedScanIsReportedOnceAndNoStaleResultIsCopied) {
    // UTIL.C is the first source scanned, so scan 1 succeeds and scan 2 (HELLO.C) returns 2.
    g_fail_from = 2;  // UTIL.C scans, HELLO.C fails
    Project p = OneFile();
    std::string text;
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    ASSERT_EQ(reports_.errors.size(), 1u);
    EXPECT_EQ(reports_.errors[0].rfind("Impossible to execute\nC:\\RMC\\bin\\rmc.exe -M -Fo$x8856455.723 -IC:\\RMC\\include  C:\\WORK\\HELLO.C", 0), 0u)
        << reports_.errors[0];
    // The drive colon is escaped as "c\:" in the dependency list; the failed HELLO.C gets an empty
    // list instead.
    EXPECT_NE(text.find("UTIL_C=\\\n\tc\\:\\rmc\\include\\stdio.h\\\n"), std::string::npos) << text;
    EXPECT_NE(text.find("HELLO_C=\\\n\nhello.obj:"), std::string::npos) << text;

    // A scan that succeeds without writing must not copy an earlier scan's file.
    g_commands.clear();
    g_fail_from = 1000;
    g_dependencies.erase("hello.c");
    std::ofstream(kDependencyTempFile) << "c:\\stale.h\n";
    reports_.errors.clear();
    ASSERT_TRUE(MakefileText(p, kRoot, kHost, text));
    EXPECT_EQ(text.find("stale"), std::string::npos);
    EXPECT_TRUE(reports_.errors.empty());
}

TEST_F(MakefileTest, GenerationWritesCrLfRenamesAHandWrittenMakefileAndRestoresTheState) {
    Project p = OneFile();
    p.make.make_dir = dir_.path + "/out";
    std::filesystem::create_directory(p.make.make_dir);
    std::string makefile = PathJoin(p.make.make_dir, "Makefile");
    std::ofstream(makefile) << "all:\n\techo mine\n";
    ProjectEnvironment env{kRoot, "C:\\RMC\\include", dir_.path};
    ASSERT_TRUE(GenerateMakefile(p, env, kHost));
    EXPECT_EQ(CurrentBuildState(), BuildState::Idle);
    // A hand-written Makefile is kept as Makefile.old, and the rename is reported through the
    // error channel.
    EXPECT_EQ(TempDir::Read(PathJoin(p.make.make_dir, "Makefile.old")), "all:\n\techo mine\n");
    ASSERT_EQ(reports_.errors.size(), 1u);
    EXPECT_NE(reports_.errors[0].find("Makefile renamed to"), std::string::npos);
    std::string written = TempDir::Read(makefile);
    EXPECT_EQ(written.rfind("# Morla Makefile for project hello\r\nCFLAGS=", 0), 0u);

    // A generated Makefile is overwritten without a rename; a failing generation leaves it.
    std::filesystem::remove(PathJoin(p.make.make_dir, "Makefile.old"));
    // The existing file now starts with the generated header and is overwritten without a rename.
    ASSERT_TRUE(GenerateMakefile(p, env, kHost));
    EXPECT_FALSE(std::filesystem::exists(PathJoin(p.make.make_dir, "Makefile.old")));
    p.files.push_back("NOTES.TXT");
    MakefileHost cancel = kHost;
    cancel.ask_file_processor = nullptr;
    EXPECT_FALSE(GenerateMakefile(p, env, cancel));
    // A failing generation leaves the earlier Makefile byte for byte.
    EXPECT_EQ(TempDir::Read(makefile), written);
    EXPECT_EQ(CurrentBuildState(), BuildState::Idle);
}

TEST_F(MakefileTest, GenerationIsRefusedWhileABuildRuns) {
    Project p = OneFile();
    // While a build run is active, generation is refused before any scan runs; EndBuildRun comes
    // before the checks so later tests start Idle.
    ASSERT_TRUE(BeginBuildRun());
    EXPECT_FALSE(GenerateMakefile(p, ProjectEnvironment{kRoot, "", dir_.path}, kHost));
    EndBuildRun();
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(reports_.errors.size(), 1u);
}

}  // namespace
