/*
 * Turns a list of hunks into the text of a diff report and writes that text to disk.
 * FormatDiffReport writes a header with the number of changes. For each hunk it then writes the
 * erased lines of the first text and the added lines of the second, through AppendLines with one
 * line of context either side. WriteDiffReport appends the text to an earlier report, or replaces
 * the file after asking when the existing file is not a report.
 */
#include "cms/diff_report.h"

#include <cctype>

#include "cms/text_file.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr int kSeparatorLength = 75;
constexpr int kWideNumbersFrom = 9501;  // from here line numbers take six places

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Lines first..first+count-1 of the text (1-based) with one line of context either side.
void AppendLines(std::string& out, const LineList& lines, int first, int count) {
    int from = first > 1 ? first - 1 : first;
    int to = first + count - 1 < int(lines.size()) ? first + count : first + count - 1;
    // The width is chosen once from the first line shown, so the whole block shares it.
    const char* number_format = from < kWideNumbersFrom ? "[%4d]  " : "[%6d]  ";
    // A block longer than kReportLinesPerSide, context included, is cut to its first lines after a
    // note.
    if (to - from + 1 > kReportLinesPerSide) {
        out += FormatText("Too many changes. Only the first %d lines will be shown\n", kReportLinesPerSide);
        to = from + kReportLinesPerSide - 1;
    }
    for (int n = from; n <= to; ++n) {
        out += FormatText(number_format, n);
        out.append(lines[size_t(n - 1)]);
        // Keeps one report line per text line when the last line of the text has no line break.
        if (!lines[size_t(n - 1)].ends_with('\n')) out += '\n';
    }
}

}  // namespace

std::string FormatDiffReport(const std::string& name1, const std::string& name2, const LineList& a, const LineList& b,
                             const std::vector<Hunk>& hunks, const std::string& date) {
    // The header carries the hunk count, which FormatDiffReport writes before any change is
    // listed.
    std::string out = FormatText("Morla-Diff %s vs %s: %d changes. %s\n", Upper(name1).c_str(), Upper(name2).c_str(),
                                 int(hunks.size()), date.c_str());
    int number = 0;
    for (const Hunk& h : hunks) {
        out += FormatText("Change %d\n", ++number);
        if (h.deleted) {
            out += FormatText("%s: Erase %d lines beginning with line %d\n", Upper(name1).c_str(), h.deleted, h.first1);
            AppendLines(out, a, h.first1, h.deleted);
        }
        if (h.inserted) {
            out += FormatText("%s: Add %d lines beginning with line %d\n", Upper(name2).c_str(), h.inserted, h.first2);
            AppendLines(out, b, h.first2, h.inserted);
        }
    }
    return out;
}

bool WriteDiffReport(const std::string& path, const std::string& report) {
    std::string old, error;
    std::string text = report;
    if (FileExists(path)) {
        if (!ReadTextFile(path, old)) {
            ShowError(FormatText("File %s not found!", path.c_str()));
            return false;
        }
        if (old.starts_with(kReportMagic)) {
            // So that the separator starts on a line of its own after the earlier report.
            if (!old.empty() && !old.ends_with('\n')) old += '\n';
            text = old + std::string(kSeparatorLength, '-') + "\n" + report;
        } else if (!Ask(FormatText("%s exists already. Erase it?", path.c_str()))) {
            return false;
        }
    }
    if (!ReplaceFileAtomically(path, text, error)) {
        ShowError(FormatText("Impossible to open %s for writing!", path.c_str()));
        return false;
    }
    return true;
}
