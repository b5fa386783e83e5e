#pragma once
// Printing lines of text: the system's print dialog, then the pages with the name above
// and the page number below each; the status line tells how it went.
#include <string>
#include <vector>

void PrintLines(const std::string& name, const std::vector<std::string>& lines);
