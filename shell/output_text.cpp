// Text that other programs (the compiler, make) send to the output window in pieces.
#include <cstring>

#include "editor/safe_file.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/output_model.h"
#include "shell/report.h"

namespace {

// A compiler command line starts with the driver's path: keep only its arguments.
void DropCompilerCommand(std::string* line) {
    // Only the text before the first blank is tested, so a driver path that itself holds a blank
    // is kept whole. For "c:\bin\rmc.exe  -c a.c", the path, both blanks and "-c " are erased and
    // "a.c" stays.
    size_t blank = line->find(' ');
    if (blank == std::string::npos || blank < 7 || line->compare(blank - 7, 7, "rmc.exe") != 0) return;
    size_t rest = line->find_first_not_of(' ', blank);
    if (rest == std::string::npos) rest = line->size();
    if (line->compare(rest, 3, "-c ") == 0) rest += 3;
    line->erase(0, rest);
}

// The do-while adds one piece even for an empty line, so blank output lines stay in the list. A
// 320-character line gives pieces starting at 0, 150 and 300, the last one 20 characters long.
int AddInPieces(std::string line, std::vector<std::string>* lines) {
    DropCompilerCommand(&line);
    int added = 0;
    size_t at = 0;
    do {
        lines->push_back(line.substr(at, kOutputPieceLength));
        at += kOutputPieceLength;
        ++added;
    } while (at < line.size());
    return added;
}

}  // namespace

int TakeExternalText(std::string* pending, const char* text, std::vector<std::string>* lines) {
    // Once pending already holds the maximum, new text is refused whole and the overflow is
    // reported instead of appended.
    if (pending->size() >= kPendingTextMax) {
        ShowStatus("Overflow reading error message", StatusColour::Red);
        return 0;
    }
    // strnlen caps the copy at the room that is left, so pending never grows past kPendingTextMax,
    // and the rest of a longer text is dropped.
    pending->append(text, strnlen(text, kPendingTextMax - pending->size()));
    int added = 0;
    for (;;) {
        size_t lf = pending->find('\n');
        if (lf != std::string::npos) {
            std::string line = pending->substr(0, lf);
            pending->erase(0, lf + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            added += AddInPieces(line, lines);
        } else if (pending->size() > kPendingFlushLength) {
            added += AddInPieces(*pending, lines);
            pending->clear();
        } else {
            return added;
        }
    }
}

bool SaveOutputLines(const std::vector<std::string>& lines, const char* page, const char* file, std::time_t when) {
    if (lines.empty()) {
        ShowStatus("Nothing to print");
        return false;
    }
    SafeFile f;
    if (!OpenSafeFile(&f, file)) return false;
    std::string text = FormatText("Morla output window %s: %s", page, std::ctime(&when));
    for (const std::string& line : lines) text += line + "\n";
    if (!WriteSafeFile(&f, text.data(), text.size()) || !CommitSafeFile(&f)) {
        AbandonSafeFile(&f);
        return false;
    }
    ShowStatus(FormatText("%d lines written to %s", static_cast<int>(lines.size()), file));
    return true;
}

std::string DisplayableLine(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        unsigned char u = static_cast<unsigned char>(c);
        // Blanks fill to the next multiple of 8 counted in the output, so a tab after 3 kept
        // characters adds 5 blanks.
        if (c == '\t') out.append(8 - out.size() % 8, ' ');
        else if (u >= 0x20 && u != 0x7F) out += c;
    }
    return out;
}
