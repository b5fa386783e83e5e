// The memory window's rows as a table: formats per unit and base, units per row from the width,
// the "*" of a row changed since the last refresh, and the address field's names.
#include <gtest/gtest.h>

#include "debugger/memory_view.h"
#include "tests/debugger/fixture_session.h"

namespace {

// In the text column, 'H', 'i' and 0x41 show as letters, and zero, 0x7F, newline, 0xFF and 0x10
// each show as a dot.
const uint8_t kBytes[] = {'H', 'i', 0x00, 0x7F, 0x41, 0x0A, 0xFF, 0x10};

TEST(MemoryView, RowFormats) {
    struct Case {
        MemoryUnit unit;
        int base;
        bool changed;
        const char* row;
    } cases[] = {
        {MemoryUnit::Bytes, 16, false, " 40100A 48 69 00 7f 41 0a ff 10 Hi..A..."},
        {MemoryUnit::Bytes, 16, true, "*40100A 48 69 00 7f 41 0a ff 10 Hi..A..."},
        {MemoryUnit::Shorts, 16, false, " 40100A 6948 7F00 0A41 10FF "},
        {MemoryUnit::Longs, 16, true, "*40100A 7F006948 10FF0A41 "},
        {MemoryUnit::Bytes, 10, false, " 40100A  72 105   0 127  65  10 255  16 Hi..A..."},
        {MemoryUnit::Shorts, 10, false, " 40100A 26952 32512  2625  4351 "},
        {MemoryUnit::Longs, 10, true, "*40100A 2130733384  285149761 "},
    };
    // Wider units are read little-endian: bytes 48 69 give 0x6948, or 26952 in decimal. Only byte
    // rows carry the text column. The first column holds the changed mark or a space.
    for (const Case& c : cases) EXPECT_EQ(MemoryRow(0x40100A, kBytes, sizeof kBytes, c.unit, c.base, c.changed), c.row);
}

TEST(MemoryView, UnitsPerRowFollowTheWidth) {
    struct Case {
        MemoryUnit unit;
        int base, columns, units;
    } cases[] = {
        {MemoryUnit::Bytes, 16, 10, 5}, {MemoryUnit::Bytes, 16, 9 + 4 * 16, 16}, {MemoryUnit::Bytes, 16, 400, 25},
        {MemoryUnit::Shorts, 16, 6 + 5 * 8 + 4, 8}, {MemoryUnit::Shorts, 16, 3, 1}, {MemoryUnit::Longs, 16, 6 + 9 * 4, 4},
        {MemoryUnit::Bytes, 10, 9 + 4 * 16, 12}, {MemoryUnit::Shorts, 10, 6 + 6 * 8, 8}, {MemoryUnit::Longs, 10, 6 + 9 * 4, 3},
    };
    // Hex bytes take 4 columns each after a 9-column prefix, and decimal units are wider, so the
    // same width holds fewer. For example, 73 columns hold 16 hex bytes but 12 decimal ones. The
    // cases also expect a floor for very narrow widths (5 bytes, 1 short) and a cap of 25 bytes at
    // 400 columns.
    for (const Case& c : cases) EXPECT_EQ(MemoryUnitsPerRow(c.unit, c.base, c.columns), c.units) << c.columns;
}

TEST(MemoryView, ChangedRowsAreMarkedAndAFreshViewIsNot) {
    FixtureSession f;
    uint32_t at = f.stack_base + 0x100;
    MemoryView view;
    int columns = 9 + 4 * 8;  // 8 bytes a row
    // With 41 columns each row holds 8 bytes, so three rows cover at through at + 23.
    RefreshMemoryView(&view, f.s.target, at, MemoryUnit::Bytes, 16, 3, columns);
    ASSERT_EQ(view.rows.size(), 3u);
    // Offsets 9 to 12 fall in the second row, and the little-endian value shows there as 78 56 34
    // 12 at 0x200108.
    f.PutU32(at + 9, 0x12345678);  // in the second row
    RefreshMemoryView(&view, f.s.target, at, MemoryUnit::Bytes, 16, 3, columns);
    EXPECT_EQ(view.rows[0][0], ' ');
    EXPECT_EQ(view.rows[1], "*200108 00 78 56 34 12 00 00 00 .xV4....");
    EXPECT_EQ(view.rows[2][0], ' ');
    RefreshMemoryView(&view, f.s.target, at, MemoryUnit::Bytes, 16, 3, columns);
    EXPECT_EQ(view.rows[1][0], ' ') << "unchanged since the last refresh";
    f.PutU32(at, 1);
    RefreshMemoryView(&view, f.s.target, at, MemoryUnit::Longs, 16, 3, columns);  // another unit: afresh
    for (const std::string& row : view.rows) EXPECT_EQ(row[0], ' ');
    f.PutU32(at, 2);
    RefreshMemoryView(&view, f.s.target, at, MemoryUnit::Longs, 10, 3, columns);  // another base: afresh
    for (const std::string& row : view.rows) EXPECT_EQ(row[0], ' ');
    // The decimal long 2 is right-aligned after the " 200100 " prefix.
    EXPECT_EQ(view.rows[0].substr(0, 19), " 200100          2 ");
}

TEST(MemoryView, ReadsStopAtTheEndOfReadableMemory) {
    FixtureSession f;
    MemoryView view;
    uint32_t end = f.stack_base + uint32_t(f.stack.size());
    // These are 16-byte rows of Longs, starting at the stack's first byte. Only 0x1000 / 16 = 256
    // of the 1000 rows asked for fit before readable memory ends.
    RefreshMemoryView(&view, f.s.target, end - 0x1000, MemoryUnit::Longs, 16, 1000, 6 + 9 * 4);
    EXPECT_EQ(view.rows.size(), 0x1000u / 16);
    // If even the first row can't be read, a single message row replaces all the rows asked for.
    RefreshMemoryView(&view, f.s.target, end, MemoryUnit::Longs, 16, 4, 6 + 9 * 4);
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0], "Memory at 0x201000 cannot be read");
}

TEST(MemoryView, AddressFieldTakesHexSymbolsAndLocals) {
    FixtureSession f;
    int module = 0;
    DebugFunction* main = FunctionByName(f.s.image, "main", &module);
    // Locals resolve against the function context and EBP, so "result" lands 4 bytes below the EBP
    // set next.
    ASSERT_TRUE(SetFunctionContext(&f.s, module, main->start));
    f.s.registers.ebp = f.stack_base + 0x800;
    uint32_t address = 0;
    std::string error;
    EXPECT_TRUE(MemoryAddressOf(&f.s, "0x4010a0", &address, &error));
    EXPECT_EQ(address, 0x4010A0u);
    ASSERT_TRUE(MemoryAddressOf(&f.s, "result", &address, &error)) << error;
    EXPECT_EQ(address, f.stack_base + 0x800 - 4);
    // The name with a leading underscore and the bare name both find the same global.
    for (const char* name : {"_counter", "counter"}) {
        ASSERT_TRUE(MemoryAddressOf(&f.s, name, &address, &error)) << error;
        EXPECT_EQ(address, SymbolByName(f.s.image, "_counter")->address) << name;
    }
    // Unknown names, "0x" alone, bad hex digits, nine hex digits that don't fit 32 bits and an
    // empty field all fail with the same message.
    for (const char* bad : {"nothing", "0x", "0xZZ", "0x123456789", ""}) {
        EXPECT_FALSE(MemoryAddressOf(&f.s, bad, &address, &error)) << bad;
        EXPECT_EQ(error, std::string("Symbol '") + bad + "' not found");
    }
}

}  // namespace
