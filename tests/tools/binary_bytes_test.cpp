// Bytes typed for the binary viewer: search patterns, changes in each representation,
// offsets, the search itself and the confirmation texts.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/recorded_reports.h"
#include "tools/binary_bytes.h"

namespace {

TEST(BinaryBytes, PatternsFromValuesAndText) {
    RecordedReports reports;
    std::vector<uint8_t> p;
    ASSERT_TRUE(AddToPattern(&p, PatternPiece::Byte8, "255", false));
    ASSERT_TRUE(AddToPattern(&p, PatternPiece::Byte8, "1f", true));
    ASSERT_TRUE(AddToPattern(&p, PatternPiece::Word16, "0x1234", true));
    ASSERT_TRUE(AddToPattern(&p, PatternPiece::Word16, "-1", false));
    ASSERT_TRUE(AddToPattern(&p, PatternPiece::Long32, "4294967295", false));
    ASSERT_TRUE(AddToPattern(&p, PatternPiece::Text, "Hi", false));
    // Traced: 255 gives FF, 1f gives 1F, 0x1234 gives 34 12 with the low byte first, -1 as 16 bits
    // gives FF FF, 4294967295 gives FF FF FF FF and "Hi" gives 48 69. Each byte is written as two
    // upper-case digits and a space.
    EXPECT_EQ(PatternText(p), "FF 1F 34 12 FF FF FF FF FF FF 48 69 ");
    EXPECT_TRUE(reports.Quiet());

    // The limits: 8 bits take 0 to 255; 16 bits take -32768 to 65535, so both signed and unsigned
    // values fit; a 32-bit text too long to be any number counts as "incorrect number".
    struct Refused {
        PatternPiece piece;
        const char* text;
        bool hex;
        const char* message;
    } const refused[] = {
        {PatternPiece::Byte8, "256", false, "Integers from 0-255 only"},
        {PatternPiece::Byte8, "-1", false, "Integers from 0-255 only"},
        {PatternPiece::Byte8, "1g", true, "1g: incorrect hexadecimal number"},
        {PatternPiece::Word16, "65536", false, "Integers from -32768 to 65535 only"},
        {PatternPiece::Long32, "x", false, "x: incorrect number"},
        {PatternPiece::Long32, "99999999999999999999999", false, "99999999999999999999999: incorrect number"},
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(AddToPattern(&p, r.piece, r.text, r.hex)) << r.text;
        // Each refusal leaves its message as the latest error.
        EXPECT_EQ(reports.errors.back(), r.message);
    }
    EXPECT_EQ(p.size(), 12u) << "a refused value adds nothing";
}

// Shorts and longs come out low byte first, and the third field of the representation is the
// number base: base 8 reads 777 as 511, giving FF 01. As a float, 1.5 is 3FC00000; as a double, 2
// is 4000000000000000; both are stored low byte first. Bit-inversed 80000000 becomes 01 00 00 00.
TEST(BinaryBytes, ChangesAreTypedInTheRepresentation) {
    struct Case {
        Representation r;
        const char* text;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {{kHexBytes, false, 16}, "41 0a FF", {0x41, 0x0A, 0xFF}},
        {{kDecimalBytes, false, 16}, " 65  10 ", {65, 10}},
        {{kUnsignedShorts, false, 16}, "1234 ffff", {0x34, 0x12, 0xFF, 0xFF}},
        {{kSignedShorts, false, 10}, "-2", {0xFE, 0xFF}},
        {{kUnsignedShorts, false, 8}, "777", {0xFF, 0x01}},
        {{kSignedLongs, false, 10}, "-1 16", {0xFF, 0xFF, 0xFF, 0xFF, 16, 0, 0, 0}},
        {{kBitInversed, false, 16}, "80000000", {1, 0, 0, 0}},
        {{kFloats, false, 16}, "1.5", {0, 0, 0xC0, 0x3F}},
        {{kDoubles, false, 16}, "2", {0, 0, 0, 0, 0, 0, 0, 0x40}},
        {{kHexBytes, false, 16}, "", {}},
    };
    RecordedReports reports;
    for (const Case& c : cases) {
        // bytes starts as {9}, and no expected result contains the 9, so a successful parse
        // replaces the whole vector; empty text leaves it empty.
        std::vector<uint8_t> bytes{9};
        EXPECT_TRUE(ParseTypedBytes(c.text, c.r, &bytes)) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
    EXPECT_TRUE(reports.Quiet());
    std::vector<uint8_t> kept{9};
    // A refused text leaves kept as {9}. "8" is not an octal digit, and 1e999 overflows a float.
    EXPECT_FALSE(ParseTypedBytes("41 zz", {kHexBytes, false, 16}, &kept));
    EXPECT_EQ(reports.errors.back(), "zz: incorrect hexadecimal number");
    EXPECT_FALSE(ParseTypedBytes("8", {kUnsignedShorts, false, 8}, &kept));
    EXPECT_EQ(reports.errors.back(), "8: incorrect octal number");
    EXPECT_FALSE(ParseTypedBytes("1e999", {kFloats, false, 16}, &kept));
    EXPECT_EQ(kept, std::vector<uint8_t>{9});

    // The second argument chooses decimal. With false, " 1f0 " is read as hex once the blanks are
    // dropped; with true, a 0x prefix is still taken, here for a value beyond 32 bits.
    uint64_t offset = 0;
    EXPECT_TRUE(ParseOffset(" 1f0 ", false, &offset));
    EXPECT_EQ(offset, 0x1F0u);
    EXPECT_TRUE(ParseOffset("123456789", true, &offset));
    EXPECT_EQ(offset, 123456789u);
    EXPECT_TRUE(ParseOffset("0x100000000", true, &offset));
    EXPECT_EQ(offset, 0x100000000u);
    EXPECT_FALSE(ParseOffset("12a", true, &offset));
}

TEST(BinaryBytes, SearchFindsPatternsAcrossBlocks) {
    // The needles at 65535 and 131070 cross the 65536 and 131072 marks, and the last one ends on
    // the file's final byte.
    std::vector<uint8_t> file(200000, 0);
    const uint8_t needle[] = {1, 2, 3, 4};
    for (size_t at : {size_t(65535), size_t(131070), size_t(199996)}) memcpy(&file[at], needle, 4);
    // Like a file, the reader gives fewer than n bytes near the end and 0 past it.
    BinarySource source{[](void* c, uint64_t offset, uint8_t* out, size_t n) {
                            auto* f = static_cast<std::vector<uint8_t>*>(c);
                            size_t got = offset < f->size() ? std::min<size_t>(n, f->size() - offset) : 0;
                            memcpy(out, f->data() + offset, got);
                            return got;
                        },
                        &file, file.size()};
    std::vector<uint8_t> pattern(needle, needle + 4);
    uint64_t at = 0;
    ASSERT_TRUE(FindBytes(source, 0, pattern, &at));
    EXPECT_EQ(at, 65535u) << "across the first block's end";
    // Each search resumes one byte past the last hit, so the same match is not found twice.
    ASSERT_TRUE(FindBytes(source, at + 1, pattern, &at));
    EXPECT_EQ(at, 131070u);
    ASSERT_TRUE(FindBytes(source, at + 1, pattern, &at));
    EXPECT_EQ(at, 199996u) << "at the very end";
    EXPECT_FALSE(FindBytes(source, at + 1, pattern, &at));
    EXPECT_FALSE(FindBytes(source, 0, {}, &at));
}

TEST(BinaryBytes, ConfirmationTexts) {
    std::vector<uint8_t> many(300, 0xAB);
    many[0] = 0x0F;
    EXPECT_EQ(ChangeCountText(3), "3 bytes");
    // Bytes are written without a leading zero, each followed by a space.
    EXPECT_EQ(NewBytesText({0x0F, 0xAB}), "F AB ");
    // Only the first 200 bytes are written: "F " takes 2 characters, and each of the other 199 "AB
    // " takes 3.
    EXPECT_EQ(NewBytesText(many).size(), 2u + 199 * 3) << "the first 200 bytes";
    // The range runs from the offset to the offset plus the number of bytes replaced; a 64-bit
    // offset is written in full.
    EXPECT_EQ(ChangeSummary(5000000000ull, 2, 7), "Change bytes 5000000000 - 5000000002 by 7 bytes");
}

}  // namespace
