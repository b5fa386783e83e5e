/*
 * Tests the pure functions that turn the compiler and linker property pages back into project flag
 * words and an entry point.
 */
#include <gtest/gtest.h>

#include "project/project_pages.h"

namespace {

// The page's option bits replace the old ones, so kAsmListing and kAlign4 are dropped. The type
// and linker bits come from the old value, and a kDll set on the page is ignored.
TEST(CompilerPage, RebuildsOptionsAndKeepsTypeAndLinkerBits) {
    uint32_t old = kConsoleApp | kMapFile | kNoDebugInfoLink | kDebugInfo | kAsmListing | kAlign4;
    uint32_t flags = CompilerFlagsFromPage(old, kOptimize | kStackTrace | kDebugInfo | kAlign8 | kDll);
    EXPECT_EQ(flags, kConsoleApp | kMapFile | kNoDebugInfoLink | kOptimize | kStackTrace | kDebugInfo | kAlign8);
}

// The chosen type replaces kConsoleApp. For a static library the no-debug choice is discarded
// while the map choice is kept.
TEST(LinkerPage, TypesAreExclusiveAndALibraryLinksNoDebugChoice) {
    const struct {
        uint32_t type;
        bool no_debug, map;
        uint32_t expected;
    } cases[] = {
        {kDll, true, false, kOptimize | kDll | kNoDebugInfoLink},
        {kStaticLibrary, true, true, kOptimize | kStaticLibrary | kMapFile},
        {kWindowsApp, false, false, kOptimize | kWindowsApp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkerFlagsFromPage(kOptimize | kConsoleApp | kNoDebugInfoLink, c.type, c.no_debug, c.map), c.expected);
}

TEST(LinkerPage, EmptyEntryPointIsLibMain) {
    EXPECT_EQ(EntryPointFromField(""), "LibMain");
    EXPECT_EQ(EntryPointFromField("DllEntry"), "DllEntry");
}

}  // namespace
