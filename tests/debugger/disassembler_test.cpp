// The disassembler beside objdump on the same bytes: random byte strings and the fixtures'
// code must give the same instruction boundaries and texts; a truncated last instruction
// ends the listing. Then the listing's names, saved bytes and ranges over a fake debuggee.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>

#include "debugger/dbginfo_pe.h"
#include "debugger/disasm_listing.h"
#include "debugger/disassembler.h"
#include "tests/debugger/dbginfo_fixture.h"
#include "tests/debugger/fixture_session.h"

namespace {

namespace fs = std::filesystem;

// Formats one number with a printf-style format into a 128-byte buffer, so tests can build
// expected titles and lines with the listing's own field widths; for example "%-9x" pads an
// address to nine columns.
std::string FormatLike(const char* format, uint32_t value) {
    char text[128];
    snprintf(text, sizeof text, format, value);
    return text;
}

// One objdump instruction: its address, already shifted by the VMA, and its text with trailing
// whitespace removed.
struct Reference {
    uint32_t address;
    std::string text;
};

// objdump's instructions of each file, by file name.
std::map<std::string, std::vector<Reference>> Objdump(const std::vector<std::string>& files, uint32_t vma) {
    // -D with -z disassembles every byte, zero blocks included, -b binary with -m i386 reads each
    // file as raw 32-bit x86, and --adjust-vma makes addresses start at vma so they compare
    // directly with the disassembler's.
    std::string command = "objdump -D -z -b binary -m i386 --no-show-raw-insn --adjust-vma=" + std::to_string(vma);
    for (const std::string& f : files) command += " " + f;
    std::map<std::string, std::vector<Reference>> result;
    FILE* pipe = popen(command.c_str(), "r");
    // If objdump can't be started, the map comes back empty, and the callers' size assertions then
    // fail.
    if (!pipe) return result;
    // A header line naming a file switches which list the following instruction lines go to; lines
    // matching neither pattern, and instruction lines before any header, are dropped.
    static const std::regex kHeader(R"(^(\S+):\s+file format binary$)");
    static const std::regex kLine(R"(^\s*([0-9a-f]+):\t(.*?)\s*$)");
    std::vector<Reference>* current = nullptr;
    char buffer[4096];
    std::smatch m;
    while (fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        // fgets keeps the newline, which is removed so the $ anchors and the kept text see the
        // bare line.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // result[m[1]] creates the file's entry on its header, so a file without instructions
        // still counts in the caller's size check.
        if (std::regex_match(line, m, kHeader)) current = &result[m[1]];
        else if (current && std::regex_match(line, m, kLine))
            current->push_back({static_cast<uint32_t>(std::stoul(m[1], nullptr, 16)), m[2]});
    }
    pclose(pipe);
    return result;
}

// A scratch directory named after the process id; it is created on construction and removed with
// its contents on destruction, also when an ASSERT returns early.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("disasm-" + std::to_string(getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    // Returns the full path, which is also the name objdump prints in that file's header line.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string file = (path / name).string();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    }
};

// Same boundaries and texts as objdump; where the listing stops early, objdump shows a
// truncated instruction at that very address.
void ExpectSameAsObjdump(const std::vector<uint8_t>& bytes, uint32_t vma, const std::vector<Reference>& reference,
                         const std::string& what) {
    std::vector<Instruction> mine = DisassembleBuffer(bytes.data(), uint32_t(bytes.size()), vma);
    // The listing may only be shorter than objdump's, since objdump also prints the bytes of a
    // cut-off last instruction.
    ASSERT_LE(mine.size(), reference.size()) << what;
    for (size_t i = 0; i < mine.size(); ++i) {
        ASSERT_EQ(mine[i].address, reference[i].address) << what << " instruction " << i;
        ASSERT_EQ(mine[i].text, reference[i].text) << what << " at 0x" << std::hex << mine[i].address;
    }
    // end is the first address the listing doesn't cover; e.g. vma 0x401000 with 6 bytes and a
    // listing covering 3 gives end 0x401003, below vma + 6.
    uint32_t end = mine.empty() ? vma : mine.back().address + mine.back().length;
    if (end < vma + bytes.size()) {
        // The listing stopped early, so objdump needs a further entry, and that entry must start
        // exactly at end.
        ASSERT_LT(mine.size(), reference.size()) << what;
        EXPECT_EQ(reference[mine.size()].address, end) << what;
    } else {
        // The whole buffer was covered, so objdump may not show anything more either.
        EXPECT_EQ(mine.size(), reference.size()) << what;
    }
}

