#pragma once
// The debugger log: the trace of debug events shown in the log window. Every text added
// is split into lines; a log holding more than kLogHighWater lines drops its
// kLogDropped oldest before taking the next line.
#include <cstddef>
#include <deque>
#include <string>

inline constexpr size_t kLogHighWater = 300;
inline constexpr size_t kLogDropped = 100;

struct DebugLog {
    std::deque<std::string> lines;
    unsigned long long added = 0;  // lines ever added: the log window's cue to refresh
};

void AddToLog(DebugLog* log, const std::string& text);
