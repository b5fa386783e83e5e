// The debugger in the program's window: the commands of a run, the source windows that
// show the current line and the breakpoint lines, the Debug and Modules menus, and the
// frame messages by which the debugger thread asks for all of this.
#include <windows.h>
#include <commdlg.h>

#include <map>
#include <string>

#include "debugger/breakpoint_lines_w32.h"
#include "debugger/debug_engine_w32.h"
#include "debugger/debug_views_w32.h"
#include "debugger/debug_windows_w32.h"
#include "debugger/value_windows_w32.h"
#include "editor/bookmarks.h"
#include "editor/edit_window_w32.h"
#include "project/current_project.h"
#include "project/project.h"
#include "shell/app_state_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "shell/shell_hooks_w32.h"

namespace {

// Each 18th module row gets MF_MENUBARBREAK. Since "Info" counts as 1, the first column holds Info
// plus 17 modules, and the module appended with shown == 18 opens the second column.
constexpr int kModulesPerColumn = 18;

// A row of kDebugItems. The rows are appended in array order, and a null label becomes an
// MF_SEPARATOR.
struct MenuItemRow {
    uint16_t command;  // with a null label: a separator
    const char* label;
};

// Created in EnterDebuggingState, and removed and destroyed in LeaveDebuggingState. They are null
// outside the debugging state, and RebuildModulesMenu does nothing while the Modules popup is
// null.
HMENU g_debug_popup = nullptr, g_modules_popup = nullptr;
// True only while StartRun is inside StartDebugThread; Go checks it so that Go during a start in
// progress starts nothing.
bool g_starting = false;  // a start is on its way: Go waits for the run
// Set by StartRun and Attach; RestartCommand copies it before StopDebugging and starts the copy
// again.
DebugStart g_last_start;  // what Restart starts again

// An empty path is false without asking the file system.
bool Exists(const std::string& path) { return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Example: "C:\\a\\b.exe" gives "C:\\a", and "b.exe" with no separator gives ".".
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Returns the path unchanged when GetFullPathNameA fails (0) or needs a buffer larger than
// MAX_PATH.
std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n && n < sizeof full ? std::string(full) : path;
}

// Sources the user showed for this run, by the name the debug information gives; an
// empty path when the user gave up on one (not asked again).
std::map<std::string, std::string> g_shown_sources;

// With no separator, find_last_of gives npos and npos + 1 wraps to 0, so "a.c" stays "a.c" while
// "src\\a.c" gives "a.c".
std::string BaseName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// Where a module's source file is: as recorded, beside the program, in the project's
// directories, where the user showed it.
std::string SourcePath(const DebugSession& s, const DebugModule& m) {
    if (m.source_file.empty()) return "";
    // The recorded path wins when it exists, turned into a full path.
    if (Exists(m.source_file)) return FullPath(m.source_file);
    auto shown = g_shown_sources.find(m.source_file);
    // A remembered answer is returned as it is. An empty one means the user gave up, and
    // ShowSource then does not ask again because the map already holds the name.
    if (shown != g_shown_sources.end()) return shown->second;
    std::string name = BaseName(m.source_file);
    // Only the base name is searched: the program's directory and the session's directory first,
    // then the project's sources, project and debug directories. The first existing file wins.
    std::vector<std::string> places = {DirectoryOf(s.program), s.directory};
    if (const Project* p = CurrentProject()) places.insert(places.end(), {p->sources_dir, p->project_path, p->dbg_dir});
    for (const std::string& dir : places)
        if (!dir.empty() && Exists(dir + "\\" + name)) return FullPath(dir + "\\" + name);
    return "";
}

// Module indexes start at 1, so 0 and anything above highest_module give null.
const DebugModule* ModuleAt(const DebugSession& s, int index) {
    return index > 0 && index <= s.image.highest_module ? &s.image.modules[index] : nullptr;
}

// The first view whose document name matches case-insensitively.
EditWindow* ViewOfDocument(const char* path) {
    for (EditWindow* v = FirstView(); v; v = v->next)
        if (SameTextNoCase(v->cursor.doc->name, path)) return v;
    return nullptr;
}

// The user is asked once a run where a source file is.
std::string AskForSource(const std::string& recorded) {
    std::string name = BaseName(recorded);
    // Pairs of description and pattern, each ended by an embedded NUL. c_str adds the final NUL
    // that ends the list, so "a.c" gives "a.c\0a.c\0All\0*.*\0" plus the terminator.
    std::string filter = name + '\0' + name + '\0' + "All" + '\0' + "*.*" + '\0';
    std::string title = FormatText("Where is %s?", name.c_str());
    char file[MAX_PATH] = "";
    // The dialog opens with the base name already in the file field.
    lstrcpynA(file, name.c_str(), sizeof file);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_app->frame;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    // OFN_NOCHANGEDIR leaves the process's current directory where it was after the dialog.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    std::string path = GetOpenFileNameA(&ofn) ? FullPath(file) : std::string();
    // The answer is stored even when the dialog is cancelled (empty path). This is what stops a
    // second question this run; StopDebugging clears the map.
    g_shown_sources[recorded] = path;
    return path;
}

// Opens the module's source in an editor window (or activates it); null when not found.
EditWindow* ShowSource(int module) {
    DebugSession* s = Session();
    const DebugModule* m = s ? ModuleAt(*s, module) : nullptr;
    std::string path = m ? SourcePath(*s, *m) : "";
    // The user is asked only when the search failed, the module records a source name, and no
    // earlier answer exists for that name.
    if (path.empty() && m && !m->source_file.empty() && !g_shown_sources.count(m->source_file)) path = AskForSource(m->source_file);
    if (path.empty() || !OpenEditorWindow(path.c_str(), false)) return nullptr;
    // When no view's document name matches the opened path, the current view is used instead.
    EditWindow* v = ViewOfDocument(path.c_str());
    if (!v) v = CurrentView();
    // m is non-null here, because path can only be non-empty when a module was found. The
    // const_cast writes the window into the session's own module record.
    if (v) const_cast<DebugModule*>(m)->editor_window = v->window;
    return v;
}

// Lines count from 1; an out-of-range line is ignored. Only the bits of mark are set or cleared,
// and the whole document is repainted.
void SetLineMark(TextDocument* doc, int line, uint8_t mark, bool on) {
    TextLine* l = line > 0 && line <= doc->line_count ? LineAt(doc, line) : nullptr;
    if (!l) return;
    l->flags = on ? (l->flags | mark) : (l->flags & ~mark);
    RepaintDocument(doc);
}

// The current line: only one line of all documents carries the mark.
void ClearExecutionMarks() {
    // Every line of every document is scanned, and only documents that lost a mark are repainted.
    for (TextDocument* doc = FirstDocument(); doc; doc = doc->next) {
        bool changed = false;
        for (TextLine* l = FirstLine(doc); l; l = NextLine(doc, l))
            if (l->flags & kMarkExecution) {
                l->flags &= ~kMarkExecution;
                changed = true;
            }
        if (changed) RepaintDocument(doc);
    }
}

void ShowLine(int module, int line) {
    EditWindow* v = ShowSource(module);
    // A line of 0 or less still opens the source but marks nothing.
    if (!v || line <= 0) return;
    // Clearing first keeps the single current-line mark.
    ClearExecutionMarks();
    SetLineMark(v->cursor.doc, line, kMarkExecution, true);
    // The source's MDI child is activated before the go_to_line hook, which is given only the line
    // number.
    SendMessageA(g_app->mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(v->window), 0);
    if (g_shell_hooks.go_to_line) g_shell_hooks.go_to_line(line);
    RepaintView(v);
}

// The project keeps the breakpoints between runs as (file, line); without a project they
// last as long as the run.
void RememberBreakpoint(const std::string& file, int line, bool on) {
    if (!CurrentProject()) return;
    // TakeBreakpointLinesFromEditors runs before g_project.breakpoints is searched.
    TakeBreakpointLinesFromEditors();
    std::vector<BreakpointSetting>& list = g_project.breakpoints;
    // An entry matches on a case-insensitive file name and the exact line. Turning on an existing
    // entry changes nothing, while turning it off erases it and saves the settings.
    for (size_t i = 0; i < list.size(); ++i)
        if (SameTextNoCase(list[i].file, file) && list[i].line == line) {
            if (on) return;
            list.erase(list.begin() + static_cast<long>(i));
            if (Project* p = CurrentProject()) SaveProjectSettings(*p);
            return;
        }
    // Turning off a breakpoint that is not in the list does nothing; a new one is appended and
    // saved.
    if (!on) return;
    list.push_back({file, line});
    if (Project* p = CurrentProject()) SaveProjectSettings(*p);
}

void MarkBreakpoint(int module, int line, bool on) {
    DebugSession* s = Session();
    const DebugModule* m = s ? ModuleAt(*s, module) : nullptr;
    // SourcePath never asks the user, so a module without a found source is skipped silently.
    std::string path = m ? SourcePath(*s, *m) : "";
    if (path.empty()) return;
    RememberBreakpoint(path, line, on);
    // The margin mark changes only in a document that FindDocument returns; the project list
    // changes regardless.
    if (TextDocument* doc = FindDocument(path.c_str(), false)) SetLineMark(doc, line, kMarkBreakpoint, on);
}

// Array order is menu order, and {0, nullptr} rows are separators.
const MenuItemRow kDebugItems[] = {
    {kCmdDebugGo, "&Execute\tF5"}, {kCmdDebugBreak, "&Break"}, {kCmdDebugStop, "Stop &debugging"},
    {kCmdDebugRestart, "Res&tart"}, {0, nullptr}, {kCmdDebugStepIn, "&Step in\tF8"},
    {kCmdDebugStepOver, "Same &Level\tF4"}, {kCmdDebugStepOut, "Step out\tF9"},
    {kCmdDebugRunToCursor, "&Run to cursor\tF7"}, {kCmdDebugSetNextStatement, "Set &next statement"}, {0, nullptr},
    {kCmdDebugInsertBreakpoint, "Breakpoint\tF2"}, {kCmdBreakpoints, "Edit breakpoints"}, {kCmdDebugLog, "Debugger &log"},
    {0, nullptr}, {kCmdDebugCallStack, "S&tack"}, {kCmdDebugLocals, "L&ocals"}, {kCmdDebugAuto, "&Auto"},
    {kCmdDebugRawStack, "Raw stac&k"}, {kCmdDebugWatchWindow, "&Watchs"}, {kCmdDebugAddWatch, "Insert watch..."},
    {kCmdDebugEvaluate, "E&valuate symbol"}, {0, nullptr}, {kCmdDebugBase16, "Base 16"}, {kCmdDebugBase10, "Base 10"},
    {0, nullptr}, {kCmdDebugDisassembly, "Machine &instructions"}, {kCmdDebugMemory, "&Memory"},
    {kCmdDebugMachineState, "&CPU"},
};

void RebuildModulesMenu() {
    DebugSession* s = Session();
    if (!g_modules_popup || !s) return;
    while (GetMenuItemCount(g_modules_popup) > 0) DeleteMenu(g_modules_popup, 0, MF_BYPOSITION);
    AppendMenuA(g_modules_popup, MF_STRING, kCmdDebugProgramInfo, "&Info");
    // shown counts the "Info" item, so module rows start at 1 for the column-break arithmetic.
    int shown = 1;
    bool more = false;
    for (int i = 1; i <= s->image.highest_module; ++i) {
        const DebugModule& m = s->image.modules[i];
        // Modules without line addresses are not listed.
        if (m.line_addresses.empty()) continue;
        // Module i gets command kCmdDebugModuleFirst + i, so the highest allowed i,
        // kModuleMenuCapacity, lands exactly on kCmdDebugModuleLast.
        if (i > kModuleMenuCapacity) {  // past it, module commands would be other commands' numbers
            more = true;
            continue;
        }
        UINT flags = MF_STRING | (shown % kModulesPerColumn == 0 ? MF_MENUBARBREAK : 0);
        AppendMenuA(g_modules_popup, flags, kCmdDebugModuleFirst + i, m.source_file.c_str());
        ++shown;
    }
    // The leftover modules are reached through "More modules...", which opens ChooseModuleFromList
    // via MoreModulesCommand.
    if (more) AppendMenuA(g_modules_popup, MF_STRING | (shown % kModulesPerColumn == 0 ? MF_MENUBARBREAK : 0), kCmdDebugMoreModules, "More modules...");
    DrawMenuBar(g_app->frame);
}

// The debugging state: the Debug and Modules menus, the editor's margin, the keys.
void EnterDebuggingState() {
    // A second call changes nothing, so kMsgDebugStarted after Attach does not add the menus
    // twice.
    if (g_app->debugging) return;
    g_app->debugging = true;
    g_debug_popup = CreatePopupMenu();
    for (const MenuItemRow& row : kDebugItems)
        AppendMenuA(g_debug_popup, row.label ? MF_STRING : MF_SEPARATOR, row.command, row.label);
    DebugSession* s = Session();
    // The Base 16 item is checked only when the session's display_base is 16; without a session
    // Base 10 is checked.
    CheckMenuItem(g_debug_popup, s && s->display_base == 16 ? kCmdDebugBase16 : kCmdDebugBase10, MF_BYCOMMAND | MF_CHECKED);
    g_modules_popup = CreatePopupMenu();
    HMENU bar = GetMenu(g_app->frame);
    // Debug goes just before the last top-level item, and Modules goes right after Debug.
    int at = GetMenuItemCount(bar) - 1;  // before Help
    InsertMenuA(bar, at, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(g_debug_popup), "&Debug");
    InsertMenuA(bar, at + 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(g_modules_popup), "MODULES");
    RebuildModulesMenu();
    // Repainting every view lets the editors draw their debugging state.
    for (EditWindow* v = FirstView(); v; v = v->next) RepaintView(v);
}

void LeaveDebuggingState() {
    ClearExecutionMarks();
    HMENU bar = GetMenu(g_app->frame);
    // Each popup is found on the menu bar by handle, then removed by position and destroyed; null
    // popups are skipped.
    for (HMENU popup : {g_debug_popup, g_modules_popup})
        for (int i = GetMenuItemCount(bar) - 1; popup && i >= 0; --i)
            if (GetSubMenu(bar, i) == popup) {
                RemoveMenu(bar, i, MF_BYPOSITION);
                DestroyMenu(popup);
            }
    g_debug_popup = g_modules_popup = nullptr;
    DrawMenuBar(g_app->frame);
    g_app->debugging = false;
    for (EditWindow* v = FirstView(); v; v = v->next) RepaintView(v);
}

// Persisted breakpoints at the start of a run: each one planted again, or dropped.
void ReplantBreakpoints(DebugSession* s) {
    if (!CurrentProject()) return;
    TakeBreakpointLinesFromEditors();
    // list is a copy, so ToggleBreakpoint can run over it while kept is built.
    std::vector<BreakpointSetting> kept, list = g_project.breakpoints;
    bool dropped = false;
    for (const BreakpointSetting& b : list) {
        // Replant returns the line actually planted, or 0 on failure. The kept entry stores that
        // line, so a stored (a.c, 10) that plants at 12 becomes (a.c, 12).
        uint32_t line = ToggleBreakpoint(s, b.file.c_str(), static_cast<uint32_t>(b.line), ToggleMode::Replant);
        if (!line) {
            dropped = true;
            continue;
        }
        kept.push_back({b.file, static_cast<int>(line)});
    }
    g_project.breakpoints = kept;
    MarkProjectBreakpointsEverywhere();
    // Settings are saved only when entries were dropped.
    if (dropped) {
        if (Project* p = CurrentProject()) SaveProjectSettings(*p);
        ShowError("Not all breakpoints could be restored");
    }
}

std::string ProjectProgram(std::string* arguments, std::string* directory) {
    const Project* p = CurrentProject();
    if (!p) return "";
    // dbg_exe_name is preferred to exe; the arguments and directory always come from the project.
    std::string program = !p->dbg_exe_name.empty() ? p->dbg_exe_name : p->exe;
    *arguments = p->debugger_arguments;
    *directory = p->dbg_dir;
    // A name containing a backslash is returned as it is; StartRun reports it if missing.
    if (program.empty() || program.find('\\') != std::string::npos) return program;
    // The first directory holding the name wins: debug directory, make directory, then project
    // path.
    for (const std::string& dir : {p->dbg_dir, p->make.make_dir, p->project_path})
        if (!dir.empty() && Exists(dir + "\\" + program)) return dir + "\\" + program;
    // When nothing is found the project path (or ".") is joined anyway, so StartRun shows the
    // "cannot find" error for it.
    return (p->project_path.empty() ? std::string(".") : p->project_path) + "\\" + program;
}

std::string ChooseProgram() {
    char name[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_app->frame;
    // The literal's embedded NULs and its implicit final NUL make the double-NUL-ended filter
    // list.
    ofn.lpstrFilter = "Programs (*.exe)\0*.exe\0";
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    // Returns an empty string on cancel, which makes StartRun give up.
    return GetOpenFileNameA(&ofn) ? std::string(name) : std::string();
}

bool StartRun(const char* program, const char* arguments, bool profile) {
    // A run already in progress is never replaced.
    if (DebugRunning()) return false;
    DebugStart start;
    start.profile = profile;
    // An explicit program gets a full path and leaves the directory empty. Otherwise the project's
    // program is used, then a file dialog.
    if (program) {
        start.program = FullPath(program);
        start.arguments = arguments ? arguments : "";
    } else {
        start.program = ProjectProgram(&start.arguments, &start.directory);
        if (start.program.empty()) start.program = ChooseProgram();
        if (start.program.empty()) return false;
    }
    if (!Exists(start.program)) {  // a missing program fails at once, not on the debugger thread
        ShowError(FormatText("Impossible to start %s \n%s", DebugCommandLine(start.program, start.arguments).c_str(),
                             "The system cannot find the file specified."));
        return false;
    }
    g_starting = true;
    // Recorded before the start, so Restart sees it even if the thread fails to start.
    g_last_start = start;
    bool ok = StartDebugThread(start, g_app->frame);
    g_starting = false;
    if (ok) ShowWindow(g_app->frame, SW_SHOW);
    return ok;
}

// Installed as the debug_program hook; it never profiles.
bool StartProgram(const char* program, const char* arguments) { return StartRun(program, arguments, false); }

// "Find out where your program spends its time": the project's program, sampled.
void ProfileCommand() {
    if (DebugRunning()) {
        ShowStatus("Program is running", StatusColour::Red);
        return;
    }
    StartRun(nullptr, nullptr, true);
}

void StopDebugging() {
    // Without a run only the debugging state is left, if it is on.
    if (!DebugRunning()) {
        if (g_app->debugging) LeaveDebuggingState();
        return;
    }
    EndDebugSession();
    // Clearing the remembered answers lets the next run ask for sources again.
    g_shown_sources.clear();
    CloseDebugWindows();
    LeaveDebuggingState();
    ShowStatus("Debugging ended");
    // The frame is restored if minimized and brought forward, since the run has ended.
    if (IsIconic(g_app->frame)) ShowWindow(g_app->frame, SW_RESTORE);
    SetForegroundWindow(g_app->frame);
}

// True when the debuggee is stopped. A running but not stopped program gets a red status; with no
// run at all the result is a silent false.
bool Stopped() {
    if (DebuggeeStopped()) return true;
    if (DebugRunning()) ShowStatus("Program is running", StatusColour::Red);
    return false;
}

// The caret's line in the current editor window, and its file.
bool CaretLine(std::string* file, uint32_t* line) {
    EditWindow* v = CurrentView();
    if (!v) return false;
    *file = v->cursor.doc->name;
    *line = static_cast<uint32_t>(v->cursor.caret.number);
    return *line > 0;
}

void ShowReturnValues() {
    DebugSession* s = Session();
    if (!s || s->return_values.empty()) return;
    std::string text;
    // The rows are joined with "; ", so rows "a" and "b" show as "a; b".
    for (const std::string& row : ReturnValueRows(*s)) text += (text.empty() ? "" : "; ") + row;
    ShowStatus(text.c_str());
}

// --- commands ---

// The program runs on: no line is current meanwhile.
void Resume() {
    // The current-line mark goes before DebugGo, so no stale line shows while the program runs.
    ClearExecutionMarks();
    DebugGo();
}

void Go() {
    // With no run, Go starts the project's program, unless a start is already under way.
    if (!DebugRunning()) {
        if (!g_starting) StartProgram(nullptr, nullptr);
        return;
    }
    Resume();
}

void Step(bool into) {
    // Resume runs only when BeginStep has set up the step.
    if (Stopped() && BeginStep(Session(), into)) Resume();
}
void StepIn() { Step(true); }
void StepOver() { Step(false); }

void StepOutCommand() {
    if (Stopped() && StepOut(Session())) Resume();
}

void RunToCursor() {
    std::string file;
    uint32_t line = 0;
    if (!Stopped() || !CaretLine(&file, &line)) return;
    DebugSession* s = Session();
    // The caret document's name is mapped to a module by its source name, and the program resumes
    // only when RunToLine succeeds.
    if (RunToLine(s, ModuleBySourceName(s->image, file.c_str()), line)) Resume();
}

void SetNextStatementCommand() {
    std::string file;
    uint32_t line = 0;
    if (!Stopped() || !CaretLine(&file, &line)) return;
    // Only the caret's line is passed, not its file.
    SetNextStatement(Session(), line);
}

// F2: during a run the breakpoint is planted or removed in the program (a running program
// is stopped for it and goes on after); otherwise the project's list changes.
void ToggleBreakpointCommand() {
    std::string file;
    uint32_t line = 0;
    if (!CaretLine(&file, &line)) return;
    if (!DebugRunning()) {
        // CaretLine succeeded, so CurrentView is non-null here.
        TextDocument* doc = CurrentView()->cursor.doc;
        TextLine* caret_line = LineAt(doc, static_cast<int>(line));
        if (!caret_line) return;
        // The new state is the opposite of the line's current margin mark.
        bool on = !(caret_line->flags & kMarkBreakpoint);
        RememberBreakpoint(file, static_cast<int>(line), on);
        SetLineMark(doc, static_cast<int>(line), kMarkBreakpoint, on);
        return;
    }
    // A running program is broken into for the change and resumed afterwards. If breaking in
    // fails, nothing changes.
    bool was_running = !DebuggeeStopped();
    if (was_running && !DebugBreakIn(false)) return;
    ToggleBreakpoint(Session(), file.c_str(), line, ToggleMode::Toggle);
    if (was_running) DebugGo();
}

void BreakCommand() {
    // Acts only while a run exists and the program is not already stopped.
    if (DebugRunning() && !DebuggeeStopped()) DebugBreakIn(true);
}

void RestartCommand() {
    DebugSession* s = Session();
    if (!s) return;
    if (!Ask(FormatText("Restart %s?", s->command_line.c_str()))) return;
    // Copied before StopDebugging ends the run.
    DebugStart again = g_last_start;
    StopDebugging();
    // An attached process does not survive the run, so there is nothing to restart.
    if (again.attach_process) return;  // that process has gone with the run
    g_last_start = again;
    // Unlike StartRun, this neither checks that the program exists nor sets g_starting.
    if (StartDebugThread(again, g_app->frame)) ShowWindow(g_app->frame, SW_SHOW);
}

void ModulesCommand(int module) {
    // A red status names the module number when its source cannot be shown.
    if (!ShowSource(module)) ShowStatus(FormatText("No source for module %d", module), StatusColour::Red);
}

void MoreModulesCommand() {
    if (int module = ChooseModuleFromList()) ModulesCommand(module);
}

void DisassemblyCommand() { ShowDisassembly(); }

void Attach(long process_id, long event_handle) {
    DebugStart start;
    start.attach_process = static_cast<DWORD>(process_id);
    // The event handle arrives as a long and goes through intptr_t to become a HANDLE.
    start.attach_event = reinterpret_cast<HANDLE>(static_cast<intptr_t>(event_handle));
    g_last_start = start;
    // The debugging state is entered as soon as the thread starts; a StartRun start waits for
    // kMsgDebugStarted instead.
    if (StartDebugThread(start, g_app->frame)) EnterDebuggingState();
}

LRESULT DebuggerMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    DebugSession* s = Session();
    switch (message) {
        case kMsgDebugStarted: {
            EnterDebuggingState();
            // wparam is the module whose source opens first. With 0, or with no session, the state
            // is entered but breakpoints are not replanted.
            if (!s || !wparam) return 0;
            bool opened = ShowSource(static_cast<int>(wparam)) != nullptr;
            ReplantBreakpoints(s);
            return opened;
        }
        case kMsgDebugShowLine:
            ShowLine(static_cast<int>(wparam), static_cast<int>(lparam));
            ShowReturnValues();
            return 0;
        case kMsgDebugMarkLine:
            // wparam packs the module in its low 16 bits and the on flag above them, so 0x10003
            // marks module 3 on and 0x3 marks it off.
            MarkBreakpoint(static_cast<int>(wparam & 0xFFFF), static_cast<int>(lparam), (wparam >> 16) != 0);
            return 0;
        case kMsgDebugModulesMenu:
            RebuildModulesMenu();
            return 0;
        case kMsgDebugRefresh:
            RefreshDebugWindows();
            return 0;
        default:
            return 0;
    }
}

}  // namespace

