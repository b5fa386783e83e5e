// The debugger's disassembler against objdump on the same 1 MB of i386 code, in one run:
// the first megabyte of the code section of the cross compiler's libstdc++ DLL (real
// compiled code). objdump reads the raw bytes (-D: raw bytes carry no code section, so
// -D is -d for them), and, as a second peer, disassembles the same range of the DLL
// itself with -d. Both write to /dev/null; the disassembler makes its listing lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "debugger/dbginfo_pe.h"
#include "debugger/disassembler.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kCodeBytes = 1 << 20;
const char* kDll = "/usr/lib/gcc/i686-w64-mingw32/12-posix/libstdc++-6.dll";

struct Code {
    std::vector<uint8_t> bytes;
    uint32_t address = 0;
    std::string raw_file;  // the same bytes alone
};

const Code& TheCode() {
    static Code code = [] {
        Code c;
        std::ifstream in(kDll, std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PeHeaders pe;
        if (file.empty() || !ReadPeHeaders({file.data(), uint32_t(file.size())}, &pe)) return c;
        const PeSection* text = FindSection(pe, ".text");
        if (!text || text->raw_size < kCodeBytes) return c;
        c.bytes.assign(file.begin() + text->raw_offset, file.begin() + text->raw_offset + kCodeBytes);
        c.address = pe.image_base + text->virtual_address;
        c.raw_file = (fs::temp_directory_path() / "morla-disasm-bench.bin").string();
        std::ofstream(c.raw_file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), kCodeBytes);
        return c;
    }();
    return code;
}

void BM_Disassemble1MB(benchmark::State& state) {
    const Code& c = TheCode();
    if (c.bytes.empty()) return state.SkipWithError("the mingw-w64 libstdc++ DLL is not installed");
    size_t lines = 0;
    for (auto _ : state) {
        std::vector<Instruction> list = DisassembleBuffer(c.bytes.data(), kCodeBytes, c.address);
        lines = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["instructions"] = double(lines);
    state.SetBytesProcessed(int64_t(state.iterations()) * kCodeBytes);
}
BENCHMARK(BM_Disassemble1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void RunPeer(benchmark::State& state, const std::string& command) {
    const Code& c = TheCode();
    if (c.bytes.empty()) return state.SkipWithError("the mingw-w64 libstdc++ DLL is not installed");
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) return state.SkipWithError(("failed: " + command).c_str());
    state.SetBytesProcessed(int64_t(state.iterations()) * kCodeBytes);
}

void BM_Disassemble1MB_ObjdumpRaw(benchmark::State& state) {
    const Code& c = TheCode();
    RunPeer(state, "objdump -D -z -b binary -m i386 --adjust-vma=" + std::to_string(c.address) + " " + c.raw_file + " >/dev/null");
}
BENCHMARK(BM_Disassemble1MB_ObjdumpRaw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Disassemble1MB_ObjdumpDll(benchmark::State& state) {
    const Code& c = TheCode();
    RunPeer(state, "objdump -d --start-address=" + std::to_string(c.address) + " --stop-address=" +
                       std::to_string(c.address + kCodeBytes) + " " + kDll + " >/dev/null");
}
BENCHMARK(BM_Disassemble1MB_ObjdumpDll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
