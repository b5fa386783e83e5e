// Archives that are damaged or were written by faulty programs, each built here from its
// bytes: the operations refuse what they cannot handle whole, name the archive and the
// revision, and lose no text.
#include <gtest/gtest.h>

#include <filesystem>

#include "cms/archive.h"
#include "cms/revision_ops.h"
#include "cms/revision_tree.h"
#include "tests/cms/cms_fixture.h"

namespace {

// One revision's entry: its number, the branch numbers it starts, its next revision, and the text
// stored between @ marks. In these tests that text is the full text for the head and an edit
// script for the others.
struct Record {
    std::string number, branches, next, text;  // branches: " "-separated numbers
};

// An archive file (CR LF) with the records and texts given, dates one second apart.
std::string ArchiveBytes(const std::string& head, const std::vector<Record>& records) {
    // The header leaves branch, access, names and locks empty and marks the archive as text; only
    // the head number comes from the caller.
    std::string s = std::string(kCmsSignature) + "Head     " + head +
                    ";\nBranch   ;\nAccess   ;\nRevNames  ;\nLocks    ;\nCmsVersion 2;\nBinary 0;\n\n";
    // Dates go up in record order: with three records, the first gets second 1 and the last gets
    // second 3.
    int second = 0;
    for (const Record& r : records)
        s += "\n" + r.number + "\nDate     2026.1.1.0.0." + std::to_string(++second) + ";\n  Author bob;\n  State Exp;\n" +
             "Branches     \n " + r.branches + ";\nNext     " + r.next + ";\n";
    // An empty description sits between its two @ marks.
    s += "\n\nDescription\n@\n@\n\n";
    // The closing @ follows r.text directly, so a text such as "a0 1\nX" ends with "X@": an added
    // line with no break.
    for (const Record& r : records) s += "\n\n" + r.number + "\nLog\n@\n@\nText\n@" + r.text + "@\n";
    // Every line was built with \n so that this one conversion covers all of them.
    return ToDiskText(s);
}

// Builds on CmsFixture's session, reports and work and archive paths; every test here works on the
// work file f.c.
class DamagedArchive : public CmsFixture {
protected:
    // Writes the text to f.c first, so the put stores exactly it; an empty revision leaves the
    // number to Put, and keep false removes f.c (see the branch test).
    PutRequest PutOf(const std::string& text, const std::string& revision = "", bool keep = true) {
        WriteWork("f.c", text);
        PutRequest put;
        put.work_file = "f.c";
        put.revision = revision;
        put.keep = keep;
        return put;
    }
    // The text of a revision as get writes it, or "<failed>".
    std::string Got(const std::string& revision) {
        GetRequest get;
        get.work_file = "f.c";
        get.revision = revision;
        get.output = "out.c";
        get.overwrite = true;
        return Get(session, get) ? ReadWork("out.c") : "<failed>";
    }
    // Rebuilds every revision's text from the archive on disk, keyed by number; a failed read or
    // walk marks the test failed but still returns what was gathered.
    std::map<std::string, std::string> EveryText() {
        CmsArchive a;
        a.path = Archive("f.c");
        EXPECT_TRUE(ReadArchiveFile(a).usable);
        std::map<std::string, std::string> texts;
        std::string message;
        EXPECT_TRUE(ForEveryRevision(a, [&](Revision* r, const LineList& lines) {
            texts[r->number] = JoinLines(lines);
            return true;
        }, message)) << message;
        return texts;
    }
};

TEST_F(DamagedArchive, TreesThatLeadBackOrMeetARevisionTwiceAreRefused) {
    struct Case {
        const char* name;
        std::string head;
        std::vector<Record> records;
        const char* problem;
    } cases[] = {
        {"next back to an earlier revision", "1.3",
         {{"1.3", "", "1.2", "a\n"}, {"1.2", "", "1.1", ""}, {"1.1", "", "1.3", ""}},
         "Revision 1.1 leads back to revision 1.3"},
        {"branch back to its own revision", "1.2",
         {{"1.2", "1.2.1.1", "", "a\n"}, {"1.2.1.1", "", "1.2", ""}},
         "Revision 1.2.1.1 leads back to revision 1.2"},
        {"own next", "1.2", {{"1.2", "", "1.2", "a\n"}}, "Revision 1.2 leads back to revision 1.2"},
        {"one branch in two lists", "1.2",
         {{"1.2", "1.1.1.1", "1.1", "a\n"}, {"1.1", "1.1.1.1", "", ""}, {"1.1.1.1", "", "", ""}},
         "Revision 1.1.1.1 is reached twice in the revision tree"},
        {"record that no walk meets", "1.2",
         {{"1.2", "", "", "a\n"}, {"1.1", "", "", ""}},
         "Revision 1.1 is not reached from the head"},
    };
    // Errors are cleared each round so that errors[0] belongs to this case.
    for (const Case& c : cases) {
        std::string bytes = ArchiveBytes(c.head, c.records);
        WriteBytes(Archive("f.c"), bytes);
        reports.errors.clear();
        // Put and get must both be refused. The archive bytes, the work file and the absence of
        // the _f.c_ semaphore show that nothing was written.
        EXPECT_FALSE(Put(session, PutOf("new\n"))) << c.name;
        ASSERT_FALSE(reports.errors.empty()) << c.name;
        EXPECT_EQ(reports.errors[0], std::string(c.problem) + " (" + Archive("f.c") + ")") << c.name;
        EXPECT_EQ(Got(c.records[0].number), "<failed>") << c.name;
        EXPECT_EQ(ReadBytes(Archive("f.c")), bytes) << c.name;
        EXPECT_EQ(ReadWork("f.c"), "new\n") << c.name;
        EXPECT_FALSE(FileExists(Archive("_f.c_"))) << c.name;  // later operations are not blocked
    }
}

TEST_F(DamagedArchive, PutOnAScriptWhoseAddedLineHasNoBreakStoresTheWorkingFile) {
    // 1.1 adds "X" without a line break before "a": its text is "Xa\nb\n", two lines.
    WriteBytes(Archive("f.c"), ArchiveBytes("1.2", {{"1.2", "", "1.1", "a\nb\n"}, {"1.1", "", "", "a0 1\nX"}}));
    ASSERT_EQ(Got("1.1"), "Xa\nb\n");
    ASSERT_TRUE(Put(session, PutOf("Xa\nb\nc\n", "1.1.1", false)));
    EXPECT_FALSE(FileExists(Work("f.c")));
    EXPECT_EQ(Got("1.1.1.1"), "Xa\nb\nc\n");
    ASSERT_TRUE(Put(session, PutOf("Xa\nc\n", "1.1.1")));
    EXPECT_EQ(Got("1.1.1.2"), "Xa\nc\n");
    EXPECT_EQ(Got("1.1"), "Xa\nb\n");
}

// The archive holds 1.1, so the refused put would have made 1.2.
TEST_F(DamagedArchive, PutIsRefusedWhenTheWorkingFileChangesMeanwhile) {
    ASSERT_TRUE(Put(session, PutOf("v1\n")));
    std::string before = ReadBytes(Archive("f.c"));
    auto clock = session.now;
    int calls = 0;
    // Wraps the clock so that its second call rewrites f.c, between put reading the file and put
    // checking the result.
    session.now = [&] {
        if (++calls == 2) WriteWork("f.c", "saved by the editor meanwhile\n");  // after put has read it
        return clock();
    };
    EXPECT_FALSE(Put(session, PutOf("v2\n", "", false)));
    // The plain clock is restored so that no later call rewrites f.c.
    session.now = clock;
    EXPECT_EQ(reports.errors.back(), "Revision 1.2 would not read back as f.c. " + Archive("f.c") + " unchanged.");
    EXPECT_EQ(ReadBytes(Archive("f.c")), before);
    EXPECT_EQ(ReadWork("f.c"), "saved by the editor meanwhile\n");
    EXPECT_FALSE(FileExists(Archive("_f.c_")));
}

TEST_F(DamagedArchive, DeletingKeepsEveryOtherRevision) {
    // Scripts whose added lines have no break, on the trunk and on a branch of 1.3.
    WriteBytes(Archive("f.c"), ArchiveBytes("1.4", {{"1.4", "", "1.3", "p\nq\n"},
                                                   {"1.3", "1.3.1.1", "1.2", "a0 1\nX"},
                                                   {"1.3.1.1", "", "1.3.1.2", "d2 1\na2 1\nr"},
                                                   {"1.3.1.2", "", "", "a1 1\ns\n"},
                                                   {"1.2", "", "1.1", "d1 1\na1 1\nY"},
                                                   {"1.1", "", "", "a1 1\nz\n"}}));
    std::map<std::string, std::string> texts = EveryText();
    ASSERT_EQ(texts["1.3.1.2"], "Xp\ns\nr");
    ChangeRequest rq;
    rq.work_file = "f.c";
    rq.remove = {"1.3.1.1"};
    ASSERT_EQ(ChangeArchive(session, rq), 0) << reports.errors.back();
    texts.erase("1.3.1.1");
    EXPECT_EQ(EveryText(), texts);
    // Removing the head 1.4 makes 1.3 the head, and its text must still rebuild to "Xp\nq\n".
    rq.remove = {"1.4"};
    ASSERT_EQ(ChangeArchive(session, rq), 0);
    texts.erase("1.4");
    EXPECT_EQ(EveryText(), texts);
    EXPECT_EQ(Got("1.3.1.2"), "Xp\ns\nr");
}

TEST_F(DamagedArchive, DeletingIsRefusedWhenARevisionCannotBeRebuilt) {
    std::string bytes = ArchiveBytes("1.3", {{"1.3", "", "1.2", "a\n"}, {"1.2", "", "1.1", "a1 1\nb\n"},
                                             {"1.1", "", "", "d9 1\n"}});
    WriteBytes(Archive("f.c"), bytes);
    ChangeRequest rq;
    rq.work_file = "f.c";
    rq.remove = {"1.3"};
    EXPECT_EQ(ChangeArchive(session, rq), 1);
    EXPECT_EQ(reports.errors.front(), "EOF during edit (revision 1.1). No revision deleted.");
    EXPECT_EQ(ReadBytes(Archive("f.c")), bytes);
}

TEST_F(DamagedArchive, GetWithLockThatCannotDecodeChangesNothing) {
    std::string bytes = ArchiveBytes("1.1", {{"1.1", "", "", "no uuencoded data here\n"}});
    // Nine characters, the length of "Binary 0;", are replaced in place, so the text stored is
    // read as encoded data that it is not.
    bytes.replace(bytes.find("Binary 0;"), 9, "Binary 1;");
    WriteBytes(Archive("pic.bmp"), bytes);
    GetRequest get;
    get.work_file = "pic.bmp";
    get.lock = true;
    EXPECT_FALSE(Get(session, get));
    EXPECT_EQ(reports.errors.back(), "Incorrect CMS file: Unexpected EOF");
    EXPECT_EQ(ReadBytes(Archive("pic.bmp")), bytes);  // no lock stored for a get that failed
}

}  // namespace
