// The binary tools against their peers, in one run:
//   - reading every object file of the project's own Win32 build (COFF i386 from the cross
//     compiler, each mapped read-only as the cross reference does), against the cross nm
//     listing the same files;
//   - the viewer opening a 4 GB sparse file and going to its end (reading and formatting the
//     rows shown), and dragging its thumb across the whole file, against od dumping the
//     same last rows.
// The objects are looked for in MORLA_OBJECT_DIR, else in the checkout's out/w32.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/binary_view.h"
#include "tools/obj_xref.h"

namespace fs = std::filesystem;

namespace {

// Built once on first call: every regular .obj file under the directory, at any depth. An error
// from the directory walk ends it quietly with what was found so far, so a missing directory gives
// an empty list.
const std::vector<std::string>& ObjectFiles() {
    static std::vector<std::string> files = [] {
        std::vector<std::string> found;
        const char* dir = getenv("MORLA_OBJECT_DIR");
        fs::path root = dir ? fs::path(dir) : fs::path(MORLA_SOURCE_DIR) / "out" / "w32";
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && it->path().extension() == ".obj") found.push_back(it->path().string());
        return found;
    }();
    return files;
}

// Hands the object reader an open callback that maps each file read-only and a close callback that
// unmaps it; the heap ByteRange given back as the handle is how the close callback learns the
// address and size to unmap.
FileViews MappedViews() {
    return {[](void*, const std::string& path, ByteRange* view, void** handle) {
                int fd = open(path.c_str(), O_RDONLY);
                struct stat st;
                // Empty files are refused here, since a zero-length mapping cannot be made.
                if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) {
                    if (fd >= 0) close(fd);
                    return false;
                }
                void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                // The mapping outlives the descriptor, so the descriptor can be closed at once.
                close(fd);
                if (p == MAP_FAILED) return false;
                *view = {static_cast<const uint8_t*>(p), static_cast<uint32_t>(st.st_size)};
                *handle = new ByteRange(*view);
                return true;
            },
            [](void*, void* handle) {
                auto* r = static_cast<ByteRange*>(handle);
                munmap(const_cast<uint8_t*>(r->data), r->size);
                delete r;
            },
            nullptr};
}

// Counters for the corpus: the number of objects and their total size in MB (bytes over 1 << 20).
void Describe(benchmark::State& state) {
    uint64_t bytes = 0;
    for (const std::string& f : ObjectFiles()) bytes += fs::file_size(f);
    state.counters["files"] = double(ObjectFiles().size());
    state.counters["MB"] = double(bytes) / (1 << 20);
}

void BM_ReadProjectObjects(benchmark::State& state) {
    if (ObjectFiles().empty()) return state.SkipWithError("no object files: build the Win32 program first");
    size_t publics = 0, externs = 0;
    for (auto _ : state) {
        std::vector<ObjectInfo> objects = ReadObjectFiles(ObjectFiles(), MappedViews());
        // Reset on each iteration so the reported counts are those of the last read, not a sum
        // over iterations.
        publics = externs = 0;
        for (const ObjectInfo& o : objects) {
            publics += o.publics.size();
            externs += o.externs.size();
        }
        benchmark::DoNotOptimize(objects.data());
    }
    Describe(state);
    state.counters["publics"] = double(publics);
    state.counters["externs"] = double(externs);
}
BENCHMARK(BM_ReadProjectObjects)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same read followed by ComputeRelations, so the difference from BM_ReadProjectObjects is the
// cost of relating the objects.
void BM_ReadProjectObjectsAndRelate(benchmark::State& state) {
    if (ObjectFiles().empty()) return state.SkipWithError("no object files: build the Win32 program first");
    for (auto _ : state) {
        std::vector<ObjectInfo> objects = ReadObjectFiles(ObjectFiles(), MappedViews());
        ComputeRelations(&objects);
        benchmark::DoNotOptimize(objects.data());
    }
    Describe(state);
}
BENCHMARK(BM_ReadProjectObjectsAndRelate)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadProjectObjects_Nm(benchmark::State& state) {
    if (ObjectFiles().empty()) return state.SkipWithError("no object files: build the Win32 program first");
    // The object names go to a list file once, outside the timed loop, and xargs feeds them to nm
    // in as many runs as the command-line limit needs.
    std::string list = (fs::temp_directory_path() / "morla-bench-objects.txt").string();
    {
        FILE* f = fopen(list.c_str(), "w");
        for (const std::string& o : ObjectFiles()) fprintf(f, "%s\n", o.c_str());
        fclose(f);
    }
    std::string command = "xargs i686-w64-mingw32-nm < " + list + " > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) return state.SkipWithError("nm failed");
    Describe(state);
}
BENCHMARK(BM_ReadProjectObjects_Nm)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The viewer over a 4 GB sparse file ----------------------------------------------------

