/*
 * Builds small 32-bit PE files whose single section holds whatever bytes a test puts in data.
 * SmallImage gathers that section's bytes, the offsets of its import table and debug directory,
 * and 18-byte COFF symbol records. Write lays these out in order: a DOS header with the PE header
 * at 0x40, an optional header with only the import and debug directory slots filled, one section
 * header, the section at file offset 0x200, the symbols and an empty string table. AddCodeView
 * must run before Write, because it appends a CodeView blob and one debug entry to data. The image
 * makers fill data with import tables that are costly to walk.
 */
#include "tests/debugger/fixture_gen/hostile_images.h"

#include <cstdio>
#include <cstring>

namespace {

// kPeHeader is both the value stored at 0x3C and where the PE signature lands, since Write pads to
// 0x3C and the four-byte pointer ends exactly at 0x40.
constexpr uint32_t kPeHeader = 0x40, kOptionalSize = 0xE0;
// The debug directory's size is entries times 28: three zero words, then type, size, RVA and file
// pointer.
constexpr uint32_t kCodeViewType = 2, kDebugEntrySize = 28;

}  // namespace

// Names longer than eight bytes are cut to their first eight, because no string table entry is
// ever made. Each record takes 8 + 4 + 2 + 2 + 1 + 1 = 18 bytes.
void SmallImage::Symbol(const char* name, uint32_t value) {
    char inline_name[8] = {};
    // strnlen caps the copy at 8, so an eight-character name fills the field with no terminator.
    memcpy(inline_name, name, strnlen(name, 8));
    for (char c : inline_name) symbols.U8(uint8_t(c));
    symbols.U32(value);
    symbols.U16(1);  // section .text
    symbols.U16(0x20);
    symbols.U8(2);   // external
    // Zero auxiliary records, so symbol_count equals the number of 18-byte records.
    symbols.U8(0);
    ++symbol_count;
}

std::vector<uint8_t> SmallImage::Write() const {
    ByteWriter out;
    out.U16(0x5A4D);
    while (out.Size() < 0x3C) out.U8(0);
    out.U32(kPeHeader);
    out.U32(0x00004550);
    out.U16(0x14C);
    out.U16(1);
    out.U32(0);
    // Symbols sit directly after the unpadded section data. With 100 bytes of data they start at
    // 0x200 + 100 = 0x264.
    out.U32(kSectionFile + data.Size());  // the symbols follow the section
    out.U32(symbol_count);
    out.U16(kOptionalSize);
    out.U16(0x010F);
    // The later padding loops place fields relative to this offset: the image base at +28 and the
    // directory count at +92. The 16 eight-byte directories then end at +224, which matches
    // kOptionalSize.
    uint32_t optional = out.Size();
    out.U16(0x10B);
    while (out.Size() < optional + 28) out.U8(0);
    out.U32(0x400000);  // image base
    while (out.Size() < optional + 92) out.U8(0);
    out.U32(16);
    for (uint32_t i = 0; i < 16; ++i) {
        // UINT32_MAX marks a table as absent. Slot 1 takes the imports and slot 6 the debug
        // directory.
        bool imports = i == 1 && imports_at != UINT32_MAX, debug = i == 6 && debug_at != UINT32_MAX;
        out.U32(imports ? Rva(imports_at) : debug ? Rva(debug_at) : 0);
        // The import size runs from imports_at to the end of data. For example, imports_at 0 with
        // 4096 bytes of data gives 4096.
        out.U32(imports ? data.Size() - imports_at : debug ? debug_entries * kDebugEntrySize : 0);
    }
    const char name[8] = ".rdata";
    for (char c : name) out.U8(uint8_t(c));
    out.U32(data.Size());
    out.U32(kSectionRva);
    out.U32(data.Size());
    out.U32(kSectionFile);
    while (out.Size() < kSectionFile) out.U8(0);
    out.b.insert(out.b.end(), data.b.begin(), data.b.end());
    out.b.insert(out.b.end(), symbols.b.begin(), symbols.b.end());
    out.U32(4);  // an empty string table
    return out.b;
}

