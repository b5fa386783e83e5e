// The pages of the configuration sheet that edit the current project: "Project" (the make
// definition and directories), "Compiler", "Linker" or "Librarian", "Debugger", "Small
// eiffel" and "Fortran". Without a current project they show so and change nothing.
#include <windows.h>

#include <string>

#include "analysis/language.h"
#include "config/config_pages_w32.h"
#include "config/sheet_page_w32.h"
#include "project/current_project.h"
#include "project/dialog_fields_w32.h"
#include "project/project_forms.h"
#include "project/project_pages.h"
#include "shell/dialog_template_w32.h"
#include "shell/settings_w32.h"

namespace {

// Also stands in for the make command when there is no project.
constexpr const char* kNoProject = "No project defined";
constexpr WORD kFirstBox = 201;  // check boxes and radio buttons from a FlagLabel table

// Numbered upward from 101, all below kFirstBox, so the fixed fields never share an id with the
// table-built boxes.
enum : WORD {
    kProjectName = 101, kProjectType, kMakeCommand, kMakeDir, kSourcesDir, kArguments,
    kDefines, kIncludes, kAlignment,
    kLibraries, kLinkerArgs, kOutputName, kEntryPoint, kNoDebugInfo, kMapFileBox,
    kDebugExe, kDebugArguments, kDebugDir,
    kEiffelOptions,
};

// Counts the entries before the entry with a null label, which ends every FlagLabel table.
int Count(const FlagLabel* table) {
    int n = 0;
    while (table[n].label) ++n;
    return n;
}

// One control per table entry, 12 dialog units apart, with ids from kFirstBox: the third entry
// sits at y + 24 with id 203. For radio buttons the first gets WS_GROUP, so they form one group.
void Boxes(DialogTemplate& d, const FlagLabel* table, short x, short y, short width, DWORD style = BS_AUTOCHECKBOX) {
    for (int i = 0; table[i].label; ++i)
        d.Item(style | WS_TABSTOP | (i == 0 && style == BS_AUTORADIOBUTTON ? WS_GROUP : 0), x,
               static_cast<short>(y + 12 * i), width, 10, static_cast<WORD>(kFirstBox + i), kButtonClass,
               table[i].label);
}

void FillBoxes(HWND page, const FlagLabel* table, uint32_t flags) {
    // A box is checked only when all of its entry's bits are set, so an entry with two bits needs
    // both.
    for (int i = 0; table[i].label; ++i) SetChecked(page, kFirstBox + i, (flags & table[i].bits) == table[i].bits);
}

// The union of the bits of the checked boxes; 0 when none is checked.
uint32_t CheckedBits(HWND page, const FlagLabel* table) {
    uint32_t bits = 0;
    for (int i = 0; table[i].label; ++i)
        if (Checked(page, kFirstBox + i)) bits |= table[i].bits;
    return bits;
}

// Greys the fields and boxes of a page shown without a project; the labels stay readable.
void DisableAll(HWND page) {
    // Visits only the page's direct children.
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char kind[16] = "";
        GetClassNameA(c, kind, sizeof kind);
        // A class name longer than the buffer is cut short, but it still differs from "Static", so
        // the control is disabled.
        if (lstrcmpiA(kind, "Static") != 0) EnableWindow(c, FALSE);
    }
}

// Only ever sets the project's changed mark; nothing here clears it.
void Changed(bool changed) {
    if (changed) NoteProjectChanged();
}

// Project: the make page's fields.
INT_PTR CALLBACK ProjectPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    Project* p = SheetProject();
    if (message == WM_INITDIALOG) {
        // Without a project every field is filled from this placeholder form, and the page is then
        // greyed.
        MakePageForm f = p ? MakePageOf(*p) : MakePageForm{kNoProject, "", "", ""};
        SetItemText(page, kProjectName, p ? p->name : kNoProject);
        SetItemText(page, kProjectType, p ? ProjectTypeText(*p) : "");
        SetItemText(page, kMakeCommand, f.make_command);
        SetItemText(page, kMakeDir, f.make_dir);
        SetItemText(page, kSourcesDir, f.sources_dir);
        SetItemText(page, kArguments, f.arguments);
        if (!p) DisableAll(page);
        return TRUE;
    }
    if (!IsApply(message, lparam)) return FALSE;
    // Without a project Apply is accepted, so the sheet can still close with OK.
    if (!p) return AnswerApply(page, true);
    MakePageForm f{ItemText(page, kMakeCommand), ItemText(page, kMakeDir), ItemText(page, kSourcesDir),
                   ItemText(page, kArguments)};
    MakePageForm before = MakePageOf(*p);
    // When nothing was edited, ApplyMakePage is not called and the project is not marked changed.
    bool same = f.make_command == before.make_command && f.make_dir == before.make_dir &&
                f.sources_dir == before.sources_dir && f.arguments == before.arguments;
    if (same) return AnswerApply(page, true);
    bool accepted = ApplyMakePage(f, *p);
    Changed(accepted);
    // If ApplyMakePage refuses, the sheet keeps this page and the make command field gets the
    // focus.
    return AnswerApply(page, accepted, kMakeCommand);
}

