// The debugger driven in the real program: the fixtures run to breakpoints, step, stop
// at their faults, and end; what the editor's rows show is read back through
// MORLA_PAINTED_ROWS, the current line and the breakpoint lines among them.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "tests/debugger/fixture_files_w32.h"
#include "tests/project/project_w32_fixture.h"

namespace {

struct Row {
    int number;
    std::string text, marks;
};

std::vector<Row> ReadRows(const std::string& path) {
    std::vector<Row> rows;
    std::string all = ReadWholeFile(path);
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
        if (tab != std::string::npos)
            rows.push_back({atoi(line.c_str()), line.substr(tab + 1, second == std::string::npos ? std::string::npos : second - tab - 1),
                            second == std::string::npos ? "" : line.substr(second + 1)});
        start = end + 1;
    }
    return rows;
}

bool ProcessRuns(const char* exe) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
        found = lstrcmpiA(entry.szExeFile, exe) == 0;
    CloseHandle(snapshot);
    return found;
}

class Debugger : public ::testing::Test {
protected:
    static std::string dir;
    std::string record = TempPath("morla_debug_rows.txt");
    MorlaProcess morla;

    static void SetUpTestSuite() { dir = WriteFixtures("morla_debug_"); }
    static void TearDownTestSuite() { RemoveFixtures(dir); }

    void Start(const std::string& arguments) {
        DeleteFileA(record.c_str());
        SetEnvironmentVariableA("MORLA_PAINTED_ROWS", record.c_str());
        ASSERT_TRUE(morla.Start("/w " + arguments));
        SetEnvironmentVariableA("MORLA_PAINTED_ROWS", nullptr);
    }
    void TearDown() override {
        if (!morla.frame) return;
        SendCommand(kCmdDebugStop);
        morla.Stop();
    }
    std::string Path(const char* file) const { return dir + "\\" + file; }
    void SendCommand(UINT command) { SendMessageA(morla.frame, WM_COMMAND, command, 0); }
    void PostCommand(UINT command) { PostMessageA(morla.frame, WM_COMMAND, command, 0); }

    // Waits until the current view shows the mark on a row of this text; "" when it does,
    // else what the marked rows showed.
    // A number other than 0 asks for that line too.
    std::string WaitForMark(const std::string& text, const char* mark = "current", DWORD ms = 15000, int number = 0) {
        std::string seen;
        for (DWORD waited = 0; waited < ms; waited += 100) {
            seen.clear();
            for (const Row& r : ReadRows(record)) {
                if (r.marks.find(mark) == std::string::npos) continue;
                if (r.text == text && (!number || r.number == number)) return "";
                seen += "[" + r.text + "] ";
            }
            Sleep(100);
        }
        return "no row marked " + std::string(mark) + " shows \"" + text + "\"; marked: " + seen;
    }
    // The caret to a line of the current editor window through Goto line.
    void CaretTo(int line) {
        PostCommand(kCmdGoToLine);
        HWND dialog = WaitForWindow(morla.process.dwProcessId, "Goto line");
        ASSERT_NE(dialog, nullptr);
        SetControlText(dialog, 101, std::to_string(line));
        PostClick(dialog, IDOK);
        Sleep(300);
    }
    int LineOf(const char* source, const std::string& text) {
        std::string all = ReadWholeFile(Path(source));
        int line = 1;
        for (size_t start = 0; start < all.size(); ++line) {
            size_t end = all.find("\r\n", start);
            if (all.substr(start, end - start) == text) return line;
            start = end + 2;
        }
        ADD_FAILURE() << text;
        return 0;
    }
    std::string WaitForLine(int number, const char* mark = "current") {
        return WaitForMark("{", mark, 15000, number);
    }
    std::string Box(const char* title) { return DismissBox(morla.process.dwProcessId, title); }
    // A fixture started as a user would, for the debugger to attach to once it runs.
    bool RunOutsideTheDebugger(const char* program, PROCESS_INFORMATION* pi) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        std::string command = "\"" + Path(program) + "\"";
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, pi)) return false;
        Sleep(500);
        return true;
    }
};

std::string Debugger::dir;

