/*
 * Reads one image's CodeView 4 blob into the DebugImage, numbering its modules after
 * image->module_base. The directory is read first, and a later symbol or line subsection that
 * shares bytes with an earlier one is dropped. The module table is grown for the new modules
 * before any subsection is read. Subsections are then handled in directory order: sstModule gives
 * a module's name and code range, sstSrcModule its source file and line table, the symbol
 * subsections its functions with their locals, statics, string constants and the image's globals,
 * and sstGlobalTypes the type table. The reader's owner is set by each sstAlignSym and is still in
 * force for later sstGlobalSym and sstStaticSym walks.
 */
#include "debugger/dbginfo_codeview.h"

#include <algorithm>
#include <map>
#include <set>

#include "debugger/dbginfo_hash.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

enum : uint16_t {
    sstModule = 0x120, sstAlignSym = 0x125, sstSrcModule = 0x127, sstGlobalSym = 0x129,
    sstGlobalTypes = 0x12B, sstStaticSym = 0x134,
};

enum : uint16_t {
    S_COMPILE = 0x0001, S_REGISTER = 0x0002, S_CONSTANT = 0x0003, S_UDT = 0x0004,
    S_SSEARCH = 0x0005, S_END = 0x0006, S_OBJNAME = 0x0009, S_BPREL32 = 0x0200,
    S_LDATA32 = 0x0201, S_GDATA32 = 0x0202, S_PUB32 = 0x0203, S_LPROC32 = 0x0204,
    S_GPROC32 = 0x0205, S_THUNK32 = 0x0206, S_BLOCK32 = 0x0207, S_LABEL32 = 0x0209,
    S_PROCREF = 0x0400, S_DATAREF = 0x0401, S_ALIGN = 0x0402,
};

constexpr uint16_t LF_VARSTRING = 0x8010;
constexpr uint32_t kLongestUnknownRecord = 500;
// An entry is type, module, offset and size (2 + 2 + 4 + 4 bytes); a larger entry_size is accepted
// and its extra bytes are skipped.
constexpr uint32_t kDirectoryEntrySize = 12;

struct Subsection {
    uint16_t type, module;
    ByteRange bytes;
};

struct CodeViewReader {
    DebugImage* image;
    const PeHeaders* pe;
    uint32_t new_modules = 0;
    int32_t owner = -1;  // module of the last sstAlignSym
    bool bad_index_reported = false;  // once per image, not once per subsection

    uint32_t Base() const { return image->facts.image_base; }
    // Base 0x400000 and offset 0x20 give 0x401020, so line and function addresses built here
    // compare directly with EIP.
    uint32_t CodeAddress(uint32_t offset) const { return Base() + kCodeSectionRva + offset; }
    // The table index of a subsection's module, or -1 when it names none of this image's.
    int32_t ModuleIndex(uint16_t module) const {
        // With module_base 5 and new_modules 3, numbers 1..3 map to entries 6..8, while 0 and 4
        // give -1.
        if (module == 0 || module > new_modules) return -1;
        return image->module_base + module;
    }
    DebugModule* Module(int32_t index) const { return index > 0 ? &image->modules[index] : nullptr; }
};

