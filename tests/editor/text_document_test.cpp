/*
 * Tests the text document module: a list of documents kept sorted by name and looked up without
 * regard to case, each document holding its lines in a circle behind a head line, loaded from
 * files and saved back to them. Most tests open files through the fixture's Open, which finds or
 * creates the document, loads it and records it once, so the destructor frees each document a
 * single time and resets the global editor flags and document hooks that some tests change.
 * Errors, questions and notices go to RecordedReports, whose queued answers decide each question;
 * a question asked with nothing queued acts as No, as every refused save here shows. Saved files
 * are checked by reading their bytes back from disk.
 */
#include "editor/text_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "editor/safe_file.h"
#include "tests/editor/temp_dir.h"
#include "tests/support/recorded_reports.h"

namespace {

// Each line is copied by its stored length rather than up to a NUL, so lines holding NUL bytes
// compare whole; the walk ends when NextLine returns null after the last line.
std::vector<std::string> Lines(const TextDocument* doc) {
    std::vector<std::string> out;
    for (TextLine* l = FirstLine(doc); l; l = NextLine(doc, l)) out.emplace_back(l->text, static_cast<size_t>(l->length));
    return out;
}

struct DocumentTest : ::testing::Test {
    TempDir dir;
    RecordedReports reports;
    std::vector<TextDocument*> opened;
    // FindDocument with true creates the document when no document has the name yet.
    TextDocument* Open(const std::string& path) {
        TextDocument* doc = FindDocument(path.c_str(), true);
        LoadDocument(doc, path.c_str());
        // A file opened twice gives the same document, so it is recorded only once and the
        // destructor never frees it twice.
        if (std::find(opened.begin(), opened.end(), doc) == opened.end()) opened.push_back(doc);
        return doc;
    }
    // Resetting g_editor_flags and g_document_hooks here keeps a backup flag or a time-stamp hook
    // set by one test from changing the saves of the next.
    ~DocumentTest() override {
        for (TextDocument* d : opened) FreeDocument(d);
        g_editor_flags = 0;
        g_document_hooks = DocumentHooks{};
    }
};

// One file is one document, whatever case its name is written in.
TEST_F(DocumentTest, ListIsSortedByNameAndFindsNamesWithoutRegardToCase) {
    // The documents are created in the order b, a, c, so opened[0] is b.c and opened[1] is a.c;
    // the walk below shows that the list is sorted regardless.
    for (const char* n : {"b.c", "a.c", "c.c"}) opened.push_back(FindDocument(n, true));
    // Asking with create set for "B.c" returns the existing b.c instead of adding a second
    // document.
    EXPECT_EQ(FindDocument("B.c", true), opened[0]);
    std::vector<std::string> names;
    for (TextDocument* d = FirstDocument(); d; d = d->next) names.emplace_back(d->name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.c", "b.c", "c.c"}));
    EXPECT_EQ(FindDocument("A.C", false), opened[1]);
    EXPECT_EQ(FindDocument("d.c", false), nullptr);
    // A 200-character name is refused with null and one error, and that error is the only one
    // counted below.
    EXPECT_EQ(FindDocument(std::string(200, 'n').c_str(), true), nullptr);
    EXPECT_EQ(reports.errors.size(), 1u);  // the name that does not fit
}

// doc->lines is the head line and holds no text: FirstLine is null while the document is empty,
// and the last line's next points back at the head.
TEST_F(DocumentTest, LinesFormACircleBehindTheHead) {
    TextDocument* doc = FindDocument("mem", true);
    opened.push_back(doc);
    EXPECT_EQ(FirstLine(doc), nullptr);
    TextLine* one = InsertLineAfter(doc, doc->lines, "one", 3);
    TextLine* three = InsertLineAfter(doc, one, "three", 5);
    // Inserting after "one" while "three" already follows it puts "two" between them, so the order
    // comes from the links rather than from the order of the calls.
    InsertLineAfter(doc, one, "two", 3);
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(doc->line_count, 3);
    EXPECT_EQ(three->next, doc->lines);
    EXPECT_EQ(doc->lines->previous, three);
    // The buffer is larger than the text: 3 bytes get a capacity of 16 here, and 40 bytes get 48
    // below.
    EXPECT_EQ(one->capacity, 16);
    EXPECT_EQ(LineNumber(doc, three), 3);
    EXPECT_EQ(LineAt(doc, 2)->text, std::string("two"));

    // The caret is put on the line before it grows, to check that when ReplaceLineText returns a
    // different line the document's caret pointer follows it rather than staying on the old one.
    doc->caret_line = three;
    std::string longer(40, 'x');
    TextLine* moved = ReplaceLineText(doc, three, longer.c_str(), 40);
    EXPECT_EQ(moved->capacity, 48);
    EXPECT_EQ(doc->caret_line, moved);
    EXPECT_EQ(LastLine(doc), moved);
    // The second line, "two", goes, and line_count drops from 3 to 2.
    DeleteLine(doc, LineAt(doc, 2));
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"one", longer}));
    EXPECT_EQ(doc->line_count, 2);
}

