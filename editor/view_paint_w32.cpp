/*
 * Paints editor windows. PaintView builds the wanted rows and draws those in the update region
 * into an off-screen bitmap, using PaintRow and PaintMargin. It then copies the invalid part to
 * the screen and records each drawn row in EditWindow::shown, except during a smooth scroll.
 * RefreshRows compares that record with freshly built rows and invalidates only the rows that
 * differ. ScrollOneLine moves the pixels in steps, shifts the record by one row and then
 * refreshes.
 */
#include "editor/view_paint_w32.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "editor/bookmarks.h"
#include "editor/brace_levels.h"
#include "editor/edit_motion.h"
#include "editor/marked_ranges.h"
#include "editor/view_rows.h"
#include "shell/app_state_w32.h"
#include "shell/settings_w32.h"

namespace {

constexpr COLORREF kBreakpointText = RGB(192, 0, 0);
constexpr COLORREF kMarkedLine = RGB(128, 255, 255);
constexpr COLORREF kExecutionLine = RGB(0, 0, 128);
constexpr COLORREF kContinuationMark = RGB(255, 0, 255);
constexpr COLORREF kMarkedRangeText = RGB(0, 0, 160);
constexpr COLORREF kMarkedRangeBackground = RGB(255, 255, 160);
// The brace-level line is drawn 2 pixels inside this width, and the debugger marks fit within it
// less 4.
constexpr int kMarginWidth = 20;

// A row that matches no row the document can show: painted on the next refresh.
ViewRow UnknownRow() {
    // SameLook compares the offset, so -1 keeps this row from matching any built row with an
    // offset of 0 or more, and its place counts as changed.
    ViewRow row;
    row.number = -1;
    row.horizontal_offset = -1;
    return row;
}

// Rows that reach into the window, the last perhaps only in part.
int PaintedRows(const EditWindow* v) {
    RECT r;
    GetClientRect(v->window, &r);
    int height = EditorMetrics().line_height;
    // Rounds up so that a partial last row counts: 100 pixels at 16 per row gives (100 + 15) / 16
    // = 7 rows, where VisibleRows gives 6.
    int rows = (r.bottom + height - 1) / height;
    return rows < 2 ? 2 : rows;
}

RowLayout LayoutOf(const EditWindow* v) {
    RowLayout layout;
    layout.rows = PaintedRows(v);
    layout.horizontal_offset = v->horizontal_offset;
    layout.tab_width = v->cursor.tab_width;
    // Debugging and the offset are copied into every row, so changing either one makes every row
    // differ from the record.
    layout.debugging = g_app->debugging;
    layout.brace_levels = BraceLevelsShown();
    return layout;
}

COLORREF KindColour(ColourKind kind) {
    switch (kind) {
        case ColourKind::Keyword: return static_cast<COLORREF>(g_config.keyword_color);
        case ColourKind::Comment: return static_cast<COLORREF>(g_config.comment_color);
        case ColourKind::Continuation: return kContinuationMark;
        case ColourKind::Marked: return kMarkedRangeText;
        default: return static_cast<COLORREF>(g_config.text_color);
    }
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    RECT r{left, top, right, bottom};
    SetBkColor(dc, colour);
    // An opaque ExtTextOutA with no text just fills the rectangle with the background colour, and
    // it leaves that colour set on dc.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// The margin of one row: the brace level left of a vertical line, the debugger's marks.
void PaintMargin(HDC dc, const ViewRow& row, int y, int height) {
    Fill(dc, 0, y, kMarginWidth, y + height, static_cast<COLORREF>(g_config.background_color));
    // -1 means no brace level is shown. -2, for rows past the end, still gets the vertical line
    // but no digits.
    if (row.brace_level != -1) {
        if (row.brace_level >= 0) {
            char digits[12];
            int n = wsprintfA(digits, "%d", row.brace_level);
            SetTextColor(dc, static_cast<COLORREF>(g_config.text_color));
            TextOutA(dc, 1, y, digits, n);
        }
        HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, kMarginWidth - 2, y, nullptr);
        LineTo(dc, kMarginWidth - 2, y + height);
        SelectObject(dc, old);
    }
    if (!row.debugging) return;
    // A breakpoint is a red disc, the current line a yellow arrow over it.
    int size = height < kMarginWidth - 4 ? height : kMarginWidth - 4;
    int top = y + (height - size) / 2;
    if (row.marks & kMarkBreakpoint) {
        HBRUSH red = CreateSolidBrush(RGB(200, 0, 0));
        // The null pen leaves the disc without an outline. The brush is deselected before it is
        // deleted.
        HGDIOBJ old_brush = SelectObject(dc, red), old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, 2, top, 2 + size, top + size);
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(red);
    }
    if (row.marks & kMarkExecution) {
        // A right-pointing arrow: a shaft over the middle third, then the head. With size 16 and
        // top 0 the points are (2,5) (10,5) (10,0) (18,8) (10,16) (10,10) (2,10).
        POINT arrow[] = {{2, top + size / 3}, {2 + size / 2, top + size / 3}, {2 + size / 2, top},
                         {2 + size, top + size / 2}, {2 + size / 2, top + size}, {2 + size / 2, top + 2 * size / 3},
                         {2, top + 2 * size / 3}};
        HBRUSH yellow = CreateSolidBrush(RGB(255, 220, 0));
        HGDIOBJ old_brush = SelectObject(dc, yellow), old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Polygon(dc, arrow, 7);
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(yellow);
    }
}

