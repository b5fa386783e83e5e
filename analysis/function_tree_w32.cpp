// "Show the function tree": the call tree of a chosen function in a window of its own
// ("FunctionTree", menu "TreeMenu"), scrolled by its bars; a click on a node marks it and
// tells about that function; the tree prints on as many pages as it needs.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "analysis/analysis_commands_w32.h"
#include "analysis/analysis_views_w32.h"
#include "analysis/document_scan.h"
#include "analysis/message_ids.h"
#include "analysis/xref_documents.h"
#include "shell/app_state_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

constexpr char kTreeClass[] = "FunctionTree";
// Command ids of the two items TreeMenu adds, handled in TreeProc's WM_COMMAND.
constexpr WORD kPrintItem = 1, kCloseItem = 2;
constexpr int kScrollLine = 20;
// Gaps in printer device units, used with a row height of one and a half printer character
// heights.
constexpr int kPrinterSiblingGap = 70, kPrinterLevelGap = 125;
constexpr COLORREF kRecursiveColour = RGB(192, 0, 0), kCutColour = RGB(128, 128, 128);

// What a click on a node tells: kept from the build, as later scans drop the tables.
struct FunctionFacts {
    std::string path;
    int32_t line = 0;
    std::vector<std::string> calls, callers;
};

// One per window, created by FunctionTreeCommand, reached through GWLP_USERDATA and deleted at
// WM_NCDESTROY. scroll_x and scroll_y are the tree coordinates at the client area's top left;
// marked is the index of the inverted node.
struct TreeState {
    FunctionTree tree;
    std::map<std::string, FunctionFacts> facts;  // the nodes with a definition
    int scroll_x = 0, scroll_y = 0;
    int32_t marked = kNoNode;
};

// Only one tree window is kept: a new tree destroys the old window, and WM_NCDESTROY clears this
// when it is the window going away.
HWND g_tree_window = nullptr;

// Null until WM_NCCREATE has stored the state, so handlers test it.
TreeState* StateOf(HWND w) { return reinterpret_cast<TreeState*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

// Fixed pitch: a node's width is its name's length times the average character width.
HFONT TreeFont() { return static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT)); }

// Falls back to 8 when the device reports no average width.
int AverageCharWidth(HDC dc) {
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    return tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
}

// Lays the tree out with the screen font's width on the window's DC; WM_SIZE calls this before the
// scroll bars are set, since they use the extent it computes.
void Layout(HWND w, TreeState* s) {
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, TreeFont());
    LayoutFunctionTree(&s->tree, kScreenTreeSpacing, AverageCharWidth(dc));
    SelectObject(dc, old);
    ReleaseDC(w, dc);
}

// Each bar gets range 0 to extent - 1 and the client size as page, and its position is pulled back
// to extent - page when past it, or to 0 when the tree fits. Example: extent 500, page 300,
// position 350 becomes 200.
void UpdateScrollBars(HWND w, TreeState* s) {
    RECT r;
    GetClientRect(w, &r);
    auto set = [w](int bar, int extent, int page, int* pos) {
        const int last = extent - page;
        if (*pos > last) *pos = last > 0 ? last : 0;
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMax = extent - 1;
        si.nPage = static_cast<UINT>(page > 0 ? page : 1);
        si.nPos = *pos;
        SetScrollInfo(w, bar, &si, TRUE);
    };
    set(SB_HORZ, s->tree.extent_x, r.right, &s->scroll_x);
    set(SB_VERT, s->tree.extent_y, r.bottom, &s->scroll_y);
}

// Tests read the nodes a paint drew from the file named by MORLA_PAINTED_TREE.
void RecordDrawnNodes(const TreeState& s, const std::vector<int32_t>& drawn) {
    static const char* path = std::getenv("MORLA_PAINTED_TREE");
    if (!path || !*path) return;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return;
    for (int32_t i : drawn) {
        const TreeNode& n = s.tree.nodes[i];
        std::fprintf(f, "%s\t%d\t%s%s%s\n", n.name.c_str(), n.depth, (n.flags & kNodeRecursive) ? "recursive" : "",
                     (n.flags & kNodeCut) ? "cut" : "", i == s.marked ? "marked" : "");
    }
    std::fclose(f);
}

