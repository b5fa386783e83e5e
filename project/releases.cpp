/*
 * Writes and reads a project's releases as flat numbered values in the open store section, and
 * converts between the module lines shown in a list and "module,revision" entries. Release k takes
 * the name, author, description length and pieces, date, file count and file entries under
 * "Release%d..." names. The reader bounds its loops with the stored counts and lengths.
 * ModuleLine, ReleaseEntryOfLine and SplitReleaseEntry carry a line to its stored entry and back.
 */
#include "project/releases.h"

#include <algorithm>

#include "config/store.h"
#include "shell/format_buffer.h"

namespace {

std::string Name(const char* pattern, int k, int n = 0) { return NumberedName(pattern, k, n); }

}  // namespace

bool WriteReleases(const std::vector<Release>& releases) {
    if (releases.empty()) return true;
    if (!WriteInt("ReleasesListLen", long(releases.size()))) return false;
    for (size_t i = 0; i < releases.size(); ++i) {
        const Release& r = releases[i];
        // Release names are numbered from 1.
        int k = int(i + 1);
        if (!WriteString(Name("Release%d", k).c_str(), r.name.c_str()) ||
            !WriteString(Name("Release%dAuthor", k).c_str(), r.author.c_str()) ||
            !WriteInt(Name("Release%dDescriptionLen", k).c_str(), long(r.description.size())))
            return false;
        // The description is cut into pieces of 511 characters numbered from 1; 1200 characters
        // give pieces 1 to 3 of 511, 511 and 178.
        for (size_t at = 0, n = 1; at < r.description.size(); at += kReleaseDescriptionPiece, ++n)
            if (!WriteString(Name("Release%dDescription%d", k, int(n)).c_str(),
                             r.description.substr(at, kReleaseDescriptionPiece).c_str()))
                return false;
        if (!WriteString(Name("Release%dDate", k).c_str(), r.date.c_str()) ||
            !WriteInt(Name("Release%dFileListLen", k).c_str(), long(r.files.size())))
            return false;
        for (size_t j = 0; j < r.files.size(); ++j)
            if (!WriteString(Name("Release%dFile%d", k, int(j + 1)).c_str(), r.files[j].c_str())) return false;
    }
    return true;
}

std::vector<Release> ReadReleases() {
    std::vector<Release> releases;
    int count = ReadInt("ReleasesListLen", 0);
    for (int k = 1; k <= count; ++k) {
        Release r;
        // A release without a stored name ends the reading; it and all later ones are dropped.
        if (!ReadString(Name("Release%d", k).c_str(), r.name)) break;
        ReadString(Name("Release%dAuthor", k).c_str(), r.author);
        ReadString(Name("Release%dDate", k).c_str(), r.date);
        // A negative stored length counts as 0, so no pieces are read.
        size_t length = size_t(std::max(0, ReadInt(Name("Release%dDescriptionLen", k).c_str(), 0)));
        std::string piece;
        // Pieces are read until the stored length is reached or a piece is missing, so a short
        // description is kept as far as it goes.
        for (int n = 1; r.description.size() < length && ReadString(Name("Release%dDescription%d", k, n).c_str(), piece);
             ++n)
            r.description += piece;
        // Cuts the text back to the stored length when the pieces add up to more.
        if (r.description.size() > length) r.description.resize(length);
        int files = ReadInt(Name("Release%dFileListLen", k).c_str(), 0);
        std::string entry;
        // Stops at the first missing file entry, even below the stored count.
        for (int n = 1; n <= files && ReadString(Name("Release%dFile%d", k, n).c_str(), entry); ++n)
            r.files.push_back(entry);
        releases.push_back(std::move(r));
    }
    return releases;
}

std::string ModuleLine(const std::string& module, const std::string& revision, bool chosen) {
    // The module is padded to 30 columns, so the revisions line up in a fixed font.
    return chosen ? FormatText("%-30s %s *", module.c_str(), revision.c_str())
                  : FormatText("%-30s %s", module.c_str(), revision.c_str());
}

std::string ReleaseEntryOfLine(const std::string& line) {
    std::string text = line;
    // "foo.c    1.4 *" becomes "foo.c    1.4", and the steps below give "foo.c,1.4": the padding
    // collapses into one comma.
    if (text.ends_with(" *")) text.resize(text.size() - 2);
    size_t name_end = text.find(' ');
    // A line with no space is returned whole, with no comma, so SplitReleaseEntry will reject it.
    if (name_end == std::string::npos) return text;
    size_t revision = text.find_first_not_of(' ', name_end);
    return text.substr(0, name_end) + "," + (revision == std::string::npos ? "" : text.substr(revision));
}

bool SplitReleaseEntry(const std::string& entry, std::string& module, std::string& revision) {
    // Splits at the first comma; the revision may be empty, as in "foo.c,".
    size_t comma = entry.find(',');
    if (comma == std::string::npos) return false;
    module = entry.substr(0, comma);
    revision = entry.substr(comma + 1);
    return true;
}
