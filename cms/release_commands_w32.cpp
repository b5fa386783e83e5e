/*
 * Win32 menu commands for releases and for CMS work over a whole project, registered by
 * InstallReleaseCommands. The project commands first run PrepareProjectCms, which points the
 * session's working directory at the project's files and refuses a project with none. Dialogs are
 * laid out in code with DialogTemplate. Their procedures reach the state struct through
 * DialogRecord, which is given as the LPARAM of Run. Saving a release lists each archived module
 * with its newest revision, lets the user exclude modules or pick other revisions, and appends the
 * release to the project. Getting and putting are delegated to the project_revisions functions.
 */
#include "cms/release_commands_w32.h"

#include <windows.h>

#include "cms/cms_context_w32.h"
#include "cms/cms_form_w32.h"
#include "cms/project_revisions.h"
#include "cms/revision_dialog_w32.h"
#include "cms/revision_number.h"
#include "cms/text_file.h"
#include "project/current_project.h"
#include "project/project.h"
#include "shell/dialog_template_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// The modules of the project, with the working directory their names are relative to.
bool PrepareProjectCms(CmsTarget& t) {
    if (!PrepareCms(t)) return false;
    Project& p = *t.project;
    // sources_dir takes precedence over project_path. When both are empty, the session's working
    // directory is left as it was.
    std::string dir = !p.sources_dir.empty() ? p.sources_dir : p.project_path;
    if (!dir.empty()) CmsState().work_dir = dir;
    if (p.files.empty()) {
        ShowError("No files specified");
        return false;
    }
    return true;
}

std::string DialogText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // The buffer is one longer than the text length to leave room for the terminator. It is then
    // cut to the count copied, and every CR is dropped, so multiline text keeps only LF breaks.
    std::string text(size_t(GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(item, text.data(), int(text.size()))));
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

std::string ListLine(HWND list, LRESULT at) {
    // A list-box line is read the same way: the buffer is sized from LB_GETTEXTLEN plus one and
    // cut at the first NUL.
    std::string text(size_t(SendMessageA(list, LB_GETTEXTLEN, WPARAM(at), 0)) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(lstrlenA(text.c_str())));
    return text;
}

void SaveReleases(const Project& p) {
    // Nothing is saved while no project is open.
    if (g_project_open) SaveProject(p, 2);
}

// --- Save a release ------------------------------------------------------------------

struct SaveReleaseDialog {
    // The prepared target. ChooseRevision copies it and retargets the copy at the selected module.
    CmsTarget* target;
    // Module names with their newest revisions, used to fill the list at WM_INITDIALOG.
    std::vector<std::pair<std::string, std::string>> modules;
    // Filled by AcceptRelease only when OK is accepted.
    Release release;
};

// The selected module line: its place and its module; false, reported, with none selected.
bool SelectedModule(HWND list, LRESULT& at, std::string& module) {
    at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR) {
        ShowError(FormatText("Select a %s first", "module"));
        return false;
    }
    module = ListLine(list, at);
    // The module is the line's text before its first space.
    module = module.substr(0, module.find(' '));
    return true;
}

void ExcludeModule(HWND dialog) {
    HWND list = GetDlgItem(dialog, kRelModules);
    LRESULT at;
    std::string module;
    if (SelectedModule(list, at, module) && Ask(FormatText("Exclude %s ?", module.c_str())))
        SendMessageA(list, LB_DELETESTRING, WPARAM(at), 0);
}

void ChooseRevision(HWND dialog, SaveReleaseDialog& d) {
    HWND list = GetDlgItem(dialog, kRelModules);
    LRESULT at;
    std::string module, number;
    if (!SelectedModule(list, at, module)) return;
    // Working on a copy leaves the dialog's target unchanged for later picks.
    CmsTarget t = *d.target;
    RetargetCms(t, JoinPath(CmsState().work_dir, module));
    if (!PickRevision(t, number)) return;
    SendMessageA(list, LB_DELETESTRING, WPARAM(at), 0);
    // The picked line replaces the old one at the same place and is built with ModuleLine's third
    // argument true; the initial lines use false.
    SendMessageA(list, LB_INSERTSTRING, WPARAM(at), reinterpret_cast<LPARAM>(ModuleLine(module, number, true).c_str()));
    SendMessageA(list, LB_SETCURSEL, WPARAM(at), 0);
}

