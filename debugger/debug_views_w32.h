#pragma once
// The debugger's views of the program's code and state: the disassembly, memory and
// machine-state windows, the "Program information" sheet, and the profiling run.
#include <windows.h>

#include <cstdint>

#include "debugger/debug_engine_w32.h"
#include "shell/command_ids.h"

// The items of the popup menus "DebuggerPopup" and "MemDbgPopup", commands of their windows.
enum DisasmPopupItem : UINT {
    kDisasmSourceAnnotation = 1,
    kDisasmCodeBytes,
    kDisasmSetProgramCounter,
    kDisasmStepInstruction,
    kDisasmSetNextStatement,
    kDisasmPrint,
    kDisasmFunctionInformation,
};
enum MemoryPopupItem : UINT { kMemoryBytes = 1, kMemoryShorts, kMemoryLongs, kMemoryBase16, kMemoryBase10, kMemoryPrint };

// "Machine &instructions": the listing around the address (EIP when 0).
void ShowDisassembly(uint32_t address = 0);
void ShowMemoryWindow();
void ShowMachineState();
// "&Info...": the modal property sheet.
void ShowProgramInformation();
// At the end of a run: the threads it stopped have gone with it.
void ForgetStoppedThreads();
// The modules beyond the Modules menu's capacity, in a list: the one chosen, 0 for none.
int ChooseModuleFromList();
// The highest module index the Modules menu has a command for.
inline constexpr int kModuleMenuCapacity = kCmdDebugModuleLast - kCmdDebugModuleFirst;
// At the end of a profiling run, before its debug information goes: the report is
// written and opened, or "No profile information available" is shown.
void FinishProfile(const DebugSession& s, const DebugStart& start, uint32_t stops);
// After every stop, and at the end of the run.
void RefreshViewWindows();
void CloseViewWindows();
// Each window's own share of the above.
void RefreshDisassembly();
void CloseDisassembly();
void RefreshMemoryWindow();
void CloseMemoryWindow();
void RefreshMachineState();
void CloseMachineState();
// The windows of this unit, for the tests.
HWND DisassemblyWindow();
HWND MemoryWindow();
HWND MachineStateWindow();
