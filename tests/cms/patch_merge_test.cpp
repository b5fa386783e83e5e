/*
 * Tests the text-comparison layer beneath the windows: the script checksum, writing and applying
 * patch scripts, diff reports checked against golden files, the viewer's row and hunk model with
 * its changed-column finder, and merges of taken and refused hunks. It also covers a C-aware
 * comparison that ignores layout and comments, diff name splitting with wildcard matching and
 * request checks, and the pairing of files across two directories. Fixture tests run in the
 * CmsFixture work directory, whose reports member records the questions and errors raised and
 * supplies the answers queued for them.
 */
#include <gtest/gtest.h>

#include "cms/diff_report.h"
#include "cms/diff_request.h"
#include "cms/diff_view_model.h"
#include "cms/merge.h"
#include "cms/patch.h"
#include "tests/cms/cms_fixture.h"

namespace {

using Patches = CmsFixture;

TEST(Checksum, MatchesTheTable) {
    std::string all_bytes;
    // One string holding every byte value, 0 to 255.
    for (int c = 0; c < 256; ++c) all_bytes += char(c);
    const std::pair<std::string, long> table[] = {
        {"", 151584769},           {"a", 34869249},
        {"abc\n", 11845633},       {"hello, world\n", 173092865},
        {"line 1\nline 2\n", 152322049}, {all_bytes, 62607361},
    };
    // Failure messages show only the first twelve bytes, since all_bytes holds control characters.
    for (const auto& [text, sum] : table) EXPECT_EQ(TextChecksum(text), sum) << text.substr(0, 12);
}

TEST_F(Patches, RoundTripWithEitherLineEndAndUnendedLastLines) {
    struct Case {
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"one\ntwo\nthree\nfour\n", "one\n2\nthree\nfour\nfive\n"},
        {"one\ntwo\nthree", "one\nthree\nfour"},       // no final line break on either side
        {"one\ntwo\n", "zero\none\ntwo\nthree"},       // the result's last line unended
        {"a\nb\nc", "a\nb\nc\n"},                       // only the final line break differs
        {"", "x\ny\n"},
    };
    // Every case runs twice, with LF and with CR LF files on disk; ToDiskText gives the CR LF
    // form.
    for (bool crlf : {false, true}) {
        for (const Case& c : cases) {
            auto disk = [&](const std::string& t) { return crlf ? ToDiskText(t) : t; };
            WriteBytes(Work("a.c"), disk(c.a));
            WriteBytes(Work("b.c"), disk(c.b));
            std::string error;
            // WritePatchScript returns 1 when it wrote a script and 0 when the texts are
            // identical.
            ASSERT_EQ(WritePatchScript(ReadWork("a.c"), ReadWork("b.c"), Work("ab.pat"), error), 1) << error;
            // Scripts are written with CR LF (a trailer line of 23 bytes); one with LF serves as well.
            if (!crlf) WriteBytes(Work("ab.pat"), ReadWork("ab.pat"));
            // A clean round trip must reproduce b exactly, with no question and no error raised.
            EXPECT_EQ(ApplyPatch(Work("ab.pat"), Work("a.c"), Work("out.c")), PatchResult::Applied) << c.b;
            EXPECT_EQ(ReadWork("out.c"), c.b);
            EXPECT_TRUE(reports.questions.empty()) << c.b;
            EXPECT_TRUE(reports.errors.empty()) << c.b;
        }
    }
}

TEST_F(Patches, TrailerHoldsBothChecksumsReadWholeWhateverTheLineEnds) {
    WriteWork("a.c", "one\ntwo\n");
    WriteWork("b.c", "one\n2\n");
    std::string error;
    ASSERT_EQ(WritePatchScript(ReadWork("a.c"), ReadWork("b.c"), Work("ab.pat"), error), 1);
    std::string script = ReadWork("ab.pat");
    std::string trailer = PatchTrailer(TextChecksum("one\ntwo\n"), TextChecksum("one\n2\n"));
    EXPECT_EQ(script, "d2 1\na2 1\n2\n" + trailer);
    EXPECT_EQ(trailer.substr(2).size(), 22u);  // after "@": two numbers of ten places, a blank, a line break
    long s = 0, r = 0;
    // The trailer is found whatever the line ends, and with blank lines after it.
    for (const std::string& text : {script, ToDiskText(script), script + "\n\n", ToDiskText(script) + "\r\n"}) {
        ASSERT_TRUE(ReadPatchTrailer(text, s, r));
        EXPECT_EQ(s, TextChecksum("one\ntwo\n"));
        EXPECT_EQ(r, TextChecksum("one\n2\n"));
    }
    // A script without a trailer is rejected.
    EXPECT_FALSE(ReadPatchTrailer("d1 1\n", s, r));
    // Identical files: no script and no trailer.
    EXPECT_EQ(WritePatchScript(ReadWork("a.c"), ReadWork("a.c"), Work("same.pat"), error), 0);
    EXPECT_EQ(ReadWork("same.pat"), "");
}

