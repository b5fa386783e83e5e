/*
 * Runs the project's make on a worker thread and shows what it writes in the output window's build
 * page. StartBuild checks the state, the saved files and the makefile, then StartBuildThread
 * copies what the worker needs into a heap BuildJob. The worker polls make's two pipes, posting
 * each new line and finally the job itself to a hidden sink window. FinishBuild, on the
 * user-interface thread, stores the outcome in the project, returns to idle and shows the wrapped
 * result lines, which g_result_lines keeps for the build page and for clicks on diagnostics.
 */
#include "build/build_run_w32.h"

#include <windows.h>

#include <memory>

#include "build/build_results.h"
#include "build/build_state.h"
#include "build/build_transcript.h"
#include "build/diagnostic.h"
#include "build/makefile_host_w32.h"
#include "project/project_session_w32.h"
#include "config/configuration.h"
#include "project/current_project.h"
#include "project/file_system.h"
#include "shell/app_state_w32.h"
#include "shell/close_dialog_w32.h"
#include "shell/command_ids.h"
#include "shell/format_buffer.h"
#include "shell/message_sink_w32.h"
#include "shell/output_model.h"
#include "shell/output_window_w32.h"
#include "shell/report.h"
#include "shell/settings_w32.h"
#include "shell/shell_hooks_w32.h"

// Called with the diagnostic's line after its file has been opened; while null, a click only opens
// the file.
void (*g_build_go_to_line)(int line) = nullptr;

