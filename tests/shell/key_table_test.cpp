/*
 * Tests the editable key table: rebinding a row, what the list of changed rows holds, reapplying
 * stored changes by row index, and naming keys. The table is global, so the fixture resets it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "shell/key_table.h"

namespace {

constexpr uint16_t kF9 = 0x78, kF6 = 0x75, kS = 'S';

class KeyTableTest : public ::testing::Test {
protected:
    void SetUp() override { ResetKeyTable(); }
    void TearDown() override { ResetKeyTable(); }
    // A row's index is its distance from the start of the active table.
    static int IndexOf(uint16_t command) { return static_cast<int>(KeyRowOf(command) - ActiveKeyTable()); }
};

TEST_F(KeyTableTest, BuiltInTableHasNoChanges) {
    EXPECT_TRUE(ChangedKeyRows().empty());
    EXPECT_EQ(CommandForKey(ActiveKeyTable(), kF9, 0), kCmdMake);
}

TEST_F(KeyTableTest, ReboundKeyRunsItsCommandAndIsTheOnlyChange) {
    int make = IndexOf(kCmdMake);
    // Rebinding Make from F9 to Ctrl+F6 frees F9, leaves exactly one change holding the row, key,
    // command and modifiers, and updates the hint; an index equal to the row count is rejected.
    ASSERT_TRUE(RebindKey(make, kF6, kModCtrl));
    EXPECT_EQ(CommandForKey(ActiveKeyTable(), kF6, kModCtrl), kCmdMake);
    EXPECT_EQ(CommandForKey(ActiveKeyTable(), kF9, 0), 0);
    std::vector<AcceleratorChange> changes = ChangedKeyRows();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0] == (AcceleratorChange{make, kF6, kCmdMake, kModCtrl}));
    char hint[32];
    KeyHint(kCmdMake, hint, sizeof hint);
    EXPECT_STREQ(hint, "Ctrl+F6");
    EXPECT_FALSE(RebindKey(KeyTableRows(), kF6, 0));
}

TEST_F(KeyTableTest, CarriedBitStaysWithItsRow) {
    int save = IndexOf(kCmdSave);
    // The kModCarried bit already on the Save row survives the rebind, yet a plain Ctrl lookup
    // still finds the row, and Ctrl+S no longer does.
    ASSERT_TRUE(RebindKey(save, 'W', kModCtrl));
    EXPECT_EQ(ActiveKeyTable()[save].modifiers, kModCtrl | kModCarried);
    EXPECT_EQ(CommandForKey(ActiveKeyTable(), 'W', kModCtrl), kCmdSave);
    EXPECT_EQ(CommandForKey(ActiveKeyTable(), kS, kModCtrl), 0);
}

TEST_F(KeyTableTest, StoredChangesApplyByIndexOnlyForTheirCommand) {
    int make = IndexOf(kCmdMake), find = IndexOf(kCmdFind);
    // Only the first change applies: the second's index belongs to Find rather than Make, and -1
    // and an index past the end are skipped, so bare F6 stays unbound and RowOfKey gives -1 for
    // it.
    ApplyKeyChanges({{make, kF6, kCmdMake, kModShift},
                     {find, kF6, kCmdMake, 0},  // another version's row: skipped
                     {-1, kF6, kCmdMake, 0},
                     {KeyTableRows() + 5, kF6, kCmdMake, 0}});
    EXPECT_EQ(CommandForKey(ActiveKeyTable(), kF6, kModShift), kCmdMake);
    EXPECT_EQ(CommandForKey(ActiveKeyTable(), kF6, 0), 0);
    EXPECT_EQ(ChangedKeyRows().size(), 1u);
    EXPECT_EQ(RowOfKey(kF6, kModShift), make);
    EXPECT_EQ(RowOfKey(kF6, 0), -1);
}

TEST(KeyText, NamesKeysWithModifiers) {
    // KeyText leaves out kModCarried, names Backspace, and returns an empty string for key 0.
    EXPECT_EQ(KeyText(0x76, kModCtrl | kModShift), "Ctrl+Shift+F7");
    EXPECT_EQ(KeyText('X', kModAlt | kModCarried), "Alt+X");
    EXPECT_EQ(KeyText(0x08, kModAlt), "Alt+Backspace");
    EXPECT_EQ(KeyText(0, kModCtrl), "");
}

}  // namespace
