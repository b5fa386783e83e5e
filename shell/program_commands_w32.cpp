// Commands of the shell that run a program, change the current directory and arrange
// windows; and those of this installation's missing tools, which say so.
#include "shell/program_commands_w32.h"

#include <windows.h>

#include <string>
#include <vector>

#include "project/dialog_fields_w32.h"
#include "project/project_dialogs_w32.h"
#include "shell/app_state_w32.h"
#include "shell/command_ids.h"
#include "shell/dialog_template_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/frame_w32.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

// Control IDs shared by the template in RunProgramCommand and by RunProc; kDirectory and kCapture
// follow as 102 and 103.
enum : WORD { kProgram = 101, kDirectory, kCapture };
constexpr uint16_t kMsgDirectoryMissing = 4380;

// What the run dialog edits: the command line, the working directory (empty means the shell's
// own), and whether output is captured to a file.
struct RunRequest {
    std::string program, directory;
    bool capture = false;
};

// r is the RunRequest given as the dialog's lparam; its fields fill the controls on WM_INITDIALOG
// and are read back on OK.
INT_PTR CALLBACK RunProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* r = DialogRecord<RunRequest>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        SetItemText(dialog, kProgram, r->program);
        SetItemText(dialog, kDirectory, r->directory);
        CheckDlgButton(dialog, kCapture, r->capture ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) == IDOK) {
        r->program = ItemText(dialog, kProgram);
        r->directory = ItemText(dialog, kDirectory);
        r->capture = IsDlgButtonChecked(dialog, kCapture) == BST_CHECKED;
        // An empty or all-space program, e.g. "   ", gives npos here; the dialog stays open with
        // the error instead of ending, so the entry can be corrected.
        if (r->program.find_first_not_of(' ') == std::string::npos) {
            ShowError("Give the program to run");
            return TRUE;
        }
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return EndedByCancel(dialog, wparam);
}

std::string TempOutputFile() {
    char dir[MAX_PATH] = "", name[MAX_PATH] = "";
    GetTempPathA(sizeof dir, dir);
    GetTempFileNameA(dir, "run", 0, name);
    return name;
}

// Waits for the program while the windows stay painted; its exit code.
DWORD WaitWithMessages(HANDLE process) {
    // WAIT_OBJECT_0 + 1 means input has arrived for this thread, so every queued message is pumped
    // and the wait starts again; WAIT_OBJECT_0 (the process ended) or a failure ends the loop.
    while (MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return code;
}

void Run(const RunRequest& r) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    HANDLE output = INVALID_HANDLE_VALUE;
    std::string output_name;
    if (r.capture) {
        output_name = TempOutputFile();
        // The handle must be inheritable because the child writes to it directly as its stdout and
        // stderr.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        output = CreateFileA(output_name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            ShowError(FormatText(MessageText(1154), output_name.c_str()));
            return;
        }
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = output;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    // CreateProcessA may write into its command line, so it gets a writable, NUL-terminated copy.
    std::vector<char> line(r.program.begin(), r.program.end());
    line.push_back('\0');
    PROCESS_INFORMATION pi{};
    // Handles are inherited only when capturing, so the file reaches the child, and
    // CREATE_NO_WINDOW keeps a console program from opening a window; an empty directory passes
    // null, so the child starts in the shell's current directory.
    bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, r.capture, r.capture ? CREATE_NO_WINDOW : 0,
                                  nullptr, r.directory.empty() ? nullptr : r.directory.c_str(), &si, &pi);
    // The error is read before CloseHandle, which may overwrite it.
    DWORD error = GetLastError();
    // The shell's copy of the file handle is closed in every case; a started child keeps its own
    // inherited copy.
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    if (!started) {
        ShowError(FormatText("Can't start %s\nError code %d", r.program.c_str(), static_cast<int>(error)));
        if (!output_name.empty()) DeleteFileA(output_name.c_str());
        return;
    }
    CloseHandle(pi.hThread);
    // Without capture the program runs on independently: there is no wait, and its process handle
    // is released at once.
    if (!r.capture) {
        ShowStatus(FormatText("Started %s", r.program.c_str()));
        CloseHandle(pi.hProcess);
        return;
    }
    ShowStatus(FormatText("Running %s", r.program.c_str()));
    // The command blocks until the program exits while the pumped messages keep the windows
    // painted; the file is opened only after the process has ended.
    DWORD code = WaitWithMessages(pi.hProcess);
    CloseHandle(pi.hProcess);
    ShowStatus(FormatText("%s ended with return code %d", r.program.c_str(), static_cast<int>(code)));
    OpenNamedFile(output_name.c_str(), false);
}

