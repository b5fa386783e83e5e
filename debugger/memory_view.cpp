#include "debugger/memory_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debugger/disasm_listing.h"

namespace {

constexpr int kByteRowExtra = 9;     // the address column of a row of bytes
constexpr int kPlacesPerByte = 4;    // "%02x " and the character
constexpr int kAddressColumn = 6;
constexpr int kPlacesPerShort = 5, kPlacesPerLong = 9;

uint32_t UnitSize(MemoryUnit unit) { return unit == MemoryUnit::Bytes ? 1 : unit == MemoryUnit::Shorts ? 2 : 4; }

bool ParseHexAddress(const std::string& field, uint32_t* address) {
    if (field.size() < 3 || field[0] != '0' || (field[1] != 'x' && field[1] != 'X') || field.size() > 10) return false;
    for (size_t i = 2; i < field.size(); ++i)
        if (!isxdigit(static_cast<unsigned char>(field[i]))) return false;
    *address = static_cast<uint32_t>(strtoul(field.c_str() + 2, nullptr, 16));
    return true;
}

}  // namespace

bool MemoryAddressOf(DebugSession* s, const std::string& field, uint32_t* address, std::string* error) {
    if (ParseHexAddress(field, address)) return true;
    if (!field.empty()) {
        if (const DebugSymbol* symbol = SymbolByName(s->image, field.c_str())) {
            *address = symbol->address;
            return true;
        }
        if (const DebugFunction* f = s->current_function)
            for (const DebugLocal& local : f->locals)
                if (local.name == field && !(local.flags & kLocalInRegister)) {
                    *address = s->registers.ebp + local.value;
                    return true;
                }
    }
    *error = "Symbol '" + field + "' not found";
    return false;
}

int MemoryUnitsPerRow(MemoryUnit unit, int columns) {
    switch (unit) {
        case MemoryUnit::Bytes:
            return std::clamp((columns - kByteRowExtra) / kPlacesPerByte, kMinBytesPerRow, kMaxBytesPerRow);
        case MemoryUnit::Shorts:
            return std::max((columns - kAddressColumn) / kPlacesPerShort, 1);
        case MemoryUnit::Longs:
            return std::max((columns - kAddressColumn) / kPlacesPerLong, 1);
    }
    return 1;
}

uint32_t MemoryBytesPerRow(MemoryUnit unit, int units) { return UnitSize(unit) * static_cast<uint32_t>(units); }

std::string MemoryRow(uint32_t address, const uint8_t* bytes, uint32_t count, MemoryUnit unit, bool changed) {
    char piece[16];
    snprintf(piece, sizeof piece, " %6X ", address);
    std::string row = piece;
    if (changed) row[0] = '*';
    uint32_t size = UnitSize(unit);
    for (uint32_t i = 0; i + size <= count; i += size) {
        uint32_t value = 0;
        memcpy(&value, bytes + i, size);  // the debuggee is little-endian, as is every host
        if (unit == MemoryUnit::Bytes) snprintf(piece, sizeof piece, "%02x ", value);
        else if (unit == MemoryUnit::Shorts) snprintf(piece, sizeof piece, "%04X ", value);
        else snprintf(piece, sizeof piece, "%08X ", value);
        row += piece;
    }
    if (unit == MemoryUnit::Bytes)
        for (uint32_t i = 0; i < count; ++i) row += iscntrl(bytes[i]) || bytes[i] >= 0x7F ? '.' : static_cast<char>(bytes[i]);
    return row;
}

void RefreshMemoryView(MemoryView* view, const DebugTarget& target, uint32_t address, MemoryUnit unit, int rows,
                       int columns) {
    uint32_t per_row = MemoryBytesPerRow(unit, MemoryUnitsPerRow(unit, columns));
    uint32_t count = std::min<uint32_t>(per_row * static_cast<uint32_t>(std::max(rows, 1)), kMemoryMaxBytes);
    count -= count % per_row;  // whole rows
    if (!count) count = std::min(per_row, kMemoryMaxBytes);
    bool fresh = address != view->address || unit != view->unit || count != view->byte_count;
    // Rows up to the end of readable memory.
    std::vector<uint8_t> bytes = ReadReadableCode(target, address, count);
    view->rows.clear();
    for (uint32_t at = 0; at < bytes.size(); at += per_row) {
        uint32_t n = std::min<uint32_t>(per_row, static_cast<uint32_t>(bytes.size()) - at);
        bool changed = !fresh && view->previous.size() > at + n - 1 &&
                       memcmp(view->previous.data() + at, bytes.data() + at, n) != 0;
        view->rows.push_back(MemoryRow(address + at, bytes.data() + at, n, unit, changed));
    }
    if (bytes.empty()) {
        char text[64];
        snprintf(text, sizeof text, "Memory at 0x%x cannot be read", address);
        view->rows.push_back(text);
    }
    view->address = address;
    view->unit = unit;
    view->byte_count = count;
    view->previous = std::move(bytes);
}
