// Commands 1184 and 1297 (what an executable is made of, and its size statistics), and the
// installation of the binary tools' commands.
#include <windows.h>

#include "project/dialog_fields_w32.h"
#include "project/project.h"
#include "shell/app_state_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "tools/binary_viewer_w32.h"
#include "tools/exe_report.h"
#include "tools/file_view_w32.h"
#include "tools/obj_xref_w32.h"
#include "tools/tool_window_w32.h"

namespace {

enum : WORD { kReportList = 101 };

// The lines travel to ReportProc through the dialog's LPARAM.
struct Report {
    std::vector<std::string> lines;
};

INT_PTR CALLBACK ReportProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    Report* r = DialogRecord<Report>(dialog, message, lparam);
    // A fixed font keeps the report's columns aligned, and FitListWidth sizes the horizontal
    // scroll to the widest line.
    if (message == WM_INITDIALOG) {
        HWND list = GetDlgItem(dialog, kReportList);
        HFONT font = ToolsFixedFont();
        SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        FillList(list, r->lines);
        FitListWidth(list, r->lines);
        return TRUE;
    }
    // OK and Cancel (including Esc) both close the report with IDOK.
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

// Asks for an executable and shows what `report` makes of it in a list titled by `title`.
void ReportOnExecutable(const char* title, bool (*report)(ByteRange, const std::string&, std::vector<std::string>*)) {
    std::string path = ChooseFileName(g_app ? g_app->frame : nullptr, title,
                                      "Executables (*.exe;*.dll)\0*.exe;*.dll\0All files (*.*)\0*.*\0");
    if (path.empty()) return;
    MappedFile file;
    if (!MapFileReadOnly(path.c_str(), &file)) {
        FileNotFound(path.c_str());
        return;
    }
    Report r;
    // The lower-case last part of the path is handed to the report and shown in the title.
    std::string name = LowerText(PathLastPart(path));
    bool ok = report(file.view, name, &r.lines);
    // The mapping is released before the dialog opens; the lines are std::string values the report
    // has already filled.
    UnmapFile(&file);
    // When the report returns false, nothing is shown here.
    if (!ok) return;
    DialogTemplate t(FormatText("%s: %s", title, name.c_str()), 420, 260);
    t.List(6, 6, 408, 230, kReportList, LBS_NOSEL | LBS_NOINTEGRALHEIGHT | WS_HSCROLL);
    t.Button(364, 241, 50, 14, IDOK, "OK", true);
    t.Run(ReportProc, reinterpret_cast<LPARAM>(&r));
}

void IdentifyCommand() { ReportOnExecutable("Components of an executable", IdentifyExecutable); }
void StatisticsCommand() { ReportOnExecutable("Executable statistics", ExecutableStatistics); }

}  // namespace

// Registers the four binary tool commands with their handlers in the dispatcher.
void InstallBinaryTools() {
    SetCommandHandler(kCmdObjXref, ObjXrefCommand);
    SetCommandHandler(kCmdBinaryEdit, BinaryEditCommand);
    SetCommandHandler(kCmdIdentifyExecutable, IdentifyCommand);
    SetCommandHandler(kCmdExecutableStats, StatisticsCommand);
}