TEST_F(Patches, AChangedSourceAsksFirstAndDecliningWritesNothing) {
    WriteWork("a.c", "one\ntwo\nthree\n");
    WriteWork("b.c", "one\nTWO\nthree\n");
    std::string error;
    ASSERT_EQ(WritePatchScript(ReadWork("a.c"), ReadWork("b.c"), Work("ab.pat"), error), 1);
    WriteWork("a.c", "one\ntwo\nthree\nmore\n");
    // The source no longer matches the checksum in the trailer, so the user is asked. With no
    // answer queued the patch is declined and no output is written.
    EXPECT_EQ(ApplyPatch(Work("ab.pat"), Work("a.c"), Work("out.c")), PatchResult::Declined);
    EXPECT_EQ(reports.questions, std::vector<std::string>{"Source file CRC differs! Continue?"});
    EXPECT_FALSE(FileExists(Work("out.c")));
    reports.answers = {AskAnswer::Yes};
    // Answering Yes applies the script anyway. The result checksum then differs, an error is
    // reported, and the output is still written.
    EXPECT_EQ(ApplyPatch(Work("ab.pat"), Work("a.c"), Work("out.c")), PatchResult::ResultDiffers);
    EXPECT_EQ(ReadWork("out.c"), "one\nTWO\nthree\nmore\n");
    EXPECT_EQ(reports.errors, std::vector<std::string>{"Result CRC differs from expected!"});
}

TEST_F(Patches, TheSourceMayBeTheOutputButTheScriptMayNot) {
    WriteWork("a.c", "one\ntwo\n");
    WriteWork("b.c", "one\nthree\n");
    std::string error;
    ASSERT_EQ(WritePatchScript(ReadWork("a.c"), ReadWork("b.c"), Work("ab.pat"), error), 1);
    // Source and output may be the same file, which is overwritten with the result.
    EXPECT_EQ(ApplyPatch(Work("ab.pat"), Work("a.c"), Work("a.c")), PatchResult::Applied);
    EXPECT_EQ(ReadWork("a.c"), "one\nthree\n");
    std::string script = ReadBytes(Work("ab.pat"));
    // An output naming the script itself fails, leaves the script's bytes unchanged and reports
    // one error.
    EXPECT_EQ(ApplyPatch(Work("ab.pat"), Work("b.c"), Work("ab.pat")), PatchResult::Failed);
    EXPECT_EQ(ReadBytes(Work("ab.pat")), script);
    EXPECT_EQ(reports.errors.size(), 1u);
    // A missing script fails with an error naming it and writes no output.
    EXPECT_EQ(ApplyPatch(Work("missing.pat"), Work("b.c"), Work("out.c")), PatchResult::Failed);
    EXPECT_EQ(reports.errors.back(), "Script file " + Work("missing.pat") + " not found");
    EXPECT_FALSE(FileExists(Work("out.c")));
}

// Reports.

std::string Numbered(int from, int to, const char* word) {
    // Builds the lines "word from" up to "word to", inclusive.
    std::string s;
    for (int i = from; i <= to; ++i) s += std::string(word) + " " + std::to_string(i) + "\n";
    return s;
}

std::string Golden(const char* name) {
    std::string text;
    // Expected reports are read from tests/cms/golden under the source tree.
    EXPECT_TRUE(ReadTextFile(std::string(MORLA_SOURCE_DIR) + "/tests/cms/golden/" + name, text)) << name;
    return text;
}

using Reports = CmsFixture;

