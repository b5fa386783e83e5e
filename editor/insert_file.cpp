/*
 * Reads a whole file line by line into one string, then inserts it into the caret's document as
 * one journal step, moving the caret to the last inserted line and marking the document incomplete
 * when lines were cut.
 */
#include "editor/insert_file.h"

#include <string>

#include "editor/disk_name.h"
#include "editor/edit_text.h"
#include "editor/line_reader.h"
#include "editor/undo_journal.h"
#include "shell/command_ids.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

bool InsertFileAtCaret(EditCursor* c, const char* name) {
    LineReader reader;
    if (!OpenLineReader(&reader, OnDiskName(name).c_str())) {
        FileNotFound(name);
        return false;
    }
    std::string text;
    int count = 0;
    const char* line;
    int length;
    while (ReadLine(&reader, &line, &length)) {
        // Every line, the last included, gets a newline, so lines a and b become "a\nb\n".
        text.append(line, static_cast<size_t>(length)) += '\n';
        ++count;
    }
    bool failed = reader.failed;
    int cut = reader.cut_lines;
    CloseLineReader(&reader);
    if (failed) {
        ShowErrorId(141);
        return false;
    }
    TextDocument* doc = c->doc;
    // Otherwise the text goes in near column 0 of the line after the caret's.
    TextPosition after = IsHead(doc, c->caret) ? c->caret : PositionNear(doc, c->caret, c->caret.number + 1, 0);
    JournalBegin(c, kCmdInsertFile);
    TextPosition end;
    bool ok = InsertTextAt(doc, after, text.data(), static_cast<int>(text.size()), &end);
    JournalEnd();
    if (!ok) return false;
    // end lies past the final newline, so the line before it is the last one inserted.
    if (count > 0) c->caret = PositionNear(doc, end, end.number - 1, 0);
    if (cut) {
        doc->flags |= kDocIncomplete;
        ReportCutLines(name, cut);
    }
    ShowStatus(FormatText(MessageText(4388), count));
    doc->flags &= static_cast<uint16_t>(~kDocFileInserted);
    if (g_document_hooks.rebuild_symbols) g_document_hooks.rebuild_symbols(doc);
    return true;
}
