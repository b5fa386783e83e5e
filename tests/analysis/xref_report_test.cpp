// The printed report, the compiler's .xrf lookup and the structure index.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "analysis/structure_index.h"
#include "analysis/xref_report.h"
#include "analysis/xrf_lookup.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/recorded_reports.h"

namespace {

const std::vector<std::string> kProgram = {
    "/* Adds one. */",               // 1
    "static int inc(int x)",         // 2
    "{",                             // 3
    "  return x + 1;",               // 4
    "}",                             // 5
    "",                              // 6
    "int main(void) {",              // 7
    "  struct point p;",             // 8
    "  if (inc(1)) printf(\"x\");",  // 9
    "  return 0;",                   // 10
    "}",                             // 11
    "struct point { int x, y; };",   // 12
};

// Builds the scanned, call-linked program that each Report call formats. Members initialise in
// declaration order, and the code relies on that: index is scanned from src, and units keeps a
// pointer to index.functions.
struct Program {
    TestSource src{kProgram};
    FunctionIndex index = ScanAs("prog.c", src);
    std::vector<XrefUnit> units{XrefUnit{"prog.c", src.Source(), &index.functions}};
    // ComputeCalls runs once the units exist, before any report entries are collected from them.
    Program() { ComputeCalls(units); }
};

// Collects and formats the entries with the same option bits. It passes "DATE" as the date text so
// the expected headers stay fixed.
std::string Report(uint32_t options) {
    Program p;
    return FormatReport(CollectReportEntries(p.units, options), options, "DATE");
}

TEST(XrefReport, WritesWhatTheOptionsAsk) {
    // Sorting by name alone prints only a "name [file] Ligne n" header for each function. Each
    // header follows a blank line and ends in CR LF.
    EXPECT_EQ(Report(kReportSortName), "Morla Xref DATE\r\n\r\ninc [prog.c] Ligne 2\r\n\r\nmain [prog.c] Ligne 7\r\n");
    // Declarations start at the comment before the function; a lone '{' is left out.
    EXPECT_EQ(Report(kDefaultReportOptions), "Morla Xref DATE\r\n"
                                             "\r\ninc [prog.c] Ligne 2\r\n/* Adds one. */\r\nstatic int inc(int x)\r\n"
                                             "\r\nmain [prog.c] Ligne 7\r\nint main(void) {\r\n");
    // With the call options, main's block lists its calls, including printf, which has no
    // definition in the program. The "Called by: main" line can only be inc's, since inc is the
    // one defined function main calls. point appears as a structure main uses.
    std::string calls = Report(kReportCalls | kReportCalledBy | kReportStructures);
    EXPECT_NE(calls.find("main [prog.c] Ligne 7\r\nCalls: "), std::string::npos) << calls;
    EXPECT_NE(calls.find("printf"), std::string::npos);
    EXPECT_NE(calls.find("Called by: main\r\n"), std::string::npos);
    EXPECT_NE(calls.find("Structures: point\r\n"), std::string::npos);
    // Each measure asked for gets its label, and with these options Length is the first line after
    // main's header. Volume was not asked for, so it is absent.
    std::string measures = Report(kReportLength | kReportComplexity | kReportExpressions);
    for (const char* label : {"Length: ", "Cyclomatic complexity: ", "Number of expressions: "})
        EXPECT_NE(measures.find(label), std::string::npos) << label << measures;
    EXPECT_NE(measures.find("main [prog.c] Ligne 7\r\nLength: "), std::string::npos) << measures;
    EXPECT_EQ(measures.find("Volume: "), std::string::npos);
    // The RTF form opens with a font table at offset 0. It writes each function header as a
    // bulleted, bold paragraph carrying an RTF index entry for the name.
    std::string rtf = Report(kReportRtf);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi{\\fonttbl\\f0\\fmodern Courier 16.67 Pitch;\\f1\\froman CG Times;}", 0), 0u);
    EXPECT_NE(rtf.find("\r\n\\par{\\bullet\\b \\xe main} [prog.c] Ligne 7"), std::string::npos);
}

// Sorted by length, main comes before inc, so main counts as the longer; sorting by name puts inc
// first.
TEST(XrefReport, SortsByLengthLargestFirst) {
    std::string r = Report(kReportSortLength);
    EXPECT_LT(r.find("main ["), r.find("inc ["));
    r = Report(kReportSortName);
    EXPECT_LT(r.find("inc ["), r.find("main ["));
}

// Thirty distinct calls in one function make a Calls list far wider than one line. Every output
// line must stay within kReportWrapColumn, and the list must spread over more than ten lines.
TEST(XrefReport, WrapsLongListsBeforeSeventyCharacters) {
    std::vector<std::string> body = {"void f(void) {"};
    for (int i = 0; i < 30; ++i) body.push_back("  function_number_" + std::to_string(i) + "();");
    body.push_back("}");
    TestSource src(body);
    FunctionIndex index = ScanAs("w.c", src);
    std::vector<XrefUnit> units{XrefUnit{"w.c", src.Source(), &index.functions}};
    ComputeCalls(units);
    std::string r = FormatReport(CollectReportEntries(units, kReportCalls), kReportCalls, "D");
    size_t lines = 0;
    for (const std::string& l : SplitLines(r)) {
        EXPECT_LE(l.size(), kReportWrapColumn) << l;
        ++lines;
    }
    EXPECT_GT(lines, 10u);
}

// Each test starts and ends with no report file in the temporary directory, so whether WriteReport
// appends or overwrites depends only on what the test wrote.
class ReportFile : public ::testing::Test {
protected:
    std::string path_ = (std::filesystem::temp_directory_path() / "morla_xref_report.prt").string();
    void SetUp() override { std::filesystem::remove(path_); }
    void TearDown() override { std::filesystem::remove(path_); }
    // An ASSERT inside a void helper ends only the helper on failure; the test body goes on.
    void Put(const std::string& text) { ASSERT_TRUE(WriteReport(path_, text)); }
};

TEST_F(ReportFile, AppendsAfterSeventyFiveDashesOrAsksBeforeErasingAForeignFile) {
    RecordedReports reports;
    // The first write creates the file. The second finds a file holding a report and appends after
    // a line of 75 dashes and CR LF, without asking.
    Put("Morla Xref one\r\n");
    Put("Morla Xref two\r\n");
    EXPECT_EQ(ReadWhole(path_), "Morla Xref one\r\n" + std::string(75, '-') + "\r\nMorla Xref two\r\n");
    EXPECT_TRUE(reports.questions.empty());

    {
        // Replaces the file with text that is not a report, so the next write has to ask before
        // erasing it.
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        std::fputs("my notes", f);
        std::fclose(f);
    }
    // Nothing is queued in answers yet, so WriteReport refuses, the notes stay, and exactly one
    // question is recorded.
    EXPECT_FALSE(WriteReport(path_, "Morla Xref three\r\n"));  // No
    EXPECT_EQ(ReadWhole(path_), "my notes");
    ASSERT_EQ(reports.questions.size(), 1u);
    EXPECT_EQ(reports.questions[0], path_ + " exists already. Erase it?");
    // With Yes queued, the same write erases the notes and leaves only the new report, with no
    // separator line.
    reports.answers.push_back(AskAnswer::Yes);
    EXPECT_TRUE(WriteReport(path_, "Morla Xref three\r\n"));
    EXPECT_EQ(ReadWhole(path_), "Morla Xref three\r\n");
}

TEST(Xrf, FindsTheEntryOfANameInItsFile) {
    const std::string xrf = "1 c:\\src\\a.c\r2 c:\\src\\b.h\rcounter 12\rcount 2 40\rbroken 9 3\rzero 0\r";
    struct Case {
        const char* name;
        bool found;
        const char* path;
        int32_t line;
    } cases[] = {
        {"counter", true, "c:\\src\\a.c", 12}, {"count", true, "c:\\src\\b.h", 40}, {"coun", false, "", 0},
        {"broken", false, "", 0},  // file 9 is not named
        {"zero", false, "", 0},    {"a.c", false, "", 0},   {"", false, "", 0},
    };
    for (const Case& c : cases) {
        XrefLocation where;
        EXPECT_EQ(ParseXref(xrf, c.name, &where), c.found) << c.name;
        if (!c.found) continue;
        EXPECT_EQ(where.path, c.path);
        EXPECT_EQ(where.line, c.line);
    }
    XrefLocation where;
    EXPECT_TRUE(ParseXref("1 a.c\r\ncounter 3\r\n", "counter", &where));  // CR LF too
}

TEST(Xrf, ReadsSixLinesAroundTheDefinition) {
    const auto dir = std::filesystem::temp_directory_path() / "morla_xrf_test";
    std::filesystem::create_directories(dir);
    // XrefFileFor keeps only the source's base name, swaps its extension for .xrf and joins it to
    // the given directory with a backslash. So c:\work\a.c becomes dir\a.xrf.
    const std::string source = (dir / "a.c").string(), xrf = XrefFileFor(dir.string(), "c:\\work\\a.c");
    EXPECT_EQ(xrf, dir.string() + "\\a.xrf");
    const std::string xrf_file = (dir / "a.xrf").string();
    std::FILE* f = std::fopen(source.c_str(), "wb");
    for (int i = 0; i < 10; ++i) std::fprintf(f, "line%d\r\n", i);
    std::fclose(f);
    f = std::fopen(xrf_file.c_str(), "wb");
    std::fprintf(f, "1 %s\rvalue 4\r", source.c_str());
    std::fclose(f);
    DefinitionRecord d;
    ASSERT_TRUE(LookupXref(xrf_file, "value", &d));
    EXPECT_EQ(d.path, source);
    EXPECT_EQ(d.line, 4);
    EXPECT_EQ(d.text, "line2\r\nline3\r\nline4\r\nline5\r\nline6\r\nline7");
    // An unknown name and an xrf file that cannot be read both give false.
    EXPECT_FALSE(LookupXref(xrf_file, "other", &d));
    EXPECT_FALSE(LookupXref(xrf_file + ".missing", "value", &d));
    std::filesystem::remove_all(dir);
}

TEST(Structures, IndexesTagsAndTypedefsWithTheirLines) {
    TestSource src({"struct point { int x, y; };",  // 1
                    "typedef struct node {",        // 2
                    "  struct node *next;",         // 3
                    "} Node, *NodePtr;",            // 4
                    "typedef int (*Compare)(const void *, const void *);",
                    "typedef unsigned long Size;",
                    "union u { int a; char b[4]; };",
                    "enum colour { RED, GREEN };",
                    "struct point origin;",  // a use, no definition
                    "void f(void) { Node n; /* point */ }"});
    std::vector<StructureRecord> index = IndexStructures(src.Source());
    std::vector<std::string> seen;
    for (const StructureRecord& s : index)
        seen.push_back(s.kind + " " + s.name + " " + std::to_string(s.line) + "-" + std::to_string(s.end_line));
    EXPECT_EQ(seen, (std::vector<std::string>{"struct point 1-1", "struct node 2-4", "typedef Node 2-4",
                                              "typedef NodePtr 2-4", "typedef Compare 5-5", "typedef Size 6-6",
                                              "union u 7-7", "enum colour 8-8"}));
    // FindStructure finds the Node typedef, and StructureText returns its first two lines joined
    // by CR LF.
    EXPECT_EQ(StructureText(src.Source(), *FindStructure(index, "Node"), 2), "typedef struct node {\r\n  struct node *next;");
    EXPECT_EQ(StructureUses(src.Source(), "point"), (std::vector<int32_t>{1, 9}));
    EXPECT_EQ(StructureUses(src.Source(), "Node"), (std::vector<int32_t>{4, 10}));
}

}  // namespace
