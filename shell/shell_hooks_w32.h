#pragma once
// Operations of later subsystems that the shell calls; each stays "not available yet"
// until its subsystem installs a routine.
#include <windows.h>

#include <string>
#include <vector>

// Frame messages 4024-5023 are the debugger thread's requests (debugger_message below).
inline constexpr UINT kMsgDebuggerFirst = 4024, kMsgDebuggerLast = 5023;

struct ShellHooks {
    bool (*open_file)(const char* name, bool maximize);  // open in an editor window, or activate
    bool (*go_to_prototype)(const char* prototype);      // frame command 3502
    bool (*any_document_open)();
    bool (*close_all_documents)();                       // asks to save; false when refused
    bool (*save_configuration)();                        // whole configuration, when saving is on
    void (*go_to_line)(int line);                        // in the current editor window, from 1
    // The file an editor window shows and its caret line; false for other windows.
    bool (*describe_window)(HWND child, char* path, int path_size, int* line);
    void (*show_changes_view)();  // the current document against its saved file, side by side
    // The debugger: start a run (a null program: the project's), attach to a process, its
    // frame messages 4024-5023, the Modules menu's command 400 + n, the end of a run.
    bool (*debug_program)(const char* program, const char* arguments);
    void (*debug_attach)(long process_id, long event_handle);
    LRESULT (*debugger_message)(UINT message, WPARAM wparam, LPARAM lparam);
    void (*debug_module)(int module);
    void (*stop_debugging)();
    // The project's breakpoints and the lines the editors mark for them: the marks from the
    // records (a project was opened), the records from the marks (before it is saved).
    void (*mark_breakpoint_lines)();
    void (*take_breakpoint_lines)();
};

extern ShellHooks g_shell_hooks;

// Reopens the files of the previous run at their places; lists those that failed.
struct OpenFileEntry;
void ReopenPreviousRun(const std::vector<OpenFileEntry>& entries, const char* exclusion_prefix);

// The open editor windows as entries for the configuration, in MDI order.
std::vector<OpenFileEntry> CollectOpenFiles();
