#pragma once
// What a step must do with the instruction at EIP: is it a planted breakpoint, a call-like
// instruction (stepped over by running to the instruction behind it), or anything else
// (single-stepped).
#include <cstdint>

#include "debugger/debug_target.h"

inline constexpr uint32_t kInstructionWindow = 16;  // bytes read at EIP

enum class InstructionKind { Breakpoint, CallLike, Other };

struct InstructionFacts {
    InstructionKind kind = InstructionKind::Other;
    uint32_t length = 0;        // call-like: the whole instruction, prefixes included
    bool target_known = false;  // a call whose destination could be worked out
    uint32_t target = 0;
    bool direct_call = false;   // E8 with a 32-bit displacement
};

// code: the kInstructionWindow bytes at registers.eip; memory is read for the target of an
// indirect call through memory.
InstructionFacts AnalyseInstruction(const uint8_t* code, const Registers& registers, const DebugTarget& memory);
