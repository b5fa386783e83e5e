#pragma once
// One sample of a profiling run, taken while the main thread is suspended: the function at
// EIP (or the DLL there) and the callers found along the EBP chain get their counters.
#include <cstdint>

#include "debugger/dbginfo.h"
#include "debugger/debug_target.h"

inline constexpr int kProfileFrames = 5;  // frames followed per sample

// The program's entry function (its main), where the frame walk ends; null when unknown.
const DebugFunction* ProfileEntryFunction(const DebugImage& image);
void ChargeProfileSample(DebugImage* image, const DebugTarget& memory, const Registers& registers,
                         const DebugFunction* entry);