// The directory entries that lie inside the blob; a directory that does not gives none.
std::vector<Subsection> ReadDirectory(ByteRange blob) {
    std::vector<Subsection> result;
    uint32_t directory;
    uint16_t header_size, entry_size;
    uint32_t count;
    if (!GetU32(blob, 4, &directory) || !GetU16(blob, directory, &header_size) ||
        !GetU16(blob, uint64_t(directory) + 2, &entry_size) || !GetU32(blob, uint64_t(directory) + 4, &count) ||
        entry_size < kDirectoryEntrySize)
        return result;
    uint64_t first = uint64_t(directory) + header_size;
    if (first > blob.size) return result;
    // The count is cut to the entries that fit after the header: blob size 100, first 40 and entry
    // size 12 allow at most 5.
    count = static_cast<uint32_t>(std::min<uint64_t>(count, (blob.size - first) / entry_size));
    result.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t at = first + uint64_t(i) * entry_size;
        Subsection s;
        uint32_t offset = 0, size = 0;
        // These reads cannot fail: the cut above keeps every entry, at least 12 bytes long, inside
        // the blob.
        GetU16(blob, at, &s.type);
        GetU16(blob, at + 2, &s.module);
        GetU32(blob, at + 4, &offset);
        GetU32(blob, at + 8, &size);
        s.bytes = SubRange(blob, offset, size);
        if (s.bytes.data) result.push_back(s);  // one reaching past the blob is skipped
    }
    return result;
}

void ReadModuleRecord(CodeViewReader& r, const Subsection& s) {
    DebugModule* module = r.Module(r.ModuleIndex(s.module));
    uint16_t segments;
    uint32_t offset = 0, size = 0;
    // Segment count at 4, the first segment's offset at 12 and size at 16; the counted name
    // follows the 12-byte segment entries that start at 8. Only the first segment becomes the
    // module's code range.
    if (!module || !GetU16(s.bytes, 4, &segments) || segments == 0 || !GetU32(s.bytes, 12, &offset) ||
        !GetU32(s.bytes, 16, &size))
        return;
    GetCountedName(s.bytes, 8 + 12 * uint64_t(segments), &module->name);
    module->code_start = r.CodeAddress(offset);
    module->code_size = size;
    module->code_end = module->code_start + size;
}

void ReadSourceModule(CodeViewReader& r, const Subsection& s) {
    int32_t index = r.ModuleIndex(s.module);
    if (index < 0) {
        // The flag limits the message to one per image; the subsection is skipped either way.
        if (!r.bad_index_reported) ShowError(FormatText("Incorrect module index %d", s.module));
        r.bad_index_reported = true;
        return;
    }
    DebugModule& module = r.image->modules[index];
    ByteRange b = s.bytes;
    uint16_t files, segments;
    uint32_t file, block, start, end;
    // File count at 0 and the first file's offset at 4; at that file come its segment count, the
    // line-block offsets, the start/end pairs and the counted source name. Only the first file and
    // first segment are read.
    if (!GetU16(b, 0, &files) || files == 0 || !GetU32(b, 4, &file) || !GetU16(b, file, &segments) ||
        segments == 0)
        return;
    uint64_t pairs = uint64_t(file) + 4 + 4 * uint64_t(segments);
    if (!GetU32(b, uint64_t(file) + 4, &block) || !GetU32(b, pairs, &start) || !GetU32(b, pairs + 4, &end) ||
        start == end)
        return;
    std::string source;
    if (!GetCountedName(b, pairs + 8 * uint64_t(segments), &source)) return;
    uint16_t count;
    // At the line block: count at +2, then count 4-byte code offsets, then count 2-byte line
    // numbers.
    if (!GetU16(b, uint64_t(block) + 2, &count)) return;
    ByteRange offsets = SubRange(b, uint64_t(block) + 4, 4 * uint64_t(count));
    ByteRange numbers = SubRange(b, uint64_t(block) + 4 + 4 * uint64_t(count), 2 * uint64_t(count));
    // Both arrays are checked before the module is written, so a bad block leaves its line table
    // as it was.
    if (!offsets.data || !numbers.data) return;
    module.source_file = source;
    module.line_block_offset = block;
    module.line_addresses.resize(count);
    module.line_numbers.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        GetU32(offsets, 4 * i, &offset);
        module.line_addresses[i] = r.CodeAddress(offset);
        GetU16(numbers, 2 * i, &module.line_numbers[i]);
    }
}

DebugSymbol* NewSymbol(std::string name, uint16_t kind, uint16_t type, uint32_t address) {
    DebugSymbol* symbol = new DebugSymbol;
    symbol->name = std::move(name);
    symbol->kind = kind;
    symbol->type = type;
    symbol->address = address;
    return symbol;
}

