// The configuration sheet and the keyboard dialog in the real program, with the real
// registry of the private prefix: what the pages show, what an accepted sheet stores, and
// that it comes back at the next start.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "tests/project/project_w32_fixture.h"

namespace {

constexpr const char* kRoot = "Software\\rmc\\Morla";
constexpr UINT kConfiguration = 1119, kCustomizeKeys = 1248, kGoToLine = 1123;
// Controls of the general page.
constexpr int kSaveAtExit = 108, kCompilerPath = 112, kTabSize = 114;
// Controls of the workspace page and of the keyboard dialog.
constexpr int kResetColors = 103;
constexpr int kCommandList = 101, kAssign = 103, kHotKey = 110;

const std::vector<std::string> kPageTitles = {"General",  "Project",   "Help",      "Versions", "Compiler",
                                              "Macros",   "Debugger",  "Linker",    "Language", "Workspace",
                                              "Utilities"};

void PutRoot(const char* name, const std::string& text) {
    HKEY key;
    RegCreateKeyExA(HKEY_CURRENT_USER, kRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    PutString(key, name, text);
    RegCloseKey(key);
}

void DeleteRoot(const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRoot, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, name);
    RegCloseKey(key);
}

// Every value of the root section, "name=text" one per line.
std::string RootValues() {
    HKEY key;
    std::string all;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &key) != ERROR_SUCCESS) return all;
    for (DWORD i = 0;; ++i) {
        char name[256];
        BYTE data[2048];
        DWORD name_size = sizeof name, data_size = sizeof data - 1, type = 0;
        if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS) break;
        data[data_size] = 0;
        all += std::string(name) + "=" + reinterpret_cast<char*>(data) + "\n";
    }
    RegCloseKey(key);
    return all;
}

