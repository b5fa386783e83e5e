// The project windows and dialogs of the real program: the project window, the project
// files, the make page, the file information, compiling one file, user utilities, and a
// new project made through its dialogs. Each window is saved as a screenshot.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "project/project.h"
#include "tests/project/project_w32_fixture.h"

namespace {

// Source shared by several tests. It includes util.h, so util.h must be written beside it, and it
// defines helper and main. Those two functions are what the file information reports and what the
// project tree shows under the open file. The 88 bytes and 3 lines that later checks expect are
// measured on this text as WriteText leaves it on disk.
constexpr const char* kHello = "#include \"util.h\"\nint helper(void) { return 1; }\nint main(void) { return helper(); }\n";

// A single running instance is taken through the project window, the files dialog, the make page,
// the file information, the open-files listing and three project choosers, in that order. Each
// window is found by its title within the program's process id.
TEST(ProjectWindows, ProjectWindowFilesDialogMakePageAndFileInformation) {
    RegistryProject project("winprj", {"HELLO.C", "UTIL.C"});
    WriteText(project.File("HELLO.C"), kHello);
    WriteText(project.File("UTIL.C"), "int util(void) { return 2; }\n");
    WriteText(project.File("util.h"), "int util(void);\n");
    // EXTRA.C is written to disk but left out of the project, so the files dialog below has
    // something to add.
    WriteText(project.File("EXTRA.C"), "int extra(void) { return 3; }\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + project.File("HELLO.C") + "\""));
    DWORD pid = morla.process.dwProcessId;