TEST_F(Reports, ChangesWithContextAppendedAfterASeparator) {
    std::string a = "alpha\nbeta\ngamma\ndelta\n", b = "alpha\nBETA\ngamma\ndelta\nepsilon\n";
    LineList la = SplitLines(a), lb = SplitLines(b);
    // The fixed last argument keeps the report comparable with the golden file.
    std::string report = FormatDiffReport("x\\a.c", "x\\b.c", la, lb, DiffLines(la, lb), "2026.12.13.6.0.0");
    EXPECT_EQ(report, Golden("report_small.txt"));
    ASSERT_TRUE(WriteDiffReport(Work("r.txt"), report));
    // Writing twice to the same report file appends the second report after a line of 75 dashes,
    // without asking.
    ASSERT_TRUE(WriteDiffReport(Work("r.txt"), report));
    EXPECT_EQ(ReadWork("r.txt"), report + std::string(75, '-') + "\n" + report);
    EXPECT_TRUE(reports.questions.empty());
    // Another file is replaced only when the user agrees.
    WriteWork("other.txt", "keep me\n");
    // An existing file that is not a report is replaced only after a Yes. With no answer queued it
    // is kept and the call returns false.
    EXPECT_FALSE(WriteDiffReport(Work("other.txt"), report));
    EXPECT_EQ(reports.questions, std::vector<std::string>{Work("other.txt") + " exists already. Erase it?"});
    EXPECT_EQ(ReadWork("other.txt"), "keep me\n");
}

TEST_F(Reports, ALongHunkShowsItsFirst200Lines) {
    // One hunk deletes 500 lines, of which the golden report shows the first 200.
    std::string a = "top\n" + Numbered(1, 500, "gone") + "bottom\n", b = "top\nbottom\n";
    LineList la = SplitLines(a), lb = SplitLines(b);
    std::string report = FormatDiffReport("a.c", "b.c", la, lb, DiffLines(la, lb), "2026.12.13.6.0.0");
    EXPECT_EQ(report, Golden("report_long.txt"));
}

TEST(ReportNumbers, SixPlacesFromLine9501) {
    std::string a = Numbered(1, 9600, "l"), b = a;
    b.replace(b.find("l 9550\n"), 7, "changed\n");
    LineList la = SplitLines(a), lb = SplitLines(b);
    std::string report = FormatDiffReport("a", "b", la, lb, DiffLines(la, lb), "d");
    EXPECT_NE(report.find("[  9549]  l 9549\n[  9550]  l 9550\n[  9551]  l 9551\n"), std::string::npos) << report;
}

// The viewer's model.

