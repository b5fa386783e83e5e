// The CodeView 4 ("NB09") blob of a fixture: a module, align-symbols and source-module
// subsection per module, then the global symbols and the global types.
#include "tests/debugger/fixture_gen/byte_writer.h"
#include "tests/debugger/fixture_gen/fixture_image.h"

namespace {

struct Out : ByteWriter {
    // Pads the blob with zero bytes up to the next multiple of 4.
    void Align4() { Pad(4); }
    // A symbol record: its length word is filled in by End, which pads the record to a
    // multiple of 4 bytes and counts the padding in the length.
    uint32_t Begin(uint16_t type) { uint32_t at = Size(); U16(0); U16(type); return at; }
    void End(uint32_t at) {
        while ((Size() - at) % 4) U8(0);
        // E.g. a record begun at 0x40 that reaches 0x4B is padded to 0x4C, and its length word is
        // 0x4C - 0x40 - 2 = 10, which leaves the length word itself out.
        Put16(at, uint16_t(Size() - at - 2));
    }
};

// A subsection directory entry: subsection type, module index (from 1, or 0xFFFF for the global
// ones), offset from the blob's start and size.
struct DirEntry {
    uint16_t type, module;
    uint32_t offset, size;
};

void DataRecord(Out& o, const FixtureData& d) {
    uint32_t r = o.Begin(d.kind);
    o.U32(d.offset);
    o.U16(d.section);
    o.U16(d.type);
    o.Name(d.name);
    o.End(r);
}

// A procedure record, then its locals, then an S_END; the record's end field holds the S_END's
// offset from the start of the align-symbols subsection.
void Procedure(Out& o, const FixtureFunction& f, uint32_t subsection) {
    uint32_t r = o.Begin(f.kind);
    o.U32(0);                 // parent
    uint32_t end_at = o.Size();
    o.U32(0);                 // end, patched below
    o.U32(0);                 // next
    // Code length, debug start and end, start offset, segment 1, type index and a zero flags byte.
    o.U32(f.end - f.start);
    o.U32(f.debug_start);
    o.U32(f.debug_end);
    o.U32(f.start);
    o.U16(1);
    o.U16(f.type);
    o.U8(0);
    o.Name(f.name);
    o.End(r);
    for (const FixtureLocal& l : f.locals) {
        // Register locals store the type, then the register number; frame locals store the 32-bit
        // offset, then the type.
        uint32_t s = o.Begin(l.in_register ? S_REGISTER : S_BPREL32);
        if (l.in_register) {
            o.U16(l.type);
            o.U16(uint16_t(l.value));
        } else {
            o.U32(uint32_t(l.value));
            o.U16(l.type);
        }
        o.Name(l.name);
        o.End(s);
    }
    // Patched before the S_END is written, so the offset is where that record begins.
    o.Put32(end_at, o.Size() - subsection);  // the S_END, from the subsection's start
    o.End(o.Begin(0x0006));  // S_END
}

void AlignSymbols(Out& o, const FixtureModule& m) {
    uint32_t subsection = o.Size();
    // The align-symbols subsection opens with a word holding 1, ahead of its records.
    o.U32(1);
    uint32_t r = o.Begin(0x0009);  // S_OBJNAME: passed over
    o.U32(0);
    o.Name(m.name);
    o.End(r);
    r = o.Begin(0x0007);  // S_SKIP: reserved room the reader passes over
    for (int i = 0; i < 5; ++i) o.U32(0xDEADBEEF);
    o.End(r);
    for (const FixtureData& d : m.symbols) DataRecord(o, d);
    for (const FixtureConstant& c : m.constants) {
        r = o.Begin(0x0003);
        o.U16(T_32PRCHAR);
        o.U16(0x8010);
        o.U16(uint16_t(c.text.size()));
        o.b.insert(o.b.end(), c.text.begin(), c.text.end());
        o.Name(c.name);
        o.End(r);
    }
    for (const FixtureFunction& f : m.functions) Procedure(o, f, subsection);
}

// Offsets inside the subsection are relative to its start.
void SourceModule(Out& o, const FixtureModule& m) {
    // file_at and block_at hold placeholders that are patched once the data they point to begins.
    uint32_t subsection = o.Size();
    o.U16(1);  // files
    o.U16(1);  // segments
    uint32_t file_at = o.Size();
    o.U32(0);
    o.U32(m.code_start);
    o.U32(m.code_end);
    o.U16(1);
    o.Align4();
    // E.g. a subsection starting at 0x100 and aligned to 0x114 stores 0x14.
    o.Put32(file_at, o.Size() - subsection);
    o.U16(1);
    o.U16(0);
    uint32_t block_at = o.Size();
    o.U32(0);
    o.U32(m.code_start);
    o.U32(m.code_end);
    o.Name(m.source_file);
    o.Align4();
    o.Put32(block_at, o.Size() - subsection);
    o.U16(1);
    o.U16(uint16_t(m.lines.size()));
    // All line offsets come first, then all line numbers, in the same order.
    for (const FixtureLine& l : m.lines) o.U32(l.offset);
    for (const FixtureLine& l : m.lines) o.U16(l.line);
}

}  // namespace

