/*
 * Builds the disassembly listing for one address. ChooseDisasmRange picks either the whole
 * function holding the address or a fixed window of bytes after it. ReadReadableCode fetches those
 * bytes and HideBreakpoints puts back the saved bytes under planted breakpoints. Each decoded
 * instruction then becomes one line: source lines from the function's line table come before it,
 * and the line carries the name of the frame local it uses, a call target and, optionally, its raw
 * bytes.
 */
#include "debugger/disasm_listing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "debugger/disassembler.h"
#include "debugger/dll_lookup.h"

namespace {

constexpr uint8_t kDirectCall = 0xE8;
constexpr size_t kAddressColumn = 9;

std::string Format(const char* format, uint32_t value) {
    char text[32];
    snprintf(text, sizeof text, format, value);
    return text;
}

// Valid module indices run from 1 to highest_module; 0 or anything outside that range yields
// nullptr.
const DebugModule* ModuleAt(const DebugSession& s, int index) {
    return index > 0 && index <= s.image.highest_module ? &s.image.modules[index] : nullptr;
}

// A range from the file ends after its start, within the module's code and the cap.
uint32_t CappedEnd(const DebugModule* module, uint32_t start, uint32_t end) {
    // A missing, backwards or oversized end becomes start plus the cap: for start 0x401000 and end
    // 0 the end becomes 0x411000. The module's code end then clips it, but only when it lies past
    // start.
    if (end <= start || end - start > kMaxFunctionBytes) end = start + kMaxFunctionBytes;
    if (module && module->code_end > start) end = std::min(end, module->code_end);
    return end;
}

// Register locals are skipped, and the first stack local whose value, read as signed, equals the
// displacement wins.
std::string LocalName(const DebugFunction& f, int32_t displacement) {
    for (const DebugLocal& local : f.locals)
        if (!(local.flags & kLocalInRegister) && static_cast<int32_t>(local.value) == displacement) return local.name;
    return "";
}

std::string CallAnnotation(const DebugSession& s, const Instruction& instruction, const uint8_t* code) {
    // Only a 5-byte E8 call is annotated. Its rel32 operand is read little-endian and added to the
    // address after the instruction: a call at 0x401000 with relative 0x10 targets 0x401015.
    if (instruction.length != 5 || code[0] != kDirectCall) return "";
    int32_t relative = static_cast<int32_t>(code[1] | code[2] << 8 | code[3] << 16 | static_cast<uint32_t>(code[4]) << 24);
    uint32_t target = instruction.address + instruction.length + static_cast<uint32_t>(relative);
    if (const char* name = NameOfAddress(s.image, target)) return std::string(" (") + name + ")";
    return Format("(0x%x)", target);
}

std::string SourceText(const std::vector<std::string>& source, uint32_t line) {
    return line >= 1 && line <= source.size() ? source[line - 1] : std::string();
}

// The line entries of the function: address and line number, ascending by address.
struct LineEntry {
    uint32_t address, line;
};

std::vector<LineEntry> FunctionLines(const DebugModule* m, DebugFunction* f) {
    std::vector<LineEntry> entries;
    // The line table is built lazily into the function on first use; a failed build yields no
    // entries, so no source lines are shown.
    if (!m || !f || (!f->lines_built && !BuildFunctionLines(*m, f))) return entries;
    for (uint32_t i = f->first_line; i < f->first_line + f->line_count && i < m->line_addresses.size(); ++i)
        entries.push_back({m->line_addresses[i], m->line_numbers[i]});
    return entries;
}

// next_entry is a cursor that only moves forward, so instructions must arrive in ascending address
// order. Entries whose address falls inside an instruction are skipped and never shown.
void AddSourceLines(const std::vector<LineEntry>& entries, size_t* next_entry, uint32_t address,
                    const std::vector<std::string>& source, std::vector<DisasmLine>* lines) {
    while (*next_entry < entries.size() && entries[*next_entry].address < address) ++*next_entry;
    if (*next_entry >= entries.size() || entries[*next_entry].address != address) return;
    while (*next_entry + 1 < entries.size() && entries[*next_entry + 1].address == address) ++*next_entry;
    uint32_t line = entries[*next_entry].line;
    uint32_t following = *next_entry + 1 < entries.size() ? entries[*next_entry + 1].line : line + 1;
    char head[16];
    snprintf(head, sizeof head, "[%4u] ", line);
    lines->push_back({address, head + SourceText(source, line), false});
    for (uint32_t more = line + 1; more < following && more <= source.size(); ++more) {
        snprintf(head, sizeof head, "[%4u] ", more);
        lines->push_back({address, head + SourceText(source, more), false});
    }
    ++*next_entry;
}

}  // namespace

