// The automata against the matcher alone, on random expressions of the dialect and
// random lines: the same lines match, at the same columns, with the same lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "editor/regex.h"
#include "editor/regex_dfa.h"
#include "editor/text_search.h"
#include "tests/support/recorded_reports.h"

namespace {

// Few distinct bytes, so that random lines often match: letters in both cases, an
// identifier character, a blank, a dot and a byte above 127.
const char kLineBytes[] = "abAB_ .\xe9";

struct RandomPatterns {
    std::mt19937 rng;

    int Below(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    std::string Atom(int depth) {
        switch (Below(depth > 2 ? 8 : 10)) {
            case 0: return ".";
            case 1: return "[ab]";
            case 2: return "[^a_]";
            case 3: return Below(2) ? "[a-b_]" : "[]A-B]";
            case 4: return Below(2) ? "^" : "$";
            case 5: return "\\.";
            case 6: case 7: return std::string(1, "abAB_ \xe9"[Below(7)]) + (Below(3) ? "" : "b");
            default: return "(" + Expression(depth + 1) + ")";
        }
    }
    std::string Piece(int depth) {
        std::string atom = Atom(depth);
        switch (Below(6)) {
            case 0: return atom + "*";
            case 1: return atom + "+";
            case 2: return atom + "?";
            default: return atom;
        }
    }
    std::string Expression(int depth) {
        std::string out;
        int branches = 1 + (Below(3) == 0 ? Below(3) : 0);
        for (int b = 0; b < branches; ++b) {
            if (b) out += '|';
            for (int n = 1 + Below(3); n > 0; --n) out += Piece(depth);
        }
        return out;
    }
    std::string Line() {
        std::string line(static_cast<size_t>(Below(24)), ' ');
        for (char& c : line) c = kLineBytes[Below(sizeof kLineBytes - 1)];
        return line;
    }
};

// Every column from which the matcher alone finds a match, checked against the automata
// and the combined search.
void ExpectSameAnswers(const CompiledRegex& re, RegexDfa* forward, RegexDfa* backward, const std::string& line) {
    int length = static_cast<int>(line.size());
    for (int from = 0; from <= length; ++from) {
        int want_length = -1;
        int want = FindRegexInLineByMachine(re, line.data(), length, from, &want_length);
        SCOPED_TRACE("pattern " + re.source + " line '" + line + "' from " + std::to_string(from));
        DfaAnswer any = DfaHasMatch(forward, line.data(), length, from);
        ASSERT_NE(any, DfaAnswer::GaveUp);
        if (re.required.empty() && !(re.anchored && from > 0)) {  // the quick rejections come first in the search
            EXPECT_EQ(any == DfaAnswer::Yes, want >= 0);
            if (want >= 0) {
                EXPECT_EQ(DfaLeftmostStart(backward, line.data(), length, from), want);
            }
        }
        int got_length = -1;
        EXPECT_EQ(FindRegexInLine(re, line.data(), length, from, &got_length), want);
        if (want >= 0) {
            EXPECT_EQ(got_length, want_length);
        }
        if (from == 0) {
            EXPECT_EQ(RegexMatchesLine(re, line.data(), length), want >= 0);
        }
    }
    if (!re.required_any.empty() && FindRegexInLineByMachine(re, line.data(), length, 0, &length) >= 0) {
        bool holds_one = false;
        for (const std::string& literal : re.required_any)
            holds_one |= FindLiteral(line.data(), static_cast<int>(line.size()), 0, literal.data(),
                                     static_cast<int>(literal.size()), re.ignore_case) >= 0;
        EXPECT_TRUE(holds_one) << "pattern " << re.source << " line '" << line << "'";
    }
}

TEST(RegexDfa, RandomExpressionsAgreeWithTheMatcher) {
    RecordedReports reports;  // some random expressions are malformed
    RandomPatterns random{std::mt19937(2718)};
    int compiled = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string pattern = random.Expression(0);
        bool ignore_case = random.Below(3) == 0;
        CompiledRegex re;
        if (!CompileRegex(pattern.c_str(), ignore_case, &re)) continue;
        if (random.Below(3) == 0) RequireWholeWords(&re);
        ++compiled;
        RegexDfa forward, backward;
        PrepareDfa(re, false, &forward);
        PrepareDfa(re, true, &backward);
        for (int t = 0; t < 12; ++t) ExpectSameAnswers(re, &forward, &backward, random.Line());
        if (HasFailure()) return;
    }
    EXPECT_GT(compiled, 650);
}

TEST(RegexDfa, LiteralsEveryMatchHoldsOneOf) {
    struct Case {
        const char* pattern;
        bool ignore_case;
        std::vector<std::string> literals;
    } cases[] = {
        {"TRUE|FALSE|true|false", false, {"TRUE", "FALSE", "true", "false"}},
        {"malloc|free", false, {"malloc", "free"}},
        {"(get|set)_(x|yz)", false, {"get_x", "get_yz", "set_x", "set_yz"}},
        {"ab?c", false, {"abc", "ac"}},
        {"x[0-9]+abc", false, {"abc"}},
        {"Err(or)+", true, {"ERR"}},
        {"(a|b)*", false, {}},
        {"[a-z]+[0-9]", false, {}},
        {"^(int|char) [a-z]", false, {"int ", "char "}},
    };
    for (const Case& c : cases) {
        CompiledRegex re;
        ASSERT_TRUE(CompileRegex(c.pattern, c.ignore_case, &re));
        EXPECT_EQ(re.required_any, c.literals) << c.pattern;
    }
}

// Real expressions over this program's editor sources, line by line, every match of
// each line as a replace takes them: the same columns and lengths as the matcher alone,
// and the backward automaton finds each match's start.
TEST(RegexDfa, RealExpressionsOverRealSources) {
    const char* const expressions[] = {"TRUE|FALSE|true|false", "(a|b|c|d|e)(f|g)(h|i)", "[A-Z][a-z]+[A-Z]",
                                       "^#include", "\\(([a-z_]+, )*[a-z_]+\\)", "const [a-z]+\\*? ", ";$",
                                       "[a-z]+_[a-z]+\\(", "(int|char|long) +[a-z_]+ *="};
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(MORLA_SOURCE_DIR) / "editor")) {
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    ASSERT_GT(lines.size(), 5000u);
    for (const char* expression : expressions)
        for (bool ignore_case : {false, true}) {
            CompiledRegex re;
            ASSERT_TRUE(CompileRegex(expression, ignore_case, &re));
            RegexDfa backward;
            PrepareDfa(re, true, &backward);
            int matches = 0;
            for (const std::string& line : lines) {
                int length = static_cast<int>(line.size());
                for (int from = 0; from <= length;) {
                    int want_length, got_length = -1;
                    int want = FindRegexInLineByMachine(re, line.data(), length, from, &want_length);
                    ASSERT_EQ(FindRegexInLine(re, line.data(), length, from, &got_length), want) << expression << ": " << line;
                    if (want < 0) break;
                    ASSERT_EQ(got_length, want_length) << expression << ": " << line;
                    ASSERT_EQ(DfaLeftmostStart(&backward, line.data(), length, from), want) << expression << ": " << line;
                    ++matches;
                    from = want_length ? want + want_length : want + 1;
                }
            }
            EXPECT_GT(matches, 0) << expression;
        }
}