// CR LF and LF ends load into the same lines; a CR before a CR LF end is the line's own,
// so that a file saved with CR LF gives back its bytes.
TEST_F(DocumentTest, LineEndsLoadAndSaveBack) {
    // Each case gives the bytes on disk, the lines expected after loading and the bytes a save
    // writes. Saves end every line with CR LF, so an LF file comes back as CR LF; only the final
    // CR LF or LF ends a line, so "x\r\r\r\n" loads as the line "x\r\r" and saves back unchanged.
    const struct {
        const char* bytes;
        std::vector<std::string> lines;
        const char* saved;
    } cases[] = {
        {"int a;\r\n\r\nint b;\r\n", {"int a;", "", "int b;"}, "int a;\r\n\r\nint b;\r\n"},
        {"int a;\n\nint b;\n", {"int a;", "", "int b;"}, "int a;\r\n\r\nint b;\r\n"},
        {"int a;\r\r\n\r\r\nint b;\r\r\n", {"int a;\r", "\r", "int b;\r"}, "int a;\r\r\n\r\r\nint b;\r\r\n"},
        {"x\r\r\r\ny\rz\r\n", {"x\r\r", "y\rz"}, "x\r\r\r\ny\rz\r\n"},
    };
    // Every case writes the same file name, so Open finds the same document and loads the new
    // bytes into it.
    for (const auto& c : cases) {
        std::string path = dir.Write("ends.c", c.bytes);
        TextDocument* doc = Open(path);
        EXPECT_EQ(Lines(doc), c.lines) << c.bytes;
        // A fresh load leaves neither the modified nor the incomplete flag set and records the
        // file's time.
        EXPECT_EQ(doc->flags & (kDocModified | kDocIncomplete), 0);
        EXPECT_NE(doc->file_time, 0);
        MarkModified(doc);
        ASSERT_TRUE(SaveDocument(doc));
        EXPECT_EQ(TempDir::Read(path), c.saved);
    }
    EXPECT_TRUE(reports.Quiet());
}

// Any file of CR LF lines without over-long lines or trailing blanks comes back byte for
// byte from a load and a save, with CRs and NULs anywhere in its lines.
TEST_F(DocumentTest, RandomCrLfFilesRoundTrip) {
    // The fixed seed 17 gives the same 200 files on every run, so a failing round number names the
    // same input again.
    std::mt19937 random(17);
    // The alphabet mixes CRs that are not line ends, NUL bytes, tabs, blanks and a brace into the
    // lines.
    const char alphabet[] = {'a', 'b', '\r', '\0', '\t', ' ', '}'};
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        int lines = static_cast<int>(random() % 40);
        for (int i = 0; i < lines; ++i) {
            // Rounds 0, 10, 20 and so on draw lengths of up to 496, just under the 497 characters
            // a line keeps uncut in the truncation test below; the other rounds stay under 12.
            size_t length = random() % (round % 10 == 0 ? 497 : 12);
            std::string line;
            for (size_t k = 0; k < length; ++k) line += alphabet[random() % sizeof alphabet];
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
            // Trailing blanks and tabs were stripped just above because a save removes them, so
            // only such lines can come back byte for byte.
            bytes += line + "\r\n";
        }
        std::string path = dir.Write("random.c", bytes);
        TextDocument* doc = Open(path);
        MarkModified(doc);
        ASSERT_TRUE(SaveDocument(doc));
        ASSERT_EQ(TempDir::Read(path), bytes) << "round " << round;
    }
    EXPECT_TRUE(reports.Quiet());
}

