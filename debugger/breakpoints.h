#pragma once
// Software breakpoints: an int3 byte (0xCC) written over the first byte of an instruction,
// the original byte kept in the record. Several records may stand at one address (a user
// breakpoint and a step's temporary one); they share the original byte, and it goes back
// into the code only when the last of them goes.
#include <cstdint>

#include "debugger/debug_target.h"

inline constexpr uint8_t kInt3 = 0xCC;

enum BreakpointFlag : uint32_t {
    kBpTemporary = 1,    // removed when hit
    kBpLine = 2,         // set by the user on a source line
    kBpNoShow = 8,       // its line is not shown when hit
    kBpReturn = 16,      // behind a stepped-over call: record the return value
    kBpImportStub = 32,  // on an import stub: follow the stub's jump
    kBpThenStep = 64,    // with kBpTemporary: single-step on after it
};
inline constexpr uint32_t kBpFunction = kBpLine | kBpNoShow;      // on a chosen function's entry
inline constexpr uint32_t kBpStepTarget = kBpTemporary | kBpReturn;  // a step's temporary target
inline constexpr uint32_t kBpStepOut = kBpTemporary | kBpThenStep;

struct Breakpoint {
    Breakpoint* next = nullptr;
    uint32_t line = 0;
    uint32_t address = 0;
    uint8_t saved = 0;
    int32_t module = 0;
    uint32_t flags = 0;
    // A step's target counts only in the frame the step began in or an outer one: a deeper
    // call of the same code (recursion) passes it. 0: any frame.
    uint32_t least_esp = 0, least_ebp = 0;
};

struct BreakpointTable {
    Breakpoint* head = nullptr;  // newest first
    uint32_t rearm_address = 0;  // whose byte was put back to run the instruction; 0 none
};

// Plants a new record (taken over by the table, freed on failure): "Error %d in %s, line
// %d" is reported when the code cannot be read or written.
Breakpoint* PlantBreakpoint(BreakpointTable* table, const DebugTarget& target, uint32_t address, uint32_t line,
                            int32_t module, uint32_t flags);
// Unlinks and frees the record; the original byte goes back when no other record is left
// at its address, and a pending re-arm of that address is dropped.
void RemoveBreakpoint(BreakpointTable* table, const DebugTarget& target, Breakpoint* breakpoint);
void RemoveAllBreakpoints(BreakpointTable* table, const DebugTarget& target);
// Frees every record without touching the debuggee (it has ended).
void FreeBreakpoints(BreakpointTable* table);

Breakpoint* FindBreakpoint(const BreakpointTable& table, uint32_t address);
// From `after` (exclusive; null for the start) the next record for the module and line.
Breakpoint* FindBreakpointAtLine(const BreakpointTable& table, int32_t module, uint32_t line, Breakpoint* after = nullptr);
int CountBreakpointsAt(const BreakpointTable& table, uint32_t address);

// A hit: the original byte goes back so the instruction can run.
bool PutOriginalByte(const BreakpointTable& table, const DebugTarget& target, uint32_t address);
// After the instruction ran: 0xCC again if a record is still there.
void Rearm(BreakpointTable* table, const DebugTarget& target);
// The code as the program has it: planted bytes replaced by their originals.
void HideBreakpoints(const BreakpointTable& table, uint32_t address, uint8_t* bytes, uint32_t size);
