// The debugger's views in the real program, on the fixture stopped at main's first line:
// the disassembly listing with its names and popup commands (instruction steps, the
// program counter, function information, printing), the memory window on a local that
// the next line changes, the registers, the four pages of "Program information", the
// modules past the Modules menu; and a profiling run of the hot-loop fixture whose report
// opens in an editor window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/debug_views_w32.h"
#include "shell/command_ids.h"
#include "tests/debugger/fixture_files_w32.h"
#include "tests/project/project_w32_fixture.h"

namespace {

// The top-level window of the class that the process shows, waiting for it.
HWND WaitForClass(DWORD process_id, const char* class_name, DWORD ms = 10000) {
    // Starts the program's own process on fixture executables and drives its debugger windows from
    // outside, through window messages and commands sent to its frame, then reads what those
    // windows list. The DebugViews fixture writes the fixture files once per suite and, after each
    // test, stops the debug session and the process. DisassemblyAtMain is the usual first step,
    // because the other views are checked only once the run stands in main. The process runs on
    // its own, so every check after a command polls with short sleeps until the expected window,
    // title, selection or row appears or a bound runs out. This loop tries every visible top-level
    // window of the class that belongs to the process, once every 100 ms, until ms has been spent
    // in sleeps, and returns nullptr on timeout.
    for (DWORD waited = 0; waited < ms; waited += 100) {
        // FindWindowExA with a null parent walks the top-level windows of the class one after
        // another, starting after w.
        for (HWND w = FindWindowExA(nullptr, nullptr, class_name, nullptr); w; w = FindWindowExA(nullptr, w, class_name, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == process_id && IsWindowVisible(w)) return w;
        }
        Sleep(100);
    }
    return nullptr;
}

// EnumChildWindows callback: stops at the first visible child whose class name is ListBox in any
// letter case and stores it through lp; returning TRUE keeps the enumeration going.
BOOL CALLBACK FirstList(HWND w, LPARAM lp) {
    char kind[32] = "";
    GetClassNameA(w, kind, sizeof kind);
    if (lstrcmpiA(kind, "ListBox") != 0 || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = w;
    return FALSE;
}

// Returns the first visible list box among the parent's descendants, or nullptr when there is
// none.
HWND ChildList(HWND parent) {
    HWND found = nullptr;
    EnumChildWindows(parent, FirstList, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool AnyRowWith(const std::vector<std::string>& rows, const std::string& piece) {
    for (const std::string& r : rows)
        if (r.find(piece) != std::string::npos) return true;
    return false;
}

// Builds the header row of the module and function tables with fixed column widths of 20, 10, 10,
// 7 and 4, so the expected text matches the listing character for character.
std::string Header(const char* last) {
    char text[128];
    snprintf(text, sizeof text, "%-20s %10s %10s %7s %4s", "Name", "Start", "End", "Size", last);
    return text;
}

// All rows, one per line, for failure messages.
std::string Joined(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& r : rows) all += r + "\n";
    return all;
}

class DebugViews : public ::testing::Test {
protected:
    static std::string dir;
    MorlaProcess morla;

    // Written once for the whole suite into a directory with this prefix, and removed after the
    // last test.
    static void SetUpTestSuite() { dir = WriteFixtures("morla_views_"); }
    static void TearDownTestSuite() { RemoveFixtures(dir); }
    void TearDown() override {
        // Skips shutdown when the process never got a frame window; otherwise stops the debug
        // session before stopping the process.
        if (!morla.frame) return;
        SendMessageA(morla.frame, WM_COMMAND, kCmdDebugStop, 0);
        morla.Stop();
    }
    DWORD Pid() const { return morla.process.dwProcessId; }
    void Send(UINT command) { SendMessageA(morla.frame, WM_COMMAND, command, 0); }

    // The disassembly window once the run stands in main.
    HWND DisassemblyAtMain() {
        // Asks for the disassembly again and again, waiting up to 2 s for its window each time,
        // until its title names _main; after 100 tries it gives up with nullptr.
        for (int tries = 0; tries < 100; ++tries) {
            Send(kCmdDebugDisassembly);
            HWND w = WaitForClass(Pid(), "Disassem", 2000);
            if (w && WindowText(w).find("(_main)") != std::string::npos) return w;
            Sleep(200);
        }
        return nullptr;
    }
};

std::string DebugViews::dir;

TEST_F(DebugViews, DisassemblyMemoryAndRegistersOfAStoppedProgram) {
    ASSERT_TRUE(morla.Start("/w \"" + dir + "\\fixture.exe\""));
    HWND disasm = DisassemblyAtMain();
    ASSERT_NE(disasm, nullptr);
    std::string title = WindowText(disasm);
    // The title starts with the stop address, whose digits begin with 40.
    EXPECT_EQ(title.rfind("Break at 40", 0), 0u) << title;
    EXPECT_NE(title.find("(_main) main.c"), std::string::npos) << title;
    HWND list = ChildList(disasm);
    std::vector<std::string> rows = ListRows(list);
    ASSERT_GT(rows.size(), 20u);
    // The first row is main's first instruction and, as the selection check below shows, the one
    // stopped on.
    EXPECT_NE(rows[0].find("push   %ebp"), std::string::npos) << Joined(rows);
    // Calls and memory operands of locals are annotated with the names of the function and the
    // variables they refer to.
    EXPECT_TRUE(AnyRowWith(rows, "call   0x40100c (_add)")) << Joined(rows);
    EXPECT_TRUE(AnyRowWith(rows, "(%ebp) (result)")) << Joined(rows);
    EXPECT_TRUE(AnyRowWith(rows, " (twice)")) << Joined(rows);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0) << "the stop at main's first line";
    Screenshot("debugger_disassembly.bmp");
    // Past the prologue the frame is main's: the line "result = add(2, 3);" is next.
    Send(kCmdDebugStepOver);
    LRESULT selected = 0;
    // LB_GETCURSEL gives -1 with no selection and 0 while still on the first row, so the loop
    // waits for any row past the first, for up to 50 tries of 200 ms.
    for (int waited = 0; waited < 50 && (selected = SendMessageA(list, LB_GETCURSEL, 0, 0)) <= 0; ++waited) Sleep(200);
    ASSERT_GT(selected, 0);
    rows = ListRows(list);
    // The step lands on the first instruction of "result = add(2, 3);".
    EXPECT_NE(rows[size_t(selected)].find("push   $0x3"), std::string::npos) << rows[size_t(selected)];

    // The memory of the local the first line sets, before and after that line.
    Send(kCmdDebugMemory);
    HWND memory = WaitForClass(Pid(), "wMemory");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(WindowText(memory), "Memory");
    // Control 100 is the symbol field and 101 the list of rows; Enter is sent as a key message
    // straight to the field.
    HWND field = GetDlgItem(memory, 100);
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("nothing_here"));
    SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
    // An unknown symbol gives a single row that says so.
    EXPECT_EQ(ListRows(GetDlgItem(memory, 101)), std::vector<std::string>{"Symbol 'nothing_here' not found"});
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("result"));
    SendMessageA(field, WM_KEYDOWN, VK_RETURN, 0);
    std::vector<std::string> before = ListRows(GetDlgItem(memory, 101));
    ASSERT_FALSE(before.empty());
    // Before the line runs, the first row starts with a blank; a row that changed since the last
    // stop starts with an asterisk instead.
    EXPECT_EQ(before[0][0], ' ') << before[0];
    Send(kCmdDebugStepOver);  // result = add(2, 3);
    std::vector<std::string> after;
    // Sleep runs in the loop's increment, so each poll after the first waits 200 ms, for up to 50
    // polls.
    for (int waited = 0; waited < 50; ++waited, Sleep(200)) {
        after = ListRows(GetDlgItem(memory, 101));
        if (!after.empty() && after[0][0] == '*') break;
    }
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].substr(0, 1), "*") << Joined(after);
    // add(2, 3) stored 5 into result, shown as its four little-endian bytes.
    EXPECT_NE(after[0].find(" 05 00 00 00 "), std::string::npos) << after[0];
    Screenshot("debugger_memory.bmp");
    // Base 10 from the popup: the same bytes in decimal, the address still hexadecimal.
    SendMessageA(memory, WM_COMMAND, kMemoryBase10, 0);
    std::vector<std::string> decimal = ListRows(GetDlgItem(memory, 101));
    ASSERT_FALSE(decimal.empty());
    // The first 8 characters match the hex view's address with its marker replaced by a blank, so
    // the address column stays hexadecimal.
    EXPECT_EQ(decimal[0].substr(0, 8), " " + after[0].substr(1, 7));
    EXPECT_NE(decimal[0].find("   5   0   0   0 "), std::string::npos) << decimal[0];
    Screenshot("debugger_memory_base10.bmp");
    // Returns the view to base 16.
    SendMessageA(memory, WM_COMMAND, kMemoryBase16, 0);

    Send(kCmdDebugMachineState);
    HWND state = WaitForClass(Pid(), "MachineState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(WindowText(state), "Machine State");
    std::vector<std::string> registers = ListRows(ChildList(state));
    // EAX still holds add's return value after the step over.
    EXPECT_TRUE(AnyRowWith(registers, "EAX=00000005")) << Joined(registers) << "add's result";
    EXPECT_TRUE(AnyRowWith(registers, "EIP=0040")) << Joined(registers);
    Screenshot("debugger_machine_state.bmp");
}

