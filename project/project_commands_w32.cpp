/*
 * Implements the Windows project menu commands and binds them to their command ids. Most commands
 * first check their preconditions: a current project, a make definition, or no build in progress;
 * a failed check is reported and ends the command. Project state lives in g_project,
 * g_config.projects and the store. The process working directory is also shared state, which
 * NewCommand sets and several path resolutions depend on. The build commands end in StartBuild,
 * and ExecuteProgram starts the built program without waiting for it, through a batch file for
 * console programs.
 */
#include "project/project_commands_w32.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>

#include "build/build_run_w32.h"
#include "build/build_state.h"
#include "build/compile_file_w32.h"
#include "build/makefile_host_w32.h"
#include "config/store.h"
#include "config/config_sheet_w32.h"
#include "project/current_project.h"
#include "project/document_listing_w32.h"
#include "project/file_info_dialog_w32.h"
#include "project/file_list_dialog_w32.h"
#include "project/file_processors.h"
#include "project/file_system.h"
#include "project/prj_file.h"
#include "project/project_dialogs_w32.h"
#include "project/project_forms_w32.h"
#include "project/project_window_w32.h"
#include "project/project_session_w32.h"
#include "project/wizard.h"
#include "shell/app_state_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "shell/close_dialog_w32.h"
#include "shell/settings_w32.h"
#include "shell/shell_hooks_w32.h"

