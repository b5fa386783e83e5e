/*
 * Tests how archive information lists revisions: their order, added and deleted line counts,
 * branch lists, symbols, locks and logs. It then checks how FormatRevisionLines pads them into
 * columns and how SelectedRevisionLine finds one. Each fixture test builds its archive by repeated
 * Put of the working file f.c in the fixture's session and reads it back with
 * ReadArchiveInformation. A last test checks CountScriptLines on bare edit scripts, including its
 * three error messages.
 */
#include <gtest/gtest.h>

#include "cms/archive_information.h"
#include "cms/revision_list.h"
#include "cms/revision_ops.h"
#include "tests/cms/cms_fixture.h"

namespace {

class RevisionList : public CmsFixture {
protected:
    // Each put keeps the working file so the next call can overwrite it. An empty revision lets
    // Put choose the next number, and the log names the revision asked for, or "next".
    void PutText(const std::string& text, const std::string& revision = "", const std::string& symbol = "") {
        WriteWork("f.c", text);
        PutRequest put;
        put.work_file = "f.c";
        put.keep = true;
        put.revision = revision;
        put.symbol = symbol;
        put.log = "log of " + (revision.empty() ? std::string("next") : revision);
        ASSERT_TRUE(Put(session, put)) << revision;
    }
    // EXPECT is used rather than ASSERT, since gtest's ASSERT macros only work in functions
    // returning void.
    std::vector<RevisionEntry> Entries() {
        ArchiveInformation info;
        EXPECT_TRUE(ReadArchiveInformation(session, "f.c", info));
        return info.revisions;
    }
};

TEST_F(RevisionList, BranchesLocksNamesAndLineCounts) {
    PutText("a\nb\nc\n");                       // 1.1
    PutText("a\nB\nc\nd\n", "", "REL1");         // 1.2: one line changed, one added
    PutText("a\nb\nc\nbranch\n", "1.1.1");       // 1.1.1.1 from 1.1: one added
    PutText("a\nB\nd\n");                        // 1.3 from 1.2: c deleted
    ChangeRequest lock;
    lock.work_file = "f.c";
    lock.lock = true;
    lock.lock_revision = "1.2";
    ASSERT_EQ(ChangeArchive(session, lock), 0);

    std::vector<RevisionEntry> e = Entries();
    ASSERT_EQ(e.size(), 4u);
    std::vector<std::string> order;
    for (const RevisionEntry& r : e) order.push_back(r.number);
    // In this archive the trunk comes newest first, and the branch revision follows it.
    EXPECT_EQ(order, (std::vector<std::string>{"1.3", "1.2", "1.1", "1.1.1.1"}));
    struct Expected {
        int added, deleted;
        const char *branches, *symbol, *locked_by;
    };
    // For 1.2, b became B and d was added: 2 added, 1 deleted. 1.3 dropped c: 0 added, 1 deleted.
    // The branch revision added one line. 1.1 lists its branch with a trailing space, and the
    // others say "None".
    const Expected expected[] = {
        {0, 1, "None", "", ""}, {2, 1, "None", "REL1", "alice"}, {0, 0, "1.1.1 ", "", ""}, {1, 0, "None", "", ""},
    };
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].added, expected[i].added) << e[i].number;
        EXPECT_EQ(e[i].deleted, expected[i].deleted) << e[i].number;
        EXPECT_EQ(e[i].branches, expected[i].branches) << e[i].number;
        EXPECT_EQ(e[i].symbol, expected[i].symbol) << e[i].number;
        EXPECT_EQ(e[i].locked_by, expected[i].locked_by) << e[i].number;
        EXPECT_EQ(e[i].author, "alice");
        EXPECT_EQ(e[i].state, "Exp");
    }
    EXPECT_EQ(e[0].log, "log of next\n");
    EXPECT_EQ(e[3].log, "log of 1.1.1\n");

    std::vector<std::string> lines = FormatRevisionLines(e);
    // "1.1.1.1" is the longest number: every number is padded to 9.
    EXPECT_EQ(lines[1], "1.2      10   December2026, 9h, 0m, 4s REL1         alice          ");
    EXPECT_EQ(lines[3].substr(0, 9), "1.1.1.1  ");
    EXPECT_EQ(SelectedRevisionLine(e, "1.1"), 2);
    // A number not in the list gives the entry count, 4, one past the last index.
    EXPECT_EQ(SelectedRevisionLine(e, "9.9"), 4);
}

TEST_F(RevisionList, TwelveTrunkRevisionsArePaddedToSix) {
    for (int i = 1; i <= 12; ++i) PutText(std::string(size_t(i), 'x') + "\n");
    std::vector<std::string> lines = FormatRevisionLines(Entries());
    ASSERT_EQ(lines.size(), 12u);
    // "1.12" is only four characters, yet both the longest and shortest numbers are padded so the
    // next column starts at the seventh character.
    EXPECT_EQ(lines[0].substr(0, 7), "1.12  1");
    EXPECT_EQ(lines[11].substr(0, 7), "1.1   1");
    for (const std::string& l : lines) EXPECT_NE(l.find("2026,"), std::string::npos) << l;  // the whole year
}

TEST(ScriptCounts, CountsAndMalformedScripts) {
    int added = 0, deleted = 0;
    std::string message;
    // "d3 2" deletes 2 lines, "a4 2" adds x and y, and "d9 1" deletes 1: 2 added, 3 deleted in
    // all.
    EXPECT_TRUE(CountScriptLines("d3 2\na4 2\nx\ny\nd9 1\n", added, deleted, message));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(deleted, 3);
    // The three cases are an unknown command letter, a d with no line number, and a line number
    // with no count.
    const std::pair<const char*, const char*> bad[] = {
        {"x1 1\n", "Unknown command in edit script: x"},
        {"d\n", "Missing line number in edit script"},
        {"d1\n", "incorrect range in edit script"},
    };
    for (const auto& [script, text] : bad) {
        EXPECT_FALSE(CountScriptLines(script, added, deleted, message));
        EXPECT_EQ(message, text);
    }
}

}  // namespace
