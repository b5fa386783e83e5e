// The callees walk, the callers pass, the call tree and its layout over small C texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "analysis/cross_reference.h"
#include "analysis/function_tree.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

// Compares name lists as ordered sets, so the order a table keeps and any repeated names do not
// affect the checks.
std::set<std::string> Set(const std::vector<std::string>& v) { return std::set<std::string>(v.begin(), v.end()); }

// One source as a unit with its scanned functions.
struct Unit {
    // src is declared before index because members are initialised in declaration order, and index
    // is scanned from src's text.
    TestSource src;
    FunctionIndex index;
    explicit Unit(std::vector<std::string> lines) : src(std::move(lines)), index(ScanAs("x.c", src)) {}
    // The XrefUnit points at index.functions, so ComputeCalls writes its callee and caller tables
    // into these records, which Function then reads. The Unit must outlive the XrefUnit it
    // returns.
    XrefUnit Xref() { return XrefUnit{"x.c", src.Source(), &index.functions}; }
    const FunctionRecord& Function(const std::string& name) const { return *FindFunction(index, name.c_str()); }
};

TEST(NameTable, KeepsOneOfEachNameAndIteratesBucketsFromTheirHeads) {
    NameTable t;
    EXPECT_TRUE(IsEmpty(t));
    // AddName returns true only for a name not yet held, so the repeated "alpha" returns false and
    // is not stored twice.
    EXPECT_TRUE(AddName(&t, "alpha"));
    EXPECT_TRUE(AddName(&t, "beta"));
    EXPECT_FALSE(AddName(&t, "alpha"));
    EXPECT_TRUE(HasName(t, "beta"));
    EXPECT_FALSE(HasName(t, "gamma"));
    // Two names of one bucket: the newer comes first.
    std::string a = "ab", b;
    // Tries every two-letter name until one has the same KeywordHash as "ab". Both loops stop once
    // b is set, and the ASSERT ends the test if no pair collides.
    for (char c = 'a'; c <= 'z' && b.empty(); ++c)
        for (char d = 'a'; d <= 'z' && b.empty(); ++d) {
            std::string s{c, d};
            if (s != a && KeywordHash(s.data(), 2) == KeywordHash(a.data(), 2)) b = s;
        }
    ASSERT_FALSE(b.empty());
    NameTable same;
    AddName(&same, a);
    AddName(&same, b);
    // b was added last but is listed first, so NamesOf walks a bucket from its head and AddName
    // puts each new name at that head.
    EXPECT_EQ(NamesOf(same), (std::vector<std::string>{b, a}));
    // A copy owns its names.
    NameTable copy = t;
    // t holds alpha and beta; gamma goes only into the copy, which then holds three names.
    AddName(&copy, "gamma");
    EXPECT_FALSE(HasName(t, "gamma"));
    EXPECT_EQ(NamesOf(copy).size(), 3u);
}

// what labels a failing case, text holds the source lines, function names the record whose callees
// are checked, and callees is the expected set.
struct CalleesCase {
    const char* what;
    std::vector<std::string> text;
    const char* function;
    std::set<std::string> callees;
};

TEST(Callees, TableOfCases) {
    // A name before '(' is a call unless it is a keyword or a cast. A bare argument counts only
    // when a scanned function has that name and no local shadows it. Only the chosen function's
    // own body is walked, so d() inside b and b() inside g are not counted.
    const CalleesCase cases[] = {
        {"keywords are no calls",
         {"int f(int x) {", "  if (x) g();", "  while (x) h(x);", "  return sizeof (x) + (int)(x);", "}"},
         "f",
         {"g", "h"}},
        {"a function passed as an argument is a call",
         {"int compare(const void *a, const void *b) { return 0; }", "void s(int *v) {", "  qsort(v, 3, 4, compare);", "}"},
         "s",
         {"qsort", "compare"}},
        {"a local shadowing the function is not",
         {"int compare(const void *a, const void *b) { return 0; }", "void s(int *v) {", "  int compare = 0;",
          "  qsort(v, 3, 4, compare);", "}"},
         "s",
         {"qsort"}},
        {"an argument that names no loaded function is not",
         {"void s(int *v) {", "  qsort(v, 3, 4, compare);", "}"},
         "s",
         {"qsort"}},
        {"comments, strings, characters and directives are skipped",
         {"void f(void) {", "  /* g() */ puts(\"h()\"); // k()", "  c = '(';", "#define M(a) m(a)", "  0x1f;", "}"},
         "f",
         {"puts"}},
        {"calls across lines and inside arguments",
         {"void f(void)", "{", "  a(b(1),", "    c (2));", "}", "void b(void) { d(); }"},
         "f",
         {"a", "b", "c"}},
        {"the walk ends with the body",
         {"void f(void) { a(); }", "void g(void) { b(); }"},
         "f",
         {"a"}},
    };
    // Each case builds a fresh Unit and runs ComputeCalls on it alone, so no table carries over
    // from one case to the next.
    for (const CalleesCase& c : cases) {
        Unit u(c.text);
        std::vector<XrefUnit> units = {u.Xref()};
        ComputeCalls(units);
        EXPECT_EQ(Set(NamesOf(u.Function(c.function).callees)), c.callees) << c.what;
    }
}