std::vector<uint8_t> WriteCodeView(const FixtureImage& image) {
    Out o;
    // Starts with the signature, followed by a word that is later patched with the directory's
    // offset.
    o.b = {'N', 'B', '0', '9'};
    o.U32(0);
    std::vector<DirEntry> dir;
    // Each subsection starts on a 4-byte boundary, and its start and size go into the directory.
    auto sub = [&](uint16_t type, uint16_t module, auto&& write) {
        o.Align4();
        uint32_t start = o.Size();
        write();
        dir.push_back({type, module, start, o.Size() - start});
    };
    for (size_t i = 0; i < image.modules.size(); ++i) {
        const FixtureModule& m = image.modules[i];
        uint16_t index = uint16_t(i + 1);
        sub(0x120, index, [&] {
            o.U16(0);
            o.U16(0);
            o.U16(1);
            o.U8('C');
            o.U8('V');
            o.U16(1);
            o.U16(0);
            o.U32(m.code_start);
            o.U32(m.code_end - m.code_start);
            o.Name(m.name);
        });
        sub(0x125, index, [&] { AlignSymbols(o, m); });
        sub(0x127, index, [&] { SourceModule(o, m); });
    }
    sub(0x129, 0xFFFF, [&] {
        // A 16-byte header comes first; the word at header + 4 is patched with the byte size of
        // the records after it.
        uint32_t header = o.Size();
        o.U16(0);
        o.U16(0);
        o.U32(0);
        o.U32(0);
        o.U32(0);
        for (const FixtureData& d : image.globals) DataRecord(o, d);
        for (const FixtureModule& m : image.modules)
            for (const FixtureData& d : m.late_statics) DataRecord(o, d);
        o.End(o.Begin(0x0402));  // S_ALIGN ends the symbols
        o.Put32(header + 4, o.Size() - header - 16);
    });
    sub(0x12B, 0xFFFF, [&] {
        // The types subsection: a count, an offset table measured from the first type, then each
        // type prefixed by its 16-bit length.
        o.U32(0x01000000);
        o.U32(uint32_t(image.types.size()));
        uint32_t offsets = o.Size();
        for (size_t i = 0; i < image.types.size(); ++i) o.U32(0);
        uint32_t first = o.Size();
        for (size_t i = 0; i < image.types.size(); ++i) {
            o.Put32(offsets + 4 * uint32_t(i), o.Size() - first);
            o.U16(uint16_t(image.types[i].size()));
            o.b.insert(o.b.end(), image.types[i].begin(), image.types[i].end());
        }
    });
    o.Align4();
    // Byte 4 now points at the directory: a 16-byte header with 12-byte entries and the entry
    // count, then the entries.
    o.Put32(4, o.Size());
    o.U16(16);
    o.U16(12);
    o.U32(uint32_t(dir.size()));
    o.U32(0);
    o.U32(0);
    for (const DirEntry& e : dir) {
        o.U16(e.type);
        o.U16(e.module);
        o.U32(e.offset);
        o.U32(e.size);
    }
    return o.b;
}
