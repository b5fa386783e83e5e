/*
 * Loads and saves the program's settings in the "Morla" store. LoadConfiguration reads the editor
 * values, then the accelerator, language, macro and utility lists and the project section names,
 * closes the store, and only after that loads the current project's own section. SaveConfiguration
 * writes nothing when save_at_exit is off. Otherwise it writes the editor values, the lists, the
 * texts and the frame placement while the store is open, then the project section after closing
 * it. Each read helper keeps a field's earlier value when the stored value is missing, so defaults
 * already in the Configuration survive a sparse store.
 */
#include "config/configuration.h"

#include <cctype>
#include <utility>

#include "config/config_lists.h"
#include "config/store.h"
#include "config/value_formats.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// These two debugger values are read and written by id through ReadStringById and WriteStringById,
// not by key name.
enum : uint16_t { kDebuggerArguments = 4522, kDebuggerExeName = 4523 };

// A text that keeps `field` when the value is missing.
void ReadText(const char* name, std::string& field) {
    std::string text;
    if (ReadString(name, text)) field = text;
}

void ReadTextById(uint16_t id, std::string& field) {
    std::string text;
    if (ReadStringById(id, text)) field = text;
}

// The field's current value is passed as ReadInt's default, so a missing number leaves the field
// as it was.
void ReadNumber(const char* name, int& field) { field = ReadInt(name, field); }

bool EqualsNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    // Compares one character at a time without regard to case, and stops at the end of either
    // string.
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Equal only when both strings end together: "Untitled" matches "untitled", but "untitled2"
    // does not, because characters of a remain.
    return i == a.size() && !b[i];
}

// The directory above the include directory the compiler's key names.
std::string RootOfIncludePath(const std::string& include_path) {
    // Cuts at the last backslash, so "C:\lcc\include" gives "C:\lcc". A path without a backslash
    // gives an empty root.
    size_t cut = include_path.rfind('\\');
    return cut == std::string::npos ? std::string() : include_path.substr(0, cut);
}

void ReadCompilerPaths(Configuration& c) {
    ReadCompilerValue("Compiler", "includepath", c.include_path);
    // The error is only shown and reading goes on, with an empty compiler root.
    if (c.include_path.find('\\') == std::string::npos)
        ShowError("Incorrect value for Include path in the registry\nKey: includePath");
    c.compiler_root = RootOfIncludePath(c.include_path);
    // Derives the help database only when no value is set yet and a root was found. A root of
    // "C:\lcc" gives "C:\lcc\bin\win32hlp".
    if (c.win_help_data_base.empty() && !c.compiler_root.empty())
        c.win_help_data_base = c.compiler_root + "\\bin\\win32hlp";
}

void ReadEditorSettings(Configuration& c) {
    ReadNumber("Tabsize", c.tab_size);
    ReadNumber("CommentColor", c.comment_color);
    ReadNumber("KeywordColor", c.keyword_color);
    ReadNumber("FontHeight", c.font_height);
    ReadNumber("FontStyle", c.font_style);
    ReadNumber("FrameZoomed", c.frame_zoomed);
    std::string text;
    if (ReadString("StatusBar", text)) ParseRect(text, c.status_bar);
    ReadNumber("SubScroll", c.sub_scroll);
    // A stored SubScroll of zero or less becomes 1.
    if (c.sub_scroll < 1) c.sub_scroll = 1;
    ReadNumber("FrameX", c.frame_x);
    ReadNumber("FrameY", c.frame_y);
    ReadNumber("FrameCX", c.frame_cx);
    ReadNumber("FrameCY", c.frame_cy);
    ReadNumber("EditorFlags", c.editor_flags);
    ReadNumber("OutputWndHeight", c.output_wnd_height);
    // A stored BackupFile of 1 switches on backups in the flags read just above. The pending mark
    // makes WriteEditorValues store BackupFile as 0 on the next save.
    if (ReadInt("BackupFile", 0) == 1) {
        c.editor_flags |= kGenerateBackups;
        c.backup_file_pending = true;
    }
    ReadNumber("FontFamily", c.font_family);
    ReadNumber("TextColor", c.text_color);
    ReadNumber("BackgroundColor", c.background_color);
    ReadText("PrinterFontName", c.printer_font_name);
    ReadNumber("PrinterFontSize", c.printer_font_size);
    ReadTextById(kDebuggerArguments, c.debugger_arguments);
    ReadText("DebuggerDir", c.debugger_dir);
    ReadTextById(kDebuggerExeName, c.debugger_exe_name);
    ReadNumber("DebuggerFlags", c.debugger_flags);
    ReadNumber("Print", c.print);
    ReadNumber("IncludeFlags", c.include_flags);
    ReadText("CurrentDir", c.current_dir);
    ReadText("WinHelpDataBase", c.win_help_data_base);
    ReadText("FontName", c.font_name);
    // Runs after WinHelpDataBase has been read, so a stored help database wins over the derived
    // default.
    ReadCompilerPaths(c);
    ReadNumber("IndentOptions", c.indent_options);
    ReadNumber("IndentConstants", c.indent_constants);
    ReadNumber("FindFlags", c.find_flags);
    ReadText("CurrentFile", c.current_file);
    // "untitled" in any case means that no file is current.
    if (EqualsNoCase(c.current_file, "untitled")) c.current_file.clear();
}

bool HasSection(const Configuration& c, const std::string& name) {
    for (const std::string& p : c.projects)
        if (EqualsNoCase(p, name.c_str())) return true;
    return false;
}

