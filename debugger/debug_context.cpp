/*
 * Tracks where the stopped debuggee is in its source. SetFunctionContext picks the current module
 * and function for an address, falling back to a pseudo function built from a COFF symbol. The
 * line queries then search that function's entries in the module's parallel line_addresses and
 * line_numbers arrays. SetTrap, SetEip and StopAtLine write registers back through the target
 * callbacks and end a step, and Log appends to the log under the UI's lock.
 */
#include "debugger/debug_session.h"

namespace {

const DebugModule* ModuleOf(const DebugSession& s, int index) {
    return index > 0 && index <= s.image.highest_module ? &s.image.modules[index] : nullptr;
}

}  // namespace

// A function with debug info has its line table built first and covers [start, end). Otherwise
// CoffSymbolAbove supplies a name and an end that must lie past the address, and a pseudo function
// with no line table stands in.
bool SetFunctionContext(DebugSession* s, int module, uint32_t address) {
    const DebugModule* m = ModuleOf(*s, module);
    if (!m) return false;
    if (DebugFunction* f = FunctionByAddress(*m, address)) {
        if (!BuildFunctionLines(*m, f)) return false;
        s->current_module = module;
        s->image.current_module = module;
        s->current_function = f;
        s->range_start = f->start;
        s->range_end = f->end;
        return true;
    }
    std::string name;
    uint32_t end = 0;
    if (!CoffSymbolAbove(&s->image.facts, address, &name, &end) || end <= address) return false;
    s->pseudo_function = DebugFunction{};
    s->pseudo_function.name = name;
    // start and end are both the address, so the pseudo function's extent lives only in
    // range_start and range_end.
    s->pseudo_function.start = s->pseudo_function.end = address;
    s->current_module = module;
    s->image.current_module = module;
    s->current_function = &s->pseudo_function;
    s->range_start = address;
    s->range_end = end;
    return true;
}

// Besides [range_start, range_end), addresses from the function's start up to range_start also
// count as inside.
bool InsideCurrentFunction(const DebugSession& s, uint32_t address) {
    if (!s.current_function) return false;
    if (address >= s.range_start && address < s.range_end) return true;
    return address >= s.current_function->start && address < s.range_start;
}

// Returns the line of the entry that starts exactly at the address. With several such entries in a
// row, the last one's line is kept, and the scan stops at the first entry after that run.
uint32_t LineStartingAt(const DebugSession& s, uint32_t address) {
    const DebugModule* m = ModuleOf(s, s.current_module);
    const DebugFunction* f = s.current_function;
    if (!m || !f || !f->lines_built) return 0;
    uint32_t line = 0;
    for (uint32_t i = f->first_line; i < f->first_line + f->line_count; ++i) {
        if (m->line_addresses[i] == address) line = m->line_numbers[i];
        else if (line) break;
    }
    return line;
}

uint32_t LineContaining(DebugSession* s, uint32_t address) {
    const DebugModule* m = ModuleOf(*s, s->current_module);
    DebugFunction* f = s->current_function;
    if (!m || !f) return 0;
    if (!f->lines_built && !BuildFunctionLines(*m, f)) return 0;
    if (!f->line_count) return 0;
    uint32_t first = f->first_line, last = first + f->line_count - 1;
    for (uint32_t i = first + 1; i <= last; ++i)
        if (m->line_addresses[i] > address) return address >= m->line_addresses[i - 1] ? m->line_numbers[i - 1] : 0;
    if (address >= m->line_addresses[last] && address < s->range_end) return m->line_numbers[last];
    return 0;
}

bool FunctionLineRange(const DebugSession& s, uint32_t* first_line, uint32_t* last_line) {
    const DebugModule* m = ModuleOf(s, s.current_module);
    const DebugFunction* f = s.current_function;
    if (!m || !f || !f->lines_built || !f->line_count) return false;
    *first_line = m->line_numbers[f->first_line];
    *last_line = m->line_numbers[f->first_line + f->line_count - 1];
    return true;
}

bool SetTrap(DebugSession* s, bool on) {
    // A breakpoint byte put back to run its instruction is written again at the next
    // single step: the trap stays while that is pending.
    if (!on && s->breakpoints.rearm_address) on = true;
    uint32_t eflags = on ? (s->registers.eflags | kTrapFlag) : (s->registers.eflags & ~kTrapFlag);
    // Registers are written only when the flag actually changes. The result is false when the
    // target has no setter or the setter fails.
    if (eflags == s->registers.eflags) return true;
    s->registers.eflags = eflags;
    return s->target.set_registers && s->target.set_registers(s->target.context, s->registers);
}

// Restores the cached eip when the write fails, so the cache still matches the debuggee.
bool SetEip(DebugSession* s, uint32_t eip) {
    uint32_t old = s->registers.eip;
    s->registers.eip = eip;
    if (s->target.set_registers && s->target.set_registers(s->target.context, s->registers)) return true;
    s->registers.eip = old;
    return false;
}

// Ends any step. It drops the trap (unless a rewrite is pending), clears all step state, and
// records the line on the session and on the function. Then the UI is told to show the line and
// refresh.
void StopAtLine(DebugSession* s, uint32_t line) {
    SetTrap(s, false);
    s->stepping = s->into_calls = s->same_level = s->awaiting_target = false;
    s->step_frame = 0;
    s->current_line = line;
    if (s->current_function) s->current_function->last_line_shown = static_cast<uint16_t>(line);
    if (s->ui.show_line) s->ui.show_line(s->ui.context, s->current_module, static_cast<int>(line));
    if (s->ui.refresh) s->ui.refresh(s->ui.context);
}

// The entry is appended between lock and unlock calls when the UI provides them.
void Log(DebugSession* s, const std::string& text) {
    if (s->ui.lock_log) s->ui.lock_log(s->ui.context, true);
    AddToLog(&s->log, text);
    if (s->ui.lock_log) s->ui.lock_log(s->ui.context, false);
}
