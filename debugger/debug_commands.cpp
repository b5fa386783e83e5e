// The commands the user interface gives a stopped debuggee: steps, run to a line, the next
// statement, breakpoints on lines and functions, and the way out of the program.
#include <cctype>

#include "debugger/debug_session.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Valid indices run from 1 to highest_module; 0 or anything out of range gives null.
const DebugModule* ModuleAt(const DebugSession& s, int index) {
    return index > 0 && index <= s.image.highest_module ? &s.image.modules[index] : nullptr;
}

// True when the first n characters of a equal those of b, ignoring case. A shorter a fails, and b
// must have at least n characters.
bool SameLetters(const std::string& a, const char* b, size_t n) {
    if (a.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The UI hook is optional; without it nothing is marked.
void Mark(DebugSession* s, int module, uint32_t line, bool on) {
    if (s->ui.mark_breakpoint) s->ui.mark_breakpoint(s->ui.context, module, static_cast<int>(line), on);
}

}  // namespace

// Records the eip and frame where the step began, so later stop checks can compare against them.
// into_calls and same_level are set as opposites. The trap is set unless DecideInstruction answers
// RunToBreakpoint, and if setting it fails, stepping is undone.
bool BeginStep(DebugSession* s, bool into_calls) {
    if (!s->stopped) {
        ShowStatus("Program is running", StatusColour::Red);
        return false;
    }
    s->return_values.clear();
    s->step_start = s->registers.eip;
    s->step_frame = s->registers.ebp;
    s->stepping = true;
    s->into_calls = into_calls;
    s->same_level = !into_calls;
    if (DecideInstruction(s) != InstructionAnswer::RunToBreakpoint && !SetTrap(s, true)) {
        ShowError("Impossible to put debuggee in single step");
        s->stepping = false;
        return false;
    }
    return true;
}

// Runs to the address of the function's last line entry, which needs the current function's lines
// built.
bool StepOut(DebugSession* s) {
    const DebugModule* m = ModuleAt(*s, s->current_module);
    DebugFunction* f = s->current_function;
    if (!m || !f || !f->lines_built || !f->line_count) return false;
    uint32_t closing = m->line_addresses[f->first_line + f->line_count - 1];
    // Already at that address, so a single step with no breakpoint is enough.
    if (closing == s->registers.eip) {  // on the closing line already: step from here
        s->return_values.clear();
        s->step_frame = s->registers.ebp;
        s->stepping = true;
        s->into_calls = s->same_level = false;
        return SetTrap(s, true);
    }
    // A breakpoint already there gets kBpThenStep instead of a second one being planted.
    if (Breakpoint* b = FindBreakpoint(s->breakpoints, closing)) {
        b->flags |= kBpThenStep;
    } else {
        Breakpoint* planted = PlantBreakpoint(&s->breakpoints, s->target, closing, 0, s->current_module, kBpStepOut);
        if (!planted) return false;
        // The closing line of this frame: its frame pointer, as the prologue makes it when
        // it has not run yet. A function without one leaves the caller's, which is higher.
        planted->least_ebp = s->registers.eip == f->start ? s->registers.esp - 4 : s->registers.ebp;
    }
    // The planted breakpoint carries kBpStepOut, so PrepareGo, which drops breakpoints whose flags
    // are all clear, keeps it.
    PrepareGo(s);
    return true;
}

// Plants a temporary breakpoint on the code line FirstLineWithCode picks for the line. It returns
// false with no message when eip is already there.
bool RunToLine(DebugSession* s, int module, uint32_t line) {
    const DebugModule* m = ModuleAt(*s, module);
    uint16_t code_line = m ? FirstLineWithCode(*m, static_cast<uint16_t>(line)) : 0;
    uint32_t address = code_line ? AddressOfLine(*m, code_line, 0, nullptr) : 0;
    if (!address) {
        ShowError("Impossible to establish the breakpoint");
        return false;
    }
    if (address == s->registers.eip) return false;
    if (!PlantBreakpoint(&s->breakpoints, s->target, address, code_line, module, kBpTemporary)) {
        ShowError("Impossible to establish the breakpoint");
        return false;
    }
    // Stepping is cleared and the trap dropped so the debuggee runs freely; SetTrap still keeps
    // the trap while a breakpoint byte is waiting to be rewritten.
    s->stepping = false;
    SetTrap(s, false);
    return true;
}

uint32_t SetNextStatement(DebugSession* s, uint32_t line) {
    const DebugModule* m = ModuleAt(*s, s->current_module);
    const DebugFunction* f = s->current_function;
    uint32_t first = 0, last = 0;
    if (!m || !f || !FunctionLineRange(*s, &first, &last) || line < first || line >= last) {
        ShowError("Impossible to jump outside the current function");
        return 0;
    }
    for (uint32_t i = f->first_line; i < f->first_line + f->line_count; ++i) {
        if (m->line_numbers[i] < line) continue;
        if (!SetEip(s, m->line_addresses[i])) {
            ShowError("Impossible to establish breakpoint");
            return 0;
        }
        StopAtLine(s, m->line_numbers[i]);
        return m->line_numbers[i];
    }
    ShowError("Impossible to jump outside the current function");
    return 0;
}

// Returns the line that now has a breakpoint, or 0 when breakpoints were removed or nothing was
// planted. Temporary breakpoints at the line are neither removed nor counted.
uint32_t ToggleBreakpoint(DebugSession* s, const char* file, uint32_t line, ToggleMode mode) {
    int module = ModuleBySourceName(s->image, file);
    const DebugModule* m = ModuleAt(*s, module);
    if (!m || m->line_addresses.empty()) return 0;
    uint16_t code_line = FirstLineWithCode(*m, static_cast<uint16_t>(line));
    if (!code_line) {
        ShowError(FormatString("No code at line %d", static_cast<int>(line)).c_str());
        return 0;
    }
    // Replant only makes sure a breakpoint exists: an existing non-temporary one is kept and its
    // line returned.
    if (mode == ToggleMode::Replant) {
        for (Breakpoint* b = FindBreakpointAtLine(s->breakpoints, module, code_line); b;
             b = FindBreakpointAtLine(s->breakpoints, module, code_line, b))
            if (!(b->flags & kBpTemporary)) return code_line;
    }
    bool removed = false;
    // next is found before b may be removed, so the walk goes on from a node still in the list.
    for (Breakpoint* b = FindBreakpointAtLine(s->breakpoints, module, code_line), *next = nullptr; b; b = next) {
        next = FindBreakpointAtLine(s->breakpoints, module, code_line, b);
        if (b->flags & kBpTemporary) continue;
        RemoveBreakpoint(&s->breakpoints, s->target, b);
        removed = true;
    }
    if (removed) {
        Mark(s, module, code_line, false);
        return 0;
    }
    uint32_t address = AddressOfLine(*m, code_line, 0, nullptr);
    // The module stored with the breakpoint is looked up again from the address rather than taken
    // from the file name.
    if (!address || !PlantBreakpoint(&s->breakpoints, s->target, address, code_line, ModuleByAddress(s->image, address), kBpLine)) {
        ShowError(FormatString("No code at line %d", static_cast<int>(line)).c_str());
        return 0;
    }
    Mark(s, module, code_line, true);
    return code_line;
}

// Returns any breakpoint already at the symbol's address. Otherwise it plants one flagged
// kBpNoShow when the session has no debug info, and kBpFunction when it has.
Breakpoint* BreakpointOnFunction(DebugSession* s, const char* name) {
    const DebugSymbol* symbol = SymbolByName(s->image, name);
    if (!symbol) return nullptr;
    if (Breakpoint* b = FindBreakpoint(s->breakpoints, symbol->address)) return b;
    int module = ModuleByAddress(s->image, symbol->address);
    uint32_t line = module ? LineOfAddress(s->image, symbol->address) : 0;
    uint32_t flags = s->no_debug_info ? kBpNoShow : kBpFunction;
    return PlantBreakpoint(&s->breakpoints, s->target, symbol->address, line, module, flags);
}

// Clears return values and removes breakpoints whose flags are all clear before the debuggee
// resumes.
void PrepareGo(DebugSession* s) {
    s->return_values.clear();
    for (Breakpoint* b = s->breakpoints.head, *next = nullptr; b; b = next) {
        next = b->next;
        if (b->flags == 0) RemoveBreakpoint(&s->breakpoints, s->target, b);
    }
}

// Tries, in order: the resolved target of a kernel32.dll ExitProcess import whose stub was found,
// then debug symbols, then COFF symbols for the listed names. Returns 0 when none matches.
uint32_t ExitAddress(const DebugSession& s) {
    // Before the loader has filled the import table and run the DLLs' start-up, no exit
    // path can run: the process is terminated instead.
    if (s.breakpoint_phase == 0) return 0;
    // compare(0, 11, ...) also accepts function names that only begin with ExitProcess.
    for (const ImportStub& stub : s.image.imports)
        if (SameLetters(stub.dll, "kernel32.dll", 12) && stub.function.compare(0, 11, "ExitProcess") == 0 && stub.stub)
            return stub.target;
    const char* names[] = {"_exit", "exit", "_ExitProcess@4", "ExitProcess", "_cexit"};
    for (const char* name : names)
        if (const DebugSymbol* symbol = SymbolByName(s.image, name)) return symbol->address;
    for (const char* name : names) {
        uint32_t address = 0;
        if (CoffAddressByName(s.image.facts, name, &address)) return address;
    }
    return 0;
}

// Quotes the program only when it contains a space and does not already start with a quote: C:\My
// App\a.exe with -v becomes "C:\My App\a.exe" -v. An empty program has no space, so front() is not
// reached.
std::string DebugCommandLine(const std::string& program, const std::string& arguments) {
    std::string quoted = program.find(' ') != std::string::npos && program.front() != '"' ? "\"" + program + "\"" : program;
    return FormatString("%s %s", quoted.c_str(), arguments.c_str());
}

// One row per return value. The callee is shown by name, else by hex address, else as an indirect
// call when its address is 0.
std::vector<std::string> ReturnValueRows(const DebugSession& s) {
    std::vector<std::string> rows;
    for (const ReturnValue& r : s.return_values) {
        const char* name = r.function ? NameOfAddress(s.image, r.function) : nullptr;
        std::string called = name ? name : r.function ? FormatString("0x%x", r.function) : std::string("(indirect call)");
        rows.push_back(FormatString("%s() returns %d (0x%x)", called.c_str(), static_cast<int>(r.value), r.value));
    }
    return rows;
}
