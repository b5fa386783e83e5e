#pragma once
// The disassembly window's listing: the code around an address read from the debuggee
// (planted breakpoints shown by their saved bytes), one line per instruction with the
// names the debug information gives to locals, called functions and imports, and, on
// request, the source lines and the code bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/debug_session.h"

inline constexpr uint32_t kDisasmBytesFromAddress = 150;  // shown when no function holds the address
inline constexpr uint32_t kMaxFunctionBytes = 0x10000;    // a function range from the file is capped
inline constexpr uint32_t kCodePage = 0x1000;
inline constexpr size_t kCodeBytesColumn = 50;

struct DisasmOptions {
    bool source_annotation = false;
    bool code_bytes = false;
};

struct DisasmRange {
    uint32_t start = 0, end = 0;
    bool whole_function = false;
    const DebugFunction* function = nullptr;
    int module = 0;
    std::string name;  // the function's, or the DLL's holding the address ("" when none)
};

struct DisasmLine {
    uint32_t address = 0;
    std::string text;
    bool instruction = false;  // a source line carries the address of the code that follows
};

struct DisasmListing {
    std::string title;
    std::vector<DisasmLine> lines;
    int selected = -1;  // the instruction line of the address asked for
};

// The range shown for the address: the whole function holding it, else 150 bytes.
DisasmRange ChooseDisasmRange(DebugSession* s, uint32_t address);
// Reads [start, start + size) in one call, or else page by page up to the first page that
// cannot be read: the listing ends at the end of readable memory.
std::vector<uint8_t> ReadReadableCode(const DebugTarget& target, uint32_t start, uint32_t size);
// `source` holds the lines of the function's source file (line 1 first), may be empty.
DisasmListing BuildDisasmListing(DebugSession* s, uint32_t address, const DisasmOptions& options,
                                 const std::vector<std::string>& source);
// The frame offset in an operand such as "-0x8(%ebp)"; false when the operand has none.
bool FrameDisplacement(const std::string& text, int32_t* displacement);