// F5 stops at the entry line; breakpoints, steps over, in and out, run to the cursor and
// the next statement; Go runs the program to its end.
TEST_F(Debugger, StopsSetsBreakpointsAndSteps) {
    Start("\"" + Path("fixture.exe") + "\"");
    EXPECT_EQ(WaitForLine(LineOf("main.c", "int main(void)") + 1), "") << "the entry line of main";
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("    result = add(2, 3);"), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("    result += sum_table(table, 4);"), "");
    EXPECT_EQ(WaitForStatus(morla.frame, "_add() returns 5 (0x5)"), "_add() returns 5 (0x5)") << "the call's value";
    // F2 on the line naming sum_table (no code) marks its first line with code.
    int sum_table = LineOf("main.c", "int sum_table(int *p, int n)");
    CaretTo(sum_table);
    SendCommand(kCmdDebugInsertBreakpoint);
    CaretTo(LineOf("main.c", "int main(void)"));
    EXPECT_EQ(WaitForLine(sum_table + 1, "breakpoint"), "");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForLine(sum_table + 1, "current breakpoint"), "");
    Screenshot("debugger_breakpoint_stop.bmp");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("    total = 0;"), "");
    SendCommand(kCmdDebugStepOut);
    EXPECT_EQ(WaitForMark("    result += sum_table(table, 4);"), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("    pt.x = result;"), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("    move_point(&origin, result);"), "");
    SendCommand(kCmdDebugStepIn);
    EXPECT_EQ(WaitForMark("{"), "") << "in util.c";
    SendCommand(kCmdDebugStepOut);
    EXPECT_EQ(WaitForMark("    move_point(&origin, result);"), "") << "back in the caller";
    CaretTo(LineOf("main.c", "    counter += triple(1);"));
    SendCommand(kCmdDebugRunToCursor);
    EXPECT_EQ(WaitForMark("    counter += triple(1);"), "");
    CaretTo(LineOf("main.c", "}"));
    PostCommand(kCmdDebugSetNextStatement);
    EXPECT_EQ(Box("Error"), "Impossible to jump outside the current function");
    CaretTo(LineOf("main.c", "    return counter;"));
    SendCommand(kCmdDebugSetNextStatement);
    EXPECT_EQ(WaitForMark("    return counter;"), "");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 45") << "the jump left out triple(1)";
}

// While debugging, the editor keeps up with the keys: every quick press of Down moves the
// caret, down to the last line; Ctrl+End goes to the end of the document; F2 marks the
// caret's own row at once.
TEST_F(Debugger, EditorKeysWhileDebugging) {
    Start("\"" + Path("fixture.exe") + "\"");
    EXPECT_EQ(WaitForLine(LineOf("main.c", "int main(void)") + 1), "");
    HWND editor = ActiveChild(morla.frame);
    ASSERT_NE(editor, nullptr);
    int last_line = LineOf("main.c", "    return counter;") + 1;
    const std::string last = "main " + std::to_string(last_line);
    auto status_becomes = [&](const std::string& text) {
        for (int i = 0; i < 150 && StatusText(morla.frame) != text; ++i) Sleep(100);
        return StatusText(morla.frame);
    };
    SendCommand(kCmdTop);
    for (int i = 0; i < 60; ++i) {
        PostMessageA(editor, WM_KEYDOWN, VK_DOWN, 1);
        PostMessageA(editor, WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC0000001));
    }
    EXPECT_EQ(status_becomes(last + ":1"), last + ":1") << "the caret on the last line";
    std::vector<Row> rows = ReadRows(record);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.number == last_line; })) << "in sight";
    SendCommand(kCmdTop);
    SendCommand(kCmdEnd);
    EXPECT_EQ(status_becomes(last + ":2"), last + ":2") << "after the closing brace";
    CaretTo(LineOf("main.c", "    pt.x = result;"));
    SendCommand(kCmdDebugInsertBreakpoint);
    EXPECT_EQ(WaitForMark("    pt.x = result;", "breakpoint", 3000), "") << "the caret's row";
    Screenshot("debugger_breakpoint_on_caret_row.bmp");
}

