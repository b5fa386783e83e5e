// The census of commands: every command of the main menu and of the key table is sent to
// the real program with a document and a project open. A command that answers "Not
// available yet" fails the census unless it is on the list below, which names the
// commands of subsystems still to be built. Building one takes its commands off the list;
// nothing is ever added to it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "shell/commands.h"
#include "tests/project/project_w32_fixture.h"

namespace {

// Still to be built, by subsystem; a subsystem built takes its row off.
const uint16_t kNotYetBuilt[] = {0};  // none left (0 is no command)

// Commands that end the program; each is sent last, to an instance of its own.
const uint16_t kEndingCommands[] = {kCmdExit, kCmdQuit, kCmdExitCloseAll};

constexpr UINT kMsgBuildRunningQuery = 26025;

bool Listed(const uint16_t* begin, const uint16_t* end, uint16_t command) { return std::find(begin, end, command) != end; }

std::vector<uint16_t> CensusCommands() {
    std::set<uint16_t> all;
    for (const KeyRow* row = kCommandKeys; row->command; ++row) all.insert(row->command);
    ForEachMenuCommand([](uint16_t c, void* set) { static_cast<std::set<uint16_t>*>(set)->insert(c); }, &all);
    return std::vector<uint16_t>(all.begin(), all.end());
}

struct Sending {
    HWND frame;
    UINT command;
};

DWORD WINAPI SendCommand(void* parameter) {
    auto* s = static_cast<Sending*>(parameter);
    SendMessageA(s->frame, WM_COMMAND, s->command, 0);
    return 0;
}

struct DialogSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<DialogSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char kind[32] = "";
    GetClassNameA(w, kind, sizeof kind);
    if (pid != s->pid || !IsWindowVisible(w) || lstrcmpA(kind, "#32770") != 0) return TRUE;
    s->found = w;
    return FALSE;
}

// Closes a dialog or box the way that changes least: Cancel, else No, else OK.
void Dismiss(HWND dialog) {
    for (int button : {IDCANCEL, IDNO, IDOK})
        if (GetDlgItem(dialog, button)) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
            return;
        }
    PostMessageA(dialog, WM_CLOSE, 0, 0);
}

// Sends the command as a menu would and dismisses every dialog or box it opens until the
// command returns. What the status line showed then; false when it did not return.
bool RunCommand(const MorlaProcess& morla, UINT command, std::string* status, std::vector<std::string>* dialogs) {
    SendMessageA(FindWindowExA(morla.frame, nullptr, "MorlaOutput", nullptr), 8040, 0, 0);
    Sending sending{morla.frame, command};
    HANDLE thread = CreateThread(nullptr, 0, SendCommand, &sending, 0, nullptr);
    for (int waited = 0; WaitForSingleObject(thread, 50) == WAIT_TIMEOUT; waited += 50) {
        if (waited > 30000) {
            TerminateThread(thread, 1);
            CloseHandle(thread);
            return false;
        }
        DialogSearch search{morla.process.dwProcessId, nullptr};
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) continue;
        dialogs->push_back(WindowText(search.found));
        Dismiss(search.found);
        Sleep(150);
    }
    CloseHandle(thread);
    *status = StatusText(morla.frame);
    // A build the command started ends before the next command.
    for (int i = 0; i < 300 && SendMessageA(morla.frame, kMsgBuildRunningQuery, 0, 0); ++i) Sleep(100);
    return true;
}

HWND EditorOf(HWND frame) {
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    return client ? FindWindowExA(client, nullptr, "clMDIDocument", nullptr) : nullptr;
}

TEST(Census, EveryCommandIsLiveUnlessItsSubsystemIsStillToBeBuilt) {
    RegistryProject project("census", {"HELLO.C"});
    // A Windows program: running it (Ctrl+F5) leaves no console behind waiting for a key.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, project.Section().c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    PutString(key, "CompilerFlags", "72");
    RegCloseKey(key);
    std::string source = project.File("HELLO.C");
    WriteText(source, "#include <stdio.h>\nint helper(int a) { return a + 1; }\nint main(void)\n{\n"
                      "    return helper(1);\n}\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + source + "\""));
    ASSERT_NE(WaitForEditor(morla.frame), nullptr);

    std::vector<uint16_t> live, not_yet;
    std::vector<std::string> failures;
    for (uint16_t command : CensusCommands()) {
        if (Listed(std::begin(kEndingCommands), std::end(kEndingCommands), command)) continue;
        if (!EditorOf(morla.frame)) {  // an earlier command closed it
            ASSERT_TRUE(WriteSharedArea(source));
            SendMessageA(morla.frame, WM_COMMAND, kCmdOpenSharedFile, 0);
        }
        std::string status;
        std::vector<std::string> dialogs;
        if (!RunCommand(morla, command, &status, &dialogs)) {
            failures.push_back("command " + std::to_string(command) + " did not return");
            break;
        }
        bool unavailable = status.find("Not available yet") != std::string::npos;
        bool listed = Listed(std::begin(kNotYetBuilt), std::end(kNotYetBuilt), command);
        (unavailable ? not_yet : live).push_back(command);
        if (unavailable && !listed) failures.push_back(status);
        if (!unavailable && listed) failures.push_back("command " + std::to_string(command) + " is built: take it off the list");
        ASSERT_TRUE(IsWindow(morla.frame)) << "the program ended at command " << command;
    }
    // The ending commands, each to an instance of its own.
    for (uint16_t command : kEndingCommands) {
        MorlaProcess ending;
        ASSERT_TRUE(ending.Start("/w"));
        PostMessageA(ending.frame, WM_COMMAND, command, 0);
        if (WaitForSingleObject(ending.process.hProcess, 15000) == WAIT_OBJECT_0) live.push_back(command);
        else failures.push_back("command " + std::to_string(command) + " did not end the program");
    }

    printf("%d live commands; %d not available yet:", static_cast<int>(live.size()), static_cast<int>(not_yet.size()));
    for (uint16_t c : not_yet) printf(" %d", c);
    printf("\n");
    for (const std::string& f : failures) ADD_FAILURE() << f;
    // The census changed the document: the program ends without saving it.
    PostMessageA(morla.frame, WM_COMMAND, kCmdExit, 0);
    HWND modified = WaitForWindow(morla.process.dwProcessId, "Modified files", 5000);
    if (modified) PostMessageA(modified, WM_COMMAND, MAKEWPARAM(103, BN_CLICKED), 0);
    EXPECT_EQ(WaitForSingleObject(morla.process.hProcess, 15000), WAIT_OBJECT_0);
    EXPECT_EQ(morla.Stop(), 0u);
}

}  // namespace