// Draws the nodes that meet the rectangle `clip` (in tree coordinates), shifted by -dx, -dy.
std::vector<int32_t> DrawTree(HDC dc, const TreeState& s, RECT clip, int dx, int dy) {
    // Each edge is tested against the clip by its own bounding box before the node's box is, so a
    // line crossing the clip is drawn even when neither node is; lines stop 2 units short of each
    // box. Returns the indexes of the nodes whose boxes were drawn.
    std::vector<int32_t> drawn;
    const FunctionTree& t = s.tree;
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const TreeNode& n = t.nodes[i];
        if (n.parent != kNoNode) {  // the line from the caller's right side
            const TreeNode& p = t.nodes[n.parent];
            const int x0 = p.x + p.width, y0 = p.y + p.height / 2, x1 = n.x, y1 = n.y + n.height / 2;
            if (!(std::max(x0, x1) < clip.left || std::min(x0, x1) > clip.right || std::max(y0, y1) < clip.top ||
                  std::min(y0, y1) > clip.bottom)) {
                MoveToEx(dc, x0 + 2 - dx, y0 - dy, nullptr);
                LineTo(dc, x1 - 2 - dx, y1 - dy);
            }
        }
        if (n.x + n.width < clip.left || n.x > clip.right || n.y + n.height < clip.top || n.y > clip.bottom) continue;
        // Recursive takes precedence over cut when choosing the colour.
        SetTextColor(dc, (n.flags & kNodeRecursive) ? kRecursiveColour : (n.flags & kNodeCut) ? kCutColour : RGB(0, 0, 0));
        RECT box{n.x - dx, n.y - dy, n.x + n.width - dx, n.y + n.height - dy};
        DrawTextA(dc, n.name.c_str(), static_cast<int>(n.name.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        if (n.flags & (kNodeRecursive | kNodeCut)) {  // recursion and cut branches are framed
            HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, box.left - 2, box.top, box.right + 2, box.bottom);
            SelectObject(dc, old);
        }
        // Inverted after the text and frame so the whole box is marked.
        if (static_cast<int32_t>(i) == s.marked) InvertRect(dc, &box);
        drawn.push_back(static_cast<int32_t>(i));
    }
    return drawn;
}

// Draws every node meeting the client area, moved into tree coordinates by the scroll offsets, and
// passes the drawn indexes to RecordDrawnNodes.
void Paint(HWND w, const TreeState& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HGDIOBJ old = SelectObject(dc, TreeFont());
    RECT clip = ps.rcPaint;
    OffsetRect(&clip, s.scroll_x, s.scroll_y);
    RECT client;
    GetClientRect(w, &client);
    OffsetRect(&client, s.scroll_x, s.scroll_y);
    RecordDrawnNodes(s, DrawTree(dc, s, client, s.scroll_x, s.scroll_y));
    SelectObject(dc, old);
    EndPaint(w, &ps);
}

// Moves by 20 units a line, a client width or height a page, or to the thumb's track position,
// then clamps to 0..extent - page. Example: extent 500, page 300, SB_BOTTOM sets 500 and ends at
// 200. Unknown requests return without a repaint.
void Scroll(HWND w, TreeState* s, int bar, WPARAM request) {
    RECT r;
    GetClientRect(w, &r);
    int* pos = bar == SB_HORZ ? &s->scroll_x : &s->scroll_y;
    const int page = bar == SB_HORZ ? r.right : r.bottom;
    const int extent = bar == SB_HORZ ? s->tree.extent_x : s->tree.extent_y;
    int p = *pos;
    switch (LOWORD(request)) {
        case SB_LINEUP: p -= kScrollLine; break;
        case SB_LINEDOWN: p += kScrollLine; break;
        case SB_PAGEUP: p -= page; break;
        case SB_PAGEDOWN: p += page; break;
        case SB_TOP: p = 0; break;
        case SB_BOTTOM: p = extent; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof si;
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(w, bar, &si);
            p = si.nTrackPos;
            break;
        }
        default: return;
    }
    const int last = extent - page;
    *pos = p > last ? (last > 0 ? last : 0) : (p < 0 ? 0 : p);
    UpdateScrollBars(w, s);
    InvalidateRect(w, nullptr, TRUE);
}

// Passed to NodeProc through the dialog's lParam; facts is null for a function without a
// definition in the loaded files.
struct NodeDialog {
    std::string name;
    const FunctionFacts* facts;
};

