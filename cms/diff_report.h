#pragma once
// The diff report: a text file beginning "Morla-Diff" that lists each change with its
// lines and one line of context either side. Reports append to an earlier report.
#include <string>
#include <vector>

#include "cms/diff.h"

inline constexpr int kReportLinesPerSide = 200;
inline constexpr const char* kReportMagic = "Morla-Diff";

// The report of one comparison. name1 and name2 are shown in upper case.
std::string FormatDiffReport(const std::string& name1, const std::string& name2, const LineList& a, const LineList& b,
                             const std::vector<Hunk>& hunks, const std::string& date);

// Writes the report to path: appended after a line of 75 "-" to an earlier report, else
// after "%s exists already. Erase it?" over another file, else into a new file. The file
// is replaced whole, never left half written. False when declined or on failure (reported).
bool WriteDiffReport(const std::string& path, const std::string& report);