TEST_F(DocumentTest, CrLfFileRoundTripsByteForByte) {
    // The 497-character line is the longest that loads without being cut.
    std::string bytes = "#include <stdio.h>\r\n\r\n\tint x;\r\nchar c = '\\0';\r\n" + std::string(497, 'q') + "\r\n";
    // The explicit length of 12 keeps the embedded NUL and everything after it, which a plain
    // string literal would stop at.
    bytes += std::string("nul\0inside\r\n", 12);
    std::string path = dir.Write("round.c", bytes);
    TextDocument* doc = Open(path);
    MarkModified(doc);
    ASSERT_TRUE(SaveDocument(doc));
    EXPECT_EQ(TempDir::Read(path), bytes);
    // A successful save clears the modified state.
    EXPECT_FALSE(IsModified(doc));
    EXPECT_TRUE(reports.Quiet());
}

TEST_F(DocumentTest, SaveTrimsLineEndsAndEndsEveryLine) {
    // The file ends in a line without an end, and two lines end in blanks and tabs, one of them
    // having nothing else.
    std::string path = dir.Write("trim.c", "a  \t\nb\r\n \t\nlast");
    TextDocument* doc = Open(path);
    doc->caret_line = FirstLine(doc);
    doc->caret_column = 3;
    MarkModified(doc);
    ASSERT_TRUE(SaveDocument(doc));
    // Trailing blanks and tabs are removed, the line of only blanks becomes empty, and the last
    // line gets its CR LF.
    EXPECT_EQ(TempDir::Read(path), "a\r\nb\r\n\r\nlast\r\n");
    // The caret at column 3 of "a  \t" is pulled back to 1, the end of the trimmed line "a".
    EXPECT_EQ(doc->caret_column, 1);
    // The stored time is that of the file just written, which is why the document's own save is
    // not taken for an outside change in a later test.
    EXPECT_EQ(doc->file_time, FileTimeOf(path.c_str()));
}

TEST_F(DocumentTest, CutLinesAreReportedAndSavingAsksFirst) {
    std::string original = std::string(600, 'w') + "\n";
    std::string path = dir.Write("long.c", original);
    TextDocument* doc = Open(path);
    // 600 characters load as two lines of 497 and 103, and one error counts the cut lines.
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{std::string(497, 'w'), std::string(103, 'w')}));
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0], path + ":\n1 lines longuer than 500 characters were truncated");
    EXPECT_TRUE(doc->flags & kDocIncomplete);
    MarkModified(doc);
    // No answer is queued, so the save is refused, leaving the file unchanged and the document
    // still modified.
    EXPECT_FALSE(SaveDocument(doc));  // answered No
    EXPECT_EQ(reports.questions.back(), "File contains truncated lines\nSave anyway?");
    EXPECT_EQ(TempDir::Read(path), original);
    EXPECT_TRUE(IsModified(doc));
    // With Yes queued the save goes ahead and the incomplete flag is cleared.
    reports.answers.push_back(AskAnswer::Yes);
    EXPECT_TRUE(SaveDocument(doc));
    EXPECT_FALSE(doc->flags & kDocIncomplete);
}

