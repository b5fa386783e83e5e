// The diff view, the merge window and the release dialogs of the real program under Wine:
// what the windows list and label, what the merge writes, what a release stores.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>

#include <fstream>
#include <string>
#include <vector>

#include "cms/cms_session.h"
#include "cms/diff_window_w32.h"
#include "cms/patch.h"
#include "cms/release_commands_w32.h"
#include "cms/revision_dialog_w32.h"
#include "cms/revision_ops.h"
#include "shell/command_ids.h"
#include "tests/cms/program_project_w32.h"
#include "tests/support/morla_driving_w32.h"
#include "tests/support/morla_process_w32.h"
#include "tests/support/recorded_reports.h"

namespace {

// Registry key under HKEY_CURRENT_USER for the test project: SetUp writes it, GetString reads the
// stored release from it, and TearDown deletes it with all its subkeys.
constexpr const char* kProjectKey = "Software\\rmc\\Morla\\difftest";
// The revision field of the Get form (its second field) and the button beside it.
constexpr int kGetRevisionField = 201, kGetRevisionPicker = 401;
constexpr int kChooserRows = 101;  // the list of a row chooser

std::string GetString(const char* name) {
    char text[1024] = "";
    DWORD size = sizeof text;
    if (SHGetValueA(HKEY_CURRENT_USER, kProjectKey, name, nullptr, text, &size) != ERROR_SUCCESS) return "<none>";
    return text;
}

// Full path of a screenshot file inside the directory that EnvPath gives for MORLA_SCREENSHOT_DIR.
std::string Shot(const char* name) { return EnvPath("MORLA_SCREENSHOT_DIR") + "\\" + name; }

// Checks at once, then every 100 ms, until the whole file equals text, for up to ms milliseconds
// (ten seconds by default). The match is exact, so a file that is still being written keeps the
// loop waiting. Returns false on timeout.
bool WaitForFile(const std::string& path, const std::string& text, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 100, Sleep(100))
        if (ReadWholeFile(path) == text) return true;
    return false;
}

// A project "difftest" in a fresh directory with two files, A.C and B.C.
class DiffProgram : public ::testing::Test {
protected:
    std::string dir;
    MorlaProcess morla;
    CmsSession session;

