/*
 * Runs each subsystem's Win32 installer in one fixed order, with the editor linked to the shell
 * right after the editor installs. FinishSubsystemStartup has one later step: entering the
 * reopened project.
 */
#include "shell/subsystems_w32.h"

#include "analysis/analysis_commands_w32.h"
#include "analysis/document_scan.h"
#include "build/build_run_w32.h"
#include "config/config_sheet_w32.h"
#include "config/keyboard_w32.h"
#include "editor/shell_links_w32.h"
#include "shell/program_commands_w32.h"
#include "shell/shell_commands_w32.h"
#include "shell/shell_hooks_w32.h"

// One line per subsystem: declare its installer and call it below.

void InstallEditor();
void InstallProjects();
void InstallCms();
void InstallGrep();
void InstallBinaryTools();
void InstallDebugger();
void EnterReopenedProject();

void InstallSubsystems() {
    InstallAnalysisHooks();
    InstallAnalysisCommands();
    InstallEditor();
    LinkEditorToShell();
    InstallProjects();
    InstallCms();
    InstallGrep();
    InstallBinaryTools();
    InstallDebugger();
    InstallShellCommands();
    InstallProgramCommands();
    InstallHelpCommands();
    InstallConfigurationSheet();
    InstallKeyboardDialog();
    // This copies whatever the shell's go-to-line hook holds once every installer above has run,
    // so the build runner's pointer does not follow later changes to the hook.
    g_build_go_to_line = g_shell_hooks.go_to_line;
}

void FinishSubsystemStartup() { EnterReopenedProject(); }
