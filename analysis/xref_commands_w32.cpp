// Usage of the symbol at the caret, and the printed cross-reference report.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "analysis/analysis_commands_w32.h"
#include "analysis/analysis_views_w32.h"
#include "analysis/message_ids.h"
#include "analysis/navigation.h"
#include "analysis/prototypes.h"
#include "analysis/xref_documents.h"
#include "analysis/xref_report.h"
#include "editor/char_class.h"
#include "editor/edit_window_w32.h"
#include "editor/text_document.h"
#include "shell/dialog_template_w32.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"
#include "tools/hit_list_w32.h"

namespace {

// Turns each call site into a hit-list entry with its path, line and text, and titles the list
// with the usage summary and the count. With no sites, only a red status is shown.
void ShowCallSites(const std::string& word, const std::string& directory) {
    std::vector<CallSite> sites = FindUsage(word);
    if (sites.empty()) {
        ShowStatus(MessageText(kMsgNoCallSites), StatusColour::Red);
        return;
    }
    std::vector<GrepHit> hits;
    for (const CallSite& s : sites) hits.push_back(GrepHit{s.path, s.line, s.text});
    const std::string summary = FormatText(MessageText(kMsgUsageSummary), word.c_str(), static_cast<int>(hits.size()));
    ShowHitList(summary, std::move(hits), directory);
}

// The word as a whole word, case matched, in the C files of the document's directory.
void ShowTextHits(const std::string& word, const std::string& directory) {
    // The grep runs in this thread: PrepareGrep, RunGrep, then FinishGrep. Nothing ever sets the
    // stop flag, so the search runs to its end. No hits leave the window as it was, with no
    // status.
    GrepParameters params;
    params.flags = kGrepMatchCase | kGrepWholeWords;
    params.text = word;
    params.directory = directory;
    GrepSearch search;
    if (!PrepareGrep(params, &search)) return;
    GrepResult result;
    std::atomic<bool> stop{false};
    RunGrep(search, &result, &stop);
    FinishGrep(params, &result);
    if (result.hits.empty()) return;
    const int n = static_cast<int>(result.hits.size());
    ShowHitList(FormatText(MessageText(kMsgUsageSummary), word.c_str(), n), std::move(result.hits), directory);
}

// The report dialog: the file, the option boxes and the order.
struct ReportForm {
    std::string file = kDefaultReportFile;
    // With the default options 0x4803, the dialog opens with Prototypes, Comments and File checked
    // and Name as the sort.
    uint32_t options = kDefaultReportOptions;
};
ReportForm g_report_form;  // kept for the next report of the run

constexpr WORD kFileField = 101;
struct OptionBox {
    WORD id;
    uint32_t bit;
    const char* label;
};
const OptionBox kOptionBoxes[] = {
    {110, kReportPrototypes, "Prototypes"}, {111, kReportComments, "Comments"},
    {112, kReportStructures, "Structures"}, {113, kReportCalls, "Calls"},
    {114, kReportCalledBy, "Called by"},    {115, kReportLength, "Length"},
    {116, kReportComplexity, "Complexity"}, {117, kReportVolume, "Volume"},
    {118, kReportCommentShare, "% comments"}, {119, kReportExpressions, "Nb. expressions"},
    {120, kReportFile, "File"},             {121, kReportRtf, "RTF"},
    {122, kReportPrinter, "Printer"},
};
const OptionBox kSortButtons[] = {
    {130, kReportSortName, "Name"}, {131, kReportSortLength, "Length"}, {132, kReportSortVolume, "Volume"}};
constexpr uint32_t kSortBits = kReportSortName | kReportSortLength | kReportSortVolume;

INT_PTR CALLBACK ReportProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    ReportForm* form = DialogRecord<ReportForm>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        SetDlgItemTextA(dialog, kFileField, form->file.c_str());
        for (const OptionBox& b : kOptionBoxes) CheckDlgButton(dialog, b.id, (form->options & b.bit) ? BST_CHECKED : 0);
        // When no sort bit is set, Name is checked so a radio button is on; for options 0x3 the
        // sort is 0 and Name is the one checked.
        const uint32_t sort = form->options & kSortBits;
        for (const OptionBox& b : kSortButtons)
            CheckDlgButton(dialog, b.id, (sort & b.bit) || (!sort && b.bit == kReportSortName) ? BST_CHECKED : 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) == IDOK) {
        char file[MAX_PATH] = "";
        GetDlgItemTextA(dialog, kFileField, file, sizeof file);
        form->file = file;
        // The options are rebuilt from the controls alone, so a bit carried by no box or button
        // does not survive OK. Cancel leaves the form untouched.
        form->options = 0;
        for (const OptionBox& b : kOptionBoxes)
            if (IsDlgButtonChecked(dialog, b.id) == BST_CHECKED) form->options |= b.bit;
        for (const OptionBox& b : kSortButtons)
            if (IsDlgButtonChecked(dialog, b.id) == BST_CHECKED) form->options |= b.bit;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

bool AskReportForm(ReportForm* form) {
    DialogTemplate t("Printed report", 250, 186);
    t.Label(7, 9, 40, 10, "Output file:");
    t.Edit(50, 7, 193, 12, kFileField);
    for (size_t i = 0; i < std::size(kOptionBoxes); ++i) {
        // Items 0 to 6 fill the left column and items 7 to 12 the right one, each row 14 units
        // below 26. The last left box thus sits at 26 + 6 * 14 = 110, level with the 'Sort by:'
        // label.
        const short column = static_cast<short>(i < 7 ? 7 : 127), row = static_cast<short>(i < 7 ? i : i - 7);
        t.Check(column, static_cast<short>(26 + row * 14), 110, 12, kOptionBoxes[i].id, kOptionBoxes[i].label);
    }
    t.Label(127, 110, 60, 10, "Sort by:");
    for (size_t i = 0; i < std::size(kSortButtons); ++i)
        t.Item(BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), 127, static_cast<short>(122 + i * 12), 100, 11,
               kSortButtons[i].id, kButtonClass, kSortButtons[i].label);
    t.OkCancel(69, 166);
    return t.Run(ReportProc, reinterpret_cast<LPARAM>(form)) == IDOK;
}

