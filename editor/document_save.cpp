// Writing documents back: save, save all, save as, backups and the time-stamp line.
#include <cstring>
#include <ctime>
#include <string>

#include "editor/block_alloc.h"
#include "editor/disk_name.h"
#include "editor/line_reader.h"
#include "editor/safe_file.h"
#include "editor/text_document.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

// Lines go through one transfer buffer, written out whenever the next line would not fit.
struct Transfer {
    SafeFile file;
    char* buffer = nullptr;
    size_t fill = 0;
};

bool Flush(Transfer* t) {
    bool ok = WriteSafeFile(&t->file, t->buffer, t->fill);
    // The fill is reset even when the write fails.
    t->fill = 0;
    return ok;
}

bool Append(Transfer* t, const char* text, size_t n) {
    // Each line needs n + 2 bytes with its CR LF. A line that does not fit behind the current fill
    // flushes first; one longer than the whole buffer then bypasses it in two writes. With a
    // 4096-byte buffer and fill 4000, a 200-byte line flushes and lands at 0.
    if (t->fill + n + 2 > kTransferBufferSize && !Flush(t)) return false;
    if (n + 2 > kTransferBufferSize) return WriteSafeFile(&t->file, text, n) && WriteSafeFile(&t->file, "\r\n", 2);
    std::memcpy(t->buffer + t->fill, text, n);
    t->buffer[t->fill + n] = '\r';
    t->buffer[t->fill + n + 1] = '\n';
    t->fill += n + 2;
    return true;
}

// Writes every line with CR LF; `trim` first removes trailing blanks and tabs from the
// lines themselves.
bool WriteLines(TextDocument* doc, const char* name, bool trim, const std::string& backup) {
    Transfer t;
    if (!OpenSafeFile(&t.file, name)) return false;
    t.buffer = static_cast<char*>(AllocateBlock(kTransferBufferSize));
    // Without a buffer the loop and the final Flush are skipped, so the file is abandoned.
    bool ok = t.buffer != nullptr;
    for (TextLine* line = FirstLine(doc); ok && line; line = NextLine(doc, line)) {
        if (trim) {
            int n = line->length;
            while (n > 0 && (line->text[n - 1] == ' ' || line->text[n - 1] == '\t')) line->text[--n] = 0;
            line->length = static_cast<int16_t>(n);
        }
        ok = Append(&t, line->text, static_cast<size_t>(line->length));
    }
    ok = ok && Flush(&t);
    ReleaseBlock(t.buffer);
    if (!ok) {
        AbandonSafeFile(&t.file);
        return false;
    }
    // Save passes an empty backup name when backups are off.
    return CommitSafeFile(&t.file, backup);
}

bool WriteAndStamp(TextDocument* doc, const char* name, const std::string& backup) {
    if (!WriteLines(doc, name, true, backup)) return false;
    doc->file_time = FileTimeOf(name);
    // Trimming may have shortened the caret's line: a caret at column 10 on "abc" followed by
    // seven blanks ends at 3. The head line is left alone.
    if (doc->caret_line != doc->lines && doc->caret_column > doc->caret_line->length)
        doc->caret_column = static_cast<uint16_t>(doc->caret_line->length);
    return true;
}

// Another program wrote the file since it was read or written here: overwriting it loses that.
bool ChangedOnDisk(const TextDocument* doc, const std::string& file) {
    int64_t time = FileTimeOf(file.c_str());
    // A file that is gone or has no readable time is not treated as changed.
    return time != 0 && time != doc->file_time;
}

void UpdateTimeStamp(TextDocument* doc) {
    if (!g_document_hooks.find_time_stamp_line) return;
    TextLine* line = g_document_hooks.find_time_stamp_line(doc);
    const char* prefix = MessageText(3999);
    // Only a line beginning with message 3999 is stamped.
    if (!line || std::strncmp(line->text, prefix, std::strlen(prefix)) != 0) return;
    doc->flags |= kDocTimeStamp;
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; the line goes by address
    // since stamping may replace it.
    StampTimeLine(doc, &line, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec);
}