TEST_F(DebugViews, ProgramInformationPages) {
    ASSERT_TRUE(morla.Start("/w \"" + dir + "\\fixture.exe\""));
    ASSERT_NE(DisassemblyAtMain(), nullptr);
    // Posted rather than sent, so the test goes on to look for the sheet without waiting for the
    // command to return.
    PostMessageA(morla.frame, WM_COMMAND, kCmdDebugProgramInfo, 0);
    HWND sheet = WaitForWindow(Pid(), "Program information");
    ASSERT_NE(sheet, nullptr);
    // For each of the four pages: the text its first row must contain, and a text that some row
    // must contain.
    struct Page {
        std::string first_row;
        std::string some_row;
    } pages[] = {
        {"fixture.exe ", "main.c"},
        {"Main thread: ", "[Thread id: "},
        {Header("Modules"), "fixdll1.dll"},
        {"HWND       Class name      left top right bottom", "HWND"},
    };
    for (int i = 0; i < 4; ++i) {
        // PSM_SETCURSEL picks the page by index; the pause gives the page time to fill its list
        // before the rows are read.
        SendMessageA(sheet, PSM_SETCURSEL, i, 0);
        Sleep(300);
        HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        std::vector<std::string> rows = ListRows(ChildList(page));
        ASSERT_FALSE(rows.empty()) << "page " << i;
        EXPECT_NE(rows[0].find(pages[i].first_row), std::string::npos) << Joined(rows);
        EXPECT_TRUE(AnyRowWith(rows, pages[i].some_row)) << Joined(rows);
        if (i == 0) {
            EXPECT_TRUE(AnyRowWith(rows, Header("Functions"))) << Joined(rows);
            Screenshot("debugger_program_information.bmp");
        }
        if (i == 1) {
            // Stop and Resume act on the selected thread and the row says so.
            ASSERT_GT(rows.size(), 2u);
            EXPECT_NE(rows[1].find(" Running"), std::string::npos) << Joined(rows);
            EXPECT_TRUE(AnyRowWith(rows, "Child processes:")) << Joined(rows);
            HWND list = ChildList(page);
            // Button 101 must turn the selected thread's row to Stopped and 102 must turn it back
            // to Running. The row is selected again before each click, and its text is polled for
            // up to 20 tries of 100 ms.
            for (auto [button, state] : {std::pair{101, " Stopped"}, std::pair{102, " Running"}}) {
                SendMessageA(list, LB_SETCURSEL, 1, 0);
                PostClick(page, button);
                std::vector<std::string> now;
                for (int waited = 0; waited < 20 && ((now = ListRows(list)).size() < 2 || now[1].find(state) == std::string::npos); ++waited)
                    Sleep(100);
                EXPECT_NE(now[1].find(state), std::string::npos) << Joined(now);
            }
        }
    }
    // Closes the sheet.
    PostClick(sheet, IDCANCEL);
}

