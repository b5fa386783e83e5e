#pragma once
// The profile report of a profiling run: the functions of the executable's modules by
// the samples that found them on top of the stack (direct hits) or below it as callers
// (child hits), the modules by their direct hits, the DLLs by theirs, and the totals.
#include <cstdint>
#include <string>

#include "debugger/dbginfo.h"

inline constexpr const char* kProfileFileName = "profile.info";
inline constexpr const char* kNoProfileInformation = "No profile information available";

struct ProfileFacts {
    std::string command;  // the profiled command line
    std::string date;     // when the report is written, as text
    uint32_t stops = 0;   // samples taken
};

// The report's text; false when no function of the executable's modules was hit.
bool BuildProfileReport(const DebugImage& image, const ProfileFacts& facts, std::string* text);
// Writes the report through a temporary file that replaces `path` only when complete; false
// with the reason in `error`.
bool WriteProfileReport(const std::string& path, const std::string& text, std::string* error);
