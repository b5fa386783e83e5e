#include <gtest/gtest.h>

#include "cms/archive.h"
#include "cms/project_revisions.h"
#include "cms/revision_ops.h"
#include "cms/revision_text.h"
#include "tests/cms/cms_fixture.h"

namespace {

class ProjectRevisions : public CmsFixture {
protected:
    void PutText(const std::string& name, const std::string& text) {
        WriteWork(name, text);
        PutRequest put;
        put.work_file = name;
        put.keep = true;
        ASSERT_TRUE(Put(session, put)) << name;
    }
};

TEST_F(ProjectRevisions, NewestRevisionIsReadFromTheHeadLine) {
    PutText("a.c", "1\n");
    PutText("a.c", "2\n");
    std::string number, message;
    ASSERT_TRUE(NewestRevision(Archive("a.c"), number, message)) << message;
    EXPECT_EQ(number, "1.2");
    WriteBytes(Archive("b.c"), ToDiskText(std::string(kCmsSignature) + "Locks   ;\n"));
    EXPECT_FALSE(NewestRevision(Archive("b.c"), number, message));
    EXPECT_EQ(message, "Missing signature");
    WriteBytes(Archive("c.c"), "This is a CMS file. Do NOT edit?\r\nHead     1.1;\r\n");
    EXPECT_FALSE(NewestRevision(Archive("c.c"), number, message));
    EXPECT_EQ(message, "Incorrect signature in file " + Archive("c.c"));
}

TEST_F(ProjectRevisions, ReleaseGetsEachModuleAtItsRevisionAndAsksOnFailure) {
    PutText("a.c", "a1\n");
    PutText("a.c", "a2\n");
    PutText("b.c", "b1\n");
    Release r;
    r.files = {"a.c,1.1", "b.c,1.7.1.1", "b.c,1.1"};
    reports.answers = {AskAnswer::Yes};
    EXPECT_EQ(GetRelease(session, r), 2);
    EXPECT_EQ(ReadWork("a.c"), "a1\n");
    EXPECT_EQ(reports.questions, std::vector<std::string>{"Error getting b.c. Continue?"});
    reports.questions.clear();
    EXPECT_EQ(GetRelease(session, r), 1);  // declined: the rest is left
    EXPECT_EQ(reports.questions.size(), 1u);
}

TEST_F(ProjectRevisions, ModulesNeedingUpdateAreFoundPutAndGotElsewhere) {
    PutText("same.c", "s\n");
    PutText("changed.c", "c1\n");
    WriteWork("changed.c", "c2\n");
    WriteWork("new.c", "n\n");
    std::vector<std::string> modules = {"same.c", "changed.c", "new.c"}, seen;
    bool stopped = true;
    std::vector<std::string> found =
        ModulesNeedingUpdate(session, modules, [&](const std::string& m) { seen.push_back(m); }, stopped);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(found, (std::vector<std::string>{"changed.c", "new.c"}));
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(PutModules(session, found), 2);
    EXPECT_TRUE(ModulesNeedingUpdate(session, modules, nullptr, stopped).empty());
    EXPECT_EQ(ReadWork("changed.c"), "c2\n");  // kept

    std::filesystem::create_directories(root / "copy");
    EXPECT_EQ(GetAllModules(session, {"changed.c", "new.c"}, (root / "copy").string()), 2);
    std::string text;
    ASSERT_TRUE(ReadTextFile((root / "copy" / "changed.c").string(), text));
    EXPECT_EQ(text, "c2\n");

    std::filesystem::remove(Work("new.c"));
    EXPECT_TRUE(ModulesNeedingUpdate(session, modules, nullptr, stopped).empty());
    EXPECT_TRUE(stopped);
    EXPECT_EQ(reports.questions.back(), "File new.c doesn't exist. Continue?");
}

}  // namespace

namespace {

TEST_F(ProjectRevisions, ARevisionsTextIsReadWithoutChangingTheArchiveAndGotUnderItsOwnName) {
    PutText("a.c", "a1\n");
    PutText("a.c", "a2\n");
    std::string before = ReadBytes(Archive("a.c")), log = ReadBytes(Archive("LOGFILE.LOG")), text;
    ASSERT_TRUE(ReadRevisionText(session, "a.c", "1.1", text));
    EXPECT_EQ(text, "a1\n");
    ASSERT_TRUE(ReadRevisionText(session, "a.c", "", text));
    EXPECT_EQ(text, "a2\n");
    EXPECT_EQ(ReadBytes(Archive("a.c")), before);
    EXPECT_EQ(ReadBytes(Archive("LOGFILE.LOG")), log);
    EXPECT_FALSE(ReadRevisionText(session, "a.c", "1.1.1.1", text));
    EXPECT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(RevisionFileName("hello.c", "1.2"), "hello_1.2.c");
    EXPECT_EQ(RevisionFileName("Makefile", "1.3.1.1"), "Makefile_1.3.1.1");
}

}  // namespace
