/*
 * Tests the directory search end to end over a small tree built in a temporary directory for each
 * test. PrepareGrep turns GrepParameters into a GrepSearch, RunGrep walks the files and fills a
 * GrepResult, and FinishGrep builds the summary and the status report from that result. Each
 * GrepTree test gets its own root, named from the process id and the test name, which SetUp
 * rebuilds and TearDown removes. Later tests check the block prefilter and the real-tree walk
 * against the line matcher alone, and also cover file masks, the dialog's field checks and the
 * identifier taken at the cursor.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/line_reader.h"
#include "tests/support/recorded_reports.h"
#include "tools/file_mask.h"
#include "tools/grep.h"
#include "tools/grep_dialog.h"
#include "tools/hit_list.h"

namespace fs = std::filesystem;

namespace {

// Creates any missing parent directories first, so fixtures can name files in subdirectories;
// binary mode writes CR LF and NUL bytes exactly as given.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// root/a.c, root/b.h, root/notes.txt, root/bin.c (NUL bytes), root/sub/c.c,
// root/sub/deeper/long.c (a 1000-character line), root/.hidden/e.c, root/dangling.c
class GrepTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Using the process id and the test name keeps separate tests, and parallel runs, off each
        // other's trees.
        root_ = fs::temp_directory_path() / ("morla-grep-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an interrupted earlier run left under the same name, so that
        // create_symlink below does not meet an existing link.
        fs::remove_all(root_);
        WriteFile(root_ / "a.c", "int main(void)\r\n  print(int x);\nint_x = 1;\nprintf(\"int_y\");\n");
        WriteFile(root_ / "b.h", "alpha beta\nBETA then ALPHA\nalpha only\n\tint h;\n");
        WriteFile(root_ / "notes.txt", "int in a text file\n");
        // The explicit length of 10 keeps the bytes after the NUL, which a C-string constructor
        // would cut off.
        WriteFile(root_ / "bin.c", std::string("int\0\x01\x02 int\n", 10));
        WriteFile(root_ / "sub" / "c.c", "  int y;\n");
        WriteFile(root_ / "sub" / "deeper" / "long.c", std::string(996, 'x') + " int\nint last\n");
        // Dot directories are never entered, so this file must give no hit.
        WriteFile(root_ / ".hidden" / "e.c", "int z;\n");
        // A link to a file that does not exist: it matches *.c but cannot be opened, so it must
        // appear in unreadable.
        fs::create_symlink(root_ / "missing.c", root_ / "dangling.c");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value; a
    // null stop flag lets the search run to its end.
    GrepResult Search(const std::string& text, uint16_t flags, const std::string& masks = "*.c *.h") {
        GrepParameters params;
        params.text = text;
        params.flags = flags;
        params.masks = masks;
        params.directory = root_.string();
        GrepSearch search;
        EXPECT_TRUE(PrepareGrep(params, &search));
        GrepResult result;
        RunGrep(search, &result, nullptr);
        return result;
    }

    std::string Rel(const GrepHit& hit) const {
        return fs::path(hit.file).lexically_relative(root_).string() + ":" + std::to_string(hit.line);
    }
    std::vector<std::string> Hits(const GrepResult& r) const {
        std::vector<std::string> out;
        for (const GrepHit& h : r.hits) out.push_back(Rel(h));
        return out;
    }

    fs::path root_;
};

// The expected order shows that all *.c hits come before b.h, a directory's own files come before
// its subdirectories, notes.txt is left out by the masks, and bin.c gives no hits but counts as
// binary.
TEST_F(GrepTree, MasksInOrderFilesBeforeSubdirectoriesDotDirectoriesSkipped) {
    RecordedReports reports;
    GrepResult r = Search("int", kGrepMatchCase | kGrepSubdirectories);
    std::vector<std::string> expected = {"a.c:1", "a.c:2", "a.c:3", "a.c:4", "sub/c.c:1",
                                         "sub/deeper/long.c:3", "sub/deeper/long.c:4", "b.h:4"};
    EXPECT_EQ(Hits(r), expected);
    EXPECT_EQ(r.hits[0].text, "int main(void)");  // the CR of CR LF is not part of the text
    EXPECT_EQ(r.hits[5].text, "xx int");        // the third piece of the long line
    EXPECT_EQ(r.binary_files, 1);
    EXPECT_EQ(r.unreadable, std::vector<std::string>{(root_ / "dangling.c").string()});
    EXPECT_FALSE(r.stopped);
    // a.c, sub/c.c, sub/deeper/long.c and b.h; b.h is searched last, under the second mask.
    ASSERT_EQ(r.files_with_hits.size(), 4u);
    EXPECT_EQ(r.files_with_hits.front(), (root_ / "b.h").string());  // newest first
}

TEST_F(GrepTree, UnreadableFileDoesNotHideTheRestOfItsDirectory) {
    // A mode-000 file stays readable for root, so the unreadable case cannot be produced.
    if (geteuid() == 0) GTEST_SKIP() << "running as root: a mode-000 file can still be read";
    WriteFile(root_ / "sub" / "locked.c", "int locked;\n");
    fs::permissions(root_ / "sub" / "locked.c", fs::perms::none);
    GrepResult r = Search("int", kGrepMatchCase | kGrepSubdirectories, "*.c");
    fs::permissions(root_ / "sub" / "locked.c", fs::perms::owner_all);
    EXPECT_NE(std::find(r.unreadable.begin(), r.unreadable.end(), (root_ / "sub" / "locked.c").string()),
              r.unreadable.end());
    // Hits next to the locked file and in its subdirectory show that the walk went on past it.
    std::vector<std::string> hits = Hits(r);
    EXPECT_NE(std::find(hits.begin(), hits.end(), "sub/c.c:1"), hits.end());
    EXPECT_NE(std::find(hits.begin(), hits.end(), "sub/deeper/long.c:4"), hits.end());
}

TEST_F(GrepTree, WholeWordsLooksPastAnEmbeddedOccurrence) {
    GrepResult r = Search("int", kGrepMatchCase | kGrepWholeWords, "a.c");
    // print(int x) holds "int" inside "print" first; int_x and printf("int_y") do not count.
    EXPECT_EQ(Hits(r), (std::vector<std::string>{"a.c:1", "a.c:2"}));
    // The expression form must skip int_x too, since the underscore after "int" joins it to a
    // longer word, and must skip "int" inside print and printf.
    r = Search("in[a-z]", kGrepMatchCase | kGrepWholeWords | kGrepRegularExpression, "a.c");
    EXPECT_EQ(Hits(r), (std::vector<std::string>{"a.c:1", "a.c:2"}));
}

TEST_F(GrepTree, CaseAndSeveralWords) {
    EXPECT_EQ(Hits(Search("BETA", kGrepMatchCase, "b.h")), std::vector<std::string>{"b.h:2"});
    EXPECT_EQ(Hits(Search("BETA", 0, "b.h")), (std::vector<std::string>{"b.h:1", "b.h:2"}));
    // Several words ignore case even when match case was asked for.
    EXPECT_EQ(Hits(Search("beta alpha", kGrepMatchCase | kGrepMultiple, "b.h")),
              (std::vector<std::string>{"b.h:1", "b.h:2"}));
    EXPECT_EQ(Hits(Search("^[A-Z]+ t", kGrepRegularExpression, "b.h")), std::vector<std::string>{"b.h:2"});
    // Without kGrepMatchCase the lower-case class still matches "BETA", so expressions ignore case
    // just like plain text does.
    EXPECT_EQ(Hits(Search("^[a-z]+ t", kGrepRegularExpression, "b.h")), std::vector<std::string>{"b.h:2"});
}

TEST_F(GrepTree, StopFlagEndsTheSearch) {
    GrepParameters params;
    params.text = "int";
    params.flags = kGrepSubdirectories;
    params.directory = root_.string();
    GrepSearch search;
    ASSERT_TRUE(PrepareGrep(params, &search));
    // The flag is already set before RunGrep starts, so the run has to look at it before recording
    // any hit.
    std::atomic<bool> stop{true};
    GrepResult r;
    RunGrep(search, &r, &stop);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(r.hits.empty());
}

TEST_F(GrepTree, HitLimitEndsTheSearchAndIsTold) {
    RecordedReports reports;
    std::string many;
    // Ten lines more than the limit, all in one file, so the limit is reached in the middle of a
    // file.
    for (size_t i = 0; i < kGrepHitLimit + 10; ++i) many += "hit\n";
    WriteFile(root_ / "many.c", many);
    GrepParameters params;
    params.text = "hit";
    // Without kGrepSubdirectories, only root files are searched, and many.c is the only one that
    // holds "hit".
    params.masks = "many.c *.h";
    params.directory = root_.string();
    GrepSearch search;
    ASSERT_TRUE(PrepareGrep(params, &search));
    GrepResult r;
    RunGrep(search, &r, nullptr);
    EXPECT_EQ(r.hits.size(), kGrepHitLimit);
    EXPECT_TRUE(r.hit_limit);
    EXPECT_FALSE(r.stopped);
    FinishGrep(params, &r);
    // FinishGrep reports the summary with the limit note added as a single status.
    EXPECT_EQ(reports.statuses, std::vector<std::string>{r.summary + " (stopped after 100000 hits)"});
}

TEST_F(GrepTree, BadExpressionSearchesNothing) {
    RecordedReports reports;
    GrepParameters params;
    // An unbalanced parenthesis makes PrepareGrep fail and report the error; no directory is
    // needed because nothing is searched.
    params.text = "(int";
    params.flags = kGrepRegularExpression;
    GrepSearch search;
    EXPECT_FALSE(PrepareGrep(params, &search));
    EXPECT_EQ(reports.errors, std::vector<std::string>{"Mismatched ()"});
}

TEST_F(GrepTree, SummaryNotFoundAndHitLines) {
    RecordedReports reports;
    GrepParameters params;
    params.text = "nowhere";
    params.masks = "*.c *.h";
    GrepResult empty;
    // A result with no hits reports "not found" instead of a summary line.
    FinishGrep(params, &empty);
    EXPECT_EQ(reports.statuses, std::vector<std::string>{"'nowhere': not found"});

    GrepResult r = Search("int", kGrepMatchCase | kGrepSubdirectories, "*.c");
    params.text = "int";
    FinishGrep(params, &r);
    // 7 hits because only *.c was searched and bin.c is binary; the mask text comes from
    // params.masks, which still reads "*.c *.h".
    EXPECT_EQ(r.summary, "Searching for 'int' in '*.c *.h': 7 hits.");
    std::vector<std::string> lines = HitListLines(r.summary, r.hits, root_.string() + "/");
    // The summary line plus one line per hit: 1 + 7 = 8.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], r.summary);
    EXPECT_EQ(lines[2], "[a.c:2] print(int x);");  // base name, leading blanks dropped
    std::string sub = (root_ / "sub" / "c.c").string();
    // Lowercased because a file listed by its full path appears in lower case, as HitFileToOpen's
    // result below also shows.
    std::transform(sub.begin(), sub.end(), sub.begin(), ::tolower);
    EXPECT_EQ(lines[5], "[" + sub + ":1] int y;");  // a subdirectory's file by its full path
    // Joins the directory and the file name, and lowercases the whole path.
    EXPECT_EQ(HitFileToOpen({"x.c", 1, ""}, "/Some/Dir"), "/some/dir/x.c");
}

// The block-wise prefilter must find exactly the lines the line-by-line test finds,
// also where an occurrence straddles a refill of the reader's block.
TEST_F(GrepTree, PrefilterAgreesWithLineByLineAcrossBlocks) {
    std::string big;
    // At least three reader blocks of runs of varying length (i * 7 % 600 letters), with "needle"
    // on every third line, the false start "need" on every fourth and CR LF on every fifth, so
    // matches and near-matches fall across block refills.
    for (int i = 0; big.size() < 3 * kTransferBufferSize; ++i) {
        big += std::string(i * 7 % 600, 'a' + i % 26);
        if (i % 3 == 0) big += "needle";
        if (i % 4 == 0) big += "need";
        big += i % 5 == 0 ? "\r\n" : "\n";
    }
    WriteFile(root_ / "big.c", big);
    GrepParameters params;
    params.text = "needle";
    params.flags = kGrepMatchCase;
    params.masks = "big.c";
    params.directory = root_.string();
    struct Variant {
        const char* text;
        uint16_t flags;
    } variants[] = {{"needle", kGrepMatchCase},
                    {"ne+dle", kGrepMatchCase | kGrepRegularExpression},
                    {"NEEDLE", 0},
                    {"(zq|needle|qz)x?", kGrepRegularExpression}};
    for (const Variant& v : variants) {
        params.text = v.text;
        params.flags = v.flags;
        GrepSearch search;
        ASSERT_TRUE(PrepareGrep(params, &search));
        // Each variant must yield prefilter literals, so the block-wise path is really the one
        // being compared.
        ASSERT_FALSE(search.prefilter.literals.empty()) << v.text;
        std::vector<int> expected;
        LineReader reader;
        ASSERT_TRUE(OpenLineReader(&reader, (root_ / "big.c").string().c_str()));
        const char* text;
        int length;
        // The reference list comes from testing each line on its own with GrepLineMatches.
        for (int line = 1; ReadLine(&reader, &text, &length); ++line)
            if (GrepLineMatches(search, text, length)) expected.push_back(line);
        CloseLineReader(&reader);
        GrepResult r;
        RunGrep(search, &r, nullptr);
        std::vector<int> got;
        for (const GrepHit& h : r.hits) got.push_back(h.line);
        // More than 300 matching lines keeps the test from agreeing trivially on an empty list.
        EXPECT_GT(expected.size(), 300u);
        EXPECT_EQ(got, expected) << params.text;
    }
}

// Real expressions over a real C tree (this program's own tests): the threaded search
// lists exactly the lines the matcher alone accepts, in the order of a plain walk.
const char* const kRealExpressions[] = {"TRUE|FALSE|true|false", "malloc|free", "(a|b|c|d|e)(f|g)(h|i)",
                                        "^#include", "[A-Z][a-z]+[A-Z]", "str[a-z]*cmp", "EXPECT_[A-Z]+\\(",
                                        "[0-9]+u?\\)", ";$"};

// Reference walk: a directory's matching files in iteration order, then each subdirectory not
// starting with a dot, recursively; it runs once per mask, so every file of the first mask comes
// before any file of the second.
void WalkInOrder(const fs::path& directory, const std::string& mask, std::vector<std::string>* files) {
    std::vector<fs::path> subdirectories;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            if (name[0] != '.') subdirectories.push_back(entry.path());
        } else if (MatchesFileMask(name.c_str(), mask.c_str())) {
            files->push_back(entry.path().string());
        }
    }
    for (const fs::path& sub : subdirectories) WalkInOrder(sub, mask, files);
}

TEST(GrepRealTree, SameHitsInTheSameOrderAsTheMatcherAlone) {
    GrepParameters params;
    params.masks = "*.h *.cpp";
    params.directory = fs::path(MORLA_SOURCE_DIR) / "tests";
    std::vector<std::string> files;
    // The walk is built once and reused for every expression and flag pair below.
    for (const std::string& mask : SplitAtBlanks(params.masks)) WalkInOrder(params.directory, mask, &files);
    ASSERT_GT(files.size(), 50u);
    for (const char* expression : kRealExpressions)
        for (int flags : {int{kGrepMatchCase}, int{kGrepWholeWords}}) {  // the second ignores case
            params.text = expression;
            params.flags = static_cast<uint16_t>(flags | kGrepRegularExpression | kGrepSubdirectories);
            GrepSearch search;
            ASSERT_TRUE(PrepareGrep(params, &search));
            std::vector<std::string> expected;
            for (const std::string& file : files) {
                LineReader reader;
                ASSERT_TRUE(OpenLineReader(&reader, file.c_str()));
                const char* text;
                int length, n;
                for (int line = 1; ReadLine(&reader, &text, &length); ++line)
                    if (FindRegexInLineByMachine(search.regex, text, length, 0, &n) >= 0)
                        expected.push_back(file + ":" + std::to_string(line));
                CloseLineReader(&reader);
            }
            GrepResult r;
            RunGrep(search, &r, nullptr);
            std::vector<std::string> got;
            for (const GrepHit& hit : r.hits) got.push_back(hit.file + ":" + std::to_string(hit.line));
            EXPECT_EQ(got, expected) << expression << " flags " << flags;
            // Only the case-sensitive run has to find something, which guards against a pass on
            // two empty lists.
            if (flags == kGrepMatchCase) {
                EXPECT_FALSE(expected.empty()) << expression;
            }
        }
}

TEST(FileMask, Wildcards) {
    EXPECT_TRUE(MatchesFileMask("main.c", "*.c"));
    // Masks ignore case: "MAIN.C" matches "*.c".
    EXPECT_TRUE(MatchesFileMask("MAIN.C", "*.c"));
    EXPECT_FALSE(MatchesFileMask("main.cpp", "*.c"));
    EXPECT_TRUE(MatchesFileMask("main.cpp", "*.c*"));
    EXPECT_TRUE(MatchesFileMask("a.h", "?.h"));
    EXPECT_FALSE(MatchesFileMask("ab.h", "?.h"));
    // "*.*" also accepts a name with no dot.
    EXPECT_TRUE(MatchesFileMask("Makefile", "*.*"));
    EXPECT_TRUE(MatchesFileMask("x.tab.c", "*.tab.c"));
    // Runs of blanks and blanks at either end produce no empty masks.
    EXPECT_EQ(SplitAtBlanks(" *.c  *.h "), (std::vector<std::string>{"*.c", "*.h"}));
}

TEST(GrepDialog, AcceptingTheFields) {
    RecordedReports reports;
    GrepParameters params;
    GrepHistory history;
    GrepDialogFields fields = GrepDialogStart(params, fs::temp_directory_path().string());
    EXPECT_EQ(fields.masks, "*.c *.h");
    EXPECT_FALSE(fields.ignore_case);
    fields.expression = "alpha beta";
    fields.masks = "  ";
    // Blank masks are refused first, with "No files specified".
    EXPECT_FALSE(AcceptGrepDialog(fields, &params, &history));
    fields.masks = "*.c";
    fields.expression.clear();
    // An empty expression is refused once the masks are filled in.
    EXPECT_FALSE(AcceptGrepDialog(fields, &params, &history));
    EXPECT_EQ(reports.errors, (std::vector<std::string>{"No files specified", "Empty search string?"}));
    fields.expression = "alpha beta";
    fields.directory = fs::temp_directory_path().string() + "/";
    fields.multiple = true;
    fields.whole_words = true;
    fields.subdirectories = true;
    ASSERT_TRUE(AcceptGrepDialog(fields, &params, &history));
    EXPECT_EQ(params.directory, fs::temp_directory_path().lexically_normal().string());  // separator removed
    // With multiple set, neither match case (even though ignore_case is false) nor the ticked
    // whole words reaches the flags.
    EXPECT_EQ(params.flags, kGrepMultiple | kGrepSubdirectories);  // no match case, no whole words
    // "alpha beta" was also in the refused first call, yet it appears only once.
    EXPECT_EQ(history.texts, std::vector<std::string>{"alpha beta"});
    fields.directory = "/no/such/directory";
    // A directory that does not exist is refused, and its path is named in the error.
    EXPECT_FALSE(AcceptGrepDialog(fields, &params, &history));
    EXPECT_EQ(reports.errors.back(), "Directory /no/such/directory doesn't exist");
}

TEST(GrepDialog, IdentifierAtTheCursorBecomesTheSearchText) {
    const char* line = "  return buffer_len+1;";
    int n = static_cast<int>(strlen(line));
    struct Case {
        int column;
        const char* expected;
    } cases[] = {{9, "buffer_len"}, {18, "buffer_len"}, {4, ""} /* keyword */, {19, ""}, {0, ""}, {n, ""}, {20, "1"}};
    for (const Case& c : cases) EXPECT_EQ(IdentifierAtCursor(line, n, c.column), c.expected) << c.column;
}

}  // namespace
