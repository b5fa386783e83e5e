/*
 * Checks how a project's releases are stored and read back. The memory store fixture lets
 * SaveProject and LoadProject run without a registry, and ReadString then inspects the raw values
 * they wrote. The tests show three things: a long description is split into numbered pieces,
 * releases survive export to .prj text and import under another directory, and a project without
 * releases writes no release values. The helpers that format a release's module lines and split
 * its file entries are checked on their own.
 */
#include <gtest/gtest.h>

#include "config/store.h"
#include "project/prj_file.h"
#include "project/project.h"
#include "project/releases.h"
#include "tests/config/memory_store_fixture.h"

namespace {

using Releases = MemoryStoreTest;

// The description cycles through a to z, so each stored piece has distinct text. Files are
// "module,revision" entries.
Release Sample(size_t description_length) {
    Release r;
    r.name = "beta";
    r.author = "alice";
    r.date = "2026.12.13.6.1.2";
    for (size_t i = 0; i < description_length; ++i) r.description += char('a' + i % 26);
    r.files = {"HELLO.C,1.4", "UTIL.C,1.2.1.1"};
    return r;
}

TEST_F(Releases, LongDescriptionsAreStoredInPiecesAndReadBackWhole) {
    Project p;
    p.name = "hello";
    p.releases = {Sample(1200), Sample(0)};
    p.releases[1].name = "empty";
    ASSERT_TRUE(SaveProjectSettings(p));
    ASSERT_TRUE(SaveProject(p, 1 | 2));

    ASSERT_TRUE(OpenStore("hello", false));
    std::string value;
    const std::pair<const char*, size_t> pieces[] = {
        {"Release1Description1", 511}, {"Release1Description2", 511}, {"Release1Description3", 178}};
    for (const auto& [name, size] : pieces) {
        ASSERT_TRUE(ReadString(name, value)) << name;
        EXPECT_EQ(value.size(), size) << name;
    }
    EXPECT_FALSE(ReadString("Release1Description4", value));
    const std::pair<const char*, const char*> values[] = {
        {"ReleasesListLen", "2"},        {"Release1", "beta"},         {"Release1Author", "alice"},
        {"Release1DescriptionLen", "1200"}, {"Release1Date", "2026.12.13.6.1.2"}, {"Release1FileListLen", "2"},
        {"Release1File1", "HELLO.C,1.4"}, {"Release1File2", "UTIL.C,1.2.1.1"}, {"Release2DescriptionLen", "0"},
    };
    for (const auto& [name, text] : values) {
        ASSERT_TRUE(ReadString(name, value)) << name;
        EXPECT_EQ(value, text) << name;
    }
    CloseStore();

    Project back;
    ASSERT_TRUE(LoadProject("hello", back));
    ASSERT_EQ(back.releases.size(), 2u);
    EXPECT_EQ(back.releases[0].description, p.releases[0].description);
    EXPECT_EQ(back.releases[0].files, p.releases[0].files);
    EXPECT_EQ(back.releases[1].name, "empty");
    EXPECT_EQ(back.releases[1].description, "");

    // Exported with the project and imported elsewhere, the releases come back whole.
    std::string text;
    ASSERT_TRUE(ExportProjectText("hello", text));
    PrjFile prj;
    ASSERT_TRUE(ParsePrjFile(text, "hello.prj", prj));
    // The store is emptied before the import, so the releases loaded afterwards can only come from
    // the parsed text. The compiler root is then stored again in the emptied store before
    // importing.
    ClearMemoryStore();
    ASSERT_TRUE(StoreCompilerRoot("C:\\rmc"));
    ASSERT_TRUE(ImportPrjFile(prj, "D:\\ELSEWHERE", {}));
    Project imported;
    ASSERT_TRUE(LoadProject("hello", imported));
    ASSERT_EQ(imported.releases.size(), 2u);
    EXPECT_EQ(imported.releases[0].description, p.releases[0].description);
    EXPECT_EQ(imported.releases[0].files, p.releases[0].files);
}

TEST_F(Releases, AProjectWithoutReleasesWritesNone) {
    Project p;
    p.name = "plain";
    ASSERT_TRUE(SaveProjectSettings(p));
    ASSERT_TRUE(SaveProject(p, 2));
    ASSERT_TRUE(OpenStore("plain", false));
    std::string value;
    EXPECT_FALSE(ReadString("ReleasesListLen", value));
    CloseStore();
}

TEST(ReleaseLines, ModuleLinesAndTheirFileEntries) {
    // ModuleLine pads the module name so the revision follows at a fixed position, and a true flag
    // appends " *". ReleaseEntryOfLine drops the padding and the mark and joins the two parts with
    // a comma. SplitReleaseEntry fails on an entry without a comma.
    EXPECT_EQ(ModuleLine("HELLO.C", "1.4", false), "HELLO.C                        1.4");
    EXPECT_EQ(ModuleLine("HELLO.C", "1.2", true), "HELLO.C                        1.2 *");
    EXPECT_EQ(ReleaseEntryOfLine(ModuleLine("HELLO.C", "1.4", false)), "HELLO.C,1.4");
    EXPECT_EQ(ReleaseEntryOfLine(ModuleLine("HELLO.C", "1.2.1.1", true)), "HELLO.C,1.2.1.1");
    std::string module, revision;
    ASSERT_TRUE(SplitReleaseEntry("UTIL.C,1.3", module, revision));
    EXPECT_EQ(module, "UTIL.C");
    EXPECT_EQ(revision, "1.3");
    EXPECT_FALSE(SplitReleaseEntry("UTIL.C", module, revision));
}

}  // namespace
