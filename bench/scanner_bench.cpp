// The C function scanner against universal-ctags on the C files of the binutils
// sources: recall and precision of the function definitions ctags lists, and the time
// of both on the same files, in one run.
//
// The tarball is extracted once into a cache directory (MORLA_BENCH_CACHE or
// /tmp/morla_bench_binutils).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/function_index.h"
#include "analysis/language.h"
#include "analysis/source_lines.h"
#include "bench/binutils_corpus.h"

namespace fs = std::filesystem;

namespace {

// Holds the unpacked source root, the file list ctags reads through -L, and the loaded files; ok
// is true only when at least one C file was loaded, and every benchmark skips when it is false.
struct Corpus {
    std::string root, list_file;
    std::vector<SourceFile> files;
    bool ok = false;
};

// The corpus is a function-local static built by the lambda on the first call, so unpacking and
// loading happen once per process and every benchmark then shares the same files.
Corpus& TheCorpus() {
    static Corpus c = [] {
        Corpus c;
        c.root = UnpackedBinutils();
        // With no unpacked root the corpus is returned with ok still false and no list file set.
        if (c.root.empty()) return c;
        c.list_file = BenchCacheDir() + "/c_files.txt";
        // ctags is later pointed at list_file with -L, so both tools are run over the files named
        // from this list.
        c.files = LoadCFiles<fs::recursive_directory_iterator>(c.root, c.list_file);
        c.ok = !c.files.empty();
        return c;
    }();
    return c;
}

using Tag = std::tuple<std::string, std::string, int32_t>;  // file, name, line

// Scans every loaded file with the C language and collects each reported function as (path, name,
// header line), the same key CtagsTags builds, so the two sets can be intersected directly;
// identical tags collapse into one set entry.
std::set<Tag> MorlaTags(const Corpus& c) {
    const Language* lang = LanguageForExtension("c");
    std::set<Tag> tags;
    FunctionIndex index;
    for (const SourceFile& f : c.files) {
        std::vector<LineView> views = ViewLines(f.lines);
        ScanText(*lang, AsSource(views), f.path.c_str(), &index);
        // The index is reused across files, and its functions are read right after each ScanText
        // call for that file's path.
        for (const FunctionRecord& r : index.functions) tags.emplace(f.path, r.name, r.header_line);
    }
    return tags;
}

std::string CtagsCommand(const Corpus& c, const std::string& output) {
    // With -x ctags prints one cross-reference line per tag (name, kind, line, file, then the
    // source text), and --kinds-C=f keeps only function definitions.
    return "ctags --languages=C --kinds-C=f -x -L " + c.list_file + " > " + output;
}

std::set<Tag> CtagsTags(const Corpus& c) {
    std::string out = BenchCacheDir() + "/ctags.out";
    std::set<Tag> tags;
    // A failing ctags run yields an empty set, which makes recall print as 0 rather than dividing
    // by zero.
    if (std::system(CtagsCommand(c, out).c_str()) != 0) return tags;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name, kind, file;
        int32_t number = 0;
        // Only the first four fields are read; the trailing source text is ignored, and a line
        // whose number does not parse is dropped.
        if (ls >> name >> kind >> number >> file) tags.emplace(file, name, number);
    }
    return tags;
}

void BM_MorlaScanLoaded(benchmark::State& state) {
    Corpus& c = TheCorpus();
    if (!c.ok) return state.SkipWithError("binutils sources not available");
    const Language* lang = LanguageForExtension("c");
    std::vector<std::vector<LineView>> views;
    // Line views are built before the timed loop, so only ScanText is measured here.
    for (const SourceFile& f : c.files) views.push_back(ViewLines(f.lines));
    FunctionIndex index;
    size_t found = 0;
    for (auto _ : state) {
        // Reset per iteration so the counter holds the functions of one full pass, not a sum over
        // all iterations.
        found = 0;
        for (size_t i = 0; i < views.size(); ++i) {
            ScanText(*lang, AsSource(views[i]), c.files[i].path.c_str(), &index);
            found += index.functions.size();
        }
    }
    state.counters["functions"] = static_cast<double>(found);
    state.counters["files"] = static_cast<double>(c.files.size());
}
BENCHMARK(BM_MorlaScanLoaded)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the files from disk as well, as ctags must.
void BM_MorlaReadAndScan(benchmark::State& state) {
    Corpus& c = TheCorpus();
    if (!c.ok) return state.SkipWithError("binutils sources not available");
    const Language* lang = LanguageForExtension("c");
    FunctionIndex index;
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const SourceFile& f : c.files) {
            // Loading and splitting the file sit inside the timed loop, unlike BM_MorlaScanLoaded.
            std::vector<std::string> lines = LoadLines(f.path);
            std::vector<LineView> views = ViewLines(lines);
            ScanText(*lang, AsSource(views), f.path.c_str(), &index);
            found += index.functions.size();
        }
    }
    state.counters["functions"] = static_cast<double>(found);
}
BENCHMARK(BM_MorlaReadAndScan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Ctags(benchmark::State& state) {
    Corpus& c = TheCorpus();
    if (!c.ok) return state.SkipWithError("binutils sources not available");
    // Writing to /dev/null keeps the timing to ctags itself, without this process reading its
    // output.
    std::string cmd = CtagsCommand(c, "/dev/null");
    rusage before{}, after{};
    // RUSAGE_CHILDREN covers only children that have been waited for, which std::system does
    // before returning, so the difference below is ctags' own time.
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("ctags failed");
    getrusage(RUSAGE_CHILDREN, &after);
    // ctags' own CPU time per run (the CPU column is this process's only).
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    // User and system time are both differenced; for example 1,500 ms across 3 runs gives
    // ctags_cpu_ms = 500.
    double cpu = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    state.counters["ctags_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Ctags)->Unit(benchmark::kMillisecond)->Iterations(3);

// Recall and precision against ctags' function definitions, matched by file, name and
// line; the counters carry the figures.
void BM_QualityAgainstCtags(benchmark::State& state) {
    Corpus& c = TheCorpus();
    if (!c.ok) return state.SkipWithError("binutils sources not available");
    std::set<Tag> ours, theirs;
    // With one iteration the timing covers one MorlaTags pass plus one ctags run and its parsing.
    for (auto _ : state) {
        ours = MorlaTags(c);
        theirs = CtagsTags(c);
    }
    size_t common = 0;
    // set::count is 0 or 1, so common is the number of tags found by both; for example 1,000 ctags
    // tags, 980 of ours and 950 shared give recall 95% and precision about 96.9%.
    for (const Tag& t : theirs) common += ours.count(t);
    state.counters["ctags"] = static_cast<double>(theirs.size());
    state.counters["morla"] = static_cast<double>(ours.size());
    state.counters["recall_pct"] = theirs.empty() ? 0 : 100.0 * common / theirs.size();
    state.counters["precision_pct"] = ours.empty() ? 0 : 100.0 * common / ours.size();
    // When MORLA_BENCH_DUMP names a file, "missed" lines list ctags tags absent from ours and
    // "extra" lines list ours absent from ctags, as file:line name.
    if (const char* dump = std::getenv("MORLA_BENCH_DUMP")) {
        std::ofstream d(dump);
        for (const Tag& t : theirs)
            if (!ours.count(t)) d << "missed " << std::get<0>(t) << ":" << std::get<2>(t) << " " << std::get<1>(t) << "\n";
        for (const Tag& t : ours)
            if (!theirs.count(t)) d << "extra " << std::get<0>(t) << ":" << std::get<2>(t) << " " << std::get<1>(t) << "\n";
    }
}
BENCHMARK(BM_QualityAgainstCtags)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
