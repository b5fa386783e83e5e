// Reading the debug information of generated executables of 10,000 and 20,000 functions
// (250,000 and 500,000 line entries), with the reader's peak heap memory, and of hostile
// import tables of 32 and 64 KB; bytes per second that stay level as the size doubles
// show that the reader is linear in the file.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>

#include "debugger/dbginfo.h"
#include "tests/debugger/fixture_gen/fixture_programs.h"
#include "tests/debugger/fixture_gen/hostile_images.h"

namespace {

std::atomic<size_t> g_live{0}, g_peak{0};

void Track(void* p) {
    if (!p) return;
    size_t now = g_live += malloc_usable_size(p);
    size_t peak = g_peak;
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}

// The generated program of n functions of 25 lines, written once per size.
const std::vector<uint8_t>& LargeImage(int functions) {
    static std::map<int, std::vector<uint8_t>> images;
    std::vector<uint8_t>& bytes = images[functions];
    if (bytes.empty()) {
        FixtureImage image = LargeFixtureProgram(functions, 25);
        bytes = WritePeImage(&image);
    }
    return bytes;
}

void BM_ReadLargeExecutable(benchmark::State& state) {
    const std::vector<uint8_t>& file = LargeImage(int(state.range(0)));
    size_t peak = 0, lines = 0, functions = 0;
    for (auto _ : state) {
        size_t before = g_live;
        g_peak = before;
        DebugImage image;
        bool ok = LoadExecutable(&image, file.data(), uint32_t(file.size()), 0x400000, "large.exe", false);
        benchmark::DoNotOptimize(ok);
        peak = g_peak - before;
        lines = functions = 0;
        for (int m = 1; m <= image.highest_module; ++m) {
            lines += image.modules[m].line_numbers.size();
            functions += image.modules[m].function_count;
        }
        ReleaseDebugInfo(&image);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
    state.counters["file_MB"] = double(file.size()) / (1 << 20);
    state.counters["peak_heap_MB"] = double(peak) / (1 << 20);
    state.counters["functions"] = double(functions);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ReadLargeExecutable)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Hostile import tables of 32 and 64 KB: the time per byte must not grow with the size.
void ReadHostile(benchmark::State& state, const std::vector<uint8_t>& file) {
    size_t imports = 0;
    for (auto _ : state) {
        DebugImage image;
        bool ok = LoadExecutable(&image, file.data(), uint32_t(file.size()), 0x400000, "hostile.exe", false);
        ok = ok && ResolveImportStubs(&image, {});
        benchmark::DoNotOptimize(ok);
        imports = image.imports.size();
        ReleaseDebugInfo(&image);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
    state.counters["file_KB"] = double(file.size()) / 1024;
    state.counters["imports"] = double(imports);
}

void BM_ReadOverlappingImports(benchmark::State& state) {
    ReadHostile(state, OverlappingImportsImage(uint32_t(state.range(0)) * 1024));
}
BENCHMARK(BM_ReadOverlappingImports)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_ResolveManyImportStubs(benchmark::State& state) {
    ReadHostile(state, ManyImportStubsImage(uint32_t(state.range(0)) * 1024));
}
BENCHMARK(BM_ResolveManyImportStubs)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

// Counting replacements of the global allocation functions; they pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    void* p = malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    Track(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (p) g_live -= malloc_usable_size(p);
    free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

BENCHMARK_MAIN();
