/*
 * Hosts the editing views as MDI child windows: EditorProc receives each child's messages, finds
 * its EditWindow in the g_views list and routes keys, characters, mouse and scroll input to the
 * typing, motion and journal functions. CreateView builds a view for a document on WM_CREATE and
 * FreeView takes it down on WM_DESTROY, freeing the document with its last view. After each change
 * the Refresh path brings the caret into view, redraws rows, places the system caret, updates
 * scroll bar and title, and restarts a timer that later updates the current view's status line.
 * The clipboard functions copy text between the editor's own clipboard and the system's CF_TEXT
 * format.
 */
#include "editor/edit_window_w32.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "analysis/document_scan.h"
#include "analysis/language.h"
#include "editor/block_alloc.h"
#include "editor/caret_status.h"
#include "editor/context_menu_w32.h"
#include "editor/disk_name.h"
#include "editor/edit_clipboard.h"
#include "editor/edit_motion.h"
#include "editor/edit_typing.h"
#include "editor/shown_name.h"
#include "editor/text_tabs.h"
#include "editor/undo_journal.h"
#include "editor/view_commands_w32.h"
#include "editor/view_paint_w32.h"
#include "editor/view_scroll.h"
#include "shell/app_state_w32.h"
#include "shell/commands.h"
#include "shell/key_table.h"
#include "shell/format_buffer.h"
#include "shell/frame_w32.h"
#include "shell/messages.h"
#include "shell/report.h"
#include "shell/settings_w32.h"

namespace {

constexpr UINT kOutputPosition = 8028;   // caret position text for the output window's status line
constexpr UINT kMsgCheckRows = WM_APP + 1;  // the document changed: compare the rows with what is shown
// Timer that keeps the drag going every 25 ms while the mouse is held above or below the window.
constexpr UINT_PTR kDragTimer = 1;
constexpr LPARAM kKeyWasDown = 1 << 30;  // WM_KEYDOWN: an auto-repeat of a key held down
constexpr UINT_PTR kStatusTimer = 2;  // the status line follows a burst of keys once it pauses
constexpr UINT kStatusDelay = 60;     // ms

// All views, linked through next in the order they were created.
EditWindow* g_views;
// The view made current last; null once that view is freed.
EditWindow* g_current;

std::string RowText(const EditWindow* v, const TextLine* line) {
    // One padding blank ends every row, as the painted rows have it.
    return ExpandTabs(line->text, line->length, v->cursor.tab_width, kRowColumns) + ' ';
}

// The caret's column after tab expansion; 0 at the head position.
int CaretExpandedColumn(const EditWindow* v) {
    const TextPosition& c = v->cursor.caret;
    if (IsHead(v->cursor.doc, c)) return 0;
    return ExpandedColumn(c.line->text, c.line->length, c.column, v->cursor.tab_width);
}

void PlaceCaret(EditWindow* v) {
    // The system caret belongs to the window with the focus, so an unfocused view leaves it alone.
    if (GetFocus() != v->window) return;
    ViewMetrics m = EditorMetrics();
    // The row can fall outside the window when scrolling has left the caret out of sight.
    int row = v->cursor.caret.number - v->cursor.top.number;
    int x = EditorMargin();
    if (!IsHead(v->cursor.doc, v->cursor.caret)) {
        std::string text = RowText(v, v->cursor.caret.line);
        int column = CaretExpandedColumn(v);
        HDC dc = GetDC(v->window);
        HGDIOBJ old = SelectObject(dc, EditorFont());
        // A caret past the end of the row text gets blanks appended so the width up to it can be
        // measured.
        if (column > static_cast<int>(text.size())) text.append(static_cast<size_t>(column) - text.size(), ' ');
        x += TextWidth(dc, text, v->horizontal_offset, column);
        SelectObject(dc, old);
        ReleaseDC(v->window, dc);
    }
    SetCaretPos(x, row * m.line_height);
}

void CreateViewCaret(EditWindow* v) {
    ViewMetrics m = EditorMetrics();
    // A full character wide in overwrite mode, a third of a character in insert mode, never under
    // one pixel: a character width of 8 gives 2.
    int width = v->cursor.overwrite ? m.char_width : m.char_width / 3;
    CreateCaret(v->window, nullptr, width < 1 ? 1 : width, m.line_height);
    PlaceCaret(v);
    ShowCaret(v->window);
}

void UpdateScrollBar(EditWindow* v) {
    ScrollRange range = VerticalScrollRange(v->cursor.doc->line_count, VisibleRows(v), v->cursor.caret.number);
    // The bar redraws here only when the range is empty; otherwise SetScrollPos redraws it with
    // its new position.
    SetScrollRange(v->window, SB_VERT, range.min, range.max, range.max == 0);
    if (range.max) SetScrollPos(v->window, SB_VERT, range.position, TRUE);
}

// The frame title of a maximised child follows the child's text whenever it is set.
void RenameFrameAfter(HWND window) {
    char title[kDocumentNameSize + 2] = "";
    GetWindowTextA(window, title, sizeof title);
    DefMDIChildProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title));
}

