/*
 * Builds the cross-reference report text and writes it to a file. CollectReportEntries turns each
 * function of each unit into a ReportEntry with the declaration lines, callees, callers,
 * structures and measures the options ask for. FormatReport orders the entries and renders each
 * through FormatEntry as text or RTF. WriteReport appends the result to an earlier report or
 * replaces the file through a SafeFile.
 */
#include "analysis/xref_report.h"

#include <algorithm>
#include <cstring>

#include "analysis/descriptions.h"
#include "analysis/message_ids.h"
#include "analysis/generated_file.h"
#include "analysis/structure_index.h"
#include "editor/safe_file.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

std::string Trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::string LineText(SourceLines text, int32_t n) {
    return std::string(text.lines[n - 1].text, static_cast<size_t>(text.lines[n - 1].length));
}

std::vector<std::string> Declaration(SourceLines text, const FunctionRecord& f, bool comments) {
    std::vector<std::string> lines;
    const int32_t first = comments ? CommentStart(text, f.start_line) : f.start_line;
    for (int32_t n = std::max(first, 1); n <= f.body_line && n <= text.count; ++n) {
        std::string l = LineText(text, n);
        if (Trimmed(l) != "{") lines.push_back(l);
    }
    return lines;
}

std::vector<std::string> UsedStructures(SourceLines text, const FunctionRecord& f,
                                        const std::vector<StructureRecord>& structures) {
    std::vector<std::string> names;
    // A function whose end is unknown (end_line 0) is searched to the end of the text.
    const int32_t last = f.end_line > 0 ? f.end_line : text.count;
    for (const StructureRecord& s : structures) {
        // A name already listed, as when a tag and a typedef share it, is checked only once. Each
        // structure's uses come from a scan of the whole text and count only when one falls inside
        // the function.
        if (std::find(names.begin(), names.end(), s.name) != names.end()) continue;
        for (int32_t n : StructureUses(text, s.name))
            if (n >= f.start_line && n <= last) {
                names.push_back(s.name);
                break;
            }
    }
    return names;
}

std::string RtfEscaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '{' || c == '}') out += '\\';
        out += c;
    }
    return out;
}

// "label a, b, c" with the text output wrapping before a line would pass 70 characters.
std::string NameList(const char* label, const std::vector<std::string>& names, bool rtf) {
    std::string out = label, line = label;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string item = names[i] + (i + 1 < names.size() ? ", " : "");
        // Wraps before an item that would take the line past 70 characters, but never before the
        // first item. With 'Calls: ' grown to 65 characters, a 9-character item makes 74 > 70 and
        // starts a new line with no label or indent. RTF output is never wrapped.
        if (!rtf && line.size() + item.size() > kReportWrapColumn && line.size() > std::strlen(label)) {
            out += "\r\n";
            line.clear();
        }
        out += rtf ? RtfEscaped(item) : item;
        line += item;
    }
    return out + (rtf ? "\\par\r\n" : "\r\n");
}

std::string Measures(const ReportEntry& e, uint32_t options) {
    const FunctionMetrics& m = e.metrics;
    std::string out;
    if (options & kReportLength) out += FormatText("Length: %g ", m.length);
    if (options & kReportComplexity) out += FormatText("Cyclomatic complexity: %d ", m.control_operators);
    if (options & kReportVolume) out += FormatText("Volume: %g ", m.volume);
    if (options & kReportCommentShare) out += FormatText("%% Commentaries: %.3g ", m.comment_percentage);
    if (options & kReportExpressions) out += FormatText("Number of expressions: %d", m.expressions);
    return out;
}

std::string FormatEntry(const ReportEntry& e, uint32_t options) {
    const bool rtf = options & kReportRtf;
    // The RTF heading is a bold bullet line that also carries an \xe index entry for the function
    // name.
    std::string out = rtf ? FormatText("\r\n\\par{\\bullet\\b \\xe %s} [%s] Ligne %d\\par\r\n", RtfEscaped(e.name).c_str(),
                                       RtfEscaped(e.path).c_str(), e.header_line)
                          : FormatText("\r\n%s [%s] Ligne %d\r\n", e.name.c_str(), e.path.c_str(), e.header_line);
    if (options & kReportPrototypes)
        for (const std::string& l : e.declaration) out += rtf ? RtfEscaped(l) + "\\line\r\n" : l + "\r\n";
    if ((options & kReportCalls) && !e.calls.empty()) out += NameList("Calls: ", e.calls, rtf);
    if ((options & kReportCalledBy) && !e.callers.empty()) out += NameList("Called by: ", e.callers, rtf);
    if ((options & kReportStructures) && !e.structures.empty()) out += NameList("Structures: ", e.structures, rtf);
    // Measures appear only when some measure was asked for and the function could be measured.
    if ((options & kReportMeasures) && e.measured) out += Measures(e, options) + (rtf ? "\\par\r\n" : "\r\n");
    return out;
}

