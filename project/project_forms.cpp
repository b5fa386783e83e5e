/*
 * Checks the new-project form and the make page, and applies them to a Project.
 * ApplyNewProjectForm validates the name, path and type, and trims trailing backslashes from the
 * path beyond a root such as "C:\". It then resolves the output directory and creates the path,
 * output and CMS directories in that order before filling the project. ApplyMakePage checks the
 * make program and both directories before it writes anything, so a failure leaves the project
 * untouched. The two helpers report each failure through ShowError.
 */
#include "project/project_forms.h"

#include "project/file_system.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

bool MakeDirectory(const std::string& dir) {
    // A directory that already exists is accepted and not recreated.
    if (FsIsDirectory(dir) || FsMakeDirectory(dir)) return true;
    ShowError(FormatText("Creation of %s impossible", dir.c_str()));
    return false;
}

bool DirectoryExists(const std::string& dir) {
    if (FsIsDirectory(dir)) return true;
    ShowError(FormatText("Directory %s doesn't exist", dir.c_str()));
    return false;
}

}  // namespace

bool CheckNewProjectName(const std::string& name, const std::vector<std::string>& projects) {
    // Duplicates are compared without case, and they are reported before the general name rules
    // run.
    for (const std::string& n : projects)
        if (SameTextNoCase(n, name)) {
            ShowError(FormatText("A project with name \"%s\" is already defined", name.c_str()));
            return false;
        }
    return CheckProjectName(name);
}

// An empty path gives an empty output directory rather than one joined to "rmc".
std::string OutputDirectoryFor(const std::string& path) { return path.empty() ? path : PathJoin(path, "rmc"); }

bool ApplyNewProjectForm(NewProjectForm& f, const std::vector<std::string>& projects, const std::string& user,
                         Project& p) {
    if (f.name.empty()) {
        ShowError("Empty project file?");
        return false;
    }
    if (f.path.empty()) {
        ShowError("You have to give a project path!");
        return false;
    }
    if (!CheckNewProjectName(f.name, projects)) return false;
    // The type must be exactly one of the four type bits; a combination or 0 is rejected.
    if (f.type != kWindowsApp && f.type != kConsoleApp && f.type != kDll && f.type != kStaticLibrary) {
        ShowError("Choose the type of the project");
        return false;
    }
    while (f.path.size() > 3 && f.path.back() == '\\') f.path.pop_back();
    // The working directory is left as it is: the old project still has to be closed in
    // it. A relative output directory lies below the path.
    f.output_dir = f.output_dir.empty() ? OutputDirectoryFor(f.path) : PathMadeAbsolute(f.output_dir, f.path);
    // Declining here returns false before any directory is created.
    if (FsIsDirectory(f.output_dir) && !Ask(FormatText("Directory %s exists. Use it anyway?", f.output_dir.c_str())))
        return false;
    // The output directory usually lies below the path, which must be there first.
    if (!MakeDirectory(f.path) || !MakeDirectory(f.output_dir)) return false;
    // Stays empty when CMS is off, which clears any earlier cms_directory.
    std::string cms;
    if (f.use_cms) {
        cms = PathJoin(f.path, "CMS");
        if (!MakeDirectory(cms)) return false;
    }
    p.name = f.name;
    p.project_path = f.path;
    p.sources_dir = f.path;
    p.has_make = true;
    p.make.make_dir = f.output_dir;
    // The whole flag word is replaced by the single type bit.
    p.compiler_flags = f.type;
    // Only the kUsesCms bit changes; every other project flag is kept.
    p.project_flags = (p.project_flags & ~kUsesCms) | (f.use_cms ? kUsesCms : 0u);
    p.cms_directory = cms;
    // Any earlier list of users is replaced by the current user alone.
    p.users = {user};
    return true;
}

MakePageForm MakePageOf(const Project& p) {
    return MakePageForm{p.make.make_name, p.make.make_dir, p.sources_dir, p.debugger_arguments};
}

const char* ProjectTypeText(const Project& p) {
    if (IsLibrary(p)) return "Library";
    if (IsDll(p)) return "Dll";
    return IsConsole(p) ? "Console application" : "Windows application";
}

bool ApplyMakePage(const MakePageForm& f, Project& p) {
    // The program is the first word: "nmake /f x.mak" gives "nmake". If that is not a file,
    // "nmake.EXE" is tried. A name such as "make.com" is never extended, because it contains '.'.
    std::string program = f.make_command.substr(0, f.make_command.find(' '));
    if (!FsIsFile(program)) {
        bool plain = program.find_first_of(";.") == std::string::npos;
        if (!plain || program.empty() || !FsIsFile(program + ".EXE")) {
            ShowError(FormatText("File %s not found!", program.c_str()));
            return false;
        }
    }
    // An empty make directory means the working directory, which is checked and stored in its
    // place.
    std::string make_dir = f.make_dir.empty() ? FsWorkingDirectory() : f.make_dir;
    if (!DirectoryExists(make_dir)) return false;
    if (!f.sources_dir.empty() && !DirectoryExists(f.sources_dir)) return false;
    p.has_make = true;
    // The make command and directory are stored in upper case; sources_dir is stored as typed and
    // may be empty.
    p.make.make_name = UpperText(f.make_command);
    p.make.make_dir = UpperText(make_dir);
    p.sources_dir = f.sources_dir;
    p.debugger_arguments = f.arguments;
    return true;
}
