/*
 * Builds two text reports of a PE executable or DLL from a read-only view of the file. One
 * describes its headers, sections, imports, exports, debug directory and CodeView modules. The
 * other breaks the file's bytes down by part. Both reports first call Gather, which reads the PE
 * headers and then fills one Facts record: a few raw header fields, the COFF symbol and string
 * table view, debug and import information from the debugger's reader, the export table and the
 * debug directory entries. Each report then only formats lines from that record, so a file that
 * fails Gather yields an error and no lines.
 */
#include "tools/exe_report.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "debugger/dbginfo.h"
#include "debugger/dbginfo_image.h"
#include "debugger/dbginfo_pe.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "tools/coff_object.h"

namespace {

// Bit of the file-header characteristics that IdentifyExecutable tests to call the file a DLL or a
// program.
constexpr uint16_t kDllFlag = 0x2000;
// Bytes per COFF symbol table entry; the statistics multiply the symbol count by it, so 100
// symbols count as 1800 bytes.
constexpr uint32_t kCoffSymbolSize = 18;
// Bounds the export loop and the vector it fills, since the name count is a raw 32-bit value from
// the file.
constexpr uint32_t kMostExportsListed = 100000;
// How many modules the statistics list in the largest-by-code table.
constexpr size_t kLargestModulesShown = 10;

// One named export: ordinal is the export base plus the entry's index in the ordinal table, and
// rva is 0 when the function slot could not be read.
struct Export {
    std::string name;
    uint32_t ordinal, rva;
};

// The type, data size and file offset of one debug directory entry; type 2 is the one shown and
// counted as CodeView.
struct DebugEntry {
    uint32_t type, size, pointer;
};

// Everything both reports show, gathered once.
struct Facts {
    ByteRange file;
    PeHeaders pe;
    uint16_t machine = 0, characteristics = 0, subsystem = 0;
    // headers_size is counted as the first part of the file in the statistics, clipped to the file
    // size.
    uint32_t time_stamp = 0, headers_size = 0;
    DebugImage image;
    std::string export_name;
    // The function count stated by the export directory; it can differ from exports.size(), which
    // holds named entries only and stops at the first unreadable one.
    uint32_t export_functions = 0;
    std::vector<Export> exports;
    std::vector<DebugEntry> debug;
    // The size word at the start of the COFF string table, clamped in Gather to the bytes the view
    // holds.
    uint32_t string_table_size = 0;

