// The C source browser in the real program: the function tree window and what it draws,
// the usage list in the output window, the printed report's dialog and file, and the
// browsing commands' lists.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/cross_reference.h"
#include "analysis/function_tree.h"
#include "tests/support/morla_driving_w32.h"
#include "tests/support/morla_process_w32.h"

namespace {

// Line numbers in the comments are the ones that the usage rows, the status line and the report
// must show. ping and pong call each other, and compare is only passed to qsort.
const char kSource[] =
    "/* Browser fixture. */\r\n"                               // 1
    "struct point { int x, y; };\r\n"                          // 2
    "static int compare(const void *a, const void *b)\r\n"     // 3
    "{\r\n"                                                    // 4
    "    return 0;\r\n"                                        // 5
    "}\r\n"                                                    // 6
    "int ping(int n)\r\n"                                      // 7
    "{\r\n"                                                    // 8
    "    struct point p;\r\n"                                  // 9
    "    if (n) return pong(n - 1);\r\n"                       // 10
    "    return 0;\r\n"                                        // 11
    "}\r\n"                                                    // 12
    "int pong(int n) { return ping(n) + printf(\"x\"); }\r\n"  // 13
    "int main(int argc, char **argv)\r\n"                      // 14
    "{\r\n"                                                    // 15
    "    int v[3];\r\n"                                        // 16
    "    qsort(v, 3, sizeof (int), compare);\r\n"              // 17
    "    return ping(argc);\r\n"                               // 18
    "}\r\n";                                                   // 19

// This is the control id of the list inside the output window.
constexpr int kOutputList = 4801;

void Screenshot(const char* name) {
    Sleep(700);
    SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\" + name);
}

// The text is split on LF and CR is dropped. Text after the last LF is not returned, so a line
// still being written is not counted.
std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text = ReadWholeFile(path), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    return lines;
}

// Where the tree window draws the root of `name`'s tree: the same layout over the same
// text (the vertical places do not depend on the font).
TreeNode LaidOutRoot(const std::string& name) {
    std::vector<std::string> lines = SplitLines(kSource);
    std::vector<LineView> views = ViewLines(lines);
    FunctionIndex index;
    ScanText(*LanguageForFileName("x.c"), AsSource(views), "x.c", &index);
    std::vector<XrefUnit> units = {XrefUnit{"x.c", AsSource(views), &index.functions}};
    // Calls are resolved across the units before the tree can be built from the callee tables.
    ComputeCalls(units);
    FunctionTree tree;
    BuildFunctionTree(
        name,
        [&index](const std::string& n) -> const NameTable* {
            const FunctionRecord* f = FindFunction(index, n.c_str());
            // Names not defined in the file, such as the library calls, get no table, so they stay
            // leaves.
            return f ? &f->callees : nullptr;
        },
        &tree);
    // The layout uses the same spacing as the screen, so the coordinates match the window's; at(0)
    // is the root, and it throws if the tree is empty.
    LayoutFunctionTree(&tree, kScreenTreeSpacing, 1);
    return tree.nodes.at(0);
}

struct BrowserSession {
    MorlaProcess morla;
    std::string path = TempFile("morla_browser.c", kSource);
    std::string drawn = TempPath("morla_tree_drawn.txt");
    HWND editor = nullptr;

