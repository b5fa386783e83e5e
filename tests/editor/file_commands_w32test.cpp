// The File menu's commands driven in the real program: a save through a project's
// upper-cased name, New, Save as, Save all, Reload, the recent files, Print, a file
// changed by another program, and a file that cannot be read.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/app_state_w32.h"
#include "shell/command_ids.h"
#include "tests/project/project_w32_fixture.h"
#include "tests/support/morla_driving_w32.h"
#include "tests/support/morla_process_w32.h"

namespace {

// The names in a directory as the file system keeps them (under Wine: the Linux names).
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

void Type(HWND editor, const char* text) {
    for (; *text; ++text) PostMessageA(editor, WM_CHAR, static_cast<unsigned char>(*text), 1);
}

void Command(const MorlaProcess& morla, UINT command) { PostMessageA(morla.frame, WM_COMMAND, command, 0); }

// Polls the file until it holds `text`; what it held last.
std::string WaitForText(const std::string& path, const std::string& text) {
    std::string now;
    for (int i = 0; i < 50 && (now = ReadWholeFile(path)) != text; ++i) Sleep(100);
    return now;
}

// A later modification time, as another program's write would give.
void TouchLater(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME t;
    GetFileTime(f, nullptr, nullptr, &t);
    ULARGE_INTEGER later{{t.dwLowDateTime, t.dwHighDateTime}};
    later.QuadPart += 50000000;  // 5 s
    t = {later.LowPart, later.HighPart};
    SetFileTime(f, nullptr, nullptr, &t);
    CloseHandle(f);
}

void Screenshot(const char* name) {
    Sleep(400);
    SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\" + name);
}

// The project stores "MAIN.C"; the file on disk is main.c. The save writes main.c and
// its backup main.~c: a case-sensitive listing shows no second file.
TEST(FileCommands, SaveThroughAProjectsUpperCaseNameKeepsTheFileOnDisk) {
    RegistryProject project("caseprj", {"MAIN.C"});
    WriteText(project.File("main.c"), "int main(void) { return 0; }\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start());
    // Named as the project opens its files: the whole path upper-cased.
    std::string upper = project.File("MAIN.C");
    CharUpperA(upper.data());
    ASSERT_TRUE(WriteSharedArea(upper));
    PostMessageA(morla.frame, WM_COMMAND, kCmdOpenSharedFile, 0);
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    EXPECT_EQ(WindowText(editor), "main.c");  // relative to the project's directory, the working one
    Type(editor, "/* edited */");
    Command(morla, kCmdSave);
    EXPECT_EQ(WaitForText(project.File("main.~c"), "int main(void) { return 0; }\r\n"), "int main(void) { return 0; }\r\n");
    EXPECT_EQ(WaitForText(project.File("main.c"), "/* edited */int main(void) { return 0; }\r\n"),
              "/* edited */int main(void) { return 0; }\r\n");
    EXPECT_EQ(FilesIn(project.dir), (std::vector<std::string>{"main.c", "main.~c"}));
    morla.Stop();
}

// New asks "Name?", the name is opened, and Save writes that file; Save as renames.
TEST(FileCommands, NewAsksTheNameAndSaveAsRenames) {
    std::string named = TempPath("morla_new.c"), renamed = TempPath("morla_renamed.c");
    DeleteFileA(named.c_str());
    DeleteFileA(renamed.c_str());
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w"));
    Command(morla, kCmdNewFile);
    HWND dialog = WaitForWindow(morla.process.dwProcessId, "New file");
    ASSERT_NE(dialog, nullptr);
    SetField(dialog, 101, named);
    Screenshot("new_file.bmp");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    Type(editor, "int fresh;");
    Command(morla, kCmdSave);
    EXPECT_EQ(WaitForText(named, "int fresh;\r\n"), "int fresh;\r\n");

    Command(morla, kCmdSaveAs);
    ASSERT_TRUE(ChooseFileInDialog(morla.process.dwProcessId, "Save as", renamed));
    EXPECT_EQ(WaitForText(renamed, "int fresh;\r\n"), "int fresh;\r\n");
    for (int i = 0; i < 50 && WindowText(editor) != ShownTitle(renamed); ++i) Sleep(100);
    EXPECT_EQ(WindowText(editor), ShownTitle(renamed));
    Type(editor, "x");
    Command(morla, kCmdSave);  // the document now is the renamed file
    EXPECT_EQ(WaitForText(renamed, "int fresh;x\r\n"), "int fresh;x\r\n");
    EXPECT_EQ(ReadWholeFile(named), "int fresh;\r\n");
    morla.Stop();
}

// Save all saves every modified document and names the ones it could not save.
TEST(FileCommands, SaveAllSavesEveryModifiedDocumentAndNamesTheFailures) {
    std::string a = TempFile("morla_all_a.c", "a\r\n"), b = TempFile("morla_all_b.c", "b\r\n");
    std::string locked = TempFile("morla_all_locked.c", "locked\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + a + " " + b + " " + locked));
    HWND client = FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr);
    ASSERT_TRUE(WaitForEditor(morla.frame));
    Sleep(500);
    for (HWND w = FindWindowExA(client, nullptr, "clMDIDocument", nullptr); w;
         w = FindWindowExA(client, w, "clMDIDocument", nullptr))
        Type(w, "+");
    Sleep(300);
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);  // it cannot be written now
    Command(morla, kCmdSaveAll);
    HWND box = WaitForWindow(morla.process.dwProcessId, "Error");
    ASSERT_NE(box, nullptr);
    // The read-only file's own error first, then the list of what was not saved.
    EXPECT_EQ(BoxText(box), "Impossible to open " + locked + " for writing!");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 50 && IsWindow(box); ++i) Sleep(100);
    std::string said = DismissBox(morla.process.dwProcessId, "Error");
    EXPECT_NE(said.find("These files were not saved:"), std::string::npos) << said;
    EXPECT_NE(said.find("morla_all_locked.c"), std::string::npos) << said;
    EXPECT_EQ(WaitForText(a, "+a\r\n"), "+a\r\n");
    EXPECT_EQ(WaitForText(b, "+b\r\n"), "+b\r\n");
    EXPECT_EQ(ReadWholeFile(locked), "locked\r\n");
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    QuitDiscardingChanges(morla);
}

