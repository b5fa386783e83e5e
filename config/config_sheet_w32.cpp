// Command 1119: the property sheet "Configuration of Morla" with every page in its fixed
// order, and the smaller sheet "Compiler system configuration" of a new project. Closing an
// accepted sheet saves the configuration when saving is on and offers to rebuild the
// Makefile when the project changed.
#include "config/config_sheet_w32.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "config/config_pages_w32.h"
#include "project/current_project.h"
#include "project/project_session_w32.h"
#include "shell/app_state_w32.h"
#include "shell/command_ids.h"
#include "shell/dialog_template_w32.h"
#include "shell/dispatch.h"
#include "shell/program_commands_w32.h"
#include "shell/report.h"
#include "shell/resource_editor_w32.h"
#include "shell/settings_w32.h"

namespace {

constexpr WORD kResourceFilesTemplate = 145;

PROPSHEETPAGEA PageOf(const SheetPage& page) {
    PROPSHEETPAGEA p{};
    p.dwSize = sizeof p;
    p.dwFlags = PSP_DLGINDIRECT;
    p.hInstance = g_app->instance;
    p.pResource = page.dialog;
    p.pfnDlgProc = page.proc;
    return p;
}

DialogTemplate ResourceFilesTemplate() {
    DialogTemplate d("Resource files", 280, 196);
    d.Label(7, 8, 266, 9, "Files of the resource editor");
    return d;
}

// The resource editor's own page: its template when its library carries one.
void AddResourceFilesPage(std::vector<PROPSHEETPAGEA>& pages) {
    DLGPROC proc = ResourceFilesPageProc();
    if (!proc || !ResourceEditorWindow()) return;
    HMODULE library = GetModuleHandleA("mresdll.dll");
    if (library && FindResourceA(library, MAKEINTRESOURCEA(kResourceFilesTemplate), MAKEINTRESOURCEA(5))) {
        PROPSHEETPAGEA p{};
        p.dwSize = sizeof p;
        p.hInstance = library;
        p.pszTemplate = MAKEINTRESOURCEA(kResourceFilesTemplate);
        p.pfnDlgProc = proc;
        pages.push_back(p);
        return;
    }
    pages.push_back(PageOf(KeptPage<ResourceFilesTemplate>(proc)));
}

std::vector<PROPSHEETPAGEA> ConfigurationPages() {
    std::vector<PROPSHEETPAGEA> pages;
    for (SheetPage page : {GeneralSheetPage(), ProjectSheetPage(), HelpSheetPage(), VersionsSheetPage(),
                           CompilerSheetPage(), MacroSheetPage(), DebuggerSheetPage(), LinkerSheetPage(),
                           LanguageSheetPage(), WorkspaceSheetPage()})
        pages.push_back(PageOf(page));
    AddResourceFilesPage(pages);
    pages.push_back(PageOf(UtilitiesSheetPage()));
    if (ProjectUsesEiffel()) pages.push_back(PageOf(EiffelSheetPage()));
    if (ProjectUsesFortran()) pages.push_back(PageOf(FortranSheetPage()));
    return pages;
}

bool RunSheet(const char* caption, const std::vector<PROPSHEETPAGEA>& pages) {
    PROPSHEETHEADERA sheet{};
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    sheet.hwndParent = g_app->frame;
    sheet.hInstance = g_app->instance;
    sheet.pszCaption = caption;
    sheet.nPages = static_cast<UINT>(pages.size());
    sheet.ppsp = pages.data();
    ClearSheetApplied();
    return PropertySheetA(&sheet) > 0 && SheetApplied();
}

// Saving when saving is on, then the question about the Makefile; the project's changed
// mark is cleared either way.
void CloseSheet(bool accepted) {
    Project* p = CurrentProject();
    bool project_changed = p && p->settings_changed;
    if (p) p->settings_changed = 0;
    if (!accepted) return;
    UpdateDocumentationHelpItem();
    if (g_app->save_configuration) {
        if (p && g_project_open) SaveCurrentProjectConfiguration();
        else SaveProgramConfiguration();
    }
    if (project_changed && Ask("Project has changed. Rebuild the makefile?"))
        PostMessageA(g_app->frame, kMsgDispatch, kCmdGenerateMakefile, 0);
}

void ConfigurationCommand() { CloseSheet(RunSheet("Configuration of Morla", ConfigurationPages())); }

}  // namespace

bool NewProjectConfiguration(Project& project) {
    SetSheetProject(&project);
    std::vector<PROPSHEETPAGEA> pages;
    for (SheetPage page : {NewProjectCompilerPage(), NewProjectLinkerPage(), NewProjectDebuggerPage()})
        pages.push_back(PageOf(page));
    bool accepted = RunSheet("Compiler system configuration", pages);
    SetSheetProject(nullptr);
    project.settings_changed = 0;
    return accepted;
}

void InstallConfigurationSheet() { SetCommandHandler(kCmdConfiguration, ConfigurationCommand); }
