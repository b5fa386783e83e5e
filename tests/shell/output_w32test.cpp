// The output window under Wine: a top-level stand-in for the frame, and the messages
// other Parts and other processes send.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "shell/app_state_w32.h"
#include "shell/message_box_w32.h"
#include "shell/output_window_w32.h"
#include "shell/report.h"
#include "shell/shared_area_w32.h"

namespace {

// Counts the kMsgLayout messages the output window sends its parent.
int g_layouts;
// Set by the double-click callback so the test can see which list handle it was given.
HWND g_callback_list;

// Stands in for the frame: counts layout requests and leaves every other message to
// DefWindowProcA.
LRESULT CALLBACK ParentProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kMsgLayout) ++g_layouts;
    return DefWindowProcA(w, m, wp, lp);
}

// Handles every message waiting for this thread; messages sent from another thread are also
// delivered while PeekMessageA runs.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Number of lines in the output window's list box.
int ListCount(HWND output) {
    return static_cast<int>(SendMessageA(GetDlgItem(output, kOutputListId), LB_GETCOUNT, 0, 0));
}

// Each test gets a fresh 800 by 600 parent and an output window at y 500 inside it, while the
// AppState and its shared area are created once and reused.
struct OutputWindowTest : ::testing::Test {
    HWND parent = nullptr, output = nullptr;
    void SetUp() override {
        if (!g_app) g_app = new AppState{};
        g_app->instance = GetModuleHandleA(nullptr);
        if (!g_app->shared_view) ASSERT_TRUE(CreateSharedArea(*g_app));
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = g_app->instance;
        wc.lpszClassName = "OutputTestParent";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "OutputTestParent", "parent", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 800, 600,
                                 nullptr, nullptr, g_app->instance, nullptr);
        ASSERT_NE(parent, nullptr);
        ShowWindow(parent, SW_SHOWNOACTIVATE);
        // output_height and the layout count start from zero so each test sees the values creation
        // sets.
        g_app->output_height = 0;
        g_layouts = 0;
        output = CreateOutputWindow(parent, g_app->instance, 0, 500, 780, 40);
        ASSERT_NE(output, nullptr);
        InstallMessageBoxes();
    }
    void TearDown() override {
        // The report sink is cleared, then destroying the parent destroys the output child, which
        // must reset g_app->output to nullptr.
        SetReportSink(nullptr);
        if (parent) DestroyWindow(parent);
        EXPECT_EQ(g_app->output, nullptr);
    }
};

// After creation the list is hidden until the strip expands, the expand button and page buttons
// 1156 and 1150 exist, the parent has been asked for a layout, and the list's holder is the output
// window itself.
TEST_F(OutputWindowTest, CreationMakesTheStripAndItsControls) {
    char name[64] = "";
    GetClassNameA(output, name, sizeof name);
    EXPECT_STREQ(name, "MorlaOutput");
    EXPECT_EQ(g_app->output, output);
    HWND list = GetDlgItem(output, kOutputListId);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_NE(GetDlgItem(output, kOutputExpandId), nullptr);
    EXPECT_NE(GetDlgItem(output, 1156), nullptr);
    EXPECT_NE(GetDlgItem(output, 1150), nullptr);
    EXPECT_GT(g_layouts, 0);
    EXPECT_EQ(SendMessageA(output, kOutListHolder, 0, 0), reinterpret_cast<LRESULT>(output));
}

TEST_F(OutputWindowTest, ExpandAndCollapseKeepTheExpandedHeight) {
    int strip = g_app->output_height;
    RECT client;
    GetClientRect(parent, &client);
    // Expanding sets output_height to a quarter of the parent's client height, as ExpandedHeight
    // does when no height is set.
    SendMessageA(output, kOutExpand, 0, 0);
    EXPECT_EQ(g_app->output_height, client.bottom / 4);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(output, kOutputListId)));
    // The expand button toggles: the first press restores the strip height, the second returns to
    // the remembered expanded height.
    SendMessageA(output, WM_COMMAND, kOutputExpandId, 0);
    EXPECT_EQ(g_app->output_height, strip);
    SendMessageA(output, WM_COMMAND, kOutputExpandId, 0);
    EXPECT_EQ(g_app->output_height, client.bottom / 4);
    EXPECT_EQ(OutputExpandedHeight(), client.bottom / 4);
}