    // The project, its two files, and the two functions of the open one.
    PostMessageA(morla.frame, WM_COMMAND, 1262, 0);
    HWND window = WaitForWindow(pid, "Project: winprj");
    ASSERT_NE(window, nullptr);
    HWND tree = FindWindowExA(window, nullptr, WC_TREEVIEWA, nullptr);
    ASSERT_NE(tree, nullptr);
    // Five tree items: the project, its two files and the two functions of HELLO.C. Adding EXTRA.C
    // later raises the count to six.
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 5);
    Screenshot("project_window.bmp");

    PostMessageA(morla.frame, WM_COMMAND, 1231, 0);
    HWND files = WaitForWindow(pid, "Project files for winprj");
    ASSERT_NE(files, nullptr);
    // In the files dialog, 106 is the list, 101 the name field and 105 the Add button. Add goes
    // through SendMessage so the list can be read as soon as it returns. The name is typed as
    // "extra.c" but the list shows it upper-cased.
    EXPECT_EQ(ListRows(GetDlgItem(files, 106)), (std::vector<std::string>{"HELLO.C", "UTIL.C"}));
    SetControlText(files, 101, "extra.c");
    SendMessageA(files, WM_COMMAND, MAKEWPARAM(105, BN_CLICKED), 0);
    EXPECT_EQ(ListRows(GetDlgItem(files, 106)), (std::vector<std::string>{"HELLO.C", "UTIL.C", "EXTRA.C"}));
    Screenshot("project_files.bmp");
    PostClick(files, IDOK);
    // OK is only posted, so the program saves in its own time. The test polls the registry count
    // for up to 50 × 100 ms = 5 s before checking it and the new File3 value.
    for (int i = 0; i < 50 && GetString(project.Section(), "PrjFiles") != "3"; ++i) Sleep(100);
    EXPECT_EQ(GetString(project.Section(), "PrjFiles"), "3");
    EXPECT_EQ(GetString(project.Section(), "File3"), "EXTRA.C");
    // This reuses the tree handle found at the start, so it also shows that the project window
    // stayed open and refreshed itself.
    EXPECT_EQ(SendMessageA(tree, TVM_GETCOUNT, 0, 0), 6) << "the project window shows the new file";

    // The make page shows the project and refuses a make directory that does not exist.
    PostMessageA(morla.frame, WM_COMMAND, 1228, 0);
    HWND page = WaitForWindow(pid, "Establish the parameters of a project");
    ASSERT_NE(page, nullptr);
    // On the make page, 119 shows the project name, 113 the application kind, 116 the executable
    // and 115 the make directory.
    EXPECT_EQ(ControlText(page, 119), "winprj");
    EXPECT_EQ(ControlText(page, 113), "Console application");
    EXPECT_EQ(ControlText(page, 116), "winprj.exe");
    Screenshot("project_parameters.bmp");
    // A make directory that does not exist must produce this exact error text, and the page must
    // stay open after the box is dismissed. Cancel then closes the page without saving anything.
    SetControlText(page, 115, project.dir + "\\nowhere");
    PostClick(page, IDOK);
    HWND error = WaitForWindow(pid, "Error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(BoxText(error), "Directory " + project.dir + "\\nowhere doesn't exist");
    PostClick(error, IDOK);
    // Gives the program time to handle the posted click before IsWindow is checked.
    Sleep(300);
    EXPECT_TRUE(IsWindow(page)) << "the page stays open";
    PostClick(page, IDCANCEL);
    Sleep(300);

    // The information window's title carries the file's full path in lower case. The expected
    // title is therefore built from a lower-cased copy; CharLowerA rewrites the buffer in place.
    std::string lower = project.File("HELLO.C");
    CharLowerA(&lower[0]);
    PostMessageA(morla.frame, WM_COMMAND, 1118, 0);
    HWND info = WaitForWindow(pid, ("Information about '" + lower + "'").c_str());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ControlText(info, 101), "Line 1 (0%) Column 1");
    EXPECT_EQ(ControlText(info, 102), "88 bytes, 3 lines");
    EXPECT_EQ(ControlText(info, 103), "No marks");
    EXPECT_EQ(ControlText(info, 104), "C Language, 2 functions");
    EXPECT_EQ(ControlText(info, 107), "rmc.exe");
    EXPECT_EQ(ControlText(info, 108), "hello.obj");
    Screenshot("file_information.bmp");
    PostClick(info, IDCANCEL);
    Sleep(300);

    PostMessageA(morla.frame, WM_COMMAND, 1130, 0);
    HWND listing = WaitForWindow(pid, "winprj");
    ASSERT_NE(listing, nullptr);
    // The listing has three rows; only the second and third are checked. The second row starts
    // with the lower-cased path, six spaces, then the line and byte counts, so rfind(..., 0) == 0
    // tests that the row begins that way. The third row gives the totals.
    std::vector<std::string> lines = ListRows(GetDlgItem(listing, 101));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind(lower + "      3 88", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], "1 files, 3 lines, 88 bytes");
    Screenshot("open_files.bmp");
    PostClick(listing, IDOK);
    Sleep(300);

    // The project lists say what the choice is for.
    for (const auto& [command, title] : {std::pair<UINT, const char*>{1274, "Export a project"}, {1246, "Erase a project"},
                                         {1225, "Open a project"}}) {
        PostMessageA(morla.frame, WM_COMMAND, command, 0);
        HWND chooser = WaitForWindow(pid, title);
        ASSERT_NE(chooser, nullptr) << title;
        PostClick(chooser, IDCANCEL);
        Sleep(300);
    }
    // Stop returns the program's exit code, and 0 is expected after every window was closed
    // normally.
    EXPECT_EQ(morla.Stop(), 0u);
}

// Opening a file that is not in the project and choosing Add (button 101) in the "Compile file"
// choice must add it to the project and build only that file.
TEST(ProjectWindows, CompileFileAddsAFileOutsideTheProjectAndBuildsOnlyIt) {
    RegistryProject project("cmpprj", {"HELLO.C"});
    WriteText(project.File("HELLO.C"), kHello);
    WriteText(project.File("util.h"), "int util(void);\n");
    WriteText(project.File("OTHER.C"), "int other(void) { return 4; }\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + project.File("OTHER.C") + "\""));
    PostMessageA(morla.frame, WM_COMMAND, 1290, 0);
    HWND choice = WaitForWindow(morla.process.dwProcessId, "Compile file");
    ASSERT_NE(choice, nullptr);
    Screenshot("compile_file.bmp");
    PostClick(choice, 101);  // Add
    // Either case of the object name is accepted. The second wait is only 100 ms because the first
    // has already waited up to 20 s.
    EXPECT_TRUE(WaitForFile(project.dir + "\\rmc\\OTHER.obj", 20000) || WaitForFile(project.dir + "\\rmc\\other.obj", 100));
    // The project's file count goes from 1 to 2, and the Makefile gains a rule for other.obj that
    // depends on the $(OTHER_C) macro.
    EXPECT_EQ(GetString(project.Section(), "PrjFiles"), "2");
    std::string makefile;
    std::ifstream in(project.dir + "\\rmc\\Makefile", std::ios::binary);
    makefile.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_NE(makefile.find("other.obj: $(OTHER_C)"), std::string::npos) << makefile;
    Sleep(1000);
    EXPECT_EQ(morla.Stop(), 0u);
}