TEST(BackupName, FollowsTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"prog.c", "prog.~c"},          {"main.cpp", "main.~cp"},    {"README", "README.~"},
        {"c:\\src.v2\\make", "c:\\src.v2\\make.~"}, {"a/b.d/x.h", "a/b.d/x.~h"}, {"x.", "x.~"},
        {"archive.tar.gz", "archive.tar.~gz"},
    };
    // BackupName puts '~' after the last dot of the file name and keeps at most two extension
    // characters, so "cpp" gives "~cp"; a dot in a directory name does not count, and a name
    // without an extension gets ".~".
    for (auto [name, backup] : cases) EXPECT_EQ(BackupName(name), backup) << name;
}

TEST_F(DocumentTest, BackupKeepsThePreviousFile) {
    std::string path = dir.Write("keep.c", "old\r\n");
    dir.Write("keep.~c", "older backup\r\n");
    // With kEditorKeepBackup set, the file's content from before the save replaces the older
    // backup.
    g_editor_flags = kEditorKeepBackup;
    TextDocument* doc = Open(path);
    ReplaceLineText(doc, FirstLine(doc), "new", 3);
    MarkModified(doc);
    ASSERT_TRUE(SaveDocument(doc));
    EXPECT_EQ(TempDir::Read(path), "new\r\n");
    EXPECT_EQ(TempDir::Read(dir.path + "/keep.~c"), "old\r\n");
}

// A save that cannot complete leaves the old file and its content, and keeps flag 2.
TEST_F(DocumentTest, FailedSaveKeepsTheOldFile) {
    std::string path = dir.Write("safe.c", "precious\r\n");
    TextDocument* doc = Open(path);
    ReplaceLineText(doc, FirstLine(doc), "changed", 7);
    MarkModified(doc);

    // A directory already at path + "~tmp" makes the save fail while the file keeps its old
    // content, so the new text is written to that temporary name before the file is replaced.
    std::filesystem::create_directory(path + "~tmp");  // the temporary file cannot be made
    EXPECT_FALSE(SaveDocument(doc));
    EXPECT_EQ(reports.errors.back(), "Impossible to open " + path + " for writing!");
    EXPECT_EQ(TempDir::Read(path), "precious\r\n");
    EXPECT_TRUE(IsModified(doc));
    std::filesystem::remove(path + "~tmp");

    // A read-only target fails with the same error and keeps its content.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);  // a read-only target
    EXPECT_FALSE(SaveDocument(doc));
    EXPECT_EQ(reports.errors.back(), "Impossible to open " + path + " for writing!");
    EXPECT_EQ(TempDir::Read(path), "precious\r\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // With a 5000-character name both WriteDocument and SaveDocumentAs fail, and the document
    // keeps its old name.
    std::string too_long = dir.path + "/" + std::string(5000, 'p') + ".c";
    EXPECT_FALSE(WriteDocument(doc, too_long.c_str()));
    EXPECT_FALSE(SaveDocumentAs(doc, too_long.c_str()));
    EXPECT_STREQ(doc->name, path.c_str());

    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The block runs only where the read-only directory really refuses the probe file, since some
    // accounts can write there regardless of permissions.
    if (TempDir::Read(path).size() && !std::filesystem::exists(dir.Write("probe", "x"))) {
        reports.errors.clear();
        EXPECT_FALSE(SaveDocument(doc));
        EXPECT_EQ(reports.errors.size(), 1u);
        EXPECT_EQ(TempDir::Read(path), "precious\r\n");
    }
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all);
    // Once the permissions are restored, the same document saves, and no temporary file is left
    // behind.
    EXPECT_TRUE(SaveDocument(doc));
    EXPECT_EQ(TempDir::Read(path), "changed\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + "~tmp"));
}

// Returns the sorted file names of one directory, without descending into subdirectories.
std::vector<std::string> Listing(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A project stores names upper-cased: saving "MAIN.C" writes main.c as it is on disk, and
// its backup main.~c beside it; on a case-sensitive file system no second file appears.
TEST_F(DocumentTest, SaveWritesTheFileUnderItsNameOnDisk) {
    std::filesystem::create_directory(dir.path + "/Src");
    std::string path = dir.Write("Src/main.c", "old\r\n");
    dir.Write("Src/MAIN.~C", "stale backup\r\n");
    g_editor_flags = kEditorKeepBackup;
    // The upper-case path still loads "old" from Src/main.c, so the path is matched to the names
    // on disk without regard to case.
    TextDocument* doc = Open(dir.path + "/SRC/MAIN.C");
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"old"}));
    ReplaceLineText(doc, FirstLine(doc), "new", 3);
    MarkModified(doc);
    ASSERT_TRUE(SaveDocument(doc));
    // Only two names remain: main.c keeps its spelling and the old backup MAIN.~C takes the
    // previous content, so neither file gets a second spelling.
    EXPECT_EQ(Listing(dir.path + "/Src"), (std::vector<std::string>{"MAIN.~C", "main.c"}));
    EXPECT_EQ(TempDir::Read(path), "new\r\n");
    EXPECT_EQ(TempDir::Read(dir.path + "/Src/MAIN.~C"), "old\r\n");
    EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"Src"}));
    EXPECT_TRUE(reports.Quiet());
}

