/*
 * Prepares the CMS session shared by all commands, and the file a command works on, from the
 * current project and editor view. It also shows the output lines the session has collected.
 * PrepareCms fills the process-wide g_cms with the login, host, process id, CMS directory and
 * option flags. It then calls RetargetCms, which turns the document's name into an absolute path,
 * a working directory and a bare file name. Commands reach g_cms through CmsState. LookAtArchive
 * and ShowCmsOutput both empty g_cms.output, so lines gathered before either call are shown at
 * most once.
 */
#include "cms/cms_context_w32.h"

#include <windows.h>

#include "cms/archive_information.h"
#include "cms/cms_options.h"
#include "cms/text_file.h"
#include "editor/edit_window_w32.h"
#include "project/current_project.h"
#include "project/file_system.h"
#include "project/project_dialogs_w32.h"
#include "shell/app_state_w32.h"
#include "shell/output_window_w32.h"
#include "shell/report.h"

namespace {

// The buffer holds 49 characters plus the terminator; GetUserNameA fails on a longer name, and the
// user is then asked.
constexpr DWORD kMaxUserName = 49;

// The one session every CMS command shares; the user, host and process id stay set once they are
// taken, so later commands reuse them.
CmsSession g_cms;

// The login; without one the user is asked, and an empty answer leaves it unknown.
bool TakeUser() {
    // A name taken once is kept for the rest of the run, so the user is asked at most once after
    // answering.
    if (!g_cms.user.empty()) return true;
    char name[kMaxUserName + 1] = "";
    DWORD size = sizeof name;
    if (GetUserNameA(name, &size) && name[0]) {
        g_cms.user = name;
        return true;
    }
    std::string answer;
    // Cancel leaves the user empty, and an answer of only blanks trims to empty, so both make
    // TakeUser return false.
    if (AskText("CMS login", "Your name?", answer)) g_cms.user = Trimmed(answer);
    return !g_cms.user.empty();
}

// CMS lines are no diagnostics: a double click on one does nothing.
void IgnoreLine(HWND) {}

// A process that cannot be opened for lack of rights still runs; an id that names no
// process has ended.
bool ProcessRunning(unsigned long id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    // With a zero timeout, WAIT_TIMEOUT means the process is not yet signalled and so still runs;
    // a signalled handle or a failed wait counts as ended.
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

// What the semaphore files of this program say of it.
void TakeIdentity() {
    // A nonzero process id marks the identity as already taken, so host and id are read once per
    // run.
    if (g_cms.process) return;
    char host[MAX_COMPUTERNAME_LENGTH + 1] = "";
    DWORD size = sizeof host;
    if (GetComputerNameA(host, &size)) g_cms.host = host;
    g_cms.process = GetCurrentProcessId();
    g_cms.process_running = ProcessRunning;
}

}  // namespace

CmsSession& CmsState() { return g_cms; }

// Both ends lose spaces, tabs, CR and LF, e.g. "  name \r\n" gives "name"; an empty or all-blank
// text gives an empty string.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool PrepareCms(CmsTarget& t) {
    t.project = CurrentProject();
    if (!t.project) {
        ShowError("No project defined");
        return false;
    }
    if (!TakeUser()) return false;
    TakeIdentity();
    std::string here = FsWorkingDirectory();
    // A project without a path falls back to the working directory; a configured CMS directory
    // that is relative is resolved against the working directory, not the project path.
    std::string base = t.project->project_path.empty() ? here : t.project->project_path;
    g_cms.cms_dir = t.project->cms_directory.empty() ? DefaultCmsDirectory(base)
                                                     : PathMadeAbsolute(t.project->cms_directory, here);
    g_cms.read_only_archives = t.project->file_options & kFileReadOnly;
    g_cms.replace_output = t.project->get_options & kGetReplace;
    // Output of an earlier command is dropped so it is not shown with this one.
    g_cms.output.clear();
    EditWindow* view = CurrentView();
    t.document = view ? view->cursor.doc : nullptr;
    // With no view or document the name is empty, so the target has no path and work_dir becomes
    // the directory chosen in RetargetCms.
    RetargetCms(t, t.document ? t.document->name : "");
    return true;
}

void RetargetCms(CmsTarget& t, const std::string& name) {
    // A relative name is resolved against the directory of the target's previous path, or against
    // the process working directory when it had none.
    std::string dir = t.path.empty() ? FsWorkingDirectory() : DirectoryPart(t.path);
    t.path = name.empty() ? std::string() : PathMadeAbsolute(name, dir);
    g_cms.work_dir = t.path.empty() ? dir : DirectoryPart(t.path);
    t.work_file = FileNamePart(t.path);
}

bool LookAtArchive(const CmsTarget& t, ArchiveInformation& info) {
    bool ok = ReadArchiveInformation(g_cms, t.work_file, info);
    // Whatever reading the archive added to the output is discarded, so only the returned
    // information is used.
    g_cms.output.clear();
    return ok;
}

void ShowCmsOutput() {
    if (g_app && g_app->output) {
        // Registers IgnoreLine as the output window's line callback, so double clicks on the CMS
        // lines that follow do nothing.
        SendMessageA(g_app->output, kOutSetCallback, 0, reinterpret_cast<LPARAM>(&IgnoreLine));
        SendMessageA(g_app->output, kOutClearExpand, 0, 0);
    }
    for (const std::string& line : g_cms.output) OutputAddLine(line.c_str());
    g_cms.output.clear();
}
