/*
 * Parses PE headers from a file held in memory and maps RVAs to file offsets. ReadPeHeaders checks
 * the two signatures, reads the file header, the fixed optional-header fields, up to 16 data
 * directories and the section table, and then builds spans with RvaSpans. SectionOfRva bisects
 * those spans, and FindSection looks a section up by name. Fields come through ByteRange helpers,
 * so a header that runs past the file makes ReadPeHeaders fail.
 */
#include "debugger/dbginfo_pe.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

constexpr uint16_t kMzSignature = 0x5A4D;
constexpr uint32_t kPeSignature = 0x00004550;
constexpr uint32_t kFileHeaderSize = 20, kSectionSize = 40, kOptionalFixedSize = 96;

}  // namespace

// Where sections overlap, the first in the table holds the RVA, as a walk of the table
// would find it.
std::vector<PeRvaSpan> RvaSpans(const std::vector<PeSection>& sections) {
    // One boundary of a section's raw data: where it opens or closes.
    struct Edge {
        uint64_t at;
        uint32_t section;
        bool opens;
    };
    std::vector<Edge> edges;
    for (uint32_t i = 0; i < sections.size(); ++i) {
        // A section with no raw data holds no file bytes, so it adds no span.
        if (!sections[i].raw_size) continue;
        edges.push_back({sections[i].virtual_address, i, true});
        // The end is 64-bit so a section near the top of the 32-bit space does not wrap.
        edges.push_back({uint64_t(sections[i].virtual_address) + sections[i].raw_size, i, false});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.at < b.at; });
    std::vector<PeRvaSpan> spans;
    std::set<uint32_t> open;
    // Sweeps the boundaries in order, applying every edge at one position before choosing the
    // owner of the span up to the next position. The owner is the lowest open index, and adjacent
    // spans with the same owner merge. Sections 0 at 0x1000 and 1 at 0x2000, each 0x2000 bytes,
    // give [0x1000,0x3000) for 0 and [0x3000,0x4000) for 1.
    for (size_t e = 0; e < edges.size();) {
        uint64_t at = edges[e].at;
        for (; e < edges.size() && edges[e].at == at; ++e) {
            if (edges[e].opens) open.insert(edges[e].section);
            else open.erase(edges[e].section);
        }
        // A gap with no open section gets no span, and the last position has no next edge to end a
        // span at.
        if (open.empty() || e == edges.size()) continue;
        uint32_t first = *open.begin();
        if (!spans.empty() && spans.back().end == at && spans.back().section == first) spans.back().end = edges[e].at;
        else spans.push_back({at, edges[e].at, first});
    }
    return spans;
}

bool ReadPeHeaders(ByteRange file, PeHeaders* out) {
    uint16_t mz, section_count, optional_size;
    uint32_t pe_offset, signature;
    // Offset 0x3C holds the offset of the PE signature, which is itself checked against the file
    // before use.
    if (!GetU16(file, 0, &mz) || mz != kMzSignature) return false;
    if (!GetU32(file, 0x3C, &pe_offset) || !GetU32(file, pe_offset, &signature) ||
        signature != kPeSignature)
        return false;
    ByteRange header = SubRange(file, uint64_t(pe_offset) + 4, kFileHeaderSize);
    if (!header.data) return false;
    GetU16(header, 2, &section_count);
    GetU32(header, 8, &out->symbol_table);
    GetU32(header, 12, &out->symbol_count);
    GetU16(header, 16, &optional_size);
    uint64_t optional_offset = uint64_t(pe_offset) + 4 + kFileHeaderSize;
    ByteRange optional = SubRange(file, optional_offset, optional_size);
    // The optional header must hold at least the 96 fixed bytes that the fields below are read
    // from.
    if (!optional.data || optional_size < kOptionalFixedSize) return false;
    GetU32(optional, 4, &out->size_of_code);
    GetU32(optional, 8, &out->size_of_data);
    GetU32(optional, 12, &out->size_of_bss);
    GetU32(optional, 16, &out->entry_rva);
    GetU32(optional, 20, &out->base_of_code);
    GetU32(optional, 24, &out->base_of_data);
    GetU32(optional, 28, &out->image_base);
    uint32_t directory_count = 0;
    GetU32(optional, 92, &directory_count);
    // At most 16 directories are stored, whatever the count says. A directory that runs past
    // optional_size is zeroed and ends the loop.
    for (uint32_t i = 0; i < directory_count && i < 16; ++i) {
        if (!GetU32(optional, kOptionalFixedSize + 8 * i, &out->directories[i].rva) ||
            !GetU32(optional, kOptionalFixedSize + 8 * i + 4, &out->directories[i].size)) {
            out->directories[i] = {};
            break;
        }
    }
    // The section table follows the optional header at its declared size, not at a fixed offset.
    ByteRange table = SubRange(file, optional_offset + optional_size, uint64_t(section_count) * kSectionSize);
    if (!table.data) return false;
    out->sections.resize(section_count);
    for (uint32_t i = 0; i < section_count; ++i) {
        PeSection& s = out->sections[i];
        uint32_t at = i * kSectionSize;
        memcpy(s.name, table.data + at, 8);
        GetU32(table, at + 8, &s.virtual_size);
        GetU32(table, at + 12, &s.virtual_address);
        GetU32(table, at + 16, &s.raw_size);
        GetU32(table, at + 20, &s.raw_offset);
    }
    out->spans = RvaSpans(out->sections);
    return true;
}

// A match needs all 8 bytes equal, or name ending where the section name is also NUL, so '.debug'
// does not match a section '.debugX'.
const PeSection* FindSection(const PeHeaders& pe, const char* name) {
    for (const PeSection& s : pe.sections) {
        int i = 0;
        while (i < 8 && name[i] && tolower(static_cast<unsigned char>(s.name[i])) ==
                                       tolower(static_cast<unsigned char>(name[i])))
            ++i;
        if (i == 8 || (!name[i] && s.name[i] == '\0')) return &s;
    }
    return nullptr;
}

// upper_bound finds the first span starting after rva, so only the span before it can hold rva,
// and rva must also lie below that span's end. The offset is measured from the owning section: rva
// 0x2500 in a section at 0x2000 with raw_offset 0x400 gives 0x900.
const PeSection* SectionOfRva(const PeHeaders& pe, uint32_t rva, uint32_t* file_offset) {
    auto after = std::upper_bound(pe.spans.begin(), pe.spans.end(), rva,
                                  [](uint64_t r, const PeRvaSpan& span) { return r < span.start; });
    if (after == pe.spans.begin() || rva >= (after - 1)->end) return nullptr;
    const PeSection& s = pe.sections[(after - 1)->section];
    *file_offset = s.raw_offset + (rva - s.virtual_address);
    return &s;
}