// Another program wrote the file after it was read: the save asks before overwriting it.
TEST_F(DocumentTest, SaveAsksBeforeOverwritingAnOutsideChange) {
    std::string path = dir.Write("util.c", "mine\r\n");
    TextDocument* doc = Open(path);
    ReplaceLineText(doc, FirstLine(doc), "edited", 6);
    MarkModified(doc);
    dir.Write("util.c", "theirs\r\n");
    // The modification time is moved 5 seconds ahead so that the outside write differs from the
    // stored time even on a file system with a coarse clock.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_FALSE(SaveDocument(doc));  // answered No
    EXPECT_EQ(reports.questions.back(), path + " has been changed by another program since it was read.\nOverwrite it?");
    EXPECT_EQ(TempDir::Read(path), "theirs\r\n");
    EXPECT_TRUE(IsModified(doc));
    // Answering No at activation does not let the save go through silently: the next save asks
    // again.
    CheckForExternalChanges(nullptr);  // asked at activation too, answered No: still asked at the save
    EXPECT_EQ(reports.questions.back(), "File " + path + " has been changed. Reload from disk?");
    EXPECT_FALSE(SaveDocument(doc));
    EXPECT_EQ(TempDir::Read(path), "theirs\r\n");
    reports.answers.push_back(AskAnswer::Yes);
    ASSERT_TRUE(SaveDocument(doc));
    EXPECT_EQ(TempDir::Read(path), "edited\r\n");
    size_t asked = reports.questions.size();
    MarkModified(doc);
    // After the document's own save, a further save asks nothing.
    ASSERT_TRUE(SaveDocument(doc));  // its own save is no outside change
    EXPECT_EQ(reports.questions.size(), asked);
}

// A file that is there but cannot be read is never saved over; Save as elsewhere is allowed.
TEST_F(DocumentTest, UnreadableFileIsNeverSavedOver) {
    std::string path = dir.path + "/locked.c";
    // A directory at the file's path can be opened but never read.
    std::filesystem::create_directory(path);  // opens, but every read fails
    TextDocument* doc = Open(path);
    // The load sets kDocUnreadable and reports one error.
    EXPECT_TRUE(doc->flags & kDocUnreadable);
    ASSERT_EQ(reports.errors.size(), 1u);
    InsertLineAfter(doc, doc->lines, "typed", 5);
    MarkModified(doc);
    EXPECT_FALSE(SaveDocument(doc));
    EXPECT_EQ(reports.errors.back(), path + " could not be read: it is not saved over.\nSave the text under another name.");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(IsModified(doc));
    std::vector<std::string> not_saved;
    // SaveAllModified returns false and lists the path of the document it could not save.
    EXPECT_FALSE(SaveAllModified(&not_saved));
    EXPECT_EQ(not_saved, (std::vector<std::string>{path}));
    std::string elsewhere = dir.path + "/copy.c";
    ASSERT_TRUE(SaveDocumentAs(doc, elsewhere.c_str()));
    EXPECT_EQ(TempDir::Read(elsewhere), "typed\r\n");
    // A save under another name succeeds and clears kDocUnreadable.
    EXPECT_FALSE(doc->flags & kDocUnreadable);
}