    // Resolves section names through the COFF string table bounded by string_table_size, so it is
    // meaningful only after Gather has set the COFF view.
    std::string NameOf(const PeSection& s) const {
        const CoffView& coff = image.facts.coff;
        return SectionName(reinterpret_cast<const uint8_t*>(s.name), {coff.strings, string_table_size});
    }
    // Each report keeps its Facts on the stack, so the debug information Gather read is released
    // when the report returns, whether or not Gather succeeded.
    ~Facts() { ReleaseDebugInfo(&image); }
};

// The file offset of an RVA, or one past any file when no section holds it.
uint64_t At(const PeHeaders& pe, uint64_t rva) {
    // Taking a 64-bit RVA lets callers pass sums such as names_rva + 4*i unwrapped; a sum above
    // UINT32_MAX maps to UINT64_MAX instead of wrapping to a low address.
    uint32_t offset;
    return rva <= UINT32_MAX && SectionOfRva(pe, static_cast<uint32_t>(rva), &offset) ? offset : UINT64_MAX;
}

// Reads fields the PE header reader does not return. The file header follows the four-byte
// signature at the offset stored at 0x3C, and the optional header follows the 20-byte file header.
void ReadHeaderFields(Facts* f) {
    uint32_t pe_offset = 0;
    GetU32(f->file, 0x3C, &pe_offset);
    uint64_t header = uint64_t(pe_offset) + 4, optional = header + 20;
    GetU16(f->file, header, &f->machine);
    GetU32(f->file, header + 4, &f->time_stamp);
    GetU16(f->file, header + 18, &f->characteristics);
    GetU32(f->file, optional + 60, &f->headers_size);
    GetU16(f->file, optional + 68, &f->subsystem);
}

// Each name pointer and its ordinal-table index are read as a pair, and the index then picks the
// function RVA. With base 1 and index 4 the ordinal is 5. The loop stops at the first name whose
// pointer, index or string cannot be read, and keeps the exports read before it.
void ReadExports(Facts* f) {
    const PeDirectory& d = f->pe.directories[kExportDirectory];
    uint64_t dir = d.rva ? At(f->pe, d.rva) : UINT64_MAX;
    uint32_t name, base, names, functions_rva, names_rva, ordinals_rva;
    if (!GetU32(f->file, dir + 12, &name) || !GetU32(f->file, dir + 16, &base) ||
        !GetU32(f->file, dir + 20, &f->export_functions) || !GetU32(f->file, dir + 24, &names) ||
        !GetU32(f->file, dir + 28, &functions_rva) || !GetU32(f->file, dir + 32, &names_rva) ||
        !GetU32(f->file, dir + 36, &ordinals_rva))
        return;
    GetCString(f->file, At(f->pe, name), &f->export_name);
    for (uint32_t i = 0; i < names && i < kMostExportsListed; ++i) {
        Export e;
        uint32_t name_rva, rva;
        uint16_t index;
        if (!GetU32(f->file, At(f->pe, names_rva + 4ull * i), &name_rva) ||
            !GetU16(f->file, At(f->pe, ordinals_rva + 2ull * i), &index) ||
            !GetCString(f->file, At(f->pe, name_rva), &e.name))
            break;
        e.ordinal = base + index;
        // An unreadable function slot keeps the name listed with RVA 0 instead of dropping it.
        e.rva = GetU32(f->file, At(f->pe, functions_rva + 4ull * index), &rva) ? rva : 0;
        f->exports.push_back(e);
    }
}

// Copies the type, size and file pointer of each debug directory entry. An entry for which
// SubRange gives no data ends the list, keeping the entries before it.
void ReadDebugEntries(Facts* f) {
    uint32_t first, count;
    if (!LocateDebugDirectory(f->pe, &first, &count)) return;
    for (uint32_t i = 0; i < count; ++i) {
        ByteRange entry = SubRange(f->file, first + uint64_t(i) * kDebugEntrySize, kDebugEntrySize);
        if (!entry.data) break;
        DebugEntry e;
        GetU32(entry, 12, &e.type);
        GetU32(entry, 16, &e.size);
        GetU32(entry, 24, &e.pointer);
        f->debug.push_back(e);
    }
}

// ReadPeHeaders must succeed before any other read. The image facts (view, size, base, COFF view)
// are set before ReadDebugDirectory and ReadImports, which take the image. On failure Gather shows
// the error itself, and the caller only returns false.
bool Gather(ByteRange file, Facts* f) {
    f->file = file;
    if (!ReadPeHeaders(file, &f->pe)) {
        ShowError("Unrecognized file format");
        return false;
    }
    ReadHeaderFields(f);
    ImageFacts& facts = f->image.facts;
    facts.view = file.data;
    facts.file_size = file.size;
    facts.image_base = f->pe.image_base;
    // The first word of the COFF string table is read as its size. The min below keeps NameOf
    // inside the view: a stated 5000 bytes with 300 in the view becomes 300.
    if (SetCoffView(&facts, f->pe, file)) GetU32({facts.coff.strings, facts.coff.strings_room}, 0, &f->string_table_size);
    f->string_table_size = std::min(f->string_table_size, facts.coff.strings_room);
    ReadDebugDirectory(&f->image, f->pe, file);
    ReadImports(&f->image, f->pe, file);
    ReadExports(f);
    ReadDebugEntries(f);
    return true;
}


const char* DebugTypeName(uint32_t type) {
    switch (type) {
        case 1: return "COFF";
        case 2: return "CodeView";
        case 3: return "FPO";
        case 4: return "Misc";
        default: return "Other";
    }
}

const char* SubsystemName(uint16_t subsystem) {
    switch (subsystem) {
        case 2: return "Windows GUI";
        case 3: return "Windows console";
        default: return "other";
    }
}

// Formats a link time stamp as UTC; when gmtime cannot convert it, the text stays "?".
std::string TimeText(uint32_t stamp) {
    time_t t = stamp;
    char text[32] = "?";
    if (const struct tm* utc = gmtime(&t)) strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", utc);
    return text;
}

// Imports in the order of the directory, grouped by DLL.
std::vector<std::pair<std::string, std::vector<std::string>>> ImportsByDll(const DebugImage& image) {
    std::vector<std::pair<std::string, std::vector<std::string>>> dlls;
    for (const ImportStub& s : image.imports) {
        if (dlls.empty() || dlls.back().first != s.dll) dlls.push_back({s.dll, {}});
        dlls.back().second.push_back(s.function);
    }
    return dlls;
}

// Modules are numbered from 1 and highest_module may be negative, so the count is clamped at 0 and
// the loops run from 1 to the count.
int ModuleCount(const DebugImage& image) { return std::max(image.highest_module, 0); }

// Percentage of part in whole, and 0 for an empty whole: 250 of 1000 gives 25.0.
double Share(uint64_t part, uint64_t whole) {
    return whole ? static_cast<double>(part) * 100.0 / static_cast<double>(whole) : 0.0;
}

}  // namespace

