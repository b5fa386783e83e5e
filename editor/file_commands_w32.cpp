// The File menu's commands on documents: New, Open, Insert a file, Save, Save as, Save
// all, Reload, the recent files and Print, and the check for files changed by other
// programs when Morla is activated.
#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "analysis/analysis_views_w32.h"
#include "editor/edit_window_w32.h"
#include "editor/insert_file.h"
#include "editor/recent_files.h"
#include "editor/view_commands_w32.h"
#include "shell/app_state_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/frame_w32.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

// New (1101): "Name?" in the dialog "New file"; the name is opened as any file is.
void NewFile() {
    std::string name;
    if (!AskText("New file", "Name?", &name, MAX_PATH - 1)) return;
    size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
    if (first == std::string::npos) return;
    OpenNamedFile(name.substr(first, last - first + 1).c_str(), false);
}

std::string WorkingDirectory() {
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    return directory;
}

// The file types of id 1224, '|' separating the parts, as the file dialogs want them.
std::string FileTypes() {
    std::string types = MessageText(1224);
    for (char& c : types)
        if (c == '|') c = '\0';
    return types + '\0';
}

constexpr char kSourceTypes[] = "Sources\0*.c;*.h;*.cpp;*.f;*.pas;*.asm;*.e\0All files\0*.*\0";

// The system's file dialog, starting in the working directory with `initial` as the
// name; empty when cancelled.
std::string AskFileName(const char* title, bool save, const char* initial = "") {
    char name[MAX_PATH] = "";
    lstrcpynA(name, initial, sizeof name);
    std::string types = save ? FileTypes() : std::string(kSourceTypes, sizeof kSourceTypes);
    std::string directory = WorkingDirectory();
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_app->frame;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrFilter = types.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrInitialDir = directory.c_str();
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
    bool chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    return chosen ? std::string(name) : std::string();
}

void OpenFile() {
    std::string name = AskFileName("Open", false);
    if (!name.empty()) OpenNamedFile(name.c_str(), false);
}

void InsertFile() {
    EditWindow* v = CurrentView();
    if (!v) return;
    std::string name = AskFileName("Insert a file", false);
    if (name.empty()) return;
    InsertFileAtCaret(&v->cursor, name.c_str());
    RefreshView(v);
}

// Save as on the current view's document; false when cancelled or refused.
bool SaveCurrentAs() {
    EditWindow* v = CurrentView();
    if (!v) return false;
    const TextDocument* doc = v->cursor.doc;
    std::string name = AskFileName(MessageText(279), true, HasOwnFile(doc) ? ShortFileName(doc->name) : "");
    if (name.empty()) return false;
    char full[MAX_PATH];
    if (!GetFullPathNameA(name.c_str(), sizeof full, full, nullptr)) lstrcpynA(full, name.c_str(), sizeof full);
    bool saved = SaveDocumentAs(v->cursor.doc, full);
    RefreshView(v);
    return saved;
}

// Save (1103): a document without a file of its own is named first.
void Save() {
    EditWindow* v = CurrentView();
    if (!v) return;
    if (!HasOwnFile(v->cursor.doc)) {
        SaveCurrentAs();
        return;
    }
    SaveDocument(v->cursor.doc);
    RefreshView(v);
}

// Save all (1167): every modified document; those that could not be saved are named.
void SaveAll() {
    std::vector<std::string> not_saved;
    if (!SaveAllModified(&not_saved)) {
        std::string names;
        for (const std::string& n : not_saved) names += "\n" + n;
        ShowError(FormatText("These files were not saved:%s", names.c_str()));
    }
    for (EditWindow* v = FirstView(); v; v = v->next) RefreshView(v);
}

void Reload() {
    EditWindow* v = CurrentView();
    if (!v) return;
    ReloadDocument(v->cursor.doc, true);
    RefreshView(v);
}

void ActivateDocument(TextDocument* doc) {
    for (EditWindow* v = FirstView(); v; v = v->next)
        if (v->cursor.doc == doc) {
            SendMessageA(g_app->mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(v->window), 0);
            return;
        }
}

// The File menu popup: the one holding New.
HMENU FilePopup() {
    HMENU bar = g_app->main_menu;
    for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i)
        if (HMENU popup = GetSubMenu(bar, i); popup && GetMenuState(popup, kCmdNewFile, MF_BYCOMMAND) != 0xFFFFFFFF)
            return popup;
    return nullptr;
}

// The recent part of the File menu: a separator and the first four recent files.
void RebuildRecentMenu() {
    HMENU file = FilePopup();
    if (!file) return;
    for (UINT c = kCmdRecentFirst; c <= kCmdRecentLast; ++c) DeleteMenu(file, c, MF_BYCOMMAND);
    int count = GetMenuItemCount(file);
    bool separated = count > 0 && (GetMenuState(file, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR) &&
                     GetMenuItemID(file, count - 2) == kCmdPrint;
    if (RecentFileCount() > 0 && !separated) AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    std::string directory = WorkingDirectory();
    for (int i = 0; i < RecentFileCount() && i < kRecentFilesShown; ++i) {
        std::string text = RecentMenuText(RecentFile(i), directory);
        AppendMenuA(file, MF_STRING, kCmdRecentFirst + static_cast<UINT>(i), text.c_str());
    }
    if (g_app->frame) DrawMenuBar(g_app->frame);
}

}  // namespace

void NoteRecentFile(const char* name) {
    NoteClosedFile(name);
    RebuildRecentMenu();
}

void EditorOpenRecent(uint16_t command) {
    int slot = command - kCmdRecentFirst;
    if (slot < 0 || slot >= RecentFileCount()) {
        ShowStatus("No file was closed recently", StatusColour::Red);
        return;
    }
    std::string name = RecentFile(slot);  // opening changes the list
    OpenNamedFile(name.c_str(), false);
}

void EditorSaveAs() { SaveCurrentAs(); }

void EditorCheckDisk() {
    // Inside a dialog or message box an operation is under way (a replace holds lines to
    // change): no reload then. The frame gets the focus back when the box closes, and
    // the check comes again.
    if (!IsWindowEnabled(g_app->frame)) return;
    HWND active = reinterpret_cast<HWND>(SendMessageA(g_app->mdi_client, WM_MDIGETACTIVE, 0, 0));
    CheckForExternalChanges(ActivateDocument);
    if (active && IsWindow(active)) SendMessageA(g_app->mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(active), 0);
    for (EditWindow* v = FirstView(); v; v = v->next) RefreshView(v);
}

void InstallFileCommands() {
    SetCommandHandler(kCmdNewFile, NewFile);
    SetCommandHandler(kCmdOpenFile, OpenFile);
    SetCommandHandler(kCmdOpenAgain, OpenFile);
    SetCommandHandler(kCmdInsertFile, InsertFile);
    SetCommandHandler(kCmdSave, Save);
    SetCommandHandler(kCmdSaveAll, SaveAll);
    SetCommandHandler(kCmdReload, Reload);
}