// The saved file keeps the permissions of the file it replaces.
TEST_F(DocumentTest, SaveKeepsThePermissions) {
    namespace fs = std::filesystem;
    std::string path = dir.Write("mode.c", "x\r\n");
    // Owner read and write plus group read are set before loading, and after the save the
    // permissions must match them exactly.
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, mode);
    TextDocument* doc = Open(path);
    MarkModified(doc);
    ASSERT_TRUE(SaveDocument(doc));
    EXPECT_EQ(fs::status(path).permissions(), mode);
}

// StampTimeLine writes year.month.day.hour.minute.second without leading zeros after the colon; a
// wider field is padded with blanks up to its closing '$', and a narrower one makes the line
// longer. The line is passed by address so that it can be replaced when it grows.
TEST_F(DocumentTest, TimeStampFillsTheFieldUpToTheDollar) {
    TextDocument* doc = FindDocument("stamp.c", true);
    opened.push_back(doc);
    const std::pair<std::string, std::string> cases[] = {
        {"static char *_CMSID = \"$Date:                      $\";",
         "static char *_CMSID = \"$Date:2026.1.2.3.4.5        $\";"},
        {"x $D:$ y", "x $D:2026.1.2.3.4.5$ y"},  // a short field grows
    };
    for (const auto& [before, after] : cases) {
        // Each case is inserted after the head line and becomes the first line.
        TextLine* line = InsertLineAfter(doc, doc->lines, before.c_str(), static_cast<int>(before.size()));
        ASSERT_TRUE(StampTimeLine(doc, &line, 2026, 1, 2, 3, 4, 5));
        EXPECT_EQ(std::string(line->text, static_cast<size_t>(line->length)), after);
    }
    TextLine* none = InsertLineAfter(doc, doc->lines, "no field", 8);
    // A line without a field is left alone and returns false.
    EXPECT_FALSE(StampTimeLine(doc, &none, 2026, 1, 2, 3, 4, 5));
}

TEST_F(DocumentTest, SaveStampsTheTimeStampLine) {
    std::string path = dir.Write("cms.c", "static char *_CMSID = \"$Date:                      $\";\r\nint x;\r\n");
    // The hook chooses the line to stamp, here the first line; the fixture's destructor clears it.
    g_document_hooks.find_time_stamp_line = [](TextDocument* d) { return FirstLine(d); };
    TextDocument* doc = Open(path);
    MarkModified(doc);
    ASSERT_TRUE(SaveDocument(doc));
    EXPECT_TRUE(doc->flags & kDocTimeStamp);
    std::string saved = TempDir::Read(path);
    // The blank field has been filled with the time of the save.
    EXPECT_EQ(saved.find("$Date:                      $"), std::string::npos);
    // The first CR LF sits at the same offset as in the unfilled line, so the stamp fitted inside
    // the field without changing the line's length.
    EXPECT_EQ(saved.find("\r\n"), std::string("static char *_CMSID = \"$Date:                      $\";").size());
}

TEST_F(DocumentTest, MissingFileGivesAnEmptyDocumentThatSavingCreates) {
    std::string path = dir.path + "/new.c";
    TextDocument* doc = Open(path);
    // A missing file gives zero lines and no report.
    EXPECT_EQ(doc->line_count, 0);
    EXPECT_TRUE(reports.Quiet());
    InsertLineAfter(doc, doc->lines, "made", 4);
    MarkModified(doc);
    ASSERT_TRUE(SaveDocument(doc));
    // The first save creates the file.
    EXPECT_EQ(TempDir::Read(path), "made\r\n");
}

