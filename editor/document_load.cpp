// Reading files into documents: load, reload and the check for changes on disk.
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/disk_name.h"
#include "editor/line_reader.h"
#include "editor/text_document.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

constexpr size_t kRecentlyReadMax = 8;
std::vector<std::string> g_recently_read;  // oldest first

// Moves a name already listed to the newest end, so no name is listed twice; otherwise a full list
// loses its oldest name first.
void NoteRead(const char* name) {
    for (auto it = g_recently_read.begin(); it != g_recently_read.end(); ++it)
        if (*it == name) {
            g_recently_read.erase(it);
            break;
        }
    if (g_recently_read.size() == kRecentlyReadMax) g_recently_read.erase(g_recently_read.begin());
    g_recently_read.emplace_back(name);
}

void DropSymbols(TextDocument* doc) {
    if (doc->symbol_data && g_document_hooks.drop_symbols) g_document_hooks.drop_symbols(doc);
}

void RebuildSymbols(TextDocument* doc) {
    if (g_document_hooks.rebuild_symbols) g_document_hooks.rebuild_symbols(doc);
}

bool Exists(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(name), error);
}

// Links every line of an open reader after *after, which follows along; false when a
// line could not be allocated.
bool ReadLinesAfter(TextDocument* doc, LineReader* reader, TextLine** after, int* count) {
    const LineSpan* lines;
    int n;
    while ((n = ReadLines(reader, &lines)) > 0) {
        // Stops at the first short insertion, with *count holding the lines that did get in.
        int inserted = InsertLinesAfter(doc, after, lines, n);
        *count += inserted;
        if (inserted < n) return false;
    }
    return true;
}

}  // namespace

void ReportCutLines(const char* name, int count) {
    char* text = FormatText(MessageText(4552), name, count);
    // Lower-cases the whole message, the file name included.
    for (char* p = text; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    ShowError(text);
}

int64_t FileTimeOf(const char* name) {
    std::error_code error;
    auto time = std::filesystem::last_write_time(std::filesystem::path(name), error);
    // A missing file or any other failure gives 0, which callers take as no known time.
    if (error) return 0;
    int64_t t = static_cast<int64_t>(time.time_since_epoch().count());
    return t ? t : 1;  // 0 means unknown
}

LoadStatus LoadDocument(TextDocument* doc, const char* name) {
    // Whatever points at the old lines lets go of them before they are freed.
    TellLineHolders(doc, LinesEvent::Dropping);
    ClearLines(doc);
    DropSymbols(doc);
    doc->flags &= static_cast<uint16_t>(~(kDocModified | kDocIncomplete | kDocUnreadable));
    // The document takes the new name first; if renaming fails nothing is read and the status
    // stays CannotOpen.
    bool named = std::strcmp(doc->name, name) == 0 || RenameDocument(doc, name);

    // The file is opened under its on-disk spelling, while the document and the recent list keep
    // the given name.
    std::string path = OnDiskName(doc->name);
    LoadStatus status = LoadStatus::CannotOpen;
    int cut = 0;
    LineReader reader;
    if (named && OpenLineReader(&reader, path.c_str())) {
        NoteRead(doc->name);
        status = LoadStatus::Loaded;
        TextLine* after = doc->lines;
        int count = 0;
        // A failed allocation takes precedence over a read error.
        if (!ReadLinesAfter(doc, &reader, &after, &count)) status = LoadStatus::NoMemory;
        else if (reader.failed) status = LoadStatus::ReadError;
        cut = reader.cut_lines;
        CloseLineReader(&reader);
    }
    // Both times are set together so a fresh load is neither seen as changed on disk nor asked
    // about; a file that cannot be opened gives 0.
    doc->file_time = doc->seen_time = FileTimeOf(path.c_str());
    TellLineHolders(doc, LinesEvent::Loaded);

    // A file that is there but could not be read must never be saved over with what was had of it.
    if (status == LoadStatus::CannotOpen && named && Exists(path)) {
        doc->flags |= kDocUnreadable;
        ShowError(FormatText("%s:\n%s", doc->name, MessageText(141)));
    } else if (status == LoadStatus::ReadError) {
        doc->flags |= kDocUnreadable;
        ShowErrorId(141);
    } else if (status == LoadStatus::NoMemory) {
        doc->flags |= kDocIncomplete;
    }
    // Lines cut by the reader leave the document incomplete, so Save asks before writing the
    // shortened text.
    if (cut) {
        doc->flags |= kDocIncomplete;
        ReportCutLines(doc->name, cut);
    }
    if (g_document_hooks.choose_language) g_document_hooks.choose_language(doc);
    RebuildSymbols(doc);
    if (g_document_hooks.repaint) g_document_hooks.repaint(doc);
    return status;
}

bool ReloadDocument(TextDocument* doc, bool ask) {
    if (doc->flags & kDocInternal) {
        Inform(MessageText(4050));
        return false;
    }
    if (ask && IsModified(doc) && !AskId(4051)) return false;
    // Every flag is cleared, not only those LoadDocument resets.
    doc->flags = 0;
    // The caret is kept as a number and column, since its line is freed by the load; if that
    // number no longer exists the caret stays where the load left it.
    int caret_number = LineNumber(doc, doc->caret_line);
    uint16_t caret_column = doc->caret_column;
    std::string name = doc->name;
    LoadStatus status = LoadDocument(doc, name.c_str());
    if (TextLine* caret = LineAt(doc, caret_number)) {
        doc->caret_line = caret;
        doc->caret_column = caret_column;
    }
    // The undo journal is cleared, as its entries are for the text just replaced.
    if (g_document_hooks.clear_journal) g_document_hooks.clear_journal(doc);
    if (g_document_hooks.title_changed) g_document_hooks.title_changed(doc);
    return status == LoadStatus::Loaded;
}

void CheckForExternalChanges(void (*activate)(TextDocument* doc)) {
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next) {
        if (!HasOwnFile(doc)) continue;
        int64_t time = FileTimeOf(doc->name);
        // Deleted files are not reported; each change is asked about once.
        if (time == 0 || time == doc->file_time || time == doc->seen_time) continue;
        // Recorded before asking, so a declined change is not asked about again until the file
        // changes once more.
        doc->seen_time = time;
        if (!Ask(FormatText(MessageText(1202), doc->name))) continue;
        if (activate) activate(doc);
        ReloadDocument(doc, false);
    }
}

int RecentlyReadCount() { return static_cast<int>(g_recently_read.size()); }
const char* RecentlyRead(int index) {
    // Index 0 is the oldest; an index out of range gives an empty string.
    return index >= 0 && index < RecentlyReadCount() ? g_recently_read[static_cast<size_t>(index)].c_str() : "";
}
