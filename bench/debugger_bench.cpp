// The debugger under Wine against winedbg, Wine's own debugger, on the same fixture
// program (loop.exe, an endless loop of three lines): from the start of the debugger to
// the stop at main's first line, lines stepped over per second, and breakpoint hits
// (stop and continue) per second. Each debugger runs as a Wine process of its own; a
// rate is the difference between a run of N stops and a run of none, so the start of
// Wine and of the debuggee cancels out. Run with bench/run-debugger-bench.sh, which
// starts the private Wine session and points MORLA_WINE_DIR at it. Also the running time
// of the hot-loop fixture alone and as a profiling run (the sampling overhead).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kMainLine = 5, kLoopLine = 8;  // loop.c: main's "{", "counter++;"
constexpr int kStops = 100;

std::string Out() { return std::string(MORLA_SOURCE_DIR) + "/out"; }
std::string Fixtures() { return Out() + "/fixtures/debugger"; }

// Seconds a command took; negative when it failed.
double Timed(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int status = -1;
    bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned || waitpid(pid, &status, 0) != pid) return -1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

std::vector<std::string> Wine(std::vector<std::string> args) {
    args.insert(args.begin(), std::string(MORLA_SOURCE_DIR) + "/scripts/wine-run.sh");
    return args;
}

double Morla(const char* mode, int count) {
    return Timed(Wine({Out() + "/w32/debugger_bench_driver.exe", Fixtures() + "/loop.exe", mode, std::to_string(count),
                       "loop.c", std::to_string(kLoopLine)}));
}

// winedbg reads its commands from a file: a breakpoint, the run to it, then the stops.
double Winedbg(int break_line, const char* stop, int count) {
    std::string script = Out() + "/winedbg-bench.txt";
    FILE* f = fopen(script.c_str(), "w");
    if (!f) return -1;
    fprintf(f, "break loop.c:%d\ncont\n", break_line);
    for (int i = 0; i < count; ++i) fprintf(f, "%s\n", stop);
    fprintf(f, "kill\nquit\n");
    fclose(f);
    return Timed(Wine({"winedbg", "--file", script, Fixtures() + "/loop.exe"}));
}

void Report(benchmark::State& state, double with, double without, int stops) {
    if (with < 0 || without < 0) {
        state.SkipWithError("the debugger failed");
        return;
    }
    state.SetIterationTime(stops ? std::max(with - without, 1e-6) : with);
    if (stops) state.SetItemsProcessed(state.items_processed() + stops);
}

void BM_StartToFirstLine_Morla(benchmark::State& state) {
    for (auto _ : state) Report(state, Morla("start", 0), 0, 0);
}
void BM_StartToFirstLine_Winedbg(benchmark::State& state) {
    for (auto _ : state) Report(state, Winedbg(kMainLine, "", 0), 0, 0);
}
void BM_StepOverLines_Morla(benchmark::State& state) {
    for (auto _ : state) Report(state, Morla("step", kStops), Morla("step", 0), kStops);
}
void BM_StepOverLines_Winedbg(benchmark::State& state) {
    for (auto _ : state) Report(state, Winedbg(kMainLine, "next", kStops), Winedbg(kMainLine, "", 0), kStops);
}
void BM_BreakpointRoundTrip_Morla(benchmark::State& state) {
    for (auto _ : state) Report(state, Morla("breakpoint", kStops), Morla("breakpoint", 0), kStops);
}
void BM_BreakpointRoundTrip_Winedbg(benchmark::State& state) {
    for (auto _ : state) Report(state, Winedbg(kLoopLine, "cont", kStops), Winedbg(kLoopLine, "", 0), kStops);
}

// The sampling overhead of a profiling run: the hot-loop fixture alone under Wine, and
// run to its end as a profiling run sampled at every time-out.
void BM_HotLoop_Plain(benchmark::State& state) {
    for (auto _ : state) Report(state, Timed(Wine({Fixtures() + "/hotloop.exe"})), 0, 0);
}
void BM_HotLoop_Profiled(benchmark::State& state) {
    for (auto _ : state)
        Report(state, Timed(Wine({Out() + "/w32/debugger_bench_driver.exe", Fixtures() + "/hotloop.exe", "profile"})), 0, 0);
}

}  // namespace

BENCHMARK(BM_HotLoop_Plain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HotLoop_Profiled)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstLine_Morla)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstLine_Winedbg)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepOverLines_Morla)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepOverLines_Winedbg)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakpointRoundTrip_Morla)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakpointRoundTrip_Winedbg)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
