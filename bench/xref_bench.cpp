// The cross reference with calls over the C files of binutils' bfd directory, held in
// memory as loaded documents, against cscope building its database (-b -q) on the same
// files, in one run; and how far the callees agree with cscope's "functions called by"
// query (-L -2) for a sample of functions.
//
// The tarball is extracted once into a cache directory (MORLA_BENCH_CACHE or
// /tmp/morla_bench_binutils). MORLA_BENCH_DUMP names a file for the differences.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/cross_reference.h"
#include "analysis/function_index.h"
#include "analysis/language.h"
#include "analysis/source_lines.h"
#include "bench/binutils_corpus.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kAgreementSample = 400;

struct Corpus {
    std::string bfd, list_file, cache;
    std::vector<SourceFile> files;
    bool ok = false;
};

Corpus& TheCorpus() {
    static Corpus c = [] {
        Corpus c;
        c.cache = BenchCacheDir();
        const std::string root = UnpackedBinutils();
        if (root.empty()) return c;
        c.bfd = root + "/bfd";
        c.list_file = c.cache + "/bfd_c_files.txt";
        c.files = LoadCFiles<fs::directory_iterator>(c.bfd, c.list_file);
        c.ok = !c.files.empty();
        return c;
    }();
    return c;
}

struct Loaded {
    std::vector<std::vector<LineView>> views;
    std::vector<FunctionIndex> indexes;
    std::vector<XrefUnit> units;
};

// Scans every file and computes callees and callers, as the cross reference does over
// the loaded documents.
void BuildCalls(const Corpus& c, Loaded* l) {
    const Language* lang = LanguageForExtension("c");
    l->views.resize(c.files.size());
    l->indexes.resize(c.files.size());
    l->units.clear();
    for (size_t i = 0; i < c.files.size(); ++i) {
        if (l->views[i].empty()) l->views[i] = ViewLines(c.files[i].lines);
        ScanText(*lang, AsSource(l->views[i]), c.files[i].path.c_str(), &l->indexes[i]);
        l->units.push_back(XrefUnit{c.files[i].path, AsSource(l->views[i]), &l->indexes[i].functions});
    }
    ComputeCalls(l->units);
}

void BM_BuildCrossReference(benchmark::State& state) {
    Corpus& c = TheCorpus();
    if (!c.ok) return state.SkipWithError("binutils sources not available");
    Loaded l;
    for (auto _ : state) BuildCalls(c, &l);
    size_t functions = 0, calls = 0;
    for (const FunctionIndex& i : l.indexes)
        for (const FunctionRecord& f : i.functions) {
            ++functions;
            calls += NamesOf(f.callees).size();
        }
    state.counters["files"] = static_cast<double>(c.files.size());
    state.counters["functions"] = static_cast<double>(functions);
    state.counters["callees"] = static_cast<double>(calls);
}
BENCHMARK(BM_BuildCrossReference)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string CscopeDatabase(const Corpus& c) { return c.cache + "/cscope.out"; }

void BM_CscopeBuild(benchmark::State& state) {
    Corpus& c = TheCorpus();
    if (!c.ok) return state.SkipWithError("binutils sources not available");
    // -u: a full build each time; -k: no system include directory; -q: the inverted index.
    const std::string cmd = "cd " + c.bfd + " && cscope -b -q -u -k -i " + c.list_file + " -f " + CscopeDatabase(c) +
                            " >/dev/null 2>&1";
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("cscope failed");
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    double cpu = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    state.counters["cscope_cpu_ms"] = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CscopeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The names cscope lists as called by `name`.
std::set<std::string> CscopeCallees(const Corpus& c, const std::string& name) {
    std::set<std::string> out;
    const std::string cmd = "cd " + c.bfd + " && cscope -d -L -2 " + name + " -f " + CscopeDatabase(c) + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream ls(line);
        std::string file, callee;
        if (ls >> file >> callee) out.insert(callee);
    }
    pclose(p);
    return out;
}

// For functions defined once in the corpus: the share whose callees equal cscope's, and
// the share of all names listed by either that both list.
void BM_AgreementWithCscope(benchmark::State& state) {
    Corpus& c = TheCorpus();
    if (!c.ok) return state.SkipWithError("binutils sources not available");
    if (!fs::exists(CscopeDatabase(c))) return state.SkipWithError("run BM_CscopeBuild first");
    Loaded l;
    BuildCalls(c, &l);
    std::map<std::string, int> definitions;
    std::map<std::string, const FunctionRecord*> by_name;
    for (const FunctionIndex& i : l.indexes)
        for (const FunctionRecord& f : i.functions) {
            ++definitions[f.name];
            by_name[f.name] = &f;
        }
    std::vector<std::string> sample;
    for (const auto& [name, count] : definitions)
        if (count == 1 && name.find(':') == std::string::npos) sample.push_back(name);
    const size_t step = std::max<size_t>(1, sample.size() / kAgreementSample);
    size_t functions = 0, equal = 0, both = 0, either = 0, only_ours = 0, only_theirs = 0;
    std::ofstream dump;
    if (const char* d = std::getenv("MORLA_BENCH_DUMP")) dump.open(d);
    for (auto _ : state) {
        for (size_t i = 0; i < sample.size(); i += step) {
            const std::vector<std::string> names = NamesOf(by_name[sample[i]]->callees);
            const std::set<std::string> ours(names.begin(), names.end()), theirs = CscopeCallees(c, sample[i]);
            ++functions;
            equal += ours == theirs;
            for (const std::string& n : ours) {
                ++either;
                if (theirs.count(n)) {
                    ++both;
                    continue;
                }
                ++only_ours;
                if (dump.is_open()) dump << "ours " << sample[i] << " " << n << "\n";
            }
            for (const std::string& n : theirs)
                if (!ours.count(n)) {
                    ++either;
                    ++only_theirs;
                    if (dump.is_open()) dump << "theirs " << sample[i] << " " << n << "\n";
                }
        }
    }
    state.counters["functions"] = static_cast<double>(functions);
    state.counters["same_callees_pct"] = functions ? 100.0 * equal / functions : 0;
    state.counters["names_agreeing_pct"] = either ? 100.0 * both / either : 0;
    state.counters["only_morla"] = static_cast<double>(only_ours);
    state.counters["only_cscope"] = static_cast<double>(only_theirs);
}
BENCHMARK(BM_AgreementWithCscope)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
