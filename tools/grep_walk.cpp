// The walk over directories and the scan of the files, on threads: one walks and lists
// the files in walk order, workers (the caller among them) scan them, and the caller
// merges their hits in that order.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "editor/line_reader.h"
#include "editor/literal_scan.h"
#include "tools/file_mask.h"
#include "tools/grep.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLinesBetweenStopChecks = 4096;
constexpr unsigned kMaxScanThreads = 8;

enum class ScanEnd { Done, Unreadable, Binary, Stopped, Full };

// One entry of the walk: a file to scan, or a directory that could not be listed.
struct FileJob {
    std::string path;
    bool unlisted_directory = false;
    ScanEnd end = ScanEnd::Done;
    std::vector<GrepHit> hits;
    bool taken = false;  // by a scanner
    bool done = false;
};

struct SearchRun {
    SearchRun(const GrepSearch& search, const std::atomic<bool>* stop) : search(search), stop(stop) {}
    const GrepSearch& search;
    const std::atomic<bool>* stop;
    std::atomic<bool> finished{false};  // the merge has ended: the walk and the scans give up
    std::mutex lock;
    std::condition_variable changed;
    std::deque<FileJob> jobs;  // in walk order; a deque keeps their addresses while it grows
    size_t next_job = 0;       // the first not yet taken
    bool walk_done = false;
    bool walk_stopped = false;  // by the stop flag
};

bool StopRequested(const SearchRun& run) {
    return run.finished.load(std::memory_order_relaxed) || (run.stop && run.stop->load(std::memory_order_relaxed));
}

// Lines that cannot hold one of the prefilter's literals are skipped without running the
// matcher: the literals are searched in the reader's block, and only the line that holds
// the next occurrence is tested.
class Prefilter {
public:
    explicit Prefilter(const LiteralScan& scan) : scan_(scan) {}

    bool MayMatch(const LineReader& reader, const char* text, int length) {
        if (scan_.literals.empty()) return true;
        if (!next_ || reader.blocks_taken != block_) {
            block_ = reader.blocks_taken;
            const LineBlock& block = CurrentBlock(reader);
            next_ = FindAnyLiteral(scan_, text, block.text + block.fill);
        }
        if (next_ >= text + length) return false;
        next_ = nullptr;  // searched again from the following line
        return true;
    }

private:
    const LiteralScan& scan_;
    const char* next_ = nullptr;  // the next occurrence, or the block's end
    int block_ = 0;               // the reader's block that next_ lies in
};

ScanEnd ScanFile(const SearchRun& run, const std::string& path, std::vector<GrepHit>* hits) {
    LineReader reader;
    if (!OpenLineReader(&reader, path.c_str())) return ScanEnd::Unreadable;
    Prefilter prefilter(run.search.prefilter);
    ScanEnd end = ScanEnd::Done;
    const char* text;
    int length;
    for (int line = 1; ReadLine(&reader, &text, &length); ++line) {
        if (line == 1 && memchr(CurrentBlock(reader).text, '\0', CurrentBlock(reader).fill)) {
            end = ScanEnd::Binary;
            break;
        }
        if (line % kLinesBetweenStopChecks == 0 && StopRequested(run)) {
            end = ScanEnd::Stopped;
            break;
        }
        if (!prefilter.MayMatch(reader, text, length) || !GrepLineMatches(run.search, text, length)) continue;
        hits->push_back({path, line, std::string(text, length)});
        if (hits->size() >= kGrepHitLimit) {
            end = ScanEnd::Full;
            break;
        }
    }
    if (end == ScanEnd::Done && reader.failed) end = ScanEnd::Unreadable;
    CloseLineReader(&reader);
    return end;
}

void AddJob(SearchRun* run, std::string path, bool unlisted_directory) {
    {
        std::lock_guard<std::mutex> hold(run->lock);
        run->jobs.emplace_back();
        run->jobs.back().path = std::move(path);
        run->jobs.back().unlisted_directory = unlisted_directory;
    }
    run->changed.notify_all();
}

bool IsFileToSearch(const fs::directory_entry& entry) {
    std::error_code ec;
    if (entry.is_symlink(ec)) {
        fs::file_status target = fs::status(entry.path(), ec);
        return !fs::exists(target) || fs::is_regular_file(target);  // a dangling link is reported unreadable
    }
    return entry.is_regular_file(ec);
}

