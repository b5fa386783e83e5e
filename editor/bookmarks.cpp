/*
 * Keeps one program-wide list of bookmarks, newest at index 0, with a current index that is -1
 * only while the list is empty. Each bookmarked line has kMarkBookmark set in its flags, and
 * Remove clears it whenever a bookmark goes. FollowLines, registered as a line holder during
 * static initialization, parks a document's bookmarks on its head line while its lines are
 * replaced and puts them back by line number once the new lines exist.
 */
#include "editor/bookmarks.h"

#include <vector>

namespace {

std::vector<Bookmark> g_marks;  // newest first
int g_current = -1;

// Keeps the current bookmark the same when a newer one goes: with three marks and current 2,
// removing 1 leaves current 1. Removing the current one moves current to the next newer bookmark,
// or to index 0.
void Remove(size_t i) {
    g_marks[i].line->flags &= static_cast<uint8_t>(~kMarkBookmark);
    g_marks.erase(g_marks.begin() + static_cast<long>(i));
    if (g_current >= static_cast<int>(i)) --g_current;
    if (g_current < 0 && !g_marks.empty()) g_current = 0;
}

void FollowLines(TextDocument* doc, LinesEvent event) {
    // Walks backwards so that Remove shifts only entries already visited.
    for (size_t i = g_marks.size(); i-- > 0;) {
        Bookmark& b = g_marks[i];
        if (b.doc != doc) continue;
        // Dropping arrives before the old lines are freed and Loaded after the new ones exist; any
        // other event removes the document's bookmarks.
        if (event == LinesEvent::Dropping) {
            b.line->flags &= static_cast<uint8_t>(~kMarkBookmark);
            b.kept_number = LineNumber(doc, b.line);
            b.line = doc->lines;  // the head line stays while the others go
        } else if (TextLine* line = event == LinesEvent::Loaded ? LineAt(doc, b.kept_number) : nullptr) {
            b.line = line;
            line->flags |= kMarkBookmark;
        } else {
            Remove(i);  // its line is gone, or its document
        }
    }
}

const bool kFollowing = (AddLineHolder(FollowLines), true);

}  // namespace

void SetBookmark(TextDocument* doc, TextLine* line, void* view, uint16_t tag) {
    for (size_t i = 0; i < g_marks.size(); ++i)
        if (g_marks[i].line == line) {
            g_marks[i].tag = tag;
            g_current = static_cast<int>(i);
            return;
        }
    g_marks.insert(g_marks.begin(), Bookmark{line, doc, view, tag, 0});
    line->flags |= kMarkBookmark;
    g_current = 0;
}

const Bookmark* NextBookmark() {
    if (g_marks.empty()) return nullptr;
    // From -1 this gives 0; with three marks, current 2 wraps to 0.
    g_current = (g_current + 1) % static_cast<int>(g_marks.size());
    return &g_marks[static_cast<size_t>(g_current)];
}

// Relies on the current index staying below the count, which Remove keeps.
const Bookmark* CurrentBookmark() { return g_current >= 0 ? &g_marks[static_cast<size_t>(g_current)] : nullptr; }
int BookmarkCount() { return static_cast<int>(g_marks.size()); }

const Bookmark* BookmarkAt(int index) {
    return index >= 0 && index < BookmarkCount() ? &g_marks[static_cast<size_t>(index)] : nullptr;
}

void DeleteBookmark(int index) {
    if (index >= 0 && index < BookmarkCount()) Remove(static_cast<size_t>(index));
}

void SelectBookmark(int index) {
    if (index >= 0 && index < BookmarkCount()) g_current = index;
}

const Bookmark* FindBookmarkTag(uint16_t tag) {
    for (const Bookmark& b : g_marks)
        if (b.tag == tag) return &b;
    return nullptr;
}

void DeleteDocumentBookmarks(const TextDocument* doc) {
    for (size_t i = g_marks.size(); i-- > 0;)
        if (g_marks[i].doc == doc) Remove(i);
}

void BookmarksLineMoved(TextLine* old_line, TextLine* new_line) {
    for (Bookmark& b : g_marks)
        if (b.line == old_line) b.line = new_line;
}

void BookmarksLineDeleted(TextLine* line) {
    for (size_t i = g_marks.size(); i-- > 0;)
        if (g_marks[i].line == line) Remove(i);
}

std::string BookmarkLabel(const Bookmark& b) {
    return std::string(ShortFileName(b.doc->name)) + ":" + std::to_string(LineNumber(b.doc, b.line)) + ": " +
           std::string(b.line->text, static_cast<size_t>(b.line->length));
}
