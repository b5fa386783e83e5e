// Lays out a fixture as a PE image the way the suite's linker does: code at RVA 0x1000,
// fixed base without relocations, sections .text .data .rdata .idata, the CodeView blob
// and the COFF symbol table behind the last section.
#include <algorithm>
#include <map>

#include "tests/debugger/fixture_gen/byte_writer.h"
#include "tests/debugger/fixture_gen/fixture_image.h"

namespace {

// kHeaderSize is where the first section's raw data starts in the file.
constexpr uint32_t kSectionAlign = 0x1000, kFileAlign = 0x200, kHeaderSize = 0x400;
constexpr uint32_t kDebugMisc = 4, kDebugCodeView = 2;

// Align rounds up to a multiple of a. For example, Align(0x1234, 0x1000) = 0x2000. a must be
// nonzero.
uint32_t Align(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

using Bytes = ByteWriter;

// rva is set during the address layout in WritePeImage. raw is set only once every section's bytes
// are final.
struct Section {
    Section(const char* n, uint32_t c) : name(n), characteristics(c) {}
    const char* name;
    uint32_t characteristics;
    Bytes bytes;
    uint32_t rva = 0, raw = 0;
};

// The debug directory (misc name record, CodeView) with the CodeView pointer left to patch.
uint32_t DebugDirectory(Bytes& out, uint32_t rva, const FixtureImage& image, uint32_t codeview_size) {
    // The misc record follows the two 28-byte entries. The returned offset lets the caller find
    // the entries again at misc - 56 and misc - 28.
    uint32_t misc = out.Size() + 2 * 28;
    auto entry = [&](uint32_t type, uint32_t size, uint32_t address, uint32_t pointer) {
        out.U32(0); out.U32(0); out.U16(0); out.U16(0);
        out.U32(type); out.U32(size); out.U32(address); out.U32(pointer);
    };
    // Length is a 12-byte header, the name and its NUL, rounded to 4. For example, "values.exe"
    // gives 23, rounded to 24.
    uint32_t misc_size = Align(12 + uint32_t(image.file_name.size()) + 1, 4);
    entry(kDebugMisc, misc_size, rva + misc, 0);  // pointer patched with the section's
    // The CodeView entry is not mapped, so its address stays 0. Its file pointer is patched once
    // the blob's place after the sections is known.
    entry(kDebugCodeView, codeview_size, 0, 0);
    out.U32(1);
    out.U32(misc_size);
    out.U32(0);
    out.Str(image.file_name);
    out.Pad(4);
    return misc;
}

void Exports(Bytes& out, uint32_t rva, const FixtureImage& image, uint32_t* directory_rva, uint32_t* size) {
    std::vector<std::pair<std::string, uint32_t>> sorted = image.exports;
    // Names are sorted, and ordinal i maps name i to function i, so the name table and the
    // function table share one order.
    std::sort(sorted.begin(), sorted.end());
    uint32_t start = out.Size(), n = uint32_t(sorted.size());
    // Layout is a 40-byte directory, then n function RVAs, n name RVAs, n 16-bit ordinals, then
    // strings. For n = 2 these start at start + 40, +48, +56 and +60.
    uint32_t functions = start + 40, names = functions + 4 * n, ordinals = names + 4 * n;
    uint32_t strings = ordinals + 2 * n;
    out.U32(0); out.U32(0); out.U16(0); out.U16(0);
    out.U32(rva + strings);  // the DLL's name comes first among the strings
    out.U32(1); out.U32(n); out.U32(n);
    out.U32(rva + functions); out.U32(rva + names); out.U32(rva + ordinals);
    // Function entries are RVAs, so the image base is subtracted from each code address.
    for (auto& e : sorted) out.U32(image.CodeAddress(e.second) - image.base);
    // Export names start after the DLL's name and its NUL. The loop below moves past each name's
    // bytes plus one.
    uint32_t name_at = strings + uint32_t(image.file_name.size()) + 1;
    for (auto& e : sorted) {
        out.U32(rva + name_at);
        name_at += uint32_t(e.first.size()) + 1;
    }
    for (uint32_t i = 0; i < n; ++i) out.U16(uint16_t(i));
    out.Str(image.file_name);
    for (auto& e : sorted) out.Str(e.first);
    out.Pad(4);
    *directory_rva = rva + start;
    *size = out.Size() - start;
}

// The imported DLLs in the order of their first import.
std::vector<std::string> ImportDlls(const FixtureImage& image) {
    // Linear search keeps the order of first appearance, so descriptor d always matches dlls[d] in
    // Imports.
    std::vector<std::string> dlls;
    for (const FixtureImport& i : image.imports)
        if (std::find(dlls.begin(), dlls.end(), i.dll) == dlls.end()) dlls.push_back(i.dll);
    return dlls;
}

// One 20-byte descriptor per DLL plus a zero terminator. This must equal the tables offset Imports
// computes, because the import directory's size is taken from here.
uint32_t ImportDescriptorsSize(const FixtureImage& image) { return 20 * uint32_t(ImportDlls(image).size() + 1); }

// Import descriptors, lookup and address tables, names; returns each import's slot RVA.
std::vector<uint32_t> Imports(Bytes& out, uint32_t rva, const FixtureImage& image) {
    std::vector<std::string> dlls = ImportDlls(image);
    std::vector<uint32_t> slots(image.imports.size());
    uint32_t tables = 20 * uint32_t(dlls.size() + 1);
    // Zeroed descriptors are reserved up front, including the null one, and filled by Put32 after
    // each DLL's tables are placed.
    out.b.resize(tables);
    for (size_t d = 0; d < dlls.size(); ++d) {
        std::vector<size_t> members;
        for (size_t i = 0; i < image.imports.size(); ++i)
            if (image.imports[i].dll == dlls[d]) members.push_back(i);
        uint32_t lookup = out.Size(), count = uint32_t(members.size());
        // The lookup table and the address table each get count + 1 words. The resize leaves the
        // last word of each zero as its terminator.
        uint32_t iat = lookup + 4 * (count + 1);
        out.b.resize(iat + 4 * (count + 1));
        for (uint32_t k = 0; k < count; ++k) {
            // Each hint/name entry is a zero hint and the name, padded to an even length so the
            // next entry stays 2-aligned.
            uint32_t hint = out.Size();
            out.U16(0);
            out.Str(image.imports[members[k]].function);
            out.Pad(2);
            out.Put32(lookup + 4 * k, rva + hint);
            out.Put32(iat + 4 * k, rva + hint);
            // Slots are recorded as RVAs. ImportSlot fixups add the image base later.
            slots[members[k]] = rva + iat + 4 * k;
        }
        uint32_t name = out.Size();
        out.Str(dlls[d]);
        out.Pad(4);
        // Only descriptor words 0, 12 and 16 are written; words 4 and 8 stay zero.
        uint32_t desc = 20 * uint32_t(d);
        out.Put32(desc, rva + lookup);
        out.Put32(desc + 12, rva + name);
        out.Put32(desc + 16, rva + iat);
    }
    return slots;
}

void CoffSymbols(FixtureImage* image) {
    image->coff.clear();
    // The section symbol comes first and is the only one with an auxiliary record.
    image->coff.push_back({".text", 0x1000, 1, 3, 1});
    for (const FixtureModule& m : image->modules)
        for (const FixtureFunction& f : m.functions)
            image->coff.push_back({f.name, 0x1000 + f.start, 1, uint8_t(f.kind == S_LPROC32 ? 3 : 2), 0});
    for (auto& l : image->labels) image->coff.push_back({l.first, 0x1000 + l.second, 1, 2, 0});
    for (const FixtureImport& i : image->imports) image->coff.push_back({i.stub_symbol, 0x1000 + i.stub, 1, 2, 0});
    for (const FixtureData& d : image->globals) image->coff.push_back({d.name, image->data_rva + d.offset, 2, 2, 0});
}

// The string table starts with its own 4-byte size, so the first long name gets offset 4. The size
// is patched once all names are in.
void WriteCoff(Bytes& out, const FixtureImage& image) {
    Bytes strings;
    strings.U32(0);
    for (const FixtureCoffSymbol& s : image.coff) {
        // Names of up to eight bytes are zero-padded inline. Longer ones become a zero word plus
        // an offset into the string table.
        if (s.name.size() <= 8) {
            std::string n = s.name;
            n.resize(8, '\0');
            out.b.insert(out.b.end(), n.begin(), n.end());
        } else {
            out.U32(0);
            out.U32(strings.Size());
            strings.Str(s.name);
        }
        out.U32(s.value);
        out.U16(uint16_t(s.section));
        out.U16(s.section == 1 ? 0x20 : 0);
        out.U8(s.storage_class);
        out.U8(s.aux_records);
        // Auxiliary records are written as 18 zero bytes each.
        for (int a = 0; a < s.aux_records; ++a)
            for (int k = 0; k < 18; ++k) out.U8(0);
    }
    strings.Put32(0, strings.Size());
    out.b.insert(out.b.end(), strings.b.begin(), strings.b.end());
}

}  // namespace

// The order matters: the data RVA is fixed before CodeView and COFF symbols are built, every
// section's RVA before fixups are applied, and file offsets before the debug pointers are patched
// and headers written.
std::vector<uint8_t> WritePeImage(FixtureImage* image) {
    std::vector<Section> sections;
    sections.emplace_back(".text", 0x60000020);
    sections.emplace_back(".data", 0xC0000040);
    sections.emplace_back(".rdata", 0x40000040);
    // .idata exists only with imports, so sections[3] is .idata when present, and .debug, if any,
    // is always last.
    if (!image->imports.empty()) sections.emplace_back(".idata", 0xC0000040);
    if (image->debug_section) sections.emplace_back(".debug", 0x42000040);
    Section& text = sections[0];
    Section& data = sections[1];
    Section& rdata = sections[2];
    Section* idata = image->imports.empty() ? nullptr : &sections[3];
    Section* debug = image->debug_section ? &sections.back() : nullptr;

    text.rva = 0x1000;
    // .text always reserves at least one page. For example, 0x1234 bytes of code put .data at
    // 0x3000.
    data.rva = Align(text.rva + std::max<uint32_t>(1, uint32_t(image->text.size())), kSectionAlign);
    data.bytes.b = image->data;
    // Empty sections get four zero bytes so no section has size zero.
    if (data.bytes.b.empty()) data.bytes.U32(0);
    rdata.rva = Align(data.rva + data.bytes.Size(), kSectionAlign);
    // Stored before CoffSymbols, which places globals by data_rva.
    image->data_rva = data.rva;
    image->rdata_rva = rdata.rva;

    std::vector<uint8_t> codeview = WriteCodeView(*image);
    Section& directory_home = debug ? *debug : rdata;
    uint32_t export_rva = 0, export_size = 0;
    uint32_t misc = 0;
    // Without a .debug section, the debug directory goes first in .rdata, ahead of the exports.
    if (!debug) misc = DebugDirectory(rdata.bytes, rdata.rva, *image, uint32_t(codeview.size()));
    if (image->dll) Exports(rdata.bytes, rdata.rva, *image, &export_rva, &export_size);
    if (rdata.bytes.b.empty()) rdata.bytes.U32(0);
    // next_rva tracks the end of the last placed section, and ends up as the image size.
    uint32_t next_rva = Align(rdata.rva + rdata.bytes.Size(), kSectionAlign);
    std::vector<uint32_t> slots;
    if (idata) {
        idata->rva = next_rva;
        image->idata_rva = idata->rva;
        slots = Imports(idata->bytes, idata->rva, *image);
        next_rva = Align(idata->rva + idata->bytes.Size(), kSectionAlign);
    }
    if (debug) {
        debug->rva = next_rva;
        misc = DebugDirectory(debug->bytes, debug->rva, *image, uint32_t(codeview.size()));
        next_rva = Align(debug->rva + debug->bytes.Size(), kSectionAlign);
    }
    CoffSymbols(image);

    // Fixups, now that every address is known.
    std::map<std::string, uint32_t> code;
    // Maps each name to its .text offset. Later kinds overwrite earlier ones: labels replace
    // same-named functions, and stubs replace labels.
    for (const FixtureModule& m : image->modules)
        for (const FixtureFunction& f : m.functions) code[f.name] = f.start;
    for (auto& l : image->labels) code[l.first] = l.second;
    for (const FixtureImport& i : image->imports) code[i.stub_symbol] = i.stub;
    text.bytes.b = image->text;
    for (const Fixup& f : image->fixups) {
        uint32_t v = 0;
        // A rel32 counts from the end of its 4-byte field. For example, a target at 0x40 and a
        // field at 0x11 give 0x40 - 0x15 = 0x2B. An unknown target makes code.at throw.
        if (f.kind == FixupKind::Call) v = code.at(f.target) - (f.at + 4);
        if (f.kind == FixupKind::Data) v = image->DataAddress(f.value);
        // f.value indexes the slots Imports returned. Adding the base turns the slot's RVA into an
        // absolute address.
        if (f.kind == FixupKind::ImportSlot) v = image->base + slots[f.value];
        if (f.kind == FixupKind::CodeAddress) v = image->CodeAddress(code.at(f.target));
        text.bytes.Put32(f.at, v);
    }
    // An empty .text becomes a single 0xC3 byte.
    if (text.bytes.b.empty()) text.bytes.U8(0xC3);

    // Raw data starts after the 0x400-byte headers, and each section is padded to 0x200 in the
    // file.
    uint32_t raw = kHeaderSize;
    for (Section& s : sections) {
        s.raw = raw;
        raw += Align(s.bytes.Size(), kFileAlign);
    }
    // The CodeView blob follows the last padded section with no alignment, and the COFF symbols
    // follow it directly.
    uint32_t codeview_at = raw;
    uint32_t symbols_at = codeview_at + uint32_t(codeview.size());
    // misc - 56 + 24 is the misc entry's pointer field, set to the record's file offset. misc - 28
    // + 24 is the CodeView entry's pointer field.
    directory_home.bytes.Put32(misc - 2 * 28 + 24, directory_home.raw + misc);
    directory_home.bytes.Put32(misc - 28 + 24, codeview_at);

    uint32_t symbol_count = 0;
    // The header's count includes auxiliary records, matching what WriteCoff emits.
    for (const FixtureCoffSymbol& s : image->coff) symbol_count += 1 + s.aux_records;

    Bytes file;
    file.b.resize(kHeaderSize);
    file.b[0] = 'M';
    file.b[1] = 'Z';
    // The PE header is placed at 0x80. With five sections the headers reach 0x80 + 448 = 0x240,
    // still below 0x400.
    file.Put32(0x3C, 0x80);
    Bytes h;
    h.U32(0x00004550);
    h.U16(0x14C);
    h.U16(uint16_t(sections.size()));
    h.U32(0);
    // Without coff_symbols the pointer and count are zero, and WriteCoff is skipped below.
    h.U32(image->coff_symbols ? symbols_at : 0);
    h.U32(image->coff_symbols ? symbol_count : 0);
    h.U16(224);
    h.U16(image->dll ? 0x2103 : 0x0103);  // relocations stripped, executable, 32-bit
    uint32_t init_size = 0;
    // Initialized data counts every section except .text, each at its file-aligned size.
    for (size_t i = 1; i < sections.size(); ++i) init_size += Align(sections[i].bytes.Size(), kFileAlign);
    h.U16(0x10B);
    h.U8(2); h.U8(50);
    h.U32(Align(text.bytes.Size(), kFileAlign));
    h.U32(init_size);
    h.U32(0);
    // The entry point is an offset into .text, which starts at 0x1000.
    h.U32(0x1000 + image->entry);
    h.U32(text.rva);
    h.U32(data.rva);
    h.U32(image->base);
    h.U32(kSectionAlign);
    h.U32(kFileAlign);
    h.U16(4); h.U16(0); h.U16(0); h.U16(0); h.U16(4); h.U16(0);
    h.U32(0);
    h.U32(next_rva);  // size of image
    h.U32(kHeaderSize);
    h.U32(0);
    h.U16(3);  // console
    h.U16(0);  // no dynamic base
    h.U32(0x100000); h.U32(0x1000); h.U32(0x100000); h.U32(0x1000);
    h.U32(0);
    h.U32(16);
    uint32_t dirs[16][2] = {};
    dirs[0][0] = export_rva;
    dirs[0][1] = export_size;
    if (idata) {
        dirs[1][0] = idata->rva;
        dirs[1][1] = slots.empty() ? 0 : ImportDescriptorsSize(*image);
    }
    // The directory starts 56 bytes before the misc record in whichever section holds it.
    dirs[6][0] = directory_home.rva + misc - 2 * 28;
    dirs[6][1] = debug ? 2 : 2 * 28;  // a ".debug" directory's size counts entries
    for (auto& d : dirs) { h.U32(d[0]); h.U32(d[1]); }
    for (Section& s : sections) {
        std::string n = s.name;
        n.resize(8, '\0');
        h.b.insert(h.b.end(), n.begin(), n.end());
        // Virtual size is the exact byte count, and raw size is rounded to file alignment.
        h.U32(s.bytes.Size());
        h.U32(s.rva);
        h.U32(Align(s.bytes.Size(), kFileAlign));
        h.U32(s.raw);
        h.U32(0); h.U32(0); h.U16(0); h.U16(0);
        h.U32(s.characteristics);
    }
    std::copy(h.b.begin(), h.b.end(), file.b.begin() + 0x80);
    for (Section& s : sections) {
        // Zero-fills up to the section's file offset. Since raw offsets only grow, this never cuts
        // off earlier data.
        file.b.resize(s.raw);
        file.b.insert(file.b.end(), s.bytes.b.begin(), s.bytes.b.end());
    }
    // Pads the last section out to its aligned end before appending CodeView.
    file.b.resize(codeview_at);
    file.b.insert(file.b.end(), codeview.begin(), codeview.end());
    if (image->coff_symbols) WriteCoff(file, *image);
    return file.b;
}