    void SetUp() override {
        {
            MorlaProcess first;  // the first run records the compiler root
            // The brace scope ends this first process object's lifetime before the project
            // directory and registry entries are created.
            ASSERT_TRUE(first.Start("/w"));
        }
        dir = FreshTempDirectory("morla_diff_e2e");
        std::ofstream(dir + "\\A.C", std::ios::binary) << "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n";
        std::ofstream(dir + "\\B.C", std::ios::binary) << "one\r\nTWO\r\nthree\r\nfour\r\nsix\r\nseven\r\n";
        // WriteProgramProject returns an open key, or null on failure. Only the stored values
        // matter afterwards, so the handle is closed at once.
        HKEY key = WriteProgramProject(kProjectKey, "difftest", dir, {"A.C", "B.C"});
        ASSERT_NE(key, nullptr);
        RegCloseKey(key);
        // TearDown sets the current project back to empty.
        SetCurrentProject("difftest");
    }
    void TearDown() override {
        // The program is stopped before the current project is cleared and the key tree deleted,
        // so the next test starts with neither.
        morla.Stop();
        SetCurrentProject("");
        SHDeleteKeyA(HKEY_CURRENT_USER, kProjectKey);
    }
    HWND Open(UINT command, const char* title) {
        // Posted, not sent, so the test thread is not blocked while the program shows a modal
        // form. The caller gets whatever WaitForWindow finds for that title in the program's
        // process, and checks it for null.
        PostMessageA(morla.frame, WM_COMMAND, command, 0);
        return WaitForWindow(morla.process.dwProcessId, title);
    }
    HWND DiffMerge(const std::string& name1, const std::string& name2, const std::string& output = "",
                   int check = 0) {
        // Controls 200, 201 and 202 take the two names and the output name. check, when not zero,
        // is the ID of a check box to tick: 304 makes the form write a patch script and 305 opens
        // the merge window, as the tests show. The returned form may already be closing after
        // IDOK.
        HWND form = Open(kCmdDiff, "Diff/Merge");
        if (!form) return nullptr;
        SetDlgItemTextA(form, 200, name1.c_str());
        SetDlgItemTextA(form, 201, name2.c_str());
        SetDlgItemTextA(form, 202, output.c_str());
        if (check) SendDlgItemMessageA(form, check, BM_SETCHECK, BST_CHECKED, 0);
        PostMessageA(form, WM_COMMAND, IDOK, 0);
        return form;
    }
    // The file as it is now becomes the next revision, put as another session of CMS would.
    void PutRevision(const char* file) {
        // The session is filled only on the first call. Its work directory is the test directory,
        // and its CMS directory lies beneath it and is created if missing.
        if (session.user.empty()) {
            char name[64] = "";
            DWORD size = sizeof name;
            GetUserNameA(name, &size);
            session.user = name;
            session.work_dir = dir;
            session.cms_dir = dir + "\\CMS";
            CreateDirectoryA(session.cms_dir.c_str(), nullptr);
        }
        RecordedReports reports;
        PutRequest put;
        put.work_file = file;
        // keep leaves the working file on disk, so later steps can still open it in the editor or
        // append to it.
        put.keep = true;
        EXPECT_TRUE(Put(session, put)) << file;
        Sleep(1100);  // each revision its own second
    }
    // Window text of the child control id of w.
    static std::string Label(HWND w, int id) { return WindowText(GetDlgItem(w, id)); }
    // The diff view and the merge window are MDI children of the frame; found once they
    // are shown, with their labels filled.
    HWND WaitForDiffWindow(const char* title) {
        // The MDI client is found by its class name under the frame.
        HWND client = FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr);
        for (int waited = 0; waited < 10000; waited += 100, Sleep(100)) {
            HWND w = FindWindowExA(client, nullptr, kDiffWindowClass, title);
            // A window counts as ready only when its title matches exactly, it is visible, and its
            // first label exists and already has text. If none appears within about ten seconds,
            // the result is null.
            if (w && IsWindowVisible(w) && GetDlgItem(w, kDiffLabel1) && !Label(w, kDiffLabel1).empty()) return w;
        }
        return nullptr;
    }
};

