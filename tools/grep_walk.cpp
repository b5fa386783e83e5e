// The walk over directories and the scan of the files, on threads: one walks and lists
// the files in walk order, workers (the caller among them) scan them, and the caller
// merges their hits in that order.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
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

// The lines of one block that may match: all of them, or with a prefilter only those
// holding the next occurrence of one of its literals, found in the block at large.
template <typename Test>
void TestBlockLines(const LiteralScan& prefilter, const LineBlock& block, const LineSpan* lines, int count,
                    Test test) {
    if (prefilter.literals.empty()) {
        for (int i = 0; i < count; ++i) test(i);
        return;
    }
    const char* end = block.text + block.fill;
    for (int i = 0; i < count;) {
        const char* at = FindAnyLiteral(prefilter, lines[i].text, end);
        // The first line not wholly before the occurrence.
        const LineSpan* line = std::partition_point(lines + i, lines + count, [at](const LineSpan& l) {
            return l.text + l.length <= at;
        });
        if (line == lines + count) return;
        i = static_cast<int>(line - lines);
        test(i++);
    }
}

// What one scanning thread keeps between files: the line reader's buffers and a buffer
// for reading small files whole.
struct Scanner {
    LineReader reader;
    std::vector<char> whole;
};

enum class FirstLook { Search, NoHit, Binary };

// A small file is first read whole and searched for the prefilter's literals: most
// files of a tree hold none, and then need no splitting into lines at all.
FirstLook LookAtSmallFile(const LiteralScan& prefilter, const std::string& path, std::vector<char>& whole) {
    if (prefilter.literals.empty()) return FirstLook::Search;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return FirstLook::Search;  // the line reader tells what is wrong
    whole.resize(kTransferBufferSize + 1);
    size_t got = std::fread(whole.data(), 1, whole.size(), file);
    bool failed = std::ferror(file);
    std::fclose(file);
    if (failed || got > kTransferBufferSize) return FirstLook::Search;
    if (memchr(whole.data(), '\0', got)) return FirstLook::Binary;  // as the reader's first block shows
    const char* end = whole.data() + got;
    return FindAnyLiteral(prefilter, whole.data(), end) == end ? FirstLook::NoHit : FirstLook::Search;
}

ScanEnd ScanFile(const SearchRun& run, const std::string& path, std::vector<GrepHit>* hits, Scanner& scanner) {
    switch (LookAtSmallFile(run.search.prefilter, path, scanner.whole)) {
        case FirstLook::NoHit: return ScanEnd::Done;
        case FirstLook::Binary: return ScanEnd::Binary;
        case FirstLook::Search: break;
    }
    LineReader& reader = scanner.reader;  // closed, perhaps keeping buffers of the file before
    if (!OpenLineReader(&reader, path.c_str())) return ScanEnd::Unreadable;
    ScanEnd end = ScanEnd::Done;
    const LineSpan* lines;
    int lines_before = 0;
    for (int count; end == ScanEnd::Done && (count = ReadLines(&reader, &lines)) > 0; lines_before += count) {
        const LineBlock& block = CurrentBlock(reader);
        if (lines_before == 0 && memchr(block.text, '\0', block.fill)) {
            end = ScanEnd::Binary;
        } else if (StopRequested(run)) {
            end = ScanEnd::Stopped;
        } else {
            TestBlockLines(run.search.prefilter, block, lines, count, [&](int i) {
                if (hits->size() >= kGrepHitLimit || !GrepLineMatches(run.search, lines[i].text, lines[i].length))
                    return;
                hits->push_back({path, lines_before + i + 1, std::string(lines[i].text, lines[i].length)});
                if (hits->size() >= kGrepHitLimit) end = ScanEnd::Full;
            });
        }
    }
    if (end == ScanEnd::Done && reader.failed) end = ScanEnd::Unreadable;
    CloseLineReaderKeepingBuffers(&reader);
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

void Scan(SearchRun* run, FileJob* job, Scanner& scanner) {
    if (!job->unlisted_directory) job->end = ScanFile(*run, job->path, &job->hits, scanner);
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
    Scanner scanner;  // its buffers serve every file this thread scans
    for (;;) {
        FileJob* job;
        {
            std::unique_lock<std::mutex> hold(run->lock);
            if (!(job = TakeJob(run, hold))) break;
        }
        Scan(run, job, scanner);
    }
    CloseLineReader(&scanner.reader);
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
void MergeInOrder(SearchRun* run, GrepResult* result, Scanner& scanner) {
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
        if (mine) Scan(run, job, scanner);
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
    Scanner scanner;
    MergeInOrder(&run, result, scanner);
    CloseLineReader(&scanner.reader);
    {
        std::lock_guard<std::mutex> hold(run.lock);
        run.finished = true;
    }
    run.changed.notify_all();
    for (std::thread& thread : threads) thread.join();
    std::vector<std::string>& files = result->files_with_hits;
    std::reverse(files.begin(), files.end());  // newest first
}
