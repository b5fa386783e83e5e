/*
 * Reads an i386 COFF object from a byte view into an ObjectInfo. The header is checked first, then
 * the symbol table and the string table behind it are located with their declared counts and
 * lengths held to the file's end. The symbol records give the source name, the externs and the
 * publics, and the section table gives the sections and the code, data and bss totals; both read
 * names through the same string table. Each list keeps a name once, through a map from name to its
 * index in that list.
 */
#include "tools/coff_object.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr uint16_t kMachineI386 = 332;
constexpr uint32_t kFileHeaderSize = 20, kSectionHeaderSize = 40, kSymbolSize = 18;
constexpr uint8_t kClassExternal = 2, kClassFile = 103;

struct SymbolTable {
    ByteRange records;  // the whole records that lie inside the file
    uint32_t count = 0;
    ByteRange strings;  // the string table as far as it is inside the file, size word included
};

SymbolTable LocateSymbols(ByteRange file) {
    SymbolTable t;
    uint32_t offset = 0, declared = 0;
    GetU32(file, 8, &offset);
    GetU32(file, 12, &declared);
    if (!offset || offset > file.size) return t;
    // Only whole records inside the file are read: 100 declared records with 1,000 bytes after the
    // offset give 55.
    t.count = static_cast<uint32_t>(std::min<uint64_t>(declared, (file.size - offset) / kSymbolSize));
    t.records = SubRange(file, offset, uint64_t(t.count) * kSymbolSize);
    // The string table follows the declared records; its first word is its size.
    uint64_t strings = offset + uint64_t(declared) * kSymbolSize;
    uint32_t length = 0;
    if (GetU32(file, strings, &length) && length >= 4)
        t.strings = SubRange(file, strings, std::min<uint64_t>(length, file.size - strings));
    return t;
}

// A string of the table; empty when the offset is outside it or the string runs past it.
std::string TableString(ByteRange strings, uint32_t offset) {
    std::string s;
    // Offsets below 4 fall inside the size word, so they name nothing.
    if (offset >= 4) GetCString(strings, offset, &s, strings.size);
    return s;
}

std::string ShortName(const uint8_t* bytes) {
    const void* nul = memchr(bytes, 0, 8);
    // Eight bytes at most, ending at the first NUL; a name of exactly eight characters has none.
    return std::string(reinterpret_cast<const char*>(bytes), nul ? static_cast<const uint8_t*>(nul) - bytes : 8);
}

std::string SymbolName(const SymbolTable& t, ByteRange record) {
    uint32_t zero = 0, offset = 0;
    GetU32(record, 0, &zero);
    // A first word of zero marks a long name, whose string-table offset is the record's second
    // word.
    if (zero) return ShortName(record.data);
    GetU32(record, 4, &offset);
    return TableString(t.strings, offset);
}

bool CompilerName(const std::string& name) {
    return name.size() >= 2 && ((name[0] == '?' && name[1] == '?') || (name[0] == '_' && name[1] == '_'));
}

using NameIndex = std::unordered_map<std::string, size_t>;

// The entry of the name, added at the end the first time.
ObjSymbol& Enter(std::vector<ObjSymbol>* list, NameIndex* index, const std::string& name) {
    // A new name gets the list's current size as its index and is appended; a name seen before
    // returns its existing entry. The reference lasts only until the next append to that list.
    auto [at, added] = index->try_emplace(name, list->size());
    if (added) list->push_back({name, 0, 0});
    return (*list)[at->second];
}