// Index of the first row that contains piece, or -1.
int RowWith(const std::vector<std::string>& rows, const std::string& piece) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].find(piece) != std::string::npos) return int(i);
    return -1;
}

// The selected row once it is `row`, waiting for the stop to be shown.
bool WaitForSelection(HWND list, int row) {
    // Polls up to 50 times, 200 ms apart, about 10 s in all.
    for (int waited = 0; waited < 50; ++waited, Sleep(200))
        if (SendMessageA(list, LB_GETCURSEL, 0, 0) == row) return true;
    return false;
}

TEST_F(DebugViews, InstructionStepsProgramCounterFunctionInformationAndPrint) {
    ASSERT_TRUE(morla.Start("/w \"" + dir + "\\fixture.exe\""));
    HWND disasm = DisassemblyAtMain();
    ASSERT_NE(disasm, nullptr);
    HWND list = ChildList(disasm);
    // F8 in the listing steps one instruction: push %ebp, then mov %esp,%ebp.
    PostMessageA(list, WM_KEYDOWN, VK_F8, 0);
    ASSERT_TRUE(WaitForSelection(list, 1));
    std::vector<std::string> rows = ListRows(list);
    EXPECT_NE(rows[1].find("mov    %esp,%ebp"), std::string::npos) << rows[1];
    // The program counter moved to the call of add, then one step goes into add.
    int call = RowWith(rows, "call   0x40100c (_add)");
    // The call must lie past the two prologue rows.
    ASSERT_GT(call, 1) << Joined(rows);
    SendMessageA(list, LB_SETCURSEL, WPARAM(call), 0);
    PostMessageA(disasm, WM_COMMAND, kDisasmSetProgramCounter, 0);
    // The row starts with its address in hex; strtoul stops at the first character that is not a
    // hex digit.
    uint32_t call_address = uint32_t(strtoul(rows[size_t(call)].c_str(), nullptr, 16));
    char changed[64];
    snprintf(changed, sizeof changed, "Program counter changed to 0x%x", call_address);
    // Setting the program counter answers with an information box naming the new address, which
    // DismissBox closes and returns.
    EXPECT_EQ(DismissBox(Pid(), "Information"), changed);
    EXPECT_TRUE(WaitForSelection(list, call));
    // A step on the call instruction enters add: the title then names _add and the selection is
    // back on row 0, add's first instruction.
    PostMessageA(list, WM_KEYDOWN, VK_F8, 0);
    for (int waited = 0; waited < 50 && WindowText(disasm).find("(_add)") == std::string::npos; ++waited) Sleep(200);
    EXPECT_NE(WindowText(disasm).find("(_add)"), std::string::npos) << WindowText(disasm);
    EXPECT_TRUE(WaitForSelection(list, 0));
    Screenshot("debugger_instruction_step.bmp");
    // The function of the selected line, and the listing printed.
    PostMessageA(disasm, WM_COMMAND, kDisasmFunctionInformation, 0);
    std::string information = DismissBox(Pid(), "Information");
    // The box starts with the function's name and address and ends with its module's source file
    // name.
    EXPECT_EQ(information.rfind("Procedure _add, address 0x40100c\nModule ", 0), 0u) << information;
    EXPECT_EQ(information.substr(information.size() - 2), ".c") << information;
    PostMessageA(disasm, WM_COMMAND, kDisasmPrint, 0);
    // Printing passes when the print dialog is cancelled or no printer exists; on failure the
    // frame's status text goes into the message.
    EXPECT_TRUE(PrintDialogCancelledOrNoPrinter(Pid(), morla.frame)) << StatusText(morla.frame);
}

