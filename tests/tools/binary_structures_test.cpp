// Structure description files: reading, the saving rules, damaged files, and the
// structures window's rows over data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/recorded_reports.h"
#include "tools/binary_structures.h"

namespace fs = std::filesystem;

namespace {

// Returns the whole file as bytes, or "" when it cannot be opened.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StructureFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Uses one directory per process id, so runs at the same time do not share files; the file
        // is removed so each test starts without it.
        dir_ = fs::temp_directory_path() / ("morla-structures-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        path_ = (dir_ / "defs.str").string();
        fs::remove(path_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string path_;
};

// A field is a name, a type and a count; an empty name is allowed.
const Structure kHeader{"header", {{"magic", kCharacter, 4}, {"count", kUnsigned32, 1}, {"", kSigned16, 2}}};
const Structure kEntry{"entry", {{"name", kAsciiZ, 8}}};

TEST_F(StructureFile, AStructureSavedTwiceIsPresentOnceAtTheEnd) {
    RecordedReports reports;
    ASSERT_TRUE(SaveStructure(path_, kHeader));
    ASSERT_TRUE(SaveStructure(path_, kEntry));
    Structure changed = kHeader;
    changed.fields.push_back({"extra", kDoubleFloat, 1});
    ASSERT_TRUE(SaveStructure(path_, changed));
    ASSERT_TRUE(SaveStructure(path_, changed));
    // The signature comes first, and lines end in CR LF. Saving a structure replaces its earlier
    // copy and moves it to the end, so header follows entry, and the second identical save adds
    // nothing. Each field is written as its quoted name, its type's number and [count]: kCharacter
    // as 0, kUnsigned32 as 5, kDoubleFloat as 7.
    EXPECT_EQ(Slurp(path_),
              "/* morla structures definition */\r\n"
              "entry\r\n{\r\n'name'8[8]\r\n}\r\n"
              "header\r\n{\r\n'magic'0[4]\r\n'count'5[1]\r\n''2[2]\r\n'extra'7[1]\r\n}\r\n");
    std::string text;
    ASSERT_TRUE(ReadStructureFile(path_, &text));
    // ListStructures gives each name with its offset in the text, and ReadStructure reads from
    // that offset.
    std::vector<StructureEntry> list = ListStructures(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name, "header");
    Structure read;
    ASSERT_TRUE(ReadStructure(text, list[1].offset, &read));
    EXPECT_EQ(read.name, "header");
    ASSERT_EQ(read.fields.size(), 4u);
    EXPECT_EQ(read.fields[2].name, "");
    EXPECT_EQ(read.fields[3].type, kDoubleFloat);
    EXPECT_TRUE(reports.Quiet());
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "defs.str") << "no temporary file is left";
}

TEST_F(StructureFile, AFileWithoutTheSignatureIsReplacedOnlyOnYes) {
    std::ofstream(path_, std::ios::binary) << "my notes\n";
    RecordedReports reports;
    // A file without the signature is replaced only after the question is answered Yes; with no
    // Yes queued, the save fails and the file stays as it was.
    EXPECT_FALSE(SaveStructure(path_, kEntry));
    EXPECT_EQ(Slurp(path_), "my notes\n");
    reports.answers.push_back(AskAnswer::Yes);
    EXPECT_TRUE(SaveStructure(path_, kEntry));
    // The question is asked once for each save.
    EXPECT_EQ(reports.questions, std::vector<std::string>(2, path_ + " exists already. Erase it?"));
    EXPECT_EQ(Slurp(path_), "/* morla structures definition */\r\nentry\r\n{\r\n'name'8[8]\r\n}\r\n");
    std::ofstream(path_, std::ios::binary) << "my notes\n";
    std::string text;
    // Reading such a file fails with an error that names the file.
    EXPECT_FALSE(ReadStructureFile(path_, &text));
    EXPECT_EQ(reports.errors.back(), "File [" + path_ + "] isn't a structure description file.");
}

TEST(Structures, ReadingAcceptsBlanksAndLineEndsAndRefusesDamage) {
    // Shows what reading accepts: LF or CR LF, blank lines, blanks between the quoted name and the
    // type, and words after [count]. 'a'  3[2] reads as kUnsigned16 with a count of 2, and type 11
    // as kSwappedLong.
    const std::string good = "/* morla structures definition */\nfirst\n\n{\n'a'  3[2] trailing words\n\n'b'11[1]\r\n}\n"
                             "second\r\n{\r\n}\r\n";
    std::vector<StructureEntry> list = ListStructures(good);
    ASSERT_EQ(list.size(), 2u);
    // An offset points at the structure's name line.
    EXPECT_EQ(good.substr(list[1].offset, 6), "second");
    Structure s;
    RecordedReports reports;
    ASSERT_TRUE(ReadStructure(good, list[0].offset, &s));
    ASSERT_EQ(s.fields.size(), 2u);
    EXPECT_EQ(s.fields[0].type, kUnsigned16);
    EXPECT_EQ(s.fields[0].count, 2);
    EXPECT_EQ(s.fields[1].type, kSwappedLong);
    ASSERT_TRUE(ReadStructure(good, list[1].offset, &s));
    EXPECT_TRUE(s.fields.empty());
    EXPECT_TRUE(reports.Quiet());
    // Each body is damaged in one way: an unclosed or missing quote, type 13, a count of 0, a
    // count that is too large, no brackets, no closing brace, or no body at all.
    const char* damaged[] = {
        "x\n{\n'unclosed name\n}\n", "x\n{\nno quote\n}\n", "x\n{\n'a'13[1]\n}\n", "x\n{\n'a'1[0]\n}\n",
        "x\n{\n'a'1[99999999999]\n}\n", "x\n{\n'a'1 2\n}\n", "x\n{\n'a'1[1]\n", "x\n",
    };
    for (const char* body : damaged) {
        // The signature is put first, and each name must still be listed, because at(0) throws
        // otherwise.
        std::string text = std::string(kStructureSignature) + "\n" + body;
        EXPECT_FALSE(ReadStructure(text, ListStructures(text).at(0).offset, &s)) << body;
    }
    // Every kind of damage gives the same error, once.
    EXPECT_EQ(reports.errors, std::vector<std::string>(std::size(damaged), "Incorrect file"));
}

TEST(Structures, FieldRowsShowValuesOfEachType) {
    const uint8_t data[] = {'A', 'B', 'C', 0,    0xFE, 0xFF, 0x01, 0x02, 0, 0, 0x80, 0x3F,
                            3,   'x', 'y', 'z',  'w',  1,    0,    0,    0, 'h', 'i', 0};
    Structure s{"mixed",
                {{"text", kCharacter, 3}, {"", kUnsigned8, 1}, {"short", kSigned16, 1}, {"be", kSwappedShort, 1},
                 {"f", kSingleFloat, 1}, {"p", kAsciiPascal, 5}, {"bits", kBitInversedLong, 1},
                 {"z", kAsciiZ, 3}, {"after", kUnsigned32, 1}}};
    // The data is 24 bytes, traced field by field. "ABC" comes first, then 0. FE FF reads as -2.
    // 01 02, read high byte first, is 258. 00 00 80 3F is 1.0. At 0x0c a length byte of 3 gives
    // "xyz" in a 5-byte field, so the w is not shown. 01 00 00 00 at 0x11 shows as 80000000. "hi"
    // stops at its null, and the last field starts at 24, past the data.
    std::vector<std::string> rows = FieldRows(s, data, sizeof data);
    // An empty field name is shown as "-", and offsets as four hex digits.
    std::vector<std::string> expected = {
        "+0000 text             character[3] = \"ABC\"",
        "+0003 -                unsigned 8[1] = 0",
        "+0004 short            signed 16[1] = -2",
        "+0006 be               Swapped short[1] = 258",
        "+0008 f                single float[1] = 1",
        "+000c p                Ascii pascal[5] = \"xyz\"",
        "+0011 bits             Bit Inversed[1] = 80000000",
        "+0015 z                AsciiZ[3] = \"hi\"",
        "+0018 after            unsigned 32[1] = (past the end)",
    };
    EXPECT_EQ(rows, expected);
    // Three 8-byte doubles make 24 bytes.
    EXPECT_EQ(FieldBytes({"", kDoubleFloat, 3}), 24u);
    // A field name cannot contain a quote, since names are quoted in the file; a structure name
    // cannot be "}" but may contain blanks.
    EXPECT_FALSE(ValidFieldName("it's"));
    EXPECT_FALSE(ValidStructureName("}"));
    EXPECT_TRUE(ValidStructureName("file header"));
}

}  // namespace