TEST(DiffModel, RowsPairChangedLinesAndHunksStepWithinTheEnds) {
    // Three hunks: "old 1" to "old 3" become "new 1", "gone" is deleted, and "added" is appended
    // at the end.
    std::string a = "same\nold 1\nold 2\nold 3\nkept\ngone\nend\n", b = "same\nnew 1\nkept\nend\nadded\n";
    DiffModel m;
    BuildDiffModel(m, SplitLines(a), SplitLines(b));
    ASSERT_EQ(m.hunks.size(), 3u);
    std::vector<std::tuple<int, int, RowKind>> rows;
    for (const DiffRow& r : m.rows) rows.emplace_back(r.line1, r.line2, r.kind);
    // A changed line pairs with its replacement. Further deleted lines have line2 0 and inserted
    // lines have line1 0, and line numbers are 1-based.
    std::vector<std::tuple<int, int, RowKind>> expected = {
        {1, 1, RowKind::Same},    {2, 2, RowKind::Changed}, {3, 0, RowKind::Deleted}, {4, 0, RowKind::Deleted},
        {5, 3, RowKind::Same},    {6, 0, RowKind::Deleted}, {7, 4, RowKind::Same},    {0, 5, RowKind::Inserted},
    };
    EXPECT_EQ(rows, expected);
    // hunk_rows holds the 0-based row at which each hunk begins.
    EXPECT_EQ(m.hunk_rows, (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(HunkCounter(m), "Diff. 1 de 3");
    EXPECT_EQ(EraseLabel(m.hunks[0]), "Erase 3 lines beginning with line 2");
    EXPECT_EQ(AddLabel(m.hunks[0]), "Add 1 lines beginning with line 2");
    // A hunk with no lines on one side labels that side "No text".
    EXPECT_EQ(AddLabel(m.hunks[1]), "No text");
    EXPECT_EQ(EraseLabel(m.hunks[2]), "No text");
    // The current hunk stays within the ends: Previous fails at the first hunk and Next fails at
    // the last.
    EXPECT_FALSE(PreviousHunk(m));
    EXPECT_TRUE(NextHunk(m));
    EXPECT_TRUE(NextHunk(m));
    EXPECT_FALSE(NextHunk(m));
    EXPECT_EQ(HunkCounter(m), "Diff. 3 de 3");
}

TEST(DiffModel, ChangedCharactersOfALinePair) {
    const struct {
        const char *a, *b;
        ChangedColumns c;
    } cases[] = {
        {"int x = 1;\n", "int x = 22;\n", {8, 9, 10}},
        {"abc\n", "abc", {3, 3, 3}},
        {"abc\n", "xabc\n", {0, 0, 1}},
        {"aXa\n", "aa\n", {1, 2, 1}},
    };
    for (const auto& t : cases) {
        // start is where the two lines first differ, and end1 and end2 are where the differing
        // part ends in each. For "int x = 1;" against "int x = 22;", both share the 8 characters
        // "int x = ", so start is 8, and after the common ";\n" end1 is 9 and end2 is 10.
        ChangedColumns c = ChangedColumnsOf(t.a, t.b);
        EXPECT_EQ(std::tie(c.start, c.end1, c.end2), std::tie(t.c.start, t.c.end1, t.c.end2)) << t.a << t.b;
    }
}

// Merges.

using Merges = CmsFixture;

TEST_F(Merges, RefusedHunksKeepFile1sText) {
    // Two hunks: "two" to "2", and "five" to "5" plus "six". A refused hunk keeps a.c's lines.
    const std::string a = "one\ntwo\nthree\nfour\nfive\n", b = "one\n2\nthree\nfour\n5\nsix\n";
    WriteWork("a.c", a);
    WriteWork("b.c", b);
    struct Case {
        std::vector<bool> refused;
        std::vector<AskAnswer> answers;
        MergeResult result;
        const char* output;  // nullptr: no output file
    };
    const Case cases[] = {
        {{false, true}, {}, MergeResult::Written, "one\n2\nthree\nfour\nfive\n"},
        {{true, false}, {}, MergeResult::Written, "one\ntwo\nthree\nfour\n5\nsix\n"},
        {{true, true}, {AskAnswer::Yes}, MergeResult::Copied, "one\ntwo\nthree\nfour\nfive\n"},
        {{false, false}, {AskAnswer::Yes}, MergeResult::Copied, "one\n2\nthree\nfour\n5\nsix\n"},
        {{true, true}, {AskAnswer::No}, MergeResult::Declined, nullptr},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Work("out.c"));
        reports.questions.clear();
        reports.answers.assign(c.answers.begin(), c.answers.end());
        DiffModel m;
        BuildDiffModel(m, SplitLines(a), SplitLines(b));
        ASSERT_EQ(m.hunks.size(), 2u);
        // refused holds one flag per hunk, in hunk order.
        m.refused = c.refused;
        EXPECT_EQ(FinishMerge(m, Work("a.c"), Work("b.c"), Work("out.c")), c.result);
        if (c.output) EXPECT_EQ(ReadWork("out.c"), c.output);
        else EXPECT_FALSE(FileExists(Work("out.c")));
        // When every hunk is refused, or none is, the output would be a copy of one input. The
        // merge then asks first: Yes copies that file and No writes nothing. A mixed choice writes
        // the merge without asking.
        bool all = c.refused[0] && c.refused[1], none = !c.refused[0] && !c.refused[1];
        if (all || none) {
            std::string unused = all ? Work("b.c") : Work("a.c"), copied = all ? Work("a.c") : Work("b.c");
            EXPECT_EQ(reports.questions, std::vector<std::string>{"No text from file " + unused +
                                                                  " was used,\nthe new file would be a copy of " +
                                                                  copied + "\n\nCopy anyway?"});
        } else {
            EXPECT_TRUE(reports.questions.empty());
        }
    }
}

TEST_F(Merges, AFailedMergeLeavesAnEarlierOutputAsItWas) {
    WriteWork("a.c", "one\n");
    WriteWork("out.c", "earlier\n");
    DiffModel m;
    BuildDiffModel(m, SplitLines("one\n"), SplitLines("two\n"));
    m.refused.assign(m.hunks.size(), false);
    // No hunk refused means a copy of missing.c. With no answer queued it is declined; with Yes
    // the copy fails, and out.c keeps its earlier text either way.
    EXPECT_EQ(FinishMerge(m, Work("a.c"), Work("missing.c"), Work("out.c")), MergeResult::Declined);
    reports.answers = {AskAnswer::Yes};
    EXPECT_EQ(FinishMerge(m, Work("a.c"), Work("missing.c"), Work("out.c")), MergeResult::Failed);
    EXPECT_EQ(ReadWork("out.c"), "earlier\n");
}

}  // namespace