void SetDirectoryCommand() {
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    std::string directory = current;
    if (!AskText("Establish the current directory", "Current directory:", directory)) return;
    // An empty answer is refused in the same way as a directory that can't be set.
    if (directory.empty() || !SetCurrentDirectoryA(directory.c_str())) {
        ShowError(FormatText(MessageText(kMsgDirectoryMissing), directory.c_str()));
        return;
    }
    // Reads the directory back so the status shows the full form, e.g. ..\src entered in
    // C:\work\app shows C:\work\src.
    GetCurrentDirectoryA(sizeof current, current);
    ShowStatus(FormatText("Current directory: %s", current));
}

std::vector<HWND> MdiChildren() {
    std::vector<HWND> children;
    for (HWND w = GetWindow(g_app->mdi_client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (!GetWindow(w, GW_OWNER) && IsWindowVisible(w)) children.push_back(w);
    return children;
}

std::string TitleOf(HWND w) {
    char title[400] = "";
    GetWindowTextA(w, title, sizeof title);
    return title;
}

// The active window on the left, a second one on the right, each half of the client.
void SideBySideCommand() {
    std::vector<HWND> children = MdiChildren();
    HWND active = reinterpret_cast<HWND>(SendMessageA(g_app->mdi_client, WM_MDIGETACTIVE, 0, 0));
    std::vector<HWND> others;
    for (HWND w : children)
        if (w != active) others.push_back(w);
    if (!active || others.empty()) {
        ShowStatus("Two windows are needed to arrange them side by side", StatusColour::Red);
        return;
    }
    HWND second = others[0];
    // With exactly one other window it is taken without asking; with more, the user picks by
    // title, repeated titles resolve to the last match in Z-order, and cancelling does nothing.
    if (others.size() > 1) {
        std::vector<std::string> titles;
        for (HWND w : others) titles.push_back(TitleOf(w));
        std::string chosen;
        if (!ChooseFromList("Arrange two windows side by side", "&Arrange", titles, chosen)) return;
        for (size_t i = 0; i < others.size(); ++i)
            if (titles[i] == chosen) second = others[i];
    }
    if (IsZoomed(active)) SendMessageA(g_app->mdi_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(active), 0);
    for (HWND w : {active, second})
        if (IsIconic(w)) SendMessageA(g_app->mdi_client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
    RECT client;
    GetClientRect(g_app->mdi_client, &client);
    // The left window gets the rounded-down half and the right one the rest: a client 1001 pixels
    // wide gives 500 and 501.
    int half = client.right / 2;
    MoveWindow(active, 0, 0, half, client.bottom, TRUE);
    MoveWindow(second, half, 0, client.right - half, client.bottom, TRUE);
}

// Commands whose tools this installation does not carry.
void NotInstalled(uint16_t command) {
    // Reports in red on the status line, under the command's name, that the tool is absent;
    // nothing else happens.
    ShowStatus(FormatText("%s is not part of this installation", CommandName(command).c_str()), StatusColour::Red);
}
void ReformatCommand() { NotInstalled(kCmdReformat); }
void GenerateHelpCommand() { NotInstalled(kCmdGenerateHelp); }
void Unnamed1125Command() { NotInstalled(kCmdUnnamed1125); }
void Unnamed1157Command() { NotInstalled(kCmdUnnamed1157); }
void Unnamed1160Command() { NotInstalled(kCmdUnnamed1160); }

}  // namespace

void RunProgramCommand() {
    // Keeps the last accepted answers for the next opening; the dialog edits a copy, so Cancel
    // leaves them unchanged.
    static RunRequest last;
    DialogTemplate t("Run a program", 260, 86);
    t.Label(7, 8, 60, 9, "Program:");
    t.Edit(70, 6, 183, 13, kProgram);
    t.Label(7, 26, 60, 9, "Directory:");
    t.Edit(70, 24, 183, 13, kDirectory);
    t.Check(7, 44, 240, 10, kCapture, "Capture the output and open it in the editor");
    t.OkCancel(142, 64);
    RunRequest request = last;
    if (t.Run(RunProc, reinterpret_cast<LPARAM>(&request)) != IDOK) return;
    last = request;
    Run(request);
}

void InstallProgramCommands() {
    SetCommandHandler(kCmdSetDirectory, SetDirectoryCommand);
    SetCommandHandler(kCmdSideBySide, SideBySideCommand);
    SetCommandHandler(kCmdReformat, ReformatCommand);
    SetCommandHandler(kCmdGenerateHelp, GenerateHelpCommand);
    SetCommandHandler(kCmdUnnamed1125, Unnamed1125Command);
    SetCommandHandler(kCmdUnnamed1157, Unnamed1157Command);
    SetCommandHandler(kCmdUnnamed1160, Unnamed1160Command);
}
