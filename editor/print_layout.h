#pragma once
// Printing a document: its lines, tabs expanded and long lines wrapped, cut into pages
// that carry the file's name above and the page number below.
#include <string>
#include <vector>

struct PrintedPage {
    std::string header;  // the file name
    std::vector<std::string> lines;
    std::string footer;  // "Page %d of %d"
};

// At least one line per page and one column; an empty document gives one empty page.
std::vector<PrintedPage> LayOutPages(const std::string& name, const std::vector<std::string>& lines,
                                     int lines_per_page, int columns, int tab_width);