// Must run once before debugging: it wires commands and shell hooks. Module menu commands are not
// registered here; g_shell_hooks.debug_module points at ModulesCommand.
void InstallDebugger() {
    InstallBreakpointLines();
    g_shell_hooks.mark_breakpoint_lines = MarkProjectBreakpointsEverywhere;
    g_shell_hooks.take_breakpoint_lines = TakeBreakpointLinesFromEditors;
    SetCommandHandler(kCmdDebugGo, Go);
    SetCommandHandler(kCmdDebugStepIn, StepIn);
    SetCommandHandler(kCmdDebugStepOver, StepOver);
    SetCommandHandler(kCmdDebugStepOut, StepOutCommand);
    SetCommandHandler(kCmdDebugRunToCursor, RunToCursor);
    SetCommandHandler(kCmdDebugSetNextStatement, SetNextStatementCommand);
    SetCommandHandler(kCmdDebugInsertBreakpoint, ToggleBreakpointCommand);
    // F2 in the editor and the Debug menu's Breakpoint item share one handler.
    SetCommandHandler(kCmdToggleBreakpoint, ToggleBreakpointCommand);
    SetCommandHandler(kCmdDebugBreak, BreakCommand);
    SetCommandHandler(kCmdDebugStop, StopDebugging);
    SetCommandHandler(kCmdDebugRestart, RestartCommand);
    SetCommandHandler(kCmdDebugLog, ShowDebugLog);
    SetCommandHandler(kCmdBreakpoints, EditBreakpoints);
    SetCommandHandler(kCmdDebugDisassembly, DisassemblyCommand);
    SetCommandHandler(kCmdDebugMemory, ShowMemoryWindow);
    SetCommandHandler(kCmdDebugMachineState, ShowMachineState);
    SetCommandHandler(kCmdDebugProgramInfo, ShowProgramInformation);
    SetCommandHandler(kCmdDebugMoreModules, MoreModulesCommand);
    SetCommandHandler(kCmdProfile, ProfileCommand);
    g_shell_hooks.debug_program = StartProgram;
    g_shell_hooks.debug_attach = Attach;
    g_shell_hooks.debugger_message = DebuggerMessage;
    g_shell_hooks.debug_module = ModulesCommand;
    g_shell_hooks.stop_debugging = StopDebugging;
    InstallValueWindows();
}
