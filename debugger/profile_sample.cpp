/*
 * Charges one profile sample to the function or DLL at EIP, and then to the callers found by
 * following saved EBP values for up to kProfileFrames frames.
 */
#include "debugger/profile_sample.h"

#include "debugger/dll_lookup.h"

namespace {

DebugFunction* FunctionAt(const DebugImage& image, uint32_t address) {
    int module = ModuleByAddress(image, address);
    return module ? FunctionByAddress(image.modules[module], address) : nullptr;
}

}  // namespace

const DebugFunction* ProfileEntryFunction(const DebugImage& image) {
    // The first of these names that resolves to a function is the entry.
    for (const char* name : {"_WinMain@16", "_main", "_MAIN__"})
        if (const DebugSymbol* symbol = SymbolByName(image, name))
            if (const DebugFunction* f = FunctionAt(image, symbol->address)) return f;
    return nullptr;
}

void ChargeProfileSample(DebugImage* image, const DebugTarget& memory, const Registers& registers,
                         const DebugFunction* entry) {
    bool charged = false;
    if (DebugFunction* f = FunctionAt(*image, registers.eip)) {
        ++f->samples_on_top;
        charged = true;
    } else if (LoadedDll* dll = DllByAddress(*image, registers.eip)) {
        ++dll->samples;
    } else {
        // With EIP in neither a function nor a DLL, the return address at EBP + 4 names a calling
        // DLL.
        uint32_t return_address = 0;
        if (ReadU32(memory, registers.ebp + 4, &return_address))
            if (LoadedDll* caller = DllByAddress(*image, return_address)) ++caller->samples;
    }
    uint32_t frame = registers.ebp;
    for (int i = 0; i < kProfileFrames; ++i) {
        uint32_t saved_frame = 0, return_address = 0;
        if (!ReadU32(memory, frame, &saved_frame) || !ReadU32(memory, frame + 4, &return_address)) return;
        if (DebugFunction* f = FunctionAt(*image, return_address)) {
            // The first function reached takes the direct hit when EIP's did not; later ones count
            // as callers.
            ++(charged ? f->samples_as_caller : f->samples_on_top);
            charged = true;
            if (f == entry) return;
        } else if (LoadedDll* dll = DllByAddress(*image, return_address)) {
            ++dll->samples;
        } else {
            // A return address outside functions and DLLs ends the walk, as do unreadable memory
            // and reaching the entry function.
            return;
        }
        frame = saved_frame;
    }
}
