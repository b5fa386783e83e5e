/*
 * Pulls debug facts out of a PE image whose headers ReadPeHeaders has already parsed. SetCoffView
 * points into the COFF symbol table and the string table that follows it. SetImageFacts turns
 * header RVAs into absolute addresses from facts->image_base, so the caller must set that field
 * first. LocateDebugDirectory gives the debug directory's file offset and entry count;
 * ReadDebugDirectory walks those entries to hook up COFF debug data and the first CodeView blob.
 * ReadImports walks import descriptors and their name thunks into ImportStub records, and reads go
 * through ByteRange helpers that report failure, so a malformed table ends a walk.
 */
#include "debugger/dbginfo_image.h"

#include <unordered_set>

#include "debugger/dbginfo_codeview.h"

namespace {

// Each COFF symbol record is 18 bytes, and the string table begins right after symbol_count of
// them.
constexpr uint32_t kCoffSymbolSize = 18;
constexpr uint32_t kCoffDebugType = 1, kCodeViewDebugType = 2;
constexpr uint32_t kImportDescriptorSize = 20;

}  // namespace

// coff is cleared first, so a failed call leaves no pointers from an earlier image. strings_room
// is every file byte after the symbols: a 1000-byte file with the table at 600 and 10 symbols (180
// bytes) leaves 220 bytes.
bool SetCoffView(ImageFacts* facts, const PeHeaders& pe, ByteRange file) {
    facts->coff = {};
    // Widened to 64 bits so a huge symbol_count cannot wrap the byte size before Fits checks it.
    uint64_t table_size = uint64_t(pe.symbol_count) * kCoffSymbolSize;
    if (!pe.symbol_table || !pe.symbol_count || !Fits(file, pe.symbol_table, table_size)) return false;
    facts->coff.symbols = file.data + pe.symbol_table;
    facts->coff.count = pe.symbol_count;
    facts->coff.strings = facts->coff.symbols + table_size;
    facts->coff.strings_room = static_cast<uint32_t>(file.size - pe.symbol_table - table_size);
    return true;
}

// data_end adds the BSS size, so the data range also covers uninitialized data.
void SetImageFacts(ImageFacts* facts, const PeHeaders& pe) {
    facts->entry_rva = pe.entry_rva;
    facts->entry_address = facts->image_base + pe.entry_rva;
    facts->code_start = facts->image_base + pe.base_of_code;
    facts->code_end = facts->code_start + pe.size_of_code;
    facts->data_start = facts->image_base + pe.base_of_data;
    facts->data_end = facts->data_start + pe.size_of_data + pe.size_of_bss;
}

// Yields an entry count, not bytes. When the directory starts a section named .debug, its size
// field is used as the count as it stands; otherwise it must lie in the raw data of .rdata and its
// byte size is divided by 28, so a size of 56 gives 2 entries.
bool LocateDebugDirectory(const PeHeaders& pe, uint32_t* file_offset, uint32_t* count) {
    const PeDirectory& d = pe.directories[kDebugDirectory];
    if (!d.rva) return false;
    // The suite's linker writes the entry count, not the byte size, for a ".debug" section.
    const PeSection* debug = FindSection(pe, ".debug");
    if (debug && debug->virtual_address == d.rva) {
        *file_offset = debug->raw_offset;
        *count = d.size;
        return true;
    }
    const PeSection* rdata = FindSection(pe, ".rdata");
    // The directory's offset into .rdata must fall inside that section's raw data, or it is not
    // located.
    if (!rdata || d.rva < rdata->virtual_address || d.rva - rdata->virtual_address >= rdata->raw_size)
        return false;
    *file_offset = rdata->raw_offset + (d.rva - rdata->virtual_address);
    *count = d.size / kDebugEntrySize;
    return true;
}

