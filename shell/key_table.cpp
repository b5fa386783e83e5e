/*
 * Keeps a changeable copy of the built-in command key table, made on first use, and lets callers
 * rebind rows, reset them, and export or import the rows that changed. Table() copies kCommandKeys
 * up to and including the row whose command is 0, so ActiveKeyTable() is ended the same way and
 * KeyTableRows() leaves that row out. ChangedKeyRows and ApplyKeyChanges match rows to
 * kCommandKeys by index. Key lookups compare only the Ctrl, Alt and Shift bits.
 */
#include "shell/key_table.h"

#include <cstdio>
#include <vector>

namespace {

// These are the only bits that pick out a key; any other bit, such as kModCarried, belongs to the
// row and is kept.
constexpr uint16_t kMatchedModifiers = kModCtrl | kModAlt | kModShift;

std::vector<KeyRow>& Table() {
    // The lambda runs once, on the first call. The terminating row is copied too, so data() ends
    // like the built-in table.
    static std::vector<KeyRow> table = [] {
        std::vector<KeyRow> rows;
        for (const KeyRow* r = kCommandKeys;; ++r) {
            rows.push_back(*r);
            if (!r->command) break;
        }
        return rows;
    }();
    return table;
}

}  // namespace

const KeyRow* ActiveKeyTable() { return Table().data(); }

int KeyTableRows() { return static_cast<int>(Table().size()) - 1; }

bool RebindKey(int index, uint16_t key, uint16_t modifiers) {
    if (index < 0 || index >= KeyTableRows()) return false;
    KeyRow& row = Table()[static_cast<size_t>(index)];
    row.key = key;
    // Other bits in the argument are dropped, and the row keeps its own kModCarried. For example,
    // a row with kModCarried|kModCtrl rebound with Shift ends up with kModCarried|kModShift.
    row.modifiers = static_cast<uint16_t>((modifiers & kMatchedModifiers) | (row.modifiers & kModCarried));
    return true;
}

std::vector<AcceleratorChange> ChangedKeyRows() {
    std::vector<AcceleratorChange> changes;
    for (int i = 0; i < KeyTableRows(); ++i) {
        const KeyRow& row = Table()[static_cast<size_t>(i)];
        const KeyRow& built_in = kCommandKeys[i];
        // All the modifier bits are compared here, carried ones included.
        if (row.key != built_in.key || row.modifiers != built_in.modifiers)
            changes.push_back({i, row.key, row.command, row.modifiers});
    }
    return changes;
}

void ResetKeyTable() {
    // The terminating row is outside the loop and stays as it is.
    for (int i = 0; i < KeyTableRows(); ++i) Table()[static_cast<size_t>(i)] = kCommandKeys[i];
}

void ApplyKeyChanges(const std::vector<AcceleratorChange>& changes) {
    for (const AcceleratorChange& c : changes) {
        if (c.index < 0 || c.index >= KeyTableRows() || kCommandKeys[c.index].command != c.command) continue;
        KeyRow& row = Table()[static_cast<size_t>(c.index)];
        row.key = static_cast<uint16_t>(c.key);
        // Unlike RebindKey, the stored flags replace the modifiers unmasked.
        row.modifiers = static_cast<uint16_t>(c.flags);
    }
}

int RowOfKey(uint16_t key, uint16_t modifiers) {
    // Key 0 means unbound, so an unbound row can never be found.
    if (!key) return -1;
    for (int i = 0; i < KeyTableRows(); ++i) {
        const KeyRow& row = Table()[static_cast<size_t>(i)];
        // The first match wins, so a row bound to a key shadows any later row with the same key
        // and modifiers.
        if (row.key == key && (row.modifiers & kMatchedModifiers) == (modifiers & kMatchedModifiers)) return i;
    }
    return -1;
}

std::string KeyText(uint16_t key, uint16_t modifiers) {
    if (!key) return "";
    char name[16];
    switch (key) {
        case 0x08: snprintf(name, sizeof name, "Backspace"); break;
        case 0x09: snprintf(name, sizeof name, "Tab"); break;
        case 0x0D: snprintf(name, sizeof name, "Enter"); break;
        case 0x1B: snprintf(name, sizeof name, "Esc"); break;
        case 0x20: snprintf(name, sizeof name, "Space"); break;
        case 0x21: snprintf(name, sizeof name, "PgUp"); break;
        case 0x22: snprintf(name, sizeof name, "PgDn"); break;
        case 0x23: snprintf(name, sizeof name, "End"); break;
        case 0x24: snprintf(name, sizeof name, "Home"); break;
        case 0x25: snprintf(name, sizeof name, "Left"); break;
        case 0x26: snprintf(name, sizeof name, "Up"); break;
        case 0x27: snprintf(name, sizeof name, "Right"); break;
        case 0x28: snprintf(name, sizeof name, "Down"); break;
        case 0x2D: snprintf(name, sizeof name, "Ins"); break;
        case 0x2E: snprintf(name, sizeof name, "Del"); break;
        default:
            // The F-keys are a contiguous range: 0x70 gives F1, 0x75 gives F6 and 0x87 gives F24.
            // Any other key is printed as a single character.
            if (key >= 0x70 && key <= 0x87) snprintf(name, sizeof name, "F%d", key - 0x70 + 1);
            else snprintf(name, sizeof name, "%c", key);
    }
    std::string text;
    // The order is fixed at Ctrl, Alt, Shift, so Shift|Ctrl on F7 gives Ctrl+Shift+F7.
    if (modifiers & kModCtrl) text += "Ctrl+";
    if (modifiers & kModAlt) text += "Alt+";
    if (modifiers & kModShift) text += "Shift+";
    return text + name;
}