void ReadSymbols(const SymbolTable& t, ObjectInfo* out) {
    NameIndex publics, externs;
    for (uint32_t i = 0; i < t.count;) {
        ByteRange record = SubRange(t.records, uint64_t(i) * kSymbolSize, kSymbolSize);
        uint32_t value = 0;
        uint16_t section = 0;
        uint8_t storage_class = 0, aux_count = 0;
        GetU32(record, 8, &value);
        GetU16(record, 12, &section);
        GetU8(record, 16, &storage_class);
        GetU8(record, 17, &aux_count);
        // Auxiliary records past the table's end are not there.
        ByteRange aux = SubRange(t.records, uint64_t(i + 1) * kSymbolSize, uint64_t(aux_count) * kSymbolSize);
        // Auxiliary records are skipped, never read as symbols.
        i += 1 + aux_count;
        if (storage_class == kClassFile) {
            // The name fills the auxiliary records, NUL-terminated unless it fills them all.
            std::string file_name;
            if (aux.data && aux.size && !GetCString(aux, 0, &file_name, aux.size))
                file_name.assign(reinterpret_cast<const char*>(aux.data), aux.size);
            // Each file record with a name replaces the one before, so the last one wins.
            if (!file_name.empty()) out->name = file_name;
            continue;
        }
        if (storage_class != kClassExternal) continue;
        std::string name = SymbolName(t, record);
        if (name.empty() || CompilerName(name)) continue;
        // External with no section and no value: a reference only.
        if (section == 0 && value == 0) {
            Enter(&out->externs, &externs, name);
            continue;
        }
        ObjSymbol& p = Enter(&out->publics, &publics, name);
        uint32_t size = 0;
        if (section == 0) p.size = value;  // a common symbol: its size
        else if (aux.data && aux.size && GetU32(aux, 4, &size) && size) p.size = size;
    }
}

bool StartsWith(const std::string& s, const char* prefix, size_t n) { return s.compare(0, n, prefix) == 0; }

void ReadSections(const SymbolTable& t, ByteRange table, ObjectInfo* out) {
    NameIndex seen;
    for (uint32_t at = 0; at < table.size; at += kSectionHeaderSize) {
        std::string name = SectionName(table.data + at, t.strings);
        uint32_t raw_size = 0;
        // The raw size sits at byte 16 of the 40-byte header.
        GetU32(table, at + 16, &raw_size);
        ObjSymbol& s = Enter(&out->sections, &seen, name);
        // Headers with the same name add into one entry: two ".text" sections of 0x20 and 0x10
        // bytes give one entry of 0x30, and code size grows by 0x30; ".text$mn" counts as code
        // too.
        s.size += raw_size;
        if (StartsWith(name, ".text", 5)) out->code_size += raw_size;
        else if (StartsWith(name, ".data", 5)) out->data_size += raw_size;
        else if (StartsWith(name, ".bss", 4)) out->bss_size += raw_size;
    }
}

}  // namespace

std::string SectionName(const uint8_t name[8], ByteRange strings) {
    std::string s = ShortName(name);
    // "/" alone, or any name not starting with "/", is taken as it stands.
    if (s.size() < 2 || s[0] != '/') return s;
    uint32_t offset = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        // A non-digit after the slash means no offset, so the name stays as it is; "/4" reads
        // offset 4.
        if (s[i] < '0' || s[i] > '9') return s;
        offset = offset * 10 + static_cast<uint32_t>(s[i] - '0');  // seven digits at most: no overflow
    }
    std::string long_name = TableString(strings, offset);
    return long_name.empty() ? s : long_name;
}

ObjectRead ReadCoffObject(ByteRange file, const std::string& path, ObjectInfo* out) {
    *out = ObjectInfo{};
    out->path = path;
    uint16_t machine = 0, section_count = 0, optional_size = 1;
    if (!GetU16(file, 0, &machine) || !GetU16(file, 2, &section_count) || !GetU16(file, 16, &optional_size) ||
        machine != kMachineI386 || optional_size != 0)
        return ObjectRead::Unrecognized;
    ByteRange sections = SubRange(file, kFileHeaderSize, uint64_t(section_count) * kSectionHeaderSize);
    if (!sections.data) return ObjectRead::Unrecognized;
    SymbolTable symbols = LocateSymbols(file);
    ReadSymbols(symbols, out);
    ReadSections(symbols, sections, out);
    // Without a named file record, the path serves as the name.
    if (out->name.empty()) out->name = path;
    return ObjectRead::Ok;
}
