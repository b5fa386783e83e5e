#pragma once
// Small images made to cost a reader as much as possible for their size, and the pieces
// to build more: one section ".rdata" at RVA 0x1000 holding whatever the test puts there.
#include <cstdint>
#include <vector>

#include "tests/debugger/fixture_gen/byte_writer.h"

struct SmallImage {
    static constexpr uint32_t kSectionRva = 0x1000, kSectionFile = 0x200;
    ByteWriter data;     // the section's contents
    uint32_t imports_at = UINT32_MAX, debug_at = UINT32_MAX, debug_entries = 0;  // offsets in data
    ByteWriter symbols;  // 18-byte COFF records
    uint32_t symbol_count = 0;

    uint32_t Rva(uint32_t offset) const { return kSectionRva + offset; }
    uint32_t FileOffset(uint32_t offset) const { return kSectionFile + offset; }
    void Symbol(const char* name, uint32_t value);  // an external code symbol, name of up to 8 characters
    std::vector<uint8_t> Write() const;
};

// A CodeView subsection, and a directory entry that names one (several entries may name
// the same subsection).
struct CodeViewPart {
    uint16_t type;
    std::vector<uint8_t> bytes;
};
struct CodeViewEntry {
    uint16_t type, module;
    uint32_t part;  // index into the parts
};
// Appends the blob to image.data and a debug directory entry for it.
void AddCodeView(SmallImage& image, const std::vector<CodeViewPart>& parts, const std::vector<CodeViewEntry>& entries);

// An import table of about `bytes` bytes in which every descriptor names the whole table as
// its thunk array and every word of it reads as a by-name entry.
std::vector<uint8_t> OverlappingImportsImage(uint32_t bytes);
// About `bytes` of imports, each with a COFF symbol "_fNNNNN" for its stub.
std::vector<uint8_t> ManyImportStubsImage(uint32_t bytes);