TEST(Callers, AreTheFunctionsWhoseCalleesHoldTheName) {
    Unit one({"void a(void) { b(); }", "void b(void) { }"});
    Unit two({"static void c(void) { b(); b(); }", "void b(void) { a(); }"});
    // Tables are built across both units: a in the first and c in the second both call b, and c
    // calls it twice.
    std::vector<XrefUnit> units = {one.Xref(), two.Xref()};
    ComputeCalls(units);
    // Both functions named b are called by a and c.
    EXPECT_EQ(NamesOf(one.Function("b").callers), NamesOf(two.Function("b").callers));
    // c calls b twice but is listed once, because a caller table keeps one of each name.
    EXPECT_EQ(Set(NamesOf(one.Function("b").callers)), (std::set<std::string>{"a", "c"}));
    // a's only caller is the b of the second unit, which is found across units.
    EXPECT_EQ(Set(NamesOf(one.Function("a").callers)), (std::set<std::string>{"b"}));
    // Nothing calls c, so its caller table stays empty.
    EXPECT_TRUE(IsEmpty(two.Function("c").callers));
    // A second build starts from empty tables.
    ComputeCalls(units);
    EXPECT_EQ(NamesOf(one.Function("a").callers).size(), 1u);
}

TEST(Callees, ARescanDropsTheTables) {
    Unit u({"void a(void) { b(); }"});
    std::vector<XrefUnit> units = {u.Xref()};
    ComputeCalls(units);
    ASSERT_FALSE(IsEmpty(u.Function("a").callees));
    // ScanText rebuilds the records in u.index, so their callee tables stay empty until
    // ComputeCalls runs again.
    ScanText(*LanguageForFileName("x.c"), u.src.Source(), "x.c", &u.index);
    EXPECT_TRUE(IsEmpty(u.Function("a").callees));
}

TEST(CallSites, ListEachCallAndArgumentUseWithItsLine) {
    Unit u({"int cmp(const void *a, const void *b) { return 0; }", "void s(int *v) {", "  cmp(v, v);",
            "  qsort(v, 3, 4, cmp);", "  int n = cmp;", "}"});
    std::vector<XrefUnit> units = {u.Xref()};
    std::vector<CallSite> sites;
    FindCallSites(u.src.Source(), "x.c", u.Function("s"), "cmp", KnownFunctions(units), &sites);
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].line, 3);
    EXPECT_EQ(sites[1].line, 4);
    EXPECT_EQ(sites[1].function, "s");
    // text holds the whole source line, leading blanks included.
    EXPECT_EQ(sites[1].text, "  qsort(v, 3, 4, cmp);");
}

// Trees over a table of callees by name.
struct Calls {
    // Pairs each defined function with its callee table. A name with no entry stands for a
    // function whose body is not known, such as printf.
    std::vector<std::pair<std::string, NameTable>> table;
    // Returns *this so that definitions can be chained.
    Calls& Def(const std::string& f, std::vector<std::string> callees) {
        NameTable t;
        for (const std::string& c : callees) AddName(&t, c);
        table.emplace_back(f, std::move(t));
        return *this;
    }
    CalleesOf Lookup() const {
        // Searches the table by name and returns nullptr for a name with no entry. The lambda
        // captures this, so the Calls must outlive the lookup it returns.
        return [this](const std::string& name) -> const NameTable* {
            for (const auto& [f, t] : table)
                if (f == name) return &t;
            return nullptr;
        };
    }
};

// "name" per node in building order, "name*" when recursive, with its depth.
std::vector<std::string> Shape(const FunctionTree& t) {
    std::vector<std::string> out;
    for (const TreeNode& n : t.nodes)
        out.push_back(std::string(n.depth, '.') + n.name + ((n.flags & kNodeRecursive) ? "*" : ""));
    return out;
}