// NOTES.TXT has no known processor. Generating the Makefile therefore stops first at an
// Information box, then at the "File processor" dialog, whose field 101 shows the file, 102 the
// command and 103 the output.
TEST(ProjectWindows, AFileOfUnknownTypeGetsItsProcessorFromTheDialog) {
    RegistryProject project("procprj", {"NOTES.TXT", "HELLO.C"});
    WriteText(project.File("HELLO.C"), kHello);
    WriteText(project.File("util.h"), "int util(void);\n");
    WriteText(project.File("NOTES.TXT"), "notes\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + project.File("HELLO.C") + "\""));
    DWORD pid = morla.process.dwProcessId;
    PostMessageA(morla.frame, WM_COMMAND, 1267, 0);
    HWND unknown = WaitForWindow(pid, "Information");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(BoxText(unknown).rfind("I do not know how to handle", 0), 0u) << BoxText(unknown);
    PostClick(unknown, IDOK);
    HWND dialog = WaitForWindow(pid, "File processor");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(dialog, 101), "NOTES.TXT");
    SetControlText(dialog, 102, "copy notes.txt notes.out");
    Screenshot("file_processor.bmp");
    // With 103 still empty, OK is refused with "You must fill both fields" and the dialog stays
    // open, so the same handle can be filled in again.
    PostClick(dialog, IDOK);
    HWND refused = WaitForWindow(pid, "Error");
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(BoxText(refused), "You must fill both fields");
    PostClick(refused, IDOK);
    Sleep(300);
    SetControlText(dialog, 103, "notes.out");
    PostClick(dialog, IDOK);
    ASSERT_TRUE(WaitForFile(project.dir + "\\rmc\\Makefile", 15000));
    Sleep(500);
    std::ifstream in(project.dir + "\\rmc\\Makefile", std::ios::binary);
    std::string makefile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The generated rule is the output, a colon, a tab and the lower-cased input, then a
    // tab-indented command, with CRLF line ends.
    EXPECT_NE(makefile.find("notes.out:\tnotes.txt\r\n\tcopy notes.txt notes.out\r\n"), std::string::npos) << makefile;
    EXPECT_EQ(morla.Stop(), 0u);
}

// Button 102 of the same choice makes a new project named after SOLO.C instead of adding it to the
// current one.
TEST(ProjectWindows, CompileFileMakesANewProjectForAFileWithMain) {
    RegistryProject project("nwprj", {"HELLO.C"});
    WriteText(project.File("HELLO.C"), kHello);
    WriteText(project.File("SOLO.C"), "int main(void) { return 0; }\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + project.File("SOLO.C") + "\""));
    DWORD pid = morla.process.dwProcessId;
    PostMessageA(morla.frame, WM_COMMAND, 1290, 0);
    HWND choice = WaitForWindow(pid, "Compile file");
    ASSERT_NE(choice, nullptr);
    PostClick(choice, 102);  // New project
    // rmc is taken by the other project: the new one gets rmc1 and says so.
    HWND told = WaitForWindow(pid, "Information");
    ASSERT_NE(told, nullptr);
    // nwprj already uses rmc, so the new project's directory becomes rmc1, and the box reports the
    // full path.
    EXPECT_EQ(BoxText(told), "Project directory is:\n" + project.dir + "\\rmc1");
    PostClick(told, IDOK);
    EXPECT_TRUE(WaitForFile(project.dir + "\\rmc1\\SOLO.obj", 20000) || WaitForFile(project.dir + "\\rmc1\\solo.obj", 100));
    Sleep(500);
    // The new project's section is named SOLO and holds the full path, upper-cased, as File1. The
    // frame title takes the name in lower case.
    EXPECT_EQ(GetString("Software\\rmc\\Morla\\SOLO", "File1"), UpperText(project.File("SOLO.C")));
    char title[256] = "";
    GetWindowTextA(morla.frame, title, sizeof title);
    EXPECT_STREQ(title, "morla-solo");
    EXPECT_EQ(morla.Stop(), 0u);
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\rmc\\Morla\\SOLO");
}