TEST_F(OutputWindowTest, StatusMessagesAndTheirTimer) {
    SendMessageA(output, kOutPosition, 0, reinterpret_cast<LPARAM>("Line 3 Col 1"));
    EXPECT_STREQ(OutputStatusText(), "Line 3 Col 1");
    // A timed message holds back the next position text until the WM_TIMER with id 1 arrives.
    ShowStatus("Saved", StatusColour::Red);  // through the message box sink
    EXPECT_STREQ(OutputStatusText(), "Saved");
    SendMessageA(output, kOutPosition, 0, reinterpret_cast<LPARAM>("Line 4 Col 1"));
    EXPECT_STREQ(OutputStatusText(), "Saved");
    SendMessageA(output, WM_TIMER, 1, 0);
    EXPECT_STREQ(OutputStatusText(), "Line 4 Col 1");

    // As in the model: the prefix joins navy text, clearing it goes back to the position, and menu
    // help with wParam equal to kMsgOutputStatusMenu restores the position.
    SendMessageA(output, kOutSetPrefix, 0, reinterpret_cast<LPARAM>("grep"));
    SendMessageA(output, kMsgOutputNavy, 0, reinterpret_cast<LPARAM>("4 hits"));
    EXPECT_STREQ(OutputStatusText(), "grep : 4 hits");
    SendMessageA(output, kOutClearPrefix, 0, 0);
    EXPECT_STREQ(OutputStatusText(), "Line 4 Col 1");
    SendMessageA(output, kMsgOutputStatusMenu, 0, reinterpret_cast<LPARAM>("Opens a file."));
    EXPECT_STREQ(OutputStatusText(), "Opens a file.");
    SendMessageA(output, kMsgOutputStatusMenu, kMsgOutputStatusMenu, reinterpret_cast<LPARAM>(""));
    EXPECT_STREQ(OutputStatusText(), "Line 4 Col 1");
}

// Another thread stands in for another process: it is answered at once, and the text
// arrives in pieces of 150 characters.
TEST_F(OutputWindowTest, TextFromAnotherProcess) {
    // Writes the text into the zeroed shared view, then sends kMsgExternalText from another
    // thread; a message sent across threads arrives only while the receiving thread pumps, so this
    // thread pumps until the sender returns.
    auto send = [this](const std::string& text) {
        std::memset(g_app->shared_view, 0, kSharedViewSize);
        std::memcpy(g_app->shared_view, text.data(), text.size());
        bool done = false;
        std::thread sender([&] {
            SendMessageA(output, kMsgExternalText, 0, 0);
            done = true;
        });
        while (!done) {
            Pump();
            Sleep(1);
        }
        sender.join();
    };
    // 700 characters make five lines and 200 more wait as pending; the line end then adds 150 and
    // 51 characters and the compiler line adds "prog.c", eight lines in all.
    send(std::string(700, 'x'));
    EXPECT_EQ(ListCount(output), 5);
    send(std::string(200, 'y'));
    EXPECT_EQ(ListCount(output), 5);  // pending until its line end
    send("z\r\nc:\\rmc\\bin\\rmc.exe -c prog.c\n");
    ASSERT_EQ(ListCount(output), 8);
    char line[200] = "";
    SendMessageA(GetDlgItem(output, kOutputListId), LB_GETTEXT, 7, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "prog.c");
}