// Compiler: option boxes, alignment, defines and include directories.
INT_PTR CALLBACK CompilerPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    Project* p = SheetProject();
    HWND alignment = GetDlgItem(page, kAlignment);
    if (message == WM_INITDIALOG) {
        for (const FlagLabel* a = kAlignmentChoices; a->label; ++a)
            SendMessageA(alignment, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a->label));
        // Without a project the boxes show only kDebugInfo.
        uint32_t flags = p ? p->compiler_flags : kDebugInfo;
        FillBoxes(page, kCompilerPageFlags, flags);
        int chosen = 0;
        // Entry 0 is the default choice and is never tested; among the later entries, the last one
        // whose bits are set wins.
        for (int i = 1; kAlignmentChoices[i].label; ++i)
            if (flags & kAlignmentChoices[i].bits) chosen = i;
        SendMessageA(alignment, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
        SetItemText(page, kDefines, p ? p->defines : "");
        SetItemText(page, kIncludes, p ? p->includes : "");
        if (!p) DisableAll(page);
        return TRUE;
    }
    if (!IsApply(message, lparam) || !p) return p ? FALSE : AnswerApply(page, true);
    // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected; the test below drops that and entry
    // 0, so only entries 1 and up add bits.
    LRESULT chosen = SendMessageA(alignment, CB_GETCURSEL, 0, 0);
    uint32_t checked = CheckedBits(page, kCompilerPageFlags);
    if (chosen > 0 && chosen < Count(kAlignmentChoices)) checked |= kAlignmentChoices[chosen].bits;
    uint32_t flags = CompilerFlagsFromPage(p->compiler_flags, checked);
    std::string defines = ItemText(page, kDefines), includes = ItemText(page, kIncludes);
    // Compares against the old values before they are overwritten below.
    Changed(flags != p->compiler_flags || defines != p->defines || includes != p->includes);
    p->compiler_flags = flags;
    p->defines = defines;
    p->includes = includes;
    return AnswerApply(page, true);
}

// Linker or Librarian: the project type, link options, libraries and the output name.
INT_PTR CALLBACK LinkerPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    Project* p = SheetProject();
    if (message == WM_INITDIALOG) {
        // Without a project the console type is shown.
        uint32_t flags = p ? p->compiler_flags : kConsoleApp;
        // A static library wins over the other type bits; otherwise the type is the project's type
        // bits as they stand.
        uint32_t type = (flags & kStaticLibrary) ? kStaticLibrary : flags & kProjectTypeBits;
        // Checks the one radio button whose bits equal the type exactly.
        for (int i = 0; kLinkerTypes[i].label; ++i) SetChecked(page, kFirstBox + i, kLinkerTypes[i].bits == type);
        SetChecked(page, kNoDebugInfo, flags & kNoDebugInfoLink);
        SetChecked(page, kMapFileBox, flags & kMapFile);
        SetItemText(page, kLibraries, p ? p->libraries : "");
        SetItemText(page, kLinkerArgs, p ? p->linker_args : "");
        SetItemText(page, kOutputName, p ? p->exe : "");
        SetItemText(page, kEntryPoint, p ? p->entry_point : "");
        if (!p) DisableAll(page);
        return TRUE;
    }
    if (!IsApply(message, lparam) || !p) return p ? FALSE : AnswerApply(page, true);
    uint32_t type = CheckedBits(page, kLinkerTypes);
    // With no radio button checked (type 0), the project's current type bits are passed on.
    uint32_t flags = LinkerFlagsFromPage(p->compiler_flags, type ? type : p->compiler_flags & kProjectTypeBits,
                                         Checked(page, kNoDebugInfo), Checked(page, kMapFileBox));
    std::string libraries = ItemText(page, kLibraries), args = ItemText(page, kLinkerArgs);
    // The entry point text passes through EntryPointFromField before it is compared and stored.
    std::string exe = ItemText(page, kOutputName), entry = EntryPointFromField(ItemText(page, kEntryPoint));
    Changed(flags != p->compiler_flags || libraries != p->libraries || args != p->linker_args || exe != p->exe ||
            entry != p->entry_point);
    p->compiler_flags = flags;
    p->libraries = libraries;
    p->linker_args = args;
    p->exe = exe;
    p->entry_point = entry;
    return AnswerApply(page, true);
}

