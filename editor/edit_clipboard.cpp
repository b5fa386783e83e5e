/*
 * Keeps one process-wide clipboard string and moves text between it and a cursor's selection or
 * caret. Copy reads the ordered selection through SelectionRange and TextBetween. Delete and paste
 * each wrap their one DeleteRange or InsertTextAt call in JournalBegin and JournalEnd, so the edit
 * forms a single journal step. Cut deletes only after the copy succeeded. The clipboard can also
 * be written to a file with CRLF line ends through the SafeFile open, write and commit sequence.
 */
#include "editor/edit_clipboard.h"

#include "editor/edit_text.h"
#include "editor/safe_file.h"
#include "editor/undo_journal.h"
#include "shell/command_ids.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

std::string g_clipboard;

}  // namespace

const std::string& ClipboardText() { return g_clipboard; }
void SetClipboardText(std::string text) { g_clipboard = std::move(text); }

bool CopySelection(const EditCursor* c) {
    TextPosition from, to;
    if (!SelectionRange(c, &from, &to)) return false;
    g_clipboard = TextBetween(c->doc, from, to);
    return true;
}

bool DeleteSelection(EditCursor* c) {
    TextPosition from, to;
    if (!SelectionRange(c, &from, &to)) {
        DropSelection(c);
        return false;
    }
    JournalBegin(c, kCmdCut);
    // The caret is put at the range start first, so the delete fix-up leaves it on the join.
    c->caret = from;
    bool ok = DeleteRange(c->doc, from, to, nullptr);
    JournalEnd();
    DropSelection(c);
    return ok;
}

bool CutSelection(EditCursor* c) { return CopySelection(c) && DeleteSelection(c); }

bool PasteClipboard(EditCursor* c) {
    DropSelection(c);
    // The selection is dropped even when nothing is pasted, for example when the clipboard is
    // empty or a line would grow too long.
    if (g_clipboard.empty() || !InsertionFits(c->doc, c->caret, g_clipboard)) return false;
    JournalBegin(c, kCmdPaste);
    bool ok = InsertTextAt(c->doc, c->caret, g_clipboard.data(), static_cast<int>(g_clipboard.size()), &c->caret);
    JournalEnd();
    return ok;
}

bool WriteClipboardToFile(const char* name) {
    if (g_clipboard.empty()) {
        ShowStatus(MessageText(4566), StatusColour::Red);
        return false;
    }
    std::string bytes;
    for (char c : g_clipboard) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    // Example: "a\nb" is written as "a\r\nb\r\n"; text that already ends in LF gets no extra line
    // end.
    if (g_clipboard.back() != '\n') bytes += "\r\n";
    SafeFile f;
    if (!OpenSafeFile(&f, name)) return false;
    if (!WriteSafeFile(&f, bytes.data(), bytes.size())) {
        AbandonSafeFile(&f);
        return false;
    }
    return CommitSafeFile(&f);
}
