/*
 * Builds a dialog template in memory, sized to its content, and runs it: an information label, one
 * edit per FormText with an optional "..." button, one check box per FormCheck, and OK and Cancel.
 * Each control's id is a fixed base plus the item's index, and FormProc gets back the field by
 * subtracting that base. The Form record hands the caller's vectors to FormProc through the
 * dialog's start parameter. Values are copied into the controls on WM_INITDIALOG and written back
 * to the caller's variables only on OK. Line ends are converted both ways because edit controls
 * show CR LF.
 */
#include "cms/cms_form_w32.h"

#include <windows.h>

#include <algorithm>

#include "shell/dialog_template_w32.h"

namespace {

// Text ids start at 200 and check ids at 300, so past 100 text fields the text ids would reach the
// check range; pick button ids start at 400.
constexpr WORD kFirstText = 200, kFirstCheck = 300, kFirstPick = 400;
constexpr short kPickWidth = 16;
// All sizes and positions are in dialog units: fields start at x 97, and each information line is
// 9 units high.
constexpr short kWidth = 270, kLabelWidth = 86, kFieldX = 97, kLineHeight = 9;

// Points at the caller's vectors, which outlive the modal run started in RunForm.
struct Form {
    const std::vector<FormText>* texts;
    const std::vector<FormCheck>* checks;
};

std::string ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // Room is made for the terminator, then the string is cut to the count GetWindowTextA actually
    // copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Edit controls show CR LF; the requests hold LF.
std::string ToControl(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A CR is put before each LF and every existing CR is dropped, so "a\nb" and "a\r\nb" both
        // become "a\r\nb" with no doubled CR.
        if (c == '\n') out += '\r';
        if (c != '\r') out += c;
    }
    return out;
}

std::string FromControl(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* form = DialogRecord<Form>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG:
            for (size_t i = 0; i < form->texts->size(); ++i)
                SetDlgItemTextA(dialog, kFirstText + static_cast<int>(i), ToControl(*(*form->texts)[i].text).c_str());
            for (size_t i = 0; i < form->checks->size(); ++i)
                CheckDlgButton(dialog, kFirstCheck + static_cast<int>(i), *(*form->checks)[i].value ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_COMMAND:
            // Only texts that have a picker get a button, so an id in this range always belongs to
            // a field with a picker.
            if (LOWORD(wparam) >= kFirstPick && LOWORD(wparam) < kFirstPick + form->texts->size()) {
                size_t field = LOWORD(wparam) - kFirstPick;
                // The picker sees every field's current, unsaved text, and value starts as this
                // field's text.
                std::vector<std::string> now;
                for (size_t i = 0; i < form->texts->size(); ++i)
                    now.push_back(FromControl(ItemText(dialog, kFirstText + static_cast<int>(i))));
                std::string value = now[field];
                // The field changes only when the picker reports a choice; the caller's strings
                // stay untouched until OK.
                if ((*form->texts)[field].pick(now, value))
                    SetDlgItemTextA(dialog, kFirstText + static_cast<int>(field), ToControl(value).c_str());
                return TRUE;
            }
            if (LOWORD(wparam) == IDOK) {
                // Answers are written back only here, so Cancel and closing the dialog leave the
                // caller's values as they were.
                for (size_t i = 0; i < form->texts->size(); ++i)
                    *(*form->texts)[i].text = FromControl(ItemText(dialog, kFirstText + static_cast<int>(i)));
                for (size_t i = 0; i < form->checks->size(); ++i)
                    *(*form->checks)[i].value = IsDlgButtonChecked(dialog, kFirstCheck + static_cast<int>(i)) == BST_CHECKED;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wparam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

bool RunForm(const char* title, const std::string& information, const std::vector<FormText>& texts,
             const std::vector<FormCheck>& checks) {
    // Lines are the newline count plus one, e.g. "a\nb" gives 2; an empty text gives none, and its
    // label is left out.
    short info_lines = information.empty() ? 0 : static_cast<short>(std::count(information.begin(), information.end(), '\n') + 1);
    // Top margin 7, plus 9 per information line and a 6 gap; then 40 per multiline field, 16 per
    // single-line field, 12 per check and 28 for the buttons. For example, one information line,
    // two single-line fields and one check give 7+15+32+12+28 = 94.
    short height = static_cast<short>(7 + (info_lines ? info_lines * kLineHeight + 6 : 0));
    for (const FormText& t : texts) height = static_cast<short>(height + (t.multiline ? 40 : 16));
    height = static_cast<short>(height + static_cast<short>(checks.size()) * 12 + 28);
    DialogTemplate d(title, kWidth, height);
    short y = 7;
    if (info_lines) {
        d.Label(7, y, kWidth - 14, static_cast<short>(info_lines * kLineHeight), ToControl(information).c_str());
        y = static_cast<short>(y + info_lines * kLineHeight + 6);
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        WORD id = static_cast<WORD>(kFirstText + i);
        d.Label(7, static_cast<short>(y + 2), kLabelWidth, 10, texts[i].label);
        if (texts[i].multiline) {
            d.Edit(kFieldX, y, kWidth - kFieldX - 7, 36, id, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL);
            y = static_cast<short>(y + 40);
        } else if (texts[i].pick) {
            // The edit is narrowed by the button width plus a 2-unit gap so the "..." button fits
            // at the right.
            d.Edit(kFieldX, y, kWidth - kFieldX - 7 - kPickWidth - 2, 12, id);
            d.Button(kWidth - 7 - kPickWidth, y, kPickWidth, 12, static_cast<WORD>(kFirstPick + i), "...");
            y = static_cast<short>(y + 16);
        } else {
            d.Edit(kFieldX, y, kWidth - kFieldX - 7, 12, id);
            y = static_cast<short>(y + 16);
        }
    }
    for (size_t i = 0; i < checks.size(); ++i) {
        d.Check(7, y, kWidth - 14, 10, static_cast<WORD>(kFirstCheck + i), checks[i].label);
        y = static_cast<short>(y + 12);
    }
    d.OkCancel(kWidth - 7 - 106, static_cast<short>(y + 6));
    // The record lives on this stack frame and is used only while Run is executing.
    Form form{&texts, &checks};
    return d.Run(FormProc, reinterpret_cast<LPARAM>(&form)) == IDOK;
}
