/*
 * Drives a running morla process through its frame window: each test starts one with MorlaProcess,
 * sends or posts command numbers and key messages to the frame, and reads back window titles,
 * status text, message boxes and files on disk. Commands 3501 and 3502 read their text from the
 * shared area, so WriteSharedArea must run before them. A command that opens a modal box is posted
 * rather than sent, because SendMessageA would not return until the box closed; the test then
 * finds the box by its title and dismisses it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/morla_driving_w32.h"
#include "tests/support/morla_process_w32.h"

namespace {

// Writes a name into the running instance's shared area "morla".
HWND FindChildOfClass(HWND frame, const char* class_name) {
    // Document windows are children of the frame's MDIClient, not of the frame itself; the result
    // is the first child of the given class there, or nullptr when there is no MDIClient or no
    // such child.
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    return client ? FindWindowExA(client, nullptr, class_name, nullptr) : nullptr;
}

}  // namespace

TEST(Frame, StartsVisibleWithItsMenuAndAnswersTheClientSize) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w"));
    // The start-up time is logged as a test property and printed, never checked.
    RecordProperty("startup_ms", static_cast<int>(morla.startup_ms));  // reported, never asserted
    printf("start-up to visible frame: %lu ms\n", morla.startup_ms);
    EXPECT_TRUE(IsWindowVisible(morla.frame));
    EXPECT_EQ(WindowText(morla.frame), "morla");
    RECT r;
    GetClientRect(morla.frame, &r);
    // Command 3503 answers with the frame's client size packed into the result, width in the low
    // word and height in the high word.
    LRESULT size = SendMessageA(morla.frame, WM_COMMAND, 3503, 0);
    EXPECT_EQ(LOWORD(size), r.right);
    EXPECT_EQ(HIWORD(size), r.bottom);
    // The half-second pause lets the frame paint before the screenshot is written to the directory
    // named by MORLA_SCREENSHOT_DIR.
    Sleep(500);
    EXPECT_TRUE(SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\startup.bmp"));
    EXPECT_EQ(morla.Stop(), 0u);
}

// A second instance started while the first still runs is titled "morla0".
TEST(Frame, SecondInstanceAppendsZeroToItsTitle) {
    MorlaProcess first, second;
    ASSERT_TRUE(first.Start("/w"));
    ASSERT_TRUE(second.Start("/w"));
    EXPECT_EQ(WindowText(second.frame), "morla0");
}

TEST(Frame, SharedAreaOpensAResourceFileAndItsCommandsGoToTheEditor) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w"));
    std::string first = TempFile("morla_test_a.rc", "1 ICON a.ico\r\n");
    // 3501 opens the file named in the shared area; a .rc file opens the resource editor as an MDI
    // child of class MresStandIn, which takes save (1103) and shows the command in its title.
    ASSERT_TRUE(WriteSharedArea(first));
    SendMessageA(morla.frame, WM_COMMAND, 3501, 0);
    HWND editor = FindChildOfClass(morla.frame, "MresStandIn");
    ASSERT_NE(editor, nullptr);
    SendMessageA(morla.frame, WM_COMMAND, 1103, 0);  // save, while the editor is active
    EXPECT_EQ(WindowText(editor), "Resource editor: command 1103");

    // A second resource file while the editor runs is refused; the first stays open.
    std::string second = TempFile("morla_test_b.rc", "2 ICON b.ico\r\n");
    ASSERT_TRUE(WriteSharedArea(second));
    // Posted, not sent, since the refusal opens a modal Error box.
    PostMessageA(morla.frame, WM_COMMAND, 3501, 0);
    HWND box = WaitForWindow(morla.process.dwProcessId, "Error");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "Resource editor is active.\nClose it first");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    Sleep(300);
    // After the box is dismissed the first editor window must still exist.
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(morla.Stop(), 0u);
}

TEST(Frame, MissingResourceFileIsReportedNotFound) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w"));
    // A path that does not exist produces an Error box that names it.
    ASSERT_TRUE(WriteSharedArea("C:\\no\\such\\file.rc"));
    PostMessageA(morla.frame, WM_COMMAND, 3501, 0);
    HWND box = WaitForWindow(morla.process.dwProcessId, "Error");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), "File C:\\no\\such\\file.rc not found!");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(Frame, AboutBoxOpensAndExitEndsTheProgram) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w"));
    // 1107 opens the About box, and 1106 ends the process, which must exit within ten seconds.
    PostMessageA(morla.frame, WM_COMMAND, 1107, 0);
    HWND about = WaitForWindow(morla.process.dwProcessId, "About Morla");
    ASSERT_NE(about, nullptr);
    PostMessageA(about, WM_COMMAND, IDOK, 0);
    Sleep(200);
    PostMessageA(morla.frame, WM_COMMAND, 1106, 0);
    EXPECT_EQ(WaitForSingleObject(morla.process.hProcess, 10000), WAIT_OBJECT_0);
}

// A refused command says why on the status line; with no editor window the frame takes
// the keys itself.
TEST(Frame, RefusedCommandsSayWhyOnTheStatusLine) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w"));
    // The status line lives in the frame's MorlaOutput child.
    HWND output = FindWindowExA(morla.frame, nullptr, "MorlaOutput", nullptr);
    ASSERT_NE(output, nullptr);
    const struct {
        UINT message, value;
        const char* status;
    } cases[] = {
        {WM_KEYDOWN, VK_F12, "Show the list of all functions in the current file: no file is open"},
        {WM_COMMAND, 1257, "Cross reference object files: '.obj': no file is open"},
        {WM_COMMAND, 1459, "Command 1459: no file is open"},
    };
    // Each case sends 8040 to the output window, posts the key or command, and waits for the
    // expected status text; a known command's refusal names its description, an unknown one only
    // its number.
    for (const auto& c : cases) {
        SendMessageA(output, 8040, 0, 0);
        PostMessageA(morla.frame, c.message, c.value, 0);
        EXPECT_EQ(WaitForStatus(morla.frame, c.status), c.status);
    }
    // F9 runs without a document: without a project it says so.
    PostMessageA(morla.frame, WM_KEYDOWN, VK_F9, 0);
    // F9 runs even with no document and answers with an Error box, whose text DismissBox returns.
    EXPECT_EQ(DismissBox(morla.process.dwProcessId, "Error"), "No project defined");
    // With a document, the resource editor's commands need its window.
    ASSERT_TRUE(WriteSharedArea(TempFile("morla_test_refused.c", "int a;\r\n")));
    // Opening a .c file through the shared area gives an open document, so 1459 is now refused
    // only because the resource editor is not open.
    SendMessageA(morla.frame, WM_COMMAND, 3501, 0);
    SendMessageA(output, 8040, 0, 0);
    PostMessageA(morla.frame, WM_COMMAND, 1459, 0);
    EXPECT_EQ(WaitForStatus(morla.frame, "Command 1459: the resource editor is not open"),
              "Command 1459: the resource editor is not open");
    EXPECT_EQ(morla.Stop(), 0u);
}

// The file is passed on the command line, so it opens in a clMDIDocument editor at start-up.
TEST(Frame, SharedAreaPrototypeGoesToTheFunctionOrAppendsIt) {
    std::string path = TempFile("morla_test_proto.c", "int alpha(void)\r\n{\r\n    return 1;\r\n}\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = FindChildOfClass(morla.frame, "clMDIDocument");
    ASSERT_NE(editor, nullptr);
    // 3502 takes a prototype from the shared area: alpha is already defined, so nothing changes;
    // for beta an empty definition is appended and the editor's title gains the '*' of a modified
    // document.
    ASSERT_TRUE(WriteSharedArea("int alpha(void); /* known */"));
    SendMessageA(morla.frame, WM_COMMAND, 3502, 0);
    EXPECT_EQ(WindowText(editor).find('*'), std::string::npos) << WindowText(editor);  // unchanged
    ASSERT_TRUE(WriteSharedArea("int beta(int x);"));
    SendMessageA(morla.frame, WM_COMMAND, 3502, 0);
    EXPECT_NE(WindowText(editor).find('*'), std::string::npos) << WindowText(editor);   // modified
    // Saving with 1103 writes the appended definition, in CR LF lines, after the original text.
    SendMessageA(morla.frame, WM_COMMAND, 1103, 0);
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char text[256] = "";
    DWORD n = 0;
    ReadFile(f, text, sizeof text - 1, &n, nullptr);
    CloseHandle(f);
    EXPECT_STREQ(text, "int alpha(void)\r\n{\r\n    return 1;\r\n}\r\nint beta(int x)\r\n{\r\n}\r\n");
}