namespace {

// Lists the project section names; a store that cannot be opened yields an empty list.
std::vector<std::string> ProjectNames() {
    std::vector<std::string> names;
    if (OpenStore("Morla", true)) {
        names = ProjectSectionNames();
        CloseStore();
    }
    return names;
}

// The project list under a title that says what the choice is for.
bool ChooseProject(const char* title, const char* button, std::string& name) {
    std::vector<std::string> names = ProjectNames();
    if (names.empty()) {
        ShowError("No project defined");
        return false;
    }
    return ChooseFromList(title, button, names, name);
}

// p is set even when the check fails, so the caller also sees a project that lacks make.
bool NeedsProjectWithMake(Project*& p) {
    p = CurrentProject();
    if (!p) {
        ShowError("No project defined");
        return false;
    }
    if (!p->has_make) {
        ShowError("Make parameters not defined");
        return false;
    }
    return true;
}

bool RefusedWhileBusy() {
    // A non-null text means a build is running and is shown as the reason for refusing.
    if (const char* busy = BuildBusyText()) {
        ShowError(busy);
        return true;
    }
    return false;
}

void OpenCommand() {
    std::string name;
    if (!RefusedWhileBusy() && ChooseProject("Open a project", "&Open", name)) OpenProjectNamed(name);
}

// Runs wizard.exe visibly, waits, and takes the files of its result file into the project.
// False when it yields no files.
bool RunWizard(Project& p) {
    std::string result = PathJoin(FsWorkingDirectory(), "wizard.tmp");
    // The frame window handle reaches the wizard as a number, 0 when there is no application.
    unsigned frame = g_app ? static_cast<unsigned>(reinterpret_cast<uintptr_t>(g_app->frame)) : 0;
    std::string command = PathJoin(PathJoin(CurrentEnvironment().compiler_root, "bin"), WizardCommandLine(frame, p, result));
    int code = RunAndWait(command, SW_SHOW);
    std::string text;
    bool read = FsReadFile(result, text);
    // The result file is deleted whether or not it was read, so a stale one cannot be picked up
    // next time.
    FsDeleteFile(result);
    // Only an exit code above 0 counts as success.
    return code > 0 && read && ApplyWizardResult(text, p);
}

bool AskNewProjectName(std::string& name) {
    while (true) {
        if (!AskText("Project name?", "Enter the new project name", name) || name.empty()) return false;
        // The name is cut to 199 characters before the duplicate check; the loop asks again until
        // the name is unused, or until the user cancels or enters nothing.
        name = name.substr(0, 199);
        auto& list = g_config.projects;
        if (std::none_of(list.begin(), list.end(), [&](const std::string& n) { return SameTextNoCase(n, name); }))
            return true;
        ShowError(FormatText("This name ('%s') is already used as a project name", name.c_str()));
    }
}

// Opens the new project's files, asking first when there are many.
void OpenNewProjectFiles(const Project& p) {
    // More than 45 files need confirmation, and declining opens none.
    if (p.files.size() > 45 && !Ask(FormatText("Open %d files?", static_cast<int>(p.files.size())))) return;
    if (!g_shell_hooks.open_file) return;
    // Names are upper-cased, so a last part containing ".RC" is skipped; paths resolve against the
    // working directory, which NewCommand has set to the project path.
    for (const std::string& f : p.files)
        if (PathLastPart(f).find(".RC") == std::string::npos)
            g_shell_hooks.open_file(UpperText(PathMadeAbsolute(f, FsWorkingDirectory())).c_str(), false);
}

void NewCommand() {
    if (RefusedWhileBusy() || !AskToSaveModifiedDocuments()) return;
    std::string name;
    Project p;
    if (!AskNewProjectName(name) || !DefineNewProject(name, p)) return;
    // The old project is closed, or, when there is none, the configuration is saved and all
    // documents closed; a refusal stops the command before the new project is adopted.
    if (CurrentProject()) {
        if (!CloseCurrentProject(true)) return;
    } else {
        if (g_shell_hooks.save_configuration) g_shell_hooks.save_configuration();
        if (g_shell_hooks.close_all_documents && !g_shell_hooks.close_all_documents()) return;
    }
    FsChangeDirectory(p.project_path);  // only now: the old project was closed where it was
    bool wizard = !IsLibrary(p) && Ask("Do you want to use the wizard to generate the application skeleton?");
    bool files = wizard ? RunWizard(p) : EditProjectFiles(p);
    if (!files && !Ask("No files selected\nContinue with empty project?")) return;
    // kDebugInfo is set whatever the wizard or the file editor chose.
    p.compiler_flags |= kDebugInfo;
    if (!DefaultMakeDefinition(p, CurrentEnvironment()) || !NewProjectConfiguration(p) || !AdoptNewProject(p)) return;
    // From here on g_project, the adopted copy, is used instead of the local p.
    OpenNewProjectFiles(g_project);
    if (GenerateMakefile(g_project, CurrentEnvironment(), Win32MakefileHost())) {
        // Only the file-list group is saved, and only after the makefile was generated.
        SaveProject(g_project, 1);
        ShowStatus("Makefile generation successful");
    }
}

void CloseCommand() {
    Project* p = CurrentProject();
    if (!p) {
        ShowError("No project defined");
        return;
    }
    if (!RefusedWhileBusy() && Ask(FormatText("%s %s?", "Close", p->name.c_str()))) CloseCurrentProject(true);
}

void EraseCommand() {
    std::string name;
    if (RefusedWhileBusy() || !ChooseProject("Erase a project", "Erase", name)) return;
    if (!Ask(FormatText("%s %s", "Erase", name.c_str()))) return;
    // An erased current project is closed first; if closing is refused, nothing is deleted.
    if (CurrentProject() && SameTextNoCase(g_project.name, name) && !CloseCurrentProject(false)) return;
    if (!DeleteSection(name.c_str())) return;
    auto& list = g_config.projects;
    for (size_t i = 0; i < list.size(); ++i)
        if (SameTextNoCase(list[i], name)) list.erase(list.begin() + static_cast<long>(i--));
}

void ExportCommand() {
    std::string name;
    if (ChooseProject("Export a project", "Export", name)) {
        // Saves the current project first so the export sees its latest settings; this name
        // compare is case-sensitive.
        if (CurrentProject() && g_project.name == name) SaveCurrentProjectConfiguration();
        ExportProject(name, FsWorkingDirectory());
    }
}

void ImportCommand() {
    if (RefusedWhileBusy()) return;
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_app ? g_app->frame : nullptr;
    // The filter is description and pattern pairs, each nul-terminated, with the list closed by
    // the literal's own terminating nul.
    ofn.lpstrFilter = "Project files\0*.prj\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = "Import a project file";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!GetOpenFileNameA(&ofn)) return;
    std::string location = FsWorkingDirectory();
    std::string prompt = FormatText("Enter new path for project %s", PathLastPart(file).c_str());
    // Cancelling or entering an empty location ends the import.
    if (!AskText("Import a project file", prompt.c_str(), location) || location.empty()) return;
    if (ImportProjectFile(file, location)) {
        std::string bytes;
        PrjFile prj;
        // The file is read again only to learn the project name; ParsePrjFile reports its own
        // errors.
        FsReadFile(file, bytes);
        if (ParsePrjFile(bytes, file, prj)) OpenProjectNamed(prj.name);
    }
}

void LinkCommand() {
    Project* p;
    if (RefusedWhileBusy() || !NeedsProjectWithMake(p)) return;
    if (p->exe.empty()) {
        ShowError("Executable name not defined\nChange this in the linker options.");
        return;
    }
    // An exe name without a backslash is taken relative to the make directory.
    std::string out = p->exe.find('\\') == std::string::npos ? PathJoin(p->make.make_dir, p->exe) : p->exe;
    // Deleting the old output makes the build relink it; a missing file is ignored, and only
    // access denied stops the command.
    if (!DeleteFileA(out.c_str()) && GetLastError() == ERROR_ACCESS_DENIED) {
        ShowError(FormatText("Impossible to erase %s", out.c_str()));
        return;
    }
    StartBuild();
}

void RebuildCommand() {
    Project* p;
    if (RefusedWhileBusy() || !NeedsProjectWithMake(p)) return;
    if (p->object_files.empty() && p->files.empty()) {
        ShowError("No object files defined in this project");
        return;
    }
    if (p->object_files.empty())
        for (const std::string& f : p->files) {
            // Object names come from the lower-cased last part with its extension replaced:
            // "C:\SRC\MAIN.C" gives "main.obj".
            std::string last = LowerText(PathLastPart(f));
            size_t dot = last.rfind('.');
            // Names without an extension and .obj files themselves are skipped.
            if (dot == std::string::npos || last.substr(dot) == ".obj") continue;
            std::string obj = last.substr(0, dot) + ".obj";
            // Duplicates are dropped, and the list stays in object_files for later rebuilds.
            if (std::find(p->object_files.begin(), p->object_files.end(), obj) == p->object_files.end())
                p->object_files.push_back(obj);
        }
    int deleted = 0;
    bool told = false;
    for (const std::string& obj : p->object_files) {
        std::string path = PathJoin(p->make.make_dir, obj);
        if (DeleteFileA(path.c_str())) {
            ++deleted;
        } else if (GetLastError() == ERROR_ACCESS_DENIED && !told) {
            told = true;
            ShowError(FormatText("Impossible to delete %s", path.c_str()));
        }
    }
    if (deleted) ShowStatus(FormatText("%d object files deleted", deleted));
    StartBuild();
}

void ExecuteCommand() { ExecuteProgram(false); }

// Opens every file of the project, found against its sources directory.
void OpenAllFilesCommand() {
    Project* p = CurrentProject();
    if (!p) {
        ShowError("No project defined");
        return;
    }
    std::string dir = p->sources_dir.empty() ? FsWorkingDirectory() : p->sources_dir;
    std::vector<std::string> files = p->files;  // opening may change the project's view of them
    if (g_shell_hooks.open_file)
        for (const std::string& f : files) g_shell_hooks.open_file(PathMadeAbsolute(f, dir).c_str(), false);
}

}  // namespace