// Writes one utility's five values under names prefixed with its number. For example, n = 2 gives
// Util2Nickname, Util2Progname, Util2ProgArgs, Util2StartDir and Util2ID. The ID is the command
// number that runs the utility, stored as decimal text.
void PutUtility(HKEY key, int n, const std::string& nickname, const std::string& program, const std::string& args,
                const std::string& dir, int id) {
    std::string prefix = "Util" + std::to_string(n);
    PutString(key, (prefix + "Nickname").c_str(), nickname);
    PutString(key, (prefix + "Progname").c_str(), program);
    PutString(key, (prefix + "ProgArgs").c_str(), args);
    PutString(key, (prefix + "StartDir").c_str(), dir);
    PutString(key, (prefix + "ID").c_str(), std::to_string(id));
}

TEST(ProjectWindows, UtilitiesRunWithTheirMacrosAndAreDefinedInTheirDialog) {
    RegistryProject project("utilprj", {"HELLO.C"});
    WriteText(project.File("HELLO.C"), kHello);
    HKEY key;
    // The utilities are written before the program starts, so they are there when it reads its
    // settings.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\rmc\\Morla", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    PutString(key, "NumberOfUtilities", "2");
    PutUtility(key, 1, "echo", "cmd.exe", "/c echo $FILE$>echoed.txt", project.dir, 1300);
    PutUtility(key, 2, "ask", "$ASK$", "", project.dir, 1301);
    RegCloseKey(key);
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + project.File("HELLO.C") + "\""));
    DWORD pid = morla.process.dwProcessId;

    PostMessageA(morla.frame, WM_COMMAND, 1300, 0);  // Shift+F1
    // Command 1300 runs the "echo" utility in the project directory. The $FILE$ in its arguments
    // becomes the open file's full path, so the first line of echoed.txt must begin with that
    // path.
    ASSERT_TRUE(WaitForFile(project.File("echoed.txt"), 10000));
    Sleep(300);
    std::ifstream echoed(project.File("echoed.txt"));
    std::string line;
    std::getline(echoed, line);
    EXPECT_EQ(line.rfind(project.File("HELLO.C"), 0), 0u) << line;

    PostMessageA(morla.frame, WM_COMMAND, 1152, 0);
    HWND dialog = WaitForWindow(pid, "Utilities");
    ASSERT_NE(dialog, nullptr);
    // In the Utilities dialog, 201 is the list and 202 to 205 are the nickname, program, arguments
    // and start directory. Add (207) is sent synchronously and puts the new utility at the top of
    // the list.
    EXPECT_EQ(ListRows(GetDlgItem(dialog, 201)), (std::vector<std::string>{"echo", "ask"}));
    SetControlText(dialog, 202, "where");
    SetControlText(dialog, 203, "cmd.exe");
    SetControlText(dialog, 204, "/c cd>where.txt");
    SetControlText(dialog, 205, project.dir);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(207, BN_CLICKED), 0);
    EXPECT_EQ(ListRows(GetDlgItem(dialog, 201)), (std::vector<std::string>{"where", "echo", "ask"}));
    Screenshot("utilities.bmp");
    SetControlText(dialog, 202, "ask");
    // Erase works on the nickname typed into 202. The click is posted, not sent, because the modal
    // report would block SendMessage until the box closed.
    PostClick(dialog, 208);  // its report is modal
    HWND erased = WaitForWindow(pid, "Information");
    ASSERT_NE(erased, nullptr);
    EXPECT_EQ(BoxText(erased), "Utility [ask] erased");
    PostClick(erased, IDOK);
    Sleep(300);
    EXPECT_EQ(ListRows(GetDlgItem(dialog, 201)), (std::vector<std::string>{"where", "echo"}));
    PostClick(dialog, IDCANCEL);
    Sleep(300);

    // The new utility took the lowest free id, 1302; the erased one's 1301 runs nothing.
    PostMessageA(morla.frame, WM_COMMAND, 1302, 0);
    ASSERT_TRUE(WaitForFile(project.File("where.txt"), 10000));
    Sleep(300);
    std::ifstream where(project.File("where.txt"));
    std::getline(where, line);
    // Both strings are upper-cased in place before comparing, so only the path matters and not its
    // case.
    std::string want = project.dir;
    CharUpperA(&want[0]);
    CharUpperA(&line[0]);
    EXPECT_EQ(line, want) << "run in its starting directory";
    EXPECT_EQ(morla.Stop(), 0u);
    // NumberOfUtilities is set back to 0 so that later runs of the program start with no
    // utilities.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\rmc\\Morla", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    PutString(key, "NumberOfUtilities", "0");
    RegCloseKey(key);
}

