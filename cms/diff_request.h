#pragma once
// The request of the Diff/Merge dialog: two files, or two directories compared file by
// file (a name with "*" is a directory and a pattern), and what to do with the result.
#include <string>
#include <utility>
#include <vector>

struct DiffMergeRequest {
    std::string name1, name2, output;
    bool ignore_spaces = false, ignore_case = false, c_syntax = false;
    bool to_file = false, patch = false, merge = false;
};

struct DiffSide {
    std::string path;     // the file, or the directory
    std::string pattern;  // for a directory: the names compared ("*.*" by default)
    bool directory = false;
};

// A name containing "*" is split at its last "\" (or "/") into directory and pattern,
// the project's directory standing in for a missing one; a directory without a pattern
// takes "*.*".
DiffSide SplitDiffName(const std::string& name, const std::string& project_dir);

// The first problem of the request ("" when none): "Merge works with 2 files only",
// "Name of the patch file required", "Name of output file should be\ndifferent from both
// input files", "%s is a directory, but %s is not".
std::string CheckDiffRequest(const DiffMergeRequest& request, const DiffSide& side1, const DiffSide& side2);

// Whether a file name matches a pattern of "*" and "?", without regard to case; "*.*"
// matches every name.
bool MatchesPattern(const std::string& pattern, const std::string& name);

// Whether two files hold the same bytes: the quick answer for most files of two trees,
// before they are read as texts and compared line by line.
bool IdenticalFiles(const std::string& path1, const std::string& path2);

// The files of dir1 that match the pattern, each with the file of the same name in dir2,
// in name order.
std::vector<std::pair<std::string, std::string>> FilesToCompare(const std::string& dir1, const std::string& pattern,
                                                                 const std::string& dir2);