// Break while the program sleeps in the system: the listing is the 150 bytes from EIP,
// named after the DLL holding it.
TEST_F(DebugViews, StopInsideALibraryListsItsCode) {
    // Letting it run 800 ms before the break puts the stop inside a DLL, which the title then
    // names.
    ASSERT_TRUE(morla.Start("/w \"" + dir + "\\sleeper.exe\""));
    HWND disasm = DisassemblyAtMain();
    ASSERT_NE(disasm, nullptr);
    Send(kCmdDebugGo);
    Sleep(800);
    Send(kCmdDebugBreak);
    std::string title;
    // Polls until the title names a DLL, for up to 50 tries of 200 ms.
    for (int waited = 0; waited < 50 && (title = WindowText(disasm)).find(".dll)") == std::string::npos; ++waited) Sleep(200);
    EXPECT_EQ(title.rfind("Break at ", 0), 0u) << title;
    EXPECT_NE(title.find(".dll)"), std::string::npos) << title;
    std::vector<std::string> rows = ListRows(ChildList(disasm));
    ASSERT_FALSE(rows.empty());
    uint32_t first = uint32_t(strtoul(rows.front().c_str(), nullptr, 16)), last = uint32_t(strtoul(rows.back().c_str(), nullptr, 16));
    // The address after "Break at ", which takes the first 9 characters of the title, runs up to
    // the next blank and must equal the first row's address, so the listing starts at EIP.
    EXPECT_EQ(title.substr(9, title.find(' ', 9) - 9), rows.front().substr(0, rows.front().find(' '))) << "from EIP";
    // The last row starts less than 150 bytes after the first but more than 100, consistent with a
    // listing of the 150 bytes from EIP.
    EXPECT_LT(last - first, 150u);
    EXPECT_GT(last - first, 100u) << Joined(rows);
    Screenshot("debugger_library_code.bmp");
}