// Returning false keeps the dialog open. The name is trimmed, but the description is kept as
// typed.
bool AcceptRelease(HWND dialog, SaveReleaseDialog& d) {
    Release& r = d.release;
    r.name = Trimmed(DialogText(dialog, kRelName));
    r.description = DialogText(dialog, kRelDescription);
    if (r.name.empty()) {
        ShowError("Release name required");
        return false;
    }
    if (Trimmed(r.description).empty()) {
        if (!Ask("Release description empty. Use default?")) return false;
        // A description of only blanks becomes "Release <name>" when the user agrees; otherwise
        // the dialog stays open.
        r.description = "Release " + r.name;
    }
    r.author = CmsState().user;
    r.date = CurrentCmsDate();
    r.files.clear();
    HWND list = GetDlgItem(dialog, kRelModules);
    // The files are rebuilt from the list lines as they stand. Excluded modules are left out and
    // picked revisions are kept.
    for (LRESULT i = 0, n = SendMessageA(list, LB_GETCOUNT, 0, 0); i < n; ++i)
        r.files.push_back(ReleaseEntryOfLine(ListLine(list, i)));
    return true;
}

INT_PTR CALLBACK SaveReleaseProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* d = DialogRecord<SaveReleaseDialog>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG:
            // A fixed-pitch font gives every character of the module lines the same width.
            SendDlgItemMessageA(dialog, kRelModules, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
            for (const auto& [module, revision] : d->modules)
                SendDlgItemMessageA(dialog, kRelModules, LB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(ModuleLine(module, revision, false).c_str()));
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case kRelExclude: ExcludeModule(dialog); return TRUE;
                case kRelRevision: ChooseRevision(dialog, *d); return TRUE;
                case IDOK:
                    if (AcceptRelease(dialog, *d)) EndDialog(dialog, IDOK);
                    return TRUE;
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

void SaveReleaseCommand() {
    CmsTarget t;
    if (!PrepareProjectCms(t)) return;
    // Modules without an archive are already left out of the list by ModulesWithRevisions.
    SaveReleaseDialog d{&t, ModulesWithRevisions(CmsState(), t.project->files), {}};
    DialogTemplate layout("Save a release", 300, 230);
    layout.Label(7, 9, 40, 10, "Name:");
    layout.Edit(50, 7, 243, 12, kRelName);
    layout.Label(7, 25, 40, 10, "Description:");
    layout.Edit(50, 23, 243, 36, kRelDescription, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_WANTRETURN);
    layout.Label(7, 64, 286, 10, "Modules and revisions:");
    layout.List(7, 76, 286, 124, kRelModules, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL);
    layout.Button(7, 208, 50, 14, kRelExclude, "E&xclude");
    layout.Button(63, 208, 60, 14, kRelRevision, "&Revision...");
    layout.OkCancel(183, 208);
    if (layout.Run(SaveReleaseProc, reinterpret_cast<LPARAM>(&d)) != IDOK) return;
    // Only an accepted dialog adds the release. It is appended even when a release with the same
    // name already exists.
    t.project->releases.push_back(d.release);
    SaveReleases(*t.project);
    ShowStatus(FormatText("Release %s saved: %d files", d.release.name.c_str(), int(d.release.files.size())));
}

// --- Choose, show and get a release ----------------------------------------------------

struct ChooseReleaseDialog {
    // Points at the project's releases. A list index equals the index into this vector.
    const std::vector<Release>* releases;
    bool getting;
    // Stays -1 unless OK is pressed with a release selected.
    int chosen = -1;
};

void ShowRelease(HWND dialog, const ChooseReleaseDialog& d) {
    LRESULT at = SendDlgItemMessageA(dialog, kRelList, LB_GETCURSEL, 0, 0);
    SendDlgItemMessageA(dialog, kRelFiles, LB_RESETCONTENT, 0, 0);
    // No selection, or an index past the releases, clears the detail text. The file list is
    // cleared either way.
    if (at == LB_ERR || size_t(at) >= d.releases->size()) {
        SetDlgItemTextA(dialog, kRelDetail, "");
        return;
    }
    const Release& r = (*d.releases)[size_t(at)];
    std::string text = FormatText("%s, saved by %s on %s\r\n", r.name.c_str(), r.author.c_str(), r.date.c_str());
    for (char c : r.description) {
        // The edit control needs CR LF, so a CR is put before each LF of the stored description.
        if (c == '\n') text += '\r';
        text += c;
    }
    SetDlgItemTextA(dialog, kRelDetail, text.c_str());
    for (const std::string& entry : r.files) {
        std::string module, revision;
        if (!SplitReleaseEntry(entry, module, revision)) module = entry;
        SendDlgItemMessageA(dialog, kRelFiles, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(ModuleLine(module, revision, false).c_str()));
    }
}

INT_PTR CALLBACK ChooseReleaseProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* d = DialogRecord<ChooseReleaseDialog>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG:
            SendDlgItemMessageA(dialog, kRelFiles, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
            for (const Release& r : *d->releases)
                SendDlgItemMessageA(dialog, kRelList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.name.c_str()));
            // The last release is selected first. ChooseRelease refuses an empty list, so size() -
            // 1 does not wrap.
            SendDlgItemMessageA(dialog, kRelList, LB_SETCURSEL, WPARAM(d->releases->size() - 1), 0);
            ShowRelease(dialog, *d);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case kRelList:
                    if (HIWORD(wparam) == LBN_SELCHANGE) ShowRelease(dialog, *d);
                    return TRUE;
                case IDOK: {
                    LRESULT at = SendDlgItemMessageA(dialog, kRelList, LB_GETCURSEL, 0, 0);
                    if (at == LB_ERR) {
                        ShowError(FormatText("Select a %s first", "release"));
                        return TRUE;
                    }
                    d->chosen = int(at);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// The release the user chose, or -1.
int ChooseRelease(const std::vector<Release>& releases, bool getting) {
    if (releases.empty()) {
        ShowError("No releases defined");
        return -1;
    }
    ChooseReleaseDialog d{&releases, getting};
    DialogTemplate layout("Choose a release", 320, 200);
    layout.List(7, 7, 100, 166, kRelList, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL);
    layout.Edit(113, 7, 200, 50, kRelDetail, ES_MULTILINE | ES_READONLY | WS_VSCROLL);
    layout.List(113, 61, 200, 112, kRelFiles, LBS_NOINTEGRALHEIGHT | WS_VSCROLL | LBS_NOSEL);
    // When only showing, the single Close button ends the dialog with IDCANCEL, so the result is
    // -1.
    if (getting) layout.OkCancel(203, 179);
    else layout.Button(263, 179, 50, 14, IDCANCEL, "Close", true);
    return layout.Run(ChooseReleaseProc, reinterpret_cast<LPARAM>(&d)) == IDOK ? d.chosen : -1;
}

void GetReleaseCommand() {
    CmsTarget t;
    if (!PrepareProjectCms(t)) return;
    int chosen = ChooseRelease(t.project->releases, true);
    if (chosen < 0) return;
    // chosen indexes the same vector that was passed to ChooseRelease.
    int got = GetRelease(CmsState(), t.project->releases[size_t(chosen)]);
    ShowCmsOutput();
    Inform(FormatText("%d files got", got));
}

void ShowReleaseCommand() {
    CmsTarget t;
    if (PrepareProjectCms(t)) ChooseRelease(t.project->releases, false);
}

// --- All modules ---------------------------------------------------------------------

void GetAllCommand() {
    CmsTarget t;
    if (!PrepareProjectCms(t)) return;
    // Being static, the directory typed last is offered again next time.
    static std::string target;
    if (!RunForm("Get all modules", "Every module of the project at its newest revision, into the directory:",
                 {{"Directory:", &target}}, {}))
        return;
    target = Trimmed(target);
    // First tries to create the directory. If creation fails, for example because the directory
    // exists, only a path that cannot be found at all is an error. An empty name skips creation
    // and goes straight to that check.
    if (target.empty() || !CreateDirectoryA(target.c_str(), nullptr)) {
        if (GetFileAttributesA(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
            ShowError(FormatText("Directory %s doesn't exist", target.c_str()));
            return;
        }
    }
    int got = GetAllModules(CmsState(), t.project->files, target);
    ShowCmsOutput();
    Inform(FormatText("%d files got", got));
}

struct KeepDialog {
    // KeepProc replaces this vector in place with the lines left selected on OK.
    std::vector<std::string>* modules;
};

INT_PTR CALLBACK KeepProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* d = DialogRecord<KeepDialog>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG:
            for (const std::string& m : *d->modules)
                SendDlgItemMessageA(dialog, kRelModules, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m.c_str()));
            // Every line from 0 to size - 1 starts selected, so all found modules are put unless
            // deselected.
            SendDlgItemMessageA(dialog, kRelModules, LB_SELITEMRANGEEX, 0, LPARAM(d->modules->size()) - 1);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK) {
                std::vector<std::string> kept;
                // The list lines follow the order of modules, so line i is module i.
                for (size_t i = 0; i < d->modules->size(); ++i)
                    if (SendDlgItemMessageA(dialog, kRelModules, LB_GETSEL, WPARAM(i), 0) > 0) kept.push_back((*d->modules)[i]);
                *d->modules = kept;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            // Other commands are also answered TRUE, so the dialog manager does no default
            // handling for them.
            if (LOWORD(wparam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
            return TRUE;
        default: return FALSE;
    }
}

void PutAllCommand() {
    CmsTarget t;
    if (!PrepareProjectCms(t)) return;
    ShowStatus("Searching for modules that need updating..");
    bool stopped = false;
    std::vector<std::string> found = ModulesNeedingUpdate(
        CmsState(), t.project->files, [](const std::string& m) { ShowStatus(FormatText("Searching: %s", m.c_str())); },
        stopped);
    // A stop at a missing working file ends the command without a further message.
    if (stopped) return;
    if (found.empty()) {
        Inform("No modules needing an update found");
        return;
    }
    DialogTemplate layout("Modules needing an update", 220, 170);
    layout.Label(7, 7, 206, 10, "The selected modules are put:");
    layout.List(7, 20, 206, 122, kRelModules, LBS_MULTIPLESEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL);
    layout.OkCancel(103, 149);
    KeepDialog d{&found};
    // Cancel, or OK with nothing selected, puts nothing.
    if (layout.Run(KeepProc, reinterpret_cast<LPARAM>(&d)) != IDOK || found.empty()) return;
    int put = PutModules(CmsState(), found);
    ShowCmsOutput();
    ShowStatus(FormatText("%d of %d modules put", put, int(found.size())));
}

// --- One module's history --------------------------------------------------------------

void RevisionsCommand(const char* title) {
    CmsTarget t;
    if (!PrepareCms(t)) return;
    // With no current work file, the user types one. The trimmed name is used as given, even when
    // empty.
    if (t.work_file.empty()) {
        std::string name;
        if (!RunForm(title, "", {{"File:", &name}}, {})) return;
        RetargetCms(t, Trimmed(name));
    }
    ShowRevisionDialog(title, t);
}

}  // namespace

void InstallReleaseCommands() {
    SetCommandHandler(kCmdCmsSaveRelease, SaveReleaseCommand);
    SetCommandHandler(kCmdCmsGetRelease, GetReleaseCommand);
    SetCommandHandler(kCmdCmsShowRelease, ShowReleaseCommand);
    SetCommandHandler(kCmdCmsGetAll, GetAllCommand);
    SetCommandHandler(kCmdCmsPutAll, PutAllCommand);
    // Revisions, Differences and Query share one handler and differ only in the title.
    SetCommandHandler(kCmdCmsRevisions, [] { RevisionsCommand("CMS: Revisions"); });
    SetCommandHandler(kCmdCmsDifferences, [] { RevisionsCommand("CMS: Differences"); });
    SetCommandHandler(kCmdCmsQuery, [] { RevisionsCommand("CMS: Query"); });
}