TEST_F(DiffProgram, TheViewListsBothTextsSideBySideAndStepsThroughTheHunks) {
    // A.C is opened in the editor, and a 'z' typed without saving must show up in the diff view,
    // in Show changes and in the patch script.
    ASSERT_TRUE(morla.Start("\"" + dir + "\\A.C\""));
    // An unsaved change in the editor is compared as it stands.
    HWND client = FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr);
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_NE(editor, nullptr);
    SendMessageA(editor, WM_CHAR, 'z', 1);
    ASSERT_NE(DiffMerge(dir + "\\A.C", dir + "\\B.C"), nullptr);
    HWND view = WaitForDiffWindow("A.C vs B.C");
    ASSERT_NE(view, nullptr);
    std::vector<std::string> rows = ListRows(GetDlgItem(view, kDiffRows));
    std::vector<std::string> expected = {
        "    1 zone\t    1 one",     "    2 two\t    2 TWO", "    3 three\t    3 three",
        "    4 four\t    4 four",    "    5 five\t    5 six", "\t    6 seven",
    };
    EXPECT_EQ(rows, expected);
    // The two labels describe the current hunk: what is erased from the left text and what is
    // added from the right.
    EXPECT_EQ(Label(view, kDiffLabel1), "Erase 2 lines beginning with line 1");
    EXPECT_EQ(Label(view, kDiffLabel2), "Add 2 lines beginning with line 1");
    SaveScreenBitmap(Shot("diff_view_first.bmp"));
    // Sent synchronously, so the labels already show hunk 2 when they are read.
    SendMessageA(view, WM_COMMAND, MAKEWPARAM(kDiffNext, BN_CLICKED), 0);
    EXPECT_EQ(Label(view, kDiffLabel1), "Erase 1 lines beginning with line 5");
    EXPECT_EQ(Label(view, kDiffLabel2), "Add 2 lines beginning with line 5");
    SendMessageA(view, WM_COMMAND, MAKEWPARAM(kDiffNext, BN_CLICKED), 0);  // at the end: stays
    EXPECT_EQ(Label(view, kDiffLabel1), "Erase 1 lines beginning with line 5");
    SaveScreenBitmap(Shot("diff_view_second.bmp"));

    // Show changes: the document against its file on disk.
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(editor), 0);
    // Show changes works on the active document, which is the editor re-activated just above.
    PostMessageA(morla.frame, WM_COMMAND, kCmdShowChanges, 0);
    // Here the saved file is on the left and the document on the right, so the first row reads one
    // against zone, the opposite of the earlier view.
    HWND changes = WaitForDiffWindow("A.C (SAVED) vs A.C");
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(ListRows(GetDlgItem(changes, kDiffRows))[0], "    1 one\t    1 zone");
    EXPECT_EQ(Label(changes, kDiffLabel1), "Erase 1 lines beginning with line 1");
    EXPECT_FALSE(IsWindow(view));  // one view at a time
    SaveScreenBitmap(Shot("diff_show_changes.bmp"));

    // A patch script turns the text as it stands, unsaved change included.
    ASSERT_NE(DiffMerge(dir + "\\A.C", dir + "\\B.C", dir + "\\AB.PAT", 304), nullptr);
    // WaitForStatus returns the status text it ended with, so a mismatch prints what the status
    // line actually showed.
    EXPECT_EQ(WaitForStatus(morla.frame, ("Patch script " + dir + "\\AB.PAT written").c_str()),
              "Patch script " + dir + "\\AB.PAT written");
    // The trailer holds the checksums of source and result. The expected values are taken over LF
    // text, and the source includes the unsaved 'z', so the script was made from the document
    // rather than from A.C on disk.
    long source = 0, result = 0;
    ASSERT_TRUE(ReadPatchTrailer(ReadWholeFile(dir + "\\AB.PAT"), source, result));
    EXPECT_EQ(source, TextChecksum("zone\ntwo\nthree\nfour\nfive\n"));
    EXPECT_EQ(result, TextChecksum("one\nTWO\nthree\nfour\nsix\nseven\n"));
    // The unsaved 'z' is dropped, so A.C on disk stays as SetUp wrote it.
    QuitDiscardingChanges(morla);
}

TEST_F(DiffProgram, TheMergeTakesAndRefusesHunksThenWritesTheOutput) {
    ASSERT_TRUE(morla.Start("/w"));
    // Check box 305 turns the request into a merge that writes M.C.
    ASSERT_NE(DiffMerge(dir + "\\A.C", dir + "\\B.C", dir + "\\M.C", 305), nullptr);
    HWND merge = WaitForDiffWindow("Merge of A.C and B.C");
    ASSERT_NE(merge, nullptr);
    // "Diff. n de m" counts hunks: the current one, then the total.
    EXPECT_EQ(Label(merge, kDiffCounter), "Diff. 1 de 2");
    SaveScreenBitmap(Shot("diff_merge.bmp"));
    // Take accepts hunk 1, so TWO from B.C goes into the output. Sent synchronously, so the
    // counter has already moved to hunk 2.
    SendMessageA(merge, WM_COMMAND, MAKEWPARAM(kDiffTake, BN_CLICKED), 0);
    EXPECT_EQ(Label(merge, kDiffCounter), "Diff. 2 de 2");
    // No output file exists until every hunk has been decided.
    EXPECT_EQ(GetFileAttributesA((dir + "\\M.C").c_str()), INVALID_FILE_ATTRIBUTES);  // nothing before the end
    // Refusing the last hunk keeps A.C's "five". The click is posted because it finishes the merge
    // and closes the window.
    PostMessageA(merge, WM_COMMAND, MAKEWPARAM(kDiffRefuse, BN_CLICKED), 0);
    // The written file keeps CR LF line ends: A.C's lines except TWO, which was taken from B.C.
    EXPECT_TRUE(WaitForFile(dir + "\\M.C", "one\r\nTWO\r\nthree\r\nfour\r\nfive\r\n"));
    EXPECT_EQ(WaitForStatus(morla.frame, "Merge finished"), "Merge finished");
    EXPECT_FALSE(IsWindow(merge));
}

