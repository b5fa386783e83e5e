// The "General" page of the configuration sheet: editor options, the compiler path, the
// current directory, the tab size and the scroll mode, applied in their fixed order.
#include <windows.h>

#include <string>

#include "config/config_sheet.h"
#include "config/config_pages_w32.h"
#include "config/sheet_page_w32.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "project/dialog_fields_w32.h"
#include "shell/app_state_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/editor_font_w32.h"
#include "shell/files_toolbar_w32.h"
#include "shell/format_buffer.h"
#include "shell/settings_w32.h"

namespace {

// CheckRadioButton in Fill takes the range kNormal to kVerySmooth, so these three ids must stay
// consecutive.
enum : WORD {
    kBackups = 101, kCheckSyntax, kIndent, kSmallFonts, kSaveBeforeBuild, kTestTarget, kToolbar, kSaveAtExit,
    kNormal, kSmooth, kVerySmooth, kCompilerPath, kCurrentDir, kTabSize, kSystem, kOpenWindows,
};

struct ScrollChoice {
    WORD id;
    int sub_scroll;
};
// Fill takes the last choice whose step is at most the stored value. For example, 6 selects
// Smooth, because 6 ≥ 1 and 6 ≥ 4 but 6 < 10.
constexpr ScrollChoice kScrollChoices[] = {{kNormal, 1}, {kSmooth, 4}, {kVerySmooth, 10}};

struct FlagBox {
    WORD id;
    bool GeneralPage::*field;
};
// Member pointers let Fill and Apply move each check box to and from its GeneralPage field in one
// loop. A new box needs a row here and a control in GeneralTemplate.
constexpr FlagBox kFlagBoxes[] = {
    {kBackups, &GeneralPage::backups},           {kCheckSyntax, &GeneralPage::check_syntax},
    {kIndent, &GeneralPage::indent},             {kSmallFonts, &GeneralPage::small_output_fonts},
    {kSaveBeforeBuild, &GeneralPage::save_before_build}, {kTestTarget, &GeneralPage::test_target},
    {kToolbar, &GeneralPage::files_toolbar},     {kSaveAtExit, &GeneralPage::save_at_exit},
};

// Collects the settings kept outside g_config: the save flag, whether the files toolbar is shown,
// and the process's current directory. If GetCurrentDirectoryA fails, the directory text stays
// empty.
SessionSettings CurrentSession() {
    SessionSettings s;
    s.save_at_exit = g_app->save_configuration;
    s.files_toolbar = FilesToolbarShown();
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    s.current_dir = directory;
    return s;
}

std::string SystemText() {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    GetVersionExA(&v);
    // Only the low 16 bits of the build number are shown.
    return FormatText("Windows %d.%d\nBuild: %d\n%s", static_cast<int>(v.dwMajorVersion),
                      static_cast<int>(v.dwMinorVersion), static_cast<int>(v.dwBuildNumber & 0xFFFF), v.szCSDVersion);
}

int OpenWindowCount() {
    int count = 0;
    // Counts the editor views by following their next links.
    for (EditWindow* v = FirstView(); v; v = v->next) ++count;
    return count;
}

void Fill(HWND page) {
    GeneralPage p = FillGeneralPage(g_config, CurrentSession());
    for (const FlagBox& box : kFlagBoxes) SetChecked(page, box.id, p.*box.field);
    WORD scroll = kNormal;
    for (const ScrollChoice& c : kScrollChoices)
        if (p.sub_scroll >= c.sub_scroll) scroll = c.id;
    CheckRadioButton(page, kNormal, kVerySmooth, scroll);
    SetItemText(page, kCompilerPath, p.compiler_path);
    SetItemText(page, kCurrentDir, p.current_dir);
    SetItemText(page, kTabSize, p.tab_size);
    SetItemText(page, kSystem, SystemText());
    SetItemText(page, kOpenWindows, FormatText("Open windows: %d", OpenWindowCount()));
}

// Puts in force what the accepted page changed in the program's windows.
void TakeEffect(const GeneralChanges& changes, const SessionSettings& session) {
    // Only the changes that were reported are redone. The save flag, the editor flags and the view
    // settings are set every time.
    if (changes.directory_changed) SetCurrentDirectoryA(session.current_dir.c_str());
    if (changes.compiler_root_changed) g_app->compiler_root = g_config.compiler_root;
    g_app->save_configuration = session.save_at_exit;
    if (changes.toolbar_changed) ShowFilesToolbar(session.files_toolbar);
    g_editor_flags = static_cast<uint32_t>(g_config.editor_flags);
    if (changes.small_fonts_changed) UpdateOutputListFont();
    ApplyViewSettings();
}

bool Apply(HWND page, int& refused_field) {
    GeneralPage p;
    // If no scroll button is checked, p.sub_scroll keeps the default from GeneralPage.
    for (const FlagBox& box : kFlagBoxes) p.*box.field = Checked(page, box.id);
    for (const ScrollChoice& c : kScrollChoices)
        if (Checked(page, c.id)) p.sub_scroll = c.sub_scroll;
    p.compiler_path = ItemText(page, kCompilerPath);
    p.current_dir = ItemText(page, kCurrentDir);
    p.tab_size = ItemText(page, kTabSize);
    // TakeEffect later reads its directory, toolbar and save choice from this session, after
    // ApplyGeneralPage has seen it.
    SessionSettings session = CurrentSession();
    GeneralChanges changes = ApplyGeneralPage(p, g_config, session);
    // A refusal names the edit field for AnswerApply, and nothing takes effect.
    if (changes.refused == GeneralRefusal::CurrentDirectory) refused_field = kCurrentDir;
    if (changes.refused == GeneralRefusal::CompilerPath) refused_field = kCompilerPath;
    if (changes.refused != GeneralRefusal::None) return false;
    TakeEffect(changes, session);
    return true;
}

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        Fill(page);
        return TRUE;
    }
    // On PSN_APPLY, AnswerApply receives the refused field id, or 0 when the page was accepted.
    if (SheetNotification(message, lparam) == static_cast<UINT>(PSN_APPLY)) {
        int field = 0;
        bool accepted = Apply(page, field);
        return AnswerApply(page, accepted, field);
    }
    return FALSE;
}