    bool Start() {
        // The record file is deleted first, so DrawnNodes only ever reads what this run drew.
        DeleteFileA(drawn.c_str());
        SetEnvironmentVariableA("MORLA_PAINTED_TREE", drawn.c_str());
        bool ok = morla.Start("/w " + path);
        // The variable is set only around the start of the program, so it does not stay in this
        // test process's environment afterwards.
        SetEnvironmentVariableA("MORLA_PAINTED_TREE", nullptr);
        editor = ok ? WaitForEditor(morla.frame) : nullptr;
        return editor != nullptr;
    }
    HWND Command(UINT command, const char* title) {
        PostMessageA(morla.frame, WM_COMMAND, command, 0);
        return WaitForWindow(morla.process.dwProcessId, title);
    }
    // Picks the row of the function list that the command opens.
    bool PickFunction(UINT command, int row) {
        HWND box = Command(command, "Functions in morla_browser.c");
        if (!box) return false;
        // Rows follow the file's order: compare 0, ping 1, pong 2, main 3.
        SendMessageA(GetDlgItem(box, 101), LB_SETCURSEL, row, 0);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        // The return value only reports that the list opened and the choice was posted, not that
        // the command's result has appeared.
        return true;
    }
    // The nodes the tree window drew last, once the record holds `count` of them.
    std::vector<std::string> DrawnNodes(size_t count) {
        std::vector<std::string> lines;
        // This polls for up to about ten seconds and returns whatever was read, which may be fewer
        // rows than `count`.
        for (int i = 0; i < 100 && (lines = FileLines(drawn)).size() < count; ++i) Sleep(100);
        return lines;
    }
    std::vector<std::string> OutputRows(size_t count) {
        HWND list = GetDlgItem(FindWindowExA(morla.frame, nullptr, "MorlaOutput", nullptr), kOutputList);
        // The wait is for the row count only; the rows are read once, at the end.
        for (int i = 0; i < 100 && static_cast<size_t>(SendMessageA(list, LB_GETCOUNT, 0, 0)) < count; ++i) Sleep(50);
        return ListRows(list);
    }
    void CaretTo(int line, int column) {
        // Home and the top command (1121) put the caret at 1:1, and the key presses then move it:
        // `line` is 1-based, `column` counts Right presses.
        PostMessageA(editor, WM_KEYDOWN, VK_HOME, 1);
        PostMessageA(morla.frame, WM_COMMAND, 1121, 0);  // top
        for (int i = 1; i < line; ++i) PostMessageA(editor, WM_KEYDOWN, VK_DOWN, 1);
        for (int i = 0; i < column; ++i) PostMessageA(editor, WM_KEYDOWN, VK_RIGHT, 1);
        Sleep(300);
    }
};

TEST(BrowserWindows, FunctionTreeDrawsCallsMarksRecursionAndTellsAboutANode) {
    BrowserSession s;
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.PickFunction(1195, 3));  // main
    HWND tree = WaitForWindow(s.morla.process.dwProcessId, "Function tree of main");
    ASSERT_NE(tree, nullptr);
    char kind[64] = "";
    GetClassNameA(tree, kind, sizeof kind);
    EXPECT_STREQ(kind, "FunctionTree");
    ASSERT_NE(GetMenu(tree), nullptr);
    // main calls qsort, compare (passed to qsort) and ping; ping calls pong, which calls
    // ping again (marked, not expanded) and printf; library calls are leaves.
    std::vector<std::string> nodes = s.DrawnNodes(7);
    // Drawing order is not part of the check, so the rows are sorted. Each row is the name, the
    // depth and a flag, split by tabs.
    std::sort(nodes.begin(), nodes.end());
    EXPECT_EQ(nodes, (std::vector<std::string>{"compare\t1\t", "main\t0\t", "ping\t1\t", "ping\t3\trecursive",
                                               "pong\t2\t", "printf\t3\t", "qsort\t1\t"}));
    Screenshot("function_tree.bmp");

    // A click on the root marks it and opens the dialog about main.
    const TreeNode root = LaidOutRoot("main");
    // The click lands 3 pixels inside the root's left edge, half-way down the root's box.
    PostMessageA(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(root.x + 3, root.y + root.height / 2));
    HWND about = WaitForWindow(s.morla.process.dwProcessId, "main");
    ASSERT_NE(about, nullptr);
    char text[512] = "";
    SendMessageA(GetDlgItem(about, 102), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    EXPECT_NE(std::string(text).find("Calls: "), std::string::npos) << text;
    Screenshot("function_tree_node.bmp");
    PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
    std::vector<std::string> marked;
    // The mark appears only on a redraw after the dialog closes, so the record is polled up to 50
    // times.
    for (int i = 0; i < 50; ++i) {
        marked = s.DrawnNodes(7);
        if (std::find(marked.begin(), marked.end(), "main\t0\tmarked") != marked.end()) break;
        Sleep(100);
    }
    EXPECT_NE(std::find(marked.begin(), marked.end(), "main\t0\tmarked"), marked.end());
    PostMessageA(tree, WM_CLOSE, 0, 0);
    s.morla.Stop();
}