namespace {

// Each message hands its lParam object to the sink, which deletes it; a sender whose post fails
// deletes it itself.
enum : UINT {
    kMsgBuildDone = WM_APP + 61,  // lParam: the finished BuildJob
    kMsgBuildLine = WM_APP + 62,  // lParam: a std::string make just wrote
};

// What the worker works on: a copy taken before it starts, so the project may not change
// under it; and what it sends back. The worker formats its texts in strings of its own,
// never in the user-interface thread's formatting buffer.
struct BuildJob {
    std::string project, command, make_dir, error_file, fallback_error_file;
    // Filled by the worker.
    bool started = false;
    int exit_code = -1;
    DWORD build_time = 0;
    // Empty when the make directory was missing; differs from error_file when the fallback was
    // opened, and then replaces the project's file.
    std::string used_error_file;
    std::vector<std::string> errors;
    BuildTranscript transcript;
};

// Hidden window the worker posts to, created on first use by EnsureSink.
HWND g_sink = nullptr;
HANDLE g_build_thread = nullptr;  // while a build runs
// The wrapped lines as last shown, which FillBuildPage replays when the build page is opened
// again.
std::vector<std::string> g_result_lines;
// The last build's lines, shown again by Show results.
struct LastTranscript {
    std::string project;
    std::vector<std::string> lines;
    // Whether make wrote anything to its error stream; this decides which closing line ResultLines
    // adds.
    bool had_messages = false;
} g_transcript;

void SetMakeMenuText(const char* text) {
    if (g_app && g_app->main_menu)
        ModifyMenuA(g_app->main_menu, kCmdMake, MF_BYCOMMAND | MF_STRING, kCmdMake, text);
}

// The state every build returns to, whether or not its results reach the window.
void ReturnToIdle() {
    SetMakeMenuText("&Make\tF9");
    EndBuildRun();
    ClearBuildStop();
    if (g_app) g_app->build_running = false;
}

std::string MessageFilePath(const Project& p) {
    // A relative message file name is taken from the make directory, or from the working directory
    // when the project has none.
    std::string dir = p.has_make && !p.make.make_dir.empty() ? p.make.make_dir : FsWorkingDirectory();
    return PathMadeAbsolute(p.error_file, dir);
}

HANDLE CreateMessageFile(const std::string& path) {
    // CREATE_ALWAYS empties an existing file, and others may read it while make runs; failure
    // gives INVALID_HANDLE_VALUE.
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// One of make's outputs: the pipe's end make writes to (inherited) and the one read here.
struct OutputPipe {
    HANDLE read = nullptr, write = nullptr;
    bool Open() {
        // Both ends are created inheritable, then the reading end is made private so only the
        // writing end passes to make.
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        if (!CreatePipe(&read, &write, &sa, 0)) return false;
        SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
        return true;
    }
    void CloseWrite() {
        if (write) CloseHandle(write);
        write = nullptr;
    }
    ~OutputPipe() {
        CloseWrite();
        if (read) CloseHandle(read);
    }
};

// Reads what a pipe holds now, without waiting: into the transcript, each new line
// posted to the window, and the error stream's bytes into the message file too.
void DrainPipe(BuildJob* job, OutputPipe& pipe, OutputStream stream, HANDLE messages) {
    char buffer[4096];
    DWORD available = 0, n = 0;
    // PeekNamedPipe reports the bytes waiting, so ReadFile never blocks; the loop ends when the
    // pipe is empty, reading at most 4096 bytes a pass.
    while (PeekNamedPipe(pipe.read, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ReadFile(pipe.read, buffer, sizeof buffer < available ? sizeof buffer : available, &n, nullptr) && n > 0) {
        if (stream == OutputStream::Error) {
            DWORD written = 0;
            WriteFile(messages, buffer, n, &written, nullptr);
        }
        size_t before = job->transcript.lines.size();
        // The lines TakeBuildOutput adds come at the transcript's end, so the indexes from before
        // onward are exactly the new ones; each is posted as its own heap copy.
        size_t added = TakeBuildOutput(&job->transcript, stream, buffer, n);
        for (size_t i = before; i < before + added; ++i) {
            auto* line = new std::string(job->transcript.lines[i]);
            if (!PostMessageA(g_sink, kMsgBuildLine, 0, reinterpret_cast<LPARAM>(line))) delete line;
        }
    }
}

// Runs make with its outputs in pipes, in a job object so that a stop ends the compiler
// make started as well as make itself.
void RunMake(BuildJob* job, HANDLE messages) {
    OutputPipe out, err;
    HANDLE tree = CreateJobObjectA(nullptr, nullptr);
    // Any failure here leaves started false, so only the error line is shown.
    if (!out.Open() || !err.Open() || !tree) {
        job->errors.push_back(FormatString("%s failed. Error code %d", "CreatePipe", static_cast<int>(GetLastError())));
        if (tree) CloseHandle(tree);
        return;
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    si.wShowWindow = SW_HIDE;
    si.hStdOutput = out.write;
    si.hStdError = err.write;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into the command line, so it gets a writable, terminated copy.
    std::vector<char> line(job->command.begin(), job->command.end());
    line.push_back('\0');
    DWORD start = GetTickCount();
    // Suspended so that make is in the job before it can start anything; handle inheritance passes
    // the pipes' writing ends.
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr,
                        job->make_dir.c_str(), &si, &pi)) {
        job->errors.push_back(FormatString("Impossible to execute '%s'", job->command.c_str()));
        CloseHandle(tree);
        return;
    }
    AssignProcessToJobObject(tree, pi.hProcess);
    ResumeThread(pi.hThread);
    out.CloseWrite();  // make and its children hold the only writing ends now
    err.CloseWrite();
    job->started = true;
    bool stopped = false;
    // Every 50 ms both pipes are drained so make does not block on a full pipe; a stop terminates
    // the job once, after which the loop waits for make to end.
    while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT) {
        DrainPipe(job, out, OutputStream::Standard, messages);
        DrainPipe(job, err, OutputStream::Error, messages);
        if (BuildStopRequested() && !stopped) {
            TerminateJobObject(tree, 1);
            stopped = true;
        }
    }
    // Unsigned subtraction keeps the time right when the tick count wraps.
    job->build_time = GetTickCount() - start;
    DrainPipe(job, out, OutputStream::Standard, messages);
    DrainPipe(job, err, OutputStream::Error, messages);
    FinishBuildOutput(&job->transcript);
    // Stays 1 if the exit code cannot be read; a stopped build also ends with 1 from
    // TerminateJobObject.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    job->exit_code = static_cast<int>(code);
    TerminateJobObject(tree, 1);  // nothing make started outlives it
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(tree);
}

DWORD WINAPI BuildThread(void* parameter) {
    auto* job = static_cast<BuildJob*>(parameter);
    // The old message file goes first, so a run that fails early leaves no earlier messages
    // behind.
    DeleteFileA(job->error_file.c_str());
    // StartBuildThread itself does not check the make directory, so the worker does.
    if (!FsIsDirectory(job->make_dir)) {
        job->errors.push_back(FormatString("The make directory %s\ndoes not exist.\nImpossible to run make\n",
                                           job->make_dir.c_str()));
    } else {
        job->used_error_file = job->error_file;
        HANDLE messages = CreateMessageFile(job->error_file);
        // A message file that cannot be created falls back to errout.err in the make directory; if
        // that fails too, make does not run.
        if (messages == INVALID_HANDLE_VALUE) {
            job->errors.push_back(LowerText(FormatString("Unable to open messages file %s for writing\nDefaulting to %s",
                                                         job->error_file.c_str(), job->fallback_error_file.c_str())));
            job->used_error_file = job->fallback_error_file;
            messages = CreateMessageFile(job->fallback_error_file);
        }
        if (messages == INVALID_HANDLE_VALUE) {
            job->errors.push_back("Impossible to open that too...\nThe environment is screwed up. I quit");
        } else {
            RunMake(job, messages);
            CloseHandle(messages);
        }
    }
    // When the results cannot reach the window, the build still ends here.
    if (!PostMessageA(g_sink, kMsgBuildDone, 0, reinterpret_cast<LPARAM>(job))) {
        delete job;
        ReturnToIdle();
    }
    return 0;
}

void OnOutputLine(HWND list) {
    std::vector<std::string> lines;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0), clicked = SendMessageA(list, LB_GETCURSEL, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Each item's text is read with room for its terminator, then cut at the first null.
        std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(strlen(text.c_str()));
        lines.push_back(text);
    }
    // With no selection there is nothing to open.
    if (clicked == LB_ERR) return;
    size_t first = 0;
    // Moves the selection to the first line of the clicked message before opening its location.
    JoinContinuations(lines, static_cast<size_t>(clicked), &first);
    SendMessageA(list, LB_SETCURSEL, first, 0);
    GoToDiagnosticLine(lines, static_cast<size_t>(clicked));
}

