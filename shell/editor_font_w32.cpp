/*
 * Makes the editor's font from the configuration and swaps it into the application state.
 * CreateEditorFont clamps the height and creates the configured face. It keeps that font when the
 * face is installed or when the font mapper picked it anyway; otherwise it builds a fixed-pitch
 * fallback and may report the substitution. ApplyEditorFont deletes the old font only after the
 * output list and the views have been given the new one.
 */
#include "shell/editor_font_w32.h"

#include "config/config_sheet.h"
#include "editor/edit_window_w32.h"
#include "shell/app_state_w32.h"
#include "shell/format_buffer.h"
#include "shell/output_window_w32.h"
#include "shell/report.h"
#include "shell/settings_w32.h"

namespace {

constexpr const char* kFallbackFace = "Courier New";

int CALLBACK FaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::string& face) {
    // An empty face, or one too long for LOGFONT's face field, counts as not installed.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExA(dc, &lf, FaceFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

HFONT MakeFont(const EditorFontChoice& f, const char* face, int pitch_family) {
    return CreateFontA(f.height, 0, 0, 0, f.weight, f.italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, static_cast<DWORD>(pitch_family), face);
}

// The face the font mapper chose for a font.
std::string ChosenFace(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return face;
}

}  // namespace

HFONT CreateEditorFont(const Configuration& config, bool report) {
    EditorFontChoice f = FontChoiceOf(config);
    // A height of 0 or a huge one would leave the text unreadable.
    if (f.height == 0 || f.height > 200 || f.height < -200) f.height = Configuration{}.font_height;
    if (HFONT font = MakeFont(f, f.face.c_str(), f.pitch_family)) {
        // The font passes if enumeration finds the face, or if the mapper settled on it anyway,
        // compared case-insensitively.
        if (FaceInstalled(f.face) || lstrcmpiA(ChosenFace(font).c_str(), f.face.c_str()) == 0) return font;
        DeleteObject(font);
    }
    // Where even the built-in face is missing the mapper's fixed-pitch choice stands in
    // quietly; a face the user chose is reported.
    HFONT fallback = MakeFont(f, kFallbackFace, FIXED_PITCH | FF_MODERN);
    // No message appears when the configured face is the default one or when the fallback could
    // not be made; a null fallback is still returned to the caller.
    if (report && fallback && lstrcmpiA(f.face.c_str(), Configuration{}.font_name.c_str()) != 0)
        ShowError(FormatText("The font %s is not installed; the editor uses %s instead", f.face.c_str(),
                             ChosenFace(fallback).c_str()));
    return fallback;
}

void ApplyEditorFont() {
    HFONT font = CreateEditorFont(g_config, true);
    // If no font could be made, the current one stays in place.
    if (!font) return;
    HFONT old = g_app->editor_font;
    g_app->editor_font = font;
    UpdateOutputListFont();
    ApplyViewSettings();
    if (old) DeleteObject(old);
}

void UpdateOutputListFont() {
    if (!g_app->output) return;
    // The UI font is used only when small output fonts are turned on and a UI font exists.
    HFONT font = (g_config.editor_flags & kSmallOutputFonts) && g_app->ui_font ? g_app->ui_font : g_app->editor_font;
    SendMessageA(g_app->output, kOutSetFont, reinterpret_cast<WPARAM>(font), 0);
}
