#pragma once
// One debugging run: the debuggee's debug information, its breakpoints, the registers of
// the thread that reported the last event, the stepping state and the log. The platform
// layer owns the process and the debug loop; the decisions taken at each event and the
// stepping commands work on this record.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/breakpoints.h"
#include "debugger/dbginfo.h"
#include "debugger/debug_log.h"
#include "debugger/debug_target.h"

inline constexpr size_t kMaxReturnValues = 10;

struct ReturnValue {
    uint32_t function = 0;  // the called function's address, 0 when unknown
    uint32_t value = 0;     // EAX at the return
};

// What the engine asks of the user interface; the platform layer posts these to the frame.
struct EngineUi {
    void* context = nullptr;
    void (*show_line)(void* context, int module, int line) = nullptr;  // mark the current line
    void (*mark_breakpoint)(void* context, int module, int line, bool on) = nullptr;
    void (*refresh)(void* context) = nullptr;
    void (*report)(void* context, const std::string& text) = nullptr;  // an information box
    void (*lock_log)(void* context, bool enter) = nullptr;  // the log window reads it meanwhile
};

enum class EventOutcome { Continue, Stop };

struct DebugSession {
    std::string program, arguments, command_line, directory;
    DebugImage image;
    BreakpointTable breakpoints;
    Registers registers;  // the context cache
    DebugTarget target;
    EngineUi ui;
    DebugLog log;

    // Run state.
    bool active = false, stopped = false, suspended_by_break = false, attach_mode = false;
    int breakpoint_phase = 0;  // 0 before the loader's breakpoint, 1 after it, 2 after the next
    bool child_seen = false, no_debug_info = false, source_missing = false;
    bool code_protected = false, attach_context_restored = false;

    // Stepping.
    bool stepping = false, into_calls = false, same_level = false;
    bool entered_stub = false;
    bool awaiting_target = false;  // a step runs to its temporary breakpoint
    bool instruction_stepping = false;  // the disassembly window steps one instruction
    uint32_t step_start = 0;
    // The frame pointer of the function a step began in: with the stack pointer above it,
    // that function has returned, even into another call of itself.
    uint32_t step_frame = 0;
    std::vector<ReturnValue> return_values;

    // The current function context.
    int current_module = 0;
    DebugFunction* current_function = nullptr;
    DebugFunction pseudo_function;  // code without CodeView, named by a COFF symbol
    uint32_t range_start = 0, range_end = 0;
    uint32_t current_line = 0;

    // Values shown at a stop.
    uint32_t initial_stack = 0;  // ESP when the run reached its entry: the top of the stack read
    uint32_t display_base = 10;  // 10 or 16
    bool stack_view_wanted = false;  // the stack search placed the stop: show the stack
};

// --- the current function (debug_context.cpp) ---
bool SetFunctionContext(DebugSession* s, int module, uint32_t address);
bool InsideCurrentFunction(const DebugSession& s, uint32_t address);
// The line starting exactly at the address (the last of entries sharing it); 0 when none.
uint32_t LineStartingAt(const DebugSession& s, uint32_t address);
// The line whose code holds the address; 0 when none.
uint32_t LineContaining(DebugSession* s, uint32_t address);
// The slice's first and last line entries of the current function (false without lines).
bool FunctionLineRange(const DebugSession& s, uint32_t* first_line, uint32_t* last_line);

// --- stops and the trap flag (debug_context.cpp) ---
bool SetTrap(DebugSession* s, bool on);
bool SetEip(DebugSession* s, uint32_t eip);
// A stop on a line: stepping ends, the line is shown and the windows refreshed.
void StopAtLine(DebugSession* s, uint32_t line);
void Log(DebugSession* s, const std::string& text);

// --- decisions at debug events (debug_events_engine.cpp) ---
enum class InstructionAnswer { Failure, SingleStep, RunToBreakpoint };
InstructionAnswer DecideInstruction(DebugSession* s);
// At a breakpoint exception: `address` is where the 0xCC is.
EventOutcome OnBreakpoint(DebugSession* s, uint32_t address);
EventOutcome OnSingleStep(DebugSession* s);
// An access violation while code protection is on: control is back in the program's code.
EventOutcome OnProtectedCodeReached(DebugSession* s);

// --- commands on a stopped debuggee (debug_commands.cpp) ---
// Step in (into calls) or same level; false with "Program is running".
bool BeginStep(DebugSession* s, bool into_calls);
bool StepOut(DebugSession* s);
// True when the debuggee is to be resumed.
bool RunToLine(DebugSession* s, int module, uint32_t line);
// Result: the new line, or 0 after a report.
uint32_t SetNextStatement(DebugSession* s, uint32_t line);
// Result: the line planted (possibly moved to code), or 0 when removed or failed.
enum class ToggleMode { Toggle, Replant };
uint32_t ToggleBreakpoint(DebugSession* s, const char* file, uint32_t line, ToggleMode mode);
Breakpoint* BreakpointOnFunction(DebugSession* s, const char* name);
// Before Go: the return values are cleared, breakpoints with no flags removed.
void PrepareGo(DebugSession* s);
// The address the debuggee leaves through (its ExitProcess or an exit function); 0 none.
uint32_t ExitAddress(const DebugSession& s);
// The process's command line: the program's path quoted when it holds a blank.
std::string DebugCommandLine(const std::string& program, const std::string& arguments);
// "%s() returns %d (0x%x)" for each recorded value.
std::vector<std::string> ReturnValueRows(const DebugSession& s);
