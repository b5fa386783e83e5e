/*
 * Drives a running Morla process through posted window messages (characters, keys and WM_COMMAND
 * ids) sent to its frame, its editor window and its dialogs, then checks the effect. Results are
 * read back by saving and rereading the file, by reading the output control's "line:column" text
 * and list-box entries, or by reading registry values. Most tests write a temporary source file,
 * start the program with "/w" and that path, and wait for the editor window before sending input.
 * Each test ends with morla.Stop(). Posted messages are handled in the order they were posted, so
 * a sequence of keys and commands keeps its order. Where a dialog or a deferred command must
 * appear first, the tests sleep or poll with WaitForWindow. Some tests also save screenshots under
 * MORLA_SCREENSHOT_DIR.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/morla_driving_w32.h"
#include "tests/support/morla_process_w32.h"

namespace {

// Posts one WM_CHAR for each byte, in order. The byte is cast through unsigned char so that a byte
// above 127 becomes a WPARAM from 128 to 255 instead of a sign-extended negative value. An lParam
// of 1 is a repeat count of one.
void Type(HWND editor, const char* text) {
    for (; *text; ++text) PostMessageA(editor, WM_CHAR, static_cast<unsigned char>(*text), 1);
}

// Only WM_KEYDOWN is posted, with no matching WM_KEYUP; the repeat count is one.
void Key(HWND editor, WPARAM key) { PostMessageA(editor, WM_KEYDOWN, key, 1); }

TEST(Editor, TypedKeysAreSavedAndUndone) {
    const std::string original = "int x;\r\nchar y;\r\n";
    std::string path = TempFile("morla_typing.c", original);
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    Type(editor, "static ");
    Key(editor, VK_END);
    Type(editor, " /* x */\rlong z;");
    Key(editor, VK_DOWN);
    Key(editor, VK_HOME);
    Key(editor, VK_DELETE);
    // The third argument is the text the file held before this save.
    std::string saved = SaveAndRead(morla.frame, path, original);
    EXPECT_EQ(saved, "static int x; /* x */\r\nlong z;\r\nhar y;\r\n");
    // Undo of the Delete, of the Down and Home motions (one step), of "long z;" typed
    // character by character, and of the line break.
    for (int i = 0; i < 1 + 1 + 7 + 1; ++i) PostMessageA(morla.frame, WM_COMMAND, 1110, 0);
    std::string undone = SaveAndRead(morla.frame, path, saved);
    EXPECT_EQ(undone, "static int x; /* x */\r\nchar y;\r\n");
    morla.Stop();
}

// Right places the caret after 'a', and command 1113 pastes there. The clipboard's "\r\n" must
// become one line break in the saved file: "a" + "one", break, "two" + "b".
TEST(Editor, PasteTakesOtherProgramsTextWithoutCarriageReturns) {
    const std::string original = "ab\r\n";
    std::string path = TempFile("morla_paste.c", original);
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(PutOnClipboard("one\r\ntwo"));
    Key(editor, VK_RIGHT);
    PostMessageA(morla.frame, WM_COMMAND, 1113, 0);
    EXPECT_EQ(SaveAndRead(morla.frame, path, original), "aone\r\ntwob\r\n");
    morla.Stop();
}