// Files first, then the subdirectories, in the order the file system lists them.
bool WalkDirectory(SearchRun* run, const fs::path& directory, const std::string& mask) {
    std::error_code ec;
    std::vector<fs::path> subdirectories;
    bool subdirectories_wanted = run->search.params.flags & kGrepSubdirectories;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::string name = entry.path().filename().string();
        std::error_code kind_ec;
        if (entry.is_directory(kind_ec) && !entry.is_symlink(kind_ec)) {
            if (subdirectories_wanted && name[0] != '.') subdirectories.push_back(entry.path());
            continue;
        }
        if (!MatchesFileMask(name.c_str(), mask.c_str()) || !IsFileToSearch(entry)) continue;
        if (StopRequested(*run)) return false;
        AddJob(run, entry.path().string(), false);
    }
    if (ec) AddJob(run, directory.string(), true);
    for (const fs::path& sub : subdirectories)
        if (!WalkDirectory(run, sub, mask)) return false;
    return true;
}

void Walk(SearchRun* run) {
    bool complete = true;
    for (const std::string& mask : SplitAtBlanks(run->search.params.masks))
        if (!(complete = WalkDirectory(run, fs::path(run->search.params.directory), mask))) break;
    {
        std::lock_guard<std::mutex> hold(run->lock);
        run->walk_done = true;
        run->walk_stopped = !complete && !run->finished;
    }
    run->changed.notify_all();
}

void Scan(SearchRun* run, FileJob* job) {
    if (!job->unlisted_directory) job->end = ScanFile(*run, job->path, &job->hits);
    {
        std::lock_guard<std::mutex> hold(run->lock);
        job->done = true;
    }
    run->changed.notify_all();
}

// Takes the next job under the lock; null when there is none and will be none.
FileJob* TakeJob(SearchRun* run, std::unique_lock<std::mutex>& hold) {
    run->changed.wait(hold, [&] { return run->finished || run->next_job < run->jobs.size() || run->walk_done; });
    if (run->finished || run->next_job == run->jobs.size()) return nullptr;
    FileJob* job = &run->jobs[run->next_job++];
    job->taken = true;
    return job;
}

void ScanLoop(SearchRun* run) {
    for (;;) {
        FileJob* job;
        {
            std::unique_lock<std::mutex> hold(run->lock);
            if (!(job = TakeJob(run, hold))) return;
        }
        Scan(run, job);
    }
}

// Adds a job's hits and what happened to its file; false when the search ends there.
bool Merge(FileJob* job, GrepResult* result) {
    if (job->unlisted_directory) {
        result->unreadable.push_back(job->path);
        return true;
    }
    for (GrepHit& hit : job->hits) {
        if (result->hits.size() >= kGrepHitLimit) break;
        if (&hit == &job->hits.front()) result->files_with_hits.push_back(job->path);
        result->hits.push_back(std::move(hit));
    }
    job->hits = {};
    if (result->hits.size() >= kGrepHitLimit) {
        result->hit_limit = true;
        return false;
    }
    switch (job->end) {
        case ScanEnd::Done: case ScanEnd::Full: return true;
        case ScanEnd::Unreadable: result->unreadable.push_back(job->path); return true;
        case ScanEnd::Binary: ++result->binary_files; return true;
        case ScanEnd::Stopped: result->stopped = true; return false;
    }
    return true;
}

// The caller's part: merges the jobs in order, scanning one itself when no worker has
// taken it yet (jobs are taken in order, so it is then the next to take).
void MergeInOrder(SearchRun* run, GrepResult* result) {
    for (size_t i = 0;; ++i) {
        FileJob* job;
        bool mine = false;
        {
            std::unique_lock<std::mutex> hold(run->lock);
            run->changed.wait(hold, [&] { return i < run->jobs.size() || run->walk_done; });
            if (i == run->jobs.size()) {
                result->stopped = run->walk_stopped;
                return;
            }
            job = &run->jobs[i];
            if (!job->taken) {
                job->taken = mine = true;
                run->next_job = i + 1;
            }
        }
        if (mine) Scan(run, job);
        {
            std::unique_lock<std::mutex> hold(run->lock);
            run->changed.wait(hold, [&] { return job->done; });
        }
        if (!Merge(job, result)) return;
    }
}

bool StartThread(std::vector<std::thread>* threads, void (*body)(SearchRun*), SearchRun* run) {
    try {
        threads->emplace_back(body, run);
        return true;
    } catch (const std::system_error&) {
        return false;  // fewer threads: the caller does the rest
    }
}

}  // namespace

void RunGrep(const GrepSearch& search, GrepResult* result, const std::atomic<bool>* stop) {
    *result = GrepResult{};
    SearchRun run(search, stop);
    std::vector<std::thread> threads;
    if (!StartThread(&threads, Walk, &run)) Walk(&run);
    unsigned processors = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxScanThreads);
    for (unsigned i = 1; i < processors; ++i) StartThread(&threads, ScanLoop, &run);
    MergeInOrder(&run, result);
    {
        std::lock_guard<std::mutex> hold(run.lock);
        run.finished = true;
    }
    run.changed.notify_all();
    for (std::thread& thread : threads) thread.join();
    std::vector<std::string>& files = result->files_with_hits;
    std::reverse(files.begin(), files.end());  // newest first
}
