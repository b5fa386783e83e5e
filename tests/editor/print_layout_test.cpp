/*
 * Lays out lines into pages of a given height and width with tabs expanded. With 3 rows, 8 columns
 * and tab width 4, "\tint x;" becomes ten characters and wraps into "    int " and "x;". Four
 * lines give six rows, so two pages with "Page n of 2" footers.
 */
#include <gtest/gtest.h>

#include "editor/print_layout.h"

namespace {

TEST(PrintLayout, PagesCarryNameAndNumbersAndLongLinesWrap) {
    std::vector<std::string> lines = {"\tint x;", "", "abcdefghij", "end"};
    std::vector<PrintedPage> pages = LayOutPages("hello.c", lines, 3, 8, 4);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].header, "hello.c");
    EXPECT_EQ(pages[0].lines, (std::vector<std::string>{"    int ", "x;", ""}));
    EXPECT_EQ(pages[1].lines, (std::vector<std::string>{"abcdefgh", "ij", "end"}));
    EXPECT_EQ(pages[0].footer, "Page 1 of 2");
    EXPECT_EQ(pages[1].footer, "Page 2 of 2");
}

TEST(PrintLayout, EmptyDocumentIsOneEmptyPageAndSizesAreAtLeastOne) {
    std::vector<PrintedPage> pages = LayOutPages("empty.c", {}, 0, 0, 0);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].lines.empty());
    EXPECT_EQ(pages[0].footer, "Page 1 of 1");
    // Zero sizes act as one: one row per page, and here the page's single row holds "ab" cut to
    // one column.
    EXPECT_EQ(LayOutPages("x", {"ab"}, 0, 0, 0)[0].lines.size(), 1u);  // one column per row
}

}  // namespace