// An expression whose automaton has more states than the table holds: the automata
// give up and the matcher answers, still the same.
TEST(RegexDfa, ExpressionsThatOverflowTheTableFallBack) {
    std::string pattern = "[ab]*a";
    for (int i = 0; i < 16; ++i) pattern += "[ab]";
    pattern += "c";
    CompiledRegex re;
    ASSERT_TRUE(CompileRegex(pattern.c_str(), false, &re));
    std::mt19937 rng(5);
    std::string line(100000, 'a');
    for (char& c : line) c = "ab"[rng() & 1];
    line[0] = 'c';  // the required literal is there: the automata do run
    RegexDfa forward;
    PrepareDfa(re, false, &forward);
    EXPECT_EQ(DfaHasMatch(&forward, line.data(), static_cast<int>(line.size()), 0), DfaAnswer::GaveUp);
    int n;
    EXPECT_EQ(FindRegexInLineByMachine(re, line.data(), static_cast<int>(line.size()), 0, &n), -1);
    EXPECT_EQ(FindRegexInLine(re, line.data(), static_cast<int>(line.size()), 0, &n), -1);
    EXPECT_FALSE(RegexMatchesLine(re, line.data(), static_cast<int>(line.size())));
}

// A program of thousands of instructions over a line of 100,000 characters: the
// automata find the one match without starting the matcher's threads everywhere.
TEST(RegexDfa, LargeProgramOnALongLine) {
    std::string pattern;
    for (int i = 0; i < 450; ++i) pattern += (i ? "|w" : "w") + std::to_string(i) + "x[0-9]+y";
    CompiledRegex re;
    ASSERT_TRUE(CompileRegex(pattern.c_str(), false, &re));
    ASSERT_GT(re.program.size(), 4000u);
    std::string line(100000, 'w');
    line.replace(70000, 9, "w399x12y_");
    int n;
    EXPECT_EQ(FindRegexInLine(re, line.data(), static_cast<int>(line.size()), 0, &n), 70000);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(FindRegexInLine(re, line.data(), static_cast<int>(line.size()), 70001, &n), -1);
}

}  // namespace
