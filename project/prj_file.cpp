/*
 * Converts a project between its store section and a text .prj file. Export writes a header line,
 * a key line naming the project, then one "name<TAB>value" line per stored value. ParsePrjFile
 * checks that same layout and fills a PrjFile, RelocateValues moves its paths to a new location,
 * and ImportPrjFile writes the result into a new section. Each function that uses the store opens
 * one section, works in it and closes it before returning.
 */
#include "project/prj_file.h"

#include <cctype>

#include "config/store.h"
#include "editor/safe_file.h"
#include "project/project.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Appends "name<TAB>text"; false for a text with a line end, which the file cannot carry.
bool Emit(std::string& text, const std::string& name) {
    std::string value;
    // A value that cannot be read is skipped and counts as success.
    if (!ReadString(name.c_str(), value)) return true;
    // The line is appended even when the value holds CR or LF; returning false only tells the
    // caller to report it.
    text += name + "\t" + value + "\n";
    return value.find_first_of("\r\n") == std::string::npos;
}

// Reports the 1-based line number and always returns false, so callers can return its result
// directly.
bool DamagedAt(const std::string& source, int line) {
    ShowError(FormatText("The project file %s is damaged or truncated at line %d", source.c_str(), line));
    return false;
}

}  // namespace

bool ExportProjectText(const std::string& name, std::string& text) {
    if (!IsSectionName(name.c_str()) || !OpenStore(name.c_str(), false)) {
        ShowError(FormatText("Impossible to open project %s", name.c_str()));
        return false;
    }
    text = kPrjHeader;
    text += kPrjKeyPrefix + name + "\n";
    bool ok = true;
    // `&=` keeps emitting after a failure, so one bad value does not hide the rest; the store is
    // closed before any error is shown.
    for (const std::string& value : SectionValueNames()) ok &= Emit(text, value);
    CloseStore();
    if (!ok) ShowError(FormatText("A value of project %s holds a line end and cannot be exported", name.c_str()));
    return ok;
}

bool ExportProject(const std::string& name, const std::string& dir, std::string* written) {
    // The whole path is lower-cased, so dir "C:\Prj" and project "Demo" give "c:\prj\demo.prj".
    std::string text, path = LowerText(PathJoin(dir, name + ".prj"));
    SafeFile f;
    bool ok = ExportProjectText(name, text) && OpenSafeFile(&f, path.c_str());
    // A failed write or commit abandons the safe file instead of leaving a partial one; the
    // generic message below follows any specific one already shown.
    if (ok && !(WriteSafeFile(&f, text.data(), text.size()) && CommitSafeFile(&f))) {
        AbandonSafeFile(&f);
        ok = false;
    }
    if (!ok) {
        ShowError(FormatText("Impossible to export project %s", name.c_str()));
        return false;
    }
    if (written) *written = path;
    Inform(FormatText("Project %s exported into file:\n%s", name.c_str(), path.c_str()));
    return true;
}

bool ParsePrjFile(const std::string& bytes, const std::string& source, PrjFile& prj) {
    // Reset first so a failed parse leaves no values from an earlier file.
    prj = PrjFile{};
    // Text mode on the writer's side: accept CR LF as well as LF.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            lines.back() += '\0';  // marks a line without its line end
            break;
        }
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    std::string header(kPrjHeader);
    header.pop_back();
    if (lines.empty() || lines[0] != header) {
        ShowError("This file is not a Morla project file");
        return false;
    }
    // Only the final line can carry the marker, so a last line with no line end is reported as
    // damage at its 1-based number; an export always ends in "\n".
    for (size_t i = 1; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i].back() == '\0') return DamagedAt(source, static_cast<int>(i + 1));
    if (lines.size() < 2) return DamagedAt(source, 2);
    const std::string& key = lines[1];
    std::string prefix(kPrjKeyPrefix);
    // The prefix is compared without regard to case and must leave at least one character of name.
    if (key.size() <= prefix.size() || !SameTextNoCase(key.substr(0, prefix.size()), prefix)) {
        ShowError(FormatText("The project file %s names no project of Morla:\n%s", source.c_str(), key.c_str()));
        return false;
    }
    prj.name = key.substr(prefix.size());
    // CheckProjectName reports its own error.
    if (!CheckProjectName(prj.name)) return false;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        size_t end = line.find_first_of(" \t");
        // Empty lines, lines starting with a blank or tab, and names with no separator after them
        // all count as damage.
        if (line.empty() || end == 0 || end == std::string::npos) return DamagedAt(source, static_cast<int>(i + 1));
        // The export writes one tab, so blanks and tabs after it belong to the value; a
        // file written otherwise has its blanks and tabs before the value skipped.
        size_t text = line[end] == '\t' ? end + 1 : line.find_first_not_of(" \t", end);
        // "Defines\t" gives an empty value, and "Defines   X" gives "X".
        prj.values.emplace_back(line.substr(0, end), text == std::string::npos ? std::string() : line.substr(text));
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> RelocateValues(const PrjFile& prj, const std::string& location) {
    // "d:\work" becomes "D:\WORK" with new drive 'D'; a location without a drive letter leaves
    // new_drive at 0, so no drive letters are rewritten.
    std::string place = UpperText(location);
    bool has_drive = place.size() >= 2 && std::isalpha(static_cast<unsigned char>(place[0])) && place[1] == ':';
    char new_drive = has_drive ? place[0] : 0, old_drive = 0;
    // ProjectPath is searched before SourcesDir, so the old drive comes from the first non-empty
    // ProjectPath when there is one.
    for (const char* first : {"ProjectPath", "SourcesDir"})
        for (const auto& [name, text] : prj.values)
            if (!old_drive && name == first && !text.empty()) old_drive = static_cast<char>(std::toupper(text[0]));

    auto values = prj.values;
    for (auto& [name, text] : values) {
        if (name == "ProjectPath" || name == "SourcesDir") {
            text = place;
        } else if (name == "MakeDir") {
            // Only the last part of the make directory is kept: MakeDir "C:\OLD\MAKE" under
            // "D:\WORK" becomes "D:\WORK\MAKE".
            text = PathJoin(place, PathLastPart(text));
        } else if (name == "Includes" && new_drive) {
            text = UpperText(text);
            // Starting at 3 leaves the leading drive to the rule below; in "C:\A;C:\B" the ':' at
            // 5 turns text[4] into the new drive when it equals the old one.
            for (size_t k = 3; k + 1 < text.size(); ++k)
                if (text[k] == ':' && text[k + 1] == '\\' && text[k - 1] == old_drive) text[k - 1] = new_drive;
        }
        // Any value that starts with "X:\" takes the new drive letter, whatever its name.
        if (new_drive && text.size() >= 3 && text[1] == ':' && text[2] == '\\') text[0] = new_drive;
    }
    return values;
}

bool ImportPrjFile(const PrjFile& prj, const std::string& location, const std::vector<std::string>& existing) {
    // Duplicate names are found without regard to case.
    for (const std::string& name : existing)
        if (SameTextNoCase(name, prj.name)) {
            ShowError(FormatText("A project with name \"%s\" is already defined", prj.name.c_str()));
            return false;
        }
    // Returns false without a message when the section cannot be opened.
    if (!OpenStore(prj.name.c_str(), false)) return false;
    bool ok = true;
    for (const auto& [name, text] : RelocateValues(prj, location))
        if (!(ok = WriteString(name.c_str(), text.c_str()))) break;
    CloseStore();
    if (!ok) DeleteSection(prj.name.c_str());  // no half-imported project stays behind
    return ok;
}
