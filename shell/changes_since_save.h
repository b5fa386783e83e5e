#pragma once
// "Show changes done since the last save": the lines a document holds compared with its
// file on disk, for the output window.
#include <string>
#include <vector>

struct TextDocument;

// The report: a first line with the number of lines changed ("No change since the last
// save" when none), then for each group of changes the saved lines as "- %d: %s" (their
// number in the file) and the lines now as "+ %d: %s" (their number in the document).
std::vector<std::string> ChangeReport(const std::vector<std::string>& saved, const std::vector<std::string>& now);

// The line number a report line names in the document ("+ %d: ..."), or 0.
int ChangedLineNumber(const std::string& report_line);

// The document's lines, and its file's lines as the editor would read them (long lines
// cut the same way); false when the file cannot be read.
std::vector<std::string> DocumentLines(const TextDocument* doc);
bool SavedLines(const char* path, std::vector<std::string>* lines);
