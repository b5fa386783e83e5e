/*
 * Splits each stream's bytes into lines, holding an unfinished line in that stream's partial
 * buffer until its LF arrives; lines from both streams go to one list in arrival order, and
 * FinishBuildOutput flushes what is left.
 */
#include "build/build_transcript.h"

size_t TakeBuildOutput(BuildTranscript* t, OutputStream stream, const char* bytes, size_t count) {
    std::string& partial = t->partial[static_cast<int>(stream)];
    if (stream == OutputStream::Error && count) t->any_error_output = true;
    size_t added = 0;
    for (size_t i = 0; i < count; ++i) {
        if (bytes[i] != '\n') {
            partial += bytes[i];
            continue;
        }
        // Only a CR right before the LF is dropped; a CR elsewhere stays in the line.
        if (!partial.empty() && partial.back() == '\r') partial.pop_back();
        t->lines.push_back(partial);
        partial.clear();
        ++added;
    }
    return added;
}

void FinishBuildOutput(BuildTranscript* t) {
    for (OutputStream s : {OutputStream::Error, OutputStream::Standard}) {
        std::string& partial = t->partial[static_cast<int>(s)];
        if (!partial.empty() && partial.back() == '\r') partial.pop_back();
        if (!partial.empty()) t->lines.push_back(partial);
        partial.clear();
    }
}