TEST_F(DiffProgram, DirectoriesAreComparedFileByFileUntilStopped) {
    // In each directory the second line of a file is its own name. In "two" only a.c keeps it;
    // every other file reads "changed" instead.
    for (const char* sub : {"\\one", "\\two"}) CreateDirectoryA((dir + sub).c_str(), nullptr);
    for (const char* name : {"a.c", "b.c", "c.c", "d.txt"}) {
        std::ofstream(dir + "\\one\\" + name, std::ios::binary) << "same\r\n" << name << "\r\n";
        std::ofstream(dir + "\\two\\" + name, std::ios::binary) << "same\r\n" << (name[0] == 'a' ? "a.c" : "changed") << "\r\n";
    }
    ASSERT_TRUE(morla.Start("/w"));
    // The left side is a pattern, the right a directory. Each .c file in "one" is paired with its
    // namesake in "two", and d.txt is left out, so three files are compared.
    ASSERT_NE(DiffMerge(dir + "\\one\\*.c", dir + "\\two"), nullptr);
    // a.c is the same in both; b.c differs and comes in the diff dialog.
    HWND dialog = WaitForWindow(morla.process.dwProcessId, "B.C vs B.C");
    ASSERT_NE(dialog, nullptr);
    // Waits up to five seconds for the counter to be filled.
    for (int i = 0; i < 50 && Label(dialog, kDiffCounter).empty(); ++i) Sleep(100);
    EXPECT_EQ(Label(dialog, kDiffCounter), "Diff. 1 de 1");
    EXPECT_EQ(ListRows(GetDlgItem(dialog, kDiffRows)),
              (std::vector<std::string>{"    1 same\t    1 same", "    2 b.c\t    2 changed"}));
    // "2 of 3": the second of the three files that match the pattern.
    EXPECT_EQ(StatusText(morla.frame), "Comparing b.c (2 of 3). Escape stops");
    Sleep(300);
    SaveScreenBitmap(Shot("diff_directories.bmp"));
    // Stop ends the whole run, not just this pair. The final status counts the two files compared
    // so far.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDiffStop, BN_CLICKED), 0);
    EXPECT_EQ(WaitForStatus(morla.frame, "2 files compared, 1 differ. Stopped"), "2 files compared, 1 differ. Stopped");
    // Only half a second is allowed: c.c must not open once the run was stopped.
    EXPECT_EQ(WaitForWindow(morla.process.dwProcessId, "C.C vs C.C", 500), nullptr);  // c.c never came
}

