// Small files whose counts and offsets would make a reader's work grow with the square of
// their size: every count stays bounded by the bytes that hold it.
#include <gtest/gtest.h>

#include <string>

#include "debugger/dbginfo.h"
#include "debugger/dbginfo_pe.h"
#include "tests/debugger/fixture_gen/hostile_images.h"
#include "tests/support/recorded_reports.h"

namespace {

constexpr uint32_t kBase = 0x400000;

// An image with the CodeView parts and entries given, and the one COFF symbol a load needs.
std::vector<uint8_t> CodeViewImage(const std::vector<CodeViewPart>& parts, const std::vector<CodeViewEntry>& entries) {
    SmallImage image;
    AddCodeView(image, parts, entries);
    image.Symbol("_main", 0x1000);
    return image.Write();
}

struct Loaded {
    std::vector<uint8_t> file;
    DebugImage image;
    bool ok;
    explicit Loaded(std::vector<uint8_t> bytes)
        : file(std::move(bytes)), ok(LoadExecutable(&image, file.data(), uint32_t(file.size()), kBase, "x.exe", false)) {}
    ~Loaded() { ReleaseDebugInfo(&image); }
};

std::vector<uint8_t> ModuleRecord(const std::string& name) {
    ByteWriter w;
    w.U16(0), w.U16(0), w.U16(1), w.U16(0);           // overlay, library, one segment, style
    w.U16(1), w.U16(0), w.U32(0x10), w.U32(0x20);     // segment 1 at offset 0x10, 0x20 bytes
    w.Name(name);
    return w.b;
}

// A symbol subsection: signature 1, then the records (length, type, body).
struct Symbols {
    ByteWriter w;
    Symbols() { w.U32(1); }
    void Procedure(const std::string& name, uint32_t end) {
        uint32_t at = w.Size();
        w.U16(0), w.U16(0x0205);
        for (uint32_t field : {0u, end, 0u, 0x10u, 1u, 0xFu, 0u}) w.U32(field);  // parent, end, next, length, ...
        w.U16(1), w.U16(0), w.U8(0);
        w.Name(name);
        w.Put16(at, uint16_t(w.Size() - at - 2));
    }
    void FrameLocal(const std::string& name, int32_t offset) {
        uint32_t at = w.Size();
        w.U16(0), w.U16(0x0200), w.U32(uint32_t(offset)), w.U16(0x74);
        w.Name(name);
        w.Put16(at, uint16_t(w.Size() - at - 2));
    }
};

TEST(HostileImages, ImportDescriptorsSharingOneThunkArrayAreReadOnce) {
    RecordedReports reports;
    // 4 KB of words that are each a descriptor naming all of them as its thunks: read
    // naively, 200 descriptors of 1,000 entries each.
    Loaded l(OverlappingImportsImage(4096));
    ASSERT_TRUE(l.ok);
    EXPECT_LE(l.image.imports.size(), l.file.size() / 4);
}

TEST(HostileImages, EveryImportStubIsFoundByItsSymbol) {
    RecordedReports reports;
    Loaded l(ManyImportStubsImage(36 * 300));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.image.imports.size(), 300u);
    ASSERT_TRUE(ResolveImportStubs(&l.image, {}));
    for (uint32_t i = 0; i < 300; ++i) {
        char name[16];
        snprintf(name, sizeof name, "f%05u", i);
        EXPECT_EQ(l.image.imports[i].function, name);
        EXPECT_EQ(l.image.imports[i].stub, kBase + 0x2000 + 6 * i) << name;
    }
}

TEST(HostileImages, ImportStubsTakeTheLastSymbolOfTheirName) {
    RecordedReports reports;
    SmallImage image;
    ByteWriter& d = image.data;
    image.imports_at = 0;
    d.U32(image.Rva(40)), d.U32(1), d.U32(0), d.U32(image.Rva(80)), d.U32(image.Rva(40));
    while (d.Size() < 40) d.U8(0);
    d.U32(image.Rva(60)), d.U32(image.Rva(70)), d.U32(0);
    while (d.Size() < 60) d.U8(0);
    d.U16(0), d.Str("Beep");  // 60
    while (d.Size() < 70) d.U8(0);
    d.U16(0), d.Str("_raw");  // 70
    while (d.Size() < 80) d.U8(0);
    d.Str("k.dll");
    image.Symbol("_Beep@8", 0x2000);
    image.Symbol("__raw", 0x2010);
    image.Symbol("_Beep", 0x2020);  // the last one of that name
    image.Symbol("_raw", 0x2030);   // "_raw" cut to itself: also names the import "_raw"
    Loaded l(image.Write());
    ASSERT_EQ(l.image.imports.size(), 2u);
    ASSERT_TRUE(ResolveImportStubs(&l.image, {}));
    EXPECT_EQ(l.image.imports[0].stub, kBase + 0x2020);
    EXPECT_EQ(l.image.imports[1].stub, kBase + 0x2030);
}