// One row: its coloured text from the horizontal offset, the rest in the background,
// the continuation box, the selection and the margin.
void PaintRow(const EditWindow* v, HDC dc, const ViewRow& row, int y, int width) {
    ViewMetrics m = EditorMetrics();
    int margin = EditorMargin();
    if (margin > 0) PaintMargin(dc, row, y, m.line_height);
    COLORREF background = static_cast<COLORREF>(g_config.background_color);
    // Rows past the document's end (number 0) and unknown rows are plain background after the
    // margin.
    if (row.number <= 0) {
        Fill(dc, margin, y, width, y + m.line_height, background);
        return;
    }
    bool execution = row.debugging && (row.marks & kMarkExecution);
    bool highlighted = (row.marks & kMarkBookmark) || (row.debugging && (row.marks & kMarkBreakpoint));
    // The execution line gets a dark background. A bookmarked line, or a breakpoint line while
    // debugging, gets the marked-line colour.
    COLORREF row_background = execution ? kExecutionLine : highlighted ? kMarkedLine : background;
    const std::string& text = row.text;
    int x = margin, offset = row.horizontal_offset;
    for (const ColourSpan& s : row.spans) {
        // Each span starts at the later of its start and the offset, and spans ending at or before
        // the offset are skipped. For example, offset 10 and a span at 4 of length 10 draw columns
        // 10..13.
        int from = s.start < offset ? offset : s.start, to = s.start + s.length;
        if (to <= from) continue;
        COLORREF colour = KindColour(s.kind);
        // Text on the execution line is white. Outside debugging, a breakpoint line keeps its
        // background but gets red text.
        if (execution) colour = RGB(255, 255, 255);
        else if ((row.marks & kMarkBreakpoint) && !row.debugging) colour = kBreakpointText;
        SetTextColor(dc, colour);
        SetBkColor(dc, s.kind == ColourKind::Marked && !execution ? kMarkedRangeBackground : row_background);
        TextOutA(dc, x, y, text.data() + from, to - from);
        x += TextWidth(dc, text, from, to);
        if (x >= width) break;
    }
    // Text ending inside the window leaves the rest of the row in the row background. Text that
    // fills the window, with columns beyond it, gets a gray box one character wide at the right
    // edge.
    if (x < width) {
        Fill(dc, x, y, width, y + m.line_height, row_background);
    } else if (static_cast<int>(text.size()) - offset > VisibleColumns(v)) {
        RECT box{width - m.char_width, y + 1, width - 1, y + m.line_height - 1};
        FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    }
    int size = static_cast<int>(text.size());
    // Pixels are measured from the offset, so the inverted area lines up with the drawn text.
    int start = row.selection_start < offset ? offset : row.selection_start;
    if (row.selection_end > start && start <= size) {
        // A selection that runs past the line inverts to the window's edge. Otherwise its end is
        // clamped to the text's length.
        int right = row.selection_end == kToRightEdge ? width
                                                      : margin + TextWidth(dc, text, offset, row.selection_end < size ? row.selection_end : size);
        RECT sel{margin + TextWidth(dc, text, offset, start), y, right, y + m.line_height};
        // InvertRect flips the pixels already drawn, so it must come after the text and
        // backgrounds.
        InvertRect(dc, &sel);
    }
}

