/*
 * Rebuilds every revision of an archive and extracts the named C function's lines from each, then
 * walks the trunk oldest first to report each revision where those lines changed. ForEveryRevision
 * fills a map of function texts by revision number, and the trunk walk compares each with the one
 * before.
 */
#include "cms/function_history.h"

#include <map>

#include "analysis/function_index.h"
#include "analysis/language.h"
#include "cms/diff.h"
#include "cms/revision_tree.h"

namespace {

std::string WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return std::string(line);
}

// The function's lines in one revision's text, or none when it is not defined there.
std::vector<std::string> FunctionLines(const LineList& lines, const std::string& name) {
    std::vector<std::string> text;
    for (std::string_view l : lines) text.push_back(WithoutLineEnd(l));
    std::vector<LineView> views = ViewLines(text);
    FunctionIndex index;
    ScanText(*LanguageForExtension("c"), AsSource(views), "", &index);
    const FunctionRecord* f = FindFunction(index, name.c_str());
    if (!f) return {};
    // An end_line of 0 or less is taken as running to the end of the text; start_line is 1-based.
    const int32_t last = f->end_line > 0 ? f->end_line : static_cast<int32_t>(text.size());
    return std::vector<std::string>(text.begin() + (f->start_line - 1), text.begin() + last);
}

}  // namespace

bool FunctionHistory(CmsArchive& archive, const std::string& function, std::vector<FunctionChange>* changes,
                     std::string* message) {
    std::map<std::string, std::vector<std::string>> texts;  // by revision number
    if (!ForEveryRevision(
            archive,
            [&](Revision* r, const LineList& lines) {
                texts[r->number] = FunctionLines(lines, function);
                return true;
            },
            *message))
        return false;
    std::vector<Revision*> trunk;
    // Following next from head and inserting at the front puts the trunk oldest first.
    for (Revision* r = archive.head; r; r = r->next) trunk.insert(trunk.begin(), r);
    std::vector<std::string> previous;
    for (Revision* r : trunk) {
        const std::vector<std::string>& now = texts[r->number];
        // A revision without the function records nothing but resets previous, so a later
        // reappearance is reported with empty before lines.
        if (now != previous && !now.empty())
            changes->push_back(FunctionChange{r->number, r->date, r->author, previous, now});
        previous = now;
    }
    return true;
}