namespace {

TEST(CSyntax, LayoutAndCommentsDoNotCountAndChangesLandOnTheOriginalLines) {
    std::string a = "int  f(int a)\n{\n    /* add one */\n    return a+1;\n}\n";
    std::string b = "int f( int a )\n{\n\n    return a + 1;   // one more\n}\n";
    DiffModel same;
    // The final true selects the C-aware comparison. Spacing and comment differences then produce
    // no hunk.
    BuildDiffModel(same, SplitLines(a), SplitLines(b), {}, true);
    EXPECT_TRUE(same.hunks.empty());
    std::string c = "int f(int a)\n{\n\n    return a + 2;\n}\n";
    DiffModel m;
    BuildDiffModel(m, SplitLines(a), SplitLines(c), {}, true);
    ASSERT_EQ(m.hunks.size(), 1u);
    EXPECT_EQ(EraseLabel(m.hunks[0]), "Erase 1 lines beginning with line 4");
    EXPECT_EQ(AddLabel(m.hunks[0]), "Add 1 lines beginning with line 4");
    // Every line of both texts has its row, the comment line beside the empty one.
    int rows_with_line1 = 0, rows_with_line2 = 0;
    // Each text has five lines, and every one of them appears in exactly one row.
    for (const DiffRow& r : m.rows) rows_with_line1 += r.line1 != 0, rows_with_line2 += r.line2 != 0;
    EXPECT_EQ(rows_with_line1, 5);
    EXPECT_EQ(rows_with_line2, 5);
    EXPECT_EQ(m.rows[size_t(m.hunk_rows[0])].line1, 4);
}

TEST(DiffNames, PatternsDirectoriesAndRequestChecks) {
    // A name with a wildcard splits into a directory and a pattern. A bare pattern takes the
    // second argument as its directory.
    DiffSide s = SplitDiffName("C:\\src\\*.c", "C:\\proj");
    EXPECT_TRUE(s.directory);
    EXPECT_EQ(s.path, "C:\\src");
    EXPECT_EQ(s.pattern, "*.c");
    s = SplitDiffName("*.h", "C:\\proj");
    EXPECT_EQ(s.path, "C:\\proj");
    EXPECT_EQ(s.pattern, "*.h");
    const std::tuple<const char*, const char*, bool> patterns[] = {
        {"*.c", "MAIN.C", true}, {"*.c", "main.cpp", false}, {"*.*", "README", true},
        {"m?in.*", "main.h", true}, {"*a*b", "xaxxb", true}, {"*a*b", "xaxxbc", false},
    };
    // Matching ignores case, and "*.*" also matches a name without a dot.
    for (const auto& [pattern, name, match] : patterns) EXPECT_EQ(MatchesPattern(pattern, name), match) << pattern << name;

    DiffSide file{"a.c", "", false}, other{"b.c", "", false}, dir{"d", "*.*", true};
    DiffMergeRequest rq;
    // An empty string means the request passes every check.
    EXPECT_EQ(CheckDiffRequest(rq, file, other), "");
    EXPECT_EQ(CheckDiffRequest(rq, dir, other), "d is a directory, but b.c is not");
    rq.merge = true;
    rq.output = "out.c";
    EXPECT_EQ(CheckDiffRequest(rq, dir, dir), "Merge works with 2 files only");
    rq.output = "A.C";
    EXPECT_EQ(CheckDiffRequest(rq, file, other), "Name of output file should be\ndifferent from both input files");
    rq = {};
    rq.patch = true;
    EXPECT_EQ(CheckDiffRequest(rq, file, other), "Name of the patch file required");
}

}  // namespace

namespace {

using Trees = CmsFixture;

TEST_F(Trees, FilesOfThePatternPairedWithTheirNamesakesAndSameBytesTold) {
    std::filesystem::create_directories(root / "other");
    WriteWork("b.c", "b\n");
    WriteWork("a.c", "a\n");
    WriteWork("notes.txt", "n\n");
    std::string other = (root / "other").string();
    WriteBytes(JoinPath(other, "a.c"), ToDiskText("a\n"));
    WriteBytes(JoinPath(other, "b.c"), ToDiskText("B\n"));
    // Files matching the pattern are paired with their namesakes in the other directory in name
    // order: a.c comes first although b.c was written first, and notes.txt is left out.
    auto pairs = FilesToCompare(Work(""), "*.c", other);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(FileNamePart(pairs[0].first), "a.c");
    EXPECT_EQ(pairs[0].second, JoinPath(other, "a.c"));
    EXPECT_TRUE(IdenticalFiles(pairs[0].first, pairs[0].second));
    EXPECT_FALSE(IdenticalFiles(pairs[1].first, pairs[1].second));
    // A file missing on one side never counts as identical.
    EXPECT_FALSE(IdenticalFiles(Work("a.c"), JoinPath(other, "missing.c")));
}

}  // namespace
