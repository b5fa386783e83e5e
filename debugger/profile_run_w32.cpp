// The end of a profiling run: the report "profile.info" written beside the program (or
// in its debugging directory) and opened in an editor window.
#include <windows.h>

#include <ctime>
#include <string>

#include "debugger/debug_engine_w32.h"
#include "debugger/debug_views_w32.h"
#include "debugger/profile_report.h"
#include "editor/edit_window_w32.h"
#include "shell/report.h"

namespace {

std::string Now() {
    time_t now = time(nullptr);
    char text[64] = "";
    strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", localtime(&now));
    return text;
}

std::string ReportDirectory(const DebugStart& start) {
    if (!start.directory.empty()) return start.directory;
    size_t slash = start.program.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : start.program.substr(0, slash);
}

}  // namespace

void FinishProfile(const DebugSession& s, const DebugStart& start, uint32_t stops) {
    std::string text;
    if (!BuildProfileReport(s.image, {s.command_line, Now(), stops}, &text)) {
        ShowError(kNoProfileInformation);
        return;
    }
    std::string path = ReportDirectory(start) + "\\" + kProfileFileName, error;
    if (!WriteProfileReport(path, text, &error)) {
        ShowError((path + ": " + error).c_str());
        return;
    }
    OpenEditorWindow(path.c_str(), false);
}
