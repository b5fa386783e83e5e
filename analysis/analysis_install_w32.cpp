#include "analysis/analysis_commands_w32.h"
#include "shell/dispatch.h"

void InstallAnalysisCommands() {
    RegisterMetricsPlotClass();
    SetCommandHandler(kCmdFunctionList, FunctionListCommand);
    SetCommandHandler(kCmdGoToLineOrFunction, GoToLineOrFunctionCommand);
    SetCommandHandler(kCmdNextFunction, NextFunctionCommand);
    SetCommandHandler(kCmdPreviousFunction, PreviousFunctionCommand);
    SetCommandHandler(kCmdGlobals, GlobalsCommand);
    SetCommandHandler(kCmdFileMetrics, FileMetricsCommand);
    SetCommandHandler(kCmdFunctionMetrics, FunctionMetricsCommand);
    SetCommandHandler(kCmdPrototypes, PrototypesCommand);
    SetCommandHandler(kCmdStringTable, StringTableCommand);
}
