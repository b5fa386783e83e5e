#pragma once
// A project's releases: named sets of module and revision pairs, stored in the project's
// section as "ReleasesListLen" and the "Release%d..." values, descriptions in pieces.
#include <string>
#include <vector>

inline constexpr size_t kReleaseDescriptionPiece = 511;

struct Release {
    std::string name, author, date, description;
    std::vector<std::string> files;  // "module,revision"
};

// Into the open store section; stops at the first value that cannot be written (false).
// Nothing is written for a project without releases.
bool WriteReleases(const std::vector<Release>& releases);
// From the open store section, the description pieces joined.
std::vector<Release> ReadReleases();

// "%-30s %s", and " *" after a revision chosen by hand.
std::string ModuleLine(const std::string& module, const std::string& revision, bool chosen);
// The file entry of a module line: name and revision joined by one comma, the mark dropped.
std::string ReleaseEntryOfLine(const std::string& line);
// The module and revision of a file entry; false without a comma.
bool SplitReleaseEntry(const std::string& entry, std::string& module, std::string& revision);