void ReadDataSymbol(CodeViewReader& r, ByteRange record, uint16_t kind, DebugModule* owner) {
    uint32_t offset;
    uint16_t section, type;
    std::string name;
    if (!GetU32(record, 4, &offset) || !GetU16(record, 8, &section) || !GetU16(record, 10, &type) ||
        !GetCountedName(record, 12, &name))
        return;
    // Section numbers start at 1: section 2 at RVA 0x3000 with offset 8 and base 0x400000 gives
    // 0x403008.
    if (section == 0 || section > r.pe->sections.size()) return;  // no such section to relocate by
    // A local datum needs an owner's statics table and is dropped without one; S_GDATA32 and
    // S_PUB32 always go to the image's globals.
    if (kind == S_LDATA32 && !owner) return;
    uint32_t address = r.Base() + r.pe->sections[section - 1].virtual_address + offset;
    DebugSymbol* symbol = NewSymbol(std::move(name), kind, type, address);
    HashInsert(kind == S_LDATA32 ? &owner->statics : &r.image->facts.globals, symbol);
}

// The symbol record at `from` (length word, type, body) when it ends by `to`.
bool NextRecord(ByteRange sub, uint64_t from, uint64_t to, uint16_t* kind, uint64_t* next, ByteRange* record) {
    uint16_t length = 0;
    // The length counts the bytes after its own word, so the record ends at from + 2 + length; a
    // length under 2 cannot hold the kind word and is refused.
    if (from + 4 > to || !GetU16(sub, from, &length) || !GetU16(sub, from + 2, kind)) return false;
    *next = from + 2 + length;
    if (length < 2 || *next > to) return false;
    *record = SubRange(sub, from, *next - from);
    return true;
}

// The locals of a function end at its S_END or at the next function, whichever is first:
// a function never holds another, and so no record is read for more than one function.
void ReadLocals(ByteRange sub, uint64_t from, uint64_t to, DebugFunction* function) {
    uint16_t kind;
    uint64_t next;
    ByteRange record;
    while (NextRecord(sub, from, to, &kind, &next, &record) && kind != S_LPROC32 && kind != S_GPROC32) {
        DebugLocal local;
        uint16_t reg;
        // S_REGISTER: type at 4, register number at 6, name at 8; the number is kept in value and
        // marked by kLocalInRegister.
        if (kind == S_REGISTER && GetU16(record, 4, &local.type) && GetU16(record, 6, &reg) &&
            GetCountedName(record, 8, &local.name)) {
            local.value = reg;
            local.flags = kLocalInRegister;
            function->locals.push_back(std::move(local));
        } else if (kind == S_BPREL32 && GetU32(record, 4, &local.value) && GetU16(record, 8, &local.type) &&
                   GetCountedName(record, 10, &local.name)) {
            function->locals.push_back(std::move(local));
        }
        from = next;
    }
}

