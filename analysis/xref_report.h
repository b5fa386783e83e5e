#pragma once
// The printed cross-reference report of all loaded functions, in text or RTF: each
// function with its file and line, then by the options its declaration lines, what it
// calls, what calls it, the structures it uses and its measures.
//
//     std::vector<ReportEntry> entries = CollectReportEntries(units, options);
//     std::string body = FormatReport(entries, options, CurrentDateTimeText());
//     WriteReport("morlafn.prt", options, body);
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/cross_reference.h"
#include "analysis/metrics.h"

enum : uint32_t {
    kReportPrototypes = 0x1,
    kReportComments = 0x2,
    kReportStructures = 0x4,
    kReportLength = 0x8,
    kReportComplexity = 0x10,
    kReportVolume = 0x20,
    kReportCommentShare = 0x40,
    kReportExpressions = 0x80,
    kReportPrinter = 0x200,
    kReportRtf = 0x400,
    kReportFile = 0x800,
    kReportCalledBy = 0x1000,
    kReportCalls = 0x2000,
    kReportSortName = 0x4000,
    kReportSortLength = 0x8000,
    kReportSortVolume = 0x10000,
};
inline constexpr uint32_t kDefaultReportOptions = 0x4803;
inline constexpr uint32_t kReportMeasures =
    kReportLength | kReportComplexity | kReportVolume | kReportCommentShare | kReportExpressions;
inline constexpr char kDefaultReportFile[] = "morlafn.prt";
inline constexpr char kReportSignature[] = "Morla Xref";
inline constexpr int kReportSeparatorWidth = 75;
inline constexpr size_t kReportWrapColumn = 70;

struct ReportEntry {
    std::string name, path;
    int32_t header_line = 0;
    std::vector<std::string> declaration;  // the lines, a line holding only '{' left out
    std::vector<std::string> calls, callers;
    std::vector<std::string> structures;   // the structure and type names its lines use
    bool measured = false;
    FunctionMetrics metrics;
};

// The entries of all functions of the units (their callees and callers already
// computed), sorted by name.
std::vector<ReportEntry> CollectReportEntries(const std::vector<XrefUnit>& units, uint32_t options);

// The report: the title "Morla Xref <date>" and the entries in the order the options
// ask (by name, or by length or volume, largest first).
std::string FormatReport(std::vector<ReportEntry> entries, uint32_t options, const std::string& date);

// Writes the report to the file: appended after a line of 75 dashes to a file that
// begins with "Morla Xref"; a file with other contents is replaced only after "%s exists
// already. Erase it?". False when declined or not written (reported).
bool WriteReport(const std::string& file, const std::string& report);