INT_PTR CALLBACK NodeProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    // Control ids matching the template built in TellAboutNode.
    constexpr WORD kWhere = 101, kText = 102, kGoTo = 103;
    NodeDialog* d = DialogRecord<NodeDialog>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        std::string text;
        if (d->facts) {
            SetDlgItemTextA(dialog, kWhere, FormatText("%s(%d)", d->facts->path.c_str(), d->facts->line));
            auto list = [](const char* label, const std::vector<std::string>& names) {
                std::string out = label;
                // Example: {"a", "b"} gives "Calls: a, b\r\n"; an empty list gives the label
                // alone. The multiline edit needs \r\n to break lines.
                for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
                return out + "\r\n";
            };
            text = list("Calls: ", d->facts->calls) + list("Called by: ", d->facts->callers);
        } else {
            SetDlgItemTextA(dialog, kWhere, "Not defined in the loaded files");
            EnableWindow(GetDlgItem(dialog, kGoTo), FALSE);
        }
        SetDlgItemTextA(dialog, kText, text.c_str());
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        // FALSE because focus was set to Close here; returning TRUE would let the system move
        // focus to the first control.
        return FALSE;
    }
    // Both buttons end the dialog with their own id, which TellAboutNode compares with the Go to
    // id to decide whether to jump.
    if (message == WM_COMMAND && (LOWORD(wparam) == kGoTo || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    }
    return FALSE;
}

// Marks the node and repaints at once, so the inversion shows while the modal dialog is open; the
// mark stays after it closes. Go to opens the definition only when facts exist for the name.
void TellAboutNode(HWND w, TreeState* s, int32_t node) {
    s->marked = node;
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    NodeDialog d{s->tree.nodes[node].name, nullptr};
    auto f = s->facts.find(d.name);
    if (f != s->facts.end()) d.facts = &f->second;
    DialogTemplate t(d.name.c_str(), 260, 100);
    t.Label(7, 7, 246, 10, "", 101);
    t.Edit(7, 20, 246, 54, 102, ES_MULTILINE | ES_READONLY | WS_VSCROLL);
    t.Button(139, 80, 55, 14, 103, "&Go to");
    t.Button(198, 80, 55, 14, IDCANCEL, "&Close", true);
    if (t.Run(NodeProc, reinterpret_cast<LPARAM>(&d), w) == 103 && d.facts)
        ShowDocumentLine(d.facts->path.c_str(), d.facts->line);
}

// Prints the tree laid out for the printer's characters, one band of the page's height
// per page.
void PrintTree(HWND w, TreeState* s) {
    // Works on a copy laid out for the printer's character sizes, so the screen layout and scroll
    // state are untouched. The page count rounds up: extent 7000 and page height 3000 give 3
    // pages, each drawing the nodes meeting its band shifted up by page * page_height.
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = w;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
    if (!PrintDlgA(&pd)) return;
    HDC dc = pd.hDC;
    FunctionTree printed = s->tree;
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    const int char_height = tm.tmHeight > 0 ? tm.tmHeight : 50;
    LayoutFunctionTree(&printed, TreeSpacing{char_height * 3 / 2, kPrinterSiblingGap, kPrinterLevelGap},
                       AverageCharWidth(dc));
    const int page_height = GetDeviceCaps(dc, VERTRES), page_width = GetDeviceCaps(dc, HORZRES);
    const int pages = page_height > 0 ? (printed.extent_y + page_height - 1) / page_height : 1;
    DOCINFOA info{};
    info.cbSize = sizeof info;
    std::string title = FormatText("Function tree of %s", printed.nodes[0].name.c_str());
    info.lpszDocName = title.c_str();
    // DrawTree takes a TreeState; this one has no marked node, so nothing is inverted on paper.
    TreeState copy;
    copy.tree = std::move(printed);
    if (StartDocA(dc, &info) > 0) {
        for (int page = 0; page < pages; ++page) {
            if (StartPage(dc) <= 0) break;
            RECT band{0, page * page_height, page_width, (page + 1) * page_height};
            DrawTree(dc, copy, band, 0, page * page_height);
            EndPage(dc);
        }
        EndDoc(dc);
    }
    // The printer DC and the device-mode and device-names handles PrintDlgA returned belong to the
    // caller and are freed here.
    DeleteDC(dc);
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
}

