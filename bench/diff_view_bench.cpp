// The diff viewer and the directory comparison against GNU diff on the same inputs:
//   - two files of 100,000 lines with 1% of the lines changed: reading both, comparing
//     them and laying out the rows up to the first hunk (what the viewer shows first),
//     against diff;
//   - the C sources of the binutils source tarball against a copy with 1% of its files
//     changed, every directory compared file by file, against diff -r.
// Besides wall time, every benchmark reports cpu_ms per run (this process, or the peer's
// child processes), which a busy machine disturbs less.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cms/diff_request.h"
#include "cms/diff_view_model.h"
#include "cms/text_file.h"

namespace fs = std::filesystem;

namespace {

const char* const kTarball = "/usr/src/binutils/binutils-2.40.tar.xz";
constexpr int kLines = 100000;
constexpr int kChangeEvery = 100;  // 1% of lines, files

fs::path WorkDirectory() {
    static fs::path dir = fs::temp_directory_path() / "morla-bench" / "diff";
    fs::create_directories(dir);
    return dir;
}

void WriteLines(const fs::path& path, bool changed) {
    std::ofstream out(path, std::ios::binary);
    unsigned seed = 4711;
    for (int n = 0; n < kLines; ++n) {
        seed = seed * 1103515245 + 12345;
        out << "    value_" << n << " = compute(" << (seed >> 16) % 1000 << ", table[" << n % 97 << "]);";
        if (changed && n % kChangeEvery == 50) out << " /* changed */";
        out << "\r\n";
    }
}

const fs::path& BigPair() {
    static fs::path dir = [] {
        fs::path d = WorkDirectory();
        if (!fs::exists(d / "b.c")) {
            WriteLines(d / "a.c", false);
            WriteLines(d / "b.c", true);
        }
        return d;
    }();
    return dir;
}

// The binutils sources and a copy with one line changed in every 100th file.
const fs::path& BinutilsTrees() {
    static fs::path dir = [] {
        fs::path d = WorkDirectory() / "binutils";
        if (fs::exists(d / ".complete")) return d;
        fs::remove_all(d);
        fs::create_directories(d / "a");
        std::string command = "tar -xJf " + std::string(kTarball) + " -C " + (d / "a").string() +
                              " --wildcards '*.c' '*.h' && cp -r " + (d / "a").string() + " " + (d / "b").string();
        if (std::system(command.c_str()) != 0) return fs::path();
        std::vector<fs::path> files;
        for (auto& e : fs::recursive_directory_iterator(d / "b"))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (size_t i = 0; i < files.size(); i += kChangeEvery) std::ofstream(files[i], std::ios::app) << "/* changed */\n";
        std::ofstream(d / ".complete");
        return d;
    }();
    return dir;
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunPeer(benchmark::State& state, const std::string& command) {
    std::string full = command + " > " + (WorkDirectory() / "peer.out").string();
    double cpu = CpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state)
        if (std::system(full.c_str()) == -1) state.SkipWithError("peer did not run");
    state.counters["cpu_ms"] = (CpuSeconds(RUSAGE_CHILDREN) - cpu) * 1000.0 / double(state.iterations());
}

void BM_DiffViewFirstHunk_Morla(benchmark::State& state) {
    fs::path d = BigPair();
    double cpu = CpuSeconds(RUSAGE_SELF);
    size_t hunks = 0;
    for (auto _ : state) {
        std::string a, b;
        ReadTextFile((d / "a.c").string(), a);
        ReadTextFile((d / "b.c").string(), b);
        DiffModel model;
        BuildDiffModel(model, SplitLines(a), SplitLines(b));
        std::string shown;
        for (int r = 0; r <= model.hunk_rows.at(0); ++r) shown += RowText(model, model.rows[size_t(r)]);
        benchmark::DoNotOptimize(shown.data());
        hunks = model.hunks.size();
    }
    state.counters["cpu_ms"] = (CpuSeconds(RUSAGE_SELF) - cpu) * 1000.0 / double(state.iterations());
    state.counters["hunks"] = double(hunks);
}

void BM_DiffViewFirstHunk_Diff(benchmark::State& state) {
    RunPeer(state, "diff " + (BigPair() / "a.c").string() + " " + (BigPair() / "b.c").string());
}

// Every directory of the first tree compared file by file with its namesake.
void BM_DirectoryComparison_Morla(benchmark::State& state) {
    fs::path d = BinutilsTrees();
    if (d.empty()) {
        state.SkipWithError("binutils tarball not available");
        return;
    }
    double cpu = CpuSeconds(RUSAGE_SELF);
    size_t differing = 0, compared = 0;
    for (auto _ : state) {
        differing = compared = 0;
        std::vector<fs::path> dirs{d / "a"};
        for (auto& e : fs::recursive_directory_iterator(d / "a"))
            if (e.is_directory()) dirs.push_back(e.path());
        for (const fs::path& dir : dirs) {
            fs::path other = d / "b" / fs::relative(dir, d / "a");
            for (const auto& [p1, p2] : FilesToCompare(dir.string(), "*.*", other.string())) {
                ++compared;
                if (IdenticalFiles(p1, p2)) continue;
                std::string a, b;
                ReadTextFile(p1, a);
                ReadTextFile(p2, b);
                differing += !DiffLines(SplitLines(a), SplitLines(b)).empty();
            }
        }
    }
    state.counters["cpu_ms"] = (CpuSeconds(RUSAGE_SELF) - cpu) * 1000.0 / double(state.iterations());
    state.counters["files"] = double(compared);
    state.counters["differing"] = double(differing);
}

void BM_DirectoryComparison_DiffR(benchmark::State& state) {
    fs::path d = BinutilsTrees();
    if (d.empty()) {
        state.SkipWithError("binutils tarball not available");
        return;
    }
    RunPeer(state, "diff -r " + (d / "a").string() + " " + (d / "b").string());
}

}  // namespace

BENCHMARK(BM_DiffViewFirstHunk_Morla)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffViewFirstHunk_Diff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryComparison_Morla)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DirectoryComparison_DiffR)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