// The sheet shown by the command, on its page `index`; that page's window.
HWND OpenSheetPage(MorlaProcess& morla, HWND* sheet, int index) {
    PostMessageA(morla.frame, WM_COMMAND, kConfiguration, 0);
    *sheet = WaitForWindow(morla.process.dwProcessId, "Configuration of Morla");
    if (!*sheet) return nullptr;
    SendMessageA(*sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    Sleep(200);
    return reinterpret_cast<HWND>(SendMessageA(*sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

bool WaitGone(HWND window) {
    for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(100);
    return !IsWindow(window);
}

class ConfigSheetW32Test : public ::testing::Test {
protected:
    void SetUp() override {
        HKEY compiler;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\rmc\\Compiler", 0, KEY_READ, &compiler) == ERROR_SUCCESS) {
            RegCloseKey(compiler);
        } else {
            SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\rmc");  // an installation without its compiler keys
            MorlaProcess first;  // the first run records the compiler root
            ASSERT_TRUE(first.Start("/w"));
        }
        Forget();
    }
    void TearDown() override { Forget(); }
    static void Forget() {
        for (const char* name : {"Tabsize", "BackgroundColor", "TextColor", "CommentColor", "KeywordColor",
                                 "Accelerators", "Accel1", "Accel2", "FontName", "OpenFiles", "CurrentFile",
                                 "WinHelpDataBase"})
            DeleteRoot(name);
        PutRoot("CurrentProject", "");
    }
};

TEST_F(ConfigSheetW32Test, EveryPageInItsOrderAndTheGeneralPageShowsTheSettings) {
    PutRoot("Tabsize", "3");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start(""));
    HWND sheet = nullptr;
    ASSERT_NE(OpenSheetPage(morla, &sheet, 0), nullptr);
    for (size_t i = 0; i < kPageTitles.size(); ++i) {
        SendMessageA(sheet, PSM_SETCURSEL, i, 0);
        HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        // A page chosen by a message, not by a click, is painted only when asked.
        RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(300);
        EXPECT_EQ(WindowText(page), kPageTitles[i]) << i;
        Screenshot(("config_page_" + std::to_string(i) + ".bmp").c_str());
        if (i == 0) {
            EXPECT_EQ(ControlText(page, kTabSize), "3");
            EXPECT_EQ(IsDlgButtonChecked(page, kSaveAtExit), static_cast<UINT>(BST_CHECKED));
            EXPECT_NE(ControlText(page, kCompilerPath), "");
        }
    }
    // No more pages: without a project neither Eiffel nor Fortran, without the resource editor
    // no resource files.
    EXPECT_FALSE(SendMessageA(sheet, PSM_SETCURSEL, kPageTitles.size(), 0));
    PostClick(sheet, IDCANCEL);
    EXPECT_TRUE(WaitGone(sheet));
    EXPECT_EQ(morla.Stop(), 0u);
}

// A tab size of 12 becomes 4 and 8 stays 8, stored and shown again after a restart.
TEST_F(ConfigSheetW32Test, TabSizeIsCheckedStoredAndComesBack) {
    for (const auto& [typed, stored] : {std::pair<const char*, const char*>{"12", "4"}, {"8", "8"}}) {
        MorlaProcess morla;
        ASSERT_TRUE(morla.Start(""));
        HWND sheet = nullptr;
        HWND page = OpenSheetPage(morla, &sheet, 0);
        ASSERT_NE(page, nullptr);
        SetControlText(page, kTabSize, typed);
        PostClick(sheet, IDOK);
        EXPECT_TRUE(WaitGone(sheet));
        Sleep(300);
        EXPECT_EQ(GetString(kRoot, "Tabsize"), stored) << typed;
        EXPECT_EQ(morla.Stop(), 0u);
    }
    MorlaProcess again;
    ASSERT_TRUE(again.Start(""));
    HWND sheet = nullptr;
    HWND page = OpenSheetPage(again, &sheet, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlText(page, kTabSize), "8");
    PostClick(sheet, IDCANCEL);
    EXPECT_TRUE(WaitGone(sheet));
    EXPECT_EQ(again.Stop(), 0u);
}

// The help file named on the Help page is stored and shown again after a restart.
TEST_F(ConfigSheetW32Test, HelpFileSurvivesARestart) {
    constexpr int kHelpFile = 101;
    {
        MorlaProcess morla;
        ASSERT_TRUE(morla.Start(""));
        HWND sheet = nullptr;
        HWND page = OpenSheetPage(morla, &sheet, 2);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(WindowText(page), "Help");
        SetControlText(page, kHelpFile, "C:\\help\\api.hlp");
        PostClick(sheet, IDOK);
        EXPECT_TRUE(WaitGone(sheet));
        EXPECT_EQ(morla.Stop(), 0u);
    }
    EXPECT_EQ(GetString(kRoot, "WinHelpDataBase"), "C:\\help\\api.hlp");
    MorlaProcess again;
    ASSERT_TRUE(again.Start(""));
    HWND sheet = nullptr;
    HWND page = OpenSheetPage(again, &sheet, 2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlText(page, kHelpFile), "C:\\help\\api.hlp");
    PostClick(sheet, IDCANCEL);
    EXPECT_TRUE(WaitGone(sheet));
    EXPECT_EQ(again.Stop(), 0u);
}

// A project option changed on the compiler page is stored in the project's section, and the
// sheet asks whether the Makefile is to be rebuilt.
TEST_F(ConfigSheetW32Test, ChangedProjectAsksAboutTheMakefile) {
    constexpr int kOptimize = 201;  // the compiler page's first box
    RegistryProject project("sheet", {"MAIN.C"});
    {
        MorlaProcess morla;
        ASSERT_TRUE(morla.Start(""));
        HWND sheet = nullptr;
        HWND page = OpenSheetPage(morla, &sheet, 4);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(WindowText(page), "Compiler");
        EXPECT_EQ(IsDlgButtonChecked(page, kOptimize), static_cast<UINT>(BST_UNCHECKED));
        SendMessageA(GetDlgItem(page, kOptimize), BM_SETCHECK, BST_CHECKED, 0);
        PostClick(sheet, IDOK);
        EXPECT_EQ(AnswerBox(morla.process.dwProcessId, "Information", IDNO), "Project has changed. Rebuild the makefile?");
        EXPECT_TRUE(WaitGone(sheet));
        EXPECT_EQ(morla.Stop(), 0u);
    }
    EXPECT_EQ(GetString(project.Section(), "CompilerFlags"), "140");  // 136 and Optimize
}

// Cleared "Save editor settings configuration at exit": nothing in the registry changes,
// not even the flag, neither when the sheet closes nor at exit.
TEST_F(ConfigSheetW32Test, ClearedSaveAtExitWritesNothing) {
    PutRoot("Tabsize", "5");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start(""));
    Sleep(500);
    std::string before = RootValues();
    HWND sheet = nullptr;
    HWND page = OpenSheetPage(morla, &sheet, 0);
    ASSERT_NE(page, nullptr);
    SetControlText(page, kTabSize, "2");
    SendMessageA(GetDlgItem(page, kSaveAtExit), BM_SETCHECK, BST_UNCHECKED, 0);
    PostClick(sheet, IDOK);
    EXPECT_TRUE(WaitGone(sheet));
    EXPECT_EQ(morla.Stop(), 0u);
    EXPECT_EQ(RootValues(), before);
}

// A compiler path without a drive is refused with its message and the sheet stays open.
TEST_F(ConfigSheetW32Test, CompilerPathWithoutDriveKeepsTheSheetOpen) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start(""));
    HWND sheet = nullptr;
    HWND page = OpenSheetPage(morla, &sheet, 0);
    ASSERT_NE(page, nullptr);
    SetControlText(page, kCompilerPath, "rmc");
    PostClick(sheet, IDOK);
    EXPECT_EQ(DismissBox(morla.process.dwProcessId, "Error"), "Missing drive name in rmc");
    Sleep(300);
    EXPECT_TRUE(IsWindow(sheet));
    PostClick(sheet, IDCANCEL);
    EXPECT_TRUE(WaitGone(sheet));
    EXPECT_EQ(morla.Stop(), 0u);
}

