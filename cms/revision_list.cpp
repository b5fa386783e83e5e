/*
 * Turns an archive's revision tree into the flat entries the revision dialogs list, and formats
 * each entry as a list line. ListRevisions flattens the tree into tree order and fills each
 * entry's data, getting line counts by parsing edit scripts with CountScriptLines. DateFields
 * splits a dotted date into six numbers for FormatRevisionLines and for date selection, and
 * SelectedRevisionLine finds an entry's position in the list.
 */
#include "cms/revision_list.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "cms/log_review.h"
#include "cms/revision_number.h"
#include "shell/format_buffer.h"

namespace {

// The most characters of each date field that are read.
constexpr size_t kDateFieldSize = 8;

// Skips blanks and tabs, then reads decimal digits; the value stops growing once it reaches
// 1000000000, and the remaining digits are still consumed. It returns false when no digit follows,
// so "  12x" gives 12 with pos on the x.
bool ReadNumber(std::string_view s, size_t& pos, long& value) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    size_t start = pos;
    value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && value < 1000000000) value = value * 10 + (s[pos++] - '0');
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
    return pos > start;
}

// Moves pos past the next newline, or to the end when there is none.
void SkipLine(std::string_view s, size_t& pos) {
    size_t end = s.find('\n', pos);
    pos = end == std::string_view::npos ? s.size() : end + 1;
}

}  // namespace

// The commands are "a line count", followed by count text lines, and "d line count". For example,
// "d3 2\na5 1\nfoo\n" gives 2 deleted and 1 added.
bool CountScriptLines(std::string_view s, int& added, int& deleted, std::string& message) {
    added = deleted = 0;
    size_t pos = 0;
    for (;;) {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) ++pos;
        if (pos >= s.size()) return true;
        char letter = s[pos++];
        long line = 0, count = 0;
        if (letter != 'a' && letter != 'd') {
            message = FormatText("Unknown command in edit script: %c", letter);
            return false;
        }
        if (!ReadNumber(s, pos, line)) {
            message = "Missing line number in edit script";
            return false;
        }
        if (!ReadNumber(s, pos, count)) {
            message = "incorrect range in edit script";
            return false;
        }
        SkipLine(s, pos);
        if (letter == 'd') {
            deleted += int(count);
            continue;
        }
        added += int(count);
        // The lines after an add are skipped, stopping early if the script ends first.
        for (long k = 0; k < count && pos < s.size(); ++k) SkipLine(s, pos);
    }
}

bool ListRevisions(CmsArchive& archive, std::vector<RevisionEntry>& entries, std::string& message) {
    entries.clear();
    // The trunk from the head down, then each trunk revision's branches from the oldest
    // revision up, each branch followed by the branches that start on it.
    std::vector<Revision*> trunk, order;
    // Revisions marked 'D' are left out here and on branches, though the walk still follows their
    // next pointers.
    for (Revision* r = archive.head; r; r = r->next)
        if (r->mark != 'D') trunk.push_back(r);
    // Recursive, so a branch's revisions are listed before the branches that start on them.
    std::function<void(Revision*)> add_branch = [&](Revision* first) {
        std::vector<Revision*> line;
        for (Revision* r = first; r; r = r->next)
            if (r->mark != 'D') line.push_back(r);
        order.insert(order.end(), line.begin(), line.end());
        for (Revision* r : line)
            for (Revision* b : r->branches) add_branch(b);
    };
    order = trunk;
    // Reverse iteration starts at the oldest trunk revision, since the trunk runs from the head
    // down.
    for (auto it = trunk.rbegin(); it != trunk.rend(); ++it)
        for (Revision* b : (*it)->branches) add_branch(b);

    for (Revision* r : order) {
        RevisionEntry e;
        e.number = r->number;
        e.locked_by = r->locked_by;
        e.date = r->date;
        e.author = r->author;
        e.state = r->state;
        for (Revision* b : r->branches) e.branches += CutFields(b->number, FieldCount(b->number) - 1) + " ";
        if (e.branches.empty()) e.branches = "None";
        for (const CmsSymbol& s : archive.symbols)
            if (s.revision == r && e.symbol.empty()) e.symbol = s.name;
        if (DeltaText* t = FindText(archive, r->number)) e.log = t->log;
        // Trunk numbers have two fields.
        bool on_trunk = FieldCount(r->number) == 2;
        if (!on_trunk) {
            DeltaText* t = FindText(archive, r->number);
            // A branch revision's own delta is the script from its predecessor, so its counts are
            // taken as they are; the oldest trunk revision has no next and keeps 0 and 0.
            if (t && !CountScriptLines(t->text, e.added, e.deleted, message)) return false;
        } else if (r->next) {
            // The older revision's script turns this text into it: its counts exchanged.
            DeltaText* t = FindText(archive, r->next->number);
            if (t && !CountScriptLines(t->text, e.deleted, e.added, message)) return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}

// Missing fields become 0, so "1.2.3" gives 1, 2, 3, 0, 0, 0; each field is cut to 8 characters
// before atoi.
void DateFields(const std::string& date, int fields[6]) {
    size_t pos = 0;
    for (int i = 0; i < 6; ++i) {
        size_t end = date.find('.', pos);
        std::string field = date.substr(pos, std::min(end == std::string::npos ? std::string::npos : end - pos,
                                                      kDateFieldSize));
        fields[i] = pos < date.size() ? std::atoi(field.c_str()) : 0;
        pos = end == std::string::npos ? date.size() : end + 1;
    }
}

std::vector<std::string> FormatRevisionLines(const std::vector<RevisionEntry>& entries) {
    size_t width = 0;
    for (const RevisionEntry& e : entries) width = std::max(width, e.number.size());
    width += 2;
    std::vector<std::string> lines;
    for (const RevisionEntry& e : entries) {
        int d[6];
        DateFields(e.date, d);
        std::string line = e.number;
        line.resize(std::max(width, line.size()), ' ');
        // The date fields are printed as day, month name and year, then hour, minute and second.
        line += FormatText("%2d %10s%4d,%2dh,%2dm,%2ds %-12s %-15s", d[2], MonthName(d[1]), d[0], d[3], d[4], d[5],
                           e.symbol.c_str(), e.locked_by.c_str());
        lines.push_back(std::move(line));
    }
    return lines;
}

// A linear search; when nothing matches it returns entries.size(), which callers must check before
// use.
int SelectedRevisionLine(const std::vector<RevisionEntry>& entries, const std::string& selected) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].number == selected) return int(i);
    return int(entries.size());
}
