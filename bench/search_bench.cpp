// Multi-file search against GNU grep and ripgrep on the same inputs, in one run:
//   - a table of patterns (literals, ignoring case, whole words, classes, alternations of
//     literals and of groups, anchored, without any literal) over one 50 MB file made of
//     the binutils C sources, against `grep -E -n`;
//   - the binutils C sources (extracted once into a cache directory), against grep -rn,
//     rg -n and rg -j1 -n;
//   - the editor's search with a program of thousands of instructions on a line of
//     100,000 characters.
// Peers run with LC_ALL=C (bytes, as this search compares them) and write their output
// to a file (grep treats /dev/null output as -q). Besides wall time, every benchmark
// reports cpu_ms: the CPU time (user + system) per search of this process or of the
// peer's child processes. After the run a table gives each pattern's times and ratios.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "editor/regex.h"
#include "tools/grep.h"

namespace fs = std::filesystem;

namespace {

// Extracted by BinutilsSources, which keeps only the .c and .h members.
const char* const kTarball = "/usr/src/binutils/binutils-2.40.tar.xz";
// 50 MiB, that is 52,428,800 bytes; BigFile stops at the first source file that reaches it.
constexpr uintmax_t kBigFileSize = 50u << 20;

// create_directories does nothing when the directory exists, so repeated calls are cheap after the
// first.
fs::path WorkDirectory() {
    static fs::path dir = fs::temp_directory_path() / "morla-bench" / "search";
    fs::create_directories(dir);
    return dir;
}

// The extraction is cached across runs behind a .complete marker that is touched only after tar
// succeeds; without the marker any partial tree is removed first, and a failure returns an empty
// path that every caller treats as "skip".
const fs::path& BinutilsSources() {
    static fs::path dir = [] {
        fs::path path = fs::temp_directory_path() / "morla-bench" / "search-binutils";
        if (!fs::exists(path / ".complete")) {
            fs::remove_all(path);
            fs::create_directories(path);
            std::string command = "tar -xJf " + std::string(kTarball) + " -C " + path.string() +
                                  " --wildcards '*.c' '*.h' && touch " + (path / ".complete").string();
            if (std::system(command.c_str()) != 0) return fs::path();
        }
        return path;
    }();
    return dir;
}

// The binutils C sources, in name order, one after the other until 50 MB.
const fs::path& BigFile() {
    static fs::path file = [] {
        fs::path path = WorkDirectory() / "big.c";
        // An existing big.c of at least 50 MB from an earlier run is reused as is.
        if (fs::exists(path) && fs::file_size(path) >= kBigFileSize) return path;
        if (BinutilsSources().empty()) return fs::path();
        std::vector<fs::path> sources;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(BinutilsSources()))
            if (e.is_regular_file() && e.path().extension() != "") sources.push_back(e.path());
        // Sorting gives the same concatenation order, and so the same file contents, on every
        // machine.
        std::sort(sources.begin(), sources.end());
        std::ofstream out(path, std::ios::binary);
        uintmax_t written = 0;
        // If one pass over the sources stays under 50 MB the for loop starts over from the first
        // source; the break ends only the inner loop, and the while condition then ends the outer
        // one, so the file ends on a source boundary just past 50 MB.
        while (written < kBigFileSize)
            for (const fs::path& source : sources) {
                std::ifstream in(source, std::ios::binary);
                out << in.rdbuf();
                written += fs::file_size(source);
                if (written >= kBigFileSize) break;
            }
        return path;
    }();
    return file;
}

// Sums user and system time of this process (RUSAGE_SELF) or of its waited-for children
// (RUSAGE_CHILDREN).
double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall and CPU milliseconds per search of every benchmark run, for the table at the end.
struct Timing {
    // hits holds the result count of the last iteration, shown beside the times in the table.
    double wall_ms = 0, cpu_ms = 0, hits = 0;
};
// Keyed by benchmark name (such as "OneFile/03/GrepE"); filled by Measure while benchmarks run and
// read by PrintTable after all have finished.
std::map<std::string, Timing>& Timings() {
    static std::map<std::string, Timing> timings;
    return timings;
}

// Takes wall and CPU snapshots around the whole iteration loop and divides by the iteration count,
// e.g. 3 iterations over 600 ms wall give 200 ms; a later run of the same key overwrites the
// entry.
template <typename Body>
void Measure(benchmark::State& state, const std::string& key, int who, Body body) {
    double cpu = CpuSeconds(who);
    auto start = std::chrono::steady_clock::now();
    double hits = 0;
    for (auto _ : state) hits = body();
    double n = static_cast<double>(state.iterations());
    Timing& t = Timings()[key];
    t.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
    t.cpu_ms = (CpuSeconds(who) - cpu) * 1000.0 / n;
    t.hits = hits;
    state.counters["cpu_ms"] = t.cpu_ms;
    state.counters["hits"] = hits;
}

