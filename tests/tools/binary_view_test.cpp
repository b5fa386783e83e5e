// The binary viewer's rows in every representation, its positions and its status text.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/binary_view.h"

namespace {

// A file held in memory, counting what was read.
struct MemoryFile {
    // The whole file, served from memory; each read may return fewer bytes than asked, or none.
    std::vector<uint8_t> bytes;
    // The largest byte count asked for in any single read, so a test can check how much the view
    // pulls in at once.
    uint64_t largest_read = 0;

    // The source keeps `this` as its context and takes the size that the bytes have now, so the
    // MemoryFile must outlive every use of the source, and its bytes must not change size in the
    // meantime.
    BinarySource Source() {
        return {[](void* c, uint64_t offset, uint8_t* out, size_t n) {
                    auto* f = static_cast<MemoryFile*>(c);
                    f->largest_read = std::max<uint64_t>(f->largest_read, n);
                    // The read is clamped to what is left of the file. For example, with 10 bytes,
                    // a read of 16 at offset 8 returns 2, and a read at offset 12 returns 0.
                    size_t got = offset < f->bytes.size() ? std::min<size_t>(n, f->bytes.size() - offset) : 0;
                    memcpy(out, f->bytes.data() + offset, got);
                    return got;
                },
                this, bytes.size()};
    }
};

// Each int is narrowed to a byte, so the tables can write 0xFF or 'H' in the same way.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) { return std::vector<uint8_t>(values.begin(), values.end()); }

// One expected row: a label for failure messages, the representation to show, the file contents,
// and the exact text of the data column.
struct RowCase {
    const char* what;
    Representation representation;
    std::vector<uint8_t> bytes;
    const char* data;
};

TEST(BinaryView, RowsOfEveryRepresentation) {
    // Ten bytes is not a whole number of shorts and longs. As shorts, they read as five
    // little-endian units, so the bytes 0xFF 0x7F show as 7FFF. As longs, they read as two units,
    // and the two bytes left over are not shown.
    const std::vector<uint8_t> ten = Bytes({0x41, 0x00, 0xFF, 0x7F, 0x10, 0x80, 0x20, 0x31, 0x0A, 0x7E});
    std::vector<uint8_t> sixteen(16);
    // i * 17 gives 00, 11, 22 … ff, so a full row covers every hexadecimal digit in both places.
    for (int i = 0; i < 16; ++i) sixteen[i] = static_cast<uint8_t>(i * 17);
    float f[4] = {1.5f, -2.0f, 0.0f, 1e10f};
    double d[2] = {3.25, -1e-300};
    std::vector<uint8_t> floats(16), doubles(16);
    // The floats and doubles are copied byte for byte, so the file holds them in the host's own
    // layout.
    memcpy(floats.data(), f, 16);
    memcpy(doubles.data(), d, 16);
    // The second field of a representation is decimal_offsets. For bit-inversed units, that flag
    // picks the number base. For example, the bytes 0 0 0 0x40 form the long 0x40000000, which
    // reversed is 2 and is shown in decimal. The bytes 1 0 0 0 form the long 1, which reversed is
    // 0x80000000 and is shown in hexadecimal.
    const RowCase cases[] = {
        {"hexadecimal bytes, a blank more after the eighth", {kHexBytes, false, 16}, ten,
         "41 00 ff 7f 10 80 20 31  0a 7e "},
        {"decimal bytes", {kDecimalBytes, false, 16}, ten, " 65   0 255 127  16 128  32  49   10 126 "},
        {"unsigned shorts in hexadecimal", {kUnsignedShorts, false, 16}, ten, "  41 7FFF 8010 3120 7E0A "},
        {"unsigned shorts in octal", {kUnsignedShorts, false, 8}, ten, "  101 77777 100020 30440 77012 "},
        {"unsigned shorts in decimal", {kUnsignedShorts, false, 10}, ten, "   65 32767 32784 12576 32266 "},
        {"signed shorts in decimal", {kSignedShorts, false, 10}, Bytes({0xFF, 0xFF, 0x00, 0x80, 0x05, 0x00}),
         "    -1 -32768      5 "},
        {"signed shorts in hexadecimal", {kSignedShorts, false, 16}, Bytes({0xFF, 0xFF}), "FFFF "},
        {"unsigned longs in hexadecimal: a partial unit is not shown", {kUnsignedLongs, false, 16}, ten,
         "7FFF0041 31208010 "},
        {"unsigned longs in decimal stay unsigned", {kUnsignedLongs, false, 10}, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}),
         " 4294967295          1"},
        {"unsigned longs in octal", {kUnsignedLongs, false, 8}, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), "    37777777777 "},
        {"signed longs in decimal", {kSignedLongs, false, 10}, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), "         -1 "},
        {"bit inversed, hexadecimal with hexadecimal offsets", {kBitInversed, false, 16}, Bytes({1, 0, 0, 0}),
         "   80000000 "},
        {"bit inversed, decimal with decimal offsets", {kBitInversed, true, 16}, Bytes({0, 0, 0, 0x40}), "          2 "},
        {"floats", {kFloats, false, 16}, floats, "    1.500000e+00    -2.000000e+00     0.000000e+00     1.000000e+10 "},
        {"doubles", {kDoubles, false, 16}, doubles, "    3.250000e+00   -1.000000e-300 "},
        {"a code out of range is hexadecimal bytes", {42, false, 3}, Bytes({0xAB}), "ab "},
        {"sixteen bytes", {kHexBytes, false, 16}, sixteen, "00 11 22 33 44 55 66 77  88 99 aa bb cc dd ee ff "},
    };
    // Each case opens a fresh view on a file that fits in one row, then checks that the text fits
    // the column width, that there is a single row at offset "0", and the exact data.
    for (const RowCase& c : cases) {
        EXPECT_LE(strlen(c.data), DataColumnWidth(c.representation)) << c.what;
        MemoryFile file{c.bytes};
        BinaryView view;
        view.representation = c.representation;
        OpenView(&view, file.Source());
        std::vector<ViewRow> rows = ViewRows(view);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].offset, "0") << c.what;
        EXPECT_EQ(rows[0].data, c.data) << c.what;
        // The characters column covers every byte, even a trailing partial unit that the data
        // column leaves out.
        EXPECT_EQ(rows[0].characters.size(), c.bytes.size()) << c.what;
    }
}

