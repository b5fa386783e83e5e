// The revisions of an archive in which one C function changed.
#include <gtest/gtest.h>

#include "cms/function_history.h"

namespace {

const char kArchive[] =
    "This is a CMS file. Do NOT edit!\n"
    "Head     1.3;\n"
    "Branch   ;\n"
    "Access   ;\n"
    "RevNames  ;\n"
    "Locks    ;\n"
    "CmsVersion 2;\n"
    "Binary 0;\n"
    "\n"
    "\n1.3\nDate     2026.12.10.9.0.9;\n  Author carol;\n  State Exp;\nBranches     \n ;\nNext     1.2;\n"
    "\n1.2\nDate     2026.12.10.9.0.4;\n  Author bob;\n  State Exp;\nBranches     \n ;\nNext     1.1;\n"
    "\n1.1\nDate     2026.12.10.9.0.1;\n  Author alice;\n  State Exp;\nBranches     \n ;\nNext     ;\n"
    "\n\nDescription\n@@\n\n"
    "\n\n1.3\nLog\n@f adds two\n@\nText\n@int f(int a)\n{\n  return a + 2;\n}\nint g(void) { return 1; }\n@\n"
    "\n\n1.2\nLog\n@g returns one\n@\nText\n@d3 1\na3 1\n  return a + 1;\n@\n"
    "\n\n1.1\nLog\n@Initial revision\n@\nText\n@d5 1\na5 1\nint g(void) { return 0; }\n@\n";

std::vector<std::string> Revisions(const std::vector<FunctionChange>& changes) {
    std::vector<std::string> out;
    for (const FunctionChange& c : changes) out.push_back(c.revision + " " + c.author);
    return out;
}

TEST(FunctionHistory, ListsTheRevisionsInWhichTheFunctionChanged) {
    CmsArchive a;
    ASSERT_TRUE(ParseArchive(kArchive, a).usable);
    std::vector<FunctionChange> f, g, none;
    std::string message;
    ASSERT_TRUE(FunctionHistory(a, "f", &f, &message)) << message;
    ASSERT_TRUE(FunctionHistory(a, "g", &g, &message)) << message;
    ASSERT_TRUE(FunctionHistory(a, "missing", &none, &message)) << message;
    EXPECT_EQ(Revisions(f), (std::vector<std::string>{"1.1 alice", "1.3 carol"}));
    EXPECT_EQ(Revisions(g), (std::vector<std::string>{"1.1 alice", "1.2 bob"}));
    EXPECT_TRUE(none.empty());
    using Lines = std::vector<std::string>;
    EXPECT_EQ(f[1].before, (Lines{"int f(int a)", "{", "  return a + 1;", "}"}));
    EXPECT_EQ(f[1].after, (Lines{"int f(int a)", "{", "  return a + 2;", "}"}));
    EXPECT_TRUE(g[0].before.empty());
    EXPECT_EQ(g[0].after, (Lines{"int g(void) { return 0; }"}));
}

}  // namespace
