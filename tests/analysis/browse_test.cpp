// Locals of a function, symbols two sources share, and the standard comments.
#include <gtest/gtest.h>

#include "analysis/common_symbols.h"
#include "analysis/descriptions.h"
#include "analysis/local_lookup.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

// Parameters come first, in the order they are declared, and then the body's declarations by line.
// A pointer-to-function declaration yields its own name, and names that are only called, like g,
// are left out.
TEST(Locals, ListsParametersThenDeclaredVariables) {
    TestSource src({"int f(int count, char *name, struct point *p)",  // 1
                    "{",                                              // 2
                    "  int i, total = count;",                        // 3
                    "  struct point origin;",                         // 4
                    "  FILE *out;",                                   // 5
                    "  int (*compare)(const void *, const void *);",  // 6
                    "  total = i + g(name);",                         // 7
                    "  return total;",                                // 8
                    "}"});
    // index.functions[0] is the only function in this source.
    FunctionIndex index = ScanAs("x.c", src);
    std::vector<std::string> seen;
    for (const LocalVariable& l : ListLocals(src.Source(), index.functions[0]))
        seen.push_back(l.name + (l.kind == LocalKind::Argument ? " arg " : " local ") + std::to_string(l.line));
    EXPECT_EQ(seen, (std::vector<std::string>{"count arg 1", "name arg 1", "p arg 1", "i local 3", "total local 3",
                                              "origin local 4", "out local 5", "compare local 6"}));
}

TEST(CommonSymbols, TellWhichSourceDefinesWhatTheOtherNames) {
    TestSource a({"int shared_count;", "int helper(int x) { return x; }", "int both(void) { return 0; }",
                  "int main(void) { return util(1) + /* helper */ 0; }"});
    TestSource b({"extern int shared_count;", "int util(int y) { return helper(y) + shared_count; }",
                  "int both(void) { return 1; }", "static int alone(void) { return 2; }"});
    FunctionIndex ia = ScanAs("a.c", a), ib = ScanAs("b.c", b);
    // Only symbols that one source defines and the other names are listed. alone, static and used
    // only in b, is missing, and the helper inside a's comment does not count as a call. The
    // expected list is sorted by name.
    std::vector<CommonSymbol> common =
        CommonSymbols(SymbolSource{"a.c", a.Source(), &ia.functions}, SymbolSource{"b.c", b.Source(), &ib.functions});
    std::vector<std::string> seen;
    for (const CommonSymbol& c : common)
        seen.push_back(c.name + " " + std::to_string(static_cast<int>(c.how)) + " " + std::to_string(c.uses));
    // shared_count: b's extern declaration makes it a global of both.
    EXPECT_EQ(seen, (std::vector<std::string>{"both 2 2", "helper 0 1", "shared_count 2 3", "util 1 1"}));
}

TEST(Descriptions, FindTheCommentAboveAndBuildTheTemplates) {
    TestSource src({"/* File comment", "   second line */", "", "// about f", "// more", "int f(void) { }", "int g;",
                    "int h(void) { }"});
    EXPECT_EQ(CommentStart(src.Source(), 6), 4);
    EXPECT_EQ(CommentStart(src.Source(), 8), 8);
    EXPECT_EQ(CommentStart(src.Source(), 4), 1);
    int32_t last = 0;
    EXPECT_TRUE(HasLeadingComment(src.Source(), &last));
    EXPECT_EQ(last, 2);
    TestSource bare({"", "int x;"});
    // A source that starts with a blank line has no leading comment.
    EXPECT_FALSE(HasLeadingComment(bare.Source(), &last));
    std::string t = FunctionCommentTemplate("f", {"a", "b"});
    EXPECT_EQ(t.rfind("/*---", 0), 0u);
    EXPECT_NE(t.find(" Procedure:     f\n"), std::string::npos);
    // Each input name gets its own line, and the lines after the first are indented to the column
    // where the first one's name begins.
    EXPECT_NE(t.find(" Input:         a: \n               b: \n"), std::string::npos) << t;
    EXPECT_EQ(t.substr(t.size() - 5), "--*/\n");
    EXPECT_NE(FileDescriptionTemplate("x.c", "today").find(" File:          x.c\n"), std::string::npos);
}

}  // namespace