TEST(BinaryView, TheDataColumnFitsEveryRepresentation) {
    // For hexadecimal bytes: 16 bytes of two digits and a blank make 48, and the extra blank after
    // the eighth byte makes 49.
    EXPECT_EQ(DataColumnWidth({kHexBytes, false, 16}), 49u);
    EXPECT_EQ(DataColumnWidth({kSignedLongs, false, 10}), 48u) << "-2139062144 and a blank, four times";
    EXPECT_EQ(DataColumnWidth({kUnsignedShorts, false, 8}), 56u) << "177777 and a blank, eight times";
}

TEST(BinaryView, TenBytesShowOneRowOfTenUnitsAndTheirCharacters) {
    MemoryFile file{Bytes({'H', 'i', 0, 31, 32, 127, 128, 255, '~', '!'})};
    BinaryView view;
    OpenView(&view, file.Source());
    std::vector<ViewRow> rows = ViewRows(view);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].data, "48 69 00 1f 20 7f 80 ff  7e 21 ");
    // Bytes below 32, and bytes from 128 up, become '.'. The bytes 32 to 127 are shown as they
    // are, and that includes 0x7F.
    EXPECT_EQ(rows[0].characters, "Hi.. \x7f..~!");
    EXPECT_EQ(StatusLine(10, 0), "Size 10, Position: [0] [0x0]  ( 0.00%)");
}

TEST(BinaryView, OffsetsShowTheirLastEightDigits) {
    // Only the last eight digits are kept, with no leading zeros. For example, 123456789 becomes
    // "23456789", and 0x1ABCDEF12 becomes "abcdef12".
    EXPECT_EQ(OffsetText(123456789, true), "23456789");
    EXPECT_EQ(OffsetText(1234567, true), "1234567");
    EXPECT_EQ(OffsetText(16, true), "16");
    EXPECT_EQ(OffsetText(0x1ABCDEF12ull, false), "abcdef12");
    EXPECT_EQ(OffsetText(0x10, false), "10");
    // 100 bytes at 16 per row make 7 rows. The last row starts at 96 and holds 4 zero bytes, each
    // shown as '.'.
    MemoryFile file{std::vector<uint8_t>(100)};
    BinaryView view;
    view.representation.decimal_offsets = true;
    OpenView(&view, file.Source());
    std::vector<ViewRow> rows = ViewRows(view);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[6].offset, "96");
    EXPECT_EQ(rows[6].characters, "....");
}