// Stepping past the end of a function the system called lets the system run at full
// speed and stops at the first line reached back in the program; step in follows calls
// through import stubs into each DLL's source; stepping past main's end runs the exit.
TEST_F(Debugger, StepsThroughLibraryCode) {
    Start("\"" + Path("callback.exe") + "\"");
    int proc = LineOf("callback.c", "    return 7;");
    EXPECT_EQ(WaitForLine(LineOf("callback.c", "int main(void)") + 1), "");
    CaretTo(proc);
    SendCommand(kCmdDebugInsertBreakpoint);
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("    return 7;", "current breakpoint"), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("}"), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("    return result;"), "") << "back from the system";
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 7");
    SendCommand(kCmdDebugStop);
    morla.Stop();

    Start("\"" + Path("fixture.exe") + "\"");
    EXPECT_EQ(WaitForLine(LineOf("main.c", "int main(void)") + 1), "");
    CaretTo(LineOf("main.c", "    counter = result + twice(result);"));
    SendCommand(kCmdDebugRunToCursor);
    EXPECT_EQ(WaitForMark("    counter = result + twice(result);"), "");
    SendCommand(kCmdDebugStepIn);
    EXPECT_EQ(WaitForLine(LineOf("dll1.c", "int twice(int x)") + 1), "") << "in dll1.c";
    SendCommand(kCmdDebugStepOut);
    EXPECT_EQ(WaitForMark("    counter = result + twice(result);"), "");
    CaretTo(LineOf("main.c", "    counter += triple(1);"));
    SendCommand(kCmdDebugRunToCursor);
    EXPECT_EQ(WaitForMark("    counter += triple(1);"), "");
    SendCommand(kCmdDebugStepIn);
    EXPECT_EQ(WaitForLine(LineOf("dll2.c", "int triple(int x)") + 1), "") << "in dll2.c";
    SendCommand(kCmdDebugStepOut);
    EXPECT_EQ(WaitForMark("    counter += triple(1);"), "");
    CaretTo(LineOf("main.c", "    return counter;"));
    SendCommand(kCmdDebugRunToCursor);
    EXPECT_EQ(WaitForMark("    return counter;"), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("}"), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(Box("Information"), "Finished. Return code 48");
}

