/*
 * Removes revisions from an open archive while keeping the text of every remaining revision
 * unchanged. DeleteRevisions first reads every revision and records a digest of each, and deletes
 * nothing if any cannot be read. DeleteOne then handles each element: Range turns it into a list
 * of revisions, and LinkTo finds the pointer that leads to the first of them. The texts on both
 * sides of the gap are rebuilt before anything changes. The revisions are then marked 'D', the
 * link is pointed past them, and the follower's stored text is rewritten against its new
 * predecessor.
 */
#include "cms/delete_revisions.h"

#include <algorithm>

#include "cms/diff.h"
#include "cms/revision_number.h"
#include "cms/revision_tree.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Where the tree refers to a revision: the head, a next link, or a branch list entry.
struct Link {
    // The pointer to overwrite when the revisions are unlinked; null when nothing in the tree
    // leads to the revision.
    Revision** slot = nullptr;
    Revision* owner = nullptr;  // the revision holding the link, null for the head
    // True when slot is an entry of owner's branch list, which must lose its null entry if nothing
    // replaces the revision.
    bool branch = false;
};

// Deleted or undefined revisions are skipped, so a link held only by one of them is not found and
// the empty Link comes back.
Link LinkTo(CmsArchive& a, Revision* r) {
    if (a.head == r) return {&a.head, nullptr, false};
    for (Revision& q : a.revisions) {
        if (q.mark == 'D' || !q.defined) continue;
        if (q.next == r) return {&q.next, &q, false};
        for (Revision*& b : q.branches)
            if (b == r) return {&b, &q, true};
    }
    return {};
}

bool Rebuild(CmsOperation& op, Revision* r, std::string& text) {
    std::string message;
    // Rebuilds the full text of r along its path; on failure the rebuild's own message becomes an
    // operation error.
    if (RebuildRevision(op.archive, PathTo(op.archive, r), text, message)) return true;
    OperationError(op, message);
    return false;
}

// The revisions an element names, or empty after reporting why there are none.
std::vector<Revision*> Range(CmsOperation& op, const std::string& element) {
    CmsArchive& a = op.archive;
    std::string number, message;
    if (!NormaliseNumber(a, element, number, message)) {
        OperationError(op, message);
        return {};
    }
    int n = FieldCount(number);
    Revision* first = nullptr;
    if (n % 2 == 0) {
        first = FindRevision(a, number);
    } else if (Revision* point = FindRevision(a, CutFields(number, n - 1)); point && point->mark != 'D') {
        for (Revision* b : point->branches)
            if (CompareFirstFields(b->number, number, n) == 0 && FieldCount(b->number) == n + 1) first = b;
    }
    if (!first || !first->defined || first->mark == 'D') {
        OperationError(op, FormatText("Revision %s does not exist", number.c_str()));
        return {};
    }
    std::vector<Revision*> range{first};
    // For a branch, the whole chain from its start along next is taken, so the branch goes
    // entirely.
    if (n % 2)
        while (range.back()->next) range.push_back(range.back()->next);
    // A single branch point or locked revision anywhere in the range refuses the whole element, so
    // none of it is deleted.
    for (Revision* r : range) {
        if (!r->branches.empty()) {
            OperationError(op, FormatText("Can't remove branch point %s", r->number.c_str()));
            return {};
        }
        if (!r->locked_by.empty()) {
            OperationError(op, FormatText("Revision %s is locked. Removal impossible, unlock it first", r->number.c_str()));
            return {};
        }
    }
    return range;
}

void DeleteOne(CmsOperation& op, const std::string& element) {
    CmsArchive& a = op.archive;
    std::vector<Revision*> range = Range(op, element);
    if (range.empty()) return;
    Link link = LinkTo(a, range.front());
    Revision* after = range.back()->next;
    if (!link.slot) {
        OperationError(op, FormatText("Revision %s does not exist", range.front()->number.c_str()));
        return;
    }
    // No owner and nothing after means the range runs from the head to the end, so every revision
    // would go; the user must confirm.
    if (!link.owner && !after && !Ask("Do you really want to delete all revisions ?")) {
        OperationOutput(op, "No revision deleted");
        return;
    }
    std::string after_text, before_text;
    // Both texts are rebuilt before anything is marked or relinked, while the paths to them still
    // run through the revisions being removed. A failure here leaves the element untouched.
    if (after && (!Rebuild(op, after, after_text) || (link.owner && !Rebuild(op, link.owner, before_text)))) return;
    for (Revision* r : range) {
        OperationOutput(op, FormatText("deleting revision %s ", r->number.c_str()));
        LogRevisionOperation(op, "del", r);
    }
    for (Revision* r : range) r->mark = 'D';
    auto& symbols = a.symbols;  // names of deleted revisions would name nothing
    symbols.erase(std::remove_if(symbols.begin(), symbols.end(), [](const CmsSymbol& s) { return s.revision->mark == 'D'; }),
                  symbols.end());
    *link.slot = after;
    // A branch emptied completely leaves a null in its owner's branch list, and that null is
    // dropped.
    if (link.branch && !after) {
        auto& list = link.owner->branches;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    if (!after) return;
    DeltaText* t = FindText(a, after->number);
    if (!link.owner) {
        t->text = after_text;  // the new head keeps its full text
        return;
    }
    LineList before_lines = SplitLines(before_text), after_lines = SplitLines(after_text);
    // The follower's stored text becomes the edit script that turns the owner's text into its own,
    // so reading it from its new predecessor gives the same text as before.
    t->text = FormatEditScript(DiffLines(before_lines, after_lines), after_lines);
}

}  // namespace

void DeleteRevisions(CmsOperation& op, const std::vector<std::string>& elements, ArchiveExpectation& expect) {
    if (elements.empty()) return;
    std::string message;
    // Every digest is taken before any change so that the new archive can be checked against it.
    // One unreadable revision stops all deletions.
    bool whole = ForEveryRevision(op.archive, [&](Revision* r, const LineList& lines) {
        expect.digests[r->number] = DigestOf(lines);
        return true;
    }, message);
    if (!whole) {
        OperationError(op, FormatText("%s. No revision deleted.", message.c_str()));
        return;
    }
    for (const std::string& e : elements) DeleteOne(op, e);
    // Digests of deleted revisions are dropped, which leaves exactly the remaining revisions to be
    // checked.
    for (const Revision& r : op.archive.revisions)
        if (r.mark == 'D') expect.digests.erase(r.number);
    expect.every_revision = true;
}
