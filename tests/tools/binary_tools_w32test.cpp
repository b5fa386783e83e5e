// The binary tools in the real program: the object-file cross reference with its chooser,
// window and plot; the binary viewer with its representations, moves, search, change and
// structures; and the reports on executables. Each checks what the windows show.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/debugger/fixture_gen/fixture_programs.h"
#include "tests/support/morla_driving_w32.h"
#include "tests/support/morla_process_w32.h"
#include "tools/obj_plot.h"
#include "tools/obj_xref.h"

namespace {

// The pause lets the windows paint before the screen is saved into MORLA_SCREENSHOT_DIR.
void Screenshot(const char* name) {
    Sleep(400);
    SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\" + name);
}

// The file dialog the command opened: the name typed into its file name box, then Open.
bool AnswerFileDialog(DWORD pid, const char* title, const std::string& path) {
    // Returns true only when the dialog closes within 100 tries of 50 ms, which is when it has
    // accepted the name.
    HWND dialog = WaitForWindow(pid, title);
    if (!dialog) return false;
    HWND name = GetDlgItem(dialog, 0x47C);  // the explorer-style name box, else the old edit
    if (!name) name = GetDlgItem(dialog, 0x480);
    if (!name) return false;
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(50);
    return !IsWindow(dialog);
}

std::string ItemText(HWND dialog, int id) {
    char text[4096] = "";
    // Sends WM_GETTEXT to the control itself, reading up to 4095 characters.
    SendMessageA(GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// LB_SETCURSEL does not notify the dialog, so LBN_SELCHANGE is sent as a user's choice would send
// it, and the dialog refills whatever depends on the row.
void SelectRow(HWND dialog, int list, int row) {
    SendDlgItemMessageA(dialog, list, LB_SETCURSEL, row, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, list)));
}

// FALSE lets the copy overwrite a file left from an earlier run.
void Copy(const std::string& from, const std::string& to) { CopyFileA(from.c_str(), to.c_str(), FALSE); }

std::string FixturePath(const char* name) { return WinePath((std::string(TOOLS_W32_FIXTURE_DIR) + "/" + name).c_str()); }

// --- The object-file cross reference ----------------------------------------------------------

enum : int { kDirectory = 101, kObjs, kSelected, kAdd, kEliminate, kBrowse };
// Control ids of the chooser and then of the cross-reference window, counting up from 101 and from
// 201.
enum : int { kModules = 201, kUnreferenced, kPublic, kExtern, kSections, kInformation, kSummary, kSymbolCount, kPlot, kFind };

// The test reads the objects itself so it can lay out the plot as the program does and find where
// to click; read errors are not checked.
ObjectInfo ReadObject(const std::string& path) {
    ObjectInfo info;
    std::string bytes = ReadWholeFile(path);
    ReadCoffObject({reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size())}, path, &info);
    return info;
}