void AddCodeView(SmallImage& image, const std::vector<CodeViewPart>& parts, const std::vector<CodeViewEntry>& entries) {
    ByteWriter blob;
    blob.U32(0x3930424E);  // "NB09"
    blob.U32(0);           // the directory's offset, patched below
    std::vector<uint32_t> offsets;
    for (const CodeViewPart& p : parts) {
        offsets.push_back(blob.Size());
        blob.b.insert(blob.b.end(), p.bytes.begin(), p.bytes.end());
        blob.Pad(4);
    }
    // Offset 4 gets the directory's position, which is known only once every part has been copied
    // and padded.
    blob.Put32(4, blob.Size());
    // These are the header's own size (2 + 2 + 4 + 4 + 4 = 16) and each entry's size (2 + 2 + 4 +
    // 4 = 12).
    blob.U16(16);
    blob.U16(12);
    blob.U32(uint32_t(entries.size()));
    blob.U32(0);
    blob.U32(0);
    for (const CodeViewEntry& e : entries) {
        blob.U16(e.type);
        blob.U16(e.module);
        // e.part must index parts. Several entries may share one part's offset and size.
        blob.U32(offsets[e.part]);
        blob.U32(uint32_t(parts[e.part].bytes.size()));
    }
    ByteWriter& d = image.data;
    d.Pad(4);
    uint32_t at = d.Size();
    d.b.insert(d.b.end(), blob.b.begin(), blob.b.end());
    d.Pad(4);
    image.debug_at = d.Size();
    // The count is set, not added to, so a second call leaves the directory pointing only at the
    // newest entry.
    image.debug_entries = 1;
    for (int i = 0; i < 3; ++i) d.U32(0);
    d.U32(kCodeViewType);
    d.U32(blob.Size());
    // The RVA and file pointer both come from the blob's offset in data. For example, at = 0x40
    // gives RVA 0x1040 and file pointer 0x240.
    d.U32(image.Rva(at));
    d.U32(image.FileOffset(at));
}

std::vector<uint8_t> OverlappingImportsImage(uint32_t bytes) {
    SmallImage image;
    image.imports_at = 0;
    // Each word is the section's RVA: as a descriptor, its thunk array is the whole table
    // and its name an empty string; as a thunk, a by-name entry with an empty name.
    for (uint32_t i = 0; i < bytes / 4; ++i) image.data.U32(SmallImage::kSectionRva);
    image.Symbol("_main", 0x1000);
    return image.Write();
}

std::vector<uint8_t> ManyImportStubsImage(uint32_t bytes) {
    SmallImage image;
    // Per import: a lookup entry, an address-table entry, its hint and name, a symbol.
    const uint32_t count = bytes / (4 + 4 + 10 + 18);
    ByteWriter& d = image.data;
    image.imports_at = 0;
    // Layout: the descriptor at 0, zeros up to 40, the lookup table and then the address table of
    // count + 1 words each, then the 10-byte hint/name entries. With count = 100, addresses = 444
    // and names = 848.
    uint32_t lookup = 40, addresses = lookup + 4 * (count + 1), names = addresses + 4 * (count + 1);
    d.U32(image.Rva(lookup));
    d.U32(1);
    d.U32(0);
    d.U32(image.Rva(names + 10 * count));  // the DLL's name after the function names
    d.U32(image.Rva(addresses));
    while (d.Size() < lookup) d.U8(0);
    for (int table = 0; table < 2; ++table) {
        // The lookup and address tables both point at the same hint/name entries, and each ends
        // with a zero word.
        for (uint32_t i = 0; i < count; ++i) d.U32(image.Rva(names + 10 * i));
        d.U32(0);
    }
    char name[16];
    for (uint32_t i = 0; i < count; ++i) {
        // The modulo keeps each name at six characters, so each entry must fill the 10 bytes that
        // names + 10 * i assumes. Past 100000 imports the names repeat.
        snprintf(name, sizeof name, "f%05u", i % 100000);
        d.U16(0);
        d.Str(name);
        d.U8(0);
        snprintf(name, sizeof name, "_f%05u", i % 100000);
        // "_fNNNNN" has seven characters, so it fits the inline symbol name. The stub values are 6
        // bytes apart.
        image.Symbol(name, 0x2000 + 6 * i);
    }
    // The DLL name lands at names + 10 * count, where the descriptor's name field points.
    d.Str("stubs.dll");
    return image.Write();
}