TEST(FunctionTree, MarksRecursionAndLeavesLibraryCalls) {
    Calls calls;
    // a and b call each other, f calls itself, main calls only printf, which has no entry, and
    // idle calls nothing.
    calls.Def("a", {"b"}).Def("b", {"a", "printf"}).Def("f", {"f"}).Def("main", {"printf"}).Def("idle", {});
    FunctionTree t;
    ASSERT_EQ(BuildFunctionTree("a", calls.Lookup(), &t), TreeResult::Built);
    std::vector<std::string> shape = Shape(t);
    // Only b's two children, entries 2 and 3, are sorted, because their order comes from the name
    // table's buckets.
    std::sort(shape.begin() + 2, shape.end());
    // The second a is marked recursive and not expanded again. printf has no table, so it stays a
    // leaf.
    EXPECT_EQ(shape, (std::vector<std::string>{"a", ".b", "..a*", "..printf"}));
    // The same tree is used again. Each build replaces the nodes of the previous one, as the
    // two-node shape for f shows.
    ASSERT_EQ(BuildFunctionTree("f", calls.Lookup(), &t), TreeResult::Built);
    EXPECT_EQ(Shape(t), (std::vector<std::string>{"f", ".f*"}));
    ASSERT_EQ(BuildFunctionTree("main", calls.Lookup(), &t), TreeResult::Built);
    EXPECT_EQ(Shape(t), (std::vector<std::string>{"main", ".printf"}));
    // idle has an entry with no callees, which gives NoCalls. ghost has no entry at all, which
    // gives NotFound.
    EXPECT_EQ(BuildFunctionTree("idle", calls.Lookup(), &t), TreeResult::NoCalls);
    EXPECT_EQ(BuildFunctionTree("ghost", calls.Lookup(), &t), TreeResult::NotFound);
}

TEST(FunctionTree, StopsExpandingTwentyLevelsBelowTheRoot) {
    Calls calls;
    // Builds a chain in which each fi calls fi+1 and f30 has no entry. The chain is longer than
    // the depth limit.
    for (int i = 0; i < 30; ++i) calls.Def("f" + std::to_string(i), {"f" + std::to_string(i + 1)});
    FunctionTree t;
    ASSERT_EQ(BuildFunctionTree("f0", calls.Lookup(), &t), TreeResult::Built);
    // There is one node for each depth from 0 through kMaxTreeDepth + 1. The deepest node is
    // added, but its calls are not followed, so it has no child.
    ASSERT_EQ(t.nodes.size(), static_cast<size_t>(kMaxTreeDepth + 2));
    EXPECT_EQ(t.nodes.back().depth, kMaxTreeDepth + 1);
    EXPECT_EQ(t.nodes.back().first_child, kNoNode);
}

TEST(FunctionTree, IsCutAtItsNodeLimit) {
    // Every function calls the next two: 2^20 paths.
    Calls calls;
    // Each f and g calls both f and g of the next number, so every level doubles the node count
    // until the node limit stops the build.
    for (int i = 0; i < 22; ++i) calls.Def("f" + std::to_string(i), {"f" + std::to_string(i + 1), "g" + std::to_string(i + 1)});
    for (int i = 0; i < 22; ++i) calls.Def("g" + std::to_string(i), {"f" + std::to_string(i + 1), "g" + std::to_string(i + 1)});
    FunctionTree t;
    ASSERT_EQ(BuildFunctionTree("f0", calls.Lookup(), &t), TreeResult::Built);
    // The build still reports Built, sets cut and keeps exactly kMaxTreeNodes nodes.
    EXPECT_TRUE(t.cut);
    EXPECT_EQ(t.nodes.size(), kMaxTreeNodes);
}

TEST(FunctionTree, LayoutPutsLevelsLeftToRightAndParentsBesideTheirChildren) {
    Calls calls;
    calls.Def("main", {"init", "run"}).Def("run", {"step"});
    FunctionTree t;
    ASSERT_EQ(BuildFunctionTree("main", calls.Lookup(), &t), TreeResult::Built);
    // A node's width follows its name length times the last argument: "main" has 4 characters, so
    // its width is 4 * 8.
    LayoutFunctionTree(&t, kScreenTreeSpacing, 8);
    const TreeNode& root = t.nodes[0];
    EXPECT_EQ(root.width, 4 * 8);
    EXPECT_EQ(root.height, 20);
    int32_t min_child = INT32_MAX, max_child = INT32_MIN;
    for (int32_t c = root.first_child; c != kNoNode; c = t.nodes[c].next_sibling) {
        // Every child of the root sits in the next column, 25 units to the right of the root's
        // right edge.
        EXPECT_EQ(t.nodes[c].x, root.x + root.width + 25);
        min_child = std::min(min_child, t.nodes[c].y);
        max_child = std::max(max_child, t.nodes[c].y);
    }
    // The root is centred vertically between its highest and lowest child.
    EXPECT_EQ(root.y, (min_child + max_child) / 2);
    // No two nodes overlap, and each is inside the extent.
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const TreeNode& a = t.nodes[i];
        EXPECT_LE(a.x + a.width, t.extent_x);
        EXPECT_LE(a.y + a.height, t.extent_y);
        for (size_t j = i + 1; j < t.nodes.size(); ++j) {
            const TreeNode& b = t.nodes[j];
            // Two boxes are apart when they do not overlap in x, or when there is a vertical gap
            // of at least 7 between them.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height + 7 <= b.y ||
                         b.y + b.height + 7 <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name;
        }
    }
    // NodeAt hit-tests the boxes: a point just inside the root gives index 0, and the origin lies
    // outside every node.
    EXPECT_EQ(NodeAt(t, root.x + 1, root.y + 1), 0);
    EXPECT_EQ(NodeAt(t, 0, 0), kNoNode);
}

}  // namespace