TEST(BinaryToolsW32, ObjXrefShowsRelationsFindsSymbolsAndPlotsThem) {
    // Two objects plus the program's own executable under an .obj name, which the reader must
    // refuse.
    std::string dir = TempPath("morla_xref");
    CreateDirectoryA(dir.c_str(), nullptr);
    Copy(FixturePath("callee.obj"), dir + "\\callee.obj");
    Copy(FixturePath("caller.obj"), dir + "\\caller.obj");
    Copy(EnvPath("MORLA_EXE"), dir + "\\program.obj");  // an executable named as an object
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + TempFile("morla_xref.c", "int x;\r\n")));
    ASSERT_NE(WaitForEditor(morla.frame), nullptr);
    const DWORD pid = morla.process.dwProcessId;

    // Posted because the chooser is modal.
    PostMessageA(morla.frame, WM_COMMAND, 1257, 0);
    HWND chooser = WaitForWindow(pid, "Choose the modules to include");
    ASSERT_NE(chooser, nullptr);
    PostMessageA(chooser, WM_COMMAND, IDOK, 0);
    // OK with nothing selected gives an error and keeps the chooser open.
    EXPECT_EQ(DismissBox(pid, "Error"), "No files selected");
    ASSERT_TRUE(IsWindow(chooser));
    PostMessageA(chooser, WM_COMMAND, kBrowse, 0);
    // Browsing to one object fills the directory field and lists every .obj file in that
    // directory, sorted.
    ASSERT_TRUE(AnswerFileDialog(pid, "Obj xref", dir + "\\callee.obj"));
    EXPECT_EQ(ListRows(GetDlgItem(chooser, kObjs)), (std::vector<std::string>{"callee.obj", "caller.obj", "program.obj"}));
    EXPECT_EQ(ItemText(chooser, kDirectory), dir);
    // The list is multi-select: rows 0 to 2 are selected together, and Add moves them all,
    // emptying the list.
    SendDlgItemMessageA(chooser, kObjs, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 2));
    SendMessageA(chooser, WM_COMMAND, kAdd, 0);
    EXPECT_TRUE(ListRows(GetDlgItem(chooser, kObjs)).empty());
    // Eliminate returns program.obj to the left list, where it becomes row 0 and is added again.
    SendDlgItemMessageA(chooser, kSelected, LB_SETSEL, TRUE, 2);
    SendMessageA(chooser, WM_COMMAND, kEliminate, 0);
    SendDlgItemMessageA(chooser, kObjs, LB_SETSEL, TRUE, 0);
    SendMessageA(chooser, WM_COMMAND, kAdd, 0);
    EXPECT_EQ(ListRows(GetDlgItem(chooser, kSelected)), (std::vector<std::string>{"callee.obj", "caller.obj", "program.obj"}));
    Screenshot("objxref_chooser.bmp");
    PostMessageA(chooser, WM_COMMAND, IDOK, 0);
    // The executable is refused when OK reads the files, and the window still opens with the other
    // two.
    EXPECT_EQ(DismissBox(pid, "Error"), "Unrecognized file format");

    HWND xref = WaitForWindow(pid, "Obj Xref");
    ASSERT_NE(xref, nullptr);
    EXPECT_EQ(ListRows(GetDlgItem(xref, kModules)), (std::vector<std::string>{"callee.obj", "caller.obj"}));
    // The first module is shown from the start: its source name, then a line starting "Code: ".
    EXPECT_EQ(ItemText(xref, kInformation).rfind("callee.c\nCode: ", 0), 0u) << ItemText(xref, kInformation);
    EXPECT_EQ(ItemText(xref, kSymbolCount), "3 Symbols");
    EXPECT_EQ(ListRows(GetDlgItem(xref, kPublic)),
              (std::vector<std::string>{"_helper_add", "_unused_in_callee", "_shared_counter"}))
        << "___reserved_helper is the compiler's";
    // Of the public symbols, only one is referenced by no other module.
    EXPECT_EQ(ListRows(GetDlgItem(xref, kUnreferenced)), std::vector<std::string>{"_unused_in_callee"});
    EXPECT_EQ(ItemText(xref, kSummary).rfind("Totals\nDATA:   ", 0), 0u) << ItemText(xref, kSummary);
    // Choosing a symbol shows the modules that use it; choosing caller.obj shows what it needs,
    // and choosing one of its externals shows where that is defined.
    SelectRow(xref, kPublic, 0);
    EXPECT_EQ(ItemText(xref, kInformation), "Used in: caller.c ");
    SelectRow(xref, kModules, 1);
    std::vector<std::string> externs = ListRows(GetDlgItem(xref, kExtern));
    ASSERT_EQ(externs, (std::vector<std::string>{"_shared_counter", "_helper_add"}));
    SelectRow(xref, kExtern, 1);
    EXPECT_EQ(ItemText(xref, kInformation), "_helper_add defined in callee.c");
    Screenshot("objxref_window.bmp");

    PostMessageA(xref, WM_COMMAND, kFind, 0);
    HWND find = WaitForWindow(pid, "Find");
    ASSERT_NE(find, nullptr);
    // 102 is the Find box's text field; after OK, the summary names the module that defines the
    // symbol and those that use it.
    SetField(find, 102, "shared_counter");
    PostMessageA(find, WM_COMMAND, IDOK, 0);
    Sleep(300);
    EXPECT_EQ(ItemText(xref, kSummary), "defined in callee.c.   used in caller.c ");

    PostMessageA(xref, WM_COMMAND, kPlot, 0);
    HWND plot = WaitForWindow(pid, ("Obj Xref " + dir).c_str());
    ASSERT_NE(plot, nullptr);
    // The Plot button is hidden while the plot window is open and shown again once it closes.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(xref, kPlot))) << "Plot is hidden while the plot is open";
    Screenshot("objxref_plot.bmp");
    std::vector<ObjectInfo> objects = {ReadObject(dir + "\\callee.obj"), ReadObject(dir + "\\caller.obj")};
    // Relations are computed before the layout, which here holds one arrow, from callee to caller.
    // The layout uses the plot's client size, so its boxes fall where the program drew them.
    ComputeRelations(&objects);
    RECT client;
    GetClientRect(plot, &client);
    PlotLayout layout = LayOutPlot(objects, client.right, client.bottom, 44);
    ASSERT_EQ(layout.arrows.size(), 1u);
    const PlotBox& callee = layout.boxes[0];
    // A click at the centre of the callee box opens its relations: what it exports to caller.obj,
    // with nothing in the second list.
    PostMessageA(plot, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((callee.left + callee.right) / 2, (callee.top + callee.bottom) / 2));
    HWND relations = WaitForWindow(pid, "Relations");
    ASSERT_NE(relations, nullptr);
    EXPECT_EQ(ListRows(GetDlgItem(relations, 101)),
              (std::vector<std::string>{"_helper_add -> caller.obj", "_shared_counter -> caller.obj"}));
    EXPECT_TRUE(ListRows(GetDlgItem(relations, 102)).empty());
    Screenshot("objxref_relations.bmp");
    PostMessageA(relations, WM_COMMAND, IDOK, 0);
    Sleep(300);
    const PlotArrow& a = layout.arrows[0];
    // A click at the arrow's midpoint names the exported symbols in a box.
    PostMessageA(plot, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2));
    EXPECT_EQ(DismissBox(pid, "Information"), "callee.obj exports to caller.obj: _helper_add _shared_counter");
    PostMessageA(plot, WM_CLOSE, 0, 0);
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(xref, kPlot)));

    // Cancel closes the window; the copies and their directory are removed after the program
    // stops.
    PostMessageA(xref, WM_COMMAND, IDCANCEL, 0);
    Sleep(300);
    EXPECT_FALSE(IsWindow(xref));
    morla.Stop();
    for (const char* f : {"\\callee.obj", "\\caller.obj", "\\program.obj"}) DeleteFileA((dir + f).c_str());
    RemoveDirectoryA(dir.c_str());
}

