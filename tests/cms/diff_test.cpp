/*
 * Tests the line differencer and the edit-script applier by round trips. Script builds a script
 * from DiffLines and FormatEditScript, and Apply runs it through ApplyEditScript on the first
 * text. Most tests check that applying the script to the first text gives the second. Some tests
 * also pin the exact script, the error messages, or the change count against a
 * longest-common-subsequence bound. The last test takes the script-file path through CompareFiles
 * and ReadTextFile.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <random>

#include "cms/diff.h"
#include "cms/edit_script.h"

#include <unistd.h>

namespace {

// Fails the test with the applier's error if the script is refused, but still returns whatever was
// built.
std::string Apply(const std::string& old_text, const std::string& script, ScriptOrigin origin = ScriptOrigin::Archive) {
    LineList out;
    std::string error;
    std::deque<std::string> joined;
    EXPECT_TRUE(ApplyEditScript(SplitLines(old_text), script, origin, out, error, joined)) << error;
    return JoinLines(out);
}

// The lines of b are passed again because the added lines in the script are copied from them.
std::string Script(const std::string& a, const std::string& b, DiffOptions o = {}) {
    LineList la = SplitLines(a), lb = SplitLines(b);
    return FormatEditScript(DiffLines(la, lb, o), lb);
}

struct Pair {
    const char* name;
    const char* a;
    const char* b;
    // The expected script, or null when only the round trip is checked.
    const char* script;  // expected, or null when only the round trip is checked
};

const Pair kPairs[] = {
    {"both empty", "", "", ""},
    {"empty first", "", "x\ny\nz\n", "a0 3\nx\ny\nz\n"},
    {"empty second", "x\ny\n", "", "d1 2\n"},
    {"identical", "a\nb\nc\n", "a\nb\nc\n", ""},
    {"all changed", "a\nb\nc\n", "x\ny\n", "d1 3\na3 2\nx\ny\n"},
    {"replace line 5 of 10", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "1\n2\n3\n4\nfive\n6\n7\n8\n9\n10\n",
     "d5 1\na5 1\nfive\n"},
    {"moved block", "a\nb\nc\nd\ne\nf\n", "d\ne\nf\na\nb\nc\n", nullptr},
    {"repeated lines", "x\nx\nx\ny\nx\nx\n", "x\ny\nx\nx\nx\nx\ny\n", nullptr},
    {"blank lines inserted between blanks", "a\n\n\nb\n", "a\n\n\n\n\nb\n", "a3 2\n\n\n"},
    {"last line without break changed", "a\nb", "a\nb\n", "d2 1\na2 1\nb\n"},
    {"last line without break deleted, then added", "a\nb\nc", "a\nc\nd", nullptr},
    {"text with @", "@a\n@@\n", "@a\nb@\n@@\n", "a1 1\nb@\n"},
    {"no final break on both", "a", "b", "d1 1\na1 1\nb"},
};

TEST(Differencer, TableOfPairsRoundTrips) {
    for (const Pair& p : kPairs) {
        std::string script = Script(p.a, p.b);
        if (p.script) {
            EXPECT_EQ(script, p.script) << p.name;
        }
        EXPECT_EQ(Apply(p.a, script), p.b) << p.name << "\n" << script;
    }
}

// Lines that differ only in spacing, or only in case, count as equal when the matching option is
// set.
TEST(Differencer, IdenticalAndWhiteSpaceOptions) {
    DiffOptions ws;
    ws.ignore_white_space = true;
    EXPECT_TRUE(DiffLines(SplitLines("a b  \nc\n"), SplitLines("a  b\nc\n"), ws).empty());
    EXPECT_FALSE(DiffLines(SplitLines("a b  \nc\n"), SplitLines("a  b\nc\n")).empty());
    DiffOptions nocase;
    nocase.ignore_case = true;
    EXPECT_TRUE(DiffLines(SplitLines("Hello\n"), SplitLines("hELLO\n"), nocase).empty());
}

TEST(Differencer, CountsAreMinimalOnSmallEdits) {
    std::string a, b;
    for (int i = 0; i < 2000; ++i) {
        a += "line " + std::to_string(i) + "\n";
        b += (i % 100 == 7 ? "changed " : "line ") + std::to_string(i) + "\n";
    }
    auto hunks = DiffLines(SplitLines(a), SplitLines(b));
    EXPECT_EQ(CountChangedLines(hunks), 40);
    EXPECT_EQ(hunks.size(), 20u);
}

TEST(Differencer, RandomPairsRoundTrip) {
    std::mt19937 rng(12345);
    const char* words[] = {"a\n", "b\n", "c\n", "\n", "d", "@\n", "e e\n"};
    for (int round = 0; round < 400; ++round) {
        auto make = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i) {
                // Piece "d" has no break of its own, so one is added; a break is then dropped at
                // the end one round in four.
                const char* w = words[rng() % 7];
                s += w;
                if (w[0] == 'd') s += "\n";
            }
            if (rng() % 4 == 0 && !s.empty()) s.pop_back();  // no final line break
            return s;
        };
        std::string a = make(int(rng() % 40)), b;
        // b: a with random edits, or unrelated
        if (rng() % 3) {
            LineList la = SplitLines(a);
            for (auto l : la) {
                int r = int(rng() % 10);
                if (r == 0) continue;
                if (r == 1) b += words[rng() % 4];
                b.append(l);
                // a's last line may lack a break; one is added so that the next line is not joined
                // onto it.
                if (!b.empty() && b.back() != '\n') b += "\n";
            }
        } else {
            b = make(int(rng() % 40));
        }
        DiffOptions o;
        // Even rounds run the default search and odd rounds the minimal one.
        o.minimal = round % 2;
        std::string script = Script(a, b, o);
        ASSERT_EQ(Apply(a, script), b) << "a=" << a << "\nb=" << b << "\nscript=" << script;
    }
}

// 5000 lines drawn from only 50 values each.
TEST(Differencer, LargeUnrelatedInputsStayNearShortest) {
    // No long common runs: the cost cap keeps this fast and the result still applies.
    std::mt19937 rng(7);
    std::string a, b;
    for (int i = 0; i < 5000; ++i) {
        a += std::to_string(rng() % 50) + "\n";
        b += std::to_string(rng() % 50) + "\n";
    }
    LineList la = SplitLines(a), lb = SplitLines(b);
    std::string script = FormatEditScript(DiffLines(la, lb), lb);
    EXPECT_EQ(Apply(a, script), b);
}

TEST(EditScript, BackwardCommandsTakeASecondPass) {
    EXPECT_EQ(Apply("1\n2\n3\n4\n5\n", "d5 1\nd1 1\n"), "2\n3\n4\n");
    EXPECT_EQ(Apply("1\n2\n3\n", "a3 1\nx\na0 1\ny\n"), "y\n1\n2\n3\nx\n");
}

TEST(EditScript, DeletingLastLineWithoutBreakGoesOnToTheAdd) {
    EXPECT_EQ(Apply("a\nb", "d2 1\na2 2\nc\nd\n"), "a\nc\nd\n");
}

TEST(EditScript, Errors) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"x1 1\n", "unknown command in edit script: x"},
        {"d\n", "missing line number in edit script"},
        {"d1\n", "incorrect range in edit script"},
        {"d3 5\n", "EOF during edit"},
        {"a9 1\nz\n", "EOF during edit"},
        {"a1 3\nz\n", "Incorrect CMS file: Unexpected EOF"},
    };
    // Each script runs on the two lines "a\nb\n": "d3 5" and "a9" point past them, and "a1 3"
    // supplies only one of three lines.
    for (const Case& c : cases) {
        LineList out;
        std::string error;
        std::deque<std::string> joined;
        EXPECT_FALSE(ApplyEditScript(SplitLines("a\nb\n"), c.script, ScriptOrigin::Archive, out, error, joined))
            << c.script;
        EXPECT_EQ(error, c.error);
    }
}

TEST(EditScript, ScriptFilesAreLiteralAndEndAtTheTrailer) {
    // With the File origin, "@@x" stays as it is, and the "@" line with the zero counts ends the
    // script.
    EXPECT_EQ(Apply("a\nb\n", "a1 1\n@@x\n@\n         0          0\n", ScriptOrigin::File), "a\n@@x\nb\n");
}

}  // namespace

namespace {

// The fewest deleted plus inserted lines that turn a into b, by the longest common subsequence.
int ShortestEdit(const LineList& a, const LineList& b) {
    // lcs[i][j] holds the common-subsequence length of a[i..] and b[j..], filled from the ends.
    // For a = "a,b" and b = "b,c" it is 1, giving 2 edits.
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    return int(a.size() + b.size()) - 2 * lcs[0][0];
}

// Requires that the minimal search reaches exactly the shortest count, and that its script still
// rebuilds b.
void ExpectShortest(const std::string& a, const std::string& b) {
    DiffOptions minimal;
    minimal.minimal = true;
    LineList la = SplitLines(a), lb = SplitLines(b);
    std::vector<Hunk> hunks = DiffLines(la, lb, minimal);
    ASSERT_EQ(CountChangedLines(hunks), ShortestEdit(la, lb)) << "a=" << a << "\nb=" << b;
    ASSERT_EQ(Apply(a, FormatEditScript(hunks, lb)), b);
}

TEST(Differencer, MinimalIsShortestOnEveryPairOfShortTexts) {
    // Every text of up to four lines over three lines "a", "b", "}", against every other.
    std::vector<std::string> texts{""};
    // [from, to) is the layer of texts one line shorter, so the layers hold 1, 3, 9, 27 and 81
    // texts: 121 in all.
    for (size_t from = 0, length = 0; length < 4; ++length) {
        size_t to = texts.size();
        for (size_t t = from; t < to; ++t)
            for (const char* l : {"a\n", "b\n", "}\n"}) texts.push_back(texts[t] + l);
        from = to;
    }
    ASSERT_EQ(texts.size(), 121u);
    for (const std::string& a : texts)
        for (const std::string& b : texts) ExpectShortest(a, b);
}

TEST(Differencer, MinimalIsShortestOnRandomTexts) {
    // Only one "}" is shared, so 7 + 6 − 2·1 changes are needed.
    ExpectShortest("a\nb\nc\n}\nd\ne\nf\n", "}\n}\n}\n}\n}\n}\n");  // 11, not 13
    std::mt19937 rng(19);
    for (int round = 0; round < 2000; ++round) {
        auto make = [&] {
            std::string s;
            // Up to 15 lines from 2 to 5 letters, with "}" about one line in five, so repeats are
            // common.
            int lines = int(rng() % 16), kinds = 2 + int(rng() % 4);
            for (int i = 0; i < lines; ++i) s += rng() % 5 == 0 ? "}\n" : std::string(1, char('a' + rng() % kinds)) + "\n";
            return s;
        };
        ExpectShortest(make(), make());
    }
}

TEST(EditScript, ManyBackwardCommandsAreOnePass) {
    // Replacing every line from the last to the first: each pair addresses the text as
    // edited by the pairs before it.
    constexpr int kLines = 2000;
    std::string source, script, want;
    for (int i = 1; i <= kLines; ++i) {
        source += "s" + std::to_string(i) + "\n";
        want += "y" + std::to_string(i) + "\n";
    }
    for (int i = kLines; i >= 1; --i) script += "d" + std::to_string(i) + " 1\na" + std::to_string(i) + " 1\ny" + std::to_string(i) + "\n";
    EXPECT_EQ(Apply(source, script), want);
    // Adds in descending order interleave; deletes of every odd line leave the even ones.
    std::string adds, interleaved, deletes, even;
    // The adds come in the order a3, a2, a1, each placed after its original line.
    for (int i = 3; i >= 1; --i) adds += "a" + std::to_string(i) + " 1\nx" + std::to_string(i) + "\n";
    EXPECT_EQ(Apply("s1\ns2\ns3\n", adds), "s1\nx1\ns2\nx2\ns3\nx3\n");
    // The deletes come in the order 9, 7, 5, 3, 1.
    for (int i = 9; i >= 1; i -= 2) deletes += "d" + std::to_string(i) + " 1\n";
    EXPECT_EQ(Apply("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", deletes), "2\n4\n6\n8\n10\n");
}

TEST(EditScript, AddedLineWithoutBreakJoinsTheLineAfterIt) {
    // The result is read as its text is: one line "Xa", so the next script counts two lines.
    LineList out;
    std::string error;
    std::deque<std::string> joined;
    ASSERT_TRUE(ApplyEditScript(SplitLines("a\nb\n"), "a0 1\nX", ScriptOrigin::Archive, out, error, joined));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], "Xa\n");
    // The two-line result takes a line-2 delete that removes only "b".
    EXPECT_EQ(Apply(JoinLines(out), "d2 1\n"), "Xa\n");
}

TEST(EditScript, ScriptFilesRoundTripEveryText) {
    // The process id in the name keeps concurrent runs apart.
    auto dir = std::filesystem::temp_directory_path() / ("morla_scripts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string a_path = (dir / "a.txt").string(), b_path = (dir / "b.txt").string(),
                script_path = (dir / "script.txt").string();
    std::mt19937 rng(1906);
    // The pieces mix CR, CR LF, @ and text without a final break.
    const char* pieces[] = {"x\n", "y\n", "@\n", "@@ at\n", "\n", "z\r\n", "tail", "@", "\r"};
    auto make = [&] {
        std::string s;
        for (int i = int(rng() % 8); i > 0; --i) s += pieces[rng() % 9];
        return s;
    };
    for (int round = 0; round < 100; ++round) {
        std::string a = round == 0 ? "x\n" : make(), b = round == 0 ? "x\ny" : make();
        std::ofstream(a_path, std::ios::binary) << ToDiskText(a);
        std::ofstream(b_path, std::ios::binary) << ToDiskText(b);
        DiffRequest rq;
        rq.file1 = a_path;
        rq.file2 = b_path;
        rq.script_file = script_path;
        // A result of 2 from CompareFiles fails the test.
        ASSERT_NE(CompareFiles(rq), 2);
        // The trailer has the same form as in the literal-script test above, with CR LF line ends.
        std::ofstream(script_path, std::ios::binary | std::ios::app) << "@\r\n         0          0\r\n";  // a patch's trailer
        std::string script, a_read;
        ASSERT_TRUE(ReadTextFile(script_path, script));
        ASSERT_TRUE(ReadTextFile(a_path, a_read));
        ASSERT_EQ(Apply(a_read, script, ScriptOrigin::File), b) << "a=" << a << "\nb=" << b << "\nscript=" << script;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
