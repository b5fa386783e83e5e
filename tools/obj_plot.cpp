/*
 * Turns a set of objects into plot geometry and answers hit tests on it. LayOutPlot spaces one box
 * per object on an ellipse below the legend band, then adds an arrow for each pair whose relation
 * byte holds kDefinesForIt, clipped to both box edges. ObjectAt and ArrowAt then search that
 * layout, which goes stale when the size or the objects change. The text helpers read the objects
 * alone and take indexes into the same vector.
 */
#include "tools/obj_plot.h"

#include <algorithm>
#include <cmath>

#include "tools/obj_xref.h"

namespace {

constexpr int kMargin = 10, kLargestBoxWidth = 140, kBoxHeight = 24, kParallelGap = 4, kLineSlop = 4;
constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y;
};

Point Centre(const PlotBox& b) { return {(b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0}; }

// Where the segment from the box's centre towards `to` leaves the box.
Point Edge(const PlotBox& b, Point to) {
    Point c = Centre(b);
    double dx = to.x - c.x, dy = to.y - c.y;
    double half_w = (b.right - b.left) / 2.0, half_h = (b.bottom - b.top) / 2.0;
    // t shrinks the centre-to-target vector to the nearer side and stays 1 for a target inside the
    // box; for example, with half sizes 70 and 12 and a target 200 right and 50 down, t = min(1,
    // 0.35, 0.24) = 0.24, so the segment leaves at (48, 12) from the centre, on the bottom side.
    double t = 1.0;
    if (dx) t = std::min(t, half_w / std::fabs(dx));
    if (dy) t = std::min(t, half_h / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

double DistanceToSegment(const PlotArrow& a, double x, double y) {
    double dx = a.x2 - a.x1, dy = a.y2 - a.y1;
    double length = dx * dx + dy * dy;
    // A zero-length arrow measures to its start; otherwise the projection is clamped, so a point
    // past either end measures to that end.
    double t = length ? std::clamp(((x - a.x1) * dx + (y - a.y1) * dy) / length, 0.0, 1.0) : 0.0;
    double px = a.x1 + t * dx - x, py = a.y1 + t * dy - y;
    return std::sqrt(px * px + py * py);
}

bool Uses(const ObjectInfo& o, const std::string& name) {
    return std::any_of(o.externs.begin(), o.externs.end(), [&](const ObjSymbol& s) { return s.name == name; });
}

}  // namespace

PlotLayout LayOutPlot(const std::vector<ObjectInfo>& objects, int width, int height, int legend_height) {
    PlotLayout plot;
    const int n = static_cast<int>(objects.size());
    const double cx = width / 2.0, cy = legend_height + (height - legend_height) / 2.0;
    // The width is split among n/2+1 columns (at least 2), less the margin, and held within 40 to
    // 140: 640 pixels and 10 objects give 640/6 - 10 = 96.
    const int box_width = std::max(40, std::min(kLargestBoxWidth, width / std::max(2, n / 2 + 1) - kMargin));
    const double rx = std::max(0.0, cx - box_width / 2.0 - kMargin);
    const double ry = std::max(0.0, (height - legend_height) / 2.0 - kBoxHeight / 2.0 - kMargin);
    for (int i = 0; i < n; ++i) {
        // Object 0 sits at the top and the rest follow clockwise, since y grows downward; a single
        // object goes to the centre.
        double angle = n == 1 ? 0 : 2 * kPi * i / n - kPi / 2;
        double x = n == 1 ? cx : cx + rx * std::cos(angle), y = n == 1 ? cy : cy + ry * std::sin(angle);
        plot.boxes.push_back({static_cast<int>(x - box_width / 2.0), static_cast<int>(y - kBoxHeight / 2.0),
                              static_cast<int>(x + box_width / 2.0), static_cast<int>(y + kBoxHeight / 2.0)});
    }
    for (int a = 0; a < n; ++a) {
        for (int b = 0; b < n; ++b) {
            if (a == b || b >= static_cast<int>(objects[a].relations.size()) || !(objects[a].relations[b] & kDefinesForIt))
                continue;
            Point from = Centre(plot.boxes[a]), to = Centre(plot.boxes[b]);
            // Arrows both ways between two boxes run side by side: each is moved to its own
            // left, which is the other's right.
            double offset = a < static_cast<int>(objects[b].relations.size()) && (objects[b].relations[a] & kDefinesForIt)
                                ? kParallelGap : 0;
            double dx = to.x - from.x, dy = to.y - from.y, length = std::max(1.0, std::hypot(dx, dy));
            // The arrow's direction turned a quarter, scaled by the offset; the reverse arrow's
            // direction is opposite, so its shift is opposite too, leaving the pair 2 ×
            // kParallelGap apart.
            double ox = -dy / length * offset, oy = dx / length * offset;
            Point start = Edge(plot.boxes[a], to), end = Edge(plot.boxes[b], from);
            plot.arrows.push_back({a, b, static_cast<int>(start.x + ox), static_cast<int>(start.y + oy),
                                   static_cast<int>(end.x + ox), static_cast<int>(end.y + oy)});
        }
    }
    return plot;
}

int ObjectAt(const PlotLayout& plot, int x, int y) {
    for (size_t i = 0; i < plot.boxes.size(); ++i) {
        const PlotBox& b = plot.boxes[i];
        if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return static_cast<int>(i);
    }
    return -1;
}

int ArrowAt(const PlotLayout& plot, int x, int y) {
    int best = -1;
    // A click up to 4.5 pixels from an arrow counts; with a tie the earliest arrow wins, because
    // of the strict comparison.
    double nearest = kLineSlop + 0.5;
    for (size_t i = 0; i < plot.arrows.size(); ++i) {
        double d = DistanceToSegment(plot.arrows[i], x, y);
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<std::string> ExportLines(const std::vector<ObjectInfo>& objects, int object) {
    std::vector<std::string> lines;
    for (const ObjSymbol& p : objects[object].publics) {
        // Only publics marked kUsedElsewhere are listed, each followed by the labels of every
        // other object that imports it.
        if (p.marks != kUsedElsewhere) continue;
        std::string line = p.name + " ->";
        for (size_t i = 0; i < objects.size(); ++i)
            if (static_cast<int>(i) != object && Uses(objects[i], p.name)) line += " " + ModuleLabel(objects[i]);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ImportLines(const std::vector<ObjectInfo>& objects, int object) {
    std::vector<std::string> lines;
    for (const ObjSymbol& e : objects[object].externs) {
        // Externs defined nowhere, or whose first definer is this object itself, are left out.
        int definer = DefiningObject(objects, e.name);
        if (definer >= 0 && definer != object) lines.push_back(e.name + " <- " + ModuleLabel(objects[definer]));
    }
    return lines;
}

std::string ArrowDetails(const std::vector<ObjectInfo>& objects, const PlotArrow& arrow) {
    std::string text = ModuleLabel(objects[arrow.from]) + " exports to " + ModuleLabel(objects[arrow.to]) + ":";
    for (const ObjSymbol& p : objects[arrow.from].publics)
        if (Uses(objects[arrow.to], p.name)) text += " " + p.name;
    return text;
}
