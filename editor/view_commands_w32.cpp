/*
 * Editing commands for the active editor window. RunViewCommand carries out the frame-owned
 * commands directly and passes every other command to the frame's dispatcher. InstallViewCommands
 * registers handlers for the remaining commands. Most commands go through OnView, which acts on
 * the current view, beeps when the operation reports it could not act, and repaints that view
 * either way. The bookmark commands pick a bookmark from a list dialog, activate the MDI child
 * that shows its document, and then move the caret there through EditorGoToLine.
 */
#include "editor/view_commands_w32.h"

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

#include "editor/bookmarks.h"
#include "editor/brace_levels.h"
#include "editor/choice_list_w32.h"
#include "editor/edit_clipboard.h"
#include "editor/edit_motion.h"
#include "editor/edit_window_w32.h"
#include "editor/text_tabs.h"
#include "editor/undo_journal.h"
#include "editor/view_paint_w32.h"
#include "shell/app_state_w32.h"
#include "shell/dispatch.h"
#include "shell/frame_w32.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

// Runs an operation on the current view, beeping when it could not act, then repaints.
template <typename Operation>
void OnView(Operation operation) {
    EditWindow* v = CurrentView();
    // With no current view the command does nothing, and nothing beeps.
    if (!v) return;
    if (!operation(v)) MessageBeep(MB_OK);
    RefreshView(v);
}

void Select(Motion motion, int count = 1) {
    // A count of 0 stands for a page, so the selection extends by VisibleRows: a window 100 pixels
    // high with 16-pixel lines extends by 6.
    OnView([=](EditWindow* v) { return ExtendSelection(&v->cursor, motion, count == 0 ? VisibleRows(v) : count); });
}

void GoToBookmark(const Bookmark* b) {
    if (!b) {
        MessageBeep(MB_OK);
        return;
    }
    EditWindow* view = nullptr;
    // Takes the first view of the bookmark's document, then switches to a later view only if it is
    // the window the bookmark was set in. So that window wins while it still shows the document,
    // and otherwise any view of the document serves.
    for (EditWindow* v = FirstView(); v; v = v->next)
        if (v->cursor.doc == b->doc && (!view || v->window == b->view)) view = v;
    // When no window shows the document, nothing happens, and unlike a null bookmark nothing
    // beeps.
    if (!view) return;
    // Activation comes before the jump because EditorGoToLine moves the caret of the current view.
    SendMessageA(g_app->mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(view->window), 0);
    int number = LineNumber(b->doc, b->line);
    // A number of 0 or less is not passed on, so the caret stays where it was.
    if (number > 0) EditorGoToLine(number);
}

// Dialog 6200: the bookmarks, newest first; -1 when cancelled or there are none.
int ChooseBookmark() {
    std::vector<std::string> labels;
    for (int i = 0; i < BookmarkCount(); ++i) labels.push_back(BookmarkLabel(*BookmarkAt(i)));
    return ChooseFromList("Bookmarks", labels);
}

void Undo() {
    OnView([](EditWindow* v) { return Undo(&v->cursor); });
}

void Cut() {
    OnView([](EditWindow* v) {
        // A failed copy ends the cut before anything is deleted, and OnView beeps.
        if (!CopySelection(&v->cursor)) return false;
        // The text reaches the system clipboard before it leaves the document.
        PublishClipboard();
        return DeleteSelection(&v->cursor);
    });
}

void Paste() {
    // Pulls the system clipboard into the internal one first, even with no view open, so text
    // copied in other programs is what gets pasted.
    TakeSystemClipboard();
    OnView([](EditWindow* v) { return PasteClipboard(&v->cursor); });
}

}  // namespace

void EditorCopy() {
    EditWindow* v = CurrentView();
    // Unlike the OnView commands, a copy with no view or a failed copy neither beeps nor repaints.
    if (v && CopySelection(&v->cursor)) PublishClipboard();
}

void EditorTop() {
    OnView([](EditWindow* v) {
        // The selection is dropped first, so the jump leaves no selection behind.
        DropSelection(&v->cursor);
        return MoveCaret(&v->cursor, Motion::Top);
    });
}

void EditorEnd() {
    OnView([](EditWindow* v) {
        DropSelection(&v->cursor);
        return MoveCaret(&v->cursor, Motion::Bottom);
    });
}

bool EditorGoToLine(int number) {
    EditWindow* v = CurrentView();
    // Line numbers start at 1. A number of 0 or less returns false and leaves the caret alone.
    if (!v || number < 1) return false;
    DropSelection(&v->cursor);
    GoToLine(&v->cursor, number);
    RefreshViewAfterJump(v);
    return true;
}

void EditorSetBookmark() {
    EditWindow* v = CurrentView();
    // A caret on the document's head position gets a beep and no bookmark.
    if (!v || IsHead(v->cursor.doc, v->cursor.caret)) {
        MessageBeep(MB_OK);
        return;
    }
    // Records the document, the caret's line and this window, which GoToBookmark later prefers.
    SetBookmark(v->cursor.doc, v->cursor.caret.line, v->window, 0);
    RefreshView(v);
}

