/*
 * Binds the analysis commands into the shell: it hooks the current project's include directories
 * and cross-reference file into the shared source settings, registers the windows of the file plot
 * and the function tree, and ties each command id to its handler. Both hooks look up the current
 * project at each call, so they follow a project opened after installation.
 * InstallAnalysisCommands has to run before any of these commands can be dispatched.
 */
#include "analysis/analysis_commands_w32.h"
#include "analysis/document_scan.h"
#include "analysis/xrf_lookup.h"
#include "project/current_project.h"
#include "shell/dispatch.h"
#include "shell/settings_w32.h"

namespace {

// IncludeFlags with the project's Includes (';'-separated), or the compiler's path.
IncludeSearch IncludeSearchOfSettings() {
    IncludeSearch s;
    // Bit 1 of the configured flags enables the search for quoted includes and bit 2 the search
    // for angled ones.
    s.quoted = g_config.include_flags & 1;
    s.angled = g_config.include_flags & 2;
    const Project* p = CurrentProject();
    // A project with its own non-empty Includes list replaces the configured path as a whole; the
    // two lists are never merged.
    const std::string& list = p && !p->includes.empty() ? p->includes : g_config.include_path;
    // Splits on ';' and drops empty pieces, so "a;;b;" gives "a" and "b". An empty list ends after
    // one pass with no directories, because start becomes 1, which is more than its size of 0.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) s.directories.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return s;
}

std::string XrefFileOfProject(const char* document_path) {
    const Project* p = CurrentProject();
    // With no project open, the empty path is returned.
    return p ? XrefFileFor(p->make.make_dir, document_path) : std::string();
}

}  // namespace

void InstallAnalysisCommands() {
    // Both hooks are stored as function pointers.
    g_source_settings.include_search = IncludeSearchOfSettings;
    g_source_settings.xref_file = XrefFileOfProject;
    RegisterMetricsPlotClass();
    RegisterFunctionTreeClass();
    SetCommandHandler(kCmdFunctionList, FunctionListCommand);
    SetCommandHandler(kCmdGoToLineOrFunction, GoToLineOrFunctionCommand);
    SetCommandHandler(kCmdNextFunction, NextFunctionCommand);
    SetCommandHandler(kCmdPreviousFunction, PreviousFunctionCommand);
    SetCommandHandler(kCmdGlobals, GlobalsCommand);
    SetCommandHandler(kCmdFileMetrics, FileMetricsCommand);
    SetCommandHandler(kCmdFunctionMetrics, FunctionMetricsCommand);
    SetCommandHandler(kCmdPrototypes, PrototypesCommand);
    SetCommandHandler(kCmdStringTable, StringTableCommand);
    SetCommandHandler(kCmdFunctionTree, FunctionTreeCommand);
    SetCommandHandler(kCmdUsage, UsageCommand);
    SetCommandHandler(kCmdXrefReport, XrefReportCommand);
    SetCommandHandler(kCmdStructureList, StructureListCommand);
    SetCommandHandler(kCmdStructureUsage, StructureUsageCommand);
    SetCommandHandler(kCmdFindFunction, FindFunctionCommand);
    SetCommandHandler(kCmdLocals, LocalsCommand);
    SetCommandHandler(kCmdCommonSymbols, CommonSymbolsCommand);
    SetCommandHandler(kCmdCopyFunction, CopyFunctionCommand);
    SetCommandHandler(kCmdAudit, AuditCommand);
    SetCommandHandler(kCmdFunctionDescription, FunctionDescriptionCommand);
    SetCommandHandler(kCmdFileDescription, FileDescriptionCommand);
    SetCommandHandler(kCmdTimeStamp, TimeStampCommand);
    SetCommandHandler(kCmdCmsFunctionHistory, FunctionHistoryCommand);
}