void RunOurs(benchmark::State& state, const std::string& key, const fs::path& dir, const std::string& masks, const std::string& text,
             uint16_t flags) {
    GrepParameters params;
    params.text = text;
    params.masks = masks;
    params.flags = flags;
    params.directory = dir.string();
    GrepSearch search;
    // The pattern is compiled once, outside Measure, so compiling is not part of the measured
    // time; on failure no timing entry is recorded.
    if (!PrepareGrep(params, &search)) {
        state.SkipWithError("expression does not compile");
        return;
    }
    Measure(state, key, RUSAGE_SELF, [&] {
        GrepResult result;
        RunGrep(search, &result, nullptr);
        benchmark::DoNotOptimize(result.hits.data());
        return static_cast<double>(result.hits.size());
    });
}

void RunPeer(benchmark::State& state, const std::string& key, const std::string& command) {
    std::string out = (WorkDirectory() / "peer.out").string();
    // LC_ALL=C makes the peers compare bytes; output goes to a file because grep writing to
    // /dev/null behaves as -q.
    std::string full = "LC_ALL=C " + command + " > " + out;
    // Counting the output lines happens inside the body, so it adds to wall time but not to
    // cpu_ms, which counts only the child processes.
    Measure(state, key, RUSAGE_CHILDREN, [&] {
        if (std::system(full.c_str()) == -1) state.SkipWithError("peer did not run");
        std::ifstream in(out);
        double lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    });
}

// Single quotes keep the shell from interpreting |, (, [, * and $ in patterns and paths.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A bit used only in this table; OurFlags removes it before the flags reach the search.
constexpr uint16_t kIgnoreCase = 0x8000;  // table only: the search's match-case bit cleared

struct PatternCase {
    const char* kind;
    const char* pattern;  // the same text for both: the dialect and -E agree on these
    uint16_t flags;       // kGrepRegularExpression, kGrepWholeWords, kIgnoreCase
};

// Each entry's index becomes its benchmark name (OneFile/00, OneFile/01, ...), so reordering
// entries renames the benchmarks and their table rows.
const PatternCase kPatterns[] = {
    {"literal", "xmalloc", 0},
    {"literal", "bfd_get_section_by_name", 0},
    {"literal", "return NULL;", 0},
    {"literal", "_bfd_error_handler", 0},
    {"literal", "#include", 0},
    {"literal", "Copyright", 0},
    {"ignore case", "error", kIgnoreCase},
    {"ignore case", "BFD_RELOC_386", kIgnoreCase},
    {"ignore case", "warning: [a-z]+", kIgnoreCase | kGrepRegularExpression},
    {"whole words", "abfd", kGrepWholeWords},
    {"whole words", "size_t", kGrepWholeWords},
    {"whole words", "goto", kGrepWholeWords},
    {"classes", "0x[0-9a-f]+", kGrepRegularExpression},
    {"classes", "[A-Z_][A-Z_0-9]*_MAX", kGrepRegularExpression},
    {"classes", "str[a-z]*cmp", kGrepRegularExpression},
    {"classes", "[0-9]+\\.[0-9]+", kGrepRegularExpression},
    {"literal alternation", "TRUE|FALSE|true|false", kGrepRegularExpression},
    {"literal alternation", "malloc|free", kGrepRegularExpression},
    {"literal alternation", "EXIT_SUCCESS|EXIT_FAILURE|abort", kGrepRegularExpression},
    {"literal alternation", "while|for|switch", kGrepRegularExpression},
    {"literal alternation", "xstrdup|xmalloc|xcalloc|xrealloc|concat", kGrepRegularExpression},
    {"group alternation", "(a|b|c|d|e)(f|g)(h|i)", kGrepRegularExpression},
    {"group alternation", "(get|set)_(section|symbol)", kGrepRegularExpression},
    {"group alternation", "(int|char|long) +[a-z_]+ *=", kGrepRegularExpression},
    {"group alternation", "(ab|cd|ef|gh)[0-9]", kGrepRegularExpression},
    {"anchored", "^static", kGrepRegularExpression},
    {"anchored", "^#define", kGrepRegularExpression},
    {"anchored", "^}$", kGrepRegularExpression},
    {"anchored", "[a-z]\\);$", kGrepRegularExpression},
    {"anchored", "^[a-z_]+ \\(", kGrepRegularExpression},
    {"no literal", "[a-z]+[0-9]+[a-z]+", kGrepRegularExpression},
    {"no literal", "[A-Z][a-z]+[A-Z]", kGrepRegularExpression},
    {"no literal", "[0-9][0-9][0-9][0-9]", kGrepRegularExpression},
    {"no literal", "([a-z][0-9])+[A-Z]", kGrepRegularExpression},
    {"no literal", "[a-z][A-Z][0-9]", kGrepRegularExpression},
    {"no literal", "[^ ]+[*/] [^ ]+[-+]", kGrepRegularExpression},
};