bool MeasureFits(const std::string& text, void* context) {
    HWND list = static_cast<HWND>(context);
    RECT r;
    GetClientRect(list, &r);
    // The usable width leaves room for a vertical scroll bar, and text is measured in the list's
    // own font.
    int width = r.right - GetSystemMetrics(SM_CXVSCROLL);
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    // A list with no width yet makes every text fit, so nothing is split.
    return width <= 0 || size.cx <= width;
}

HWND OutputList() {
    if (!g_app || !g_app->output) return nullptr;
    // Asks the output window for a holder of the list, falling back to the output window itself.
    HWND holder = reinterpret_cast<HWND>(SendMessageA(g_app->output, kOutListHolder, 0, 0));
    return GetDlgItem(holder ? holder : g_app->output, kOutputListId);
}

void ShowLines(const std::vector<std::string>& lines) {
    g_result_lines.clear();
    HWND list = OutputList();
    for (const std::string& shown : lines) {
        std::string line = DisplayableLine(shown);
        // Without a list the lines are kept unwrapped, so the build page can still replay them.
        std::vector<std::string> parts = list ? WrapLine(line, MeasureFits, list) : std::vector<std::string>{line};
        for (const std::string& part : parts) {
            g_result_lines.push_back(part);
            if (list) OutputAddLine(part.c_str());
        }
    }
    // Selects the last line, or clears the selection when there are none.
    if (list) SendMessageA(list, LB_SETCURSEL, g_result_lines.empty() ? -1 : g_result_lines.size() - 1, 0);
}

// The build page's button shows the last results again.
void FillBuildPage(HWND) {
    for (const std::string& line : g_result_lines) OutputAddLine(line.c_str());
    // Reinstalls the click handler so replayed diagnostics open as before.
    if (g_app && g_app->output) SendMessageA(g_app->output, kOutSetCallback, kCmdMake, reinterpret_cast<LPARAM>(&OnOutputLine));
}

// Results replace what the list showed, on the build page, whose lines a click opens.
void PresentResults(const std::vector<std::string>& lines) {
    if (g_app && g_app->output) {
        // The list is cleared and the click handler set before any line is added.
        SendMessageA(g_app->output, kOutClearExpand, 0, 0);
        SendMessageA(g_app->output, kOutSetCallback, kCmdMake, reinterpret_cast<LPARAM>(&OnOutputLine));
    }
    ShowLines(lines);
}


