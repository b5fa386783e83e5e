// The values shown at a stop, in the core over a debuggee made in memory: the auto view of
// source text naming 200 variables (extracted, evaluated, formatted), and the refresh of
// 50 watches (each evaluated again, its bytes compared, its line rebuilt). The aim is well
// under a millisecond each.
#include <benchmark/benchmark.h>

#include "debugger/call_stack.h"
#include "debugger/watches.h"
#include "tests/debugger/value_fixture.h"

namespace {

constexpr int kVariables = 200, kWatches = 50;
const uint16_t kKinds[] = {0x74, kNode, kColour, kNodePointer, kValue, 0x470, kInt10, 0x41};

// 200 globals of the program's kinds, all in its data; the source line that names them.
std::string AddVariables(ValueProgram* p) {
    std::string text;
    for (int i = 0; i < kVariables; ++i) {
        uint16_t type = kKinds[i % std::size(kKinds)];
        p->AddGlobal("_v" + std::to_string(i), type, type == kNode ? kFirst : type == kNodePointer ? kP : kTable + 4 * (i % 10));
        text += (i ? " + v" : "v") + std::to_string(i);
    }
    return text + ";";
}

void BM_AutoViewOf200Identifiers(benchmark::State& state) {
    ValueProgram p;
    std::string text = AddVariables(&p);
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<std::string> shown = AutoRows(&p.s, text);
        rows = shown.size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_AutoViewOf200Identifiers)->Unit(benchmark::kMicrosecond);

void BM_RefreshOf50Watches(benchmark::State& state) {
    ValueProgram p;
    AddVariables(&p);
    WatchList watches;
    const char* const kExpressions[] = {"p->next->value", "table[i+1]", "first", "shade", "mixed", "text", "count"};
    for (int i = 0; i < kWatches; ++i) {
        std::string text = i < int(std::size(kExpressions)) ? kExpressions[i] : "v" + std::to_string(i);
        AddWatch(&watches, p.Scope(), text);
    }
    uint32_t tick = 0;
    for (auto _ : state) {
        p.memory.PutU32(kTable + 8, ++tick);  // one watched value changes at every stop
        RefreshWatches(&watches, p.Scope());
        benchmark::DoNotOptimize(watches);
    }
    state.counters["watches"] = double(watches.entries.size());
}
BENCHMARK(BM_RefreshOf50Watches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
