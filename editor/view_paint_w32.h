#pragma once
// Painting editor windows. A window keeps the rows it painted (EditWindow::shown); after
// any change RefreshRows compares them with what the document now shows and invalidates
// exactly the rows that differ, and WM_PAINT draws the invalid rows and records them.
// With MORLA_PAINTED_ROWS naming a file, every paint of the current view writes there the
// line number and text each of its rows shows, for tests to compare with the document.
#include <windows.h>

#include <string>

#include "editor/edit_window_w32.h"

struct ViewMetrics {
    int line_height, char_width;
};

HFONT EditorFont();
ViewMetrics EditorMetrics();
int EditorMargin();  // the left margin: 20 pixels while debugging or showing brace levels

int VisibleRows(const EditWindow* v);   // rows wholly inside the window, at least 2
int VisibleColumns(const EditWindow* v);
// Pixels from expanded column `from` to `to` of a row's text in the editor font.
int TextWidth(HDC dc, const std::string& text, int from, int to);

void PaintView(EditWindow* v);  // WM_PAINT
// Invalidates the rows whose look changed since they were painted; the view's top is kept.
void RefreshRows(EditWindow* v);
// Forgets what the window shows, so that the next refresh paints every row.
void ForgetShownRows(EditWindow* v);
// Scrolls the view one line (direction -1 up, 1 down) by moving the window's pixels in
// the configured number of steps, then paints the row that came in.
void ScrollOneLine(EditWindow* v, int direction);
