/*
 * Builds the text of the profile report from the sample counters left in the debug image.
 * Functions of the executable's modules are gathered with their module, sorted by direct hits and
 * shown with their share of all direct hits. Modules and DLLs follow with their own totals. The
 * finished text is written to a file through ReplaceFileAtomically.
 */
#include "debugger/profile_report.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "cms/text_file.h"
#include "debugger/dll_lookup.h"

namespace {

constexpr int kRuleWidth = 80;

struct ModuleEntry {
    std::string name;
    uint32_t direct = 0;
};

// A hit function and the index of its module's entry in modules.
struct FunctionEntry {
    const DebugFunction* function;
    size_t module;
};

// Measures the formatted length first, then formats into a string of that size; va_copy keeps a
// second list because the first pass uses up args. A format error gives an empty piece.
void Append(std::string* text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string piece(static_cast<size_t>(std::max(n, 0)), '\0');
    vsnprintf(piece.data(), piece.size() + 1, format, again);
    va_end(again);
    *text += piece;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// Example: 3 of 12 gives 25.0; a zero total gives 0 instead of dividing.
double Percent(uint32_t part, uint64_t total) { return total ? 100.0 * part / static_cast<double>(total) : 0.0; }

}  // namespace

bool BuildProfileReport(const DebugImage& image, const ProfileFacts& facts, std::string* text) {
    std::vector<ModuleEntry> modules;
    std::vector<FunctionEntry> functions;
    uint64_t total_direct = 0;
    // Modules are numbered from 1 to highest_module.
    for (int i = 1; i <= image.highest_module; ++i) {
        const DebugModule& m = image.modules[i];
        if (m.in_dll) continue;  // only the executable's own code is profiled by function
        bool listed = false;
        for (const DebugFunction* f = m.functions; f; f = f->next) {
            if (f->samples_on_top + f->samples_as_caller == 0) continue;
            // A module is listed once, when its first hit function is found, under its lowercased
            // source file or else its name.
            if (!listed) modules.push_back({Lower(m.source_file.empty() ? m.name : m.source_file), 0});
            listed = true;
            functions.push_back({f, modules.size() - 1});
            modules.back().direct += f->samples_on_top;
            total_direct += f->samples_on_top;
        }
    }
    // No hit function means no report.
    if (modules.empty()) return false;

    std::string rule(kRuleWidth, '=');
    text->clear();
    Append(text, "Morla profiler.\nCommand: \"%s\"\nGenerated %s\n", facts.command.c_str(), facts.date.c_str());
    *text += rule;
    Append(text, "\n%-30s|%11s|%10s|   %%", "Function name", "Direct hits", "Child Hits");
    *text += "\n" + rule + "\n";
    // The stable sort keeps module order among functions with equal direct hits.
    std::stable_sort(functions.begin(), functions.end(), [](const FunctionEntry& a, const FunctionEntry& b) {
        return a.function->samples_on_top > b.function->samples_on_top;
    });
    for (const FunctionEntry& e : functions)
        Append(text, "%-30s|%11u|%10u| %5.2f %s\n", e.function->name.c_str(), e.function->samples_on_top,
               e.function->samples_as_caller, Percent(e.function->samples_on_top, total_direct),
               modules[e.module].name.c_str());

    // The module section appears only when more than one module was hit.
    if (modules.size() > 1) {
        *text += "\nSorted by modules\n";
        std::vector<ModuleEntry> by_hits = modules;
        std::stable_sort(by_hits.begin(), by_hits.end(), [](const ModuleEntry& a, const ModuleEntry& b) { return a.direct > b.direct; });
        for (const ModuleEntry& m : by_hits) Append(text, "%-30s|%11u|\n", m.name.c_str(), m.direct);
    }

    std::vector<const LoadedDll*> dlls;
    uint64_t dll_total = 0;
    for (const LoadedDll* d = image.dlls; d; d = d->next)
        if (d->samples) {
            dlls.push_back(d);
            dll_total += d->samples;
        }
    if (!dlls.empty()) {
        // A DLL's share is of all DLL samples, not of the function hits.
        Append(text, "\n%-30s %11s| %5s \n", "Dlls", "Hits", "%");
        std::stable_sort(dlls.begin(), dlls.end(), [](const LoadedDll* a, const LoadedDll* b) { return a->samples > b->samples; });
        for (const LoadedDll* d : dlls)
            Append(text, "%-30s %11u| %5.2f \n", DllShortName(*d).c_str(), d->samples, Percent(d->samples, dll_total));
    }
    Append(text, "\n\n%-30s %11u\n", "Total profiler stops:", facts.stops);
    Append(text, "%-30s %11llu\n", "Total direct module hits:", static_cast<unsigned long long>(total_direct));
    return true;
}

bool WriteProfileReport(const std::string& path, const std::string& text, std::string* error) {
    return ReplaceFileAtomically(path, text, *error);
}