TEST_F(DocumentTest, ReloadKeepsTheCaretAndExternalChangesAsk) {
    std::string path = dir.Write("disk.c", "1\n2\n3\n");
    TextDocument* doc = Open(path);
    doc->caret_line = LineAt(doc, 2);
    doc->caret_column = 1;
    dir.Write("disk.c", "one\ntwo\nthree\nfour\n");
    // The time is moved ahead so that the rewrite counts as an outside change.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));

    // static so that the captureless lambda below can count without capturing; it is reset because
    // a static keeps its value between runs of the test.
    static int activated;
    activated = 0;
    CheckForExternalChanges([](TextDocument*) { ++activated; });  // answered No
    EXPECT_EQ(reports.questions.back(), "File " + path + " has been changed. Reload from disk?");
    // The answer is No, so the document is neither reloaded nor activated.
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(doc->line_count, 3);
    size_t asked = reports.questions.size();
    CheckForExternalChanges(nullptr);  // the new time was stored: not asked again
    EXPECT_EQ(reports.questions.size(), asked);

    MarkModified(doc);
    // A modified document asks before reloading, and with nothing queued the reload is refused.
    ASSERT_FALSE(ReloadDocument(doc, true));  // changes are not thrown away without asking
    EXPECT_EQ(reports.questions.back(), "Discard changes and reload?");
    EXPECT_EQ(doc->line_count, 3);
    reports.answers.push_back(AskAnswer::Yes);
    ASSERT_TRUE(ReloadDocument(doc, true));
    EXPECT_EQ(Lines(doc), (std::vector<std::string>{"one", "two", "three", "four"}));
    // After the reload the caret keeps its line number, 2, and its column, 1, on the new lines.
    EXPECT_EQ(LineNumber(doc, doc->caret_line), 2);
    EXPECT_EQ(doc->caret_column, 1);
    EXPECT_FALSE(IsModified(doc));
    asked = reports.questions.size();
    // An unmodified document reloads without asking.
    ASSERT_TRUE(ReloadDocument(doc, true));  // nothing to lose: no question
    EXPECT_EQ(reports.questions.size(), asked);

    std::filesystem::remove(path);
    CheckForExternalChanges(nullptr);  // deleted files are not reported
    EXPECT_EQ(reports.questions.size(), asked);

    doc->flags |= kDocInternal;
    // A document flagged internal is not reloaded, and a notice says so.
    EXPECT_FALSE(ReloadDocument(doc, false));
    EXPECT_EQ(reports.informs.back(), "Internal buffer");
}

TEST_F(DocumentTest, SaveAsRefusesAnotherDocumentsName) {
    TextDocument* a = Open(dir.Write("a.c", "a\n"));
    TextDocument* b = Open(dir.Write("b.c", "b\n"));
    // The name of another open document is refused with a notice.
    EXPECT_FALSE(SaveDocumentAs(a, b->name));
    EXPECT_EQ(reports.informs.back(), "Name already used");
    a->flags |= kDocInternal;
    std::string target = dir.path + "/z.c";
    ASSERT_TRUE(SaveDocumentAs(a, target.c_str()));
    EXPECT_EQ(TempDir::Read(target), "a\r\n");
    // Saving under a new name clears kDocInternal.
    EXPECT_FALSE(a->flags & kDocInternal);
    // The document is moved to its sorted place for the new name, which is after b.c, so it is
    // last.
    EXPECT_EQ(a->next, nullptr);  // moved to its place in the list
}

TEST_F(DocumentTest, RecentlyReadKeepsTheLastEight) {
    // Ten files r0 to r9 are read, then r5 again: eight remain, the oldest being r2, and r5 moves
    // to the newest place instead of being added a second time.
    for (int i = 0; i < 10; ++i) Open(dir.Write("r" + std::to_string(i), ""));
    Open(dir.path + "/r5");
    ASSERT_EQ(RecentlyReadCount(), 8);
    EXPECT_EQ(RecentlyRead(0), dir.path + "/r2");
    EXPECT_EQ(RecentlyRead(7), dir.path + "/r5");
}

}  // namespace