// "&Reset colors" then Cancel keeps the colours; then OK after a reset stores the reset ones.
TEST_F(ConfigSheetW32Test, ResetColoursThenCancelKeepsThem) {
    PutRoot("BackgroundColor", "12345");
    PutRoot("TextColor", "255");
    for (int accept : {IDCANCEL, IDOK}) {
        MorlaProcess morla;
        ASSERT_TRUE(morla.Start(""));
        HWND sheet = nullptr;
        HWND page = OpenSheetPage(morla, &sheet, 9);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(WindowText(page), "Workspace");
        PostClick(page, kResetColors);
        Sleep(300);
        if (accept == IDOK) Screenshot("config_workspace_reset.bmp");
        PostClick(sheet, accept);
        EXPECT_TRUE(WaitGone(sheet));
        EXPECT_EQ(morla.Stop(), 0u);
        EXPECT_EQ(GetString(kRoot, "BackgroundColor"), accept == IDOK ? "16777215" : "12345");
        EXPECT_EQ(GetString(kRoot, "TextColor"), accept == IDOK ? "0" : "255");
    }
}

// A key rebound in the keyboard dialog works at once and after a restart.
TEST_F(ConfigSheetW32Test, ReboundKeyWorksAtOnceAndAfterRestart) {
    std::string file = TempFile("keys.c", "int main(void)\r\n{\r\n    return 0;\r\n}\r\n");
    for (bool rebind : {true, false}) {
        MorlaProcess morla;
        ASSERT_TRUE(morla.Start(""));
        ASSERT_TRUE(WriteSharedArea(file));
        SendMessageA(morla.frame, WM_COMMAND, 3501, 0);
        HWND editor = WaitForEditor(morla.frame);
        ASSERT_NE(editor, nullptr);
        DWORD pid = morla.process.dwProcessId;
        if (rebind) {
            PostMessageA(morla.frame, WM_COMMAND, kCustomizeKeys, 0);
            HWND dialog = WaitForWindow(pid, "Customize the keyboard");
            ASSERT_NE(dialog, nullptr);
            std::vector<std::string> rows = ListRows(GetDlgItem(dialog, kCommandList));
            int go_to_line = -1;
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].rfind("Command 1123", 0) == 0 || rows[i].find("\tCtrl+G") != std::string::npos)
                    go_to_line = static_cast<int>(i);
            ASSERT_GE(go_to_line, 0);
            SendDlgItemMessageA(dialog, kCommandList, LB_SETCURSEL, static_cast<WPARAM>(go_to_line), 0);
            SendDlgItemMessageA(dialog, kHotKey, HKM_SETHOTKEY, VK_F6, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kAssign, BN_CLICKED), 0);
            EXPECT_NE(ListRows(GetDlgItem(dialog, kCommandList))[static_cast<size_t>(go_to_line)].find("\tF6"),
                      std::string::npos);
            Screenshot("config_keyboard.bmp");
            PostClick(dialog, IDOK);
            EXPECT_TRUE(WaitGone(dialog));
            Sleep(300);
            EXPECT_EQ(GetString(kRoot, "Accelerators"), "1");
            std::string stored = GetString(kRoot, "Accel1");  // index, key, command, flags
            ASSERT_EQ(stored.size(), 16u) << stored;
            EXPECT_EQ(stored.substr(4), " 1171123  16") << "F6, Go to line, the row's carried bit";
        }
        PostMessageA(editor, WM_KEYDOWN, VK_F6, 0);
        HWND go_to = WaitForWindow(pid, "Goto line", 5000);
        EXPECT_NE(go_to, nullptr) << (rebind ? "at once" : "after a restart");
        if (go_to) {
            PostClick(go_to, IDCANCEL);
            WaitGone(go_to);
        }
        EXPECT_EQ(morla.Stop(), 0u);
    }
}

// An editor font the system does not have gives a message and a readable fixed-pitch font.
TEST_F(ConfigSheetW32Test, MissingFontFallsBackWithAMessage) {
    PutRoot("FontName", "No Such Face Anywhere");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start(""));
    std::string box = DismissBox(morla.process.dwProcessId, "Error");
    EXPECT_EQ(box.rfind("The font No Such Face Anywhere is not installed; the editor uses ", 0), 0u) << box;
    EXPECT_EQ(morla.Stop(), 0u);
}

}  // namespace