// A new project is made through its chain of dialogs: the name prompt, the definition, the wizard
// question (answered No), the files dialog and the compiler configuration sheet. The test then
// checks that the old project kept its settings.
TEST(ProjectWindows, NewProjectThroughItsDialogs) {
    RegistryProject existing("oldprj", {"HELLO.C"});
    WriteText(existing.File("HELLO.C"), kHello);
    std::string path = existing.dir + "\\fresh";
    CreateDirectoryA(path.c_str(), nullptr);
    WriteText(path + "\\MAIN.C", "int main(void) { return 0; }\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("\"" + existing.File("HELLO.C") + "\""));
    DWORD pid = morla.process.dwProcessId;

    PostMessageA(morla.frame, WM_COMMAND, 1229, 0);
    HWND ask = WaitForWindow(pid, "Project name?");
    ASSERT_NE(ask, nullptr);
    SetControlText(ask, 102, "fresh");
    PostClick(ask, IDOK);
    HWND definition = WaitForWindow(pid, "Definition of a new project");
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(ControlText(definition, 101), "fresh");
    EXPECT_EQ(IsDlgButtonChecked(definition, 109), BST_CHECKED) << "Console Application is the default";
    // In the definition dialog, 102 is the project directory and 104 the make directory. The name
    // field 101 comes filled from the prompt, and 109, Console Application, is already checked.
    SetControlText(definition, 102, path);
    SetControlText(definition, 104, path + "\\rmc");
    Screenshot("new_project.bmp");
    PostClick(definition, IDOK);
    HWND wizard = WaitForWindow(pid, "Information");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(BoxText(wizard), "Do you want to use the wizard to generate the application skeleton?");
    PostClick(wizard, IDNO);
    HWND files = WaitForWindow(pid, "Project files for fresh");
    ASSERT_NE(files, nullptr);
    SetControlText(files, 101, "main.c");
    SendMessageA(files, WM_COMMAND, MAKEWPARAM(105, BN_CLICKED), 0);
    EXPECT_EQ(ListRows(GetDlgItem(files, 106)), std::vector<std::string>{"MAIN.C"});
    PostClick(files, IDOK);
    HWND sheet = WaitForWindow(pid, "Compiler system configuration");
    ASSERT_NE(sheet, nullptr);
    // The property sheet is accepted with PSM_PRESSBUTTON, which presses its OK button as a user
    // would.
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_TRUE(WaitForFile(path + "\\rmc\\Makefile", 20000));
    Sleep(500);
    std::string old_path = GetString(existing.Section(), "ProjectPath");
    // ProjectPath is compared without regard to case, because the stored path may differ in case
    // from the fixture's.
    EXPECT_TRUE(CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, old_path.c_str(), -1, existing.dir.c_str(), -1) ==
                CSTR_EQUAL)
        << old_path << ": the old project keeps its own directory";
    EXPECT_EQ(GetString("Software\\rmc\\Morla\\fresh", "File1"), "MAIN.C");
    EXPECT_EQ(GetString("Software\\rmc\\Morla\\fresh", "MakeDir"), path + "\\rmc");
    char title[256] = "";
    GetWindowTextA(morla.frame, title, sizeof title);
    EXPECT_STREQ(title, "morla-fresh");
    EXPECT_EQ(morla.Stop(), 0u);
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\rmc\\Morla\\fresh");
}

}  // namespace
