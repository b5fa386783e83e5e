#pragma once
// The watch list and the locals of a frame. A watch keeps the address, type and bytes of
// its expression as last seen; at each stop it is evaluated again, and a new address or
// changed bytes mark it changed so that the window can make it stand out.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/expression.h"

inline constexpr uint32_t kWatchBytesCompared = 1024;

struct WatchEntry {
    std::string text;  // the expression as typed
    uint32_t address = 0, size = 0, type = 0;
    std::vector<uint8_t> bytes;  // at most kWatchBytesCompared
    std::string shown;           // its line as last formatted
    bool changed = false;
};

struct WatchList {
    std::vector<WatchEntry> entries;  // newest first
};

// Adds (or replaces) the watch of a text; false after "Evaluation of %s failed" or "Can't
// set watch for register variable", or when the value has no bytes.
bool AddWatch(WatchList* list, const ValueScope& scope, const std::string& text);
void DeleteWatch(WatchList* list, size_t index);
// At a stop: every watch evaluated again and its line rebuilt.
void RefreshWatches(WatchList* list, const ValueScope& scope);

// The first expression of a text, evaluated; false when the text holds none or it fails
// (`found` tells which).
bool EvaluateText(const ValueScope& scope, const std::string& text, DebugValue* value, bool* found);

// The locals view: one line per local of the scope's function (empty before its prologue
// has run at the innermost frame).
std::vector<std::string> LocalsRows(const ValueScope& scope, bool innermost);
// Newlines of a value's text turned into blanks, for one list line.
std::string OneLine(std::string text);