// Tests read what the rows of the current view show from the file named by MORLA_PAINTED_ROWS.
void RecordShownRows(const EditWindow* v) {
    static const char* path = std::getenv("MORLA_PAINTED_ROWS");
    if (!path || !*path || v != CurrentView()) return;
    // "wb" truncates the file, so it holds only the latest paint.
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return;
    // The debugger's margin marks follow a row's text after a second tab.
    for (const ViewRow& row : v->shown) {
        // Drops the padding blank. Unknown rows write -1 and no text, and a normal row writes, for
        // example, "12\tint x;".
        std::fprintf(f, "%d\t%.*s", row.number, row.text.empty() ? 0 : static_cast<int>(row.text.size()) - 1, row.text.c_str());
        if (row.debugging && (row.marks & (kMarkExecution | kMarkBreakpoint)))
            std::fprintf(f, "\t%s%s", row.marks & kMarkExecution ? "current " : "", row.marks & kMarkBreakpoint ? "breakpoint" : "");
        std::fputc('\n', f);
    }
    std::fclose(f);
}

}  // namespace

HFONT EditorFont() {
    return g_app->editor_font ? g_app->editor_font : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
}

ViewMetrics EditorMetrics() {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, EditorFont());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    ViewMetrics m{tm.tmHeight + tm.tmExternalLeading, tm.tmAveCharWidth};
    // These fallbacks keep the divisions in PaintedRows, VisibleRows and VisibleColumns away from
    // zero.
    if (m.line_height < 1) m.line_height = 16;
    if (m.char_width < 1) m.char_width = 8;
    return m;
}

int EditorMargin() { return g_app->debugging || BraceLevelsShown() ? kMarginWidth : 0; }

int VisibleRows(const EditWindow* v) {
    RECT r;
    GetClientRect(v->window, &r);
    // Counts only whole rows: 100 pixels at 16 per row gives 6.
    int rows = r.bottom / EditorMetrics().line_height;
    return rows < 2 ? 2 : rows;
}

int VisibleColumns(const EditWindow* v) {
    RECT r;
    GetClientRect(v->window, &r);
    // Uses the average character width after the margin: 500 pixels, the 20-pixel margin and
    // 8-pixel characters give 60 columns.
    int columns = (r.right - EditorMargin()) / EditorMetrics().char_width;
    return columns < 2 ? 2 : columns;
}

int TextWidth(HDC dc, const std::string& text, int from, int to) {
    // Measures in whatever font is currently selected into dc.
    if (to <= from) return 0;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data() + from, to - from, &size);
    return size.cx;
}