// --- The binary viewer ------------------------------------------------------------------------

enum : int { kOffsets = 101, kData, kCharacters, kScroll, kStatus };
// Menu commands of the viewer window, counting up from 203.
enum : int { kMenuRepresentation = 203, kMenuGoto, kMenuSearch, kMenuSearchNext, kMenuChange, kMenuStructures };

// Each test opens, through command 1200 and its file dialog, a 1000-byte file in which byte i
// holds i modulo 256, except for "Hello, viewer" at bytes 900 to 912. The viewer window is titled
// with the path, and the backup morla_bin.~da is deleted before and after each test so no earlier
// one counts.
class BinaryViewerW32 : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 1000; ++i) bytes_ += static_cast<char>(i);
        bytes_.replace(900, 13, "Hello, viewer");
        path_ = TempFile("morla_bin.dat", bytes_);
        DeleteFileA(TempPath("morla_bin.~da").c_str());
        ASSERT_TRUE(morla_.Start("/w"));
        pid_ = morla_.process.dwProcessId;
        PostMessageA(morla_.frame, WM_COMMAND, 1200, 0);
        ASSERT_TRUE(AnswerFileDialog(pid_, "Edit a file in binary mode", path_));
        viewer_ = WaitForWindow(pid_, path_.c_str());
        ASSERT_NE(viewer_, nullptr);
    }
    void TearDown() override {
        morla_.Stop();
        DeleteFileA(path_.c_str());
        DeleteFileA(TempPath("morla_bin.~da").c_str());
    }
    std::vector<std::string> Rows(int column) { return ListRows(GetDlgItem(viewer_, column)); }
    std::string Status() { return ItemText(viewer_, kStatus); }
    // Sent straight to the data list, key down then key up; 0xC0000000 sets the bits a real key
    // release carries. Because it is sent, the viewer has moved by the time the call returns.
    void Key(WORD key) {
        HWND data = GetDlgItem(viewer_, kData);
        SendMessageA(data, WM_KEYDOWN, key, 0);
        SendMessageA(data, WM_KEYUP, key, 0xC0000000);
    }
    // Posted because each of these menu commands opens a modal dialog; returns that dialog, or
    // null.
    HWND Menu(int id, const char* dialog_title) {
        PostMessageA(viewer_, WM_COMMAND, id, 0);
        return WaitForWindow(pid_, dialog_title);
    }

    std::string bytes_, path_;
    MorlaProcess morla_;
    DWORD pid_ = 0;
    HWND viewer_ = nullptr;
};