constexpr uint64_t kSparseSize = 4ull << 30;

// Made once: ftruncate gives a 4 GB file of holes and one pwrite puts the 19-byte marker text in
// its last bytes, so little disk is used. Any failure leaves an empty path, which makes every
// viewer benchmark skip.
const std::string& SparseFile() {
    static std::string path = [] {
        std::string p = (fs::temp_directory_path() / "morla-bench-sparse.bin").string();
        int fd = open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(kSparseSize)) != 0 ||
            pwrite(fd, "the end of the file", 19, static_cast<off_t>(kSparseSize - 19)) != 19)
            p.clear();
        if (fd >= 0) close(fd);
        return p;
    }();
    return path;
}

// The context is a pointer to the open descriptor; errors and reads past the end both come back as
// 0 bytes.
size_t ReadAt(void* context, uint64_t offset, uint8_t* out, size_t n) {
    ssize_t got = pread(*static_cast<int*>(context), out, n, static_cast<off_t>(offset));
    return got > 0 ? static_cast<size_t>(got) : 0;
}

// Each iteration opens the file afresh, shows the first rows, moves to the end and formats the
// rows and status line there; the last row's characters are kept for the check after the loop.
void BM_ViewerOpensA4GBFileAndGoesToItsEnd(benchmark::State& state) {
    if (SparseFile().empty()) return state.SkipWithError("no sparse file");
    std::string last;
    for (auto _ : state) {
        int fd = open(SparseFile().c_str(), O_RDONLY);
        struct stat st;
        fstat(fd, &st);
        BinarySource source{ReadAt, &fd, static_cast<uint64_t>(st.st_size)};
        BinaryView view;
        OpenView(&view, source);
        benchmark::DoNotOptimize(ViewRows(view).size());
        MoveView(&view, ViewMove::End, source);
        std::vector<ViewRow> rows = ViewRows(view);
        last = rows.back().characters;
        benchmark::DoNotOptimize(StatusLine(view.size, view.position).size());
        close(fd);
    }
    // The marker written at the end must show in the last row, else the run did not reach the end.
    if (last.find("of the file") == std::string::npos) state.SkipWithError("the end was not shown");
}
BENCHMARK(BM_ViewerOpensA4GBFileAndGoesToItsEnd)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Every position the scroll bar's thumb can take, from the top to the end.
void BM_ViewerDragsItsThumbAcross4GB(benchmark::State& state) {
    if (SparseFile().empty()) return state.SkipWithError("no sparse file");
    int fd = open(SparseFile().c_str(), O_RDONLY);
    BinarySource source{ReadAt, &fd, kSparseSize};
    BinaryView view;
    OpenView(&view, source);
    // steps is the largest scroll value for this file size and row count. The loop runs to it
    // inclusive, so the counter reports steps + 1 positions.
    int steps = ScrollRange(kSparseSize, view.rows);
    for (auto _ : state) {
        for (int s = 0; s <= steps; ++s) {
            view.position = PositionOfScroll(s, view.size, view.rows);
            ReadView(&view, source);
            benchmark::DoNotOptimize(ViewRows(view).size());
        }
    }
    close(fd);
    state.counters["positions"] = double(steps + 1);
}
BENCHMARK(BM_ViewerDragsItsThumbAcross4GB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ViewerEnd_Od(benchmark::State& state) {
    if (SparseFile().empty()) return state.SkipWithError("no sparse file");
    // od skips to 400 bytes before the end (-j) and dumps those 400 bytes (-N) as hex with
    // characters, for comparison with the viewer's move to the end.
    std::string command = "od -A x -t x1z -j " + std::to_string(kSparseSize - 400) + " -N 400 " + SparseFile() + " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) return state.SkipWithError("od failed");
}
BENCHMARK(BM_ViewerEnd_Od)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
