/*
 * Splits each text at line feeds, so a trailing feed adds one empty line.
 */
#include "debugger/debug_log.h"

namespace {

void AddLine(DebugLog* log, std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // At 301 lines, dropping 100 leaves 201, and the push makes 202.
    if (log->lines.size() > kLogHighWater) log->lines.erase(log->lines.begin(), log->lines.begin() + kLogDropped);
    log->lines.push_back(std::move(line));
    ++log->added;
}

}  // namespace

void AddToLog(DebugLog* log, const std::string& text) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            AddLine(log, text.substr(start));
            return;
        }
        AddLine(log, text.substr(start, end - start));
        start = end + 1;
    }
}