// A file too large to read: only the rows shown are asked for, and the status never overflows.
TEST(BinaryView, AHugeFileIsReadOnlyWhereItIsShown) {
    // The source counts its reads and remembers the last offset. It fills every read with 0x5A, so
    // no memory of the file's size is ever needed.
    struct Huge {
        uint64_t reads = 0, last_offset = 0;
    } huge;
    // 6 << 30 is 6442450944, which is beyond what 32 bits can hold.
    const uint64_t size = 6ull << 30;
    BinarySource source{[](void* c, uint64_t offset, uint8_t* out, size_t n) {
                            auto* h = static_cast<Huge*>(c);
                            ++h->reads;
                            h->last_offset = offset;
                            memset(out, 0x5A, n);
                            return n;
                        },
                        &huge, size};
    BinaryView view;
    OpenView(&view, source);
    MoveView(&view, ViewMove::End, source);
    // Two reads in all: one when the view opens, and one after the move to the end.
    EXPECT_EQ(huge.reads, 2u);
    // The last position leaves 25 rows of 16 bytes: 6442450944 − 400 = 6442450544.
    EXPECT_EQ(view.position, size - 25 * 16);
    EXPECT_EQ(view.shown.size(), 400u);
    EXPECT_EQ(ViewRows(view).size(), 25u);
    // The last row is at 6442450928, which is 0x17FFFFFF0, so only its last eight hexadecimal
    // digits are shown.
    EXPECT_EQ(ViewRows(view).back().offset, "7ffffff0");
    EXPECT_EQ(StatusLine(size, view.position), "Size 6442450944, Position: [6442450544] [0x17ffffe70]  (100.00%)");
    // A third of the size is 2147483648, which is 0x80000000.
    EXPECT_EQ(StatusLine(size, size / 3), "Size 6442450944, Position: [2147483648] [0x80000000]  (33.33%)");
    EXPECT_LT(ScrollRange(size, 25), 32768);
    // The greatest scroll value maps back to the last position, so the scroll bar reaches the end
    // exactly.
    EXPECT_EQ(PositionOfScroll(ScrollRange(size, 25), size, 25), view.position);
    EXPECT_LE(ScrollPosition(view.position, size), ScrollRange(size, 25));
}

struct MoveCase {
    uint64_t from;
    ViewMove move;
    uint64_t to;
};

TEST(BinaryView, MovesStayInsideTheFile) {
    // Moves are clamped to the last position, 38 × 16 = 608. A LineDown from 700, already past
    // that point, leaves the position unchanged.
    const uint64_t size = 1000;  // 63 rows; 25 shown, so the last position is 38 rows on
    const MoveCase cases[] = {
        {0, ViewMove::LineUp, 0},         {0, ViewMove::LineDown, 16},       {600, ViewMove::LineDown, 608},
        {608, ViewMove::LineDown, 608},   {700, ViewMove::LineDown, 700},    {0, ViewMove::PageDown, 400},
        {400, ViewMove::PageDown, 608},   {300, ViewMove::PageUp, 0},        {900, ViewMove::Top, 0},
        {3, ViewMove::End, 608},          {5, ViewMove::UnitBack, 4},        {5, ViewMove::UnitOn, 6},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(MovedPosition(c.from, c.move, size, 25, 1), c.to) << c.from << " " << static_cast<int>(c.move);
    // 400 bytes fill exactly 25 rows, so the last position is 0. One more byte needs a 26th row,
    // so the last position is 16.
    EXPECT_EQ(LastPosition(400, 25), 0u);
    EXPECT_EQ(LastPosition(401, 25), 16u);
    // The last argument is the unit size: stepping back one 8-byte unit from 10 gives 2.
    EXPECT_EQ(MovedPosition(10, ViewMove::UnitBack, size, 25, 8), 2u);
}

TEST(BinaryView, GotoRefusesOffsetsPastTheEnd) {
    MemoryFile file{std::vector<uint8_t>(2000, 7)};
    BinaryView view;
    OpenView(&view, file.Source());
    // Opening reads at most 1024 bytes in any single read, although the file holds 2000.
    EXPECT_EQ(file.largest_read, 1024u);
    EXPECT_TRUE(SetViewPosition(&view, 1999, file.Source()));
    // At position 1999 only the final byte is left to show.
    EXPECT_EQ(view.shown.size(), 1u);
    EXPECT_FALSE(SetViewPosition(&view, 2000, file.Source()));
    // A refused move leaves the position where it was.
    EXPECT_EQ(view.position, 1999u);
    MemoryFile empty;
    // The same view is reopened on an empty file, and it shows no rows.
    OpenView(&view, empty.Source());
    EXPECT_TRUE(ViewRows(view).empty());
    EXPECT_EQ(StatusLine(0, 0), "Size 0, Position: [0] [0x0]  ( 0.00%)");
}

}  // namespace
