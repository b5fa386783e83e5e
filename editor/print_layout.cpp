/*
 * Turns lines into pages: each line has its tabs expanded and is cut into rows of at most
 * `columns` characters, an empty line keeping one empty row, and the rows are dealt out
 * `lines_per_page` at a time. Footers are written once the page count is known, since each names
 * the total.
 */
#include "editor/print_layout.h"

#include <algorithm>

#include "editor/text_tabs.h"

std::vector<PrintedPage> LayOutPages(const std::string& name, const std::vector<std::string>& lines,
                                     int lines_per_page, int columns, int tab_width) {
    const size_t per_page = static_cast<size_t>(std::max(1, lines_per_page));
    const size_t width = static_cast<size_t>(std::max(1, columns));
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        std::string expanded = ExpandTabs(line.data(), static_cast<int>(line.size()), std::max(1, tab_width),
                                          static_cast<int>(line.size()) * std::max(1, tab_width) + 1);
        if (expanded.empty()) rows.emplace_back();
        for (size_t at = 0; at < expanded.size(); at += width) rows.push_back(expanded.substr(at, width));
    }
    std::vector<PrintedPage> pages;
    // The `pages.empty()` test runs the body once when there are no rows, giving one page with no
    // lines.
    for (size_t at = 0; at < rows.size() || pages.empty(); at += per_page) {
        PrintedPage page;
        page.header = name;
        size_t end = std::min(rows.size(), at + per_page);
        if (at < end) page.lines.assign(rows.begin() + static_cast<long>(at), rows.begin() + static_cast<long>(end));
        pages.push_back(page);
    }
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i].footer = "Page " + std::to_string(i + 1) + " of " + std::to_string(pages.size());
    return pages;
}
