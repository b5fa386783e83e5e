#pragma once
// The project's option bits as the compiler, linker and Fortran pages of the configuration
// sheet show and set them.
#include <cstdint>
#include <string>

#include "project/project.h"

struct FlagLabel {
    uint32_t bits;  // all of them set together
    const char* label;
};

// Check boxes of the compiler page; the last entry has no label.
extern const FlagLabel kCompilerPageFlags[];
// Structure alignment choices: none, then 1, 2, 4, 8 and 16.
extern const FlagLabel kAlignmentChoices[];
// Check boxes of the Fortran page, bit 0x1 to 0x80.
extern const FlagLabel kFortranPageFlags[];
// Project types on the linker page.
extern const FlagLabel kLinkerTypes[];

// The compiler page rebuilds the option bits from its boxes and keeps the type bits.
uint32_t CompilerFlagsFromPage(uint32_t old_flags, uint32_t checked);

// The linker page: one exclusive type (a static library also drops "Do not include the
// debug information"), the no-debug and map-file boxes; other bits stay.
uint32_t LinkerFlagsFromPage(uint32_t old_flags, uint32_t type, bool no_debug_info, bool map_file);

// An empty "Entry point name (for dlls)" becomes "LibMain".
std::string EntryPointFromField(const std::string& text);