void PaintView(EditWindow* v) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(v->window, &ps);
    RECT client;
    GetClientRect(v->window, &client);
    // An empty client area or a window without a document draws nothing, but EndPaint still
    // matches BeginPaint.
    if (client.right > 0 && client.bottom > 0 && v->cursor.doc) {
        DropInvalidMarkedRanges(v->cursor.doc);
        std::vector<ViewRow> wanted = BuildViewRows(v->cursor, LayoutOf(v));
        // While a smooth scroll moves the pixels, rows are drawn off their places and only in part.
        bool recording = v->scroll_shift == 0;
        // New places start as unknown rows, so places not drawn in this paint still count as
        // changed.
        if (recording) v->shown.resize(wanted.size(), UnknownRow());
        // Drawn off screen and copied in one piece, so rows do not flicker.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
        // PaintRow both draws and measures text in the memory DC, so the font must be selected
        // there.
        HGDIOBJ old_font = SelectObject(memory, EditorFont());
        int height = EditorMetrics().line_height;
        for (size_t r = 0; r < wanted.size(); ++r) {
            int y = static_cast<int>(r) * height + v->scroll_shift;
            RECT rect{0, y, client.right, y + height};
            // Rows outside the update region are neither drawn nor recorded, so their record still
            // describes the pixels on screen.
            if (!RectVisible(dc, &rect)) continue;
            PaintRow(v, memory, wanted[r], y, client.right);
            if (recording) v->shown[r] = std::move(wanted[r]);
        }
        const RECT& p = ps.rcPaint;
        // Only the invalid rectangle is copied, since skipped rows were never drawn into the
        // bitmap.
        BitBlt(dc, p.left, p.top, p.right - p.left, p.bottom - p.top, memory, p.left, p.top, SRCCOPY);
        SelectObject(memory, old_font);
        SelectObject(memory, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(v->window, &ps);
    // Runs after EndPaint on every paint, including one that drew nothing.
    RecordShownRows(v);
}

void RefreshRows(EditWindow* v) {
    std::vector<ViewRow> wanted = BuildViewRows(v->cursor, LayoutOf(v));
    RECT client;
    GetClientRect(v->window, &client);
    int height = EditorMetrics().line_height;
    for (int row : ChangedRows(&v->shown, wanted)) {
        RECT r{0, row * height, client.right, (row + 1) * height};
        // The background is not erased first, because rows arrive from the off-screen bitmap.
        InvalidateRect(v->window, &r, FALSE);
    }
    // A record longer than the rows, as after the window shrank, is cut back. PaintView grows a
    // shorter one.
    if (v->shown.size() > wanted.size()) v->shown.resize(wanted.size());
}

void ForgetShownRows(EditWindow* v) { v->shown.clear(); }

void ScrollOneLine(EditWindow* v, int direction) {
    if (!ScrollLines(&v->cursor, direction)) return;
    ViewMetrics m = EditorMetrics();
    // sub_scroll is clamped to between 1 and the line height, so each step moves at least 1 pixel.
    int steps = g_config.sub_scroll < 1 ? 1 : g_config.sub_scroll;
    if (steps > m.line_height) steps = m.line_height;
    int step = m.line_height / steps, moved = 0;
    HideCaret(v->window);
    while (moved < m.line_height) {
        // The last step takes the remainder: a 16-pixel line in 3 steps moves 5, 5, then 6.
        int dy = moved + step * 2 > m.line_height ? m.line_height - moved : step;
        ScrollWindowEx(v->window, 0, -direction * dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
        moved += dy;
        // The top has already scrolled, so rows are drawn the unmoved remainder away from their
        // final place: scrolling down after 5 of 16 pixels gives a shift of 11.
        v->scroll_shift = direction * (m.line_height - moved);
        // Intermediate steps paint the uncovered strip at once. The refresh below paints the last
        // one.
        if (moved < m.line_height) UpdateWindow(v->window);
    }
    v->scroll_shift = 0;
    // The pixels moved one row, and so does the record of what they show; the row that
    // came in is painted whole.
    if (!v->shown.empty()) {
        if (direction > 0) {
            v->shown.erase(v->shown.begin());
            v->shown.push_back(UnknownRow());
        } else {
            v->shown.pop_back();
            v->shown.insert(v->shown.begin(), UnknownRow());
        }
    }
    // Invalidates the incoming row and any other row that differs. UpdateWindow paints them before
    // the caret reappears.
    RefreshRows(v);
    UpdateWindow(v->window);
    ShowCaret(v->window);
}
