/*
 * Fills in a project's make definition and paths when they are missing, taking defaults from a
 * ProjectEnvironment. EnsureMakeDirectory finds or creates an output directory below the sources
 * directory. DefaultMakeDefinition builds on that directory to set the make program, debug info,
 * entry point, error file, includes and target name. CheckProjectPaths only fills gaps in a
 * project that is already loaded. On failure, has_make is false and an error is shown.
 */
#include "project/project_defaults.h"

#include "project/file_system.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// No output directory: the project is left without a make definition, never with one
// whose MakeDir is empty.
bool NoProjectSubdirectory(Project& p) {
    ShowError(FormatText("Impossible to create a project subdir in\n%s", p.sources_dir.c_str()));
    p.has_make = false;
    p.make = MakeDefinition{};
    return false;
}

}  // namespace

bool EnsureMakeDirectory(Project& p, const ProjectEnvironment& env) {
    if (p.sources_dir.empty()) p.sources_dir = env.current_dir;
    // An existing make_dir is kept without checking the disk; the assignment yields true.
    if (!p.make.make_dir.empty()) return p.has_make = true;
    std::string first = PathJoin(p.sources_dir, "rmc"), candidate = first;
    // Up to nine names are tried: "rmc", then "rmc1" to "rmc8". When "rmc8" also exists, n is 9
    // and the search gives up.
    for (int n = 1; FsIsDirectory(candidate); ++n) {
        if (n > 8) return NoProjectSubdirectory(p);
        candidate = first + std::to_string(n);
    }
    if (!FsMakeDirectory(candidate)) return NoProjectSubdirectory(p);
    p.has_make = true;
    p.make.make_dir = candidate;
    // Only a numbered fallback is announced, since its name differs from the usual one.
    if (candidate != first) Inform(FormatText("Project directory is:\n%s", candidate.c_str()));
    return true;
}

void DefaultErrorFile(Project& p) {
    // Without a make directory the error file goes to the current directory, named after the last
    // part of the project name plus ".err".
    const std::string& dir = p.has_make && !p.make.make_dir.empty() ? p.make.make_dir : std::string(".");
    p.error_file = PathJoin(dir, PathLastPart(p.name) + ".err");
}

bool DefaultMakeDefinition(Project& p, const ProjectEnvironment& env) {
    // The make directory must exist first, because dbg_dir and the error file are taken from it
    // below.
    if (!EnsureMakeDirectory(p, env)) return false;
    p.make.make_name = PathJoin(env.compiler_root, "bin\\make.exe");
    p.make.make_args.clear();
    p.compiler_flags |= kDebugInfo;
    if (IsDll(p)) p.entry_point = "LibMain";
    p.dbg_dir = p.make.make_dir;
    // Reset only after EnsureMakeDirectory has used the old sources_dir to place the output
    // directory.
    p.sources_dir = env.current_dir;
    DefaultErrorFile(p);
    p.includes = env.include_path;
    p.exe = p.name + TargetExtension(p);
    // The debugger target is set only when the target name contains ".exe".
    if (p.exe.find(".exe") != std::string::npos) p.dbg_exe_name = p.exe;
    p.debugger_arguments.clear();
    return true;
}

void CheckProjectPaths(Project& p, const ProjectEnvironment& env) {
    if (p.includes.empty()) p.includes = PathJoin(env.compiler_root, "include");
    if (p.sources_dir.empty()) p.sources_dir = p.project_path;
    if (p.error_file.empty()) DefaultErrorFile(p);
    // Compared without case, so any spelling of the compiler's bin directory is warned about.
    if (SameTextNoCase(p.sources_dir, PathJoin(env.compiler_root, "bin")))
        Inform(FormatText("Warning:\nPlease do not use %s to put your sources", p.sources_dir.c_str()));
}
