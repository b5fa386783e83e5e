/*
 * Turns the memory window's address text into an address, and the target's memory into formatted
 * rows. MemoryAddressOf resolves the text. MemoryUnitsPerRow and MemoryBytesPerRow size a row from
 * the window's width. RefreshMemoryView reads up to kMemoryMaxBytes and builds each row with
 * MemoryRow. The MemoryView it fills keeps the last bytes, address, unit, base and size, so the
 * next refresh with the same settings can mark rows whose bytes changed.
 */
#include "debugger/memory_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/disasm_listing.h"

namespace {

constexpr int kByteRowExtra = 9;  // the address column of a row of bytes
constexpr int kAddressColumn = 6;

// One unit's printed form: its size in bytes, its printf format with a trailing space, and the
// characters it takes in a row; hex bytes take 3 for "%02x " plus 1 for the character column, so
// 4.
struct UnitFormat {
    uint32_t size;
    const char* format;
    int places;  // a byte's places count its character too
};

// Indexed by unit, then by base (16, 10).
constexpr UnitFormat kFormats[3][2] = {
    {{1, "%02x ", 4}, {1, "%3u ", 5}},
    {{2, "%04X ", 5}, {2, "%5u ", 6}},
    {{4, "%08X ", 9}, {4, "%10u ", 11}},
};

// Base 10 picks the second column; any other base prints hexadecimal.
const UnitFormat& FormatOf(MemoryUnit unit, int base) { return kFormats[static_cast<int>(unit)][base == 10 ? 1 : 0]; }
uint32_t UnitSize(MemoryUnit unit) { return FormatOf(unit, 16).size; }

bool ParseHexAddress(const std::string& field, uint32_t* address) {
    // Accepts only "0x" or "0X" followed by one to eight hex digits, so the value fits 32 bits;
    // "0x401000" gives 0x401000, while "401000" or a bare "0x" falls through to the symbol
    // lookups.
    if (field.size() < 3 || field[0] != '0' || (field[1] != 'x' && field[1] != 'X') || field.size() > 10) return false;
    for (size_t i = 2; i < field.size(); ++i)
        if (!isxdigit(static_cast<unsigned char>(field[i]))) return false;
    *address = static_cast<uint32_t>(strtoul(field.c_str() + 2, nullptr, 16));
    return true;
}

bool SymbolAddress(const DebugImage& image, const std::string& name, uint32_t* address) {
    const DebugSymbol* symbol = SymbolByName(image, name.c_str());
    if (symbol) *address = symbol->address;
    return symbol != nullptr;
}

bool LocalAddress(const DebugSession& s, const std::string& name, uint32_t* address) {
    if (!s.current_function) return false;
    for (const DebugLocal& local : s.current_function->locals)
        if (local.name == name && !(local.flags & kLocalInRegister)) {
            *address = s.registers.ebp + local.value;
            return true;
        }
    return false;
}

}  // namespace

// A symbol as written, a local of the current function, then the C name of a global
// (the debug information names it "_name"): a local hides a global of its name.
bool MemoryAddressOf(DebugSession* s, const std::string& field, uint32_t* address, std::string* error) {
    if (ParseHexAddress(field, address)) return true;
    // An empty field skips the symbol lookups and ends with "Symbol '' not found".
    if (!field.empty() &&
        (SymbolAddress(s->image, field, address) || LocalAddress(*s, field, address) || SymbolAddress(s->image, "_" + field, address)))
        return true;
    *error = "Symbol '" + field + "' not found";
    return false;
}

int MemoryUnitsPerRow(MemoryUnit unit, int base, int columns) {
    int places = FormatOf(unit, base).places;
    // Example: 80 columns of hex bytes give (80 - 9) / 4 = 17 bytes per row, held between
    // kMinBytesPerRow and kMaxBytesPerRow; wider units only need at least one per row, as 80
    // columns of hex longs give (80 - 6) / 9 = 8.
    if (unit == MemoryUnit::Bytes) return std::clamp((columns - kByteRowExtra) / places, kMinBytesPerRow, kMaxBytesPerRow);
    return std::max((columns - kAddressColumn) / places, 1);
}

uint32_t MemoryBytesPerRow(MemoryUnit unit, int units) { return UnitSize(unit) * static_cast<uint32_t>(units); }

std::string MemoryRow(uint32_t address, const uint8_t* bytes, uint32_t count, MemoryUnit unit, int base, bool changed) {
    char piece[16];
    snprintf(piece, sizeof piece, " %6X ", address);
    std::string row = piece;
    // The address is padded with a leading space, which becomes "*" for a changed row.
    if (changed) row[0] = '*';
    const UnitFormat& f = FormatOf(unit, base);
    // A trailing part shorter than one unit is left out, so three bytes shown as shorts give one
    // short.
    for (uint32_t i = 0; i + f.size <= count; i += f.size) {
        uint32_t value = 0;
        memcpy(&value, bytes + i, f.size);  // the debuggee is little-endian, as is every host
        snprintf(piece, sizeof piece, f.format, value);
        row += piece;
    }
    if (unit == MemoryUnit::Bytes)
        for (uint32_t i = 0; i < count; ++i) row += iscntrl(bytes[i]) || bytes[i] >= 0x7F ? '.' : static_cast<char>(bytes[i]);
    return row;
}

void RefreshMemoryView(MemoryView* view, const DebugTarget& target, uint32_t address, MemoryUnit unit, int base, int rows,
                       int columns) {
    uint32_t per_row = MemoryBytesPerRow(unit, MemoryUnitsPerRow(unit, base, columns));
    // Example: 17-byte rows and 10 window rows read 170 bytes; 300 rows would ask for 5100, cut to
    // 4096 and then to 4080, the whole rows.
    uint32_t count = std::min<uint32_t>(per_row * static_cast<uint32_t>(std::max(rows, 1)), kMemoryMaxBytes);
    count -= count % per_row;  // whole rows
    // Only a row wider than kMemoryMaxBytes leaves no whole row; then one row, capped at the
    // maximum, is read.
    if (!count) count = std::min(per_row, kMemoryMaxBytes);
    bool fresh = address != view->address || unit != view->unit || base != view->base || count != view->byte_count;
    // Rows up to the end of readable memory.
    std::vector<uint8_t> bytes = ReadReadableCode(target, address, count);
    view->rows.clear();
    for (uint32_t at = 0; at < bytes.size(); at += per_row) {
        // A short read ends in a partial row holding the bytes that remain.
        uint32_t n = std::min<uint32_t>(per_row, static_cast<uint32_t>(bytes.size()) - at);
        // A row is marked only when the last read covered all its bytes and any of them differs;
        // the first read after a change of settings marks nothing.
        bool changed = !fresh && view->previous.size() > at + n - 1 &&
                       memcmp(view->previous.data() + at, bytes.data() + at, n) != 0;
        view->rows.push_back(MemoryRow(address + at, bytes.data() + at, n, unit, base, changed));
    }
    if (bytes.empty()) {
        char text[64];
        snprintf(text, sizeof text, "Memory at 0x%x cannot be read", address);
        view->rows.push_back(text);
    }
    // Saved after the rows are built, so the next call compares against this read.
    view->address = address;
    view->unit = unit;
    view->base = base;
    view->byte_count = count;
    view->previous = std::move(bytes);
}