// Prints the report's lines in the system's fixed font, as many to a page as fit.
void PrintReport(const std::string& text) {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = GetActiveWindow();
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    if (!PrintDlgA(&pd)) return;
    HDC dc = pd.hDC;
    HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int line_height = tm.tmHeight + tm.tmExternalLeading > 0 ? tm.tmHeight + tm.tmExternalLeading : 50;
    const int per_page = std::max(1, GetDeviceCaps(dc, VERTRES) / line_height);
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = kReportSignature;
    std::vector<std::string> lines;
    // Splits on CR LF; a final CR LF adds no empty line, since start then equals the size and the
    // loop ends.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (StartDocA(dc, &info) > 0) {
        for (size_t i = 0; i < lines.size(); i += per_page) {
            // A page that fails to start ends the printing, and the pages already sent are still
            // closed by EndDoc.
            if (StartPage(dc) <= 0) break;
            for (size_t j = i; j < lines.size() && j < i + per_page; ++j)
                TextOutA(dc, 0, static_cast<int>(j - i) * line_height, lines[j].c_str(), static_cast<int>(lines[j].size()));
            EndPage(dc);
        }
        EndDoc(dc);
    }
    // The original font is selected back before the printer DC is deleted, and the device mode and
    // names the print dialog allocated are freed.
    SelectObject(dc, old);
    DeleteDC(dc);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
}

}  // namespace

void UsageCommand() {
    EditWindow* v = CurrentView();
    if (!v) return;
    const TextPosition& caret = v->cursor.caret;
    std::string word;
    bool call = false;
    // When IsHead holds for the caret no word is read, so word stays empty and the
    // place-over-symbol message follows.
    if (!IsHead(v->cursor.doc, caret)) {
        word = WordAt(caret.line->text, caret.line->length, caret.column);
        call = CalledAt(caret.line->text, caret.line->length, caret.column);
    }
    // A word starting with a digit is a number, not a symbol, and is refused like an empty one.
    if (word.empty() || !IsIdentifierChar(static_cast<unsigned char>(word[0])) || (word[0] >= '0' && word[0] <= '9')) {
        ShowStatus(MessageText(kMsgPlaceOverSymbol), StatusColour::Red);
        return;
    }
    const TextDocument* doc = v->cursor.doc;
    const std::string directory = DirectoryOfFile(doc->name);
    // Only a called name in a C-language document goes through the function scanner; everything
    // else falls back to a whole-word text search in the document's directory.
    if (call && doc->language && doc->language->code == kLanguageC) ShowCallSites(word, directory);
    else ShowTextHits(word, directory);
}

void XrefReportCommand() {
    ReportForm& form = g_report_form;
    if (!AskReportForm(&form)) return;
    if (form.file.empty()) {
        ShowStatus(MessageText(kMsgDefaultReportFile));
        form.file = kDefaultReportFile;
    }
    CrossReference xref = BuildCrossReference(true);
    if (xref.units.empty()) {
        ShowError(MessageText(kMsgNoCFunctions));
        return;
    }
    const std::vector<ReportEntry> entries = CollectReportEntries(xref.units, form.options);
    // The date is taken once, so the printed and the written report carry the same title.
    const std::string date = CurrentDateTimeText();
    // The printer gets the plain-text form with the RTF bit cleared, whatever format the file
    // uses.
    if (form.options & kReportPrinter) PrintReport(FormatReport(entries, form.options & ~kReportRtf, date));
    // The file is written when File is checked or when Printer is not, so with neither box checked
    // the report still goes to the file.
    if ((form.options & kReportFile) || !(form.options & kReportPrinter)) {
        if (WriteReport(form.file, FormatReport(entries, form.options, date)))
            ShowStatus(FormatText(MessageText(kMsgFileWritten), form.file.c_str()));
    }
}