TEST(Disassembler, RandomByteStringsMatchObjdump) {
    constexpr int kStrings = 3000;
    constexpr uint32_t kVma = 0x401000;
    // The fixed seed 22 gives the same 3000 strings on each run, so a mismatch can be reproduced.
    std::mt19937 random(22);
    TempDir dir;
    std::vector<std::vector<uint8_t>> strings;
    std::vector<std::string> files;
    for (int i = 0; i < kStrings; ++i) {
        // Lengths run from 1 to 40 bytes; uint8_t(random()) keeps the low byte of each draw.
        std::vector<uint8_t> bytes(1 + random() % 40);
        for (uint8_t& b : bytes) b = uint8_t(random());
        // Some strings open with the common opcodes, so that their operands get covered too.
        if (i % 3 == 0) bytes[0] = std::vector<uint8_t>{0x0F, 0x8B, 0x89, 0xE8, 0xFF, 0x66, 0xD9, 0xF3}[random() % 8];
        // One file per string, so objdump starts decoding each one at its first byte.
        files.push_back(dir.Write("s" + std::to_string(i), bytes));
        strings.push_back(bytes);
    }
    std::map<std::string, std::vector<Reference>> reference;
    // objdump runs on 500 files at a time to keep each command line bounded; merge adds each
    // chunk's entries to the map.
    for (size_t from = 0; from < files.size(); from += 500) {
        std::vector<std::string> chunk(files.begin() + long(from), files.begin() + long(std::min(from + 500, files.size())));
        reference.merge(Objdump(chunk, kVma));
    }
    // One entry per written file shows objdump ran and listed all of them.
    ASSERT_EQ(reference.size(), files.size()) << "objdump must be installed";
    for (size_t i = 0; i < strings.size(); ++i) ExpectSameAsObjdump(strings[i], kVma, reference[files[i]], files[i]);
}

TEST(Disassembler, FixtureCodeMatchesObjdump) {
    TempDir dir;
    for (const char* name : {"fixture.exe", "fixdll1.dll", "loop.exe", "threads.exe", "callback.exe"}) {
        std::vector<uint8_t> file = ReadFixtureFile(name);
        PeHeaders pe;
        ASSERT_TRUE(ReadPeHeaders({file.data(), uint32_t(file.size())}, &pe)) << name;
        const PeSection* text = FindSection(pe, ".text");
        ASSERT_TRUE(text) << name;
        // The .text section's raw bytes, placed at image_base + virtual_address; e.g. base
        // 0x400000 and RVA 0x1000 give 0x401000.
        std::vector<uint8_t> code(file.begin() + text->raw_offset, file.begin() + text->raw_offset + text->raw_size);
        uint32_t vma = pe.image_base + text->virtual_address;
        std::string path = dir.Write(name, code);
        std::vector<Reference> reference = Objdump({path}, vma)[path];
        // More than 20 instructions shows objdump really listed the section.
        ASSERT_GT(reference.size(), 20u) << name;
        ExpectSameAsObjdump(code, vma, reference, name);
    }
}

