// The decisions taken on the debugger thread, inside the processing of one debug event:
// what a step does with the instruction at EIP, and what a breakpoint or single step means.
#include "debugger/debug_events.h"
#include "debugger/debug_session.h"
#include "debugger/instruction.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

enum class StepAnswer { Stop, SingleStep, Run };

const DebugModule* ModuleAt(const DebugSession& s, int index) {
    return index > 0 && index <= s.image.highest_module ? &s.image.modules[index] : nullptr;
}

DebugFunction* FunctionAt(const DebugSession& s, uint32_t address, int* module) {
    *module = ModuleByAddress(s.image, address);
    const DebugModule* m = ModuleAt(s, *module);
    return m ? FunctionByAddress(*m, address) : nullptr;
}

// A temporary target behind or inside a call; an existing record there serves as well.
// Behind a call (`least_esp`: the stack pointer at the call) only the return into this
// frame counts.
InstructionAnswer RunTo(DebugSession* s, uint32_t address, uint32_t line, int module, uint32_t least_esp = 0) {
    if (!FindBreakpoint(s->breakpoints, address)) {
        Breakpoint* b = PlantBreakpoint(&s->breakpoints, s->target, address, line, module, kBpStepTarget);
        if (!b) return InstructionAnswer::Failure;
        b->least_esp = least_esp;
    }
    SetTrap(s, false);
    s->awaiting_target = true;
    return InstructionAnswer::RunToBreakpoint;
}

// Stops on a line of the current function.
StepAnswer Stop(DebugSession* s, uint32_t line) {
    StopAtLine(s, line);
    return StepAnswer::Stop;
}

StepAnswer FromInstruction(InstructionAnswer a) {
    switch (a) {
        case InstructionAnswer::SingleStep: return StepAnswer::SingleStep;
        case InstructionAnswer::RunToBreakpoint: return StepAnswer::Run;
        default: return StepAnswer::Stop;
    }
}

// Library or system code: it runs at full speed until it touches the program's code.
StepAnswer LeaveToLibrary(DebugSession* s) {
    if (s->target.protect_code && s->target.protect_code(s->target.context, true)) s->code_protected = true;
    s->stepping = false;
    s->step_frame = 0;  // the program's code is found again by its protection
    SetTrap(s, false);
    return StepAnswer::Run;
}

StepAnswer DecideStep(DebugSession* s) {
    uint32_t eip = s->registers.eip;
    // Above the saved frame pointer and the return address: the function has returned.
    bool returned = s->step_frame && s->registers.esp > s->step_frame + 4;
    if (!returned && InsideCurrentFunction(*s, eip)) {
        if (uint32_t line = LineStartingAt(*s, eip)) return Stop(s, line);
        return FromInstruction(DecideInstruction(s));
    }
    int module = ModuleByAddress(s->image, eip);
    const DebugModule* m = ModuleAt(*s, module);
    if (m && !m->line_addresses.empty() && SetFunctionContext(s, module, eip)) {
        uint32_t line = LineContaining(s, eip);
        if (line) return Stop(s, line);
        return StepAnswer::SingleStep;  // in a prologue before the first line: on to it
    }
    return LeaveToLibrary(s);
}

EventOutcome Apply(DebugSession* s, StepAnswer a) {
    if (a == StepAnswer::Stop) return EventOutcome::Stop;
    if (a == StepAnswer::SingleStep) SetTrap(s, true);
    return EventOutcome::Continue;
}

// Follows an import stub's jump (FF 25 slot): EIP becomes the function's address.
bool FollowStub(DebugSession* s, uint32_t stub) {
    uint32_t slot = 0, function = 0;
    return ReadU32(s->target, stub + 2, &slot) && ReadU32(s->target, slot, &function) && SetEip(s, function);
}

std::string UnknownBreakpointReport(DebugSession* s, uint32_t address) {
    std::string text = FormatString("Breakpoint found in code:\n + Address 0x%x\n", address);
    int module = ModuleByAddress(s->image, address);
    if (const DebugModule* m = ModuleAt(*s, module)) {
        text += FormatString("+ Module %d: %s\n", module, m->source_file.c_str());
    } else {
        for (const LoadedDll* d = s->image.dlls; d; d = d->next)
            if (address >= d->facts.code_start && address < d->facts.code_end)
                text += FormatString(" + Dll: %s\n", d->system_name.c_str());
    }
    uint8_t code = 0;
    uint32_t caller = 0;
    if (const char* import = ImportNameByStub(s->image, address)) text += FormatString(" + function %s\n", import);
    else if (ReadU8(s->target, address, &code) && (code == 0xC3 || code == 0xC2) && ReadU32(s->target, s->registers.esp, &caller))
        text += FormatString(" + called from 0x%x\n", caller);
    return text;
}

