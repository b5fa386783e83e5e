// The C sources of binutils, unpacked once from Debian's binutils-source into a cache that
// benchmarks share, and read whole.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/source_lines.h"

struct SourceFile {
    std::string path;
    std::vector<std::string> lines;
};

inline std::string BenchCacheDir() {
    const char* env = std::getenv("MORLA_BENCH_CACHE");
    return env ? env : "/tmp/morla_bench_binutils";
}

// The unpacked tree's root, or "" when the tarball cannot be unpacked.
inline std::string UnpackedBinutils() {
    const std::string cache = BenchCacheDir(), root = cache + "/binutils-2.40";
    if (std::filesystem::exists(root)) return root;
    std::filesystem::create_directories(cache);
    std::string cmd = "tar -xJf /usr/src/binutils/binutils-2.40.tar.xz -C " + cache;
    return std::system(cmd.c_str()) == 0 ? root : std::string();
}

// Lines at LF with CRs before it dropped. Long lines are not cut as the editor's loading cuts
// them, so line numbers stay those other tools report.
inline std::vector<std::string> LoadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return SplitLines(ss.str());
}

// The .c files under a directory (all levels or the top one), sorted, each read, and their
// names listed one per line in list_file for the peer tools.
template <typename DirectoryIterator>
std::vector<SourceFile> LoadCFiles(const std::string& dir, const std::string& list_file) {
    std::vector<std::string> paths;
    for (const auto& e : DirectoryIterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".c") paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    std::ofstream list(list_file);
    std::vector<SourceFile> files;
    for (const std::string& p : paths) {
        list << p << "\n";
        files.push_back(SourceFile{p, LoadLines(p)});
    }
    return files;
}