// A program's handler gets the first chance; a fault nobody handles stops with its name,
// and Go lets the system end the program.
TEST_F(Debugger, ExceptionsStopWithTheirNames) {
    Start("\"" + Path("avcaught.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 1");
    SendCommand(kCmdDebugStop);
    morla.Stop();

    for (const char* program : {"avfatal.exe", "divzero.exe"}) {
        Start("\"" + Path(program) + "\"");
        EXPECT_EQ(WaitForMark("{"), "");
        PostCommand(kCmdDebugGo);
        const char* name = std::string(program) == "divzero.exe" ? "Exception: Divide By Zero" : "Exception: Access Violation";
        HWND window = WaitForWindow(morla.process.dwProcessId, name);
        ASSERT_NE(window, nullptr) << program;
        // The code, the registers, and the parameters: a write to address 0.
        bool divide = std::string(program) == "divzero.exe";
        std::string text = ControlText(GetDlgItem(window, 100));
        EXPECT_NE(text.find(divide ? "Code 0xc0000094 at address 0x" : "Code 0xc0000005 at address 0x"), std::string::npos) << text;
        EXPECT_NE(text.find("EIP="), std::string::npos) << text;
        if (!divide) EXPECT_EQ(ListRows(GetDlgItem(window, 101)), (std::vector<std::string>{"  0 0x1 1", "  1 0x0 0"}));
        PostMessageA(window, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(WaitForMark(std::string(program) == "divzero.exe" ? "    x = 1 / zero;" : "    *(int *)0 = 1;"), "");
        // Go passes it to the program: unhandled, the system ends it (after its last chance).
        for (int chance = 0; chance < 3; ++chance) {
            PostCommand(kCmdDebugGo);
            HWND again = WaitForWindow(morla.process.dwProcessId, name, 3000);
            if (!again) break;
            PostMessageA(again, WM_COMMAND, IDOK, 0);
        }
        std::string finished = Box("Information");
        EXPECT_EQ(finished.rfind("Finished. Return code", 0), 0u) << program << ": " << finished;
        SendCommand(kCmdDebugStop);
        morla.Stop();
    }
}

// Break stops the endless loop on a line of it; Stop debugging while it runs ends it
// through its exit path; a program without one is terminated.
TEST_F(Debugger, BreakAndStopDebugging) {
    for (const char* program : {"loop.exe", "noexit.exe"}) {
        Start("\"" + Path(program) + "\"");
        EXPECT_EQ(WaitForMark("{"), "");
        SendCommand(kCmdDebugGo);
        Sleep(500);
        SendCommand(kCmdDebugBreak);
        std::string marked;
        for (const char* line : {"    for (;;) {", "        counter++;", "        i = counter;", "    }"})
            if (WaitForMark(line, "current", 300).empty()) marked = line;
        EXPECT_FALSE(marked.empty()) << program;
        SendCommand(kCmdDebugGo);
        Sleep(300);
        SendCommand(kCmdDebugStop);
        for (int i = 0; i < 50 && ProcessRuns(program); ++i) Sleep(100);
        EXPECT_FALSE(ProcessRuns(program)) << program;
        morla.Stop();
    }
}

// A breakpoint in the worker thread stops there; debug strings are logged, and those not
// meant for the loader are shown.
TEST_F(Debugger, SecondThreadAndDebugStrings) {
    Start("\"" + Path("threads.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    CaretTo(LineOf("threads.c", "    shared = 42;"));
    SendCommand(kCmdDebugInsertBreakpoint);
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("    shared = 42;"), "");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 42");
    SendCommand(kCmdDebugStop);
    morla.Stop();

    Start("\"" + Path("output.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    SendCommand(kCmdDebugLog);
    PostCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Error"), "hello from the program");
    HWND log = WaitForWindow(morla.process.dwProcessId, "Debugger log");
    ASSERT_NE(log, nullptr);
    std::vector<std::string> lines;
    for (int i = 0; i < 30; ++i, Sleep(100)) {
        lines = ListRows(FindWindowExA(log, nullptr, "ListBox", nullptr));
        if (std::find(lines.begin(), lines.end(), " + \"hello from the program\"") != lines.end()) break;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), " + \"LDR: a note for the log only\""), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " + \"hello from the program\""), lines.end());
    EXPECT_EQ(Box("Information"), "Finished. Return code 3");
}

// The project's breakpoints are planted at every run; one whose file is no module of the
// program is dropped with a message. Restart runs the program again.
TEST_F(Debugger, PersistedBreakpointsAndRestart) {
    RegistryProject project("debugged", {"MAIN.C", "UTIL.C"});
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, project.Section().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    PutString(key, "Exe", Path("fixture.exe"));
    PutString(key, "DbgExeName", Path("fixture.exe"));
    PutString(key, "DbgDir", dir);
    PutString(key, "NumberOfBreakpoints", "2");
    int add_line = LineOf("main.c", "    sum = a + b;");
    PutString(key, "BreakPoint1", Path("main.c") + "@" + std::to_string(add_line));
    PutString(key, "BreakPoint2", Path("gone.c") + "@3");
    RegCloseKey(key);
    Start("\"" + Path("main.c") + "\"");
    ASSERT_NE(WaitForEditor(morla.frame), nullptr);
    PostCommand(kCmdDebugger);
    EXPECT_EQ(Box("Error"), "Not all breakpoints could be restored");
    EXPECT_EQ(WaitForMark("{"), "");
    EXPECT_EQ(GetString(project.Section(), "NumberOfBreakpoints"), "1");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("    sum = a + b;"), "");
    PostCommand(kCmdDebugRestart);
    EXPECT_EQ(AnswerBox(morla.process.dwProcessId, "Information", IDYES).rfind("Restart ", 0), 0u);
    EXPECT_EQ(WaitForMark("{"), "");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("    sum = a + b;"), "") << "planted again";
}