DialogTemplate& GeneralTemplate() {
    // The template is built once in a function-local static, so the pointer from Get() stays valid
    // each time a sheet runs.
    static DialogTemplate t = [] {
        DialogTemplate d("General", 280, 196);
        d.Check(7, 6, 150, 10, kBackups, "&Generate backups(.~xx)");
        d.Check(7, 18, 150, 10, kCheckSyntax, "&Check syntax when saving");
        d.Check(7, 30, 150, 10, kIndent, "&Indent automatically");
        d.Check(7, 42, 150, 10, kSmallFonts, "Use small fonts in output window");
        d.Check(7, 54, 170, 10, kSaveBeforeBuild, "Save files automatically before a build");
        d.Check(7, 66, 200, 10, kTestTarget, "Test if target is up to date before executing debugging");
        d.Check(7, 78, 150, 10, kToolbar, "Show &open files toolbar");
        d.Check(7, 90, 200, 10, kSaveAtExit, "&Save editor settings configuration at exit");
        // The group box has no control id of its own (0xFFFF).
        d.Item(BS_GROUPBOX, 190, 4, 84, 50, 0xFFFF, kButtonClass, "Scrolling");
        // WS_GROUP starts the radio group at Normal, and the next two buttons join it.
        d.Item(BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 196, 15, 70, 10, kNormal, kButtonClass, "&Normal");
        d.Item(BS_AUTORADIOBUTTON, 196, 27, 70, 10, kSmooth, kButtonClass, "S&mooth");
        d.Item(BS_AUTORADIOBUTTON, 196, 39, 70, 10, kVerySmooth, kButtonClass, "&Very smooth");
        d.Label(7, 108, 70, 9, "Compiler path");
        d.Edit(80, 106, 193, 13, kCompilerPath);
        d.Label(7, 124, 70, 9, "Current directory");
        d.Edit(80, 122, 193, 13, kCurrentDir);
        d.Label(7, 140, 70, 9, "Tab size");
        d.Edit(80, 138, 30, 13, kTabSize);
        // Both labels start empty, and Fill writes the system text and the window count into them.
        d.Label(7, 158, 150, 30, "", kSystem);
        d.Label(170, 158, 100, 9, "", kOpenWindows);
        return d;
    }();
    return t;
}

}  // namespace

SheetPage GeneralSheetPage() { return {GeneralTemplate().Get(), GeneralPageProc}; }
