#pragma once
// What the configuration sheet's general and workspace pages show, and how the general
// page's fields are checked and put into force when the sheet is accepted.
#include <string>

#include "config/configuration.h"

// Settings of the running program that the general page edits beside the record.
struct SessionSettings {
    bool save_at_exit = true;
    bool files_toolbar = false;
    std::string current_dir;
};

struct GeneralPage {
    bool backups = false, check_syntax = false, indent = false, small_output_fonts = false;
    bool save_before_build = false, test_target = false;
    bool save_at_exit = false, files_toolbar = false;
    int sub_scroll = 1;  // 1 normal, 4 smooth, 10 very smooth
    std::string compiler_path, current_dir, tab_size;
};

GeneralPage FillGeneralPage(const Configuration& c, const SessionSettings& session);

// The field that keeps the sheet open after a refused check.
enum class GeneralRefusal { None, CurrentDirectory, CompilerPath };

struct GeneralChanges {
    GeneralRefusal refused = GeneralRefusal::None;
    bool directory_changed = false, compiler_root_changed = false, toolbar_changed = false;
    bool indent_changed = false, small_fonts_changed = false;
};

// Applies the page in its fixed order: the current directory (upper-cased, must exist),
// the compiler path (checked and its keys written when it changed), the check boxes and
// the save-at-exit flag, the toolbar, the tab size (outside 1..8 becomes 4; an empty or
// non-numeric field keeps the old size), then the scroll mode. A refused field changes
// nothing at all; the caller does what the changes ask of the windows.
GeneralChanges ApplyGeneralPage(const GeneralPage& page, Configuration& c, SessionSettings& session);

// The tab size a field's text gives: 0 when it is empty or not a number, 4 when the
// number is outside 1..8.
int TabSizeFromField(const std::string& text);

// The four colours of the workspace page.
struct EditorColours {
    int comment = 0, keyword = 0, text = 0, background = 0;
    bool operator==(const EditorColours&) const = default;
};

EditorColours ColoursOf(const Configuration& c);
void PutColours(Configuration& c, const EditorColours& colours);
// "&Reset colors": white background, black text, navy comments, dark red keywords.
EditorColours ResetColours();

// The editor font as stored: FontStyle holds the weight, plus 1 for italic.
struct EditorFontChoice {
    std::string face;
    int height = -13, weight = 400, pitch_family = 48;
    bool italic = false;
    bool operator==(const EditorFontChoice&) const = default;
};

EditorFontChoice FontChoiceOf(const Configuration& c);
void PutFontChoice(Configuration& c, const EditorFontChoice& font);
