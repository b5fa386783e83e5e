/*
 * Keeps the project's breakpoint records and the breakpoint marks on editor lines in step. Marking
 * a document records in g_linked which project its marks were made for. When a document is freed,
 * or before the records are needed, its marks become records again only if it is still linked to
 * the current project, so marks made under another project never overwrite this project's records.
 */
#include "debugger/breakpoint_lines_w32.h"

#include <map>
#include <string>

#include "editor/bookmarks.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "project/current_project.h"
#include "project/project.h"

namespace {

// Documents whose marks stand for the records, with the project they were marked for.
std::map<const TextDocument*, std::string> g_linked;

bool Linked(const TextDocument* doc) {
    auto link = g_linked.find(doc);
    return CurrentProject() && link != g_linked.end() && link->second == g_project.name;
}

void TakeLines(TextDocument* doc) {
    std::vector<BreakpointSetting>& list = g_project.breakpoints;
    std::string file = doc->name;
    std::vector<BreakpointSetting> others;
    // Records for other files are kept. Those for this file are dropped and rebuilt from its
    // marks, written with a matching record's spelling of the file name rather than the editor's.
    for (const BreakpointSetting& b : list) {
        if (!SameTextNoCase(b.file, doc->name)) others.push_back(b);
        else if (file == doc->name) file = b.file;  // as the project wrote it
    }
    // Editor lines are numbered from 1, as the records are.
    int number = 1;
    for (TextLine* l = FirstLine(doc); l; l = NextLine(doc, l), ++number)
        if (l->flags & kMarkBreakpoint) others.push_back({file, number});
    list = others;
}

void FollowLines(TextDocument* doc, LinesEvent event) {
    if (event == LinesEvent::Loaded) {
        MarkProjectBreakpoints(doc);
        return;
    }
    if (Linked(doc)) TakeLines(doc);
    // The entry is erased even when the document is not linked, so the map keeps no pointer to a
    // document that has gone.
    g_linked.erase(doc);
}

}  // namespace

void MarkProjectBreakpoints(TextDocument* doc) {
    for (TextLine* l = FirstLine(doc); l; l = NextLine(doc, l)) l->flags &= ~kMarkBreakpoint;
    if (CurrentProject())
        for (const BreakpointSetting& b : g_project.breakpoints)
            if (SameTextNoCase(b.file, doc->name))
                if (TextLine* l = b.line > 0 && b.line <= doc->line_count ? LineAt(doc, b.line) : nullptr) l->flags |= kMarkBreakpoint;
    // Without a project the document is linked to an empty name, and Linked then fails because
    // CurrentProject is false.
    g_linked[doc] = CurrentProject() ? g_project.name : std::string();
    RepaintDocument(doc);
}

void MarkProjectBreakpointsEverywhere() {
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next) MarkProjectBreakpoints(doc);
}

void TakeBreakpointLinesFromEditors() {
    if (!CurrentProject()) return;
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next) {
        // A document not linked to this project has marks of no use here, so it is marked from the
        // records instead of giving them its lines.
        if (Linked(doc)) TakeLines(doc);
        else MarkProjectBreakpoints(doc);  // marked now, its records as they are
    }
}

void InstallBreakpointLines() { AddLineHolder(FollowLines); }
