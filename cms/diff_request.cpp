/*
 * Turns the names of the Diff/Merge dialog into files or directories, checks the request, and
 * lists the file pairs of a directory comparison. SplitDiffName decides what each side is, and
 * CheckDiffRequest returns the first inconsistent combination. For directory sides, FilesToCompare
 * picks names with MatchesPattern and pairs them by name. IdenticalFiles lets byte-equal pairs be
 * passed over without a line comparison.
 */
#include "cms/diff_request.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "cms/text_file.h"
#include "shell/format_buffer.h"

namespace fs = std::filesystem;

namespace {

// Case-blind, so an output name differing from an input name only in case still counts as the same
// file.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    // Any error, such as a missing path, gives false, so such a name is then taken as a file.
    return fs::is_directory(path, ec);
}

}  // namespace

DiffSide SplitDiffName(const std::string& name, const std::string& project_dir) {
    DiffSide side;
    if (name.find('*') != std::string::npos) {
        // For src\*.c the cut gives directory src and pattern *.c; a bare *.c takes the project's
        // directory.
        size_t cut = name.find_last_of("\\/");
        side.directory = true;
        side.path = cut == std::string::npos ? project_dir : name.substr(0, cut);
        side.pattern = cut == std::string::npos ? name : name.substr(cut + 1);
        return side;
    }
    side.path = name;
    side.directory = IsDirectory(name);
    if (side.directory) side.pattern = "*.*";
    return side;
}

std::string CheckDiffRequest(const DiffMergeRequest& rq, const DiffSide& side1, const DiffSide& side2) {
    // Checks run in this order and the first failure is returned, so a patch without an output
    // name gets the patch message rather than the general one.
    if (rq.merge && (side1.directory || side2.directory)) return "Merge works with 2 files only";
    if (rq.patch && rq.output.empty()) return "Name of the patch file required";
    bool writes = rq.merge || rq.patch || rq.to_file;
    if (writes && rq.output.empty()) return "Name of the output file required";
    if (writes && (SameName(rq.output, side1.path) || SameName(rq.output, side2.path)))
        return "Name of output file should be\ndifferent from both input files";
    if (side1.directory && !side2.directory)
        return FormatText("%s is a directory, but %s is not", side1.path.c_str(), side2.path.c_str());
    return "";
}

bool MatchesPattern(const std::string& pattern, const std::string& name) {
    // These two are accepted at once, so *.* also matches names without a dot.
    if (pattern == "*.*" || pattern == "*") return true;
    // Iterative match with one point to come back to after the last "*".
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IdenticalFiles(const std::string& path1, const std::string& path2) {
    std::error_code ec1, ec2;
    auto size1 = fs::file_size(path1, ec1), size2 = fs::file_size(path2, ec2);
    // Unequal sizes settle it without reading; an error on either file counts as different.
    if (ec1 || ec2 || size1 != size2) return false;
    std::string bytes1, bytes2;
    return ReadFileBytes(path1, bytes1) && ReadFileBytes(path2, bytes2) && bytes1 == bytes2;
}

std::vector<std::pair<std::string, std::string>> FilesToCompare(const std::string& dir1, const std::string& pattern,
                                                                 const std::string& dir2) {
    std::vector<std::string> names;
    std::error_code ec;
    // Iteration stops at the first error, keeping the names found so far; only regular files are
    // listed.
    for (fs::directory_iterator it(dir1, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (MatchesPattern(pattern, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::string, std::string>> pairs;
    // The dir2 partner is formed from the name alone; whether it exists is not checked here.
    for (const std::string& n : names) pairs.emplace_back(JoinPath(dir1, n), JoinPath(dir2, n));
    return pairs;
}