// Appends the identification report to lines and returns true, or returns false with nothing
// appended when Gather rejects the file. Entry point, code start and export addresses are all
// printed as image base plus RVA.
bool IdentifyExecutable(ByteRange file, const std::string& name, std::vector<std::string>* lines) {
    Facts f;
    if (!Gather(file, &f)) return false;
    auto add = [&](const std::string& line) { lines->push_back(line); };
    const PeHeaders& pe = f.pe;
    add(FormatText("%s: %s, machine 0x%X, %lu bytes", name.c_str(),
                   f.characteristics & kDllFlag ? "32-bit Windows DLL" : "32-bit Windows program", f.machine,
                   static_cast<unsigned long>(file.size)));
    add(FormatText("Linked %s, subsystem %s", TimeText(f.time_stamp).c_str(), SubsystemName(f.subsystem)));
    add(FormatText("Image base 0x%08X, entry point 0x%08X", pe.image_base, pe.image_base + pe.entry_rva));
    add(FormatText("Code %u bytes at 0x%08X, initialized data %u bytes, uninitialized data %u bytes", pe.size_of_code,
                   pe.image_base + pe.base_of_code, pe.size_of_data, pe.size_of_bss));
    add("");
    add(FormatText("Sections (%u):", static_cast<unsigned>(pe.sections.size())));
    add("  Name             Address     Virtual size  Raw size    File offset");
    for (const PeSection& s : pe.sections)
        add(FormatText("  %-15s  0x%08X  %10u  %10u  0x%08X", f.NameOf(s).c_str(), s.virtual_address, s.virtual_size,
                       s.raw_size, s.raw_offset));
    add("");
    auto dlls = ImportsByDll(f.image);
    add(dlls.empty() ? "No imports" : FormatText("Imports from %u DLLs:", static_cast<unsigned>(dlls.size())));
    for (const auto& [dll, functions] : dlls) {
        add(FormatText("  %s (%u functions)", dll.c_str(), static_cast<unsigned>(functions.size())));
        for (const std::string& function : functions) add("      " + function);
    }
    add("");
    // The header line appears when there are named exports or the directory counts functions, so a
    // DLL that exports only by ordinal still shows its export name and counts.
    if (f.exports.empty() && !f.export_functions) add("No exports");
    else add(FormatText("Exports of %s (%u names, %u functions):", f.export_name.c_str(),
                        static_cast<unsigned>(f.exports.size()), f.export_functions));
    for (const Export& e : f.exports)
        add(FormatText("      %-32s ordinal %-5u 0x%08X", e.name.c_str(), e.ordinal, pe.image_base + e.rva));
    add("");
    add(f.debug.empty() ? "No debug directory" : FormatText("Debug directory (%u entries):", static_cast<unsigned>(f.debug.size())));
    for (const DebugEntry& e : f.debug)
        add(FormatText("  %-9s %10u bytes at file offset 0x%08X", DebugTypeName(e.type), e.size, e.pointer));
    add("");
    int modules = ModuleCount(f.image);
    add(modules ? FormatText("CodeView modules (%d):", modules) : "No CodeView information");
    // modules[0] is skipped because module numbering starts at 1.
    for (int m = 1; m <= modules; ++m) {
        const DebugModule& d = f.image.modules[m];
        add(FormatText("  %-16s %-20s 0x%08X-0x%08X %8u bytes, %u functions, %u lines", d.name.c_str(),
                       d.source_file.c_str(), d.code_start, d.code_end, d.code_end - d.code_start, d.function_count,
                       static_cast<unsigned>(d.line_numbers.size())));
    }
    add(FormatText("COFF symbols: %u", f.image.facts.coff.count));
    return true;
}