// Walks back from "(%ebp" over hex digits and requires "0x" before them. For "mov -0x8(%ebp),%eax"
// the digit is "8", the '-' makes it negative, and the result is -8. A bare "(%ebp)" gives false.
bool FrameDisplacement(const std::string& text, int32_t* displacement) {
    size_t base = text.find("(%ebp");
    if (base == std::string::npos) return false;
    size_t start = base;
    while (start > 0 && isxdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    if (start < 2 || text.compare(start - 2, 2, "0x") != 0 || start == base) return false;
    start -= 2;
    bool negative = start > 0 && text[start - 1] == '-';
    int64_t value = static_cast<int64_t>(strtoul(text.c_str() + start + 2, nullptr, 16));
    *displacement = static_cast<int32_t>(negative ? -value : value);
    return true;
}

DisasmRange ChooseDisasmRange(DebugSession* s, uint32_t address) {
    DisasmRange range;
    range.start = address;
    range.end = address + kDisasmBytesFromAddress;
    int module = ModuleByAddress(s->image, address);
    const DebugModule* m = ModuleAt(*s, module);
    DebugFunction* f = nullptr;
    uint32_t start = 0, end = 0;
    // Inside the function being stepped, the range starts at the lower of the function start and
    // the stepping range start, and ends at the stepping range end.
    if (InsideCurrentFunction(*s, address)) {
        f = s->current_function;
        start = std::min(f->start, s->range_start);
        end = s->range_end;
        module = s->current_module;
        m = ModuleAt(*s, module);
    } else if (m && (f = FunctionByAddress(*m, address))) {
        start = f->start;
        end = f->end;
    }
    // The whole function is used only when the address lies in [start, capped end). Otherwise the
    // range falls back to 150 bytes with no function and module 0.
    if (f && start <= address) {
        range.start = start;
        range.end = CappedEnd(m, start, end);
        range.whole_function = address < range.end;
    }
    if (range.whole_function) {
        range.function = f;
        range.module = module;
        range.name = f->name;
        return range;
    }
    range.start = address;
    range.end = address + kDisasmBytesFromAddress;
    if (range.end < address) range.end = UINT32_MAX;  // the top of the address space
    if (const LoadedDll* dll = DllByAddress(s->image, address)) range.name = DllShortName(*dll);
    return range;
}

std::vector<uint8_t> ReadReadableCode(const DebugTarget& target, uint32_t start, uint32_t size) {
    std::vector<uint8_t> code(size);
    if (!size || !target.read) return {};
    if (target.read(target.context, start, code.data(), size)) return code;
    uint32_t done = 0;
    while (done < size) {
        // Pieces stop at page boundaries: start 0x401F00 and size 0x300 read 0x100 bytes, then
        // 0x200. If the second piece fails, 0x100 bytes are returned.
        uint32_t page_left = kCodePage - ((start + done) % kCodePage);
        uint32_t piece = std::min(page_left, size - done);
        if (!target.read(target.context, start + done, code.data() + done, piece)) break;
        done += piece;
    }
    code.resize(done);
    return code;
}

DisasmListing BuildDisasmListing(DebugSession* s, uint32_t address, const DisasmOptions& options,
                                 const std::vector<std::string>& source) {
    DisasmListing listing;
    DisasmRange range = ChooseDisasmRange(s, address);
    // For example "Break at 401000 (main)", or "(unknown)" when neither a function nor a DLL names
    // the range.
    listing.title = "Break at " + Format("%x", address) + " (" + (range.name.empty() ? "unknown" : range.name) + ")";
    const DebugModule* m = ModuleAt(*s, range.module);
    if (range.whole_function && m) listing.title += " " + m->source_file;

    std::vector<uint8_t> code = ReadReadableCode(s->target, range.start, range.end - range.start);
    // This must run before decoding, so the instructions are decoded from the saved bytes and not
    // from the planted breakpoint opcodes.
    HideBreakpoints(s->breakpoints, range.start, code.data(), static_cast<uint32_t>(code.size()));
    std::vector<LineEntry> entries;
    if (options.source_annotation && range.whole_function)
        entries = FunctionLines(m, const_cast<DebugFunction*>(range.function));
    size_t next_entry = 0;

    uint32_t offset = 0;
    Instruction instruction;
    // The loop stops at the end of the bytes read or at the first instruction the disassembler
    // rejects.
    while (offset < code.size() &&
           DisassembleOne(code.data() + offset, static_cast<uint32_t>(code.size()) - offset, range.start + offset, &instruction)) {
        if (!entries.empty()) AddSourceLines(entries, &next_entry, instruction.address, source, &listing.lines);
        // The address is left-aligned in a 15-wide field and cut to 9 columns, so 0x401000 becomes
        // "401000" followed by three spaces.
        std::string text = Format("%-15x", instruction.address).substr(0, kAddressColumn) + instruction.text;
        int32_t displacement = 0;
        if (range.whole_function && FrameDisplacement(instruction.text, &displacement)) {
            std::string local = LocalName(*range.function, displacement);
            if (!local.empty()) text += " (" + local + ")";
        }
        text += CallAnnotation(*s, instruction, code.data() + offset);
        if (options.code_bytes) {
            // Text already longer than the column is not cut; the bytes follow it directly.
            if (text.size() < kCodeBytesColumn) text.resize(kCodeBytesColumn, ' ');
            for (uint32_t i = 0; i < instruction.length; ++i) text += Format("%02x", code[offset + i]);
        }
        // The index counts the source lines pushed before it. If no instruction starts exactly at
        // the address, selected stays -1.
        if (instruction.address == address) listing.selected = static_cast<int>(listing.lines.size());
        listing.lines.push_back({instruction.address, text, true});
        offset += instruction.length;
    }
    return listing;
}