void ExecuteProgram(bool dump) {
    Project* p = CurrentProject();
    if (!p) {
        ShowError("No project defined");
        return;
    }
    // Nothing runs unless TargetIsUpToDate approves.
    if (!TargetIsUpToDate()) return;
    std::string program = ProgramPath(*p), saved = FsWorkingDirectory();
    // Changes into dbg_dir only when it differs from the current directory; moved records whether
    // saved must be restored at the end.
    bool moved = !p->dbg_dir.empty() && !SameTextNoCase(p->dbg_dir, saved) && FsChangeDirectory(p->dbg_dir);
    // In dump mode windump.exe is run on the exe name, without the debugger arguments.
    std::string command = dump ? "windump.exe " + p->exe : program + " " + p->debugger_arguments;
    if (IsConsole(*p) && !dump) {
        // A batch file that cannot be opened for writing is taken as held by a previous run; the
        // command is then cleared and nothing starts.
        FILE* f = std::fopen(kConsoleBatchFile, "wb");
        if (!f) {
            ShowError("Last run is still active. Please close it first");
        } else {
            std::string text = ConsoleBatchText(command);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
            command = std::string("cmd /c ") + kConsoleBatchFile;
        }
        if (!f) command.clear();
    }
    if (!command.empty()) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_SHOW;
        PROCESS_INFORMATION pi{};
        // CreateProcessA takes the command line as a writable char buffer, so a nul-terminated
        // copy is passed.
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &si, &pi)) {
            // Both handles are closed at once: the program runs on in its own console and is not
            // waited for.
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        } else {
            ShowError(FormatText("Impossible to execute '%s'", command.c_str()));
        }
    }
    if (moved) FsChangeDirectory(saved);
}

void InstallProjectCommands() {
    // Each command id is bound to its handler; the last seven handlers are defined outside this
    // file.
    SetCommandHandler(kCmdProjectOpen, OpenCommand);
    SetCommandHandler(kCmdProjectCreate, NewCommand);
    SetCommandHandler(kCmdProjectClose, CloseCommand);
    SetCommandHandler(kCmdProjectErase, EraseCommand);
    SetCommandHandler(kCmdProjectExport, ExportCommand);
    SetCommandHandler(kCmdProjectImport, ImportCommand);
    SetCommandHandler(kCmdGenerateMakefile, GenerateMakefileCommand);
    SetCommandHandler(kCmdRebuildAll, RebuildCommand);
    SetCommandHandler(kCmdLink, LinkCommand);
    SetCommandHandler(kCmdExecuteProject, ExecuteCommand);
    SetCommandHandler(kCmdCompileFile, CompileActiveFile);
    SetCommandHandler(kCmdProjectFiles, ProjectFilesCommand);
    SetCommandHandler(kCmdProjectParameters, ProjectParametersCommand);
    SetCommandHandler(kCmdFileProperties, FileInformationCommand);
    SetCommandHandler(kCmdProjectOutline, ProjectWindowCommand);
    SetCommandHandler(kCmdDocumentListing, DocumentListingCommand);
    SetCommandHandler(kCmdProjectOpenAll, OpenAllFilesCommand);
}
