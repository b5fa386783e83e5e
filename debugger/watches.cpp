/*
 * Keeps the watch list and builds the locals view's lines. A text is evaluated through its first
 * extracted expression, and values are formatted one level deep, then flattened to one line. Each
 * watch records its address, size, type and leading bytes. At each stop RefreshWatches evaluates
 * the watch again and compares the new address and bytes with the recorded ones to set its changed
 * mark.
 */
#include "debugger/watches.h"

#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr int kWatchDepth = 1;

bool CurrentBytes(const ValueScope& scope, const DebugValue& v, std::vector<uint8_t>* bytes) {
    // Only the first kWatchBytesCompared bytes are kept, so a change further into a larger value
    // is not seen. A zero size returns false, so a value without bytes cannot be watched.
    uint32_t size = v.size < kWatchBytesCompared ? v.size : kWatchBytesCompared;
    bytes->assign(size, 0);
    return size && scope.Read(v.address, bytes->data(), size);
}

}  // namespace

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

bool EvaluateText(const ValueScope& scope, const std::string& text, DebugValue* value, bool* found) {
    // Only one expression is extracted; found is false when the text holds none.
    std::vector<TokenList> expressions = ExtractExpressions(text, 1, scope.Types());
    *found = !expressions.empty();
    return *found && EvaluateExpression(scope, expressions[0], value);
}

bool AddWatch(WatchList* list, const ValueScope& scope, const std::string& text) {
    DebugValue v;
    bool found = false;
    if (!EvaluateText(scope, text, &v, &found)) {
        ShowError(FormatText("Evaluation of %s failed", text.c_str()));
        return false;
    }
    if (v.in_register) {
        ShowError("Can't set watch for register variable");
        return false;
    }
    WatchEntry w;
    w.text = text;
    w.address = v.address;
    w.size = v.size;
    w.type = v.type;
    if (!CurrentBytes(scope, v, &w.bytes)) return false;  // nothing to watch
    // An existing watch with the same text is removed, and the new one goes to the front, so
    // adding a text again moves it to the top.
    for (size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i].text == text) {
            list->entries.erase(list->entries.begin() + static_cast<long>(i));
            break;
        }
    w.shown = OneLine(FormatValueLine(scope, v, kWatchDepth));
    list->entries.insert(list->entries.begin(), std::move(w));
    return true;
}

void DeleteWatch(WatchList* list, size_t index) {
    if (index < list->entries.size()) list->entries.erase(list->entries.begin() + static_cast<long>(index));
}

void RefreshWatches(WatchList* list, const ValueScope& scope) {
    for (WatchEntry& w : list->entries) {
        DebugValue v;
        bool found = false;
        std::vector<uint8_t> bytes;
        if (!EvaluateText(scope, w.text, &v, &found) || v.in_register || !CurrentBytes(scope, v, &bytes)) {
            std::string shown = w.text + " = <evaluation failed>";
            // A failing watch is marked changed only at its first failed stop, because later stops
            // build the same line. Clearing bytes makes the next successful evaluation compare
            // unequal, so the watch shows as changed.
            w.changed = shown != w.shown;
            w.shown = shown;
            w.bytes.clear();
            continue;
        }
        w.changed = v.address != w.address || bytes != w.bytes;
        w.address = v.address;
        w.size = v.size;
        w.type = v.type;
        w.bytes = std::move(bytes);
        w.shown = OneLine(FormatValueLine(scope, v, kWatchDepth));
    }
}

std::vector<std::string> LocalsRows(const ValueScope& scope, bool innermost) {
    std::vector<std::string> rows;
    const DebugFunction* f = scope.function;
    // At the innermost frame, while eip is still below debug_start, the locals are not shown yet.
    if (!f || (innermost && scope.registers.eip < f->debug_start)) return rows;
    for (const DebugLocal& local : f->locals) {
        DebugValue v;
        // Each local is evaluated as a single identifier token in the scope.
        TokenList name{{TokenKind::Identifier, local.name}};
        if (EvaluateExpression(scope, name, &v)) rows.push_back(OneLine(FormatValueLine(scope, v, kWatchDepth)));
        else rows.push_back(local.name + " = <evaluation failed>");
    }
    return rows;
}
