#pragma once
// The list of revisions every CMS dialog that picks revisions shows: one entry per
// revision with its date, author, state, lines added and deleted, log, branches,
// symbolic name and lock holder, and the text of each list line.
#include <string>
#include <vector>

#include "cms/archive.h"

struct RevisionEntry {
    std::string number, locked_by, date, author, state;
    int added = 0, deleted = 0;
    std::string log;
    std::string branches;  // each branch number and a blank, or "None"
    std::string symbol;
};

// Lines added (those following add commands) and deleted (the counts of delete
// commands) by an edit script; false with "Missing line number in edit script",
// "incorrect range in edit script" or "Unknown command in edit script: %c".
bool CountScriptLines(std::string_view script, int& added, int& deleted, std::string& message);

// The entries in tree order: the trunk from the head down, then the branches of each
// trunk revision from the oldest up. False with the message of a malformed script.
bool ListRevisions(CmsArchive& archive, std::vector<RevisionEntry>& entries, std::string& message);

// The six fields of a CMS date (each at most 8 characters), 0 where missing.
void DateFields(const std::string& date, int fields[6]);

// One line per entry: the number padded to the longest number plus 2, then
// "%2d %10s%4d,%2dh,%2dm,%2ds %-12s %-15s" (day, month, year, hour, minute, second,
// symbolic name, lock holder).
std::vector<std::string> FormatRevisionLines(const std::vector<RevisionEntry>& entries);
// The position of the entry numbered `selected`, or the count of entries when none is.
int SelectedRevisionLine(const std::vector<RevisionEntry>& entries, const std::string& selected);