void ReadProcedure(CodeViewReader& r, ByteRange sub, uint64_t at, uint64_t next, uint64_t limit, uint16_t kind,
                   DebugModule* owner) {
    ByteRange record = SubRange(sub, at, next - at);
    uint32_t end_offset, length, debug_start, debug_end, offset;
    std::string name;
    // Offsets from the length word: scope end 8, length 16, prologue end 20, epilogue start 24,
    // code offset 28, counted name 37. Without an owner the procedure is dropped.
    if (!owner || !GetU32(record, 8, &end_offset) || !GetU32(record, 16, &length) ||
        !GetU32(record, 20, &debug_start) || !GetU32(record, 24, &debug_end) || !GetU32(record, 28, &offset) ||
        !GetCountedName(record, 4 + 33, &name))
        return;
    DebugFunction* f = new DebugFunction;
    f->name = name;
    f->kind = kind;
    f->start = r.CodeAddress(offset);
    // These are relative to the start: a function at 0x401000 with prologue end 3 has its body
    // from 0x401003.
    f->debug_start = f->start + debug_start;
    f->debug_end = f->start + debug_end;
    f->end = f->start + length;
    (owner->last_function ? owner->last_function->next : owner->functions) = f;
    owner->last_function = f;
    // The count stops at 65535 while the list keeps growing.
    if (owner->function_count < UINT16_MAX) ++owner->function_count;
    // The same name goes into the image's globals, kind in both kind and type, so a name lookup
    // reaches the function through symbol->function.
    DebugSymbol* symbol = NewSymbol(std::move(name), kind, kind, f->start);
    symbol->function = f;
    HashInsert(&r.image->facts.globals, symbol);
    // Locals run from after this record to the procedure's end offset, cut to the walk's limit so
    // they stay inside the bytes being walked.
    ReadLocals(sub, next, std::min<uint64_t>(end_offset, limit), f);
}

void ReadStringConstant(ByteRange record, DebugModule* owner) {
    uint16_t type, leaf, length;
    // Only LF_VARSTRING constants are kept: length at 8, characters at 10, counted name right
    // after them.
    if (!owner || !GetU16(record, 4, &type) || !GetU16(record, 6, &leaf) || leaf != LF_VARSTRING ||
        !GetU16(record, 8, &length) || !Fits(record, 10, length))
        return;
    std::string name;
    if (!GetCountedName(record, 10 + uint64_t(length), &name)) return;
    DebugSymbol* symbol = NewSymbol(std::move(name), kStringConstantKind, type, 0);
    // The characters are copied by length, so embedded zeros are kept.
    symbol->text.assign(reinterpret_cast<const char*>(record.data + 10), length);
    HashInsert(&owner->constants, symbol);
}

// Walks the records in [from, to) of a subsection; offsets inside records (a procedure's
// end) are relative to the subsection's start.
void WalkSymbols(CodeViewReader& r, ByteRange sub, uint64_t from, uint64_t to) {
    // Taken once per walk; before any sstAlignSym it is null, and procedures, local data and
    // string constants are then dropped.
    DebugModule* owner = r.Module(r.owner);
    uint16_t kind;
    uint64_t next;
    ByteRange record;
    while (NextRecord(sub, from, to, &kind, &next, &record)) {
        switch (kind) {
        case S_LDATA32: case S_GDATA32: case S_PUB32:
            ReadDataSymbol(r, record, kind, owner);
            break;
        case S_LPROC32: case S_GPROC32:
            // The outer walk still steps record by record, so the locals read here are met again
            // below and passed over.
            ReadProcedure(r, sub, from, next, to, kind, owner);
            break;
        case S_CONSTANT:
            ReadStringConstant(record, owner);
            break;
        case S_COMPILE: case S_UDT: case S_SSEARCH: case S_END: case S_OBJNAME: case S_BPREL32:
        case S_THUNK32: case S_BLOCK32: case S_LABEL32: case S_PROCREF: case S_DATAREF: case S_ALIGN:
            break;
        default:
            // An unknown record is passed over when short; one longer than kLongestUnknownRecord
            // ends this subsection's walk. Records are at least 4 bytes, so size - 2 cannot wrap.
            if (record.size - 2 > kLongestUnknownRecord) return;
        }
        from = next;
    }
}

void ReadGlobalTypes(CodeViewReader& r, ByteRange b) {
    uint32_t count;
    // Count at 4, then count 4-byte record offsets, then the records up to the subsection's end;
    // each later sstGlobalTypes replaces the table.
    if (!GetU32(b, 4, &count) || !Fits(b, 8, 4 * uint64_t(count))) return;
    TypeTable& t = r.image->facts.types;
    t.count = count;
    t.offsets = b.data + 8;
    t.records = b.data + 8 + 4 * uint64_t(count);
    t.end = b.data + b.size;
}

