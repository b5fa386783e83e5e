// The relation plot's layout, its hit tests and the texts of its clicks.
#include <gtest/gtest.h>

#include "tools/obj_plot.h"
#include "tools/obj_xref.h"

namespace {

// Path and name are both set to the given string, and each symbol's two numbers are zero.
ObjectInfo Object(const char* path, std::vector<std::string> publics, std::vector<std::string> externs) {
    ObjectInfo o;
    o.path = o.name = path;
    for (auto& p : publics) o.publics.push_back({p, 0, 0});
    for (auto& e : externs) o.externs.push_back({e, 0, 0});
    return o;
}

// a and b import from each other; c imports from a; d stands alone.
std::vector<ObjectInfo> FourObjects() {
    std::vector<ObjectInfo> objects = {Object("dir/a.obj", {"_fa", "_ga"}, {"_fb"}), Object("dir/b.obj", {"_fb"}, {"_fa"}),
                                       Object("c.obj", {"_fc"}, {"_fa", "_ga", "_printf"}), Object("d.obj", {"_fd"}, {})};
    // ComputeRelations fills in each object's relations from its publics and externs; _printf is
    // defined in none of the four.
    ComputeRelations(&objects);
    return objects;
}

TEST(ObjPlot, BoxesFitApartAndArrowsRunFromExporterToImporter) {
    std::vector<ObjectInfo> objects = FourObjects();
    // A 600 by 400 area whose first 40 rows are kept free, so every box has to lie at y 40 or
    // below.
    PlotLayout plot = LayOutPlot(objects, 600, 400, 40);
    ASSERT_EQ(plot.boxes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const PlotBox& b = plot.boxes[i];
        EXPECT_TRUE(b.left >= 0 && b.right <= 600 && b.top >= 40 && b.bottom <= 400) << i;
        for (size_t j = 0; j < i; ++j) {
            const PlotBox& o = plot.boxes[j];
            // Boxes may touch but must not overlap: each pair is separated on some side.
            EXPECT_TRUE(b.right <= o.left || o.right <= b.left || b.bottom <= o.top || o.bottom <= b.top) << i << j;
        }
        EXPECT_EQ(ObjectAt(plot, (b.left + b.right) / 2, (b.top + b.bottom) / 2), static_cast<int>(i));
    }
    std::vector<std::pair<int, int>> arrows;
    for (const PlotArrow& a : plot.arrows) arrows.emplace_back(a.from, a.to);
    // a exports _fa to b and c, and b exports _fb to a; d has no arrow at all.
    EXPECT_EQ(arrows, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 0}}));
    for (size_t i = 0; i < plot.arrows.size(); ++i) {
        const PlotArrow& a = plot.arrows[i];
        EXPECT_EQ(ArrowAt(plot, (a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2), static_cast<int>(i)) << "the two ways apart";
        EXPECT_EQ(ObjectAt(plot, (a.x1 + a.x2) / 2, (a.y1 + a.y2) / 2), -1);
    }
    // The bottom-left corner holds neither box nor arrow.
    EXPECT_EQ(ArrowAt(plot, 1, 399), -1);
    EXPECT_EQ(ObjectAt(plot, 1, 399), -1);
    // A single object still gets its box.
    EXPECT_EQ(LayOutPlot({objects[3]}, 300, 200, 40).boxes.size(), 1u);
}

TEST(ObjPlot, RelationsAndArrowDetails) {
    std::vector<ObjectInfo> objects = FourObjects();
    // Each public of a is listed with the objects that import it; d's publics are used nowhere, so
    // its list is empty.
    EXPECT_EQ(ExportLines(objects, 0), (std::vector<std::string>{"_fa -> b.obj c.obj", "_ga -> c.obj"}));
    EXPECT_EQ(ImportLines(objects, 2), (std::vector<std::string>{"_fa <- a.obj", "_ga <- a.obj"}));
    EXPECT_TRUE(ExportLines(objects, 3).empty());
    PlotLayout plot = LayOutPlot(objects, 600, 400, 40);
    // plot.arrows[1] is a to c, which carries both symbols.
    EXPECT_EQ(ArrowDetails(objects, plot.arrows[1]), "a.obj exports to c.obj: _fa _ga");
}

}  // namespace