// Debugger: the program to debug, its arguments and directory; the project's when one is
// current, the global ones otherwise.
INT_PTR CALLBACK DebuggerPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    Project* p = SheetProject();
    // These references bind to the project's fields, or to g_config without a project, so the
    // assignments below write straight into whichever was chosen.
    std::string& exe = p ? p->dbg_exe_name : g_config.debugger_exe_name;
    std::string& arguments = p ? p->debugger_arguments : g_config.debugger_arguments;
    std::string& dir = p ? p->dbg_dir : g_config.debugger_dir;
    if (message == WM_INITDIALOG) {
        SetItemText(page, kDebugExe, exe);
        SetItemText(page, kDebugArguments, arguments);
        SetItemText(page, kDebugDir, dir);
        return TRUE;
    }
    if (!IsApply(message, lparam)) return FALSE;
    std::string new_exe = ItemText(page, kDebugExe), new_arguments = ItemText(page, kDebugArguments);
    std::string new_dir = ItemText(page, kDebugDir);
    // Without a project only the global debugger settings change, and no project is marked
    // changed.
    if (p) Changed(new_exe != exe || new_arguments != arguments || new_dir != dir);
    exe = new_exe;
    arguments = new_arguments;
    dir = new_dir;
    return AnswerApply(page, true);
}

INT_PTR CALLBACK FortranPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    Project* p = SheetProject();
    if (message == WM_INITDIALOG) {
        // Without a project the boxes stay unchecked, and the page is not greyed.
        if (p) FillBoxes(page, kFortranPageFlags, static_cast<uint32_t>(p->fortran_flags));
        return TRUE;
    }
    if (!IsApply(message, lparam) || !p) return p ? FALSE : AnswerApply(page, true);
    int flags = static_cast<int>(CheckedBits(page, kFortranPageFlags));
    Changed(flags != p->fortran_flags);
    p->fortran_flags = flags;
    // Set on every accepted Apply, even when the flags did not change, so ProjectUsesFortran
    // reports true from then on.
    p->project_flags |= kFortranFlagsSet;
    return AnswerApply(page, true);
}

INT_PTR CALLBACK EiffelPageProc(HWND page, UINT message, WPARAM, LPARAM lparam) {
    Project* p = SheetProject();
    if (message == WM_INITDIALOG) {
        if (p) SetItemText(page, kEiffelOptions, std::to_string(p->eiffel_flags));
        return TRUE;
    }
    if (!IsApply(message, lparam) || !p) return p ? FALSE : AnswerApply(page, true);
    std::string text = ItemText(page, kEiffelOptions);
    char* end = nullptr;
    long flags = strtol(text.c_str(), &end, 10);
    // strtol skips leading blanks but stops at trailing ones: " 12" is accepted, while "12 ",
    // "12a" or an empty field is refused, and the focus goes to the field.
    if (text.empty() || *end) return AnswerApply(page, false, kEiffelOptions);
    Changed(flags != p->eiffel_flags);
    p->eiffel_flags = static_cast<int>(flags);
    p->project_flags |= kEiffelFlagsSet;
    return AnswerApply(page, true);
}

// The label sits 2 units lower than the edit box so their text lines up; callers space rows 16
// units apart.
void Field(DialogTemplate& d, short y, const char* label, WORD id, DWORD style = ES_AUTOHSCROLL) {
    d.Label(7, static_cast<short>(y + 2), 90, 9, label);
    d.Edit(100, y, 173, 13, id, style);
}

DialogTemplate ProjectTemplate() {
    DialogTemplate d("Project", 280, 196);
    Field(d, 8, "Project name", kProjectName, ES_AUTOHSCROLL | ES_READONLY);
    Field(d, 24, "Project type", kProjectType, ES_AUTOHSCROLL | ES_READONLY);
    Field(d, 40, "Make command line", kMakeCommand);
    Field(d, 56, "Make directory", kMakeDir);
    Field(d, 72, "Sources directory", kSourcesDir);
    Field(d, 88, "Command line arguments", kArguments);
    return d;
}

DialogTemplate CompilerTemplate(const char* title) {
    DialogTemplate d(title, 280, 196);
    Boxes(d, kCompilerPageFlags, 7, 6, 266);
    // Starts the alignment row 4 units below the last box: with five boxes it is 6 + 60 + 4 = 70.
    short y = static_cast<short>(6 + 12 * Count(kCompilerPageFlags) + 4);
    d.Label(7, static_cast<short>(y + 2), 90, 9, "Structure alignment");
    d.Combo(100, y, 60, 80, kAlignment, CBS_DROPDOWNLIST);
    Field(d, static_cast<short>(y + 18), "Defines", kDefines);
    Field(d, static_cast<short>(y + 34), "Include directories", kIncludes);
    return d;
}

