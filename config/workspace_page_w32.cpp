// The "Workspace" page: the editor's colours, its font, and the way to the keyboard
// dialog. Changes show at once in the editor windows; Cancel puts back what the page
// found when it opened.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "config/config_sheet.h"
#include "config/config_pages_w32.h"
#include "config/sheet_page_w32.h"
#include "editor/edit_window_w32.h"
#include "shell/app_state_w32.h"
#include "shell/command_ids.h"
#include "shell/dialog_template_w32.h"
#include "editor/view_paint_w32.h"
#include "shell/editor_font_w32.h"
#include "shell/settings_w32.h"

namespace {

// The IDs run on from 101 in this order and are the ones WorkspaceTemplate gives its controls.
enum : WORD { kColourList = 101, kChangeColours, kResetColours, kExample, kFonts, kKeyboard };

constexpr const char* kColourNames[] = {"Comments", "Keywords", "Text", "Background"};
// Member pointers in the same order as kColourNames, so a list index picks both the name and the
// field.
constexpr int EditorColours::*kColourFields[] = {&EditorColours::comment, &EditorColours::keyword,
                                                &EditorColours::text, &EditorColours::background};

struct Opened {
    EditorColours colours;
    EditorFontChoice font;
};
// Filled on WM_INITDIALOG; PSN_RESET puts these values back.
Opened g_opened;  // what the page found, for Cancel

void ShowChanges(HWND page) {
    InvalidateRect(GetDlgItem(page, kExample), nullptr, TRUE);
    ApplyViewSettings();
}

void ChangeColour(HWND page) {
    int selected = static_cast<int>(SendDlgItemMessageA(page, kColourList, LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives a negative value when nothing is selected; falling back to the first
    // entry keeps the index within the four fields.
    if (selected < 0 || selected >= 4) selected = 0;
    EditorColours colours = ColoursOf(g_config);
    // Static, so the 16 custom colours the colour dialog needs survive from one use to the next
    // while the program runs.
    static COLORREF custom[16];
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = page;
    choose.rgbResult = static_cast<COLORREF>(colours.*kColourFields[selected]);
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    // Cancelling the colour dialog leaves the configuration unchanged.
    if (!ChooseColorA(&choose)) return;
    colours.*kColourFields[selected] = static_cast<int>(choose.rgbResult);
    // The colour goes into g_config at once, so it is live before the sheet's OK; only Cancel,
    // through g_opened, takes it back.
    PutColours(g_config, colours);
    ShowChanges(page);
}

void ChangeFont(HWND page) {
    EditorFontChoice font = FontChoiceOf(g_config);
    LOGFONTA lf{};
    lf.lfHeight = font.height;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic;
    lf.lfPitchAndFamily = static_cast<BYTE>(font.pitch_family);
    lf.lfCharSet = ANSI_CHARSET;
    lstrcpynA(lf.lfFaceName, font.face.c_str(), LF_FACESIZE);
    CHOOSEFONTA choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = page;
    choose.lpLogFont = &lf;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from lf, which was filled from the current
    // choice; on OK the dialog writes the chosen font back into lf.
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    if (!ChooseFontA(&choose)) return;
    PutFontChoice(g_config, {lf.lfFaceName, static_cast<int>(lf.lfHeight), static_cast<int>(lf.lfWeight),
                             static_cast<int>(lf.lfPitchAndFamily), lf.lfItalic != 0});
    // The font is rebuilt before ShowChanges repaints, so the example and the editors draw with
    // the new font.
    ApplyEditorFont();
    ShowChanges(page);
}

void DrawExample(const DRAWITEMSTRUCT& item) {
    EditorColours colours = ColoursOf(g_config);
    // FillRect keeps no hold on the brush, so it is deleted straight after the fill.
    HBRUSH background = CreateSolidBrush(static_cast<COLORREF>(colours.background));
    FillRect(item.hDC, &item.rcItem, background);
    DeleteObject(background);
    // The old object is selected back at the end, so the control's DC is returned as it was found.
    HGDIOBJ old = SelectObject(item.hDC, EditorFont());
    SetBkMode(item.hDC, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(item.hDC, &tm);
    const std::pair<const char*, int> lines[] = {
        {"Normal text", colours.text}, {"Comment text", colours.comment}, {"Keywords", colours.keyword}};
    int y = item.rcItem.top + 2;
    for (const auto& [text, colour] : lines) {
        SetTextColor(item.hDC, static_cast<COLORREF>(colour));
        TextOutA(item.hDC, item.rcItem.left + 4, y, text, static_cast<int>(std::strlen(text)));
        // Each sample line moves down by the font's height plus its external leading.
        y += tm.tmHeight + tm.tmExternalLeading;
    }
    SelectObject(item.hDC, old);
}

INT_PTR CALLBACK WorkspacePageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG:
            g_opened = {ColoursOf(g_config), FontChoiceOf(g_config)};
            for (const char* name : kColourNames)
                SendDlgItemMessageA(page, kColourList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            SendDlgItemMessageA(page, kColourList, LB_SETCURSEL, 0, 0);
            return TRUE;
        case WM_DRAWITEM:
            // Only the example control is owner-drawn; FALSE leaves other items to the default
            // handling.
            if (wparam != kExample) return FALSE;
            DrawExample(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case kChangeColours: ChangeColour(page); return TRUE;
                case kColourList:
                    if (HIWORD(wparam) == LBN_DBLCLK) ChangeColour(page);
                    return TRUE;
                case kResetColours:
                    PutColours(g_config, ResetColours());
                    ShowChanges(page);
                    return TRUE;
                case kFonts: ChangeFont(page); return TRUE;
                // Posted rather than sent, so the frame handles the command after this handler has
                // returned.
                case kKeyboard: PostMessageA(g_app->frame, kMsgDispatch, kCmdCustomizeKeys, 0); return TRUE;
                default: return FALSE;
            }
        case WM_NOTIFY:
            // Only Cancel (PSN_RESET) is handled. The colours are always put back, while the font
            // is reapplied only when it differs, since that rebuilds the editor font.
            if (SheetNotification(message, lparam) == static_cast<UINT>(PSN_RESET)) {
                PutColours(g_config, g_opened.colours);
                if (!(FontChoiceOf(g_config) == g_opened.font)) {
                    PutFontChoice(g_config, g_opened.font);
                    ApplyEditorFont();
                }
                ApplyViewSettings();
            }
            return FALSE;
        default:
            return FALSE;
    }
}

DialogTemplate& WorkspaceTemplate() {
    // The lambda builds the template once, on the first call, and later calls reuse it.
    static DialogTemplate t = [] {
        DialogTemplate d("Workspace", 280, 196);
        d.Label(7, 6, 120, 9, "Change the colors of");
        d.List(7, 17, 110, 50, kColourList, LBS_NOTIFY);
        d.Button(125, 17, 70, 14, kChangeColours, "&Change colors");
        d.Button(125, 35, 70, 14, kResetColours, "&Reset colors");
        d.Label(7, 74, 60, 9, "Example");
        // SS_OWNERDRAW makes the control send WM_DRAWITEM with kExample, which DrawExample
        // answers.
        d.Item(SS_OWNERDRAW, 7, 85, 188, 44, kExample, kStaticClass, "");
        d.Button(7, 140, 70, 14, kFonts, "&Fonts");
        d.Button(85, 140, 70, 14, kKeyboard, "Keyboard...");
        return d;
    }();
    return t;
}

}  // namespace

SheetPage WorkspaceSheetPage() { return {WorkspaceTemplate().Get(), WorkspacePageProc}; }
