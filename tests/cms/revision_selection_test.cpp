#include <gtest/gtest.h>

#include "cms/revision_selection.h"

namespace {

// State defaults to "Exp" and symbol to empty. In the table only 1.12 has state "Rel" and only
// 1.10 carries a symbol, REL2.
RevisionEntry Entry(const char* number, const char* date, const char* author, const char* state = "Exp",
                    const char* symbol = "") {
    RevisionEntry e;
    e.number = number;
    e.date = date;
    e.author = author;
    e.state = state;
    e.symbol = symbol;
    return e;
}

// The trunk runs newest first. The dates sit on period edges: 1.11 falls in the last second of
// November and 1.2 on the last day of 2025. 1.9's "Alice" differs from "alice" only in case.
const std::vector<RevisionEntry> kEntries = {
    Entry("1.12", "2026.12.10.9.0.1", "carol", "Rel"),
    Entry("1.11", "2026.11.30.23.59.59", "bob"),
    Entry("1.10", "2026.6.1.8.0.0", "alice", "Exp", "REL2"),
    Entry("1.9", "2026.1.2.0.0.0", "Alice"),
    Entry("1.2", "2025.12.31.12.0.0", "bob"),
    Entry("1.1", "2025.1.1.0.0.0", "alice"),
    Entry("1.9.1.1", "2026.2.1.0.0.0", "dave"),
    Entry("1.9.1.2", "2026.3.1.0.0.0", "dave"),
    Entry("1.9.2.1", "2026.4.1.0.0.0", "erin"),
};

// Returns "error" when SelectRevisions refuses the selection. A valid selection that matches
// nothing returns an empty string. The message is handed back in both cases.
std::string Numbers(const RevisionSelection& s, std::string* message = nullptr) {
    std::vector<RevisionEntry> selected;
    std::string m;
    bool ok = SelectRevisions(kEntries, s, selected, m);
    if (message) *message = m;
    if (!ok) return "error";
    std::string out;
    // The separator goes only between numbers, so the result has no leading or trailing space.
    for (const RevisionEntry& e : selected) out += (out.empty() ? "" : " ") + e.number;
    return out;
}

TEST(RevisionSelection, RangesBranchesNamesDatesAuthorsAndStates) {
    struct Case {
        RevisionSelection selection;
        const char* numbers;
    };
    // Fields are given in the order revisions, dates, author, then state. "1.2:1.10" keeps 1.9,
    // which shows numeric comparison: as text, "1.10" would sort before "1.2". A partial date such
    // as "2026.11" matches every revision within that month.
    const Case cases[] = {
        {{}, "1.12 1.11 1.10 1.9 1.2 1.1 1.9.1.1 1.9.1.2 1.9.2.1"},
        {{"1.2:1.10"}, "1.10 1.9 1.2"},      // numerically, not as text
        {{"1.10:1.2"}, "1.10 1.9 1.2"},      // either order
        {{":1.2"}, "1.2 1.1"},
        {{"1.11:"}, "1.12 1.11"},
        {{"1.9.1"}, "1.9.1.1 1.9.1.2"},      // a whole branch
        {{"1"}, "1.12 1.11 1.10 1.9 1.2 1.1"},  // the trunk
        {{"1.9.1.2:"}, "1.9.1.2"},
        {{"1.1, 1.9.2.1 REL2"}, "1.10 1.1 1.9.2.1"},  // several items; a symbolic name
        {{"REL2:1.12"}, "1.12 1.11 1.10"},
        {{"1.7"}, ""},                        // valid, but no such revision
        {{"", "2026"}, "1.12 1.11 1.10 1.9 1.9.1.1 1.9.1.2 1.9.2.1"},  // the fields given match
        {{"", "2026.11"}, "1.11"},
        {{"", "2025.12.31:2026.1.2"}, "1.9 1.2"},  // both ends included, whole days
        {{"", ":2025"}, "1.2 1.1"},
        {{"", "2026-12-01:"}, "1.12"},
        {{"", "", "alice"}, "1.10 1.9 1.1"},  // authors without regard to case
        {{"", "", "", "Rel"}, "1.12"},
        {{"1", "2026", "bob"}, "1.11"},       // every field applies
    };
    // The three fields are printed so a failing case can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(c.selection), c.numbers)
            << c.selection.revisions << " | " << c.selection.dates << " | " << c.selection.author;
}

TEST(RevisionSelection, BadRangesAndDatesAreReportedAndSelectNothing) {
    // A single item is reported as both ends, as in "x.y : x.y". "1.1:1.2:1.3" splits at its first
    // colon only. A bad date message names just the offending item, "2027".
    const std::pair<RevisionSelection, const char*> cases[] = {
        {{"1.2:1.9.1.1"}, "Invalid branch or revision pair 1.2 : 1.9.1.1"},  // two lines of development
        {{"1.9.1.1:1.9.2.1"}, "Invalid branch or revision pair 1.9.1.1 : 1.9.2.1"},
        {{"1.9.1:1.9.1.2"}, "Invalid branch or revision pair 1.9.1 : 1.9.1.2"},  // a branch is no end
        {{"x.y"}, "Invalid branch or revision pair x.y : x.y"},
        {{"1..2"}, "Invalid branch or revision pair 1..2 : 1..2"},
        {{":"}, "Invalid branch or revision pair  : "},
        {{"1.1:1.2:1.3"}, "Invalid branch or revision pair 1.1 : 1.2:1.3"},
        {{"", "2026.13x"}, "Invalid date 2026.13x"},
        {{"", "2026..1"}, "Invalid date 2026..1"},
        {{"", "1.2.3.4.5.6.7"}, "Invalid date 1.2.3.4.5.6.7"},
        {{"", "2026 2027"}, "Invalid date 2027"},
    };
    // Both the "error" result and the exact message are checked. The expected text is streamed on
    // failure to identify the case.
    for (const auto& [selection, expected] : cases) {
        std::string message;
        EXPECT_EQ(Numbers(selection, &message), "error") << expected;
        EXPECT_EQ(message, expected);
    }
}

}  // namespace