TEST(Frame, ClosingListsEveryModifiedFileInOneDialog) {
    std::string a = TempFile("morla_test_close_a.c", "int a;\r\n");
    std::string b = TempFile("morla_test_close_b.c", "int b;\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + a + " " + b));
    // An 'x' typed into each editor marks both documents modified.
    HWND client = FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr);
    int editors = 0;
    for (HWND child = FindWindowExA(client, nullptr, "clMDIDocument", nullptr); child;
         child = FindWindowExA(client, child, "clMDIDocument", nullptr), ++editors)
        SendMessageA(child, WM_CHAR, 'x', 1);
    ASSERT_EQ(editors, 2);

    // WM_CLOSE lists both modified files in one "Modified files" dialog whose list control is 101.
    PostMessageA(morla.frame, WM_CLOSE, 0, 0);
    HWND box = WaitForWindow(morla.process.dwProcessId, "Modified files");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(box, 101, LB_GETCOUNT, 0, 0), 2);
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);  // refused: the program stays
    Sleep(300);
    EXPECT_TRUE(IsWindow(morla.frame));

    PostMessageA(morla.frame, WM_CLOSE, 0, 0);
    box = WaitForWindow(morla.process.dwProcessId, "Modified files");
    ASSERT_NE(box, nullptr);
    // The process must then exit within ten seconds, and file a must still hold its original text.
    PostMessageA(box, WM_COMMAND, 103, 0);  // close without saving
    EXPECT_EQ(WaitForSingleObject(morla.process.hProcess, 10000), WAIT_OBJECT_0);
    HANDLE f = CreateFileA(a.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char text[64] = "";
    DWORD n = 0;
    ReadFile(f, text, sizeof text - 1, &n, nullptr);
    CloseHandle(f);
    EXPECT_STREQ(text, "int a;\r\n");
}