TEST_F(BinaryViewerW32, RowsRepresentationsMovesAndSearch) {
    std::vector<std::string> offsets = Rows(kOffsets), data = Rows(kData), chars = Rows(kCharacters);
    ASSERT_GE(offsets.size(), 20u);
    ASSERT_EQ(data.size(), offsets.size());
    // Offsets are written in hex without leading zeros: row 1 is 0x10.
    EXPECT_EQ(offsets[1], "10");
    // Each row shows 16 bytes in lower-case hex, with an extra space after the eighth.
    EXPECT_EQ(data[0], "00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f ");
    // Row 6 starts at byte 96, 0x60, which is the character `.
    EXPECT_EQ(chars[6], "`abcdefghijklmno");
    EXPECT_EQ(Status(), "Size 1000, Position: [0] [0x0]  ( 0.00%)");
    Screenshot("binary_viewer.bmp");

    Key(VK_DOWN);
    // The percentage is the position over the size: 16 of 1000 is 1.60%, and the first row moves
    // to 16.
    EXPECT_EQ(Status(), "Size 1000, Position: [16] [0x10]  ( 1.60%)");
    EXPECT_EQ(Rows(kOffsets)[0], "10");
    Key(VK_HOME);
    EXPECT_EQ(Rows(kOffsets)[0], "0");

    HWND representation = Menu(kMenuRepresentation, "Data representation");
    ASSERT_NE(representation, nullptr);
    Click(representation, 103);  // Unsigned short
    Click(representation, 121);  // decimal offsets
    Click(representation, 132);  // decimal numbers
    Screenshot("binary_representation.bmp");
    PostMessageA(representation, WM_COMMAND, IDOK, 0);
    Sleep(300);
    // Unsigned shorts, low byte first, in decimal: 00 01 is 256 and 02 03 is 770, eight to a row;
    // the offsets are now decimal as well.
    EXPECT_EQ(Rows(kData)[0], "  256   770  1284  1798  2312  2826  3340  3854 ");
    EXPECT_EQ(Rows(kOffsets)[1], "16");

    HWND go = Menu(kMenuGoto, "Goto");
    ASSERT_NE(go, nullptr);
    // Goto refuses 5000 in a 1000-byte file and stays open for another try; 96 then puts the first
    // row at 96.
    SetField(go, 101, "5000");
    PostMessageA(go, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(DismissBox(pid_, "Error"), "Offset 5000 is past the end of the file");
    SetField(go, 101, "96");
    PostMessageA(go, WM_COMMAND, IDOK, 0);
    Sleep(300);
    EXPECT_EQ(Status(), "Size 1000, Position: [96] [0x60]  ( 9.60%)");
    EXPECT_EQ(Rows(kCharacters)[0], "`abcdefghijklmno");

    HWND search = Menu(kMenuSearch, "Search");
    ASSERT_NE(search, nullptr);
    // 300 is refused as a byte. Then 2c in hex (with 103 checked) and the text " view" build the
    // pattern ", view", first found at 905, right after "Hello".
    SetField(search, 102, "300");
    PostMessageA(search, WM_COMMAND, 109, 0);  // Add
    EXPECT_EQ(DismissBox(pid_, "Error"), "Integers from 0-255 only");
    SetField(search, 102, "2c");
    SetCheck(search, 103, true);
    SetField(search, 108, " view");
    PostMessageA(search, WM_COMMAND, 109, 0);
    Sleep(200);
    EXPECT_EQ(ItemText(search, 101), "2C 20 76 69 65 77 ");
    PostMessageA(search, WM_COMMAND, IDOK, 0);
    Sleep(300);
    EXPECT_EQ(Status(), "Size 1000, Position: [905] [0x389]  (90.50%)");
    // The first row starts at the byte found; bytes 913 to 920 hold 145 to 152, which are shown as
    // dots.
    EXPECT_EQ(Rows(kCharacters)[0], ", viewer........");

    // At the end, the last row starts at 992 and holds 8 bytes; 992 and 993 hold E0 E1, read as
    // 57824.
    Key(VK_END);
    offsets = Rows(kOffsets);
    EXPECT_EQ(offsets.back(), "992") << "the end of the file is on the last row";
    EXPECT_EQ(Rows(kCharacters).back(), "........");
    EXPECT_EQ(Rows(kData).back(), "57824 58338 58852 59366 ");
}

TEST_F(BinaryViewerW32, AChangeIsConfirmedWrittenWithItsBackupAndRefusedWhileTheFileIsInUse) {
    // The change starts at 16, which the editor shows in hex.
    Key(VK_DOWN);
    HWND editor = Menu(kMenuChange, "Morla Binary editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ItemText(editor, 101), "10");
    // Two old bytes, 16 and 17, are replaced by three new ones, so the file grows to 1001 bytes.
    SetField(editor, 102, "2");
    SetField(editor, 103, "41 42 43");
    PostMessageA(editor, WM_COMMAND, IDOK, 0);
    HWND confirm = WaitForWindow(pid_, "Confirm changes");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(ItemText(confirm, 111), "2 bytes");
    EXPECT_EQ(ItemText(confirm, 112), "41 42 43 ");
    EXPECT_EQ(ItemText(confirm, 113), "Change bytes 16 - 18 by 3 bytes");
    // With 110 checked, the old file is kept as morla_bin.~da.
    EXPECT_EQ(SendDlgItemMessageA(confirm, 110, BM_GETCHECK, 0, 0), BST_CHECKED);
    Screenshot("binary_confirm.bmp");
    PostMessageA(confirm, WM_COMMAND, IDOK, 0);
    Sleep(500);
    std::string changed = bytes_.substr(0, 16) + "ABC" + bytes_.substr(18);
    EXPECT_EQ(ReadWholeFile(path_), changed);
    EXPECT_EQ(ReadWholeFile(TempPath("morla_bin.~da")), bytes_) << "the backup holds the old bytes";
    // The row shows ABC, then 0x12, which was byte 18 before the change.
    EXPECT_EQ(Rows(kData)[0], "41 42 43 12 13 14 15 16  17 18 19 1a 1b 1c 1d 1e ");
    EXPECT_EQ(Status(), "Size 1001, Position: [16] [0x10]  ( 1.60%)");

    // Another program holding the file: nothing is written, nothing is left behind.
    HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The handle shares only reading, so while it is open the program can neither write nor
    // replace the file.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    editor = Menu(kMenuChange, "Morla Binary editor");
    ASSERT_NE(editor, nullptr);
    SetField(editor, 103, "00");
    PostMessageA(editor, WM_COMMAND, IDOK, 0);
    confirm = WaitForWindow(pid_, "Confirm changes");
    ASSERT_NE(confirm, nullptr);
    SetCheck(confirm, 110, false);
    PostMessageA(confirm, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(DismissBox(pid_, "Error"), path_ + " is open in another program: it was not changed");
    CloseHandle(held);
    EXPECT_EQ(ReadWholeFile(path_), changed);
    WIN32_FIND_DATAA found;
    // No file matching mrb*.tmp may remain in the temporary directory.
    HANDLE search = FindFirstFileA(TempPath("mrb*.tmp").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a temporary file stayed: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

TEST_F(BinaryViewerW32, TheStructuresWindowShowsFieldsOverTheDataAndSavesThem) {
    std::string file = TempPath("morla_structs.str");
    DeleteFileA(file.c_str());
    HWND structures = Menu(kMenuStructures, "Structures");
    ASSERT_NE(structures, nullptr);
    // The structures window must be of the class bStruct.
    char kind[32] = "";
    GetClassNameA(structures, kind, sizeof kind);
    EXPECT_STREQ(kind, "bStruct");
    // Posted with BN_CLICKED, as the button itself would send it; New and Add field each open a
    // modal dialog.
    PostMessageA(structures, WM_COMMAND, MAKEWPARAM(104, BN_CLICKED), 0);  // New
    HWND name = WaitForWindow(pid_, "New structure");
    ASSERT_NE(name, nullptr);
    SetField(name, 102, "record");
    PostMessageA(name, WM_COMMAND, IDOK, 0);
    Sleep(300);
    PostMessageA(structures, WM_COMMAND, MAKEWPARAM(105, BN_CLICKED), 0);  // Add field
    HWND field = WaitForWindow(pid_, "Editing a field");
    ASSERT_NE(field, nullptr);
    SendDlgItemMessageA(field, 201, CB_SETCURSEL, 3, 0);  // unsigned 16
    SetField(field, 202, "2");
    SetField(field, 203, "pair");
    Screenshot("binary_field.bmp");
    PostMessageA(field, WM_COMMAND, IDOK, 0);
    Sleep(300);
    std::vector<std::string> rows = ListRows(GetDlgItem(structures, 102));
    ASSERT_EQ(rows.size(), 1u);
    // Two unsigned shorts at offset 0: 00 01 is 256 and 02 03 is 770; after one row down, 10 11 is
    // 4368 and 12 13 is 4882.
    EXPECT_EQ(rows[0], "+0000 pair             unsigned 16[2] = 256 770");
    Key(VK_DOWN);
    EXPECT_EQ(ListRows(GetDlgItem(structures, 102))[0], "+0000 pair             unsigned 16[2] = 4368 4882")
        << "the fields follow the viewer's position";
    Screenshot("binary_structures.bmp");
    PostMessageA(structures, WM_COMMAND, MAKEWPARAM(108, BN_CLICKED), 0);  // Save
    ASSERT_TRUE(AnswerFileDialog(pid_, "Save the structure", file));
    Sleep(300);
    // The type is written as its number, 3 for unsigned 16.
    EXPECT_EQ(ReadWholeFile(file), "/* morla structures definition */\r\nrecord\r\n{\r\n'pair'3[2]\r\n}\r\n");
    DeleteFileA(file.c_str());
}

// --- Executables ------------------------------------------------------------------------------

// Sends the command, answers its file dialog with the file and reads the report's rows;
// the report is closed after `screenshot` (when one is named) was taken.
std::vector<std::string> ReportOn(const MorlaProcess& morla, UINT command, const char* title, const std::string& file,
                                  const char* screenshot = nullptr) {
    PostMessageA(morla.frame, WM_COMMAND, command, 0);
    DWORD pid = morla.process.dwProcessId;
    if (!AnswerFileDialog(pid, title, file)) return {};
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // used.
    std::string name = file.substr(file.find_last_of('\\') + 1);
    CharLowerA(&name[0]);
    // The report's title is the command's title, then ": ", then the file name in lower case.
    HWND report = WaitForWindow(pid, (std::string(title) + ": " + name).c_str());
    if (!report) return {};
    // The rows are read before the screenshot, and the report is closed so the next command starts
    // with no report window open.
    std::vector<std::string> rows = ListRows(GetDlgItem(report, 101));
    if (screenshot) Screenshot(screenshot);
    PostMessageA(report, WM_COMMAND, IDOK, 0);
    Sleep(300);
    return rows;
}

// rfind at position 0 matches only at the start of the row.
bool HasRowStarting(const std::vector<std::string>& rows, const std::string& prefix) {
    for (const std::string& r : rows)
        if (r.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(BinaryToolsW32, ExecutablesAreIdentifiedAndMeasured) {
    // The fixture executable is built in memory and written out as bytes, so the test knows its
    // module count and size.
    FixtureImage program = FixtureProgram();
    std::vector<uint8_t> image = WritePeImage(&program);
    std::string fixture = TempFile("morla_fixture.exe", std::string(image.begin(), image.end()));
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + TempFile("morla_exe.c", "int y;\r\n")));
    ASSERT_NE(WaitForEditor(morla.frame), nullptr);
    const char* components = "Components of an executable";
    const char* statistics = "Executable statistics";

    std::vector<std::string> rows = ReportOn(morla, 1184, components, EnvPath("MORLA_EXE"), "exe_components.bmp");
    ASSERT_FALSE(rows.empty());
    // The program's own file is reported as a 32-bit Windows program for machine 0x14C, importing
    // user32.dll in either spelling, with a .text section.
    EXPECT_EQ(rows[0].rfind("morla.exe: 32-bit Windows program, machine 0x14C", 0), 0u) << rows[0];
    EXPECT_TRUE(HasRowStarting(rows, "  USER32.dll (") || HasRowStarting(rows, "  user32.dll ("));
    EXPECT_TRUE(HasRowStarting(rows, "  .text "));

    rows = ReportOn(morla, 1184, components, fixture);
    // The fixture's CodeView modules are counted and named as FixtureProgram made them.
    EXPECT_TRUE(HasRowStarting(rows, "CodeView modules (" + std::to_string(program.modules.size()) + "):"));
    EXPECT_TRUE(HasRowStarting(rows, "  " + program.modules[0].name + " "));

    rows = ReportOn(morla, 1297, statistics, fixture, "exe_statistics.bmp");
    ASSERT_FALSE(rows.empty());
    // The first statistics row gives the file name and the byte count of the image as written.
    EXPECT_EQ(rows[0], "morla_fixture.exe: " + std::to_string(image.size()) + " bytes");
    EXPECT_TRUE(HasRowStarting(rows, "  Headers "));
    EXPECT_TRUE(HasRowStarting(rows, std::to_string(program.modules.size()) + " modules, "));

    // A C source file is refused with an error.
    PostMessageA(morla.frame, WM_COMMAND, 1297, 0);
    ASSERT_TRUE(AnswerFileDialog(morla.process.dwProcessId, statistics, TempPath("morla_exe.c")));
    EXPECT_EQ(DismissBox(morla.process.dwProcessId, "Error"), "Unrecognized file format");
    morla.Stop();
    DeleteFileA(fixture.c_str());
}

}  // namespace
