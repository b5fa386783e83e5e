/*
 * Converts between the stored configuration and what the general and workspace pages show: editor
 * flag bits become check boxes and back, colours and the font are copied field by field, and
 * ApplyGeneralPage validates the directory and compiler path before it changes anything, reporting
 * in GeneralChanges which windows need updating.
 */
#include "config/config_sheet.h"

#include <cctype>

#include "config/compiler_root.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr size_t kTabSizeFieldLimit = 20;
constexpr int kDefaultTabSize = 4, kLargestTabSize = 8;
constexpr int kFontStyleItalic = 1;
constexpr int kNormalWeight = 400;

// Packs red into the low byte and blue into the third, so Rgb(0, 0, 128) is 0x800000.
int Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

std::string Upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

bool SameNoCase(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

void SetFlag(int& flags, int bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

}  // namespace

GeneralPage FillGeneralPage(const Configuration& c, const SessionSettings& session) {
    GeneralPage p;
    p.backups = c.editor_flags & kGenerateBackups;
    p.check_syntax = c.editor_flags & kCheckSyntaxWhenSaving;
    p.indent = c.editor_flags & kIndentAutomatically;
    p.small_output_fonts = c.editor_flags & kSmallOutputFonts;
    p.save_before_build = c.editor_flags & kSaveBeforeBuild;
    p.test_target = c.editor_flags & kTestTargetBeforeDebugging;
    p.save_at_exit = session.save_at_exit;
    p.files_toolbar = session.files_toolbar;
    p.sub_scroll = c.sub_scroll;
    p.compiler_path = c.compiler_root;
    p.current_dir = session.current_dir;
    p.tab_size = std::to_string(c.tab_size);
    return p;
}

int TabSizeFromField(const std::string& text) {
    if (text.empty() || text.size() > kTabSizeFieldLimit) return 0;
    long value = 0;
    for (char ch : text) {
        if (!std::isdigit(static_cast<unsigned char>(ch))) return 0;
        value = value * 10 + (ch - '0');
        // Returning as soon as the value passes 8 keeps the long from overflowing; "12" gives 1,
        // then 12, then the default 4, and "0" falls to the default after the loop.
        if (value > kLargestTabSize) return kDefaultTabSize;
    }
    return value < 1 ? kDefaultTabSize : static_cast<int>(value);
}

GeneralChanges ApplyGeneralPage(const GeneralPage& page, Configuration& c, SessionSettings& session) {
    GeneralChanges changes;
    // The directory is checked and compared upper-cased, and a refusal returns before the
    // configuration or session is touched.
    std::string directory = Upper(page.current_dir);
    if (!StoreDirectoryExists(directory)) {
        ShowError(FormatText("Directory %s doesn't exist", directory.c_str()));
        changes.refused = GeneralRefusal::CurrentDirectory;
        return changes;
    }
    std::string root = page.compiler_path;
    while (root.size() > 3 && root.back() == '\\') root.pop_back();
    changes.compiler_root_changed = !SameNoCase(root, c.compiler_root);
    // Only a changed root is checked and its keys stored; if either step fails the root and
    // include path stay as they were.
    if (changes.compiler_root_changed && (!CheckCompilerRoot(root) || !StoreCompilerRoot(root))) {
        changes.refused = GeneralRefusal::CompilerPath;
        changes.compiler_root_changed = false;
        return changes;
    }
    if (changes.compiler_root_changed) {
        c.compiler_root = root;
        c.include_path = root + "\\include";
    }
    changes.directory_changed = !SameNoCase(directory, session.current_dir);
    if (changes.directory_changed) session.current_dir = directory;

    // The flags as they were before the check boxes are applied; the XORs below report only the
    // bits that actually flipped.
    int old_flags = c.editor_flags;
    SetFlag(c.editor_flags, kGenerateBackups, page.backups);
    SetFlag(c.editor_flags, kCheckSyntaxWhenSaving, page.check_syntax);
    SetFlag(c.editor_flags, kIndentAutomatically, page.indent);
    SetFlag(c.editor_flags, kSmallOutputFonts, page.small_output_fonts);
    SetFlag(c.editor_flags, kSaveBeforeBuild, page.save_before_build);
    SetFlag(c.editor_flags, kTestTargetBeforeDebugging, page.test_target);
    session.save_at_exit = page.save_at_exit;
    changes.toolbar_changed = page.files_toolbar != session.files_toolbar;
    session.files_toolbar = page.files_toolbar;

    // TabSizeFromField returns 0 for an unusable field, which leaves the old size in place.
    if (int tab_size = TabSizeFromField(page.tab_size)) c.tab_size = tab_size;
    changes.indent_changed = (old_flags ^ c.editor_flags) & kIndentAutomatically;
    changes.small_fonts_changed = (old_flags ^ c.editor_flags) & kSmallOutputFonts;
    c.sub_scroll = page.sub_scroll < 1 ? 1 : page.sub_scroll;
    return changes;
}

EditorColours ColoursOf(const Configuration& c) {
    return {c.comment_color, c.keyword_color, c.text_color, c.background_color};
}

void PutColours(Configuration& c, const EditorColours& colours) {
    c.comment_color = colours.comment;
    c.keyword_color = colours.keyword;
    c.text_color = colours.text;
    c.background_color = colours.background;
}

EditorColours ResetColours() { return {Rgb(0, 0, 128), Rgb(128, 0, 0), Rgb(0, 0, 0), Rgb(255, 255, 255)}; }

EditorFontChoice FontChoiceOf(const Configuration& c) {
    EditorFontChoice f;
    f.face = c.font_name;
    f.height = c.font_height;
    // FontStyle's low bit is italic and the rest the weight, so 701 gives italic weight 700; a
    // weight of 0 reads as 400.
    f.italic = c.font_style & kFontStyleItalic;
    f.weight = c.font_style & ~kFontStyleItalic;
    if (f.weight <= 0) f.weight = kNormalWeight;
    f.pitch_family = c.font_family;
    return f;
}

void PutFontChoice(Configuration& c, const EditorFontChoice& font) {
    c.font_name = font.face;
    c.font_height = font.height;
    // Bit 0 of the weight is cleared before the italic bit goes in, so weight 400 italic is stored
    // as 401.
    c.font_style = (font.weight & ~kFontStyleItalic) | (font.italic ? kFontStyleItalic : 0);
    c.font_family = font.pitch_family;
}
