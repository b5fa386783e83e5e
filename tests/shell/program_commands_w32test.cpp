// The shell's commands for windows, the cursor and help, in the real program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/project/project_w32_fixture.h"

namespace {

// Frame commands the test sends as the wParam of WM_COMMAND, as the menu would.
constexpr UINT kGoToLineOrFunction = 1264, kSideBySide = 1254, kHelpOnWord = 1296, kReformat = 1178;
// The edit control of the "Set cursor at a line or function" box that takes the line number or the
// function name.
constexpr int kAnswerField = 102;

TEST(ProgramCommands, SideBySideGoToFunctionHelpAndMissingTools) {
    std::string one = TempFile("side_one.c", "int helper(int a)\r\n{\r\n    return a;\r\n}\r\n\r\nint main(void)\r\n{\r\n"
                                             "    return helper(1);\r\n}\r\n");
    std::string two = TempFile("side_two.c", "int two;\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w \"" + one + "\" \"" + two + "\""));
    ASSERT_NE(WaitForEditor(morla.frame), nullptr);
    DWORD pid = morla.process.dwProcessId;

    // Two windows, each half of the client, the active one on the left.
    SendMessageA(morla.frame, WM_COMMAND, kSideBySide, 0);
    Sleep(300);
    HWND client = FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr);
    RECT area;
    GetClientRect(client, &area);
    HWND active = ActiveChild(morla.frame);
    HWND other = nullptr;
    // Finds the document window that is not the active one; with two files open there is exactly
    // one such window.
    for (HWND w = FindWindowExA(client, nullptr, "clMDIDocument", nullptr); w;
         w = FindWindowExA(client, w, "clMDIDocument", nullptr))
        if (w != active) other = w;
    ASSERT_NE(other, nullptr);
    RECT left, right;
    GetWindowRect(active, &left);
    GetWindowRect(other, &right);
    // Converts screen coordinates to the client's, so the edges can be compared with the client
    // rectangle; a RECT is laid out as two POINTs.
    MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&left), 2);
    MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&right), 2);
    EXPECT_EQ(left.left, 0);
    // The halves come from integer division: a client 801 wide gives 400 both for the left
    // window's right edge and for the right window's left edge.
    EXPECT_EQ(left.right, area.right / 2);
    EXPECT_EQ(right.left, area.right / 2);
    EXPECT_EQ(right.bottom, area.bottom);
    Screenshot("side_by_side.bmp");

    // A function name takes the caret to the function, in side_one.c.
    for (HWND w = FindWindowExA(client, nullptr, "clMDIDocument", nullptr); w;
         w = FindWindowExA(client, w, "clMDIDocument", nullptr))
        if (WindowText(w).find("side_one") != std::string::npos) SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    // Posted, not sent: the command waits in a modal box, and SendMessage would not return until
    // that box closed.
    PostMessageA(morla.frame, WM_COMMAND, kGoToLineOrFunction, 0);
    HWND ask = WaitForWindow(pid, "Set cursor at a line or function");
    ASSERT_NE(ask, nullptr);
    SetControlText(ask, kAnswerField, "main");
    PostClick(ask, IDOK);
    EXPECT_EQ(WaitForStatus(morla.frame, "main 6:1"), "main 6:1");

    // F1 without a help file says how to name one.
    PostMessageA(morla.frame, WM_COMMAND, kHelpOnWord, 0);
    std::string box = DismissBox(pid, "Error");
    EXPECT_NE(box.find("was not found"), std::string::npos) << box;
    EXPECT_NE(box.find("Help page of the configuration"), std::string::npos) << box;

    // Sent, so the status line is already set when StatusText reads it.
    SendMessageA(morla.frame, WM_COMMAND, kReformat, 0);
    EXPECT_EQ(StatusText(morla.frame), "Format a C source file is not part of this installation");
    EXPECT_EQ(morla.Stop(), 0u);
}

}  // namespace