TEST(BrowserWindows, TreeOfAFunctionWithoutCallsOpensNoWindow) {
    BrowserSession s;
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.PickFunction(1195, 0));  // compare calls nothing
    EXPECT_EQ(DismissBox(s.morla.process.dwProcessId, "Information"), "Function calls no other function");
    EXPECT_EQ(FindWindowA("FunctionTree", nullptr), nullptr);
    s.morla.Stop();
}

TEST(BrowserWindows, UsageListsTheCallSitesInTheOutputWindow) {
    BrowserSession s;
    ASSERT_TRUE(s.Start());
    s.CaretTo(18, 12);  // on "ping" of "return ping(argc);"
    PostMessageA(s.morla.frame, WM_COMMAND, 1204, 0);
    std::vector<std::string> rows = s.OutputRows(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Usage of ping: 2 hits.");
    EXPECT_EQ(rows[1], "[morla_browser.c:13] int pong(int n) { return ping(n) + printf(\"x\"); }");
    EXPECT_EQ(rows[2], "[morla_browser.c:18] return ping(argc);");
    Screenshot("usage.bmp");
    s.morla.Stop();
}

TEST(BrowserWindows, ReportDialogWritesAndAppendsTheReport) {
    BrowserSession s;
    ASSERT_TRUE(s.Start());
    const std::string report = TempPath("morla_browser.prt");
    DeleteFileA(report.c_str());
    // Round two writes to the same file, and the counts of 2 below expect the report to be
    // appended rather than replaced.
    for (int round = 0; round < 2; ++round) {
        HWND dialog = s.Command(1174, "Printed report");
        ASSERT_NE(dialog, nullptr);
        SetField(dialog, 101, report);
        SetCheck(dialog, 113, true);  // Calls
        SetCheck(dialog, 114, true);  // Called by
        if (round == 0) Screenshot("report_dialog.bmp");
        SendMessageA(FindWindowExA(s.morla.frame, nullptr, "MorlaOutput", nullptr), 8040, 0, 0);  // drops the last status
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(WaitForStatus(s.morla.frame, report + " written"), report + " written");
    }
    std::vector<std::string> lines = FileLines(report);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0].rfind("Morla Xref ", 0), 0u);
    // The report contains a separator line of 75 dashes.
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(75, '-')), lines.end());
    int headers = 0, callers = 0;
    for (const std::string& l : lines) {
        // A header starts with "ping [" and ends with the line number where ping is defined (7);
        // the 9 characters of "] Ligne 7" are compared at the end.
        headers += l.rfind("ping [", 0) == 0 && l.size() > 9 && l.compare(l.size() - 9, 9, "] Ligne 7") == 0;
        // The callers may come in either order.
        callers += l == "Called by: main, pong" || l == "Called by: pong, main";
    }
    EXPECT_EQ(headers, 2) << ReadWholeFile(report);
    EXPECT_EQ(callers, 2) << ReadWholeFile(report);
    DeleteFileA(report.c_str());
    s.morla.Stop();
}

TEST(BrowserWindows, StructuresLocalsAndAFunctionByName) {
    BrowserSession s;
    ASSERT_TRUE(s.Start());
    HWND box = s.Command(1175, "Structures in morla_browser.c");
    ASSERT_NE(box, nullptr);
    // A row holds the name, the kind of type and the line it is declared on.
    EXPECT_EQ(ListRows(GetDlgItem(box, 101)), (std::vector<std::string>{"point\tstruct\t2"}));
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    Sleep(300);

    s.CaretTo(16, 4);  // inside main
    box = s.Command(1187, "Locals in main");
    ASSERT_NE(box, nullptr);
    // Each parameter row shows the header line; each local row shows the line that declares it.
    EXPECT_EQ(ListRows(GetDlgItem(box, 101)),
              (std::vector<std::string>{"argc\tArgument\tint main(int argc, char **argv)",
                                        "argv\tArgument\tint main(int argc, char **argv)", "v\tLocal\tint v[3];"}));
    Screenshot("locals.bmp");
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    Sleep(300);

    box = s.Command(1185, "Search a function");
    ASSERT_NE(box, nullptr);
    SetField(box, 101, "pong");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForStatus(s.morla.frame, "pong 13:1"), "pong 13:1");
    s.morla.Stop();
}

}  // namespace