// Steps inside a function that calls itself keep to their frame: over the recursive call
// to this frame's end, out of a deeper frame back to the frame that called it.
TEST_F(Debugger, StepsInRecursionKeepTheirFrame) {
    const std::string call = "    return n * factorial(n - 1);", in_main = "    return factorial(4);";
    int first = LineOf("recurse.c", "int factorial(int n)") + 1, closing = LineOf("recurse.c", call) + 1;
    Start("\"" + Path("recurse.exe") + "\"");
    EXPECT_EQ(WaitForLine(LineOf("recurse.c", "int main(void)") + 1), "");
    CaretTo(LineOf("recurse.c", call));
    SendCommand(kCmdDebugInsertBreakpoint);
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark(call, "current breakpoint"), "");
    CaretTo(LineOf("recurse.c", call));
    SendCommand(kCmdDebugInsertBreakpoint);
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("}", "current", 15000, closing), "");
    EXPECT_EQ(WaitForStatus(morla.frame, "_factorial() returns 6 (0x6)"), "_factorial() returns 6 (0x6)") << "of this frame's call";
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark(in_main), "");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 24");
    SendCommand(kCmdDebugStop);
    morla.Stop();

    Start("\"" + Path("recurse.exe") + "\"");
    EXPECT_EQ(WaitForLine(LineOf("recurse.c", "int main(void)") + 1), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark(in_main), "");
    SendCommand(kCmdDebugStepIn);
    EXPECT_EQ(WaitForLine(first), "");
    for (const char* line : {"    depth++;", "    if (n <= 1)", call.c_str()}) {
        SendCommand(kCmdDebugStepOver);
        EXPECT_EQ(WaitForMark(line), "");
    }
    SendCommand(kCmdDebugStepIn);
    EXPECT_EQ(WaitForLine(first), "") << "the next frame";
    SendCommand(kCmdDebugStepOut);
    EXPECT_EQ(WaitForMark(call), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark("}", "current", 15000, closing), "");
    SendCommand(kCmdDebugStepOver);
    EXPECT_EQ(WaitForMark(in_main), "") << "the step out came back to the first frame";
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 24");
}

// A program without debug information says so, stops at its entry and runs on to its end.
TEST_F(Debugger, ProgramWithoutDebugInformation) {
    Start("\"" + Path("nosyms.exe") + "\"");
    std::string said = Box("Error");
    EXPECT_EQ(said.rfind("No debugging information in ", 0), 0u) << said;
    EXPECT_NE(said.find("nosyms.exe"), std::string::npos) << said;
    EXPECT_EQ(WaitForWindow(morla.process.dwProcessId, "Information", 1500), nullptr) << "stopped at the entry";
    PostCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 48");
}

// A program whose source is not where its debug information says: the user is asked
// where it is, once a run, and the run shows that file.
TEST_F(Debugger, AsksWhereAMissingSourceIs) {
    std::string moved = Path("moved"), program = moved + "\\callback.exe";
    CreateDirectoryA(moved.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(Path("callback.exe").c_str(), program.c_str(), FALSE));
    Start("\"" + program + "\"");
    HWND dialog = WaitForWindow(morla.process.dwProcessId, "Where is callback.c?");
    ASSERT_NE(dialog, nullptr);
    HWND name = GetDlgItem(dialog, 0x47C);  // the explorer-style name box, else the old edit
    if (!name) name = GetDlgItem(dialog, 0x480);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Path("callback.c").c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForLine(LineOf("callback.c", "int main(void)") + 1), "");
    CaretTo(LineOf("callback.c", "    return 7;"));
    SendCommand(kCmdDebugInsertBreakpoint);
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("    return 7;", "current breakpoint"), "");
    EXPECT_EQ(WaitForWindow(morla.process.dwProcessId, "Where is callback.c?", 500), nullptr) << "asked once";
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 7");
    SendCommand(kCmdDebugStop);
    morla.Stop();
    DeleteFileA(program.c_str());
    RemoveDirectoryA(moved.c_str());
}