// Entries are read in file order; an entry that runs past the file stops the walk, and whatever
// the earlier entries set stays.
void ReadDebugDirectory(DebugImage* image, const PeHeaders& pe, ByteRange file) {
    uint32_t first, count;
    if (!LocateDebugDirectory(pe, &first, &count)) return;
    ImageFacts& facts = image->facts;
    bool codeview_tried = false;
    for (uint32_t i = 0; i < count; ++i) {
        // Computed in 64 bits so first + i * 28 cannot wrap for a large count.
        ByteRange entry = SubRange(file, first + uint64_t(i) * kDebugEntrySize, kDebugEntrySize);
        if (!entry.data) return;
        uint32_t type, size, pointer;
        GetU32(entry, 12, &type);
        GetU32(entry, 16, &size);
        GetU32(entry, 24, &pointer);
        // COFF debug data is recorded only when SetCoffView found a symbol table and the pointer
        // starts inside the file.
        if (type == kCoffDebugType && facts.coff.count && pointer < file.size) {
            facts.coff.coff_debug = file.data + pointer;
        } else if (type == kCodeViewDebugType && size && !codeview_tried) {
            // Only the first: every further entry could name the same blob again.
            codeview_tried = true;
            ByteRange blob = SubRange(file, pointer, size);
            // has_codeview reflects that single attempt: it is false when the blob runs past the
            // file or ReadCodeView rejects it.
            facts.has_codeview = blob.data && ReadCodeView(image, pe, blob);
        }
    }
}

// Starts at the import directory, or at the start of .idata when the directory RVA is zero. It
// walks 20-byte descriptors until one cannot be read, has neither time stamp nor name, or names a
// DLL whose string cannot be read.
void ReadImports(DebugImage* image, const PeHeaders& pe, ByteRange file) {
    uint64_t rva = pe.directories[kImportDirectory].rva;
    if (!rva) {
        const PeSection* idata = FindSection(pe, ".idata");
        if (!idata) return;
        rva = idata->virtual_address;
    }
    // An unmapped RVA becomes UINT64_MAX, so the GetU32 that follows fails and ends the walk
    // instead of reading at offset zero.
    auto at = [&](uint64_t r) -> uint64_t {  // file offset of an RVA, or past the file
        uint32_t o;
        return r <= UINT32_MAX && SectionOfRva(pe, static_cast<uint32_t>(r), &o) ? o : UINT64_MAX;
    };
    // Every descriptor and every thunk has bytes of its own: a table that points back into
    // bytes already read (descriptors that share one thunk array, sections that map the
    // same bytes twice) ends there, so the imports never outnumber the words that hold them.
    std::unordered_set<uint64_t> read;
    // Caps that hold even without the read set: no more descriptors than 20-byte slots in the
    // file, and no more imports than 4-byte words.
    const uint64_t most_descriptors = file.size / kImportDescriptorSize, most_imports = file.size / 4;
    for (uint64_t descriptors = 0; descriptors < most_descriptors; ++descriptors, rva += kImportDescriptorSize) {
        uint32_t original, time, name, first_thunk;
        uint64_t d = at(rva);
        std::string dll;
        if (!read.insert(d).second || !GetU32(file, d, &original) || !GetU32(file, d + 4, &time) ||
            !GetU32(file, d + 12, &name) || !GetU32(file, d + 16, &first_thunk) || (!time && !name) ||
            !GetCString(file, at(name), &dll))
            return;
        // Names come from the original thunk array when there is one, otherwise from the first
        // thunk array.
        uint64_t thunks = original ? original : first_thunk;
        for (uint32_t j = 0; image->imports.size() < most_imports; ++j) {
            uint32_t entry;
            ImportStub stub;
            uint64_t slot = at(thunks + 4 * uint64_t(j));
            // A zero entry ends a DLL's list. An entry with the top bit set also ends it, so only
            // imports with names are collected. The name is read 2 bytes past the entry's RVA,
            // after the hint.
            if (!read.insert(slot).second || !GetU32(file, slot, &entry) || !entry || (entry & 0x80000000u) ||
                !GetCString(file, at(uint64_t(entry) + 2), &stub.function))
                break;
            stub.dll = dll;
            // target starts as the address of the j-th slot of the first thunk array: base
            // 0x400000, first_thunk 0x2000 and j 3 give 0x40200C. ResolveImportStubs may replace
            // it later.
            stub.target = image->facts.image_base + first_thunk + 4 * j;
            image->imports.push_back(std::move(stub));
        }
    }
}