// Splits the file's bytes into headers, each section's raw data clipped to the file, COFF symbols
// and string table, and whatever is left, each with its share of the file size. It then adds code,
// data and CodeView totals and the modules with the most code.
bool ExecutableStatistics(ByteRange file, const std::string& name, std::vector<std::string>* lines) {
    Facts f;
    if (!Gather(file, &f)) return false;
    auto add = [&](const std::string& line) { lines->push_back(line); };
    const uint64_t size = file.size;
    add(FormatText("%s: %llu bytes", name.c_str(), static_cast<unsigned long long>(size)));
    add("  Part of the file            Bytes   Share");
    uint64_t counted = 0;
    auto part = [&](const std::string& what, uint64_t bytes) {
        counted += bytes;
        add(FormatText("  %-22s %12llu  %5.1f%%", what.c_str(), static_cast<unsigned long long>(bytes), Share(bytes, size)));
    };
    part("Headers", std::min<uint64_t>(f.headers_size, size));
    for (const PeSection& s : f.pe.sections) {
        // Raw data is clipped to the file: in a 1000-byte file, a section at offset 900 with raw
        // size 200 counts 100 bytes, and one at offset 1200 counts 0.
        uint64_t inside = s.raw_offset < size ? std::min<uint64_t>(s.raw_size, size - s.raw_offset) : 0;
        part("Section " + f.NameOf(s), inside);
    }
    const CoffView& coff = f.image.facts.coff;
    if (coff.count) {
        part("COFF symbols", uint64_t(coff.count) * kCoffSymbolSize);
        part("COFF string table", f.string_table_size);
    }
    // Parts may overlap, so counted can exceed the size; Other appears only when bytes remain.
    if (counted < size) part("Other", size - counted);
    add("");
    uint64_t codeview = 0;
    for (const DebugEntry& e : f.debug)
        if (e.type == 2) codeview += e.size;
    add(FormatText("Code %u bytes, initialized data %u bytes, uninitialized data %u bytes", f.pe.size_of_code,
                   f.pe.size_of_data, f.pe.size_of_bss));
    add(FormatText("CodeView information %llu bytes (%.1f%% of the file)", static_cast<unsigned long long>(codeview),
                   Share(codeview, size)));
    int modules = ModuleCount(f.image);
    unsigned functions = 0, line_entries = 0;
    std::vector<const DebugModule*> by_code;
    for (int m = 1; m <= modules; ++m) {
        const DebugModule& d = f.image.modules[m];
        functions += d.function_count;
        line_entries += static_cast<unsigned>(d.line_numbers.size());
        by_code.push_back(&d);
    }
    add(FormatText("%d modules, %u functions, %u line entries", modules, functions, line_entries));
    // Largest code range first; stable_sort keeps module-number order among modules of equal size.
    std::stable_sort(by_code.begin(), by_code.end(), [](const DebugModule* a, const DebugModule* b) {
        return a->code_end - a->code_start > b->code_end - b->code_start;
    });
    if (!by_code.empty()) add("Largest modules by code:");
    for (size_t i = 0; i < by_code.size() && i < kLargestModulesShown; ++i) {
        uint32_t code = by_code[i]->code_end - by_code[i]->code_start;
        add(FormatText("  %-20s %10u bytes  %5.1f%% of the code", by_code[i]->name.c_str(), code,
                       Share(code, f.pe.size_of_code)));
    }
    auto dlls = ImportsByDll(f.image);
    add(FormatText("%u imported functions from %u DLLs, %u exports", static_cast<unsigned>(f.image.imports.size()),
                   static_cast<unsigned>(dlls.size()), static_cast<unsigned>(f.exports.size())));
    return true;
}
