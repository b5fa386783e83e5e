#pragma once
// The memory window's rows: the address typed in (a hexadecimal address, a symbol, or a
// local of the current function), the rows that fit the window, and each row formatted in
// bytes, shorts or longs, in base 16 or 10, marked "*" when its bytes differ from those
// shown last time.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/debug_session.h"

enum class MemoryUnit { Bytes, Shorts, Longs };

inline constexpr uint32_t kMemoryMaxBytes = 4096;
inline constexpr int kMinBytesPerRow = 5, kMaxBytesPerRow = 25;

struct MemoryView {
    uint32_t address = 0;
    MemoryUnit unit = MemoryUnit::Bytes;
    int base = 16;
    uint32_t byte_count = 0;      // read last time
    std::vector<uint8_t> previous;  // the bytes shown last time, from `address`
    std::vector<std::string> rows;
};

// The address named by the field; false with "Symbol '%s' not found" in `error`.
bool MemoryAddressOf(DebugSession* s, const std::string& field, uint32_t* address, std::string* error);
// Units per row for a list `columns` characters wide; decimal units take more places.
int MemoryUnitsPerRow(MemoryUnit unit, int base, int columns);
uint32_t MemoryBytesPerRow(MemoryUnit unit, int units);
// One row: its address, the units, and (bytes) the characters; `changed` gives the "*".
// The address stays hexadecimal in either base.
std::string MemoryRow(uint32_t address, const uint8_t* bytes, uint32_t count, MemoryUnit unit, int base, bool changed);
// Reads and formats the rows that fit; a change of address, unit, base or size starts
// afresh (no marks), otherwise rows whose bytes changed since the last time are marked.
void RefreshMemoryView(MemoryView* view, const DebugTarget& target, uint32_t address, MemoryUnit unit, int base, int rows,
                       int columns);
