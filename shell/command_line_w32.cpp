/*
 * Opens the files named on the command line, taking each name as a wildcard pattern. An executable
 * goes to the debugger hook when one is set and is otherwise opened as a plain file.
 */
#include "shell/command_line_w32.h"
#include "shell/shell_hooks_w32.h"

#include <windows.h>

#include <string>

#include "shell/frame_w32.h"
#include "shell/report.h"

namespace {

std::string Unquoted(const std::string& name) {
    std::string n = name;
    if (!n.empty() && n.front() == '"') n.erase(0, 1);
    if (!n.empty() && n.back() == '"') n.pop_back();
    return n;
}

int OpenMatches(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    // -1 means the name is reported as bad. A 0 count, when every match is a directory or fails to
    // open, is not reported.
    if (search == INVALID_HANDLE_VALUE) return -1;
    size_t slash = pattern.find_last_of("\\/:");
    // cFileName holds only the name, so the pattern's folder part up to the last \, / or : is put
    // back: "src\*.c" finding "a.c" opens "src\a.c".
    std::string directory = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    int opened = 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (OpenNamedFile((directory + found.cFileName).c_str(), true)) ++opened;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return opened;
}

}  // namespace

int OpenCommandLineFiles(const CommandLineFiles& files) {
    int opened = 0;
    for (const std::string& name : files.names) {
        std::string pattern = Unquoted(name);
        // Patterns of MAX_PATH characters or more are reported as bad without a search.
        int n = pattern.size() < MAX_PATH ? OpenMatches(pattern) : -1;
        if (n < 0) BadFileName(name.c_str());
        else opened += n;
    }
    if (!files.executable.empty()) {
        if (g_shell_hooks.debug_program) g_shell_hooks.debug_program(Unquoted(files.executable).c_str(), files.executable_args.c_str());
        else OpenNamedFile(Unquoted(files.executable).c_str(), true);
    }
    // The count covers pattern matches only, not the executable.
    return opened;
}