TEST(Disassembler, TruncatedInstructionEndsTheListing) {
    // 0xE8 needs four more bytes and only two follow, so the call can't be decoded.
    const uint8_t code[] = {0x55, 0x89, 0xE5, 0xE8, 0x01, 0x02};  // push; mov; a call cut short
    std::vector<Instruction> list = DisassembleBuffer(code, sizeof code, 0x1000);
    // Only push and mov are listed; the cut call is left out, not shown in part.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].text, "mov    %esp,%ebp");
    Instruction one;
    // Three bytes at offset 3 are too few for the five-byte call, and a zero length yields no
    // instruction either.
    EXPECT_FALSE(DisassembleOne(code + 3, 3, 0x1003, &one));
    EXPECT_FALSE(DisassembleOne(code, 0, 0x1000, &one));
}

// Only %ebp-based memory operands with a displacement report one, also when indexed; (%ebp),
// %esp-based and register operands give false.
TEST(Disassembler, FrameDisplacementOfOperands) {
    struct Case {
        const char* text;
        bool found;
        int32_t displacement;
    } cases[] = {
        {"mov    -0x8(%ebp),%eax", true, -8},   {"mov    %eax,0xc(%ebp)", true, 12},
        {"lea    -0x10(%ebp,%eax,4),%ecx", true, -16}, {"mov    (%ebp),%eax", false, 0},
        {"mov    -0x8(%esp),%eax", false, 0}, {"push   %ebp", false, 0},
    };
    for (const Case& c : cases) {
        int32_t d = 0;
        EXPECT_EQ(FrameDisplacement(c.text, &d), c.found) << c.text;
        if (c.found) EXPECT_EQ(d, c.displacement) << c.text;
    }
}

// Returns the first listing line containing piece, or null.
const DisasmLine* LineWith(const DisasmListing& listing, const std::string& piece) {
    for (const DisasmLine& line : listing.lines)
        if (line.text.find(piece) != std::string::npos) return &line;
    return nullptr;
}

TEST(DisasmListing, WholeFunctionNamesLocalsCallsAndImports) {
    FixtureSession f;
    const DebugFunction* main = f.Function("main");
    DisasmListing listing = BuildDisasmListing(&f.s, main->start, {}, {});
    // The title holds the address in hex, the symbol in parentheses and the source file.
    EXPECT_EQ(listing.title, FormatLike("Break at %x (_main) main.c", main->start));
    ASSERT_FALSE(listing.lines.empty());
    EXPECT_EQ(listing.selected, 0);
    // The address is left-aligned in nine columns before the instruction, e.g. "401000   push
    // %ebp".
    EXPECT_EQ(listing.lines[0].text, FormatLike("%-9xpush   %%ebp", main->start));
    // The last line is a one-byte ret ending exactly at main->end.
    EXPECT_EQ(listing.lines.back().address + 1, main->end) << "ends with the function's ret";
    EXPECT_TRUE(LineWith(listing, "mov    %eax,-0x4(%ebp) (result)")) << "a local by its frame offset";
    EXPECT_TRUE(LineWith(listing, "mov    %eax,-0xc(%ebp) (pt)"));
    // No local lives at -8, so the operand gets no name and the line ends with "(%ebp)".
    const DisasmLine* plain = LineWith(listing, "mov    %eax,-0x8(%ebp)");  // no local at that offset
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->text.substr(plain->text.size() - 6), "(%ebp)");
    const DisasmLine* call = LineWith(listing, " (_add)");
    ASSERT_TRUE(call);
    // Position 9 is just past the address column, so the call is the line's instruction.
    EXPECT_EQ(call->text.find("call   0x"), 9u);
    EXPECT_TRUE(LineWith(listing, " (twice)")) << "a call through an import stub";
    EXPECT_TRUE(LineWith(listing, " (triple)"));
}

