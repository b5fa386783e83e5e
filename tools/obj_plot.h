#pragma once
// The plot of the cross reference's relations: each object a box, each "defines a symbol
// that one uses" relation an arrow from the exporting box to the importing one. The boxes
// sit on an ellipse, so that no arrow crosses a third box; two objects that import from
// each other get two parallel arrows. Hit tests tell which box or arrow a click is on.
//
//     PlotLayout plot = LayOutPlot(objects, width, height, legend_height);
//     int object = ObjectAt(plot, x, y), arrow = ArrowAt(plot, x, y);
//     ... ExportLines(objects, object), ArrowDetails(objects, plot.arrows[arrow])
#include <string>
#include <vector>

#include "tools/coff_object.h"

struct PlotBox {
    int left, top, right, bottom;
};

struct PlotArrow {
    int from, to;  // the exporting object, the importing one
    int x1, y1, x2, y2;  // from the edge of one box to the edge of the other
};

struct PlotLayout {
    std::vector<PlotBox> boxes;  // one per object, in order
    std::vector<PlotArrow> arrows;
};

// Lays the boxes out in the client area below the legend's band.
PlotLayout LayOutPlot(const std::vector<ObjectInfo>& objects, int width, int height, int legend_height);
int ObjectAt(const PlotLayout& plot, int x, int y);  // -1 when none
int ArrowAt(const PlotLayout& plot, int x, int y);   // -1 when none

// The "Relations" dialog's lists: what the object exports to others, with their names,
// and what it imports, with the name of the object that defines it.
std::vector<std::string> ExportLines(const std::vector<ObjectInfo>& objects, int object);
std::vector<std::string> ImportLines(const std::vector<ObjectInfo>& objects, int object);
// The symbols along one arrow.
std::string ArrowDetails(const std::vector<ObjectInfo>& objects, const PlotArrow& arrow);