DialogTemplate LinkerTemplate(const char* title) {
    DialogTemplate d(title, 280, 196);
    d.Item(BS_GROUPBOX, 7, 4, 266, 36, 0xFFFF, kButtonClass, "Type");
    // The type radio buttons sit in one row inside the group box, 64 units apart, with ids from
    // kFirstBox as CheckedBits expects.
    for (int i = 0; kLinkerTypes[i].label; ++i)
        d.Item(BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), static_cast<short>(14 + 64 * i), 18, 62, 10,
               static_cast<WORD>(kFirstBox + i), kButtonClass, kLinkerTypes[i].label);
    d.Check(7, 46, 200, 10, kNoDebugInfo, "Do not include the debug information");
    d.Check(7, 58, 200, 10, kMapFileBox, "Generate a map file");
    Field(d, 74, "Libraries", kLibraries);
    Field(d, 90, "Linker arguments", kLinkerArgs);
    Field(d, 106, "Output name", kOutputName);
    Field(d, 122, "Entry point name (for dlls)", kEntryPoint);
    return d;
}

DialogTemplate DebuggerTemplate(const char* title) {
    DialogTemplate d(title, 280, 196);
    Field(d, 8, "Program to debug", kDebugExe);
    Field(d, 24, "Arguments", kDebugArguments);
    Field(d, 40, "Working directory", kDebugDir);
    return d;
}

DialogTemplate FortranTemplate() {
    DialogTemplate d("Fortran", 300, 196);
    Boxes(d, kFortranPageFlags, 7, 6, 286);
    return d;
}

DialogTemplate EiffelTemplate() {
    DialogTemplate d("Small eiffel", 280, 196);
    Field(d, 8, "Eiffel options", kEiffelOptions);
    return d;
}


DialogTemplate CompilerPageTemplate() { return CompilerTemplate("Compiler"); }
DialogTemplate LinkerPageTemplate() { return LinkerTemplate("Linker"); }
DialogTemplate LibrarianPageTemplate() { return LinkerTemplate("Librarian"); }
DialogTemplate DebuggerPageTemplate() { return DebuggerTemplate("Debugger"); }
// The settings templates for a new project differ from the page templates only in their titles and
// use the same procedures.
DialogTemplate CompilerSettingsTemplate() { return CompilerTemplate("Compiler settings"); }
DialogTemplate LinkerSettingsTemplate() { return LinkerTemplate("Linker settings"); }
DialogTemplate DebuggerSettingsTemplate() { return DebuggerTemplate("Debugger settings"); }

// True when the language found from any project file's name has the given code; false without a
// project.
bool ProjectUses(int32_t language_code) {
    const Project* p = SheetProject();
    if (!p) return false;
    for (const std::string& file : p->files)
        if (const Language* l = LanguageForFileName(file.c_str()); l && l->code == language_code) return true;
    return false;
}

}  // namespace

// Each template function gets its own KeptPage instance, so each template is built once.
SheetPage ProjectSheetPage() { return KeptPage<ProjectTemplate>(ProjectPageProc); }
SheetPage CompilerSheetPage() { return KeptPage<CompilerPageTemplate>(CompilerPageProc); }
SheetPage LinkerSheetPage() {
    const Project* p = SheetProject();
    // Librarian or Linker is chosen from the project at the time of the call; both titles share
    // LinkerPageProc.
    return p && IsLibrary(*p) ? KeptPage<LibrarianPageTemplate>(LinkerPageProc) : KeptPage<LinkerPageTemplate>(LinkerPageProc);
}
SheetPage DebuggerSheetPage() { return KeptPage<DebuggerPageTemplate>(DebuggerPageProc); }
SheetPage FortranSheetPage() { return KeptPage<FortranTemplate>(FortranPageProc); }
SheetPage EiffelSheetPage() { return KeptPage<EiffelTemplate>(EiffelPageProc); }
SheetPage NewProjectCompilerPage() { return KeptPage<CompilerSettingsTemplate>(CompilerPageProc); }
SheetPage NewProjectLinkerPage() { return KeptPage<LinkerSettingsTemplate>(LinkerPageProc); }
SheetPage NewProjectDebuggerPage() { return KeptPage<DebuggerSettingsTemplate>(DebuggerPageProc); }

bool ProjectUsesFortran() {
    // Also true once the Fortran page has been applied, through kFortranFlagsSet, even when no
    // Fortran file is present.
    return ProjectUses(kLanguageFortran) || (SheetProject() && (SheetProject()->project_flags & kFortranFlagsSet));
}
bool ProjectUsesEiffel() {
    return ProjectUses(kLanguageEiffel) || (SheetProject() && (SheetProject()->project_flags & kEiffelFlagsSet));
}
