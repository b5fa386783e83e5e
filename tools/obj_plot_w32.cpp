// The relation plot of the cross reference: boxes and arrows laid out by the core, the
// legend and hints above them; a click on a box opens "Relations", on an arrow its details.
#include <cmath>

#include "project/dialog_fields_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "tools/obj_plot.h"
#include "tools/obj_xref.h"
#include "tools/obj_xref_w32.h"
#include "tools/tool_window_w32.h"

namespace {

constexpr char kPlotClass[] = "MorlaObjPlot";
// kLegendHeight is the top band kept for the legend and hints, passed to LayOutPlot so the boxes
// stay below it; kArrowHead is each barb's length in pixels.
constexpr int kLegendHeight = 44, kArrowHead = 8;
constexpr COLORREF kBoxColour = RGB(255, 255, 200), kArrowColour = RGB(0, 0, 160);
enum : WORD { kExports = 101, kImports = 102 };

// Owned by its window: made in OpenRelationPlot, stored in GWLP_USERDATA at WM_CREATE and deleted
// at WM_NCDESTROY. objects points at the caller's vector, which has to outlive the window; layout
// is rebuilt on each WM_SIZE.
struct Plot {
    const std::vector<ObjectInfo>* objects;
    HWND owner;
    PlotLayout layout;
};

Plot* PlotOf(HWND w) { return reinterpret_cast<Plot*>(GetWindowLongPtrA(w, GWLP_USERDATA)); }

void PutText(HDC dc, int x, int y, const std::string& text) { TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size())); }

void DrawArrow(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // Each barb runs back from the tip at 0.45 radians to either side of the shaft's direction.
    double angle = std::atan2(y2 - y1, x2 - x1);
    for (double side : {0.45, -0.45}) {
        MoveToEx(dc, x2, y2, nullptr);
        LineTo(dc, x2 - static_cast<int>(kArrowHead * std::cos(angle + side)),
               y2 - static_cast<int>(kArrowHead * std::sin(angle + side)));
    }
}

void Paint(HWND w, Plot* p) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    HPEN pen = CreatePen(PS_SOLID, 1, kArrowColour);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    DrawArrow(dc, 10, 12, 60, 12);
    PutText(dc, 68, 5, "Exports/Imports");
    PutText(dc, 200, 5, "Click in an object: relationships");
    PutText(dc, 200, 22, "Click in a line: details");
    // Arrows go first so that the filled boxes paint over any part of a stroke that runs beneath
    // them.
    for (const PlotArrow& a : p->layout.arrows) DrawArrow(dc, a.x1, a.y1, a.x2, a.y2);
    HBRUSH fill = CreateSolidBrush(kBoxColour);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ old_brush = SelectObject(dc, fill);
    for (size_t i = 0; i < p->layout.boxes.size(); ++i) {
        const PlotBox& b = p->layout.boxes[i];
        Rectangle(dc, b.left, b.top, b.right, b.bottom);
        RECT r{b.left + 2, b.top, b.right - 2, b.bottom};
        std::string label = ModuleLabel((*p->objects)[i]);
        DrawTextA(dc, label.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    // Everything selected is put back before the brush and pen are deleted, since a GDI object
    // must not be deleted while it is selected into a device context.
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    SelectObject(dc, old_font);
    DeleteObject(fill);
    DeleteObject(pen);
    EndPaint(w, &ps);
}

struct RelationLists {
    std::string module;
    std::vector<std::string> exports, imports;
};

INT_PTR CALLBACK RelationsProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    RelationLists* r = DialogRecord<RelationLists>(dialog, message, lparam);
    // The header and both lists are filled once, at WM_INITDIALOG; OK ends the dialog, and so do
    // Escape and the close box, which send IDCANCEL.
    if (message == WM_INITDIALOG) {
        SetItemText(dialog, 100, r->module);
        FillList(GetDlgItem(dialog, kExports), r->exports);
        FillList(GetDlgItem(dialog, kImports), r->imports);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

void ShowRelations(HWND owner, const std::vector<ObjectInfo>& objects, int object) {
    // r stays on this frame through the modal run, so its address can serve as the dialog's
    // parameter; ID 100 below is the header line that RelationsProc fills.
    RelationLists r{ModuleLabel(objects[object]), ExportLines(objects, object), ImportLines(objects, object)};
    DialogTemplate t("Relations", 300, 170);
    t.Item(SS_LEFT | SS_NOPREFIX, 7, 5, 286, 10, 100, kStaticClass, "");
    t.Label(7, 18, 140, 9, "Exports");
    t.List(7, 28, 140, 115, kExports, LBS_NOSEL);
    t.Label(153, 18, 140, 9, "Imports");
    t.List(153, 28, 140, 115, kImports, LBS_NOSEL);
    t.Button(243, 150, 50, 14, IDOK, "OK", true);
    t.Run(RelationsProc, reinterpret_cast<LPARAM>(&r), owner);
}

LRESULT CALLBACK PlotProc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    Plot* p = PlotOf(w);
    // Messages before WM_CREATE, such as WM_NCCREATE, and any after WM_NCDESTROY find no Plot and
    // go to the default procedure.
    if (!p && message != WM_CREATE) return DefWindowProcA(w, message, wparam, lparam);
    switch (message) {
        case WM_CREATE:
            SetWindowLongPtrA(w, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
            return 0;
        case WM_SIZE:
            // WM_SIZE's lParam gives the new client width and height; the whole area is
            // invalidated because every box may move.
            p->layout = LayOutPlot(*p->objects, LOWORD(lparam), HIWORD(lparam), kLegendHeight);
            InvalidateRect(w, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            Paint(w, p);
            return 0;
        case WM_LBUTTONDOWN: {
            // The cast through short keeps a position left of or above the client area negative
            // rather than turning it into a large value.
            int x = static_cast<short>(LOWORD(lparam)), y = static_cast<short>(HIWORD(lparam));
            // Boxes take precedence: an arrow is tested only when the click is in no box.
            int object = ObjectAt(p->layout, x, y);
            if (object >= 0) {
                ShowRelations(w, *p->objects, object);
            } else {
                int arrow = ArrowAt(p->layout, x, y);
                if (arrow >= 0) Inform(ArrowDetails(*p->objects, p->layout.arrows[arrow]).c_str());
            }
            return 0;
        }
        case WM_NCDESTROY:
            // The message is posted, so the owner handles it after this destruction ends; the
            // pointer is cleared before the delete so that later messages find no Plot.
            PostMessageA(p->owner, kMsgPlotClosed, 0, 0);
            SetWindowLongPtrA(w, GWLP_USERDATA, 0);
            delete p;
            return DefWindowProcA(w, message, wparam, lparam);
        default:
            return DefWindowProcA(w, message, wparam, lparam);
    }
}

}  // namespace

HWND OpenRelationPlot(HWND owner, const std::vector<ObjectInfo>* objects, const std::string& directory) {
    const ToolWindowClass c{kPlotClass, PlotProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), CS_HREDRAW | CS_VREDRAW};
    auto* p = new Plot{objects, owner, {}};
    HWND w = CreateToolWindow(c, FormatText("Obj Xref %s", directory.c_str()), 640, 480, owner, nullptr, p);
    // On failure the Plot is freed here and null is returned; otherwise the window owns it.
    if (!w) delete p;
    else ShowWindow(w, SW_SHOW);
    return w;
}