std::string WindowTitle(const TextDocument* doc) {
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    // The name as ShownFileName gives it for the current directory; a trailing '*' marks a
    // modified document.
    std::string title = ShownFileName(doc->name, directory);
    if (IsModified(doc)) title += '*';
    return title;
}

void UpdateTitle(EditWindow* v) {
    std::string title = WindowTitle(v->cursor.doc);
    char current[kDocumentNameSize + 2];
    GetWindowTextA(v->window, current, sizeof current);
    // Set only when it differs, so frequent refreshes leave an unchanged title alone.
    if (title != current) SetWindowTextA(v->window, title.c_str());
}

void UpdateStatus(EditWindow* v) {
    // Only the current view reports, and only while the output window exists; SendMessage is
    // synchronous, so the text stays valid until the output window has read it.
    if (!g_app->output || v != g_current) return;
    std::string text = CaretStatusText(v->cursor.doc, v->cursor.caret);
    SendMessageA(g_app->output, kOutputPosition, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void KeepCaretInColumns(EditWindow* v) {
    int column = CaretExpandedColumn(v), columns = VisibleColumns(v);
    // The offset moves so the caret keeps 10 columns of context: with 80 columns, offset 0 and the
    // caret at 85, the offset becomes 15; a caret at 25 left of offset 30 gives 15, one at 5 gives
    // 0.
    if (column < v->horizontal_offset) v->horizontal_offset = column > 10 ? column - 10 : 0;
    else if (column >= v->horizontal_offset + columns - 1) v->horizontal_offset = column - columns + 10;
}

void MakeCurrent(EditWindow* v) {
    if (g_current && g_current != v && g_current->cursor.doc) {
        // The outgoing view leaves its caret and selection with its document.
        TextDocument* doc = g_current->cursor.doc;
        doc->caret_line = g_current->cursor.caret.line;
        doc->caret_column = static_cast<uint16_t>(g_current->cursor.caret.column);
        doc->selection_line = g_current->cursor.anchor.line;
        doc->selection_column = static_cast<uint16_t>(g_current->cursor.anchor.column);
    }
    g_current = v;
}

TextPosition PositionFromPoint(EditWindow* v, int x, int y) {
    ViewMetrics m = EditorMetrics();
    // A point above the window asks for the line before the top one.
    int row = y < 0 ? -1 : y / m.line_height;
    const TextDocument* doc = v->cursor.doc;
    TextPosition p = PositionNear(doc, v->cursor.top, v->cursor.top.number + row, 0);
    if (IsHead(doc, p)) return p;
    std::string text = RowText(v, p.line);
    HDC dc = GetDC(v->window);
    HGDIOBJ old = SelectObject(dc, EditorFont());
    int target = x - EditorMargin(), column = v->horizontal_offset, best = 0;
    // The last index is the padding blank, so a click past the end of "ab" lands at column 2,
    // after the 'b'; the scan stops at column 500.
    int limit = static_cast<int>(text.size()) - 1;
    if (limit > 500) limit = 500;
    // The expanded column whose left edge is nearest to x.
    for (int c = v->horizontal_offset; c <= limit; ++c) {
        int left = TextWidth(dc, text, v->horizontal_offset, c);
        // The first column always starts the search, and ties keep the earlier column.
        if (c == v->horizontal_offset || std::abs(left - target) < best) {
            best = std::abs(left - target);
            column = c;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(v->window, dc);
    // Converts the expanded column back to a character index in the line.
    p.column = ColumnOfExpanded(p.line->text, p.line->length, column, v->cursor.tab_width);
    return p;
}

void DropEmptySelection(EditWindow* v) {
    // A click without a drag leaves anchor and caret together, which selects nothing.
    if (HasSelection(&v->cursor) && SamePlace(v->cursor.anchor, v->cursor.caret)) DropSelection(&v->cursor);
}

void MouseDown(EditWindow* v, int x, int y, bool shift) {
    RECT client;
    GetClientRect(v->window, &client);
    const TextPosition& caret = v->cursor.caret;
    int caret_length = IsHead(v->cursor.doc, caret) ? 0 : caret.line->length;
    // Clicks in the 15-pixel strips at the right and left edges scroll 10 columns sideways instead
    // of moving the caret; the right one only while the caret's line runs past the visible columns
    // less 10.
    if (x > client.right - 15) {
        if (caret_length > v->horizontal_offset + VisibleColumns(v) - 10) v->horizontal_offset += 10;
        RefreshRows(v);
        return;
    }
    if (x < 15 && v->horizontal_offset >= 10) {
        v->horizontal_offset -= 10;
        RefreshRows(v);
        return;
    }
    JournalMotion(&v->cursor, kJournalMouse);
    TextPosition p = PositionFromPoint(v, x, y);
    // Shift with the left button starts a selection before the caret moves; right clicks never do.
    if (shift) StartSelection(&v->cursor);
    v->cursor.caret = p;
    if (!shift) {
        v->cursor.anchor = p;
        v->dragging = true;
        // Capturing the mouse lets moves outside the window keep extending the selection.
        SetCapture(v->window);
    }
    RefreshView(v);
}

void MouseDrag(EditWindow* v, int x, int y) {
    if (!v->dragging) return;
    RECT client;
    GetClientRect(v->window, &client);
    if (y < 0 || y >= client.bottom) {
        // Above or below the window each move scrolls a line and arms the timer, whose WM_TIMER
        // calls this again, so scrolling goes on while the mouse rests.
        ScrollLines(&v->cursor, y < 0 ? -1 : 1);
        SetTimer(v->window, kDragTimer, 25, nullptr);
    } else {
        KillTimer(v->window, kDragTimer);
    }
    // y is clamped into the window so the caret lands on the first or last shown row.
    TextPosition p = PositionFromPoint(v, x, y < 0 ? 0 : y >= client.bottom ? client.bottom - 1 : y);
    if (SamePlace(p, v->cursor.caret)) return;
    v->cursor.caret = p;
    RefreshView(v);
}

void EndDrag(EditWindow* v) {
    if (!v->dragging) return;
    v->dragging = false;
    KillTimer(v->window, kDragTimer);
    ReleaseCapture();
    DropEmptySelection(v);
}

uint16_t HeldModifiers() {
    uint16_t held = 0;
    // GetKeyState is negative while the key is down.
    if (GetKeyState(VK_CONTROL) < 0) held |= kModCtrl;
    if (GetKeyState(VK_MENU) < 0) held |= kModAlt;
    if (GetKeyState(VK_SHIFT) < 0) held |= kModShift;
    return held;
}

// The built-in keys; false for a key that is not one of them.
bool BuiltInKey(EditWindow* v, WPARAM key, int repeat, uint16_t held) {
    EditCursor* c = &v->cursor;
    bool ok = true, keep_selection = false;
    int rows = VisibleRows(v);
    switch (key) {
        case VK_ESCAPE:
            // Escape is handed to the frame as the complete command.
            PostMessageA(g_app->frame, WM_COMMAND, kCmdComplete, 0);
            return true;
        case VK_PRIOR:
        case VK_NEXT:
            DropSelection(c);
            // Page keys move a page of visible rows per repeat.
            ok = MoveCaret(c, key == VK_PRIOR ? Motion::PageUp : Motion::PageDown, rows * repeat);
            break;
        case VK_END: ok = MoveCaret(c, Motion::End); break;
        case VK_HOME: ok = MoveCaret(c, Motion::Home); break;
        case VK_LEFT:
            if (HasSelection(c)) {
                // Left with a selection jumps the caret to the anchor; the selection is dropped
                // below.
                c->caret = c->anchor;
            } else {
                ok = MoveCaret(c, Motion::Left, repeat);
            }
            break;
        case VK_RIGHT: ok = MoveCaret(c, Motion::Right, repeat); break;
        case VK_UP:
        case VK_DOWN: {
            DropSelection(c);
            int direction = key == VK_UP ? -1 : 1;
            if (held & kModCtrl) {
                // The view scrolls and the caret stays on its line, even out of sight.
                ScrollOneLine(v, direction);
                RefreshRows(v);
                PlaceCaret(v);
                return true;
            }
            ok = MoveCaret(c, key == VK_UP ? Motion::Up : Motion::Down, repeat);
            // A one-line move past the window's edge scrolls smoothly.
            if (ok && repeat == 1 && (c->caret.number < c->top.number || c->caret.number >= c->top.number + rows))
                ScrollOneLine(v, direction);
            break;
        }
        case VK_INSERT:
            // Toggling rebuilds the caret so its width follows the mode, and keeps the selection.
            c->overwrite = !c->overwrite;
            DestroyCaret();
            CreateViewCaret(v);
            keep_selection = true;
            break;
        case VK_DELETE:
            ok = DeleteKey(c, repeat);
            break;
        default:
            return false;
    }
    if (!ok) MessageBeep(MB_OK);
    // Delete leaves the selection to DeleteKey, which cuts it.
    if (!keep_selection && key != VK_DELETE) DropSelection(c);
    RefreshView(v);
    return true;
}

bool KeyDown(EditWindow* v, WPARAM key, LPARAM lparam) {
    // Ctrl and Shift alone are swallowed; Alt alone goes on to default processing so the menu can
    // take it.
    if (key == VK_CONTROL || key == VK_SHIFT) return true;
    if (key == VK_MENU) return false;
    // The low word of lParam is the key's repeat count.
    int repeat = LOWORD(lparam) ? LOWORD(lparam) : 1;
    uint16_t held = HeldModifiers();
    uint16_t command = 0;
    // While debugging, the debugger's key table is searched first and wins over the active table.
    if (g_app->debugging) command = CommandForKey(kDebuggerKeys, static_cast<uint16_t>(key), held);
    if (!command) command = CommandForKey(ActiveKeyTable(), static_cast<uint16_t>(key), held);
    if (command) {
        RunViewCommand(command);
        return true;
    }
    // Alt combinations bound to no command fall through to the default procedure.
    if (held & kModAlt) return false;
    return BuiltInKey(v, key, repeat, held);
}

void KeyUp(WPARAM key) {
    switch (key) {
        case VK_UP: case VK_DOWN: case VK_F2: case VK_F3: case VK_F4: case VK_F5: case VK_F8: case VK_F9: {
            // Queued repeats of a released key are dropped, so the caret stops at once; a
            // new press of the key (its previous state up) is kept, however fast it came.
            MSG msg;
            // Only key-downs of the same key at the front of the queue are examined; the loop
            // stops at the first other one.
            while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == key &&
                   (msg.lParam & kKeyWasDown))
                PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
            break;
        }
        default:
            break;
    }
}

EditWindow* CreateView(HWND window, TextDocument* doc) {
    void* block = AllocateBlock(sizeof(EditWindow));
    if (!block) return nullptr;
    // The block is value-initialised with placement new; FreeView runs the destructor and releases
    // it.
    EditWindow* v = new (block) EditWindow{};
    v->window = window;
    AttachCursor(&v->cursor, doc);
    v->cursor.window = window;
    // A tab size below 1 in the settings falls back to 4.
    v->cursor.tab_width = g_config.tab_size < 1 ? 4 : g_config.tab_size;
    v->cursor.auto_indent = (g_config.editor_flags & kIndentAutomatically) != 0;
    // The count decides when FreeView frees the document and when OpenEditorWindow reloads it.
    ++doc->view_count;
    EditWindow** tail = &g_views;
    while (*tail) tail = &(*tail)->next;
    *tail = v;
    MakeCurrent(v);
    return v;
}

void FreeView(EditWindow* v) {
    for (EditWindow** p = &g_views; *p; p = &(*p)->next)
        if (*p == v) {
            *p = v->next;
            break;
        }
    if (g_current == v) g_current = nullptr;
    TextDocument* doc = v->cursor.doc;
    DetachCursor(&v->cursor);
    if (HasOwnFile(doc)) NoteRecentFile(doc->name);
    // The last view takes the document's undo entries and the document itself with it.
    if (--doc->view_count <= 0) {
        JournalForgetDocument(doc);
        FreeDocument(doc);  // its bookmarks go with it
    }
    v->~EditWindow();
    ReleaseBlock(v);
}

// Closing a view: a modified document's last view asks whether to save it.
bool MayClose(EditWindow* v) {
    // No view closes while debugging.
    if (g_app->debugging) {
        MessageBeep(MB_OK);
        return false;
    }
    TextDocument* doc = v->cursor.doc;
    // Closing goes ahead without a question when other views still show the document, when it is
    // unmodified, or when it is internal.
    if (doc->view_count > 1 || !IsModified(doc) || (doc->flags & kDocInternal)) return true;
    switch (AskYesNoCancel(FormatText(MessageText(1209), doc->name))) {
        // Yes closes only if saving succeeds, No closes without saving, and any other answer keeps
        // the view open.
        case AskAnswer::Yes: return SaveDocument(doc);
        case AskAnswer::No: return true;
        default: return false;
    }
}

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Null during WM_CREATE and after WM_DESTROY, when no view is listed for the window.
    EditWindow* v = ViewOfWindow(window);
    switch (message) {
        case WM_CREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
            auto* mdi = static_cast<MDICREATESTRUCTA*>(create->lpCreateParams);
            // The document arrives through the MDI create parameters; returning -1 makes Windows
            // abandon the window when no view could be made.
            if (!CreateView(window, reinterpret_cast<TextDocument*>(mdi->lParam))) return -1;
            return 0;
        }
        case WM_DESTROY:
            if (v) FreeView(v);
            break;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            if (v && !MayClose(v)) return 0;
            // For a session end, 1 agrees without destroying anything; a refusal returns 0 for
            // both messages.
            if (message == WM_QUERYENDSESSION) return 1;
            // The MDI client destroys the child so its own list of children stays right.
            SendMessageA(g_app->mdi_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
            return 0;
        case WM_SIZE:
            // A minimised window has nothing to show.
            if (v && wparam != SIZE_MINIMIZED) RepaintView(v);
            break;
        case WM_SETFOCUS:
            if (v) {
                MakeCurrent(v);
                CreateViewCaret(v);
                UpdateStatus(v);
            }
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            if (v) EndDrag(v);
            return 0;
        case WM_MDIACTIVATE:
            // lParam names the child being activated; the child losing activation ignores the
            // message.
            if (v && reinterpret_cast<HWND>(lparam) == window) {
                MakeCurrent(v);
                UpdateScrollBar(v);
                // A child created maximised composes the frame title while the previous child
                // is still the active one; name this one now that it is.
                if (IsZoomed(window)) RenameFrameAfter(window);
            }
            break;
        case WM_PAINT:
            if (v) {
                PaintView(v);
                return 0;
            }
            break;
        case kMsgCheckRows:
            if (v) {
                // Cleared first so a later change can post the check again.
                v->rows_check_posted = false;
                RefreshRows(v);
            }
            return 0;
        case WM_ERASEBKGND:
            // The background is not erased; returning 1 reports it handled.
            return 1;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (v && KeyDown(v, wparam, lparam)) return 0;
            break;
        case WM_KEYUP:
            KeyUp(wparam);
            break;
        case WM_CHAR:
            if (v) {
                bool ctrl = GetKeyState(VK_CONTROL) < 0;
                int repeat = LOWORD(lparam) ? LOWORD(lparam) : 1;
                // Failures beep only for printable characters.
                if (!TypeCharacter(&v->cursor, static_cast<unsigned char>(wparam), repeat, ctrl) && wparam >= 32)
                    MessageBeep(MB_OK);
                RefreshView(v);
            }
            return 0;
        case WM_VSCROLL:
            if (v) {
                int rows = VisibleRows(v);
                switch (LOWORD(wparam)) {
                    case SB_LINEUP: ScrollOneLine(v, -1); break;
                    case SB_LINEDOWN: ScrollOneLine(v, 1); break;
                    case SB_PAGEUP: ScrollLines(&v->cursor, -rows); break;
                    case SB_PAGEDOWN: ScrollLines(&v->cursor, rows); break;
                    case SB_THUMBTRACK:
                    case SB_THUMBPOSITION: {
                        // The thumb position is mapped to a line and the view scrolls by its
                        // distance from the top line.
                        int position = LineOfThumb(v->cursor.doc->line_count, HIWORD(wparam));
                        ScrollLines(&v->cursor, position - v->cursor.top.number);
                        break;
                    }
                    default: break;
                }
                RefreshRows(v);
                PlaceCaret(v);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (v) {
                SetFocus(window);
                // Coordinates are signed 16-bit values, negative when the captured mouse is left
                // of or above the window.
                MouseDown(v, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)),
                          message == WM_LBUTTONDOWN && (wparam & MK_SHIFT));
            }
            return 0;
        case WM_MOUSEMOVE:
            if (v) MouseDrag(v, static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
            return 0;
        case WM_TIMER:
            if (v && wparam == kStatusTimer) {
                KillTimer(window, kStatusTimer);
                UpdateStatus(v);
            } else if (v && wparam == kDragTimer) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(window, &p);
                MouseDrag(v, p.x, p.y);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (v) {
                EndDrag(v);
                if (message == WM_RBUTTONUP) {
                    POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
                    ClientToScreen(window, &p);
                    // The context menu opens at the click, converted to screen coordinates.
                    ShowEditorContextMenu(v, p);
                }
                RefreshView(v);
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            if (v && SelectWord(&v->cursor)) RefreshView(v);
            return 0;
        default:
            break;
    }
    return DefMDIChildProcA(window, message, wparam, lparam);
}

}  // namespace

bool RegisterEditorClass(HINSTANCE instance) {
    WNDCLASSA wc{};
    // CS_DBLCLKS makes Windows send the WM_LBUTTONDBLCLK that selects a word.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditorProc;
    wc.cbWndExtra = kWindowExtraBytes;
    wc.hInstance = instance;
    wc.hIcon = g_app->editor_icon;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = kEditorClass;
    return RegisterClassA(&wc) != 0;
}

EditWindow* CurrentView() { return g_current; }
EditWindow* FirstView() { return g_views; }

EditWindow* ViewOfWindow(HWND window) {
    for (EditWindow* v = g_views; v; v = v->next)
        if (v->window == window) return v;
    return nullptr;
}

bool OpenEditorWindow(const char* name, bool maximize) {
    char absolute[MAX_PATH];
    // When the full path cannot be formed, the name is used as given.
    if (!GetFullPathNameA(name, sizeof absolute, absolute, nullptr)) lstrcpynA(absolute, name, sizeof absolute);
    // The file under the name it has on disk, however the caller spelled it.
    std::string full = OnDiskName(absolute);
    for (EditWindow* v = g_views; v; v = v->next)
        if (lstrcmpiA(v->cursor.doc->name, full.c_str()) == 0) {
            SendMessageA(g_app->mdi_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(v->window), 0);
            return true;
        }
    TextDocument* doc = FindDocument(full.c_str(), true);
    if (!doc) return false;
    // A document with no views is reloaded from disk and its old undo entries forgotten.
    if (doc->view_count == 0) {
        JournalForgetDocument(doc);
        LoadDocument(doc, full.c_str());
        if (!doc->language) ChooseDocumentLanguage(doc);
    }
    // A new window is maximised when the active one is, so opening keeps the layout.
    BOOL zoomed = FALSE;
    // WM_MDIGETACTIVE fills zoomed with whether the active child is maximised.
    SendMessageA(g_app->mdi_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&zoomed));
    std::string title = WindowTitle(doc);
    MDICREATESTRUCTA create{};
    create.szClass = kEditorClass;
    create.szTitle = title.c_str();
    create.hOwner = g_app->instance;
    create.x = create.y = create.cx = create.cy = static_cast<int>(CW_USEDEFAULT);
    create.style = maximize || zoomed ? WS_MAXIMIZE : 0;
    create.lParam = reinterpret_cast<LPARAM>(doc);
    HWND window = reinterpret_cast<HWND>(SendMessageA(g_app->mdi_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    if (!window) {
        // A count still at 0 means no view holds the document, so the failed window takes it with
        // it.
        if (doc->view_count == 0) FreeDocument(doc);
        ReportSystemFailure("CreateMDIWindow", static_cast<int>(GetLastError()));
        return false;
    }
    if (EditWindow* v = ViewOfWindow(window)) RefreshView(v);
    return true;
}

// Lets the frame pass a key to the current view; false when there is none or the key went
// unhandled.
bool ForwardKeyToCurrentView(WPARAM key, LPARAM lparam) { return g_current && KeyDown(g_current, key, lparam); }

bool CloseAllViews() {
    // Each pass asks about and destroys the first view; true once the list is empty.
    while (EditWindow* v = g_views) {
        if (!MayClose(v)) return false;
        SendMessageA(g_app->mdi_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(v->window), 0);
        if (g_views == v) return false;  // the window would not go
    }
    return true;
}

namespace {

// The given function sets the vertical position: KeepCaretVisible for ordinary moves,
// ShowCaretWithContext after jumps. Setting the same timer again restarts its 60 ms count, so a
// burst of keys updates the status line once.
void Refresh(EditWindow* v, void (*show_caret)(EditCursor* cursor, int rows)) {
    if (!v) return;
    show_caret(&v->cursor, VisibleRows(v));
    KeepCaretInColumns(v);
    RefreshRows(v);
    PlaceCaret(v);
    UpdateScrollBar(v);
    UpdateTitle(v);
    // Finding the caret's function may rescan a large document after an edit.
    SetTimer(v->window, kStatusTimer, kStatusDelay, nullptr);
}

}  // namespace

void RefreshView(EditWindow* v) { Refresh(v, KeepCaretVisible); }
void RefreshViewAfterJump(EditWindow* v) { Refresh(v, ShowCaretWithContext); }

void RepaintView(EditWindow* v) {
    if (!v) return;
    // Forgetting the shown rows makes the next refresh draw every row; the invalidation does not
    // erase.
    ForgetShownRows(v);
    InvalidateRect(v->window, nullptr, FALSE);
    RefreshView(v);
}

void ApplyViewSettings() {
    // A new tab size applies to every view; the caret is rebuilt only in the focused current view,
    // the one that owns it.
    for (EditWindow* v = FirstView(); v; v = v->next) {
        v->cursor.tab_width = g_config.tab_size < 1 ? 4 : g_config.tab_size;
        RepaintView(v);
    }
    EditWindow* current = CurrentView();
    if (current && GetFocus() == current->window) CreateViewCaret(current);
}

void RepaintDocument(TextDocument* doc) {
    // Each view checks its rows once the change is done: an operation may change many lines.
    for (EditWindow* v = g_views; v; v = v->next)
        if (v->cursor.doc == doc) {
            // The flag stays set until the posted check runs, so many changes post one message; a
            // failed post leaves it clear.
            if (!v->rows_check_posted) v->rows_check_posted = PostMessageA(v->window, kMsgCheckRows, 0, 0) != 0;
            UpdateTitle(v);
        }
}

void PlaceViewCaret(EditWindow* v) { PlaceCaret(v); }

void PublishClipboard() {
    const std::string& text = ClipboardText();
    if (text.empty() || !OpenClipboard(g_app->frame)) return;
    // Newlines become CR-LF for CF_TEXT; copying stops before any piece that would pass 65000
    // bytes, so a pair is never split: at 64999 bytes a newline ends the copy.
    constexpr size_t kLimit = 65000;
    std::string out;
    for (char c : text) {
        size_t need = c == '\n' ? 2 : 1;
        if (out.size() + need > kLimit) break;
        if (c == '\n') out += '\r';
        out += c;
    }
    // Two spare bytes leave room for the terminator.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, out.size() + 2);
    if (block) {
        char* p = static_cast<char*>(GlobalLock(block));
        std::memcpy(p, out.data(), out.size());
        p[out.size()] = 0;
        GlobalUnlock(block);
        EmptyClipboard();
        // On success the system owns the block; it is freed here only when SetClipboardData fails.
        if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

void TakeSystemClipboard() {
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(g_app->frame)) return;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) {
            std::string text;
            // Carriage returns are dropped so the editor's clipboard holds plain newlines; empty
            // text leaves it unchanged.
            for (; *p; ++p)
                if (*p != '\r') text += *p;
            if (!text.empty()) SetClipboardText(std::move(text));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}
