#pragma once
// Editor windows: MDI children of class "clMDIDocument", each an EditWindow showing one
// TextDocument through its cursor. One view is current; most commands act on it.
#include <windows.h>

#include <vector>

#include "editor/edit_cursor.h"
#include "editor/view_rows.h"

inline constexpr const char* kEditorClass = "clMDIDocument";

struct EditWindow {
    EditWindow* next;
    HWND window;
    EditCursor cursor;       // document, caret, selection anchor, top line
    int horizontal_offset;   // first visible column, expanded
    int scroll_shift;        // pixels the rows stand off their places during a smooth scroll
    bool dragging;
    bool rows_check_posted;  // a check of the rows after a change of the text is queued
    std::vector<ViewRow> shown;  // what each row of the window shows, as last painted
};

bool RegisterEditorClass(HINSTANCE instance);

// Opens the file in a new editor window, or activates a window that shows it.
bool OpenEditorWindow(const char* name, bool maximize);
EditWindow* CurrentView();
EditWindow* FirstView();  // then view->next
EditWindow* ViewOfWindow(HWND window);

// A key sent on to the frame (message 4194) handled as the current view's own key
// press; false when there is no view or the key is not the editor's.
bool ForwardKeyToCurrentView(WPARAM key, LPARAM lparam);

// Closes every editor window, asking to save each modified document; false when refused.
bool CloseAllViews();

// After the caret moved or the text changed: keeps the caret visible, repaints the rows
// that changed, places the caret and updates scroll bar, title and status line.
void RefreshView(EditWindow* view);
// RefreshView after the caret jumped (Goto line, Find, a diagnostic): a caret outside
// the window is shown a third of the window down, with the lines around it.
void RefreshViewAfterJump(EditWindow* view);
// RefreshView with every row painted anew (the window's size or the colours changed).
void RepaintView(EditWindow* view);
// Every view takes the configured tab size, font and colours and is painted anew.
void ApplyViewSettings();
// The document's repaint hook: every view of the document checks its rows once the
// change is done.
void RepaintDocument(TextDocument* doc);
void PlaceViewCaret(EditWindow* view);

// The system clipboard: publish the internal clipboard as CF_TEXT (LF written as CR LF,
// at most 65,000 bytes), and take CF_TEXT over into it (CR dropped).
void PublishClipboard();
void TakeSystemClipboard();