// On the user-interface thread: the worker's results go into the project, then the state
// returns to idle and the results are shown.
void FinishBuild(BuildJob* job) {
    Project* p = CurrentProject();
    // Results belong to the current project only if its name still matches; otherwise only the
    // errors are shown.
    bool ours = p && p->name == job->project;
    if (ours) {
        p->exit_code = job->exit_code;
        p->build_time = job->build_time;
        if (!job->used_error_file.empty() && job->used_error_file != job->error_file) p->error_file = job->used_error_file;
    }
    if (g_build_thread) CloseHandle(g_build_thread);
    g_build_thread = nullptr;
    // The state is idle before any error is shown.
    ReturnToIdle();
    for (const std::string& e : job->errors) ShowError(e.c_str());
    if (job->started && ours) {
        // Kept so Show results can redisplay this run's commands and messages.
        g_transcript = {job->project, job->transcript.lines, job->transcript.any_error_output};
        PresentResults(ResultLines(g_transcript.lines, g_transcript.had_messages,
                                   BuildOutcome{p->exe, p->build_time, p->exit_code}));
    }
    delete job;
}

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kMsgBuildDone) {
        FinishBuild(reinterpret_cast<BuildJob*>(lparam));
        return 0;
    }
    if (message == kMsgBuildLine) {
        // Owns the posted string and frees it once the line is added.
        std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(lparam));
        OutputAddLine(line->c_str());
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

bool EnsureSink() {
    if (!g_sink || !IsWindow(g_sink)) g_sink = CreateMessageSink("MorlaBuildSink", SinkProc);
    return g_sink != nullptr;
}

}  // namespace

void InstallBuildPage() { SetOutputPageFill(kCmdMake, FillBuildPage); }

const std::vector<std::string>& BuildResultLines() { return g_result_lines; }

void GoToDiagnosticLine(const std::vector<std::string>& lines, size_t clicked) {
    // The clicked line's whole message, continuations joined, is parsed relative to the working
    // directory.
    auto d = ParseDiagnostic(JoinContinuations(lines, clicked), FsWorkingDirectory());
    if (!d) return;
    // Without a way to open files, the location is only reported in the status line.
    if (!g_shell_hooks.open_file) {
        ShowStatus(FormatText("%s, line %d", d->file.c_str(), d->line), StatusColour::Red);
        return;
    }
    if (g_shell_hooks.open_file(d->file.c_str(), false) && g_build_go_to_line) g_build_go_to_line(d->line);
}

void ShowBuildResults() {
    Project* p = CurrentProject();
    if (!p) {
        ShowError("No project defined");
        return;
    }
    if (CurrentBuildState() != BuildState::Idle) {
        ShowStatus("Wait till make finishes", StatusColour::Red);
        return;
    }
    if (p->error_file.empty()) DefaultErrorFile(*p);
    BuildOutcome outcome{p->exe, p->build_time, p->exit_code};
    // A build of this run shows the commands with their messages; else the message file.
    if (g_transcript.project == p->name) {
        PresentResults(ResultLines(g_transcript.lines, g_transcript.had_messages, outcome));
        return;
    }
    std::string path = MessageFilePath(*p), bytes;
    // When the message file cannot be read, that is the one line shown.
    if (!FsReadFile(path, bytes)) {
        PresentResults({FormatText("Diagnostics file %s doesn't exist", path.c_str())});
        return;
    }
    bool too_big = false;
    std::vector<std::string> messages = MessageLines(bytes, too_big);
    // Any messages at all count as messages for the closing line; an oversized file shows what was
    // read, then the error.
    PresentResults(ResultLines(messages, !messages.empty(), outcome));
    if (too_big) ShowError(FormatText("Message file %s too big", path.c_str()));
}

bool StartBuild() {
    Project* p = CurrentProject();
    if (!p) {
        ShowError("No project defined");
        return false;
    }
    if (CurrentBuildState() == BuildState::Generating) {
        ShowError("Makefile is being generated. Wait till that finishes.");
        return false;
    }
    // F9 during a build asks it to stop instead of starting another.
    if (CurrentBuildState() == BuildState::Running) {
        RequestBuildStop();
        return false;
    }
    // make builds what is on disk: the user saves the modified files first, or decides not to.
    if (!AskToSaveModifiedDocuments(false)) return false;
    p = CurrentProject();
    if (!p) return false;
    ProjectEnvironment env = CurrentEnvironment();
    if (!p->has_make && !DefaultMakeDefinition(*p, env)) return false;
    std::string saved_dir = FsWorkingDirectory();
    // Changes to the make directory unless it is empty or already current, compared without case,
    // until the worker has started.
    if (!p->make.make_dir.empty() && !SameTextNoCase(p->make.make_dir, saved_dir)) FsChangeDirectory(p->make.make_dir);
    if (!FsIsDirectory(p->make.make_dir)) {
        ShowError(FormatText("The make directory %s\ndoes not exist.\nImpossible to run make\n", p->make.make_dir.c_str()));
        return false;
    }
    if (!FsIsFile(PathJoin(p->make.make_dir, "makefile"))) {
        // A missing makefile that is not generated ends the attempt; a generated one is saved into
        // an open project.
        bool generated = Ask("Makefile doesn't exist. Generate it?") && GenerateMakefile(*p, env, Win32MakefileHost());
        if (generated && g_project_open) SaveProject(*p, 1);
        if (!generated) {
            FsChangeDirectory(saved_dir);
            return false;
        }
    }
    if (g_project_open) SaveCurrentProjectConfiguration();
    bool started = StartBuildThread();
    // The working directory is restored once the worker starts; the worker gives job->make_dir to
    // make as its own directory.
    FsChangeDirectory(saved_dir);
    return started;
}