// Whether the address follows a call (a step's target inside a called function does not),
// and the called function when the call names it.
bool ReturnedFrom(const DebugSession& s, uint32_t address, uint32_t* function) {
    uint8_t code[6] = {};
    if (!s.target.read(s.target.context, address - 6, code, 6)) return false;
    if (code[1] == 0xE8) {
        uint32_t displacement = code[2] | code[3] << 8 | code[4] << 16 | static_cast<uint32_t>(code[5]) << 24;
        *function = address + displacement;
        return true;
    }
    for (int length : {2, 3, 6}) {  // FF /2 through a register, [reg+disp8] or [disp32]
        const uint8_t* at = code + 6 - length;
        if (at[0] == 0xFF && ((at[1] >> 3) & 7) == 2) return true;
    }
    return false;
}

// The stop at a breakpoint: its module and function become current.
EventOutcome StopAtBreakpoint(DebugSession* s, uint32_t address, uint32_t line, uint32_t flags) {
    int module = ModuleByAddress(s->image, address);
    if (module && SetFunctionContext(s, module, address)) {
        if (!line) line = LineContaining(s, address);
        if (flags & kBpNoShow) {
            s->stepping = s->into_calls = s->same_level = false;
            s->current_line = line;
            if (s->ui.refresh) s->ui.refresh(s->ui.context);
        } else {
            StopAtLine(s, line);
        }
    } else if (s->ui.refresh) {
        s->ui.refresh(s->ui.context);
    }
    return EventOutcome::Stop;
}

bool InDeeperFrame(const DebugSession& s, const Breakpoint& b) {
    return (b.flags & kBpTemporary) && (s.registers.esp < b.least_esp || s.registers.ebp < b.least_ebp);
}

// The target stays planted for the frame it waits for: its instruction runs once with
// the original byte, and the step goes on.
EventOutcome PassOver(DebugSession* s, uint32_t address, bool awaiting) {
    PutOriginalByte(s->breakpoints, s->target, address);
    s->breakpoints.rearm_address = address;
    if (!SetEip(s, address)) {
        ShowError("Impossible to restart debuggee");
        return EventOutcome::Stop;
    }
    s->awaiting_target = awaiting;
    SetTrap(s, true);
    return EventOutcome::Continue;
}

}  // namespace

InstructionAnswer DecideInstruction(DebugSession* s) {
    uint8_t code[kInstructionWindow] = {};
    if (!s->target.read(s->target.context, s->registers.eip, code, kInstructionWindow)) {
        // Near the end of a mapping: fewer bytes are enough to decode one instruction.
        if (!s->target.read(s->target.context, s->registers.eip, code, 8)) return InstructionAnswer::SingleStep;
    }
    InstructionFacts f = AnalyseInstruction(code, s->registers, s->target);
    if (f.kind == InstructionKind::Other) return InstructionAnswer::SingleStep;
    if (f.kind == InstructionKind::Breakpoint) {
        Breakpoint* b = FindBreakpoint(s->breakpoints, s->registers.eip);
        if (!b) {
            ShowError("Unknown breakpoint reached");
            return InstructionAnswer::SingleStep;
        }
        PutOriginalByte(s->breakpoints, s->target, b->address);
        s->breakpoints.rearm_address = b->address;
        code[0] = b->saved;
        f = AnalyseInstruction(code, s->registers, s->target);
        if (f.kind != InstructionKind::CallLike) return InstructionAnswer::SingleStep;
    }
    uint32_t after = s->registers.eip + f.length;
    if (!f.target_known) return RunTo(s, after, s->current_line, s->current_module, s->registers.esp);
    int module = 0;
    DebugFunction* callee = FunctionAt(*s, f.target, &module);
    if (!callee && s->into_calls && ImportNameByStub(s->image, f.target)) {
        uint32_t slot = 0, real = 0;
        if (ReadU32(s->target, f.target + 2, &slot) && ReadU32(s->target, slot, &real)) callee = FunctionAt(*s, real, &module);
        if (!callee) {
            s->entered_stub = true;
            return InstructionAnswer::SingleStep;
        }
    }
    const DebugModule* m = ModuleAt(*s, module);
    if (callee && m && !s->same_level && BuildFunctionLines(*m, callee) && callee->line_count) {
        uint32_t first = callee->first_line;
        return RunTo(s, m->line_addresses[first], m->line_numbers[first], module);
    }
    return RunTo(s, after, s->current_line, s->current_module, s->registers.esp);
}

