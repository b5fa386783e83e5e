#pragma once
// What the engine's decisions need of the debuggee, supplied by the platform layer (the
// Win32 debugging interface) or by a test: memory, one byte written into code, the
// registers of the thread that reported the event, and the code protection.
#include <cstdint>

struct Registers {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0, esp = 0, eip = 0, eflags = 0;
};

inline constexpr uint32_t kTrapFlag = 0x100;

struct DebugTarget {
    void* context = nullptr;
    bool (*read)(void* context, uint32_t address, void* out, uint32_t size) = nullptr;
    // Writes one code byte, making the page writable for the write.
    bool (*write_byte)(void* context, uint32_t address, uint8_t byte) = nullptr;
    // Writes the event thread's registers (from the engine's cache) back to the thread.
    bool (*set_registers)(void* context, const Registers& registers) = nullptr;
    // Makes the program's code inaccessible (true) or puts its protection back (false).
    bool (*protect_code)(void* context, bool on) = nullptr;
    // The committed memory around an address that shares its protection: [*start, *end).
    bool (*region)(void* context, uint32_t address, uint32_t* start, uint32_t* end) = nullptr;
};

inline bool ReadU32(const DebugTarget& t, uint32_t address, uint32_t* value) {
    return t.read && t.read(t.context, address, value, 4);
}
inline bool ReadU8(const DebugTarget& t, uint32_t address, uint8_t* value) {
    return t.read && t.read(t.context, address, value, 1);
}
