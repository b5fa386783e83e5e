/*
 * Provides the CMS menu commands; InstallCms binds each command id to its handler. Each handler
 * prepares a CmsTarget with PrepareCms, shows a form with RunForm and trims what was entered. It
 * builds a request for Put, Get or ChangeArchive on the shared CmsState session, then shows the
 * session output. Commands that need the archive's contents read it first through LookAtArchive
 * and show ArchiveSummary above their fields.
 */
#include "cms/cms_commands_w32.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "cms/archive_information.h"
#include "cms/revision_dialog_w32.h"
#include "cms/revision_list.h"
#include "cms/cms_context_w32.h"
#include "cms/cms_form_w32.h"
#include "cms/diff_commands_w32.h"
#include "cms/release_commands_w32.h"
#include "cms/cms_locks_w32.h"
#include "cms/cms_options.h"
#include "cms/log_review_w32.h"
#include "cms/revision_ops.h"
#include "cms/text_file.h"
#include "cms/uuencode.h"
#include "config/store.h"
#include "editor/edit_window_w32.h"
#include "project/current_project.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "shell/settings_w32.h"

namespace {

// Names separated by blanks, commas or semicolons.
std::vector<std::string> Words(const std::string& text) {
    // Example: "a, b;c" gives {"a","b","c"}; the blank appended to text flushes the last word.
    std::vector<std::string> words;
    std::string word;
    for (char c : text + " ") {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ';') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words, const char* between) {
    std::string text;
    // Example: {"x","y"} with ", " gives "x, y"; an empty list gives "".
    for (const std::string& w : words) text += (text.empty() ? "" : between) + w;
    return text;
}

// The document showing the file, if one does.
TextDocument* DocumentOf(const std::string& path) {
    // Document names are compared without regard to case.
    for (TextDocument* d = FirstDocument(); d; d = d->next)
        if (SameTextNoCase(d->name, path)) return d;
    return nullptr;
}

// A put stores the file as it is on disk: unsaved changes are saved first.
bool SavedForPut(const CmsTarget& t) {
    TextDocument* doc = DocumentOf(t.path);
    if (!doc || !IsModified(doc)) return true;
    bool saved = SaveDocument(doc);
    for (EditWindow* v = FirstView(); v; v = v->next)
        if (v->cursor.doc == doc) RefreshView(v);  // the title loses its mark
    return saved;
}

// The newest revisions as the revision list shows them, for the dialogs that name revisions.
std::string RevisionLines(const ArchiveInformation& info) {
    // The first kShown entries, followed by a count of the rest: 11 revisions give 8 lines and
    // "... 3 older revisions".
    constexpr size_t kShown = 8;
    std::vector<RevisionEntry> newest(info.revisions.begin(),
                                      info.revisions.begin() + std::min(kShown, info.revisions.size()));
    std::string text;
    for (const std::string& line : FormatRevisionLines(newest)) text += "\n" + line;
    if (info.revisions.size() > kShown) text += FormatText("\n... %d older revisions", int(info.revisions.size() - kShown));
    return text;
}

std::string ArchiveSummary(const ArchiveInformation& info) {
    // An empty default branch is shown as "none".
    std::string text = FormatText("Archive: %s\nHead: %s    Default branch: %s    Revisions: %d", info.archive_path.c_str(),
                                  info.head.c_str(), info.default_branch.empty() ? "none" : info.default_branch.c_str(),
                                  info.revision_count);
    text += "\nLocks: " + (info.locks.empty() ? std::string("none") : Joined(info.locks, ", "));
    if (!info.symbols.empty()) text += "\nSymbolic names:" + Joined(info.symbols, "");
    return text + RevisionLines(info);
}

// The revision list of the module, to pick a revision from; the module named in the
// form's first field when `file_in_first_field`.
FormPicker RevisionPicker(const CmsTarget& t, bool file_in_first_field) {
    // The lambda keeps its own copy of t and retargets a further copy, so the command's target is
    // not changed. The archive must exist in the CMS directory before the list is offered.
    return [t, file_in_first_field](const std::vector<std::string>& fields, std::string& value) {
        CmsTarget module = t;
        if (file_in_first_field) RetargetCms(module, Trimmed(fields[0]));
        if (module.work_file.empty()) {
            ShowError("Name of the file required");
            return false;
        }
        std::string archive = JoinPath(CmsState().cms_dir, module.work_file);
        if (!FileExists(archive)) {
            ShowError(FormatText("File %s not found!", archive.c_str()));
            return false;
        }
        return PickRevision(module, value);
    };
}

// Asks for the working file (the current document's by default) and reads its archive.
bool TargetWithInformation(const char* title, CmsTarget& t, ArchiveInformation& info) {
    // Without a current working file, the user is asked for a name.
    if (!PrepareCms(t)) return false;
    if (t.work_file.empty()) {
        std::string name;
        if (!RunForm(title, "", {{"File:", &name}}, {})) return false;
        RetargetCms(t, Trimmed(name));
    }
    return LookAtArchive(t, info);
}

void PutCommand() {
    CmsTarget t;
    if (!PrepareCms(t)) return;
    PutRequest rq;
    std::string file = t.work_file;
    // The check boxes start from the project's put option bits.
    rq.keep = t.project->put_options & kPutKeep;
    rq.lock = t.project->put_options & kPutLock;
    if (!RunForm("CMS: Put", FormatText("CMS directory: %s", CmsState().cms_dir.c_str()),
                 {{"File:", &file}, {"Log message:", &rq.log, true}, {"Revision:", &rq.revision},
                  {"Symbolic name:", &rq.symbol}, {"State:", &rq.state}},
                 {{"Keep the working file", &rq.keep},
                  {"Lock the new revision", &rq.lock},
                  {"Revision, date, author and state from the file's keywords", &rq.use_keywords}}))
        return;
    RetargetCms(t, Trimmed(file));
    rq.work_file = t.work_file;
    rq.revision = Trimmed(rq.revision);
    rq.symbol = Trimmed(rq.symbol);
    rq.state = Trimmed(rq.state);
    // If saving fails, the put is not made.
    if (!SavedForPut(t)) return;
    Put(CmsState(), rq);
    ShowCmsOutput();
}

void GetCommand() {
    CmsTarget t;
    if (!PrepareCms(t)) return;
    GetRequest rq;
    std::string file = t.work_file;
    rq.lock = t.project->get_options & kGetLock;
    rq.overwrite = t.project->get_options & kGetReplace;
    ArchiveInformation info;
    std::string revisions;
    // The list is a help only: an archive another operation holds is not looked at here.
    std::string archive = JoinPath(CmsState().cms_dir, t.work_file);
    // A failing LookAtArchive only leaves the list empty; the form is shown anyway.
    if (!t.work_file.empty() && FileExists(archive) && !FileExists(SemaphorePath(archive)) && LookAtArchive(t, info))
        revisions = RevisionLines(info);
    if (!RunForm("CMS: Get", FormatText("CMS directory: %s", CmsState().cms_dir.c_str()) + revisions,
                 {{"File:", &file}, {"Revision:", &rq.revision, false, RevisionPicker(t, true)}, {"Output file:", &rq.output},
                  {"Date not later than:", &rq.date}, {"Author:", &rq.author}, {"State:", &rq.state}},
                 {{"Lock the revision", &rq.lock}, {"Replace an existing output file without asking", &rq.overwrite}}))
        return;
    RetargetCms(t, Trimmed(file));
    rq.work_file = t.work_file;
    for (std::string* s : {&rq.revision, &rq.output, &rq.date, &rq.author, &rq.state}) *s = Trimmed(*s);
    // The output path is taken relative to the working directory; an empty output means the
    // working file's name.
    std::string output = JoinPath(CmsState().work_dir, rq.output.empty() ? rq.work_file : rq.output);
    TextDocument* doc = DocumentOf(output);
    // A modified document showing the output file is replaced only after the user agrees.
    if (doc && IsModified(doc) &&
        !Ask(FormatText("%s has changes that are not saved. The get replaces them. Go on?", output.c_str())))
        return;
    bool got = Get(CmsState(), rq);
    ShowCmsOutput();
    if (!got) return;
    // An open document is reloaded from the new file; otherwise the file is opened unless it is
    // binary.
    if (doc) ReloadDocument(doc, false);
    else if (!IsBinaryWorkFile(output)) OpenEditorWindow(output.c_str(), false);
}

void ChangeLocksCommand() {
    CmsTarget t;
    ArchiveInformation info;
    if (!TargetWithInformation("CMS: Change locks", t, info)) return;
    ChangeRequest rq;
    rq.work_file = t.work_file;
    std::string revision;
    bool unlock = false;
    if (!RunForm("CMS: Change locks", ArchiveSummary(info) + "\nAn empty revision is the default one.",
                 {{"Revision:", &revision, false, RevisionPicker(t, false)}}, {{"Unlock instead of lock", &unlock}}))
        return;
    (unlock ? rq.unlock : rq.lock) = true;
    (unlock ? rq.unlock_revision : rq.lock_revision) = Trimmed(revision);
    // The form sets exactly one of lock or unlock, with its revision, so Apply performs only that
    // change.
    ChangeArchive(CmsState(), rq);
    ShowCmsOutput();
}

void SeeLocksCommand() {
    CmsTarget t;
    ArchiveInformation info;
    if (TargetWithInformation("CMS: Locks", t, info)) ShowLocksDialog(t, info);
}

void DefaultsCommand() {
    CmsTarget t;
    ArchiveInformation info;
    if (!TargetWithInformation("CMS: Defaults", t, info)) return;
    std::string branch = info.default_branch, access = Joined(info.access, " "), description = info.description;
    std::string symbol, symbol_revision;
    bool rebind = false;
    if (!RunForm("CMS: Defaults", ArchiveSummary(info) + "\nA symbolic name without a revision is removed.",
                 {{"Default branch:", &branch}, {"Access list:", &access}, {"Symbolic name:", &symbol},
                  {"Revision of the name:", &symbol_revision}, {"Description:", &description, true}},
                 {{"Rebind a name that is bound already", &rebind}}))
        return;
    ChangeRequest rq;
    rq.work_file = t.work_file;
    // Each set_ flag is true only when its field differs from the archive, so unchanged parts are
    // not rewritten.
    rq.set_default_branch = Trimmed(branch) != info.default_branch;
    rq.default_branch = Trimmed(branch);
    rq.access = Words(access);
    // Access is compared as a word list, so "b a" counts as different from "a b".
    rq.set_access = rq.access != info.access;
    rq.symbol = Trimmed(symbol);
    rq.symbol_revision = Trimmed(symbol_revision);
    rq.bind = !rq.symbol.empty();
    rq.rebind = rebind;
    rq.set_description = description != info.description;
    rq.description = description;
    // When nothing changed, no operation is started and no output is shown.
    if (!rq.set_default_branch && !rq.set_access && !rq.bind && !rq.set_description) return;
    ChangeArchive(CmsState(), rq);
    ShowCmsOutput();
}

void EraseCommand() {
    CmsTarget t;
    ArchiveInformation info;
    if (!TargetWithInformation("CMS: Erase revisions", t, info)) return;
    std::string revisions;
    // Each revision picked is added to those named.
    FormPicker add = [pick = RevisionPicker(t, false)](const std::vector<std::string>& fields, std::string& value) {
        std::string picked;
        if (!pick(fields, picked)) return false;
        // Example: value "1.2" and pick "1.4" give "1.2 1.4".
        value = Trimmed(value).empty() ? picked : Trimmed(value) + " " + picked;
        return true;
    };
    if (!RunForm("CMS: Erase revisions", ArchiveSummary(info), {{"Revisions and branches:", &revisions, false, add}}, {}))
        return;
    ChangeRequest rq;
    rq.work_file = t.work_file;
    rq.remove = Words(revisions);
    // With nothing named, no operation is started.
    if (rq.remove.empty()) return;
    ChangeArchive(CmsState(), rq);
    ShowCmsOutput();
}

void SeeLogCommand() {
    CmsTarget t;
    if (!PrepareCms(t)) return;
    std::string path = LogFilePath(CmsState()), text;
    if (!ReadTextFile(path, text)) {
        ShowError(FormatText("File %s not found!", path.c_str()));
        return;
    }
    CmsSession& s = CmsState();
    s.output.push_back(FormatText("CMS log %s:", path.c_str()));
    for (std::string_view line : SplitLines(text))
        s.output.emplace_back(line.substr(0, line.size() - (line.back() == '\n' ? 1 : 0)));
    ShowCmsOutput();
}

void OperationsCommand() {
    CmsTarget t;
    if (PrepareCms(t)) ShowLogReview(LogFilePath(CmsState()));
}

void PreferencesCommand() {
    CmsTarget t;
    if (!PrepareCms(t)) return;
    Project& p = *t.project;
    std::string dir = CmsState().cms_dir;
    // The check boxes mirror the project's option bits.
    bool read_only = p.file_options & kFileReadOnly, replace = p.get_options & kGetReplace;
    bool get_lock = p.get_options & kGetLock, keep = p.put_options & kPutKeep, put_lock = p.put_options & kPutLock;
    if (!RunForm("CMS: Preferences", FormatText("User: %s", CmsState().user.c_str()), {{"CMS directory:", &dir}},
                 {{"Make each archive read-only after it is written", &read_only},
                  {"Get replaces an existing file without asking", &replace},
                  {"Get locks the revision", &get_lock},
                  {"Put keeps the working file", &keep},
                  {"Put locks the new revision", &put_lock}}))
        return;
    dir = Trimmed(dir);
    // The CMS directory must be given and must differ from the project's directory, or from the
    // working directory when the project has no path.
    if (dir.empty() || SameDirectory(dir, p.project_path.empty() ? CmsState().work_dir : p.project_path)) {
        ShowError("Cms directory should be different from current directory");
        return;
    }
    // Sets or clears one bit of an options word.
    auto set = [](int& options, int bit, bool on) { options = on ? options | bit : options & ~bit; };
    p.cms_directory = dir;
    set(p.file_options, kFileReadOnly, read_only);
    set(p.get_options, kGetReplace, replace);
    set(p.get_options, kGetLock, get_lock);
    set(p.put_options, kPutKeep, keep);
    set(p.put_options, kPutLock, put_lock);
    // The project is written out only when the configuration saves at exit and a project is open.
    if (g_config.save_at_exit && g_project_open) SaveProject(p, 1);
}

}  // namespace

void InstallCms() {
    // The diff and release commands are installed before the handlers below.
    InstallDiffCommands();
    InstallReleaseCommands();
    SetCommandHandler(kCmdCmsPut, PutCommand);
    SetCommandHandler(kCmdCmsGet, GetCommand);
    SetCommandHandler(kCmdCmsLocks, SeeLocksCommand);
    SetCommandHandler(kCmdCmsPreferences, PreferencesCommand);
    SetCommandHandler(kCmdCmsDefaults, DefaultsCommand);
    SetCommandHandler(kCmdCmsLog, SeeLogCommand);
    SetCommandHandler(kCmdCmsErase, EraseCommand);
    SetCommandHandler(kCmdCmsChangeLocks, ChangeLocksCommand);
    SetCommandHandler(kCmdCmsOperations, OperationsCommand);
}