// A child process runs on its own (only the program itself is debugged); its end does
// not end the run.
TEST_F(Debugger, ChildProcessRunsOnItsOwn) {
    HANDLE go = CreateEventA(nullptr, TRUE, TRUE, "morla_fixture_spawn");
    Start("\"" + Path("spawn.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    PostCommand(kCmdDebugGo);
    EXPECT_EQ(Box("Information"), "Finished. Return code 11") << "what the child returned, plus 10";
    CloseHandle(go);
}

// Lines inserted above a project's breakpoint move it with its line; the project keeps
// the moved line.
TEST_F(Debugger, PersistedBreakpointsFollowEdits) {
    RegistryProject project("edited", {"MAIN.C"});
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, project.Section().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    int add_line = LineOf("main.c", "    sum = a + b;"), return_line = LineOf("main.c", "    return sum;");
    PutString(key, "NumberOfBreakpoints", "1");
    PutString(key, "BreakPoint1", Path("main.c") + "@" + std::to_string(add_line));
    RegCloseKey(key);
    Start("\"" + Path("main.c") + "\"");
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_NE(editor, nullptr);
    CaretTo(1);
    for (int i = 0; i < 2; ++i) PostMessageA(editor, WM_CHAR, '\r', 1);
    CaretTo(return_line + 2);
    SendCommand(kCmdDebugInsertBreakpoint);  // the project is written with both
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_EQ(GetString(project.Section(), "NumberOfBreakpoints"), "2");
    EXPECT_EQ(lower(GetString(project.Section(), "BreakPoint1")), lower(Path("main.c") + "@" + std::to_string(add_line + 2)));
    EXPECT_EQ(lower(GetString(project.Section(), "BreakPoint2")), lower(Path("main.c") + "@" + std::to_string(return_line + 2)));
    QuitDiscardingChanges(morla);
}

// -p: the debugger attaches to a running program; Break shows where it is.
TEST_F(Debugger, AttachesToAProcess) {
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(RunOutsideTheDebugger("loop.exe", &pi));
    Start("-p " + std::to_string(pi.dwProcessId));
    Sleep(1500);
    SendCommand(kCmdDebugBreak);
    std::string marked;
    for (const char* line : {"    for (;;) {", "        counter++;", "        i = counter;", "    }"})
        if (WaitForMark(line, "current", 500).empty()) marked = line;
    EXPECT_FALSE(marked.empty());
    SendCommand(kCmdDebugStop);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// Attached to a program that left its registers in __CurrentContext (as a program asking
// for a debugger does), the debugger puts them back: the program leaves its waiting loop.
TEST_F(Debugger, AttachPutsTheSavedRegistersBack) {
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(RunOutsideTheDebugger("jit.exe", &pi));
    Start("-p " + std::to_string(pi.dwProcessId));
    EXPECT_EQ(Box("Information"), "Finished. Return code 2");
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 2u);
    TerminateProcess(pi.hProcess, 0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// The rows of a window's list box once they satisfy `ready` (or after 10 s).
template <class Ready>
std::vector<std::string> WaitForRows(HWND list, Ready ready) {
    std::vector<std::string> rows;
    for (int i = 0; i < 100; ++i, Sleep(100)) {
        rows = ListRows(list);
        if (ready(rows)) break;
    }
    return rows;
}

bool Has(const std::vector<std::string>& rows, const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); }

std::string Joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& r : rows) text += "[" + r + "] ";
    return text;
}

HWND ListOf(HWND window) { return FindWindowExA(window, nullptr, "ListBox", nullptr); }

// Locals of every kind, watches that change between stops, the auto view, the Evaluate
// dialog and the display base, on values.exe.
TEST_F(Debugger, LocalsWatchesAndEvaluation) {
    Start("\"" + Path("values.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "") << "the entry line";
    for (const char* text : {"depth", "limit"}) {
        PostCommand(kCmdDebugAddWatch);
        HWND dialog = WaitForWindow(morla.process.dwProcessId, "Insert watch");
        ASSERT_NE(dialog, nullptr);
        SetField(dialog, 100, text);
        PostClick(dialog, IDOK);
        for (int i = 0; i < 50 && IsWindow(dialog); ++i) Sleep(100);
    }
    HWND watch = WaitForWindow(morla.process.dwProcessId, "Watch");
    ASSERT_NE(watch, nullptr);
    std::vector<std::string> rows = WaitForRows(ListOf(watch), [](auto& r) { return r.size() == 2; });
    EXPECT_EQ(rows, (std::vector<std::string>{"int limit = 3", "int depth = 0"}));

    CaretTo(LineOf("values.c", "    return where->y;"));
    SendCommand(kCmdDebugRunToCursor);
    EXPECT_EQ(WaitForMark("    return where->y;"), "");
    rows = WaitForRows(ListOf(watch), [](auto& r) { return Has(r, "int depth = 6"); });
    EXPECT_EQ(rows, (std::vector<std::string>{"int limit = 3", "int depth = 6"}));
    EXPECT_EQ(SendMessageA(ListOf(watch), LB_GETITEMDATA, 0, 0), 0) << "unchanged";
    EXPECT_EQ(SendMessageA(ListOf(watch), LB_GETITEMDATA, 1, 0), 1) << "changed: drawn in red";

    SendCommand(kCmdDebugLocals);
    HWND views = WaitForWindow(morla.process.dwProcessId, "Debugger");
    ASSERT_NE(views, nullptr);
    rows = WaitForRows(ListOf(views), [](auto& r) { return r.size() == 6; });
    ASSERT_EQ(rows.size(), 6u) << Joined(rows);
    EXPECT_EQ(rows[0], "struct point pt = { x: 3 y: 4  }");
    EXPECT_EQ(rows[1], "enum colour shade = blue");
    EXPECT_EQ(rows[2], "union value mixed = { i: 65 c: 65 'A'  }");
    EXPECT_EQ(rows[3].rfind("struct point * where = 0x", 0), 0u) << rows[3];
    EXPECT_NE(rows[3].find(" -> { x: 3 y: 4  }"), std::string::npos) << rows[3];
    EXPECT_EQ(rows[4], "double ratio = 1.5");
    EXPECT_EQ(rows[5].rfind("char * name = 0x", 0), 0u) << rows[5];
    EXPECT_NE(rows[5].find(" \"a\\tb\""), std::string::npos) << rows[5];
    Screenshot("debugger_locals_and_watches.bmp");

    SendCommand(kCmdDebugAuto);
    rows = WaitForRows(ListOf(views), [](auto& r) { return Has(r, "int where->y = 4"); });
    EXPECT_TRUE(Has(rows, "int depth = 6") && Has(rows, "int where->y = 4") && Has(rows, "int limit = 3")) << Joined(rows);

    PostCommand(kCmdDebugEvaluate);
    HWND evaluate = WaitForWindow(morla.process.dwProcessId, "Evaluate symbol");
    ASSERT_NE(evaluate, nullptr);
    for (const char* text : {"where->y", "pt"}) {
        SetField(evaluate, 100, text);
        PostClick(evaluate, IDOK);
        Sleep(300);
    }
    rows = WaitForRows(GetDlgItem(evaluate, 101), [](auto& r) { return r.size() == 5; });
    ASSERT_EQ(rows.size(), 5u) << Joined(rows);
    EXPECT_EQ(rows[0], "int where->y = 4");
    EXPECT_EQ(rows[1].rfind("struct point pt = { ... } 0x", 0), 0u) << rows[1];
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()), (std::vector<std::string>{"    { x: 3", "    y: 4", "     }"}));
    SetField(evaluate, 100, "missing");
    PostClick(evaluate, IDOK);
    EXPECT_EQ(Box("Information"), "Error evaluating\nmissing");
    PostClick(evaluate, IDCANCEL);

    SendCommand(kCmdDebugBase16);
    SendCommand(kCmdDebugLocals);
    rows = WaitForRows(ListOf(views), [](auto& r) { return !r.empty() && r[0] == "struct point pt = { x: 0x3 y: 0x4  }"; });
    EXPECT_EQ(rows.empty() ? "" : rows[0], "struct point pt = { x: 0x3 y: 0x4  }");
    CaretTo(LineOf("values.c", "    return result;"));
    SendCommand(kCmdDebugRunToCursor);
    rows = WaitForRows(ListOf(watch), [](auto& r) { return Has(r, "int depth = 0x7"); });
    EXPECT_EQ(rows, (std::vector<std::string>{"int limit = 0x3", "int depth = 0x7"}));
    EXPECT_EQ(SendMessageA(ListOf(watch), LB_GETITEMDATA, 1, 0), 1);
    Screenshot("debugger_watches_base16.bmp");
}

// A breakpoint in the deepest call of a recursion: every frame with its parameter.
TEST_F(Debugger, RecursiveFramesOnTheStack) {
    Start("\"" + Path("values.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    CaretTo(LineOf("values.c", "        return 1;"));
    SendCommand(kCmdDebugInsertBreakpoint);
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("        return 1;", "current breakpoint"), "");
    SendCommand(kCmdDebugCallStack);
    HWND views = WaitForWindow(morla.process.dwProcessId, "Debugger");
    ASSERT_NE(views, nullptr);
    auto at = [&](const char* text) { return std::to_string(LineOf("values.c", text)); };
    std::vector<std::string> expected = {
        "_fact: values.c: " + at("        return 1;"), "           int n 1",
        "_fact: values.c: " + at("    return n * fact(n - 1);"), "           int n 2",
        "_fact: values.c: " + at("    return n * fact(n - 1);"), "           int n 3",
        "_show: values.c: " + at("    depth = fact(limit);"), "        (void)",
        "_main: values.c: " + at("    result = show();"), "        (void)"};
    std::vector<std::string> rows = WaitForRows(ListOf(views), [&](auto& r) { return r == expected; });
    EXPECT_EQ(rows, expected);
    Screenshot("debugger_call_stack.bmp");
}

// Break while the program waits inside the system: the stack search finds the program's
// calling line and the stack view opens with the program's frames.
TEST_F(Debugger, StopInsideTheSystemShowsTheCallingLine) {
    Start("\"" + Path("sleeper.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    SendCommand(kCmdDebugGo);
    Sleep(800);
    SendCommand(kCmdDebugBreak);
    EXPECT_EQ(WaitForMark("    Sleep(ms);"), "");
    HWND views = WaitForWindow(morla.process.dwProcessId, "Debugger");
    ASSERT_NE(views, nullptr) << "the stack view opens";
    std::string wait_line = "_wait_here: sleeper.c: " + std::to_string(LineOf("sleeper.c", "    Sleep(ms);"));
    std::string main_line = "_main: sleeper.c: " + std::to_string(LineOf("sleeper.c", "    wait_here(60000);"));
    std::vector<std::string> rows = WaitForRows(ListOf(views), [&](auto& r) { return Has(r, main_line); });
    EXPECT_TRUE(Has(rows, wait_line) && Has(rows, "           int ms 60000") && Has(rows, main_line)) << Joined(rows);
    Screenshot("debugger_stop_in_system.bmp");
}

// A program that threw its stack pointer away: Break says so.
TEST_F(Debugger, StackOverflowStop) {
    Start("\"" + Path("overflow.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    SendCommand(kCmdDebugGo);
    Sleep(500);
    PostCommand(kCmdDebugBreak);
    EXPECT_EQ(Box("Error"), "Error reading the stack (esp is 512)\nProbably stack overflow");
}

// A watch turned into a data breakpoint: the program stops after the instruction that
// wrote the watched bytes, through the processor's debug registers.
TEST_F(Debugger, DataBreakpointFromAWatch) {
    Start("\"" + Path("values.exe") + "\"");
    EXPECT_EQ(WaitForMark("{"), "");
    PostCommand(kCmdDebugAddWatch);
    HWND dialog = WaitForWindow(morla.process.dwProcessId, "Insert watch");
    ASSERT_NE(dialog, nullptr);
    SetField(dialog, 100, "depth");
    PostClick(dialog, IDOK);
    HWND watch = WaitForWindow(morla.process.dwProcessId, "Watch");
    ASSERT_NE(watch, nullptr);
    WaitForRows(ListOf(watch), [](auto& r) { return r.size() == 1; });
    SendMessageA(ListOf(watch), LB_SETCURSEL, 0, 0);
    SendMessageA(watch, WM_COMMAND, kCmdDebugDataBreakpoint, 0);
    EXPECT_EQ(WaitForStatus(morla.frame, "Data breakpoint on depth"), "Data breakpoint on depth");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("    return where->y;"), "") << "just after depth = fact(limit)";
    EXPECT_EQ(WaitForStatus(morla.frame, "Data breakpoint: depth changed"), "Data breakpoint: depth changed");
    SendCommand(kCmdDebugGo);
    EXPECT_EQ(WaitForMark("    return result;"), "") << "after depth = depth + 1";
}

}  // namespace
