/*
 * Formats the text rows of the program information pages and the function information box from the
 * debug session, its image, and the lists passed in. Most rows come from Format, a printf into a
 * fixed buffer. AddLines splits multi-line text into rows. Module and DLL rows follow the image's
 * module table and DLL list in their order.
 */
#include "debugger/program_info.h"

#include <cstdarg>
#include <cstdio>

#include "debugger/dll_lookup.h"

namespace {

std::string Format(const char* format, ...) {
    // Longer results are cut to fit the 1024-byte buffer.
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void AddLines(std::vector<std::string>* lines, const std::string& text) {
    size_t from = 0;
    // Example: "a\nb\n" gives "a" and "b"; a final newline adds no empty row, and empty text adds
    // none.
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) lines->push_back(text.substr(from, nl - from));
    if (from < text.size()) lines->push_back(text.substr(from));
}

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

}  // namespace

std::vector<std::string> ExecutablePage(const DebugSession& s) {
    std::vector<std::string> lines;
    const ImageFacts& f = s.image.facts;
    // Its trailing newline ends the first two rows without adding an empty third.
    AddLines(&lines, Format("%s %s\nCode start 0x%x Code end 0x%x Code size %d\n", s.program.c_str(), s.arguments.c_str(),
                            f.code_start, f.code_end, static_cast<int>(f.code_end - f.code_start)));
    // An out-of-range current module shows an empty name.
    std::string current = s.current_module > 0 && s.current_module <= s.image.highest_module
                              ? s.image.modules[static_cast<size_t>(s.current_module)].source_file
                              : std::string();
    AddLines(&lines, Format("Data start 0x%x data end 0x%x, Data size %d", f.data_start, f.data_end,
                            static_cast<int>(f.data_end - f.data_start)) + Format("\nCurrent module: %s", current.c_str()));
    lines.push_back(Format("%-20s %10s %10s %7s %4s", "Name", "Start", "End", "Size", "Functions"));
    for (int i = 1; i <= s.image.highest_module; ++i) {
        const DebugModule& m = s.image.modules[static_cast<size_t>(i)];
        // Modules of DLLs are left out; the Dlls page lists the DLLs.
        if (m.in_dll) continue;
        lines.push_back(Format("%-20s 0x%08x 0x%08x %7d %8d", BaseName(m.source_file.empty() ? m.name : m.source_file).c_str(),
                               m.code_start, m.code_end, static_cast<int>(m.code_end - m.code_start), m.function_count));
    }
    return lines;
}

std::vector<std::string> DllsPage(const DebugImage& image) {
    std::vector<std::string> lines = {Format("%-20s %10s %10s %7s %4s", "Name", "Start", "End", "Size", "Modules")};
    for (const LoadedDll* d = image.dlls; d; d = d->next)
        lines.push_back(Format("%-20s 0x%8x 0x%8x %7d %4d", DllShortName(*d).c_str(), d->facts.code_start, d->facts.code_end,
                               static_cast<int>(d->facts.code_end - d->facts.code_start), static_cast<int>(d->modules_added)));
    return lines;
}

std::vector<std::string> ThreadsPage(uint32_t main_thread, const std::vector<ThreadShown>& threads,
                                     const std::vector<ChildShown>& children) {
    // Row 0 is the main thread and each following row is one thread in the given order; the
    // Threads page maps a selected row back by that order.
    std::vector<std::string> lines = {Format("Main thread: %d", static_cast<int>(main_thread))};
    for (const ThreadShown& t : threads)
        lines.push_back(Format("[Thread id: %4d] LocalBase: 0x%8x %s", static_cast<int>(t.id), t.local_base,
                               t.stopped ? "Stopped" : "Running"));
    lines.push_back("Child processes:");
    for (const ChildShown& c : children)
        lines.push_back(Format("[Process id %4d] Main thread %4d, %s", static_cast<int>(c.process_id),
                               static_cast<int>(c.main_thread_id), c.finished ? "Finished" : "Running"));
    return lines;
}

std::string WindowsHeader() { return Format("%-10s %-15s left top right bottom", "HWND", "Class name"); }

std::string WindowRow(uint32_t handle, const std::string& class_name, int left, int top, int right, int bottom) {
    return Format("0x%08x %-15s %4d,%4d,%4d,%4d", handle, class_name.c_str(), left, top, right, bottom);
}

std::string FunctionInformation(const DebugImage& image, uint32_t address) {
    int m = ModuleByAddress(image, address);
    const DebugModule* module = m ? &image.modules[static_cast<size_t>(m)] : nullptr;
    const DebugFunction* f = module ? FunctionByAddress(*module, address) : nullptr;
    // The import stub's name is looked up only when no function holds the address.
    const char* stub = f ? nullptr : ImportNameByStub(image, address);
    const char* source = f && !module->source_file.empty() ? module->source_file.c_str() : "unknown";
    // A found function shows its start address; otherwise the address asked for is shown.
    return Format("Procedure %s, address 0x%x\nModule %s", f ? f->name.c_str() : stub ? stub : "unknown", f ? f->start : address,
                  source);
}