double SortValue(const ReportEntry& e, uint32_t options) {
    // Unmeasured entries sort with the value 0, and length takes precedence when both sort bits
    // are set.
    if (!e.measured) return 0;
    return (options & kReportSortLength) ? e.metrics.length : e.metrics.volume;
}

}  // namespace

std::vector<ReportEntry> CollectReportEntries(const std::vector<XrefUnit>& units, uint32_t options) {
    std::vector<ReportEntry> entries;
    // Measures are computed when shown or when a sort needs them; a function without a known end
    // is never measured.
    const bool measure = options & (kReportMeasures | kReportSortLength | kReportSortVolume);
    for (const XrefUnit& u : units) {
        std::vector<StructureRecord> structures;
        if (options & kReportStructures) structures = IndexStructures(u.text);
        for (const FunctionRecord& f : *u.functions) {
            ReportEntry e;
            e.name = f.name;
            e.path = u.path;
            e.header_line = f.header_line;
            e.declaration = Declaration(u.text, f, options & kReportComments);
            e.calls = NamesOf(f.callees);
            e.callers = NamesOf(f.callers);
            if (options & kReportStructures) e.structures = UsedStructures(u.text, f, structures);
            e.measured = measure && f.end_line > 0 && MeasureFunction(u.text, f, false, &e.metrics);
            entries.push_back(std::move(e));
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ReportEntry& a, const ReportEntry& b) { return a.name < b.name; });
    return entries;
}

// The entries are taken by value, so sorting by measure leaves the caller's name order untouched.
// The sort is stable, so equal values stay in name order.
std::string FormatReport(std::vector<ReportEntry> entries, uint32_t options, const std::string& date) {
    if (options & (kReportSortLength | kReportSortVolume))
        std::stable_sort(entries.begin(), entries.end(), [options](const ReportEntry& a, const ReportEntry& b) {
            return SortValue(a, options) > SortValue(b, options);
        });
    std::string out;
    if (options & kReportRtf)
        out = "{\\rtf1\\ansi{\\fonttbl\\f0\\fmodern Courier 16.67 Pitch;\\f1\\froman CG Times;}\\f1\\fs24\\pgndec"
              "\\tx4250\\tx8500\\tx12500\\tx16750\r\n";
    out += FormatText("%s %s", kReportSignature, date.c_str());
    out += (options & kReportRtf) ? "\\par\r\n" : "\r\n";
    for (const ReportEntry& e : entries) out += FormatEntry(e, options);
    if (options & kReportRtf) out += "}\r\n";
    return out;
}

bool WriteReport(const std::string& file, const std::string& report) {
    std::string old;
    ReadResult read = ReadExistingFile(file, &old);
    // A failed read aborts the write; any result other than Read writes the report alone.
    if (read == ReadResult::Failed) return false;
    std::string bytes = report;
    if (read == ReadResult::Read) {
        if (old.compare(0, std::strlen(kReportSignature), kReportSignature) == 0) {
            // The earlier report gets a line end before the 75-dash separator, so the separator
            // starts its own line.
            if (!old.empty() && old.back() != '\n') old += "\r\n";
            bytes = old + std::string(kReportSeparatorWidth, '-') + "\r\n" + report;
        } else if (!Ask(FormatText(MessageText(kMsgEraseFile), file.c_str()))) {
            return false;
        }
    }
    SafeFile f;
    if (!OpenSafeFile(&f, file.c_str())) return false;
    if (!WriteSafeFile(&f, bytes.data(), bytes.size())) {
        // A failed write abandons the safe file rather than committing it.
        AbandonSafeFile(&f);
        return false;
    }
    return CommitSafeFile(&f);
}
