/*
 * Runs the modal revision dialog for one module: its archive information, the revision list
 * filtered by the revision, date, author and state fields, and the detail of the selected entry.
 * From the dialog the user gets one or every listed revision beside the working file, compares
 * revisions, or, in picking mode, chooses one revision number. ShowRevisionDialog and PickRevision
 * each fill a RevisionDialog through ReadTarget, and RunRevisionDialog builds the template and
 * hands the record's address to RevisionProc. The handlers share the record's `shown` vector,
 * whose indices match list box positions because FillList always rebuilds the two together.
 */
#include "cms/revision_dialog_w32.h"

#include <windows.h>

#include "cms/archive_information.h"
#include "cms/cms_context_w32.h"
#include "cms/diff_window_w32.h"
#include "cms/revision_list.h"
#include "cms/revision_ops.h"
#include "cms/revision_selection.h"
#include "cms/revision_text.h"
#include "cms/text_file.h"
#include "editor/edit_window_w32.h"
#include "project/project.h"
#include "shell/dialog_template_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// State shared by the dialog's handlers; it lives on the caller's stack for the whole modal run.
struct RevisionDialog {
    // The module shown, set by ReadTarget and not owned here.
    CmsTarget* target;
    // Read once before the dialog opens; its revisions are the full list that every selection
    // filters.
    ArchiveInformation info;
    std::vector<RevisionEntry> shown;  // the entries listed, after the selection
    // Picking gives the OK/Cancel layout and makes OK store the selected number in picked.
    bool picking = false;
    std::string picked;
};

// Reads at most 255 characters plus the terminator into the 256-byte buffer, then trims the text.
std::string Field(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return Trimmed(text);
}

// Builds the multi-line header; an empty list prints "none", or "everyone" for access, and items
// are joined as "a, b".
std::string InformationText(const ArchiveInformation& info) {
    auto joined = [](const std::vector<std::string>& items, const char* none) {
        std::string s;
        for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
        return s.empty() ? std::string(none) : s;
    };
    return FormatText("Archive: %s\nHead: %s    Branch: %s    Revisions: %d\nLocks: %s    Access: %s\nNames: %s",
                      info.archive_path.c_str(), info.head.c_str(), info.default_branch.c_str(), info.revision_count,
                      joined(info.locks, "none").c_str(), joined(info.access, "everyone").c_str(),
                      joined(info.symbols, "none").c_str());
}

