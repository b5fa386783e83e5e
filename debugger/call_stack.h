#pragma once
// The stack of the stopped debuggee: the search for the innermost function of the program
// with line information (a stop in library code shows the program's calling line), the
// call-stack view with each frame's parameters, the raw stack words and the auto view.
// Return addresses belong to the line after their call: their line is the line of the
// address before them. Walks are bounded by the stack's memory region and a frame count.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/debug_session.h"

inline constexpr uint32_t kStackSearchBytes = 4096;
inline constexpr int kMaxStackFrames = 256;
inline constexpr int kRawStackWords = 15;
inline constexpr size_t kAutoIdentifiers = 199;
inline constexpr size_t kAutoBreakColumn = 40;

// The call before a return address: its callee, the return address itself when the call
// names no callee, the memory word's address for a call through memory; 0 when the bytes
// before it are no call. Planted breakpoints are seen through.
uint32_t CallSiteTarget(const DebugSession& s, uint32_t return_address);

// The module index of the function found (made current and shown), 0 when none.
int FindCurrentFunctionInStack(DebugSession* s);

struct StackRow {
    std::string text;
    DebugFunction* function = nullptr;  // a frame of a function (null for parameter lines)
    int module = 0;
    uint32_t frame = 0;  // its EBP
};
std::vector<StackRow> CallStackRows(DebugSession* s);
std::vector<std::string> ParameterRows(DebugSession* s, int module, DebugFunction* function, uint32_t frame);
std::vector<std::string> RawStackRows(const DebugSession& s);

// The source lines the auto view takes around the current line (empty without one).
std::vector<uint32_t> AutoLines(DebugSession* s);
// The auto view of the text of those lines joined with blanks.
std::vector<std::string> AutoRows(DebugSession* s, const std::string& text);
// A value's text cut at newlines lying more than kAutoBreakColumn after the last cut.
std::vector<std::string> BreakAutoText(const std::string& text);