void EditorCopyToFile() {
    // An empty internal clipboard shows message 4566 in red and opens no dialog.
    if (ClipboardText().empty()) {
        ShowStatus(MessageText(4566), StatusColour::Red);
        return;
    }
    char name[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = g_app->frame;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrTitle = "Copy to File";
    // The dialog asks before replacing an existing file and hides the read-only box. On cancel
    // nothing is written.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    if (GetSaveFileNameA(&ofn)) WriteClipboardToFile(name);
}

void EditorToggleBraceLevels() {
    ToggleBraceLevels();
    CheckMenuItem(g_app->main_menu, 1220, MF_BYCOMMAND | (BraceLevelsShown() ? MF_CHECKED : MF_UNCHECKED));
    // Every view repaints because EditorMargin follows the brace-level setting, so each window's
    // margin appears or vanishes.
    for (EditWindow* v = FirstView(); v; v = v->next) RepaintView(v);
}

void RunViewCommand(uint16_t command) {
    switch (command) {
        case kCmdCopy: EditorCopy(); return;
        case kCmdTop: EditorTop(); return;
        case kCmdEnd: EditorEnd(); return;
        case kCmdGoToLine: EditorGoToLineDialog(); return;
        case kCmdCopyToFile: EditorCopyToFile(); return;
        case kCmdSetBookmark: EditorSetBookmark(); return;
        case kCmdBraceLevels: EditorToggleBraceLevels(); return;
        default: DispatchCommand(g_app->frame, command, 0); return;
    }
}

void InstallViewCommands() {
    SetCommandHandler(kCmdUndo, Undo);
    SetCommandHandler(kCmdCut, Cut);
    SetCommandHandler(kCmdPaste, Paste);
    SetCommandHandler(kCmdClearClipboard, [] { SetClipboardText(""); });
    SetCommandHandler(kCmdSelectDown, [] { Select(Motion::Down); });
    SetCommandHandler(kCmdSelectUp, [] { Select(Motion::Up); });
    SetCommandHandler(kCmdSelectRight, [] { Select(Motion::Right); });
    SetCommandHandler(kCmdSelectLeft, [] { Select(Motion::Left); });
    SetCommandHandler(kCmdSelectWordRight, [] { Select(Motion::WordRight); });
    SetCommandHandler(kCmdSelectWordLeft, [] { Select(Motion::WordLeft); });
    SetCommandHandler(kCmdSelectTop, [] { Select(Motion::Top); });
    SetCommandHandler(kCmdSelectBottom, [] { Select(Motion::Bottom); });
    SetCommandHandler(kCmdSelectLineEnd, [] { Select(Motion::LineEnd); });
    SetCommandHandler(kCmdSelectLineStart, [] { Select(Motion::LineStart); });
    // Count 0 makes Select extend by one window's worth of rows.
    SetCommandHandler(kCmdSelectPageUp, [] { Select(Motion::PageUp, 0); });
    SetCommandHandler(kCmdSelectPageDown, [] { Select(Motion::PageDown, 0); });
    // The word motions drop the selection first, so they move the caret instead of extending the
    // selection.
    SetCommandHandler(kCmdWordRight, [] { OnView([](EditWindow* v) { DropSelection(&v->cursor); return MoveCaret(&v->cursor, Motion::WordRight); }); });
    SetCommandHandler(kCmdWordLeft, [] { OnView([](EditWindow* v) { DropSelection(&v->cursor); return MoveCaret(&v->cursor, Motion::WordLeft); }); });
    SetCommandHandler(kCmdMatchBrace, [] { OnView([](EditWindow* v) { return GoToMatchingBrace(&v->cursor); }); });
    SetCommandHandler(kCmdMarkBlock, [] { OnView([](EditWindow* v) { return MarkBlock(&v->cursor); }); });
    // These conversions always report success, so they never beep.
    SetCommandHandler(kCmdSpacesToTabs, [] { OnView([](EditWindow* v) { ConvertSpacesToTabs(&v->cursor); return true; }); });
    SetCommandHandler(kCmdTabsToSpaces, [] { OnView([](EditWindow* v) { ConvertTabsToSpaces(&v->cursor); return true; }); });
    SetCommandHandler(kCmdRecenter, [] { OnView([](EditWindow* v) { CentreCaret(&v->cursor, VisibleRows(v)); return true; }); });
    SetCommandHandler(kCmdGoToBookmark, [] {
        int chosen = ChooseBookmark();
        SelectBookmark(chosen);
        GoToBookmark(BookmarkAt(chosen));
    });
    SetCommandHandler(kCmdNextBookmark, [] { GoToBookmark(NextBookmark()); });
    SetCommandHandler(kCmdDeleteBookmark, [] {
        int chosen = ChooseBookmark();
        if (chosen < 0) return;
        DeleteBookmark(chosen);
        // Every view refreshes its changed rows, since the deleted bookmark's highlight may show
        // in any window of its document.
        for (EditWindow* v = FirstView(); v; v = v->next) RefreshRows(v);
    });
    SetCommandHandler(kCmdCloseFile, [] {
        // Closing goes through WM_CLOSE, so the window's own close handling runs.
        if (EditWindow* v = CurrentView()) SendMessageA(v->window, WM_CLOSE, 0, 0);
    });
}
