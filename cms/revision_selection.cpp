/*
 * Filters revision-list entries by the four selection fields while keeping list order. Each
 * revision item becomes a RevisionRange, a branch plus bounds on the last field; the date field
 * becomes a DateRange with either end open; the author is compared without case and the state
 * exactly. Every field is parsed before any entry is looked at, so an invalid item returns false
 * with nothing selected. An entry is kept when it lies in some range, or no range is given, and
 * passes each other filter.
 */
#include "cms/revision_selection.h"

#include <algorithm>
#include <cctype>

#include "cms/revision_number.h"
#include "project/project.h"
#include "shell/format_buffer.h"

namespace {

constexpr int kDateFields = 6;

// Splits on commas, blanks, tabs and semicolons and drops empty items; the appended comma flushes
// the last item, so "1.2, 1.4;x" gives three items.
std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    for (char c : text + ",") {
        if (c == ',' || c == ' ' || c == '\t' || c == ';') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

// Accepts digits with single periods between them: "1.2" passes, while "1..2", ".1" and "1." fail.
// s[i - 1] is read only for a period, which never stands first.
bool IsNumber(const std::string& s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i])) && !(s[i] == '.' && s[i - 1] != '.')) return false;
    return true;
}

// A symbolic name stands for the revision bound to it.
std::string Resolved(const std::vector<RevisionEntry>& entries, const std::string& item) {
    // The first entry carrying the name wins; an unknown item is returned unchanged so that it is
    // later checked as a number.
    for (const RevisionEntry& e : entries)
        if (!e.symbol.empty() && e.symbol == item) return e.number;
    return item;
}

// Revisions on one line of development: the branch (or trunk) number and the bounds of
// the last field.
struct RevisionRange {
    std::string branch;  // "1" for the trunk
    // The default bounds take every revision on the branch.
    unsigned long low = 0, high = ~0ul;
};

// A lone item with an odd number of fields, such as "1.2.1", selects the whole branch. Otherwise
// each given end needs an even field count, and a missing end stays open: "1.2:1.5" gives branch
// "1" with bounds 2 to 5, and ":1.3" gives 0 to 3.
bool ParseRange(const std::vector<RevisionEntry>& entries, const std::string& item, RevisionRange& range) {
    size_t colon = item.find(':');
    std::string a = Resolved(entries, item.substr(0, colon));
    std::string b = colon == std::string::npos ? a : Resolved(entries, item.substr(colon + 1));
    // A second colon makes the item invalid.
    if (item.find(':', colon == std::string::npos ? colon : colon + 1) != std::string::npos) return false;
    if (colon == std::string::npos && IsNumber(a) && FieldCount(a) % 2 == 1) {
        range.branch = a;  // a whole branch
        return true;
    }
    if ((a.empty() && b.empty()) || (!a.empty() && !IsNumber(a)) || (!b.empty() && !IsNumber(b))) return false;
    for (const std::string* end : {&a, &b})
        if (!end->empty() && FieldCount(*end) % 2 != 0) return false;
    const std::string& known = a.empty() ? b : a;
    int fields = FieldCount(known);
    range.branch = CutFields(known, fields - 1);
    if (!a.empty() && !b.empty() && (FieldCount(b) != fields || CompareFirstFields(a, b, fields - 1) != 0)) return false;
    if (!a.empty()) range.low = FieldValue(a, fields);
    if (!b.empty()) range.high = FieldValue(b, fields);
    // Reversed bounds are swapped, so "1.5:1.2" selects the same as "1.2:1.5".
    if (range.low > range.high) std::swap(range.low, range.high);
    return true;
}

bool InRange(const RevisionEntry& e, const RevisionRange& r) {
    int fields = FieldCount(r.branch) + 1;
    if (FieldCount(e.number) != fields || CompareFirstFields(e.number, r.branch, fields - 1) != 0) return false;
    unsigned long last = FieldValue(e.number, fields);
    return last >= r.low && last <= r.high;
}

// The fields given of a date, separated by periods, hyphens or slashes.
bool ParseDate(const std::string& text, std::vector<int>& fields) {
    fields.clear();
    std::string field;
    for (char c : text + ".") {
        if (std::isdigit(static_cast<unsigned char>(c)) && field.size() < 8) {
            field += c;
        } else if ((c == '.' || c == '-' || c == '/') && !field.empty() && int(fields.size()) < kDateFields) {
            fields.push_back(std::atoi(field.c_str()));
            field.clear();
        } else {
            return false;
        }
    }
    return true;
}

// The entry's date against a bound, on the bound's fields only.
int CompareDate(const std::string& date, const std::vector<int>& bound) {
    int d[kDateFields];
    DateFields(date, d);
    for (size_t i = 0; i < bound.size(); ++i)
        if (d[i] != bound[i]) return d[i] < bound[i] ? -1 : 1;
    return 0;
}

struct DateRange {
    std::vector<int> low, high;  // empty: open
};

// Only the first item is parsed, and any further item is reported as invalid. Without a colon both
// ends get the same fields, so a single date selects the dates matching it on the fields given.
bool ParseDates(const std::string& text, DateRange& range, std::string& message) {
    std::vector<std::string> items = Items(text);
    if (items.empty()) return true;
    const std::string& item = items.front();
    size_t colon = item.find(':');
    std::string a = item.substr(0, colon), b = colon == std::string::npos ? a : item.substr(colon + 1);
    for (auto [part, fields] : {std::pair{&a, &range.low}, std::pair{&b, &range.high}}) {
        // An empty side of a colon pair leaves that end open.
        if (part->empty() && colon != std::string::npos) continue;
        if (!ParseDate(*part, *fields)) {
            message = FormatText("Invalid date %s", part->c_str());
            return false;
        }
    }
    if (items.size() > 1) {
        message = FormatText("Invalid date %s", items[1].c_str());
        return false;
    }
    return true;
}

}  // namespace

bool SelectRevisions(const std::vector<RevisionEntry>& entries, const RevisionSelection& selection,
                     std::vector<RevisionEntry>& selected, std::string& message) {
    selected.clear();
    std::vector<RevisionRange> ranges;
    for (const std::string& item : Items(selection.revisions)) {
        RevisionRange r;
        if (!ParseRange(entries, item, r)) {
            size_t colon = item.find(':');
            std::string a = item.substr(0, colon), b = colon == std::string::npos ? a : item.substr(colon + 1);
            // The message quotes the raw item split at its colon, not the resolved names.
            message = FormatText("Invalid branch or revision pair %s : %s", a.c_str(), b.c_str());
            return false;
        }
        ranges.push_back(r);
    }
    DateRange dates;
    if (!ParseDates(selection.dates, dates, message)) return false;
    for (const RevisionEntry& e : entries) {
        // When ranges are given, the entry must fall in at least one of them.
        if (!ranges.empty() && std::none_of(ranges.begin(), ranges.end(), [&](const RevisionRange& r) { return InRange(e, r); }))
            continue;
        if (!dates.low.empty() && CompareDate(e.date, dates.low) < 0) continue;
        if (!dates.high.empty() && CompareDate(e.date, dates.high) > 0) continue;
        if (!selection.author.empty() && !SameTextNoCase(selection.author, e.author)) continue;
        if (!selection.state.empty() && selection.state != e.state) continue;
        selected.push_back(e);
    }
    return true;
}