// Only the saved bitmap is checked here. The file mixes a preprocessor line, a block comment over
// two lines, a line comment, a character literal and a string holding keywords, so that each kind
// of text shows its colouring.
TEST(Editor, ColouredSourceScreenshot) {
    std::string path = TempFile("morla_colours.c",
                                "#include <stdio.h>\r\n"
                                "/* Colouring: keywords, comments\r\n"
                                "   and strings */\r\n"
                                "static int count = 0;  // a line comment\r\n"
                                "\r\n"
                                "int main(int argc, char **argv)\r\n"
                                "{\r\n"
                                "\tfor (int i = 0; i < argc; i++) {\r\n"
                                "\t\tif (argv[i][0] == '-') continue;\r\n"
                                "\t\tprintf(\"%s while return\\n\", argv[i]);\r\n"
                                "\t}\r\n"
                                "\treturn count;\r\n"
                                "}\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    // WM_MDIMAXIMIZE goes to the MDI client, the editor's parent, so that the document fills the
    // frame in the screenshot.
    SendMessageA(GetParent(editor), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(editor), 0);
    // Select "count" on line 4 so the screenshot shows a selection too.
    for (int i = 0; i < 3; ++i) Key(editor, VK_DOWN);
    for (int i = 0; i < 11; ++i) Key(editor, VK_RIGHT);
    PostMessageA(editor, WM_LBUTTONDBLCLK, 0, 0);
    // The sleep lets the posted keys and the double click be handled. RDW_UPDATENOW then repaints
    // the frame and every child before the capture.
    Sleep(1500);
    RedrawWindow(morla.frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500);
    EXPECT_TRUE(SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\editor.bmp"));
    morla.Stop();
}

// The second file, b, opens last and becomes the active, maximised child. The frame title then
// carries the active child's title in brackets.
TEST(Editor, TwoMaximisedFilesTheFrameTitleNamesTheOneDrawn) {
    std::string a = TempFile("morla_title_a.c", "int a;\r\n");
    std::string b = TempFile("morla_title_b.c", "int b;\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + a + " " + b));
    ASSERT_TRUE(WaitForEditor(morla.frame));
    // WaitForEditor returns once the first document exists. The sleep leaves time for the second
    // document to open and take the top of the z-order.
    Sleep(1500);
    HWND client = FindWindowExA(morla.frame, nullptr, "MDIClient", nullptr);
    BOOL maximized = FALSE;
    // WM_MDIGETACTIVE writes through its lParam whether the active child is maximised.
    HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    // GW_CHILD gives the child at the top of the z-order, the one that is drawn.
    HWND top = GetWindow(client, GW_CHILD);
    std::string frame_title = ControlText(morla.frame), active_title = ControlText(active);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(active, top);
    EXPECT_EQ(active_title, ShownTitle(b));
    EXPECT_NE(frame_title.find("[" + active_title + "]"), std::string::npos) << frame_title;
    EXPECT_TRUE(SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\title.bmp"));
    morla.Stop();
}

}  // namespace

namespace {

// The frame's "MorlaOutput" child is a status control. The tests compare its text, such as "2:1"
// or "f 5:1", as line:column, with the enclosing function's name in front when there is one.
HWND OutputOf(const MorlaProcess& morla) { return FindWindowExA(morla.frame, nullptr, "MorlaOutput", nullptr); }

// Through the wide message: Wine hands another process's list text over in UTF-16.
std::string ListText(HWND list, int index) {
    wchar_t text[512] = L"";
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    char narrow[512] = "";
    // Passing -1 converts up to and including the terminator, so narrow ends with a null.
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

// Esc posts command 1280 to the frame behind the keys already queued: wait for it.
void Escape(HWND editor) {
    Key(editor, VK_ESCAPE);
    // Without the pause, keys posted afterwards could reach the editor before command 1280 runs.
    Sleep(400);
}

void Screenshot(const char* name) {
    // Gives the windows time to paint before the capture.
    Sleep(500);
    EXPECT_TRUE(SaveScreenBitmap(EnvPath("MORLA_SCREENSHOT_DIR") + "\\" + name));
}

TEST(Editor, BookmarksAreChosenFromTheirListAndDeleted) {
    std::string path = TempFile("morla_marks.c", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    Key(editor, VK_DOWN);
    // Command 1142 sets a bookmark at the caret.
    PostMessageA(morla.frame, WM_COMMAND, 1142, 0);  // line 2
    Key(editor, VK_DOWN);
    Key(editor, VK_DOWN);
    PostMessageA(morla.frame, WM_COMMAND, 1142, 0);  // line 4
    Key(editor, VK_DOWN);
    PostMessageA(morla.frame, WM_COMMAND, 1143, 0);
    HWND box = WaitForWindow(morla.process.dwProcessId, "Bookmarks");
    ASSERT_NE(box, nullptr);
    HWND list = GetDlgItem(box, 101);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(ListText(list, 0), "morla_marks.c:4: four");  // newest first
    EXPECT_EQ(ListText(list, 1), "morla_marks.c:2: two");
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    Screenshot("bookmarks.bmp");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    Sleep(500);
    EXPECT_EQ(ControlText(OutputOf(morla)), "2:1");

    // In this box, OK with the default selection deletes the first entry listed.
    PostMessageA(morla.frame, WM_COMMAND, 1145, 0);
    box = WaitForWindow(morla.process.dwProcessId, "Bookmarks");
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_COMMAND, IDOK, 0);  // the first: line 4
    Sleep(300);
    PostMessageA(morla.frame, WM_COMMAND, 1143, 0);
    box = WaitForWindow(morla.process.dwProcessId, "Bookmarks");
    ASSERT_NE(box, nullptr);
    list = GetDlgItem(box, 101);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(ListText(list, 0), "morla_marks.c:2: two");
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);  // cancelled: the caret stays
    Sleep(300);
    EXPECT_EQ(ControlText(OutputOf(morla)), "2:1");
    morla.Stop();
}

// Escape completes the word before the caret. With one candidate it inserts that candidate
// directly; with a few candidates it shows a pop-up menu.
TEST(Editor, EscapeCompletesNamesAndMembersAndUndoRemovesIt) {
    const std::string original =
        "struct pt { int alpha; };\r\n"
        "int counter, country;\r\n"
        "int f(struct pt *p)\r\n"
        "{\r\n"
        "    int x = p->;\r\n"
        "    return counte + coun;\r\n"
        "}\r\n";
    std::string path = TempFile("morla_complete.c", original);
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    for (int i = 0; i < 4; ++i) Key(editor, VK_DOWN);
    Sleep(500);
    EXPECT_EQ(ControlText(OutputOf(morla)), "f 5:1");  // the function holding the caret
    Key(editor, VK_END);
    // End then Left leaves the caret just before ";", right after "p->". The only member of struct
    // pt is alpha.
    Key(editor, VK_LEFT);
    Escape(editor);  // the one member
    Key(editor, VK_DOWN);
    Key(editor, VK_END);
    Key(editor, VK_LEFT);
    Escape(editor);  // "coun": counte, counter and country in a pop-up menu
    Screenshot("completion_menu.bmp");
    // The menu lists counte, counter and country. Three Downs select country.
    for (int i = 0; i < 3; ++i) Key(editor, VK_DOWN);  // the menu's keys: the third item
    Key(editor, VK_RETURN);
    Sleep(300);
    // The caret ends after "country". Ten Lefts cross "country" (7 characters) and " + " (3
    // characters), which leaves the caret right after "counte".
    for (int i = 0; i < 10; ++i) Key(editor, VK_LEFT);
    // The caret is after "counte", and counter is the only candidate; the comment counts "counte"
    // itself out.
    Escape(editor);  // "counte": only counter
    std::string saved = SaveAndRead(morla.frame, path, original);
    EXPECT_EQ(saved,
              "struct pt { int alpha; };\r\n"
              "int counter, country;\r\n"
              "int f(struct pt *p)\r\n"
              "{\r\n"
              "    int x = p->alpha;\r\n"
              "    return counter + country;\r\n"
              "}\r\n");
    PostMessageA(morla.frame, WM_COMMAND, 1110, 0);  // one Undo takes back one completion
    // Only the last completion, counte to counter, is taken back; "country" stays.
    EXPECT_NE(SaveAndRead(morla.frame, path, saved).find("return counte + country;"), std::string::npos);
    PostMessageA(morla.frame, WM_COMMAND, 1220, 0);  // the brace-level margin
    SendMessageA(GetParent(editor), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(editor), 0);
    Screenshot("brace_levels.bmp");
    morla.Stop();
}

// The page's buttons, pressed through the page's own command.
void Press(HWND page, WORD id) {
    // lParam carries the button's own handle, as in a real BN_CLICKED notification. SendMessageA
    // returns only after the page has handled the command.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// The macros are the configuration sheet's sixth page.
HWND MacroPage(HWND sheet) {
    constexpr int kMacroPageIndex = 5;
    // PSM_SETCURSEL counts pages from zero, so index 5 is the sixth page. Selecting a page creates
    // its window, which PSM_GETCURRENTPAGEHWND then returns.
    SendMessageA(sheet, PSM_SETCURSEL, kMacroPageIndex, 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Round 0 edits the page and presses OK. Round 1 reopens the sheet to check that the edited list
// took effect, and closes it with Cancel. Field ids: 101 is the list, 102 the key, 103 the text;
// buttons 104 and 105 add and delete.
TEST(Editor, MacroPageDefinesMacrosThatOkPutsInForce) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w"));
    for (int round = 0; round < 2; ++round) {
        PostMessageA(morla.frame, WM_COMMAND, 1119, 0);
        HWND sheet = WaitForWindow(morla.process.dwProcessId, "Configuration of Morla");
        ASSERT_NE(sheet, nullptr);
        HWND page = MacroPage(sheet);
        ASSERT_NE(page, nullptr);
        HWND list = GetDlgItem(page, 101), key = GetDlgItem(page, 102), text = GetDlgItem(page, 103);
        if (round == 0) {
            EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
            SendMessageA(key, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7"));  // no letter: emptied
            EXPECT_EQ(ControlText(key), "");
            for (const char* k : {"e", "w"}) {
                SendMessageA(key, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(k));
                SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(*k == 'e' ? "else {\r\n}" : "while"));
                // Button 104 adds the macro for the key currently in field 102.
                Press(page, 104);
            }
            EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
            SendMessageA(key, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("w"));
            // Button 105 deletes the macro for "w". The text field is emptied.
            Press(page, 105);
            EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
            EXPECT_EQ(ControlText(text), "");
            SendMessageA(key, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("e"));  // shows the macro of e
            EXPECT_EQ(ControlText(text), "else {\r\n}");
            Screenshot("macro_page.bmp");
            PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        } else {
            ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);  // the list OK put in force
            EXPECT_EQ(ListText(list, 0), "e");
            PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        }
        // Polls for up to five seconds for the sheet to close, so that the next round's
        // WaitForWindow cannot find the old sheet.
        for (int i = 0; i < 50 && IsWindow(sheet); ++i) Sleep(100);
        EXPECT_FALSE(IsWindow(sheet));
    }
    morla.Stop();
}

TEST(Editor, ManyCandidatesAreChosenInAListDialog) {
    std::string original = "int ";
    // i = 0 gives "name100, " and i = 29 gives "name129;\r\n": thirty names on one declaration
    // line.
    for (int i = 0; i < 30; ++i) original += "name" + std::to_string(100 + i) + (i < 29 ? ", " : ";\r\n");
    original += "int f(void) { return name; }\r\n";
    std::string path = TempFile("morla_complete_list.c", original);
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start("/w " + path));
    HWND editor = WaitForEditor(morla.frame);
    ASSERT_TRUE(editor);
    Key(editor, VK_DOWN);
    Key(editor, VK_END);
    // "; }" is three characters, so three Lefts leave the caret right after "name".
    for (int i = 0; i < 3; ++i) Key(editor, VK_LEFT);
    Key(editor, VK_ESCAPE);
    // With thirty candidates, Escape opens a "Completion" dialog with a list, instead of the
    // pop-up menu used for three.
    HWND box = WaitForWindow(morla.process.dwProcessId, "Completion");
    ASSERT_NE(box, nullptr);
    HWND list = GetDlgItem(box, 101);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 30);
    EXPECT_EQ(ListText(list, 7), "name107");
    SendMessageA(list, LB_SETCURSEL, 7, 0);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    Sleep(300);
    std::string saved = SaveAndRead(morla.frame, path, original);
    EXPECT_NE(saved.find("return name107; }"), std::string::npos) << saved;
    morla.Stop();
}

std::string MorlaValue(const char* name) {
    char value[512] = "";
    // The size is in bytes. RegGetValueA fails if the value does not fit, and the function then
    // returns "".
    DWORD size = sizeof value;
    // A missing key, a missing value, a type other than REG_SZ, or a value too large all give "".
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\rmc\\Morla", name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "";
    return value;
}

// Each round changes only macro q and presses OK: round 0 adds it and round 1 deletes it. The
// registry is then scanned for q.
TEST(Editor, MacrosConfirmedOnThePageAreSavedInTheRegistry) {
    MorlaProcess morla;
    ASSERT_TRUE(morla.Start());  // no command line: the configuration is saved
    for (int round = 0; round < 2; ++round) {
        PostMessageA(morla.frame, WM_COMMAND, 1119, 0);
        HWND sheet = WaitForWindow(morla.process.dwProcessId, "Configuration of Morla");
        ASSERT_NE(sheet, nullptr);
        HWND page = MacroPage(sheet);
        SendMessageA(GetDlgItem(page, 102), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("q"));
        if (round == 0) {
            SendMessageA(GetDlgItem(page, 103), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("\xe9t\xe9\r\n"));
            Press(page, 104);
        } else {
            Press(page, 105);
        }
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        // Waits for the sheet to close before reading the registry.
        for (int i = 0; i < 50 && IsWindow(sheet); ++i) Sleep(100);
        // "Macros" holds the count, and values Macro1 to MacroN describe each macro. atoi of ""
        // gives 0, so no value means no scan.
        int count = std::atoi(MorlaValue("Macros").c_str()), found = 0;
        for (int m = 1; m <= count; ++m) {
            std::string n = std::to_string(m);
            if (MorlaValue(("Macro" + n + "Code").c_str()) != "q") continue;
            ++found;
            EXPECT_EQ(MorlaValue(("Macro" + n + "Length").c_str()), "4");
            // The expected text reads as three-digit decimal byte codes: 233 for \xe9, 116 for
            // 't', 233 again, then 010 as one line-feed byte for the "\r\n". That makes the length
            // of 4 above.
            EXPECT_EQ(MorlaValue(("Macro" + n + "TextLine0").c_str()), "233116233010");
        }
        EXPECT_EQ(found, round == 0 ? 1 : 0);
    }
    morla.Stop();
}

}  // namespace