void ReadSubsection(CodeViewReader& r, const Subsection& s) {
    uint32_t value;
    switch (s.type) {
    case sstModule:
        ReadModuleRecord(r, s);
        break;
    case sstAlignSym:
        r.owner = r.ModuleIndex(s.module);
        // Symbols follow a 4-byte signature that must be 1; with another signature owner is still
        // set but nothing is read.
        if (GetU32(s.bytes, 0, &value) && value == 1) WalkSymbols(r, s.bytes, 4, s.bytes.size);
        break;
    case sstSrcModule:
        ReadSourceModule(r, s);
        break;
    case sstGlobalSym: case sstStaticSym:
        // A 16-byte header whose word at 4 is the symbols' size; the walk ends at 16 + size or the
        // subsection's end, whichever comes first.
        if (GetU32(s.bytes, 4, &value)) WalkSymbols(r, s.bytes, 16, std::min<uint64_t>(16 + uint64_t(value), s.bytes.size));
        break;
    case sstGlobalTypes:
        ReadGlobalTypes(r, s.bytes);
        break;
    }
}

// Subsections whose records are read must not share bytes: a directory whose entries all
// name the same bytes would have them read once per entry. A later one that shares bytes
// with an earlier one is left out.
std::vector<Subsection> WithoutSharedBytes(const std::vector<Subsection>& directory) {
    std::map<const uint8_t*, const uint8_t*> taken;  // start -> end of the subsections kept
    std::vector<Subsection> kept;
    for (const Subsection& s : directory) {
        // Only subsections whose records are read are checked; sstModule and sstGlobalTypes are
        // kept even when they share bytes.
        bool read = s.type == sstAlignSym || s.type == sstSrcModule || s.type == sstGlobalSym || s.type == sstStaticSym;
        if (read && s.bytes.size) {
            const uint8_t *start = s.bytes.data, *end = start + s.bytes.size;
            auto after = taken.lower_bound(end);  // the first kept one that starts at or after our end
            // Kept ranges never overlap, so only the one starting last before our end can reach
            // our start: with [100,200) kept, [150,250) is dropped and [200,300) kept.
            if (after != taken.begin() && std::prev(after)->second > start) continue;
            taken.emplace(start, end);
        }
        // Kept entries stay in directory order, which decides which sstAlignSym owns later
        // symbols.
        kept.push_back(s);
    }
    return kept;
}

// Modules are numbered from 1 up to the count of sstModule records: an index beyond that
// names no module, however high the sstSrcModule entries go.
uint32_t ModuleCount(const std::vector<Subsection>& directory) {
    std::set<uint16_t> records;
    for (const Subsection& s : directory)
        if (s.type == sstModule && s.module) records.insert(s.module);
    uint32_t count = 0;
    for (const Subsection& s : directory)
        if (s.type == sstSrcModule && s.module <= records.size()) count = std::max<uint32_t>(count, s.module);
    return count;
}

}  // namespace

bool ReadCodeView(DebugImage* image, const PeHeaders& pe, ByteRange blob) {
    std::vector<Subsection> directory = WithoutSharedBytes(ReadDirectory(blob));
    // With no usable entry the module table is left untouched.
    if (directory.empty()) return false;
    CodeViewReader r{image, &pe};
    r.new_modules = ModuleCount(directory);
    // Leaves one spare entry past the highest new index; the deque grows without moving modules
    // already held.
    image->modules.resize(image->module_base + r.new_modules + 2);
    // Indexes are set before any subsection is read, so each reader finds its module already
    // numbered.
    for (uint32_t i = 1; i <= r.new_modules; ++i) image->modules[image->module_base + i].index = image->module_base + i;
    image->highest_module = image->module_base + r.new_modules;
    for (const Subsection& s : directory) ReadSubsection(r, s);
    return true;
}
