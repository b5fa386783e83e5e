/*
 * Helpers a test process uses to drive a running program through the window system. They find the
 * frame's MDI client and document windows by class name, read text from another process's windows
 * with WM_GETTEXT, and answer boxes and dialogs by posting commands, so the test never blocks on a
 * modal loop. Every wait is a polling loop with Sleep: about 10 s for an editor window, 5 s for a
 * status text and 20 s for a save. Files are written and read byte for byte, so the CR LF in a
 * test's text reaches the program unchanged.
 */
#include "tests/support/morla_driving_w32.h"

#include <cstdio>
#include <cstring>

#include "editor/shown_name.h"

// GetTempPathA's result ends with a backslash, so the name is appended as it is.
std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    return std::string(dir) + name;
}

std::string TempFile(const char* name, const std::string& text) {
    std::string path = TempPath(name);
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(f);
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::string text;
    // A missing or unreadable file reads as "", which SaveAndRead treats as not yet written.
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        fclose(f);
    }
    return text;
}

std::string ShownTitle(const std::string& path) {
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    return ShownFileName(path, directory);
}

HWND WaitForEditor(HWND frame) {
    for (int i = 0; i < 200; ++i) {
        HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
        // Gives null until both the MDI client and its first document window exist; 200 tries of
        // 50 ms allow about 10 s.
        if (HWND editor = client ? FindWindowExA(client, nullptr, "clMDIDocument", nullptr) : nullptr) return editor;
        Sleep(50);
    }
    return nullptr;
}

HWND ActiveChild(HWND frame) {
    HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
    // WM_MDIGETACTIVE returns the active child's handle as its result.
    return client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
}

std::string StatusText(HWND frame) {
    HWND output = FindWindowExA(frame, nullptr, "MorlaOutput", nullptr);
    char status[512] = "";
    if (output) SendMessageA(output, WM_GETTEXT, sizeof status, reinterpret_cast<LPARAM>(status));
    return status;
}

std::string WaitForStatus(HWND frame, const std::string& text) {
    std::string now;
    // now is assigned inside the loop condition, so after 100 tries (about 5 s) the last text read
    // is returned, and a failing EXPECT_EQ can show it.
    for (int i = 0; i < 100 && (now = StatusText(frame)) != text; ++i) Sleep(50);
    return now;
}

std::string WindowText(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ControlText(HWND control) {
    char text[4096] = "";
    DWORD_PTR length = 0;
    // With SMTO_ABORTIFHUNG and 5000 ms, a hung program leaves the text as "" instead of stopping
    // the test.
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    return text;
}

std::vector<std::string> ListRows(HWND list) {
    std::vector<std::string> rows;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN does not count the terminating null, hence the + 1.
        std::wstring wide(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()));
        // Two bytes per character leave room for double-byte code pages. n counts the null that
        // the -1 length includes, so that null is cut off; a failed conversion gives "".
        std::string row(wide.size() * 2, '\0');
        int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, row.data(), static_cast<int>(row.size()), nullptr, nullptr);
        row.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
        rows.push_back(row);
    }
    return rows;
}

std::string BoxText(HWND box) {
    HWND label = GetDlgItem(box, 0xFFFF);
    return label ? WindowText(label) : "";
}

std::string DismissBox(DWORD process_id, const char* title) {
    HWND box = WaitForWindow(process_id, title);
    if (!box) return "";
    std::string text = BoxText(box);
    // Posted, so a box that is slow to close cannot hold up the test; the pause lets it go before
    // the next step.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    Sleep(200);
    return text;
}

bool PrintDialogCancelledOrNoPrinter(DWORD process_id, HWND frame) {
    if (HWND print = WaitForWindow(process_id, "Print", 3000)) {
        PostMessageA(print, WM_COMMAND, IDCANCEL, 0);
        Sleep(300);
        return true;
    }
    // rfind at position 0 is a prefix test: the status line must begin with the no-printer text.
    return StatusText(frame).rfind("Print: no printer could be used", 0) == 0;
}

std::string AnswerBox(DWORD process_id, const char* title, int answer) {
    HWND box = WaitForWindow(process_id, title);
    if (!box) return "";
    std::string text = BoxText(box);
    PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
    Sleep(200);
    return text;
}

void QuitDiscardingChanges(MorlaProcess& morla) {
    constexpr int kCloseWithoutSaving = 103;
    PostMessageA(morla.frame, WM_CLOSE, 0, 0);
    // Only a program with changed files shows this box; when no box comes, the close simply goes
    // on.
    if (HWND box = WaitForWindow(morla.process.dwProcessId, "Modified files", 3000))
        PostMessageA(box, WM_COMMAND, kCloseWithoutSaving, 0);
    morla.Stop();
}

bool WriteSharedArea(const std::string& text) {
    // Returns false when the program has not created the mapping named "morla".
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, "morla");
    if (!mapping) return false;
    char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 1024));
    if (view) {
        // lstrcpynA writes at most 1023 characters and a null, so a longer text is cut to fit the
        // 1024-byte view.
        lstrcpynA(view, text.c_str(), 1024);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return view != nullptr;
}

bool PutOnClipboard(const char* text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    // Once SetClipboardData succeeds, the clipboard owns the block, so it is not freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    strcpy(static_cast<char*>(GlobalLock(block)), text);
    GlobalUnlock(block);
    bool ok = SetClipboardData(CF_TEXT, block) != nullptr;
    CloseClipboard();
    return ok;
}

bool ChooseFileInDialog(DWORD process_id, const char* title, const std::string& name) {
    HWND dialog = WaitForWindow(process_id, title);
    if (!dialog) return false;
    constexpr int kNameCombo = 0x47c, kNameEdit = 0x480;  // the file name field, new style and old
    HWND field = GetDlgItem(dialog, kNameCombo);
    if (!field) field = GetDlgItem(dialog, kNameEdit);
    if (!field) return false;
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
}

void SetField(HWND dialog, int id, const std::string& text) {
    HWND field = GetDlgItem(dialog, id);
    SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Tell the dialog as typing would.
    char kind[16] = "";
    GetClassNameA(field, kind, sizeof kind);
    // A combo box reports its edit with CBN_EDITCHANGE and an edit control with EN_CHANGE; the
    // dialog takes either one as typed text.
    WORD change = lstrcmpiA(kind, "ComboBox") == 0 ? CBN_EDITCHANGE : EN_CHANGE;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, change), reinterpret_cast<LPARAM>(field));
}

// BM_CLICK makes the button send BN_CLICKED to its dialog as a mouse click would; because it is
// sent, the click has been handled when the call returns.
void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void SetCheck(HWND dialog, int id, bool checked) {
    bool now = SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    // A click toggles the check, so one is sent only when the current state differs from the
    // wanted one.
    if (now != checked) Click(dialog, id);
}

std::string SaveAndRead(HWND frame, const std::string& path, const std::string& old) {
    PostMessageA(frame, WM_COMMAND, 1103, 0);
    for (int i = 0; i < 200; ++i) {
        std::string now = ReadWholeFile(path);
        Sleep(100);
        // The file is read twice, 100 ms apart, and taken only when it is non-empty, differs from
        // old and reads the same both times; a file caught in the middle of being replaced is
        // therefore not returned.
        if (!now.empty() && now != old && now == ReadWholeFile(path)) return now;
    }
    // After 200 tries (about 20 s) old is returned, which the caller sees as no change.
    return old;
}