TEST_F(DiffProgram, AReleaseIsSavedWithTheProjectAndShown) {
    // Two revisions of A.C and one of B.C.
    std::ofstream(dir + "\\A.C", std::ios::app | std::ios::binary) << "more\r\n";
    PutRevision("A.C");
    PutRevision("B.C");
    std::ofstream(dir + "\\A.C", std::ios::app | std::ios::binary) << "more\r\n";
    PutRevision("A.C");
    // Put filled the session with the current user name, which the release must store as its
    // author.
    const std::string name = session.user;
    ASSERT_TRUE(morla.Start("\"" + dir + "\\A.C\""));
    HWND save = Open(kCmdCmsSaveRelease, "Save a release");
    ASSERT_NE(save, nullptr);
    // The module list shows each project file with its head revision, the name padded to a fixed
    // width.
    EXPECT_EQ(ListRows(GetDlgItem(save, kRelModules)),
              (std::vector<std::string>{"A.C                            1.2", "B.C                            1.1"}));
    SetDlgItemTextA(save, kRelName, "beta");
    Sleep(300);  // painted whole
    SaveScreenBitmap(Shot("release_save.bmp"));
    PostMessageA(save, WM_COMMAND, IDOK, 0);
    // With an empty description the program asks first. Answering Yes stores the default, "Release
    // " followed by the release name.
    std::string question = AnswerBox(morla.process.dwProcessId, "Information", IDYES);
    EXPECT_EQ(question, "Release description empty. Use default?");
    Sleep(500);
    // The release is stored as values of the project key: the count, the name, numbered
    // description lines, one "name,revision" value per file, and the author.
    EXPECT_EQ(GetString("ReleasesListLen"), "1");
    EXPECT_EQ(GetString("Release1"), "beta");
    EXPECT_EQ(GetString("Release1Description1"), "Release beta");
    EXPECT_EQ(GetString("Release1File1"), "A.C,1.2");
    EXPECT_EQ(GetString("Release1File2"), "B.C,1.1");
    EXPECT_EQ(GetString("Release1Author"), name);

    HWND show = Open(kCmdCmsShowRelease, "Choose a release");
    ASSERT_NE(show, nullptr);
    // The only release is listed and comes selected, so its files are shown without a click.
    EXPECT_EQ(ListRows(GetDlgItem(show, kRelList)), std::vector<std::string>{"beta"});
    EXPECT_EQ(ListRows(GetDlgItem(show, kRelFiles)),
              (std::vector<std::string>{"A.C                            1.2", "B.C                            1.1"}));
    Sleep(300);
    SaveScreenBitmap(Shot("release_show.bmp"));
    PostMessageA(show, WM_COMMAND, IDCANCEL, 0);
    Sleep(300);

    // The revisions of A.C, and the two compared in the diff dialog.
    HWND revisions = Open(kCmdCmsRevisions, "CMS: Revisions");
    // The revisions of A.C are listed newest first, each row starting with its number.
    ASSERT_NE(revisions, nullptr);
    std::vector<std::string> lines = ListRows(GetDlgItem(revisions, kRevList));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 5), "1.2  ");
    EXPECT_EQ(lines[1].substr(0, 5), "1.1  ");
    EXPECT_NE(lines[0].find("2026,"), std::string::npos) << lines[0];
    // Selects row 1 (1.1) alongside the head, which comes selected. Of the two, the older goes on
    // the left.
    SendDlgItemMessageA(revisions, kRevList, LB_SETSEL, TRUE, 1);
    PostMessageA(revisions, WM_COMMAND, kRevDiff, 0);
    HWND dialog = WaitForWindow(morla.process.dwProcessId, "A.C 1.1 vs A.C 1.2");
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 50 && Label(dialog, kDiffCounter).empty(); ++i) Sleep(100);
    EXPECT_EQ(Label(dialog, kDiffCounter), "Diff. 1 de 1");
    EXPECT_EQ(Label(dialog, kDiffLabel2), "Add 1 lines beginning with line 7");
    Sleep(300);
    SaveScreenBitmap(Shot("revision_diff.bmp"));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDiffNext, BN_CLICKED), 0);
    // Next on the last hunk leaves the dialog open and reports on the status line.
    EXPECT_EQ(WaitForStatus(morla.frame, "No next diff"), "No next diff");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDiffStop, BN_CLICKED), 0);
    // Polls up to five seconds for the dialog to close after Stop.
    for (int i = 0; i < 50 && IsWindow(dialog); ++i) Sleep(100);
    EXPECT_FALSE(IsWindow(dialog));

    // A range across two lines of development is refused and the list stays; a range selects.
    SetDlgItemTextA(revisions, kRevRevisions, "1.1:1.1.1.1");
    PostMessageA(revisions, WM_COMMAND, kRevSelect, 0);
    EXPECT_EQ(AnswerBox(morla.process.dwProcessId, "Error", IDOK), "Invalid branch or revision pair 1.1 : 1.1.1.1");
    EXPECT_EQ(ListRows(GetDlgItem(revisions, kRevList)).size(), 2u);
    SetDlgItemTextA(revisions, kRevRevisions, ":1.1");
    // A range with no start runs up to 1.1. Sent synchronously, so the list is already narrowed
    // when it is read.
    SendMessageA(revisions, WM_COMMAND, kRevSelect, 0);
    lines = ListRows(GetDlgItem(revisions, kRevList));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 5), "1.1  ");
    Sleep(300);
    SaveScreenBitmap(Shot("revision_selection.bmp"));
    PostMessageA(revisions, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 50 && IsWindow(revisions); ++i) Sleep(100);

    // Get picks its revision from the list; the frame waits until the form is closed too.
    HWND get = Open(kCmdCmsGet, "CMS: Get");
    ASSERT_NE(get, nullptr);
    // The picker button opens a revision chooser titled with the file name.
    PostMessageA(get, WM_COMMAND, kGetRevisionPicker, 0);
    HWND pick = WaitForWindow(morla.process.dwProcessId, "Revisions of A.C");
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(ListRows(GetDlgItem(pick, kRevList)).size(), 2u);
    SendDlgItemMessageA(pick, kRevList, LB_SETSEL, FALSE, -1);  // the head comes selected
    // Row 1 is revision 1.1, so 1.1 is what must come back into the field.
    SendDlgItemMessageA(pick, kRevList, LB_SETSEL, TRUE, 1);
    PostMessageA(pick, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 50 && IsWindow(pick); ++i) Sleep(100);
    EXPECT_EQ(ControlText(GetDlgItem(get, kGetRevisionField)), "1.1");
    // The frame stays disabled while the Get form is open, even after the chooser has closed.
    EXPECT_FALSE(IsWindowEnabled(morla.frame));
    PostMessageA(get, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DiffProgram, AFunctionsHistoryShowsEachChangeInTheDiffDialog) {
    std::ofstream(dir + "\\F.C", std::ios::binary) << "int f(int a)\r\n{\r\n  return a + 1;\r\n}\r\n";
    PutRevision("F.C");
    std::ofstream(dir + "\\F.C", std::ios::binary) << "int f(int a)\r\n{\r\n  return a + 2;\r\n}\r\n";
    PutRevision("F.C");
    ASSERT_TRUE(morla.Start("\"" + dir + "\\F.C\""));
    ASSERT_NE(WaitForEditor(morla.frame), nullptr);
    // F.C is in the editor, and the history shown is that of f.
    HWND history = Open(kCmdCmsFunctionHistory, "History of f");
    ASSERT_NE(history, nullptr);
    std::vector<std::string> rows = ListRows(GetDlgItem(history, kChooserRows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].substr(0, 4), "1.2\t");
    PostMessageA(history, WM_COMMAND, IDOK, 0);  // the newest change comes selected
    // The title names the function before the revision and in it.
    HWND dialog = WaitForWindow(morla.process.dwProcessId, "f before 1.2 vs f in 1.2");
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 50 && Label(dialog, kDiffCounter).empty(); ++i) Sleep(100);
    EXPECT_EQ(Label(dialog, kDiffCounter), "Diff. 1 de 1");
    EXPECT_EQ(ListRows(GetDlgItem(dialog, kDiffRows))[2], "    3   return a + 1;\t    3   return a + 2;");
    EXPECT_EQ(Label(dialog, kDiffLabel1), "Erase 1 lines beginning with line 3");
    Sleep(300);
    SaveScreenBitmap(Shot("function_history.bmp"));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kDiffStop, BN_CLICKED), 0);
    // Stop closes the diff dialog and brings the history list back, which is then cancelled.
    HWND again = WaitForWindow(morla.process.dwProcessId, "History of f");  // back to the list
    ASSERT_NE(again, nullptr);
    PostMessageA(again, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace
