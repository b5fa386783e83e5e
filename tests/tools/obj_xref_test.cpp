// The object reader against the cross binutils on objects the cross compiler built, and the
// cross reference's relations and texts over them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/recorded_reports.h"
#include "tests/tools/object_fixture.h"
#include "tools/obj_xref.h"

namespace {

struct NmSymbols {
    // all collects every name nm lists, whatever its type, so tests can confirm that a name
    // exists.
    std::set<std::string> defined, undefined, all;
};

// nm's external symbols: upper-case types are defined (C is common), U undefined.
NmSymbols Nm(const std::string& path) {
    NmSymbols s;
    std::istringstream lines(RunCommand(std::string(TOOLS_NM) + " " + path));
    std::string line;
    while (std::getline(lines, line)) {
        // nm pads the value to 8 columns, so the type letter is at index 9 and the name starts at
        // 11, even where an undefined symbol has no value.
        if (line.size() < 12) continue;
        char type = line[9];
        std::string name = line.substr(11);
        s.all.insert(name);
        // Lower-case (local) types end up only in all.
        if (type == 'U') s.undefined.insert(name);
        else if (type >= 'A' && type <= 'Z') s.defined.insert(name);
    }
    return s;
}

// objdump -h: every section's name and size.
std::vector<std::pair<std::string, uint32_t>> ObjdumpSections(const std::string& path) {
    std::vector<std::pair<std::string, uint32_t>> sections;
    std::istringstream lines(RunCommand(std::string(TOOLS_OBJDUMP) + " -h " + path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int index;
        std::string name, size;
        // Only section rows start with an index, a name and a hex size; header and flag lines fail
        // the extraction and are skipped.
        if (fields >> index >> name >> size) sections.emplace_back(name, static_cast<uint32_t>(std::stoul(size, nullptr, 16)));
    }
    return sections;
}

// objdump -t: the name of the file record (storage class 103).
std::string ObjdumpFileRecord(const std::string& path) {
    std::istringstream lines(RunCommand(std::string(TOOLS_OBJDUMP) + " -t " + path));
    std::string line;
    while (std::getline(lines, line))
        if (line.find("(scl 103)") != std::string::npos) return line.substr(line.rfind(' ') + 1);
    return "";
}

std::set<std::string> Names(const std::vector<ObjSymbol>& list) {
    std::set<std::string> names;
    for (const ObjSymbol& s : list) names.insert(s.name);
    return names;
}

bool CompilerName(const std::string& n) { return n.rfind("__", 0) == 0 || n.rfind("??", 0) == 0; }

ObjectInfo Read(const char* name) {
    std::vector<uint8_t> bytes = ReadBytes(ToolsFixture(name));
    ObjectInfo info;
    // EXPECT rather than ASSERT, so a failed read still returns its partial info.
    EXPECT_EQ(ReadCoffObject({bytes.data(), uint32_t(bytes.size())}, name, &info), ObjectRead::Ok) << name;
    return info;
}

std::vector<ObjectInfo> CallerAndCallee() {
    RecordedReports reports;
    // The reports are recorded so that Quiet can confirm the two reads raised nothing; callee.o
    // comes first, which the tests rely on when they use indices 0 and 1.
    std::vector<ObjectInfo> objects =
        ReadObjectFiles({ToolsFixture("callee.o"), ToolsFixture("caller.o")}, CopiedViews());
    EXPECT_TRUE(reports.Quiet());
    ComputeRelations(&objects);
    return objects;
}

TEST(CoffObject, AgreesWithNmAndObjdumpOnCompiledObjects) {
    for (const char* name : {"callee.o", "caller.o"}) {
        SCOPED_TRACE(name);
        std::string path = ToolsFixture(name);
        ObjectInfo info = Read(name);
        NmSymbols nm = Nm(path);
        ASSERT_FALSE(nm.defined.empty());
        std::set<std::string> publics, externs;
        // Compared with nm after dropping compiler names, which the reader never lists.
        for (const std::string& n : nm.defined)
            if (!CompilerName(n)) publics.insert(n);
        for (const std::string& n : nm.undefined)
            if (!CompilerName(n)) externs.insert(n);
        EXPECT_EQ(Names(info.publics), publics);
        EXPECT_EQ(Names(info.externs), externs);

        auto sections = ObjdumpSections(path);
        ASSERT_EQ(info.sections.size(), sections.size());
        uint32_t code = 0;
        for (size_t i = 0; i < sections.size(); ++i) {
            EXPECT_EQ(info.sections[i].name, sections[i].first);
            EXPECT_EQ(info.sections[i].size, sections[i].second) << sections[i].first;
            // Code is the sum of every section whose name starts with .text, .text$helper_add
            // included.
            if (sections[i].first.rfind(".text", 0) == 0) code += sections[i].second;
        }
        EXPECT_EQ(info.code_size, code);
        // The object's name is the one in its file record, not its path.
        EXPECT_EQ(info.name, ObjdumpFileRecord(path));
    }
}

TEST(CoffObject, LongSectionNamesAndCommonsAreRead) {
    ObjectInfo callee = Read("callee.o");
    std::set<std::string> sections = Names(callee.sections);
    EXPECT_TRUE(sections.count(".text$helper_add")) << "a name of more than 8 characters, from the string table";
    auto common = std::find_if(callee.publics.begin(), callee.publics.end(),
                               [](const ObjSymbol& s) { return s.name == "_shared_counter"; });
    ASSERT_NE(common, callee.publics.end()) << "a common variable is defined here";
    // nm lists a common as defined; the reader also gives it its size.
    EXPECT_EQ(common->size, 4u);
}

TEST(CoffObject, NamesOfTwoUnderscoresAreNeverListed) {
    // These checks make sure that both names really are in the objects, so the loop below cannot
    // pass on their absence alone.
    ASSERT_TRUE(Nm(ToolsFixture("callee.o")).all.count("___reserved_helper"));
    ASSERT_TRUE(Nm(ToolsFixture("caller.o")).all.count("___main"));
    for (const ObjectInfo& o : CallerAndCallee())
        for (const auto* list : {&o.publics, &o.externs})
            for (const ObjSymbol& s : *list) EXPECT_FALSE(CompilerName(s.name)) << s.name;
}

TEST(CoffObject, ExecutablesLibrariesAndDamagedHeadersAreUnrecognized) {
    RecordedReports reports;
    std::vector<ObjectInfo> objects =
        ReadObjectFiles({ToolsFixture("prog.exe"), ToolsFixture("libcallee.a"), ToolsFixture("callee.dll"),
                         ToolsFixture("missing.o"), ToolsFixture("callee.o")},
                        CopiedViews());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].path, ToolsFixture("callee.o"));
    // Only callee.o gets through; the executable, archive and DLL each produce one error, while
    // missing.o produces none.
    EXPECT_EQ(reports.errors, std::vector<std::string>(3, "Unrecognized file format")) << "the missing file is skipped silently";

    std::vector<uint8_t> bytes = ReadBytes(ToolsFixture("caller.o"));
    ObjectInfo info;
    // 19 bytes is one short of the 20-byte COFF file header.
    EXPECT_EQ(ReadCoffObject({bytes.data(), 19}, "short", &info), ObjectRead::Unrecognized);
    bytes[2] = 0xFF;  // a section table far past the end
    EXPECT_EQ(ReadCoffObject({bytes.data(), uint32_t(bytes.size())}, "sections", &info), ObjectRead::Unrecognized);
    // Reloaded so that each damaged copy differs from the file in one place only.
    bytes = ReadBytes(ToolsFixture("caller.o"));
    bytes[16] = 224;  // an optional header: an image, not an object
    EXPECT_EQ(ReadCoffObject({bytes.data(), uint32_t(bytes.size())}, "optional", &info), ObjectRead::Unrecognized);
}

// Name offsets past the string table, and a table that claims more than the file holds.
TEST(CoffObject, OffsetsOutsideTheFileGiveNoName) {
    std::vector<uint8_t> bytes = ReadBytes(ToolsFixture("callee.o"));
    // The COFF header's little-endian symbol table offset and the low 16 bits of its count; the
    // uint32_t cast keeps the shift by 24 from overflowing int.
    uint32_t symbols = bytes[8] | bytes[9] << 8 | bytes[10] << 16 | uint32_t(bytes[11]) << 24;
    uint32_t count = bytes[12] | bytes[13] << 8;
    ObjectInfo before;
    ReadCoffObject({bytes.data(), uint32_t(bytes.size())}, "callee.o", &before);
    ASSERT_FALSE(before.publics.empty());
    // Every long symbol name (first word zero) points far away; so do the long section names.
    for (uint32_t i = 0; i < count; i += 1 + bytes[symbols + i * 18 + 17]) {
        uint8_t* r = &bytes[symbols + i * 18];
        if (!(r[0] | r[1] | r[2] | r[3])) r[4] = r[5] = r[6] = 0xFF;
    }
    int long_sections = 0;
    // 40-byte section headers follow the 20-byte file header; a name starting with '/' gives a
    // decimal string table offset, here replaced by one that is far too large.
    for (int s = 0; s < (bytes[2] | bytes[3] << 8); ++s)
        if (bytes[20 + s * 40] == '/') memcpy(&bytes[20 + s * 40], "/9999999", 8), ++long_sections;
    ASSERT_GT(long_sections, 0);
    ObjectInfo info;
    ASSERT_EQ(ReadCoffObject({bytes.data(), uint32_t(bytes.size())}, "callee.o", &info), ObjectRead::Ok);
    EXPECT_TRUE(info.publics.empty()) << "every public of callee.o has a long name";
    EXPECT_EQ(info.name, "callee.c");
    // A section whose offset cannot be resolved keeps the raw "/9999999" as its name.
    EXPECT_TRUE(Names(info.sections).count("/9999999"));
    EXPECT_GT(before.code_size, 0u);
    EXPECT_EQ(info.code_size, 0u) << "callee.o's code is all in sections of long names";
    // The count now claims far more records than the file holds, yet the read must still succeed
    // without going past the data.
    bytes[12] = bytes[13] = bytes[14] = bytes[15] = 0xFF;  // 4 billion symbols
    ASSERT_EQ(ReadCoffObject({bytes.data(), uint32_t(bytes.size())}, "callee.o", &info), ObjectRead::Ok);
}

TEST(ObjXref, TheCalleesPublicNamesItsCaller) {
    std::vector<ObjectInfo> objects = CallerAndCallee();
    const ObjectInfo &callee = objects[0], &caller = objects[1];
    // relations is indexed by object: callee defines something for caller, and caller uses
    // something from callee.
    EXPECT_EQ(callee.relations, std::vector<uint8_t>({0, kDefinesForIt}));
    EXPECT_EQ(caller.relations, std::vector<uint8_t>({kUsesFromIt, 0}));
    auto helper = std::find_if(callee.publics.begin(), callee.publics.end(),
                               [](const ObjSymbol& s) { return s.name == "_helper_add"; });
    ASSERT_NE(helper, callee.publics.end());
    // Users are named by their file-record names, each followed by a blank.
    EXPECT_EQ(PublicText(objects, *helper), "Used in: caller.c ");
    EXPECT_EQ(UnreferencedPublics(callee), std::vector<std::string>({"_unused_in_callee"}));
    EXPECT_EQ(UnreferencedPublics(caller), std::vector<std::string>({"_lonely_public", "_main", "_common_block", "_message"}));
    EXPECT_EQ(ExternText(objects, "_helper_add"), "_helper_add defined in callee.c");
    EXPECT_EQ(ExternText(objects, "_printf"), "Extern");
    // A symbol nobody uses shows its size when the size is not zero.
    ObjSymbol sized{"_lonely_public", 36, 0};
    EXPECT_EQ(PublicText(objects, sized), "Not used\n(size 36)");
}

TEST(ObjXref, FindAddsTheUnderscoreAndModuleTextsShowSizes) {
    std::vector<ObjectInfo> objects = CallerAndCallee();
    // FindText puts the leading underscore in front of the name it is given.
    EXPECT_EQ(FindText(objects, "helper_add"), "defined in callee.c.   used in caller.c ");
    EXPECT_EQ(FindText(objects, "_shared_counter"), "defined in callee.c.   used in caller.c ");
    EXPECT_EQ(FindText(objects, "Lonely_public"), "_lonely_public not found") << "names are compared with their case";
    EXPECT_EQ(ModuleLabel(objects[1]), "caller.o");
    EXPECT_EQ(ModuleText(objects[1]), "caller.c\nCode: 76, Data: 0\nBss: 0");
    EXPECT_EQ(SymbolCountText(objects[1]), "6 Symbols");
    SectionTotals totals = TotalSections(objects);
    uint64_t sum = 0;
    for (const char* name : {"callee.o", "caller.o"})
        for (auto& [section, size] : ObjdumpSections(ToolsFixture(name))) sum += size;
    // The four totals together cover every section objdump lists in both objects.
    EXPECT_EQ(totals.data + totals.bss + totals.code + totals.other, sum);
    EXPECT_EQ(totals.code, uint64_t(objects[0].code_size + objects[1].code_size));
    EXPECT_EQ(TotalsText({1, 2, 3, 4}), "Totals\nDATA:   1\nBSS:      2\nCODE:   3\nOTHER: 4\n");
}

TEST(ObjXref, TheChooserMovesEntriesOnceAndOnlyOnce) {
    std::vector<std::string> left = {"a.obj", "b.obj", "c.obj", "d.obj"}, right = {"c.obj"};
    // Index 9 is out of range and ignored; c.obj leaves the left list but is not added to the
    // right a second time.
    MoveChosen(&left, &right, {0, 2, 9});
    EXPECT_EQ(left, (std::vector<std::string>{"b.obj", "d.obj"}));
    EXPECT_EQ(right, (std::vector<std::string>{"c.obj", "a.obj"})) << "c.obj is there once";
    // Moving an entry back appends it at the end of the target list.
    MoveChosen(&right, &left, {1});
    EXPECT_EQ(left, (std::vector<std::string>{"b.obj", "d.obj", "a.obj"}));
    EXPECT_EQ(right, std::vector<std::string>{"c.obj"});
}

}  // namespace
