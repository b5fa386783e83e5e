/*
 * Holds the label tables that the compiler, linker and Fortran pages show, and the functions that
 * merge a page's choices into the stored flag word. Each table ends with an entry whose label is
 * null, and loops stop there. CompilerFlagsFromPage and LinkerFlagsFromPage each clear only the
 * bits their own page owns and then set the chosen ones, so the other page's settings survive.
 */
#include "project/project_pages.h"

namespace {

constexpr uint32_t kAlignmentBits = kAlign1 | kAlign2 | kAlign4 | kAlign8 | kAlign16;
// The bits owned by the linker page: the type, no-debug-link and map-file bits.
constexpr uint32_t kLinkerBits = kProjectTypeBits | kNoDebugInfoLink | kMapFile;

}  // namespace

// The stack trace entries carry kDebugInfo as well, so checking one of them also turns debug info
// on.
const FlagLabel kCompilerPageFlags[] = {
    {kOptimize, "Optimize"},
    {kDebugInfo, "Generate debug info"},
    {kBrowseInfo, "Generate browse info"},
    {kAsmListing, "Generate .asm"},
    {kAllWarnings, "Warning level: All"},
    {kStackTrace | kDebugInfo, "Run time stack trace support (-g3)"},
    {kStackTraceLines | kDebugInfo, "Run time stack trace and line number support (-g4)"},
    {kIntermediateFile, "Generate intermediate language file"},
    {kPentiumPro, "Use pentium pro instructions"},
    {0, nullptr},
};

const FlagLabel kAlignmentChoices[] = {
    {0, "Default"}, {kAlign1, "1"}, {kAlign2, "2"}, {kAlign4, "4"}, {kAlign8, "8"}, {kAlign16, "16"}, {0, nullptr},
};

const FlagLabel kFortranPageFlags[] = {
    {0x1, "Default type of an undefined variable is 'undefined'. Ignore Fortran rules"},
    {0x2, "Case sensitive compilation"},
    {0x4, "Do not promote REAL to DOUBLE PRECISION"},
    {0x8, "Always promote REAL to DOUBLE PRECISION"},
    {0x10, "Local variables stack based"},
    {0x20, "Include fortran source in generated code"},
    {0x40, "Output line number information"},
    {0x80, "Check array accesses"},
    {0, nullptr},
};

const FlagLabel kLinkerTypes[] = {
    {kWindowsApp, "Windows appl"}, {kConsoleApp, "Console appl."}, {kDll, "DLL"}, {kStaticLibrary, "Static library"},
    {0, nullptr},
};

uint32_t CompilerFlagsFromPage(uint32_t old_flags, uint32_t checked) {
    // The page's bits are the alignment bits, kDebugLevelExtra and every bit named in
    // kCompilerPageFlags.
    uint32_t page_bits = kAlignmentBits | kDebugLevelExtra;
    for (const FlagLabel* f = kCompilerPageFlags; f->label; ++f) page_bits |= f->bits;
    // The linker page's bits are not on this page and stay as they were.
    return (old_flags & ~page_bits) | (checked & page_bits & ~kLinkerBits);
}

uint32_t LinkerFlagsFromPage(uint32_t old_flags, uint32_t type, bool no_debug_info, bool map_file) {
    uint32_t flags = old_flags & ~kLinkerBits;
    // Only the type bits of `type` are taken; anything else passed in is ignored.
    flags |= type & kProjectTypeBits;
    // A static library never gets kNoDebugInfoLink, even when the box is checked.
    if (no_debug_info && !(type & kStaticLibrary)) flags |= kNoDebugInfoLink;
    if (map_file) flags |= kMapFile;
    return flags;
}

std::string EntryPointFromField(const std::string& text) { return text.empty() ? "LibMain" : text; }