bool StartBuildThread() {
    Project* p = CurrentProject();
    if (!p) {
        ShowError("No project defined");
        return false;
    }
    if (p->error_file.empty()) DefaultErrorFile(*p);
    // Without the sink, or a build run to begin, nothing starts.
    if (!EnsureSink() || !BeginBuildRun()) return false;
    // The state is taken before the worker exists, so a second F9 finds it running.
    if (g_app) g_app->build_running = true;
    // Until FinishBuild stores the outcome, the project reads as not built.
    p->exit_code = -1;
    p->build_time = 0;
    ClearBuildStop();
    auto* job = new BuildJob;
    job->project = p->name;
    job->command = p->make.make_name.empty() ? "make" : p->make.make_name;
    if (!p->make.make_args.empty()) job->command += " " + p->make.make_args;
    job->make_dir = p->make.make_dir;
    job->error_file = MessageFilePath(*p);
    job->fallback_error_file = PathJoin(p->make.make_dir, "errout.err");
    PresentResults({});  // make's lines arrive while it runs
    SetMakeMenuText("Stop build");
    // The job now belongs to the worker; the thread handle is waited on by TargetIsUpToDate and
    // closed by FinishBuild.
    HANDLE thread = CreateThread(nullptr, 0, BuildThread, job, 0, nullptr);
    if (!thread) {
        ReportSystemFailure("CreateThread", static_cast<int>(GetLastError()));
        delete job;
        ReturnToIdle();
        return false;
    }
    g_build_thread = thread;
    return true;
}

// Runs a command and blocks until it ends; returns -1 when it cannot start or its exit code cannot
// be read.
int RunAndWait(const std::string& command_line, int show_mode) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(show_mode);
    PROCESS_INFORMATION pi{};
    std::vector<char> line(command_line.begin(), command_line.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    bool known = GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!known) {
        ShowError(FormatText("Impossible to get the exit code for command\n%s", command_line.c_str()));
        return -1;
    }
    return static_cast<int>(code);
}

bool TargetIsUpToDate() {
    Project* p = CurrentProject();
    // With nothing to check, or the check turned off in the configuration, the target counts as up
    // to date.
    if (!p || !p->has_make || !(g_config.editor_flags & kTestTargetBeforeDebugging)) return true;
    std::string saved = FsWorkingDirectory();
    FsChangeDirectory(p->make.make_dir);
    int code = RunAndWait(PathJoin(CurrentEnvironment().compiler_root, "bin\\make.exe") + " -q", SW_HIDE);
    FsChangeDirectory(saved);
    // Only exit code 199 counts as out of date; any other code, -1 included, counts as up to date.
    if (code != 199) return true;
    // Declining the rebuild counts as up to date; a build that cannot start returns false.
    if (!Ask(FormatText("%s is not up-to-date.\nRebuild?", p->dbg_exe_name.c_str()))) return true;
    if (!StartBuild()) return false;
    // Waits on the worker's thread handle, dispatching what arrives meanwhile; once it has
    // ended, its posted results are in the queue and are handled without waiting.
    MSG msg;
    while (CurrentBuildState() != BuildState::Idle) {
        HANDLE thread = g_build_thread;
        // Without a thread handle, the wait is skipped as if messages had arrived.
        DWORD woke = thread ? MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) : WAIT_OBJECT_0 + 1;
        if (woke == WAIT_FAILED) break;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // WM_QUIT is posted again so the main message loop still ends.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    Project* after = CurrentProject();
    // Up to date now only if the rebuild ended with exit code 0.
    return after && after->exit_code == 0;
}
