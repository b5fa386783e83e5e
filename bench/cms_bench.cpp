// The CMS core against its peers on the same inputs in one run: the line differencer
// against GNU diff, and check-in / check-out of revision 1.1 against RCS ci / co; and the
// application of a script whose commands all go backwards, at two sizes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cms/archive.h"
#include "cms/diff.h"
#include "cms/revision_ops.h"
#include "cms/revision_tree.h"
#include "cms/text_file.h"

namespace fs = std::filesystem;

namespace {

// Lines in each generated diff input.
constexpr int kDiffLines = 100000;
constexpr int kRevisions = 239;  // the most an archive holds
// Lines in each revision of the checked-in file.
constexpr int kFileLines = 2000;

// One directory per process, made on first use and removed by main after all benchmarks.
fs::path BenchDir() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("morla_cms_bench_" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Each call takes one draw from rng, so the text depends on how many draws came before.
std::string Line(std::mt19937& rng, int i) {
    return "line " + std::to_string(i) + " value " + std::to_string(rng() % 100000) + " of the file\n";
}

// Two files of kDiffLines lines where the given share of lines differ.
void DiffInputs(int percent, std::string& a_path, std::string& b_path) {
    a_path = (BenchDir() / ("a" + std::to_string(percent) + ".txt")).string();
    b_path = (BenchDir() / ("b" + std::to_string(percent) + ".txt")).string();
    // Inputs are made once per percentage; an existing b file is taken to mean both exist.
    if (fs::exists(b_path)) return;
    // Seeding with the percentage makes the inputs the same from run to run.
    std::mt19937 rng(percent);
    std::ofstream a(a_path, std::ios::binary), b(b_path, std::ios::binary);
    for (int i = 0; i < kDiffLines; ++i) {
        std::string l = Line(rng, i);
        a << l;
        // The test draw and, for a changed line, a second Line call both advance rng, so a and b
        // share line numbers but a changed line also gets its own value.
        b << (int(rng() % 100) < percent ? "changed " + Line(rng, i) : l);
    }
}

// Runs a shell command and returns all it writes to standard output; gives an empty string when
// the command cannot start.
std::string RunCapture(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

void MorlaDiff(benchmark::State& state, bool minimal) {
    std::string a, b;
    DiffInputs(int(state.range(0)), a, b);
    int changed = 0;
    for (auto _ : state) {
        DiffRequest rq;
        rq.file1 = a;
        rq.file2 = b;
        rq.memory = true;
        rq.options.minimal = minimal;
        benchmark::DoNotOptimize(CompareFiles(rq));
        // Counted from the last comparison only, for comparison with GnuChangedLines on the same
        // inputs.
        changed = CountChangedLines(rq.hunks);
    }
    state.counters["changed_lines"] = changed;
}

void BM_MorlaDiff(benchmark::State& state) { MorlaDiff(state, false); }
void BM_MorlaDiffMinimal(benchmark::State& state) { MorlaDiff(state, true); }

// Counts the lines of normal diff output that begin with < or >, the removed and added lines.
int GnuChangedLines(const std::string& out) {
    int n = 0;
    for (size_t i = 0; i < out.size(); i = out.find('\n', i) + 1) {
        if (out[i] == '<' || out[i] == '>') ++n;
        // Without this stop, find returning npos would make npos + 1 wrap to 0 and start the scan
        // again.
        if (out.find('\n', i) == std::string::npos) break;
    }
    return n;
}

void GnuDiff(benchmark::State& state, const char* options) {
    std::string a, b;
    DiffInputs(int(state.range(0)), a, b);
    int changed = 0;
    for (auto _ : state) changed = GnuChangedLines(RunCapture(std::string("diff ") + options + " " + a + " " + b));
    state.counters["changed_lines"] = changed;
}

void BM_GnuDiff(benchmark::State& state) { GnuDiff(state, ""); }
void BM_GnuDiffMinimal(benchmark::State& state) { GnuDiff(state, "--minimal"); }

// The history checked in: kFileLines lines, each revision changing a few of them.
std::string RevisionText(int revision) {
    std::mt19937 rng(1);
    std::string text;
    for (int i = 0; i < kFileLines; ++i) {
        std::string l = Line(rng, i);
        if (i % 97 == revision % 97 || i == revision) l = "rev " + std::to_string(revision) + " " + l;
        text += l;
    }
    return text;
}

struct MorlaHistory {
    fs::path work, cms;
    CmsSession session;
    int tick = 0;

    // Builds revisions 1 to 238 once through Put, then copies the archive aside so that each timed
    // check-in starts from the same 238-revision archive.
    MorlaHistory() {
        work = BenchDir() / "morla";
        cms = work / "CMS";
        fs::create_directories(cms);
        session.user = "bench";
        session.work_dir = work.string();
        session.cms_dir = cms.string();
        // Each call is one second after the last: tick t becomes day 1 + t / 86400, then hour,
        // minute and second, so t = 3661 gives day 1, hour 1, minute 1, second 1.
        session.now = [this] {
            int t = tick++;
            return "2026.1." + std::to_string(1 + t / 86400) + "." + std::to_string(t / 3600 % 24) + "." +
                   std::to_string(t / 60 % 60) + "." + std::to_string(t % 60);
        };
        for (int r = 1; r < kRevisions; ++r) Put(r);
        fs::copy_file(cms / "f.c", BenchDir() / "morla_archive", fs::copy_options::overwrite_existing);
    }
    bool Put(int revision) {
        // Writes the revision's text as converted by ToDiskText, then checks it in under the fixed
        // log.
        std::ofstream(work / "f.c", std::ios::binary) << ToDiskText(RevisionText(revision));
        PutRequest put;
        put.work_file = "f.c";
        put.keep = true;
        put.quiet = true;
        put.log = "revision";
        session.output.clear();
        // The global Put, not this member.
        return ::Put(session, put);
    }
};

// Built on first use and shared by the check-in and check-out benchmarks.
MorlaHistory& Morla() {
    static MorlaHistory h;
    return h;
}

struct RcsHistory {
    fs::path dir;
    std::string in_dir;
    RcsHistory() {
        dir = BenchDir() / "rcs";
        fs::create_directories(dir / "RCS");
        // A prefix that runs each RCS command in the history's directory.
        in_dir = "cd " + dir.string() + " && ";
        for (int r = 1; r < kRevisions; ++r) Ci(r);
        fs::copy_file(dir / "RCS" / "f.c,v", BenchDir() / "rcs_archive", fs::copy_options::overwrite_existing);
    }
    void Ci(int revision) {
        std::ofstream(dir / "f.c", std::ios::binary) << RevisionText(revision);
        // With -l, ci keeps the file locked for the next revision, and -f checks it in even if it
        // is unchanged; the exit status is ignored.
        std::system((in_dir + "ci -q -l -f -t-description -mrevision f.c >/dev/null 2>&1").c_str());
    }
};

RcsHistory& Rcs() {
    static RcsHistory h;
    return h;
}

void BM_MorlaCheckIn(benchmark::State& state) {
    MorlaHistory& h = Morla();
    for (auto _ : state) {
        // Restoring the saved archive is not timed, so each timed Put adds revision 239 to the
        // same archive.
        state.PauseTiming();
        fs::copy_file(BenchDir() / "morla_archive", h.cms / "f.c", fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (!h.Put(kRevisions)) state.SkipWithError("put failed");
    }
}

void BM_RcsCheckIn(benchmark::State& state) {
    RcsHistory& h = Rcs();
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(BenchDir() / "rcs_archive", h.dir / "RCS" / "f.c,v", fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        h.Ci(kRevisions);
    }
}

void BM_MorlaCheckOut11(benchmark::State& state) {
    MorlaHistory& h = Morla();
    // Restored before the timed loop so that 1.1 comes from the 238-revision archive, whatever the
    // check-in runs left behind.
    fs::copy_file(BenchDir() / "morla_archive", h.cms / "f.c", fs::copy_options::overwrite_existing);
    for (auto _ : state) {
        GetRequest get;
        get.work_file = "f.c";
        get.revision = "1.1";
        get.output = "out.c";
        get.overwrite = true;
        get.quiet = true;
        h.session.output.clear();
        if (!Get(h.session, get)) state.SkipWithError("get failed");
    }
    std::string text;
    ReadTextFile((h.work / "out.c").string(), text);
    // The text written last must match revision 1 as generated, else the timing is reported as an
    // error.
    if (text != RevisionText(1)) state.SkipWithError("wrong text for 1.1");
}

void BM_RcsCheckOut11(benchmark::State& state) {
    RcsHistory& h = Rcs();
    fs::copy_file(BenchDir() / "rcs_archive", h.dir / "RCS" / "f.c,v", fs::copy_options::overwrite_existing);
    // co -p writes revision 1.1 to standard output, which the shell sends to out.c.
    for (auto _ : state) std::system((h.in_dir + "co -q -f -r1.1 -p f.c > out.c 2>/dev/null").c_str());
}

// Rebuilding a revision whose script replaces every line of the head from the last to the
// first: each pair of commands goes back behind the one before it.
void BM_MorlaBackwardScript(benchmark::State& state) {
    const int pairs = int(state.range(0));
    std::string head, script;
    for (int i = 1; i <= pairs; ++i) head += "line " + std::to_string(i) + "\n";
    // With pairs = 2 the script is d2 1, a2 1, new, d1 1, a1 1, new: each pair deletes line i and
    // adds one line after it, working from the last line down.
    for (int i = pairs; i >= 1; --i) script += "d" + std::to_string(i) + " 1\na" + std::to_string(i) + " 1\nnew\n";
    CmsArchive a;
    Revision* top = AddRevision(a, "1.2");
    Revision* old = AddRevision(a, "1.1");
    top->next = old;
    a.head = top;
    // A two-revision archive: 1.2 is the head holding the full text, and 1.1 holds the script.
    a.texts = {{"1.2", "", head}, {"1.1", "", script}};
    std::string text, message;
    for (auto _ : state)
        if (!RebuildRevision(a, {top, old}, text, message)) state.SkipWithError(message.c_str());
    // Items are edit pairs, so the per-item rate can be compared between the two sizes.
    state.SetItemsProcessed(int64_t(state.iterations()) * pairs);
    state.counters["pairs"] = pairs;
}

}  // namespace

BENCHMARK(BM_MorlaBackwardScript)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MorlaDiffMinimal)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MorlaDiff)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GnuDiff)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GnuDiffMinimal)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MorlaCheckIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RcsCheckIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MorlaCheckOut11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RcsCheckOut11)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the generated inputs and both histories once all benchmarks have run.
    fs::remove_all(BenchDir());
    return 0;
}