// A planted breakpoint changes a byte of the code; the listing must still show the original
// instruction texts and no int3.
TEST(DisasmListing, PlantedBreakpointShowsItsSavedByte) {
    FixtureSession f;
    const DebugFunction* add = f.Function("add");
    DisasmListing before = BuildDisasmListing(&f.s, add->start, {}, {});
    // add->start + 1 lies inside the listed function, so the changed byte is among the listed
    // bytes.
    ASSERT_TRUE(PlantBreakpoint(&f.s.breakpoints, f.s.target, add->start + 1, 0, 0, kBpLine));
    DisasmListing after = BuildDisasmListing(&f.s, add->start, {}, {});
    ASSERT_EQ(after.lines.size(), before.lines.size());
    for (size_t i = 0; i < before.lines.size(); ++i) EXPECT_EQ(after.lines[i].text, before.lines[i].text);
    EXPECT_EQ(LineWith(after, "int3"), nullptr);
    // Frees the planted breakpoint list before the session ends.
    FreeBreakpoints(&f.s.breakpoints);
}

TEST(DisasmListing, SourceLinesAndCodeBytes) {
    FixtureSession f;
    const DebugFunction* add = f.Function("add");
    DisasmOptions options;
    options.source_annotation = options.code_bytes = true;
    const std::vector<std::string>& source = f.fixture.modules[0].source;
    DisasmListing listing = BuildDisasmListing(&f.s, add->start, options, source);
    ASSERT_GT(listing.lines.size(), 2u);
    // The first line is a source line, not an instruction: it starts with "[" and from position 7
    // on equals one of the module's source lines.
    EXPECT_FALSE(listing.lines[0].instruction);
    EXPECT_EQ(listing.lines[0].text.rfind("[", 0), 0u);
    EXPECT_NE(std::find(source.begin(), source.end(), listing.lines[0].text.substr(7)), source.end());
    const DisasmLine* push = LineWith(listing, "push   %ebp");
    ASSERT_TRUE(push);
    // The single-byte push is shown as the two hex digits "55" at kCodeBytesColumn, which end the
    // line.
    EXPECT_EQ(push->text.size(), kCodeBytesColumn + 2);
    EXPECT_EQ(push->text.substr(kCodeBytesColumn), "55");
    // The selected line is the instruction at the requested address, not the source line above it.
    EXPECT_EQ(listing.lines[size_t(listing.selected)].address, add->start);
    EXPECT_TRUE(listing.lines[size_t(listing.selected)].instruction);
}

// Readable code only in [0x10000, 0x11000): 150 bytes asked for near its end stop there.
TEST(DisasmListing, StopsAtTheEndOfReadableMemory) {
    DebugSession s;
    // Static so the lambda can reach it without capturing anything.
    static std::vector<uint8_t> page(0x1000, 0x90);
    s.target.read = [](void*, uint32_t a, void* out, uint32_t n) {
        // A read fails if any of [a, a+n) lies outside the page; the 64-bit sum keeps a+n from
        // wrapping.
        if (a < 0x10000 || uint64_t(a) + n > 0x11000) return false;
        memcpy(out, page.data() + (a - 0x10000), n);
        return true;
    };
    DisasmListing listing = BuildDisasmListing(&s, 0x10FC0, {}, {});
    EXPECT_EQ(listing.title, "Break at 10fc0 (unknown)");
    // 0x10FC0 leaves 0x40 bytes of one-byte 0x90 instructions, so 64 lines run from 0x10FC0 to
    // 0x10FFF.
    ASSERT_EQ(listing.lines.size(), 0x40u);
    EXPECT_EQ(listing.lines.back().address, 0x10FFFu);
    EXPECT_EQ(ReadReadableCode(s.target, 0x11000, 16).size(), 0u);
}

TEST(DisasmListing, FunctionRangeFromTheFileIsCapped) {
    FixtureSession f;
    DebugFunction* main = f.Function("main");
    // An end almost 0x7FFFFFFF bytes past the start; the chosen range must still stay within
    // kMaxFunctionBytes and the module's code end.
    main->end = main->start + 0x7FFFFFFF;
    DisasmRange range = ChooseDisasmRange(&f.s, main->start);
    EXPECT_TRUE(range.whole_function);
    EXPECT_LE(range.end - range.start, kMaxFunctionBytes);
    EXPECT_LE(range.end, f.s.image.modules[range.module].code_end);
}

}  // namespace