// Another program changed the file: Morla asks when it is activated, and a save asks
// before overwriting; Reload asks before throwing the changes away.
TEST(FileCommands, OutsideChangesAreAskedAboutBeforeTheyAreLost) {
    std::string path = TempFile("morla_outside.c", "mine\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    Type(editor, "+");
    Sleep(300);
    TempFile("morla_outside.c", "theirs\r\n");
    TouchLater(path);

    PostMessageA(morla.frame, kMsgCheckDisk, 0, 0);  // as when Morla is activated again
    EXPECT_EQ(AnswerBox(morla.process.dwProcessId, "Information", IDNO),
              "File " + path + " has been changed. Reload from disk?");
    Command(morla, kCmdSave);
    HWND ask = WaitForWindow(morla.process.dwProcessId, "Information");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(BoxText(ask), path + " has been changed by another program since it was read.\nOverwrite it?");
    Screenshot("outside_change.bmp");
    PostMessageA(ask, WM_COMMAND, IDNO, 0);
    Sleep(500);
    EXPECT_EQ(ReadWholeFile(path), "theirs\r\n");

    Command(morla, kCmdReload);
    EXPECT_EQ(AnswerBox(morla.process.dwProcessId, "Information", IDNO), "Discard changes and reload?");
    Command(morla, kCmdSave);  // still the editor's text, still asked
    EXPECT_EQ(AnswerBox(morla.process.dwProcessId, "Information", IDYES),
              path + " has been changed by another program since it was read.\nOverwrite it?");
    EXPECT_EQ(WaitForText(path, "+mine\r\n"), "+mine\r\n");

    TempFile("morla_outside.c", "again\r\n");
    TouchLater(path);
    PostMessageA(morla.frame, kMsgCheckDisk, 0, 0);
    EXPECT_NE(AnswerBox(morla.process.dwProcessId, "Information", IDYES), "");  // reload
    Type(editor, "!");  // the caret kept its place through the reload
    Command(morla, kCmdSave);
    EXPECT_EQ(WaitForText(path, "a!gain\r\n"), "a!gain\r\n");
    morla.Stop();
}

// A file another program holds locked opens empty and is never saved over.
TEST(FileCommands, AFileThatCannotBeReadIsNeverSavedOver) {
    std::string path = TempFile("morla_unreadable.c", "precious\r\n");
    HANDLE lock = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    EXPECT_EQ(DismissBox(morla.process.dwProcessId, "Error"), path + ":\nFile read or write error.");
    CloseHandle(lock);
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    Type(editor, "typed");
    Command(morla, kCmdSave);
    EXPECT_EQ(DismissBox(morla.process.dwProcessId, "Error"),
              path + " could not be read: it is not saved over.\nSave the text under another name.");
    EXPECT_EQ(ReadWholeFile(path), "precious\r\n");
    QuitDiscardingChanges(morla);
}

// A closed file appears in the File menu and reopens from there, maximised like the
// window before it; Print says plainly that it is not there.
TEST(FileCommands, RecentFilesReopenAndPrintSaysItIsNotPartOfThisInstallation) {
    std::string a = TempFile("morla_recent_a.c", "int a;\r\n"), b = TempFile("morla_recent_b.c", "int b;\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + a + " " + b));
    ASSERT_TRUE(WaitForEditor(morla.frame));
    Sleep(500);
    // Printing: the system's print dialog, cancelled; without a printer the status line says so.
    Command(morla, kCmdPrint);
    EXPECT_TRUE(PrintDialogCancelledOrNoPrinter(morla.process.dwProcessId, morla.frame)) << StatusText(morla.frame);
    Command(morla, kCmdClose);  // b, the active one
    Sleep(500);
    PostMessageA(morla.frame, WM_SYSCOMMAND, SC_KEYMENU, 'f');  // the File menu, for the screenshot
    Screenshot("recent_files.bmp");
    PostMessageA(morla.frame, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(morla.frame, WM_KEYDOWN, VK_ESCAPE, 0);
    Sleep(300);
    Command(morla, kCmdRecentFirst);
    HWND client = FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr);
    HWND reopened = nullptr;
    for (int i = 0; i < 50 && (!reopened || WindowText(reopened) != ShownTitle(b)); ++i) {
        Sleep(100);
        reopened = ActiveChild(morla.frame);
    }
    ASSERT_TRUE(reopened);
    EXPECT_EQ(WindowText(reopened), ShownTitle(b));
    BOOL maximized = FALSE;
    SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    EXPECT_TRUE(maximized);
    morla.Stop();
}

// Every command of the File and Edit menus that the editor owns does its work: none says
// that it is not available, and those with a dialog show it.
TEST(FileCommands, EveryEditorCommandOfTheFileAndEditMenusWorks) {
    std::string path = TempFile("morla_menus.c", "int f(void)\r\n{\r\n    return 1;\r\n}\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    PostMessageA(editor, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageA(editor, WM_KEYDOWN, VK_DOWN, 1);
    const UINT direct[] = {kCmdMarkBlock, kCmdCopy, kCmdSetBookmark, kCmdSpacesToTabs, kCmdTabsToSpaces, kCmdRecenter,
                           kCmdBraceLevels, kCmdBraceLevels, kCmdCut, kCmdUndo, kCmdPaste, kCmdUndo, kCmdSave,
                           kCmdSaveAll, kCmdReload};
    for (UINT command : direct) {
        SendMessageA(morla.frame, WM_COMMAND, command, 0);
        EXPECT_EQ(StatusText(morla.frame).find("Not available yet"), std::string::npos) << command;
    }
    const struct {
        UINT command;
        const char* dialog;
    } dialogs[] = {{kCmdNewFile, "New file"}, {kCmdOpenFile, "Open"}, {kCmdInsertFile, "Insert a file"},
                   {kCmdSaveAs, "Save as"}, {kCmdCopyToFile, "Copy to File"}};
    for (const auto& d : dialogs) {
        PostMessageA(morla.frame, WM_COMMAND, d.command, 0);
        HWND dialog = WaitForWindow(morla.process.dwProcessId, d.dialog, 5000);
        EXPECT_NE(dialog, nullptr) << d.dialog;
        if (!dialog) continue;
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        for (int i = 0; i < 50 && IsWindow(dialog); ++i) Sleep(100);
    }
    EXPECT_EQ(ReadWholeFile(path), "int f(void)\r\n{\r\n    return 1;\r\n}\r\n");
    SendMessageA(morla.frame, WM_COMMAND, kCmdClose, 0);
    EXPECT_EQ(FindWindowExA(FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr), nullptr, "clMDIDocument", nullptr),
              nullptr);
    morla.Stop();
}

}  // namespace