// A program of more modules than the Modules menu has commands for: the rest are chosen
// from a list, and the one chosen opens.
TEST_F(DebugViews, ModulesBeyondTheMenuAreChosenFromAList) {
    // 31 modules more than the menu holds, so the list dialog must show exactly those 31.
    constexpr int kModules = kModuleMenuCapacity + 31;
    FixtureImage image = LargeFixtureProgram(kModules, 3, 1);
    image.file_name = "modules.exe";
    std::vector<uint8_t> bytes = WritePeImage(&image);
    ASSERT_TRUE(WriteBytes(dir + "\\modules.exe", bytes.data(), bytes.size()));
    // Each module's source is written next to the executable so the chosen module can open in a
    // window.
    for (const FixtureModule& m : image.modules) {
        std::string text = SourceText(m);
        ASSERT_TRUE(WriteBytes(dir + "\\" + m.source_file, text.data(), text.size()));
    }
    ASSERT_TRUE(morla.Start("/w \"" + dir + "\\modules.exe\""));
    ASSERT_NE(DisassemblyAtMain(), nullptr);
    PostMessageA(morla.frame, WM_COMMAND, kCmdDebugMoreModules, 0);
    HWND dialog = WaitForWindow(Pid(), "Modules");
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> rows = ListRows(ChildList(dialog));
    ASSERT_EQ(rows.size(), 31u);
    // The list starts at the first module past the menu, gen<capacity>.c, and ends with the last
    // one.
    EXPECT_EQ(rows.front(), "gen" + std::to_string(kModuleMenuCapacity) + ".c");
    EXPECT_EQ(rows.back(), "gen" + std::to_string(kModules - 1) + ".c");
    Screenshot("debugger_more_modules.bmp");
    // Row 30 is the last of the 31; its source window must become the active child.
    SendMessageA(ChildList(dialog), LB_SETCURSEL, 30, 0);
    PostClick(dialog, IDOK);
    std::string title;
    for (int waited = 0; waited < 50 && (title = WindowText(ActiveChild(morla.frame))).find(rows.back()) == std::string::npos; ++waited)
        Sleep(200);
    EXPECT_NE(title.find(rows.back()), std::string::npos) << title;
    // Removes the files this test added to the shared suite directory.
    for (const FixtureModule& m : image.modules) DeleteFileA((dir + "\\" + m.source_file).c_str());
    DeleteFileA((dir + "\\modules.exe").c_str());
}

// The hot loop's function holds nearly every direct hit; main is only ever a caller.
TEST_F(DebugViews, ProfilingRunWritesItsReportAndOpensIt) {
    // Makes a project whose Exe value names hotloop.exe, the program that the profiling command
    // runs.
    RegistryProject project("profiled", {});
    std::string exe = dir + "\\hotloop.exe";
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, project.Section().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    PutString(key, "Exe", exe);
    RegCloseKey(key);
    std::string report = dir + "\\profile.info";
    // A report left by an earlier run would satisfy WaitForFile at once, so it is deleted first.
    DeleteFileA(report.c_str());
    ASSERT_TRUE(morla.Start("/w \"" + dir + "\\hotloop.c\""));  // the command wants a document open
    PostMessageA(morla.frame, WM_COMMAND, kCmdProfile, 0);
    // Waits up to 60 s for the report to appear, then pauses 500 ms more before reading it.
    ASSERT_TRUE(WaitForFile(report, 60000)) << report;
    Sleep(500);
    std::string text = ReadWholeFile(report);
    EXPECT_EQ(text.rfind("Morla profiler.\r\nCommand: \"", 0), 0u) << text;
    // The function table follows the "Function name" heading as a separator of 80 '=' between CR
    // LF pairs.
    size_t table = text.find("\r\n" + std::string(80, '=') + "\r\n", text.find("Function name"));
    ASSERT_NE(table, std::string::npos) << text;
    // table + 84 skips the leading CR LF, the 80 '=' and the trailing CR LF to reach the first
    // data row, which is read up to its own CR LF.
    std::string first = text.substr(table + 84, text.find("\r\n", table + 84) - table - 84);
    // The first row is the hot loop's function, with its name followed directly by '|'.
    EXPECT_EQ(first.rfind("_spin_through_a_long_loop_many_times|", 0), 0u) << text;
    EXPECT_NE(first.find(" hotloop.c"), std::string::npos) << first;
    // A count column of 0 shows that main took no direct hits, and 0.00 shows its share.
    EXPECT_NE(text.find("|          0|"), std::string::npos) << "main: no direct hits\n" << text;
    EXPECT_NE(text.find("  0.00 hotloop.c"), std::string::npos) << text;
    EXPECT_NE(text.find("Total profiler stops:"), std::string::npos);
    HWND editor = WaitForEditor(morla.frame);
    // The report opens in an editor window; this polls until the active child's title names
    // profile.info.
    for (int waited = 0; waited < 50 && WindowText(ActiveChild(morla.frame)).find("profile.info") == std::string::npos; ++waited) {
        Sleep(200);
    }
    EXPECT_NE(WindowText(ActiveChild(morla.frame)).find("profile.info"), std::string::npos) << WindowText(editor);
    Screenshot("debugger_profile_report.bmp");
}

}  // namespace