void ReadProjects(Configuration& c) {
    c.projects = ProjectSectionNames();
    // CMSProjectPath is used only when CurrentProject is missing or empty.
    if (!ReadString("CurrentProject", c.current_project) || c.current_project.empty())
        ReadString("CMSProjectPath", c.current_project);
    // Only an existing section is reopened: a stale name would bring an erased project
    // back, and one with a backslash would reach keys beneath another.
    if (!HasSection(c, c.current_project)) c.current_project.clear();
}

// The values before the lists; the first failing write ends the step.
bool WriteEditorValues(const Configuration& c) {
    // The && chain stops at the first failed write, so the values after it stay unwritten.
    // BackupFile is written only while a backup setting is pending.
    return WriteString("StatusBar", FormatRect(c.status_bar, ',').c_str()) && WriteInt("Tabsize", c.tab_size) &&
           WriteInt("CommentColor", c.comment_color) && WriteInt("KeywordColor", c.keyword_color) &&
           WriteInt("OutputWndHeight", c.output_wnd_height) && WriteInt("EditorFlags", c.editor_flags) &&
           (!c.backup_file_pending || WriteInt("BackupFile", 0)) && WriteInt("FontHeight", c.font_height) &&
           WriteInt("FontStyle", c.font_style) && WriteInt("FontFamily", c.font_family) &&
           WriteInt("Print", c.print) && WriteInt("FrameZoomed", c.frame_zoomed) &&
           WriteInt("TextColor", c.text_color) && WriteInt("BackgroundColor", c.background_color) &&
           WriteString("PrinterFontName", c.printer_font_name.c_str()) &&
           WriteInt("PrinterFontSize", c.printer_font_size) && WriteInt("SubScroll", c.sub_scroll);
}

// Every list is written even when an earlier one failed, so that one damaged list does not
// lose the others; the lists that failed are named in one report.
bool WriteLists(const Configuration& c) {
    // Every write runs while this array is built, before any result is checked. CurrentProject is
    // written only when the project list was written.
    const std::pair<const char*, bool> written[] = {
        {"utilities", WriteUtilities(c.utilities)},
        {"languages", WriteLanguages(c.languages)},
        {"macros", WriteMacros(c.macros)},
        {"keyboard", WriteAccelerators(c.accelerators)},
        {"projects", WriteProjectList(c.projects) && WriteString("CurrentProject", c.current_project.c_str())},
    };
    std::string failed;
    for (const auto& [list, ok] : written)
        if (!ok) failed += (failed.empty() ? "" : ", ") + std::string(list);
    if (!failed.empty()) ShowError(FormatText("These settings could not be saved: %s", failed.c_str()));
    return failed.empty();
}

bool WriteEditorTexts(const Configuration& c) {
    return WriteInt("IncludeFlags", c.include_flags) &&
           WriteStringById(kDebuggerArguments, c.debugger_arguments.c_str()) &&
           WriteString("DebuggerDir", c.debugger_dir.c_str()) &&
           WriteStringById(kDebuggerExeName, c.debugger_exe_name.c_str()) &&
           WriteInt("DebuggerFlags", c.debugger_flags) && WriteString("CurrentDir", c.current_dir.c_str()) &&
           WriteString("WinHelpDataBase", c.win_help_data_base.c_str()) &&
           WriteString("FontName", c.font_name.c_str()) && WriteInt("IndentOptions", c.indent_options) &&
           WriteInt("IndentConstants", c.indent_constants) && WriteInt("FindFlags", c.find_flags) &&
           WriteString("CurrentFile", c.current_file.c_str());
}

bool WriteEditorSettings(const Configuration& c) {
    if (!WriteEditorValues(c)) return false;
    // The lists are written before the texts, so a list failure still lets the texts be written,
    // while the result becomes false.
    bool lists = WriteLists(c);
    return WriteEditorTexts(c) && lists;
}

bool WriteFramePlacement(const Configuration& c) {
    return WriteInt("FrameX", c.frame_x) && WriteInt("FrameY", c.frame_y) && WriteInt("FrameCX", c.frame_cx) &&
           WriteInt("FrameCY", c.frame_cy) && (!c.current_project.empty() || WriteOpenFiles(c.open_files));
}


}  // namespace

bool LoadConfiguration(Configuration& c) {
    if (!OpenStore("Morla", true)) return false;
    ReadEditorSettings(c);
    ReadAccelerators(c.accelerators);
    ReadLanguages(c.languages);
    ReadMacros(c.macros);
    ReadUtilities(c.utilities);
    ReadProjects(c);
    // The open file list is read only when no project is current.
    if (c.current_project.empty()) ReadOpenFiles(c.open_files);
    // The main store is closed before the project section is loaded through its own call.
    CloseStore();
    // Only an existing section: opening a missing one would create it.
    if (!c.current_project.empty() && HasSection(c, c.current_project))
        LoadProjectSection(c.current_project.c_str(), c.project);
    return true;
}

bool SaveConfiguration(const Configuration& c) {
    // With saving off, the function reports success without opening the store.
    if (!c.save_at_exit) return true;
    if (!OpenStore("Morla", true)) return false;
    bool ok = WriteEditorSettings(c) && WriteFramePlacement(c);
    CloseStore();
    // The project section is written after the main store is closed, and only when the earlier
    // writes succeeded and project names and a current project exist.
    if (ok && !c.projects.empty() && !c.current_project.empty())
        ok = SaveProjectSection(c.current_project.c_str(), c.project);
    return ok;
}
