// The cross reference and the definition lookup over documents loaded in the editor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "analysis/document_scan.h"
#include "analysis/xref_documents.h"
#include "editor/text_document.h"
#include "tests/support/recorded_reports.h"

namespace {

// Takes the document FindDocument returns for the name and adds each line after the previous one,
// so the lines keep their order. The language is chosen once the text is in.
TextDocument* MakeDocument(const char* name, std::initializer_list<const char*> lines) {
    TextDocument* doc = FindDocument(name, true);
    TextLine* after = doc->lines;
    for (const char* l : lines) after = InsertLineAfter(doc, after, l, static_cast<int>(strlen(l)));
    ChooseDocumentLanguage(doc);
    return doc;
}

void WriteFile(const std::string& path, const char* text) {
    // Binary mode writes the CR separators of the xrf text unchanged.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
}

TEST(DocumentXref, CoversTheCFilesAndUsageEveryCDocument) {
    RecordedReports reports;
    InstallAnalysisHooks();
    TextDocument* a = MakeDocument("xref_a.c", {"void a(void) { b(); }"});
    // The upper-case .C extension still counts as a C file.
    TextDocument* b = MakeDocument("xref_b.C", {"void b(void)", "{", "  a();", "}"});
    TextDocument* h = MakeDocument("xref_h.h", {"static void h(void) { a(); }"});
    CrossReference x = BuildCrossReference(true);
    ASSERT_EQ(x.documents.size(), 2u);  // the header is no C file
    EXPECT_EQ(reports.statuses.back(), "Morla C parser");
    FunctionTree tree;
    // a calls b and b calls a back, so the third node is a again, marked recursive.
    ASSERT_EQ(BuildDocumentTree(x, "a", &tree), TreeResult::Built);
    ASSERT_EQ(tree.nodes.size(), 3u);
    EXPECT_EQ(tree.nodes[2].name, "a");
    EXPECT_TRUE(tree.nodes[2].flags & kNodeRecursive);
    // The records keep their tables until the next scan.
    EXPECT_TRUE(HasName(FindFunctionInDocuments("a", nullptr)->callers, "b"));

    std::vector<CallSite> sites = FindUsage("a");
    ASSERT_EQ(sites.size(), 2u);  // the header's call too
    EXPECT_EQ(sites[0].path, "xref_b.C");
    EXPECT_EQ(sites[0].line, 3);
    EXPECT_EQ(sites[1].function, "h");
    // The documents are freed so that later tests do not find them.
    for (TextDocument* d : {a, b, h}) FreeDocument(d);
}

// These are globals because the hook lambdas below capture nothing and read the paths from here.
std::string g_xrf_path;
std::string g_include_dir;

TEST(DocumentXref, DefinitionTriesStructuresTheXrfFileAndIncludes) {
    RecordedReports reports;
    InstallAnalysisHooks();
    const auto dir = std::filesystem::temp_directory_path() / "morla_definition_test";
    std::filesystem::create_directories(dir);
    g_include_dir = dir.string();
    g_xrf_path = (dir / "src.xrf").string();
    WriteFile((dir / "defs.h").string(), "#define LIMIT 10\n");
    WriteFile((dir / "src.c").string(), "/* one */\nint counter;\n");
    WriteFile(g_xrf_path, ("1 " + (dir / "src.c").string() + "\rcounter 2\r").c_str());
    g_source_settings.xref_file = [](const char*) { return g_xrf_path; };
    g_source_settings.include_search = [] {
        IncludeSearch s;
        s.directories.push_back(g_include_dir);
        return s;  // IncludeFlags 0: only the last step follows includes
    };
    TextDocument* doc = MakeDocument("definition_test.c", {"struct point { int x; };", "#include \"defs.h\"",
                                                           "int f(void) { struct point p; return LIMIT + counter; }"});
    DefinitionRecord d;
    // point is found in the document's own structures, counter through the xrf file, and LIMIT
    // only through the include directory that holds defs.h.
    ASSERT_TRUE(FindDefinitionOf(doc, DefinitionQuery{"point"}, &d));
    EXPECT_EQ(d.line, 1);
    EXPECT_EQ(d.text, "struct point { int x; };");
    ASSERT_TRUE(FindDefinitionOf(doc, DefinitionQuery{"counter"}, &d));
    EXPECT_EQ(d.path, (dir / "src.c").string());
    EXPECT_EQ(d.line, 2);
    ASSERT_TRUE(FindDefinitionOf(doc, DefinitionQuery{"LIMIT"}, &d));
    EXPECT_EQ(std::filesystem::path(d.path).filename(), "defs.h");
    // Restores the default hooks so that other tests do not use these paths.
    g_source_settings = SourceSettingsHooks{};
    FreeDocument(doc);
    std::filesystem::remove_all(dir);
}

}  // namespace