TEST_F(OutputWindowTest, CallbackPagesFloatingAndSaving) {
    OutputAddLine("a.c(1): error");
    // kOutSetCallback stores wParam as callback data and lParam as the function, the unary plus
    // turning the captureless lambda into a plain function pointer; a double-click notification
    // from the list calls it with the list's handle.
    SendMessageA(output, kOutSetCallback, 77, reinterpret_cast<LPARAM>(+[](HWND list) { g_callback_list = list; }));
    EXPECT_EQ(SendMessageA(output, kOutCallbackData, 0, 0), 77);
    HWND list = GetDlgItem(output, kOutputListId);
    SendMessageA(output, WM_COMMAND, MAKEWPARAM(kOutputListId, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(g_callback_list, list);

    // A double-click on the strip moves the list into a separate holder window; kOutDock with 1
    // moves it back.
    SendMessageA(output, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 10));
    HWND holder = reinterpret_cast<HWND>(SendMessageA(output, kOutListHolder, 0, 0));
    EXPECT_NE(holder, output);
    EXPECT_EQ(GetParent(list), holder);
    SendMessageA(output, kOutDock, 1, 0);
    EXPECT_EQ(SendMessageA(output, kOutListHolder, 0, 0), reinterpret_cast<LRESULT>(output));
    EXPECT_EQ(GetParent(list), output);

    // The debug pages replace the normal page buttons, adding 10008 and removing 1156;
    // kOutNormalPages brings 1156 back.
    SendMessageA(output, kOutDebugPages, 0, 0);
    EXPECT_NE(GetDlgItem(output, 10008), nullptr);
    EXPECT_EQ(GetDlgItem(output, 1156), nullptr);
    SendMessageA(output, kOutStopped, 0, 0);
    SendMessageA(output, kOutNormalPages, 0, 0);
    EXPECT_NE(GetDlgItem(output, 1156), nullptr);

    SendMessageA(output, kOutSetCallback, 0, 0);  // empties the list and collapses
    EXPECT_EQ(ListCount(output), 0);
    // With the list emptied, a save has nothing to write and says so on the status line.
    SendMessageA(output, kOutSave, 0, 0);
    EXPECT_STREQ(OutputStatusText(), "Nothing to print");
}

// The page whose owner filled the list is the selected one: after the search page, a
// build's results select "build", and a click on "search" shows the search again.
TEST_F(OutputWindowTest, PageButtonsFollowTheOwnerThatFilledTheList) {
    static int search_fills;
    // search_fills is static so the captureless fill can reach it, and zeroed here for each run.
    search_fills = 0;
    SetOutputPageFill(1150, [](HWND) { ++search_fills; });
    OutputShowPage(1150);  // the search page showed hits
    SendMessageA(output, kOutClearExpand, 0, 0);
    // A build's callback takes over the list and adds a line; clicking the search button then
    // calls the search fill once, which adds nothing, so the build's line is gone.
    SendMessageA(output, kOutSetCallback, 1156, reinterpret_cast<LPARAM>(+[](HWND) {}));  // a build's results
    OutputAddLine("Compilation + link time:0.1 sec, Return code: 0");
    SendMessageA(GetDlgItem(output, 1150), BM_CLICK, 0, 0);
    // Handles whatever the click left queued before the counts are read.
    Pump();
    EXPECT_EQ(search_fills, 1);
    EXPECT_EQ(ListCount(output), 0) << "the search page's lines replace the build's";
    SetOutputPageFill(1150, nullptr);
}

// The list draws no control character: the CR of a CR LF line, tabs, escapes.
TEST_F(OutputWindowTest, LinesAreAddedWithoutControlCharacters) {
    // Lines added through the window are cleaned like DisplayableLine: CR and ESC dropped, the tab
    // expanded to column eight.
    OutputAddLine("Error a.c: 3  x\r");
    OutputAddLine("a\tb\x1b");
    HWND list = GetDlgItem(output, kOutputListId);
    char text[64] = "";
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Error a.c: 3  x");
    SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "a       b");
}

}  // namespace