// The indices of the selected items of the multi-select list; a negative count gives an empty
// vector.
std::vector<int> Selected(HWND dialog) {
    HWND list = GetDlgItem(dialog, kRevList);
    int count = int(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    // The max with 0 keeps a negative return from becoming a huge size.
    std::vector<int> items(size_t(std::max(0, count)));
    if (count > 0) SendMessageA(list, LB_GETSELITEMS, WPARAM(count), reinterpret_cast<LPARAM>(items.data()));
    return items;
}

// Detail is shown only when exactly one entry is selected and its index lies within shown;
// otherwise the detail label is cleared.
void ShowDetail(HWND dialog, RevisionDialog& d) {
    std::vector<int> selected = Selected(dialog);
    std::string text;
    if (selected.size() == 1 && size_t(selected[0]) < d.shown.size()) {
        const RevisionEntry& e = d.shown[size_t(selected[0])];
        text = FormatText("%s by %s, state %s: %d lines added, %d deleted; branches: %s\n%s", e.number.c_str(),
                          e.author.c_str(), e.state.c_str(), e.added, e.deleted, e.branches.c_str(), e.log.c_str());
    }
    SetDlgItemTextA(dialog, kRevDetail, text.c_str());
}

// The entries of the revisions, dates, author and state asked for; a selection that is
// not understood is reported and leaves the list as it was.
void FillList(HWND dialog, RevisionDialog& d) {
    // The fields are read on every call, so Select applies whatever has been typed since.
    RevisionSelection selection{Field(dialog, kRevRevisions), Field(dialog, kRevDates), Field(dialog, kRevAuthor),
                                Field(dialog, kRevState)};
    std::vector<RevisionEntry> shown;
    std::string message;
    // On failure this returns before shown or the list box change, so the two stay in step.
    if (!SelectRevisions(d.info.revisions, selection, shown, message)) {
        ShowError(message.c_str());
        return;
    }
    d.shown = std::move(shown);
    HWND list = GetDlgItem(dialog, kRevList);
    // The reset and refill make list position i stand for d.shown[i], which every handler indexes
    // by.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : FormatRevisionLines(d.shown))
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    // The reset clears the selection, so this empties the detail.
    ShowDetail(dialog, d);
}

// One selected revision is compared with the working file as it stands; two are compared with each
// other.
void CompareSelected(HWND dialog, RevisionDialog& d) {
    std::vector<int> selected = Selected(dialog);
    if (selected.empty() || selected.size() > 2) {
        ShowError(FormatText("Select a %s first", "revision or two"));
        return;
    }
    const std::string& work = d.target->work_file;
    DiffWindowRequest w;
    w.kind = DiffWindowKind::Dialog;
    const RevisionEntry& first = d.shown[size_t(selected[0])];
    if (selected.size() == 2) {  // the older one on the left
        // The entry later in the list goes on the left, as name1/text1.
        const RevisionEntry& second = d.shown[size_t(selected[1])];
        w.name1 = FormatText("%s %s", work.c_str(), second.number.c_str());
        w.name2 = FormatText("%s %s", work.c_str(), first.number.c_str());
        // ReadRevisionText reports its own failures, so this only returns.
        if (!ReadRevisionText(CmsState(), work, second.number, w.text1) ||
            !ReadRevisionText(CmsState(), work, first.number, w.text2))
            return;
    } else {
        w.name1 = FormatText("%s %s", work.c_str(), first.number.c_str());
        w.name2 = work;
        if (!ReadRevisionText(CmsState(), work, first.number, w.text1)) return;
        // The right side's content comes from target->path, while its title is the working-file
        // name.
        if (!ComparedText(d.target->path, w.text2)) {
            ShowError(FormatText("File %s not found!", d.target->path.c_str()));
            return;
        }
    }
    // An identical result gives a message box and nothing else.
    if (ShowDiffWindow(w) == DiffWindowResult::Identical) Inform("Files identical");
}

// Writes the revision under RevisionFileName, for example hello_1.2.c for hello.c. quiet also sets
// overwrite, so Get all replaces existing files, while a single get does neither. The result is
// Get's own.
bool GetInto(RevisionDialog& d, const RevisionEntry& e, bool quiet) {
    GetRequest rq;
    rq.work_file = d.target->work_file;
    rq.revision = e.number;
    rq.output = RevisionFileName(rq.work_file, e.number);
    rq.quiet = quiet;
    rq.overwrite = quiet;
    return Get(CmsState(), rq);
}

// Needs exactly one selected entry. The CMS output is shown even when the get fails, and the file
// is opened only on success.
void GetSelected(HWND dialog, RevisionDialog& d) {
    std::vector<int> selected = Selected(dialog);
    if (selected.size() != 1) {
        ShowError(FormatText("Select a %s first", "revision"));
        return;
    }
    const RevisionEntry& e = d.shown[size_t(selected[0])];
    bool got = GetInto(d, e, false);
    ShowCmsOutput();
    // Opens the same name that GetInto gave as output, joined to the session's work directory.
    if (got) OpenEditorWindow(JoinPath(CmsState().work_dir, RevisionFileName(d.target->work_file, e.number)).c_str(), false);
}

// Gets only the entries now shown, not the whole archive, and counts each success. For example, 5
// shown with 1 failing reports "4 of 5 revisions got beside hello.c".
void GetAllRevisions(RevisionDialog& d) {
    int got = 0;
    for (const RevisionEntry& e : d.shown) got += GetInto(d, e, true);
    ShowCmsOutput();
    ShowStatus(FormatText("%d of %d revisions got beside %s", got, int(d.shown.size()), d.target->work_file.c_str()));
}

INT_PTR CALLBACK RevisionProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    // The record is the one whose address RunRevisionDialog passes as the init parameter.
    auto* d = DialogRecord<RevisionDialog>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG: {
            // A fixed font keeps the padded columns of FormatRevisionLines aligned.
            HGDIOBJ fixed = GetStockObject(ANSI_FIXED_FONT);
            SendDlgItemMessageA(dialog, kRevList, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), 0);
            SetDlgItemTextA(dialog, kRevInfo, InformationText(d->info).c_str());
            FillList(dialog, *d);
            // Preselects the head revision; SelectedRevisionLine returns shown.size() when the
            // head is not listed, and the guard then selects nothing.
            int at = SelectedRevisionLine(d->shown, d->info.head);
            if (at < int(d->shown.size())) SendDlgItemMessageA(dialog, kRevList, LB_SETSEL, TRUE, at);
            // Runs again because the selection changed after FillList.
            ShowDetail(dialog, *d);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case kRevList:
                    if (HIWORD(wparam) == LBN_SELCHANGE) ShowDetail(dialog, *d);
                    // A double-click in picking mode posts IDOK, so it passes the same
                    // one-selection check as the OK button.
                    if (HIWORD(wparam) == LBN_DBLCLK && d->picking) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                    return TRUE;
                case kRevSelect: FillList(dialog, *d); return TRUE;
                case kRevDiff: CompareSelected(dialog, *d); return TRUE;
                case kRevGet: GetSelected(dialog, *d); return TRUE;
                case kRevGetAll: GetAllRevisions(*d); return TRUE;
                case IDOK: {
                    std::vector<int> selected = Selected(dialog);
                    // Picking needs exactly one selected entry; outside picking mode, OK closes
                    // without a check.
                    if (d->picking && selected.size() != 1) {
                        ShowError(FormatText("Select a %s first", "revision"));
                        return TRUE;
                    }
                    if (d->picking) d->picked = d->shown[size_t(selected[0])].number;
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// Coordinates are dialog units. Picking mode gets only OK and Cancel; otherwise the Get, Diff, Get
// all and Close buttons are added. The result is what EndDialog received, which PickRevision tests
// against IDOK.
INT_PTR RunRevisionDialog(const char* title, RevisionDialog& d) {
    DialogTemplate t(title, 380, 278);
    t.Label(7, 7, 366, 36, "", kRevInfo);
    t.Label(7, 48, 36, 10, "Revisions:");
    t.Edit(44, 46, 126, 12, kRevRevisions);
    t.Label(178, 48, 24, 10, "Dates:");
    t.Edit(204, 46, 110, 12, kRevDates);
    t.Label(7, 64, 36, 10, "Author:");
    t.Edit(44, 62, 70, 12, kRevAuthor);
    t.Label(122, 64, 24, 10, "State:");
    t.Edit(148, 62, 50, 12, kRevState);
    t.Button(204, 61, 40, 14, kRevSelect, "&Select");
    t.List(7, 80, 366, 120, kRevList, LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL);
    t.Label(7, 204, 366, 44, "", kRevDetail);
    if (d.picking) {
        t.OkCancel(263, 256);
    } else {
        t.Button(7, 256, 50, 14, kRevGet, "&Get");
        t.Button(63, 256, 50, 14, kRevDiff, "&Diff");
        t.Button(119, 256, 60, 14, kRevGetAll, "Get &all");
        t.Button(323, 256, 50, 14, IDCANCEL, "Close", true);
    }
    // d is passed by address and outlives the modal run because it is the caller's local.
    return t.Run(RevisionProc, reinterpret_cast<LPARAM>(&d));
}

// Sets target before any check, and returns false for an empty work file without reading the
// archive.
bool ReadTarget(CmsTarget& target, RevisionDialog& d) {
    d.target = &target;
    return !target.work_file.empty() && LookAtArchive(target, d.info);
}

}  // namespace

void ShowRevisionDialog(const char* title, CmsTarget& target) {
    RevisionDialog d;
    if (ReadTarget(target, d)) RunRevisionDialog(title, d);
}

// On false, number is left as it was.
bool PickRevision(CmsTarget& target, std::string& number) {
    RevisionDialog d;
    d.picking = true;
    // The title is built from the working file's name.
    if (!ReadTarget(target, d) || RunRevisionDialog(FormatText("Revisions of %s", target.work_file.c_str()), d) != IDOK)
        return false;
    number = d.picked;
    return true;
}
