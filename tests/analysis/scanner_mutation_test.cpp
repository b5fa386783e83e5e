// The function scanners and the project-file reader over mutated input: every record
// they return stays within the text, and nothing reads outside it (this test also runs
// under AddressSanitizer, see native.cmake).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/cross_reference.h"
#include "analysis/scanners.h"
#include "analysis/structure_index.h"
#include "analysis/xrf_lookup.h"
#include "project/prj_file.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/recorded_reports.h"

namespace {

// The characters that change what the readers see, and some that end lines.
const char kSpecial[] = "(){}\"'\\#/*;:_\t\n =";

// Applies 1 to 8 random edits: replacing a character with a special one, inserting one, erasing up
// to 16, or cutting the rest. The loop stops once the text is empty, because random() % s.size()
// needs a non-zero size. sizeof kSpecial - 1 leaves out the closing NUL. The fixed seeds make
// every run produce the same inputs.
std::string Mutated(const std::string& text, std::mt19937& random) {
    std::string s = text;
    int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        size_t at = random() % s.size();
        switch (random() % 4) {
            case 0: s[at] = kSpecial[random() % (sizeof kSpecial - 1)]; break;
            case 1: s.insert(at, 1, kSpecial[random() % (sizeof kSpecial - 1)]); break;
            case 2: s.erase(at, 1 + random() % 16); break;
            default: s.resize(at); break;
        }
    }
    return s;
}

// Lines as the editor holds them: cut at LF, and after 497 characters.
std::vector<std::string> EditorLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : SplitLines(text))
        for (size_t at = 0; at == 0 || at < line.size(); at += 497) lines.push_back(line.substr(at, 497));
    return lines;
}

// The second source gathers hard cases: a macro continued over comment lines, attributes before
// and after a struct, a parenthesised function name, old-style parameter declarations, and two
// headers for one body split by #ifdef.
const std::string kSources[] = {
    ReadWhole(FixturePath("functions.c")),
    "#define M(a) do { \\\n  /* one\n     two */ \\\n  f(a); } while (0)\n"
    "struct __attribute__((packed)) s { int a; } __attribute__ ((packed)) name;\n"
    "size_t\n(name) (const char *s)\n{\n}\nint setup (init)\n     void (*init)(void);\n{\n}\n"
    "#ifdef A\nint f (int a) {\n#else\nint f (a) int a; {\n#endif\n}\n",
};

TEST(ReaderMutations, FunctionRecordsStayWithinTheText) {
    RecordedReports reports;
    std::mt19937 random(18);
    // Rounds alternate between the two sources. Damaged text has no expected result, so only the
    // bounds of each record are checked.
    for (int round = 0; round < 3000; ++round) {
        TestSource src(EditorLines(Mutated(kSources[round % 2], random)));
        std::vector<FunctionRecord> out;
        ScanCFunctions(*LanguageForFileName("x.c"), src.Source(), "x.c", &out);
        int32_t count = static_cast<int32_t>(src.lines.size());
        for (const FunctionRecord& f : out) {
            ASSERT_FALSE(f.name.empty());
            ASSERT_GE(f.header_line, 1);
            ASSERT_LE(f.header_line, count);
            ASSERT_LE(f.end_line, count);
        }
    }
}

TEST(ReaderMutations, CrossReferenceAndStructuresStayWithinTheText) {
    RecordedReports reports;
    std::mt19937 random(24);
    for (int round = 0; round < 2000; ++round) {
        TestSource src(EditorLines(Mutated(kSources[round % 2], random)));
        FunctionIndex index = ScanAs("x.c", src);
        std::vector<XrefUnit> units = {XrefUnit{"x.c", src.Source(), &index.functions}};
        ComputeCalls(units);
        const int32_t count = static_cast<int32_t>(src.lines.size());
        for (const FunctionRecord& f : index.functions) {
            for (const std::string& name : NamesOf(f.callees)) ASSERT_FALSE(name.empty());
            std::vector<CallSite> sites;
            // Looks for call sites of f, the function defined in the second source, and requires
            // every site to lie on a line of the text.
            FindCallSites(src.Source(), "x.c", f, "f", KnownFunctions(units), &sites);
            for (const CallSite& s : sites) ASSERT_TRUE(s.line >= 1 && s.line <= count);
        }
        for (const StructureRecord& s : IndexStructures(src.Source())) {
            ASSERT_FALSE(s.name.empty());
            // Each structure must start on a valid line and end no earlier than it starts, within
            // the text.
            ASSERT_TRUE(s.line >= 1 && s.line <= s.end_line && s.end_line <= count);
        }
    }
}

TEST(ReaderMutations, XrefFilesAreReadOrRefused) {
    // CR separates the records, as in the xrf file written by the document test.
    const std::string good = "1 c:\\src\\a.c\r2 b.h\rcounter 12\rcount 2 40\rtotal 1 7\r";
    std::mt19937 random(24);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        XrefLocation where;
        // Odd rounds look up count and even rounds look up total. Inputs that are refused are
        // skipped.
        if (!ParseXref(Mutated(good, random), round % 2 ? "count" : "total", &where)) continue;
        ++found;
        ASSERT_FALSE(where.path.empty());
        ASSERT_GE(where.line, 1);
    }
    // Requiring more than 300 accepted inputs keeps the checks above in use, so mutations that
    // broke every input cannot pass without checking anything.
    EXPECT_GT(found, 300) << "the mutations should leave many entries readable";
}

TEST(ReaderMutations, ProjectFilesAreReadOrRefused) {
    RecordedReports reports;
    const std::string good = std::string(kPrjHeader) +
                             "SOFTWARE\\rmc\\Morla\\demo\nDefines\t  X=1\nProjectPath\tC:\\WORK\nFile1\tHELLO.C\n";
    // Splitting the good text lets most rounds mutate only the body behind an intact header.
    const std::string header(kPrjHeader), body = good.substr(header.size());
    std::mt19937 random(18);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        PrjFile prj;
        // Mostly the lines after the header, which a damaged header would hide.
        std::string bytes = round % 8 ? header + Mutated(body, random) : Mutated(good, random);
        if (!ParsePrjFile(bytes, "x.prj", prj)) continue;
        ++read;
        // A file that parses must have a project name, and no value may have an empty name.
        ASSERT_FALSE(prj.name.empty());
        for (const auto& [name, text] : prj.values) ASSERT_FALSE(name.empty());
    }
    EXPECT_GT(read, 200) << "the mutations should leave many files readable";
}

}  // namespace
