/*
 * Compares a document's current lines with its saved file for display. DocumentLines and
 * SavedLines each turn one source into a list of strings. ChangeReport diffs the two lists and
 * formats them, and ChangedLineNumber reads a document line number back out of one report entry.
 */
#include "shell/changes_since_save.h"

#include <cstdlib>

#include "cms/diff.h"
#include "editor/line_reader.h"
#include "editor/text_document.h"
#include "shell/format_buffer.h"

std::vector<std::string> ChangeReport(const std::vector<std::string>& saved, const std::vector<std::string>& now) {
    LineList a(saved.begin(), saved.end()), b(now.begin(), now.end());
    std::vector<Hunk> hunks = DiffLines(a, b);
    int changed = CountChangedLines(hunks);
    std::vector<std::string> report = {changed ? FormatString("%d lines changed since the last save", changed)
                                               : std::string("No change since the last save")};
    for (const Hunk& h : hunks) {
        for (int i = 0; i < h.deleted; ++i)
            report.push_back(FormatString("- %d: %s", h.first1 + i, saved[h.first1 + i - 1].c_str()));
        for (int i = 0; i < h.inserted; ++i)
            report.push_back(FormatString("+ %d: %s", h.first2 + i, now[h.first2 + i - 1].c_str()));
    }
    return report;
}

int ChangedLineNumber(const std::string& line) {
    // Only inserted lines name a document line: "+ 12: x" gives 12, while a "- 3: x" entry or the
    // header gives 0.
    if (line.rfind("+ ", 0) != 0) return 0;
    return std::atoi(line.c_str() + 2);
}

std::vector<std::string> DocumentLines(const TextDocument* doc) {
    std::vector<std::string> lines;
    for (TextLine* l = FirstLine(doc); l; l = NextLine(doc, l)) lines.emplace_back(l->text, l->length);
    return lines;
}

bool SavedLines(const char* path, std::vector<std::string>* lines) {
    LineReader reader;
    if (!OpenLineReader(&reader, path)) return false;
    const char* text;
    int length;
    while (ReadLine(&reader, &text, &length)) lines->emplace_back(text, length);
    bool ok = !reader.failed;
    CloseLineReader(&reader);
    return ok;
}