LRESULT CALLBACK TreeProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    TreeState* s = StateOf(w);
    switch (message) {
        // Stores the state passed as CreateWindowExA's last argument before any other message
        // reads it, then lets DefWindowProcA finish WM_NCCREATE.
        case WM_NCCREATE:
            SetWindowLongPtrA(w, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
            break;
        // Layout is redone on every resize, and the scroll bars are refitted to the new client
        // size.
        case WM_SIZE:
            if (s) {
                Layout(w, s);
                UpdateScrollBars(w, s);
            }
            return 0;
        case WM_PAINT:
            if (!s) break;
            Paint(w, *s);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (s) Scroll(w, s, message == WM_HSCROLL ? SB_HORZ : SB_VERT, wparam);
            return 0;
        case WM_LBUTTONDOWN: {
            if (!s) return 0;
            // The short casts keep negative coordinates signed; adding the scroll offsets turns
            // client coordinates into tree coordinates for NodeAt.
            int32_t node = NodeAt(s->tree, static_cast<short>(LOWORD(lparam)) + s->scroll_x,
                                  static_cast<short>(HIWORD(lparam)) + s->scroll_y);
            if (node != kNoNode) TellAboutNode(w, s, node);
            return 0;
        }
        case WM_KEYDOWN:
            // Escape closes the window; the arrow and page keys map to the matching vertical
            // scroll requests.
            if (wparam == VK_ESCAPE) DestroyWindow(w);
            else if (s && (wparam == VK_DOWN || wparam == VK_UP || wparam == VK_NEXT || wparam == VK_PRIOR))
                Scroll(w, s, SB_VERT, wparam == VK_DOWN ? SB_LINEDOWN : wparam == VK_UP ? SB_LINEUP
                                                     : wparam == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wparam) == kPrintItem && s) PrintTree(w, s);
            if (LOWORD(wparam) == kCloseItem) DestroyWindow(w);
            return 0;
        case WM_NCDESTROY:
            // The last message a window gets: the state is freed and its pointer cleared, and the
            // global is cleared only if it still names this window.
            delete s;
            SetWindowLongPtrA(w, GWLP_USERDATA, 0);
            if (g_tree_window == w) g_tree_window = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcA(w, message, wparam, lparam);
}

HMENU TreeMenu() {
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, kPrintItem, "&Print...");
    AppendMenuA(menu, MF_STRING, kCloseItem, "&Close");
    return menu;
}

// One entry per distinct node name, for names FindXrefFunction resolves; the path comes from the
// unit it reports. Nodes without a definition get none, which NodeProc shows as not defined.
std::map<std::string, FunctionFacts> FactsOf(const CrossReference& xref, const FunctionTree& tree) {
    std::map<std::string, FunctionFacts> facts;
    for (const TreeNode& n : tree.nodes) {
        size_t unit = 0;
        if (facts.count(n.name)) continue;
        if (const FunctionRecord* f = FindXrefFunction(xref, n.name, &unit))
            facts[n.name] = FunctionFacts{xref.units[unit].path, f->header_line, NamesOf(f->callees), NamesOf(f->callers)};
    }
    return facts;
}

}  // namespace

bool RegisterFunctionTreeClass() {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TreeProc;
    // The menu is given per window at creation rather than in the class.
    wc.cbWndExtra = kWindowExtraBytes;
    wc.hInstance = g_app->instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = kTreeClass;
    return RegisterClassA(&wc) != 0;
}

// Picks a function, builds a cross reference of the loaded documents and its tree, then opens a
// new window owning the state. Each failed build deletes the state itself, as no window owns it
// yet; a tree cut at kMaxTreeNodes is still shown, with a red status message.
void FunctionTreeCommand() {
    int line = 0;
    TextDocument* doc = CurrentDocument(&line);
    if (!doc) return;
    const FunctionRecord* chosen = PickFunction(doc, line);
    if (!chosen) return;
    const std::string name = chosen->name;  // the cross reference rescans the documents
    if (g_tree_window) DestroyWindow(g_tree_window);
    CrossReference xref = BuildCrossReference(true);
    auto* s = new TreeState;
    switch (BuildDocumentTree(xref, name, &s->tree)) {
        case TreeResult::NotFound: ShowError(MessageText(kMsgFunctionNotFound)); delete s; return;
        case TreeResult::NoCalls: Inform(MessageText(kMsgNoCalls)); delete s; return;
        case TreeResult::Circular: ShowError(MessageText(kMsgCircularTree)); delete s; return;
        case TreeResult::Built: break;
    }
    if (s->tree.cut) ShowStatus(FormatText(MessageText(kMsgTreeCut), static_cast<int>(kMaxTreeNodes)), StatusColour::Red);
    // Facts are taken now from this cross reference, which is dropped when the command returns.
    s->facts = FactsOf(xref, s->tree);
    std::string title = FormatText("Function tree of %s", name.c_str());
    g_tree_window = CreateWindowExA(0, kTreeClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, g_app->frame,
                                    TreeMenu(), g_app->instance, s);
    if (!g_tree_window) {
        delete s;
        return;
    }
    ShowWindow(g_tree_window, SW_SHOW);
    UpdateWindow(g_tree_window);
}
