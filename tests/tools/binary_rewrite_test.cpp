// Rewriting a changed binary file over a file system in memory that can fail at each step:
// the file ends changed, or untouched, and the temporary file never stays.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/recorded_reports.h"
#include "tools/binary_rewrite.h"

namespace {

// One file of the in-memory file system: its bytes, plus an attributes value that RewriteFile must
// carry over to the new file.
struct FakeFile {
    std::string bytes;
    int attributes = 0;
};

// RewriteFiles over a map from path to file. Each public field arms one failure: a path that is in
// use or read-only, a failing temporary, flush or rename, or a disk that takes only write_room
// bytes. log records every rename, and flushed_before_rename turns false if a rename happens while
// the temporary is still open. Only one original and one temporary are tracked at a time.
class FakeFiles : public RewriteFiles {
public:
    std::map<std::string, FakeFile> files;
    std::string in_use, read_only, fail_rename_from;
    size_t write_room = SIZE_MAX;  // bytes the disk takes
    bool fail_flush = false, fail_temporary = false;
    bool flushed_before_rename = true;
    std::vector<std::string> log;

    Opened OpenOriginal(const std::string& path, uint64_t* size) override {
        // The checks run in this order, so a missing file is reported as missing even when it is
        // also named as in use.
        if (!files.count(path)) return Opened::Missing;
        if (path == in_use) return Opened::InUse;
        if (path == read_only) return Opened::ReadOnly;
        original_ = path;
        read_at_ = 0;
        *size = files[path].bytes.size();
        return Opened::Ok;
    }
    size_t ReadOriginal(uint8_t* out, size_t n) override {
        const std::string& b = files[original_].bytes;
        // Reading continues from read_at_ and gives 0 at the end.
        size_t got = std::min(n, b.size() - read_at_);
        b.copy(reinterpret_cast<char*>(out), got, read_at_);
        read_at_ += got;
        return got;
    }
    void CloseOriginal() override { original_.clear(); }
    bool CreateTemporary(const std::string& beside, std::string* name) override {
        if (fail_temporary) return false;
        *name = beside + ".tmp";
        files[*name] = {};
        temporary_ = *name;
        open_ = true;
        return true;
    }
    bool WriteTemporary(const uint8_t* bytes, size_t n) override {
        std::string& t = files[temporary_].bytes;
        // fits is what the remaining room allows: with write_room 5 and an empty temporary, a
        // 10-byte write keeps 5 bytes and returns false. The inner min stops the subtraction from
        // wrapping.
        size_t fits = std::min(n, write_room - std::min(write_room, t.size()));
        t.append(reinterpret_cast<const char*>(bytes), fits);
        return fits == n;
    }
    bool FlushAndCloseTemporary() override {
        // The temporary counts as closed even when the flush fails.
        open_ = false;
        return !fail_flush;
    }
    bool CopyAttributes(const std::string& from, const std::string& to) override {
        files[to].attributes = files[from].attributes;
        return true;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        log.push_back(from + " -> " + to);
        if (open_) flushed_before_rename = false;
        // A rename onto an existing path fails, so RewriteFile must free the original's name
        // before the temporary can take it.
        if (from == fail_rename_from || from == in_use || !files.count(from) || files.count(to)) return false;
        files[to] = files[from];
        files.erase(from);
        return true;
    }
    bool Remove(const std::string& path) override { return files.erase(path) > 0; }
    bool Exists(const std::string& path) override { return files.count(path) > 0; }

private:
    std::string original_, temporary_;
    size_t read_at_ = 0;
    bool open_ = false;
};

std::vector<std::string> Names(const FakeFiles& f) {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (auto& [name, file] : f.files) names.push_back(name);
    return names;
}

// A ByteChange gives an offset, the number of old bytes it replaces and the new bytes. {2, 3, XYZ}
// replaces "234"; {2, 1, XYZ} replaces "2" and makes the file 2 bytes longer; a count of 0
// inserts; a count running past the end stops at the end; no new bytes deletes.
TEST(BinaryRewrite, ChangesShorterLongerAndAtTheEdges) {
    struct Case {
        ByteChange change;
        const char* result;
    } const cases[] = {
        {{2, 3, {'X', 'Y', 'Z'}}, "01XYZ56789"},
        {{2, 3, {'X'}}, "01X56789"},
        {{2, 1, {'X', 'Y', 'Z'}}, "01XYZ3456789"},
        {{0, 0, {'>'}}, ">0123456789"},
        {{10, 0, {'<'}}, "0123456789<"},
        {{8, 50, {'!'}}, "01234567!"},
        {{4, 6, {}}, "0123"},
    };
    for (const Case& c : cases) {
        FakeFiles f;
        f.files["d/a.bin"] = {"0123456789", 0x22};
        RecordedReports reports;
        ASSERT_TRUE(RewriteFile(f, "d/a.bin", c.change, ""));
        EXPECT_EQ(f.files["d/a.bin"].bytes, c.result);
        EXPECT_EQ(f.files["d/a.bin"].attributes, 0x22) << "the attributes are kept";
        EXPECT_EQ(Names(f), std::vector<std::string>{"d/a.bin"}) << "nothing else is left";
        // Checks that every rename came after the temporary was closed.
        EXPECT_TRUE(f.flushed_before_rename);
        EXPECT_TRUE(reports.Quiet());
    }
}

// With a backup name, the old contents move to the backup and replace the older backup, leaving
// two files.
TEST(BinaryRewrite, TheBackupKeepsTheOldFile) {
    FakeFiles f;
    f.files["a.bin"] = {"old"};
    f.files["a.~bi"] = {"older"};
    ASSERT_TRUE(RewriteFile(f, "a.bin", {0, 3, {'n', 'e', 'w'}}, "a.~bi"));
    EXPECT_EQ(f.files["a.bin"].bytes, "new");
    EXPECT_EQ(f.files["a.~bi"].bytes, "old");
    EXPECT_EQ(f.files.size(), 2u);
}

// Each case arms one failure on a 10-byte file, with a change that would make it 11 bytes, so a
// disk with room for 5 bytes cannot take it.
TEST(BinaryRewrite, EveryFailureLeavesTheFileAsItWasAndNoTemporaryFile) {
    struct Case {
        const char* what;
        void (*arrange)(FakeFiles*);
        const char* message;
    } const cases[] = {
        {"opened by another program", [](FakeFiles* f) { f->in_use = "a.bin"; },
         "a.bin is open in another program: it was not changed"},
        {"read-only", [](FakeFiles* f) { f->read_only = "a.bin"; }, "Impossible to open a.bin for writing!"},
        {"no temporary file", [](FakeFiles* f) { f->fail_temporary = true; }, "Impossible to open a.bin for writing!"},
        {"a full disk", [](FakeFiles* f) { f->write_room = 5; }, "Write error. Is the disk full?"},
        {"a failing flush", [](FakeFiles* f) { f->fail_flush = true; }, "Write error. Is the disk full?"},
        {"the new file cannot move in", [](FakeFiles* f) { f->fail_rename_from = "a.bin.tmp"; },
         "Impossible to open a.bin for writing!"},
    };
    for (const Case& c : cases) {
        FakeFiles f;
        f.files["a.bin"] = {"0123456789"};
        c.arrange(&f);
        RecordedReports reports;
        EXPECT_FALSE(RewriteFile(f, "a.bin", {2, 2, {'X', 'Y', 'Z'}}, "")) << c.what;
        EXPECT_EQ(f.files["a.bin"].bytes, "0123456789") << c.what;
        EXPECT_EQ(Names(f), std::vector<std::string>{"a.bin"}) << c.what;
        // Each failure reports exactly one message; a read-only file and a temporary that cannot
        // be created share the same message.
        EXPECT_EQ(reports.errors, std::vector<std::string>{c.message}) << c.what;
    }
    FakeFiles f;
    RecordedReports reports;
    // A missing file is refused with one error.
    EXPECT_FALSE(RewriteFile(f, "gone.bin", {0, 0, {}}, ""));
    EXPECT_EQ(reports.errors.size(), 1u);
}

}  // namespace
