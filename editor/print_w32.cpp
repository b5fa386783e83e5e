// Printing text through the system's print dialog, in the editor font scaled to the
// printer, with the name above and the page number below every page: command 1105 for the
// current document, and the debugger's listings.
#include "editor/print_w32.h"

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "config/config_sheet.h"
#include "editor/edit_window_w32.h"
#include "editor/print_layout.h"
#include "editor/view_commands_w32.h"
#include "shell/app_state_w32.h"
#include "shell/changes_since_save.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "shell/settings_w32.h"

namespace {

// The resolution is divided by this: at 600 pixels per inch the margin is 300 pixels.
constexpr int kMarginInchFraction = 2;  // half an inch on each side

// Scales the editor font's height from screen to printer resolution: height 16 at 96 dpi on a 600
// dpi printer gives 16 * 600 / 96 = 100. A screen reporting 0 counts as 96. The caller deletes the
// font.
HFONT PrinterFont(HDC printer) {
    EditorFontChoice f = FontChoiceOf(g_config);
    HDC screen = GetDC(nullptr);
    int screen_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    int height = MulDiv(f.height, GetDeviceCaps(printer, LOGPIXELSY), screen_dpi > 0 ? screen_dpi : 96);
    return CreateFontA(height, 0, 0, 0, f.weight, f.italic, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, f.face.c_str());
}

// Returns the number of pages printed, or -1 when StartDoc, a StartPage or an EndPage fails;
// LayOutPages gives at least one page, so a failed StartDoc leaves printed at 0 and yields -1.
int PrintPages(HDC dc, const std::string& name, const std::vector<std::string>& lines) {
    HFONT font = PrinterFont(dc);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    int line_height = tm.tmHeight + tm.tmExternalLeading;
    int margin_x = GetDeviceCaps(dc, LOGPIXELSX) / kMarginInchFraction;
    int margin_y = GetDeviceCaps(dc, LOGPIXELSY) / kMarginInchFraction;
    int width = GetDeviceCaps(dc, HORZRES) - 2 * margin_x, height = GetDeviceCaps(dc, VERTRES) - 2 * margin_y;
    // Room for 100 lines gives 98 text rows; a count of 0 or less becomes 1 in LayOutPages.
    int rows = line_height > 0 ? height / line_height - 2 : 1;  // less the header and footer rows
    int columns = tm.tmAveCharWidth > 0 ? width / tm.tmAveCharWidth : 80;
    std::vector<PrintedPage> pages = LayOutPages(name, lines, rows, columns, g_config.tab_size);
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = name.c_str();
    int printed = 0;
    if (StartDocA(dc, &info) > 0) {
        for (const PrintedPage& page : pages) {
            if (StartPage(dc) <= 0) break;
            SelectObject(dc, font);  // some drivers reset the context at each page
            int y = margin_y;
            TextOutA(dc, margin_x, y, page.header.c_str(), static_cast<int>(page.header.size()));
            y += 2 * line_height;
            for (const std::string& row : page.lines) {
                TextOutA(dc, margin_x, y, row.c_str(), static_cast<int>(row.size()));
                y += line_height;
            }
            TextOutA(dc, margin_x, margin_y + (rows + 1) * line_height, page.footer.c_str(),
                     static_cast<int>(page.footer.size()));
            if (EndPage(dc) <= 0) break;
            ++printed;
        }
        // A job cut short is aborted rather than ended, so the pages already sent are not printed
        // as a whole document.
        if (printed == static_cast<int>(pages.size())) EndDoc(dc);
        else AbortDoc(dc);
    }
    SelectObject(dc, old);
    DeleteObject(font);
    return printed == static_cast<int>(pages.size()) ? printed : -1;
}

}  // namespace

// PrintDlgA returns false both on cancel and on failure; only a nonzero CommDlgExtendedError is
// reported, so a cancel says nothing.
void PrintLines(const std::string& name, const std::vector<std::string>& lines) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = g_app->frame;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOWARNING;
    if (!PrintDlgA(&pd)) {
        if (DWORD error = CommDlgExtendedError())
            ShowStatus(FormatText("Print: no printer could be used (error %lu)", error), StatusColour::Red);
        return;
    }
    int pages = PrintPages(pd.hDC, name, lines);
    // The dialog returned the device context and the device mode and names memory; all are
    // released here whatever the printing gave.
    DeleteDC(pd.hDC);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (pages < 0) ShowError(FormatText("Printing %s failed", name.c_str()));
    else ShowStatus(FormatText("%d pages of %s printed", pages, name.c_str()));
}

void EditorPrint() {
    // Without a view or a document there is nothing to print and no message.
    EditWindow* view = CurrentView();
    const TextDocument* doc = view ? view->cursor.doc : nullptr;
    if (doc) PrintLines(doc->name, DocumentLines(doc));
}