uint16_t OurFlags(uint16_t flags) {
    // Clears the table-only bit and sets kGrepMatchCase unless it was set: {"error", kIgnoreCase}
    // gives flags without match case, while a plain literal with 0 gives kGrepMatchCase alone.
    return static_cast<uint16_t>((flags & ~kIgnoreCase) | (flags & kIgnoreCase ? 0 : kGrepMatchCase));
}

std::string GrepOptions(uint16_t flags) {
    // A pattern without the regular-expression bit is passed to grep as a fixed string:
    // kIgnoreCase | kGrepRegularExpression gives "-E -i", kGrepWholeWords alone gives "-F -w".
    std::string options = flags & kGrepRegularExpression ? "-E" : "-F";
    if (flags & kIgnoreCase) options += " -i";
    if (flags & kGrepWholeWords) options += " -w";
    return options;
}

std::string PatternName(size_t i) {
    char name[64];
    // Two zero-padded digits keep the names in pattern order when sorted.
    std::snprintf(name, sizeof name, "OneFile/%02zu", i);
    return name;
}

// All tree patterns go to every tool as regular expressions: ours with kGrepRegularExpression,
// grep with -E, and rg, which reads patterns as regular expressions by default.
const char* const kTreePatterns[] = {"xmalloc", "str[a-z]*cmp", "TRUE|FALSE|true|false", "(int|char|long) +[a-z_]+ *=",
                                     "[A-Z][a-z]+[A-Z]"};

// Benchmarks are registered at run time so their names can come from the pattern tables; the
// lambdas capture the case and name by value because the loop variables die before the benchmarks
// run.
void RegisterAll() {
    for (size_t i = 0; i < std::size(kPatterns); ++i) {
        const PatternCase& c = kPatterns[i];
        std::string name = PatternName(i);
        benchmark::RegisterBenchmark((name + "/Morla").c_str(), [c, name](benchmark::State& s) {
            if (BigFile().empty()) return s.SkipWithError("binutils tarball not available");
            // The directory of big.c with the mask "big.c" makes our search read that one file, as
            // grep does.
            RunOurs(s, name + "/Morla", BigFile().parent_path(), "big.c", c.pattern, OurFlags(c.flags));
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((name + "/GrepE").c_str(), [c, name](benchmark::State& s) {
            if (BigFile().empty()) return s.SkipWithError("binutils tarball not available");
            RunPeer(s, name + "/GrepE", "grep -n " + GrepOptions(c.flags) + " -e " + Quoted(c.pattern) + " " + Quoted(BigFile()));
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    for (size_t i = 0; i < std::size(kTreePatterns); ++i) {
        std::string pattern = kTreePatterns[i];
        std::string name = "Tree/" + std::to_string(i);
        // Builds the benchmark body for one peer: the key is the tree name plus the suffix, e.g.
        // "Tree/2/Rg", and the pattern and source directory are appended to the peer's command.
        auto peer = [pattern, name](const std::string& key, const std::string& command) {
            return [pattern, command, key = name + key](benchmark::State& s) {
                if (BinutilsSources().empty()) return s.SkipWithError("binutils tarball not available");
                RunPeer(s, key, command + " -e " + Quoted(pattern) + " " + Quoted(BinutilsSources()));
            };
        };
        benchmark::RegisterBenchmark((name + "/Morla").c_str(), [pattern, name](benchmark::State& s) {
            if (BinutilsSources().empty()) return s.SkipWithError("binutils tarball not available");
            // Case-sensitive, into subdirectories, over .c and .h files, matching what grep -rn
            // and rg do with these patterns.
            RunOurs(s, name + "/Morla", BinutilsSources(), "*.c *.h", pattern,
                    kGrepMatchCase | kGrepSubdirectories | kGrepRegularExpression);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((name + "/GrepRn").c_str(), peer("/GrepRn", "grep -rn -E"))->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((name + "/Rg").c_str(), peer("/Rg", "rg -n"))->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((name + "/RgJ1").c_str(), peer("/RgJ1", "rg -j1 -n"))->Unit(benchmark::kMillisecond)->UseRealTime();
    }
}

// The editor's search: 450 alternatives, over 4,000 instructions, on a line of 100,000
// characters holding one match near its end.
void BM_LargeProgramLongLine(benchmark::State& state) {
    std::string pattern;
    // Builds "w0x[0-9]+y|w1x[0-9]+y|...|w449x[0-9]+y", 450 alternatives.
    for (int i = 0; i < 450; ++i) pattern += (i ? "|w" : "w") + std::to_string(i) + "x[0-9]+y";
    CompiledRegex re;
    CompileRegex(pattern.c_str(), false, &re);
    std::string line(100000, 'w');
    // Replacing exactly 8 characters at offset 90,000 keeps the line at 100,000 characters with
    // one match, "w399x12y", near its end.
    line.replace(90000, 8, "w399x12y");
    // Reports the size of the compiled program, the figure the comment above counts as
    // instructions.
    state.counters["instructions"] = static_cast<double>(re.program.size());
    for (auto _ : state) {
        int n;
        benchmark::DoNotOptimize(FindRegexInLine(re, line.data(), static_cast<int>(line.size()), 0, &n));
    }
}
BENCHMARK(BM_LargeProgramLongLine)->Unit(benchmark::kMillisecond);

// Ratios are ours divided by the peer's, so x2.00 means our search took twice as long (e.g. 120 ms
// against 60 ms).
void PrintRatio(const char* label, const Timing& ours, const Timing& peer) {
    std::printf("  %s %8.1f ms (cpu %7.1f, %6.0f hits)  x%.2f wall  x%.2f cpu\n", label, peer.wall_ms, peer.cpu_ms,
                peer.hits, ours.wall_ms / peer.wall_ms, ours.cpu_ms / peer.cpu_ms);
}

// Rows whose benchmarks left no timing entry, because they were filtered out or skipped before
// measuring, are left out; for the trees only our entry is required and each peer line is printed
// when present.
void PrintTable() {
    std::map<std::string, Timing>& t = Timings();
    // kBigFileSize >> 20 prints the size in MB, 50.
    std::printf("\nOne file of %ju MB: Morla against LC_ALL=C grep -n (ratio = Morla / grep)\n", kBigFileSize >> 20);
    for (size_t i = 0; i < std::size(kPatterns); ++i) {
        std::string name = PatternName(i);
        if (!t.count(name + "/Morla") || !t.count(name + "/GrepE")) continue;
        const Timing& ours = t[name + "/Morla"];
        const Timing& grep = t[name + "/GrepE"];
        std::printf("%2zu %-20s %-40s %8.1f ms (cpu %7.1f, %6.0f hits) grep %8.1f ms (%6.0f hits)  x%.2f wall  x%.2f cpu\n",
                    i, kPatterns[i].kind, (GrepOptions(kPatterns[i].flags) + " " + kPatterns[i].pattern).c_str(),
                    ours.wall_ms, ours.cpu_ms, ours.hits, grep.wall_ms, grep.hits, ours.wall_ms / grep.wall_ms,
                    ours.cpu_ms / grep.cpu_ms);
    }
    std::printf("\nThe binutils C sources: Morla against grep -rn, rg -n and rg -j1 -n\n");
    for (size_t i = 0; i < std::size(kTreePatterns); ++i) {
        std::string name = "Tree/" + std::to_string(i);
        if (!t.count(name + "/Morla")) continue;
        const Timing& ours = t[name + "/Morla"];
        std::printf("%s  Morla %8.1f ms (cpu %7.1f, %6.0f hits)\n", kTreePatterns[i], ours.wall_ms, ours.cpu_ms,
                    ours.hits);
        if (t.count(name + "/GrepRn")) PrintRatio("grep -rn", ours, t[name + "/GrepRn"]);
        if (t.count(name + "/Rg")) PrintRatio("rg      ", ours, t[name + "/Rg"]);
        if (t.count(name + "/RgJ1")) PrintRatio("rg -j1  ", ours, t[name + "/RgJ1"]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Registration must come before RunSpecifiedBenchmarks, and PrintTable after it, since the
    // table reads the timings the runs recorded.
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    // Arguments left over after the library has taken its own are rejected with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
