/*
 * Splits a watched byte range into aligned 1-, 2- or 4-byte pieces for the four debug registers
 * and builds the DR7 word arming each piece for writes.
 */
#include "debugger/data_breakpoints.h"

namespace {

constexpr uint32_t kWrites = 1;  // R/W bits 01: break on data writes

uint32_t LengthBits(uint32_t length) { return length == 1 ? 0 : length == 2 ? 1 : 3; }

}  // namespace

bool CoverWithSlots(uint32_t address, uint32_t size, std::vector<DataSlot>* slots) {
    slots->clear();
    uint64_t at = address, end = uint64_t(address) + size;
    while (at < end) {
        // Each piece is the largest of 4, 2, 1 aligned at `at` and ending inside the range: 0x1003
        // with size 6 gives 1 at 0x1003, 4 at 0x1004, 1 at 0x1008.
        uint32_t length = 4;
        while (length > 1 && (at % length || at + length > end)) length /= 2;
        if (static_cast<int>(slots->size()) == kDebugRegisterSlots) return false;
        slots->push_back({static_cast<uint32_t>(at), length});
        at += length;
    }
    return !slots->empty();
}

uint32_t Dr7For(const std::vector<DataSlot>& slots) {
    uint32_t dr7 = 0;
    for (size_t i = 0; i < slots.size() && i < kDebugRegisterSlots; ++i)
        dr7 |= 1u << (2 * i) | kWrites << (16 + 4 * i) | LengthBits(slots[i].length) << (18 + 4 * i);
    return dr7;
}