bool Save(TextDocument* doc, bool check_disk) {
    if (doc->flags & kDocUnreadable) {
        ShowError(FormatText("%s could not be read: it is not saved over.\nSave the text under another name.", doc->name));
        return false;
    }
    if (doc->flags & kDocIncomplete) {
        if (!AskId(4551)) return false;
        // Once the user agrees, the flag is dropped even if the write below fails.
        doc->flags &= static_cast<uint16_t>(~kDocIncomplete);
    }
    std::string report;
    if ((doc->flags & kDocCSource) && (g_editor_flags & kEditorCheckBeforeSave) && g_document_hooks.check_braces &&
        !g_document_hooks.check_braces(doc, &report) && !Ask(FormatText(MessageText(290), report.c_str())))
        return false;
    std::string target = OnDiskName(doc->name);
    if (check_disk && ChangedOnDisk(doc, target) &&
        !Ask(FormatText("%s has been changed by another program since it was read.\nOverwrite it?", doc->name)))
        return false;
    // The backup is named after the file as it is on disk, so that it replaces an older one.
    std::string backup = (g_editor_flags & kEditorKeepBackup) ? OnDiskName(BackupName(target)) : std::string();
    // The stamp goes in before writing, so the saved file carries it.
    UpdateTimeStamp(doc);
    bool ok = WriteAndStamp(doc, target.c_str(), backup);
    if (ok) {
        doc->flags &= static_cast<uint16_t>(~kDocModified);
        // seen_time follows file_time so CheckForExternalChanges does not ask about this program's
        // own write.
        doc->seen_time = doc->file_time;
    }
    if (g_document_hooks.title_changed) g_document_hooks.title_changed(doc);
    return ok;
}

}  // namespace

std::string BackupName(const std::string& name) {
    size_t component = name.find_last_of("\\/");
    size_t dot = name.rfind('.');
    // No dot, or a dot only in a directory name: "dir.x\\README" gives "dir.x\\README.~".
    // Otherwise the extension is cut to two characters: "main.cpp" gives "main.~cp".
    if (dot == std::string::npos || (component != std::string::npos && dot < component)) return name + ".~";
    return name.substr(0, dot) + ".~" + name.substr(dot + 1, 2);
}

bool StampTimeLine(TextDocument* doc, TextLine** line, int year, int month, int day, int hour, int minute,
                   int second) {
    std::string text((*line)->text, static_cast<size_t>((*line)->length));
    size_t mark = text.find("$D");
    size_t colon = mark == std::string::npos ? mark : text.find(':', mark);
    // Each search starts from the previous find, so the field lies between the first ':' after
    // "$D" and the next '$'.
    size_t dollar = colon == std::string::npos ? colon : text.find('$', colon);
    if (dollar == std::string::npos) return false;
    std::string stamp = FormatText(MessageText(4078), year, month, day, hour, minute, second);
    // For "$Date: xx$" the colon is at 5 and the '$' at 9, giving a field of 3; a shorter stamp is
    // padded with blanks to fill it.
    size_t field = dollar - colon - 1;
    if (stamp.size() < field) stamp.append(field - stamp.size(), ' ');
    text.replace(colon + 1, field, stamp);  // a field too short for the time grows
    TextLine* fresh = ReplaceLineText(doc, *line, text.data(), static_cast<int>(text.size()));
    // On failure *line is left as it was.
    if (!fresh) return false;
    *line = fresh;
    return true;
}

bool WriteDocument(TextDocument* doc, const char* name) { return WriteAndStamp(doc, name, std::string()); }

bool WriteDocumentCopy(const TextDocument* doc, const char* name) {
    // With trim false WriteLines only reads the lines, so the copy leaves the document unchanged
    // and keeps no backup.
    return WriteLines(const_cast<TextDocument*>(doc), name, false, std::string());
}

bool SaveDocument(TextDocument* doc) { return IsModified(doc) ? Save(doc, true) : true; }

bool SaveAllModified(std::vector<std::string>* not_saved) {
    bool all = true;
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next) {
        if (!IsModified(doc) || (doc->flags & kDocInternal)) continue;
        // A document without its own file, or one whose save fails, is counted as not saved.
        if (HasOwnFile(doc) && SaveDocument(doc)) continue;
        all = false;
        if (not_saved) not_saved->emplace_back(doc->name);
    }
    return all;
}

bool SaveDocumentAs(TextDocument* doc, const char* name) {
    TextDocument* other = FindDocument(name, false);
    if (other && other != doc) {
        Inform(MessageText(4000));
        return false;
    }
    if (!RenameDocument(doc, name)) return false;
    // Marked modified, which a successful Save clears again, so a failed write leaves it counted
    // as unsaved; the disk check is skipped because file_time belongs to the old name.
    doc->flags = static_cast<uint16_t>((doc->flags | kDocModified) & ~(kDocInternal | kDocUnreadable));
    return Save(doc, false);
}
