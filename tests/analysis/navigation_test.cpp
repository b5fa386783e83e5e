/*
 * Checks the caret helpers: moving to the next or previous function by its name line, taking the
 * word under the caret, telling whether a call follows it, gathering the lines around a line, and
 * reading a jump target as a line number or a function name.
 */
#include <gtest/gtest.h>

#include "analysis/navigation.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

TEST(Navigation, NextAndPreviousFunctionGoByTheNameLine) {
    TestSource src({
        "int",          // 1
        "alpha(void)",  // 2: alpha's name line
        "{",            // 3
        "}",            // 4
        "",             // 5
        "int beta(int x) {",  // 6
        "    return x;",      // 7
        "}",                  // 8
        "int gamma(void) { }",  // 9
    });
    FunctionIndex index = ScanAs("n.c", src);
    ASSERT_EQ(index.functions.size(), 3u);
    struct Case {
        int32_t line;
        const char* next;
        const char* previous;
    };
    const Case cases[] = {
        {1, "alpha", nullptr},   // on the return type, before the name
        {2, "beta", nullptr},    // on alpha's name line
        {3, "beta", "alpha"},    // inside alpha: back to its own name first
        {6, "gamma", "alpha"},
        {7, "gamma", "beta"},
        {9, nullptr, "beta"},    // the last one
        {40, nullptr, "gamma"},  // below the text
    };
    for (const Case& c : cases) {
        const FunctionRecord* n = NextFunction(index, c.line);
        const FunctionRecord* p = PreviousFunction(index, c.line);
        // "-" stands for no function, so the null cases can be compared as strings.
        EXPECT_STREQ(n ? n->name.c_str() : "-", c.next ? c.next : "-") << "next from " << c.line;
        EXPECT_STREQ(p ? p->name.c_str() : "-", c.previous ? c.previous : "-") << "previous from " << c.line;
    }
    FunctionIndex none;
    EXPECT_EQ(NextFunction(none, 1), nullptr);
    EXPECT_EQ(PreviousFunction(none, 1), nullptr);
}

TEST(Navigation, WordAtTheCaret) {
    struct Case {
        const char* line;
        int32_t column;
        const char* word;
    };
    // Columns count from 0. A column on a word or just after it returns that word, so "int" comes
    // back at column 3. Leading blanks, an empty line and columns beyond the line or below 0
    // return an empty word.
    const Case cases[] = {
        {"int beta(x);", 5, "beta"},    // inside
        {"int beta(x);", 4, "beta"},    // on its first letter
        {"int beta(x);", 8, "beta"},    // just after it, on the '('
        {"int beta(x);", 3, "int"},     // on the blank after a word
        {"a += b_2;", 2, "+="},         // no identifier: the caller says so
        {"a += b_2;", 7, "b_2"},
        {"  x = 12ab;", 9, "12ab"},     // begins with a digit: also the caller's to refuse
        {"  x", 0, ""},                 // leading blanks
        {"  x", 1, ""},
        {"end", 3, "end"},              // past the last character
        {"", 0, ""},
        {"abc", 9, ""},                 // beyond the line
        {"abc", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordAt(c.line, static_cast<int32_t>(strlen(c.line)), c.column), c.word)
            << c.line << " at " << c.column;

    struct Call {
        const char* line;
        int32_t column;
        bool call;
    };
    // True when the word at the column is followed by '(' after any spaces or tabs. The x before
    // '=', a word at the end of the line and a column on the '(' itself all give false.
    const Call calls[] = {{"x = f (a);", 4, true}, {"x = f (a);", 5, true}, {"x = f (a);", 0, false},
                          {"x = f\t(a);", 4, true}, {"x = f", 4, false}, {"a (", 2, false}, {"", 0, false}};
    for (const Call& c : calls)
        EXPECT_EQ(CalledAt(c.line, static_cast<int32_t>(strlen(c.line)), c.column), c.call) << c.line << " at " << c.column;
}

TEST(Navigation, LinesAroundKeepEmptyNeighbours) {
    TestSource src({"", "b", "", "d"});
    struct Case {
        int32_t line;
        const char* text;
    };
    const Case cases[] = {{1, "\r\nb"}, {2, "\r\nb\r\n"}, {3, "b\r\n\r\nd"}, {4, "\r\nd"}};
    for (const Case& c : cases) EXPECT_EQ(LinesAround(src.Source(), c.line), c.text) << c.line;
}

TEST(LineOrFunction, NumbersAreLinesOtherTextIsAName) {
    const struct {
        const char* text;
        bool ok;
        int32_t line;
        const char* name;
    } cases[] = {{" 42 ", true, 42, ""}, {"main", true, 0, "main"}, {" Foo::bar\t", true, 0, "Foo::bar"},
                 {"0", false, 0, ""},    {"", false, 0, ""},        {"   ", false, 0, ""},
                 {"12345678901", false, 0, ""}};
    for (const auto& c : cases) {
        LineOrFunction got;
        EXPECT_EQ(ParseLineOrFunction(c.text, got), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(got.line, c.line) << c.text;
        EXPECT_EQ(got.name, c.name) << c.text;
    }
}

}  // namespace