EventOutcome OnBreakpoint(DebugSession* s, uint32_t address) {
    bool awaiting = s->awaiting_target;
    s->awaiting_target = false;
    Breakpoint* b = FindBreakpoint(s->breakpoints, address);
    if (b && InDeeperFrame(*s, *b)) return PassOver(s, address, awaiting);
    if (!b) {
        if (s->child_seen) {
            s->child_seen = false;
            return EventOutcome::Continue;
        }
        std::string report = UnknownBreakpointReport(s, address);
        Log(s, report);
        if (s->ui.report) s->ui.report(s->ui.context, report);
        return StopAtBreakpoint(s, address, 0, kBpNoShow);
    }
    if (s->breakpoint_phase == 1) s->breakpoint_phase = 2;
    if (b->flags & kBpImportStub) {
        FollowStub(s, address);
        return EventOutcome::Continue;
    }
    uint32_t flags = b->flags, line = b->line;
    PutOriginalByte(s->breakpoints, s->target, address);
    if (flags & kBpTemporary) {
        RemoveBreakpoint(&s->breakpoints, s->target, b);
        if (CountBreakpointsAt(s->breakpoints, address)) s->breakpoints.rearm_address = address;  // another stays
    } else {
        s->breakpoints.rearm_address = address;
    }
    if (!SetEip(s, address)) {
        ShowError("Impossible to restart debuggee");
        return EventOutcome::Stop;
    }
    if ((flags & kBpTemporary) && (flags & kBpThenStep)) {
        s->step_frame = s->registers.ebp;
        s->stepping = true;
        SetTrap(s, true);
        return EventOutcome::Continue;
    }
    SetTrap(s, s->breakpoints.rearm_address != 0);
    if (flags & kBpReturn) {
        uint32_t function = 0;
        if (s->return_values.size() < kMaxReturnValues && ReturnedFrom(*s, address, &function))
            s->return_values.push_back({function, s->registers.eax});
        SetTrap(s, true);
        return Apply(s, DecideStep(s));
    }
    return StopAtBreakpoint(s, address, line, flags);
}

EventOutcome OnSingleStep(DebugSession* s) {
    Rearm(&s->breakpoints, s->target);
    if (s->entered_stub) {
        s->entered_stub = false;
        s->stepping = false;
        if (FollowStub(s, s->registers.eip) && s->target.protect_code && s->target.protect_code(s->target.context, true))
            s->code_protected = true;
        SetTrap(s, false);
        return EventOutcome::Continue;
    }
    if (s->instruction_stepping) {  // one instruction from the disassembly window: stop after it
        s->instruction_stepping = false;
        SetTrap(s, false);
        if (s->ui.refresh) s->ui.refresh(s->ui.context);
        return EventOutcome::Stop;
    }
    // Not stepping, or a step on its way to its temporary breakpoint: the single step only
    // served to write a breakpoint byte again.
    if (!s->stepping || s->awaiting_target) {
        SetTrap(s, false);
        return EventOutcome::Continue;
    }
    return Apply(s, DecideStep(s));
}

EventOutcome OnProtectedCodeReached(DebugSession* s) {
    if (s->target.protect_code) s->target.protect_code(s->target.context, false);
    s->code_protected = false;
    s->stepping = true;
    uint32_t eip = s->registers.eip;
    int module = ModuleByAddress(s->image, eip);
    if (!module || !SetFunctionContext(s, module, eip)) {
        uint32_t frame = s->registers.ebp, pair[2];
        for (int depth = 0; depth < 64 && frame && s->target.read(s->target.context, frame, pair, 8); ++depth) {
            module = ModuleByAddress(s->image, pair[1]);
            if (module && SetFunctionContext(s, module, pair[1])) break;
            frame = pair[0];
        }
    }
    SetTrap(s, true);
    return EventOutcome::Continue;
}
