#pragma once
// Data breakpoints through the processor's debug registers: DR0-DR3 hold up to four
// aligned addresses of 1, 2 or 4 bytes, DR7 arms them for writes, and DR6 tells which one
// fired (the program stops just after the instruction that wrote). A watch becomes a data
// breakpoint when its bytes fit in four such pieces.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kDebugRegisterSlots = 4;
inline constexpr uint32_t kDr6Hits = 0xF;  // B0-B3

struct DataSlot {
    uint32_t address = 0, length = 0;  // length 1, 2 or 4, the address aligned to it
};

struct DataBreakpoint {
    std::string text;  // the watch's expression
    uint32_t address = 0, size = 0;
    std::vector<DataSlot> slots;
};

// The pieces covering [address, address + size); false when four are not enough.
bool CoverWithSlots(uint32_t address, uint32_t size, std::vector<DataSlot>* slots);
// DR7 arming every slot for writes (local enable, R/W 01, its length).
uint32_t Dr7For(const std::vector<DataSlot>& slots);