TEST(HostileImages, SourceModuleIndexBeyondTheModulesMakesNoModules) {
    RecordedReports reports;
    std::vector<CodeViewPart> parts = {{0x120, ModuleRecord("only.c")}, {0x127, std::vector<uint8_t>(64, 0)}};
    Loaded l(CodeViewImage(parts, {{0x120, 1, 0}, {0x127, 0xFFFF, 1}, {0x127, 0xFFFE, 1}}));
    ASSERT_TRUE(l.ok);
    EXPECT_LE(l.image.modules.size(), 3u);
    ASSERT_EQ(reports.errors.size(), 1u);  // one report for the image, not one per entry
    EXPECT_EQ(reports.errors[0], "Incorrect module index 65535");
}

TEST(HostileImages, SymbolsNamedByManyEntriesAreReadOnce) {
    RecordedReports reports;
    Symbols s;
    s.Procedure("_f", 0);
    std::vector<CodeViewEntry> entries = {{0x120, 1, 0}, {0x127, 1, 1}};
    for (int i = 0; i < 500; ++i) entries.push_back({0x125, 1, 2});
    Loaded l(CodeViewImage({{0x120, ModuleRecord("m.c")}, {0x127, std::vector<uint8_t>(64, 0)}, {0x125, s.w.b}}, entries));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.image.highest_module, 1);
    EXPECT_EQ(l.image.modules[1].function_count, 1);
}

TEST(HostileImages, LocalsEndAtTheNextFunction) {
    // Every function claims to end at the end of the subsection; each keeps its own local.
    RecordedReports reports;
    Symbols s;
    for (int i = 0; i < 200; ++i) {
        s.Procedure("_f" + std::to_string(i), 0xFFFF);
        s.FrameLocal("x" + std::to_string(i), -4 * i);
    }
    Loaded l(CodeViewImage({{0x120, ModuleRecord("m.c")}, {0x127, std::vector<uint8_t>(64, 0)}, {0x125, s.w.b}},
                           {{0x120, 1, 0}, {0x127, 1, 1}, {0x125, 1, 2}}));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.image.modules[1].function_count, 200);
    int i = 0;
    for (const DebugFunction* f = l.image.modules[1].functions; f; f = f->next, ++i) {
        ASSERT_EQ(f->locals.size(), 1u) << f->name;
        EXPECT_EQ(f->locals[0].name, "x" + std::to_string(i));
    }
}

TEST(HostileImages, OverlappingSectionsGiveTheFirstInTheTable) {
    PeHeaders pe;
    pe.sections = {{".a", 0, 0x2000, 0x1000, 0x400}, {".b", 0, 0x1000, 0x3000, 0x800}, {".c", 0, 0x1800, 0x100, 0x900},
                   {".d", 0, 0x5000, 0, 0xA00}};
    pe.spans = RvaSpans(pe.sections);
    struct { uint32_t rva; const char* section; uint32_t offset; } cases[] = {
        {0x0FFF, nullptr, 0}, {0x1000, ".b", 0x800}, {0x1800, ".b", 0x1000}, {0x2000, ".a", 0x400},
        {0x2FFF, ".a", 0x13FF}, {0x3000, ".b", 0x2800}, {0x3FFF, ".b", 0x37FF}, {0x4000, nullptr, 0},
        {0x5000, nullptr, 0},  // a section without raw data holds nothing
    };
    for (auto& c : cases) {
        uint32_t offset = 0;
        const PeSection* s = SectionOfRva(pe, c.rva, &offset);
        EXPECT_EQ(s ? s->name : std::string("none"), c.section ? c.section : "none") << std::hex << c.rva;
        if (s) {
            EXPECT_EQ(offset, c.offset) << std::hex << c.rva;
        }
    }
}

}  // namespace
