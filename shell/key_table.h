#pragma once
// The command key table in force: the built-in rows with the keys the user rebound.
// Editor windows and the frame look keys up in it; only changed rows are stored.
#include <cstdint>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "shell/commands.h"

// Ended by a row whose command is 0, like the built-in table.
const KeyRow* ActiveKeyTable();
int KeyTableRows();

// Binds row `index` to the key with the modifier bits (kModCarried kept as it was); false
// for an index outside the table.
bool RebindKey(int index, uint16_t key, uint16_t modifiers);

// The rows that differ from the built-in table, in the stored form.
std::vector<AcceleratorChange> ChangedKeyRows();

// Puts stored changes in force over the built-in table. A change whose index is outside
// the table or whose command is not the row's (a table of another version) is skipped.
void ApplyKeyChanges(const std::vector<AcceleratorChange>& changes);
void ResetKeyTable();

// The index of the first row bound to exactly this key and these modifiers, or -1.
int RowOfKey(uint16_t key, uint16_t modifiers);

// "Ctrl+Shift+F7", "Alt+X", "" for no key.
std::string KeyText(uint16_t key, uint16_t modifiers);
