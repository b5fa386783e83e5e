// F9 in the real program: make builds what is on disk, so a modified file is saved first,
// by the user's answer or by "Save files automatically before a build".
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/project/project_w32_fixture.h"

namespace {

// The control id the tests click on the Modified files box. After it, the file on disk stays as it
// was and the editor stays modified.
constexpr int kDontSave = 103;

// Sets the root's EditorFlags for one test and puts the old value back.
struct EditorFlags {
    std::string old;
    // Keeps the value read from HKCU\Software\rmc\Morla before writing the new one; when nothing
    // was read, the destructor writes 47 back.
    explicit EditorFlags(int flags) : old(GetString("Software\\rmc\\Morla", "EditorFlags")) { Put(std::to_string(flags)); }
    ~EditorFlags() { Put(old.empty() ? "47" : old); }
    // Creates the key when it is missing; if the key cannot be opened, the value is left as it
    // was, without any report.
    static void Put(const std::string& text) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\rmc\\Morla", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        PutString(key, "EditorFlags", text);
        RegCloseKey(key);
    }
};

// Types a character into the file's window and presses F9 there; answers Yes to
// generating the missing Makefile.
void ModifyAndPressF9(const MorlaProcess& morla, HWND editor) {
    // Sent, so the character is typed before the title is checked for a modified document's '*'.
    // F9 is posted instead, because the build command opens modal boxes, and a sent message would
    // not return until they close.
    SendMessageA(editor, WM_CHAR, 'x', 1);
    ASSERT_NE(WindowText(editor).find('*'), std::string::npos);
    PostMessageA(editor, WM_KEYDOWN, VK_F9, 1);
}

// Waits for the Information box in the program's process and clicks Yes on its Makefile question.
void AnswerMakefileQuestion(DWORD pid) {
    HWND ask = WaitForWindow(pid, "Information");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(BoxText(ask), "Makefile doesn't exist. Generate it?");
    PostClick(ask, IDYES);
}

TEST(MakeCommand, AModifiedFileIsOfferedForSavingAndMakeBuildsWhatIsOnDisk) {
    // Flags 47, without the extra bit the second test adds, so F9 offers the Modified files box.
    EditorFlags flags(47);
    RegistryProject project("askprj", {"HELLO.C"});
    const std::string source = "int main(void) { return 0; }\n";
    WriteText(project.File("HELLO.C"), source);
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + project.File("HELLO.C") + "\""));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_NE(editor, nullptr);
    ModifyAndPressF9(morla, editor);
    HWND modified = WaitForWindow(morla.process.dwProcessId, "Modified files");
    ASSERT_NE(modified, nullptr);
    Screenshot("f9_modified_files.bmp");
    PostClick(modified, kDontSave);
    AnswerMakefileQuestion(morla.process.dwProcessId);
    // Waits up to 20 seconds for make to produce the exe in the project's rmc directory.
    EXPECT_TRUE(WaitForFile(project.dir + "\\rmc\\askprj.exe", 20000));
    EXPECT_EQ(ReadWholeFile(project.File("HELLO.C")), source) << "built as it is on disk";
    EXPECT_NE(WindowText(editor).find('*'), std::string::npos) << "the document stays modified";
    // Posts command 1106 to the frame. A Modified files box, if one appears within 5 seconds, is
    // answered with kDontSave so the program can end with code 0.
    PostMessageA(morla.frame, WM_COMMAND, 1106, 0);
    if (HWND closing = WaitForWindow(morla.process.dwProcessId, "Modified files", 5000)) PostClick(closing, kDontSave);
    EXPECT_EQ(morla.Stop(), 0u);
}

TEST(MakeCommand, SaveFilesAutomaticallyBeforeABuildSavesWithoutAsking) {
    // One bit more than the first test; with it, the modified file is saved before make runs and
    // no box appears.
    EditorFlags flags(47 | 16);
    RegistryProject project("saveprj", {"HELLO.C"});
    WriteText(project.File("HELLO.C"), "int main(void) { return 0; }\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + project.File("HELLO.C") + "\""));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_NE(editor, nullptr);
    ModifyAndPressF9(morla, editor);
    AnswerMakefileQuestion(morla.process.dwProcessId);
    EXPECT_TRUE(WaitForFile(project.dir + "\\rmc\\saveprj.exe", 20000));
    // The typed x lands at the start of the file, so the saved text starts with "xint main".
    EXPECT_EQ(ReadWholeFile(project.File("HELLO.C")).rfind("xint main", 0), 0u) << "saved before the build";
    EXPECT_EQ(WindowText(editor).find('*'), std::string::npos);
    EXPECT_EQ(WaitForWindow(morla.process.dwProcessId, "Modified files", 500), nullptr);
    EXPECT_EQ(morla.Stop(), 0u);
}

}  // namespace
