/*
 * Turns short descriptions of sizes, lines and points into one linked iba_file_data. A test
 * describes its dimensions with numbered() or named() and its points with at(), passes them to
 * build() and uses the returned model as the handle for the IBAData accessors, which pointCounts()
 * and deltasOf() call in loops. The caller owns the model and has to release it.
 */
#pragma once

#include "IbaData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// IBA piece models for the tests: built in memory, allocated as the loader allocates them so
// that IBADataReleaseFile frees them, and read back through the accessors.
namespace IbaModelBuilder {

// An empty name makes the size numeric, and then value counts.
struct Size {
    int value;
    std::string name; // a named size when set
};

struct Dimension {
    std::vector<Size> sizes;
    unsigned base = 0;
};

// The deltas may be shorter than the model's dimensions or sizes; what is left out becomes 0. The
// notch position is used only when notch is set.
struct Point {
    int x = 0, y = 0;
    std::vector<std::vector<std::pair<int, int>>> deltas; // per dimension, per size
    bool notch = false;
    int notchX = 0, notchY = 0;
    int attribute = 0;
    bool corner = true;
};

struct Line {
    std::vector<Point> points;
    bool first = false;
    int type = 0; // the line type of its points
    bool cutout = false;
};

// Dimensions are built before lines because the delta arrays of each point take their length from
// them. Each block must keep its kind of allocation, new, new[] or calloc, since the release has
// to match it.
inline QorSystem::iba_file_data* build(std::vector<Dimension> const& dimensions, std::vector<Line> const& lines)
{
    using namespace QorSystem;
    iba_file_data* model = new iba_file_data();
    std::strcpy(model->name, "NAME");
    std::strcpy(model->text, "TEXT");
    model->factor1 = 1.0;
    model->factor2 = 0.025;
    model->num_dimensions = unsigned(dimensions.size());
    model->dimensions = new iba_dimension[dimensions.size()]();
    for (std::size_t d = 0; d < dimensions.size(); ++d) {
        iba_dimension& dim = model->dimensions[d];
        dim.num_sizes = unsigned(dimensions[d].sizes.size());
        // The three indexes start out equal; a test that needs them to differ changes the model
        // afterwards.
        dim.base_index = dim.active_index = dim.break_index = dimensions[d].base;
        dim.sizes = new iba_size_entry[dim.num_sizes]();
        for (std::size_t s = 0; s < dimensions[d].sizes.size(); ++s) {
            Size const& size = dimensions[d].sizes[s];
            dim.sizes[s].value = size.value;
            dim.sizes[s].numeric = size.name.empty() ? 1 : 0;
            // At most 7 characters of a name are copied; a longer one is cut.
            std::strncpy(dim.sizes[s].name, size.name.c_str(), 7);
        }
    }
    model->num_lines = unsigned(lines.size());
    // One entry more than needed, so that a model without lines still asks for a block of non-zero
    // size. calloc leaves the fields not set below at zero.
    model->lines = static_cast<iba_line*>(std::calloc(lines.size() + 1, sizeof(iba_line)));
    for (std::size_t l = 0; l < lines.size(); ++l) {
        iba_line& line = model->lines[l];
        line.first_line = lines[l].first ? 1 : 0;
        line.cutout = lines[l].cutout ? 1 : 0;
        line.num_points = unsigned(lines[l].points.size());
        line.points = static_cast<iba_point*>(std::calloc(line.num_points + 1, sizeof(iba_point)));
        for (std::size_t p = 0; p < lines[l].points.size(); ++p) {
            Point const& from = lines[l].points[p];
            iba_point& point = line.points[p];
            point.corner = from.corner ? 1 : 0;
            point.line_type = lines[l].type;
            point.attribute = from.attribute;
            point.num_coords = from.notch ? 2 : 1;
            // Room for two pairs is allocated even without a notch; num_coords tells how many of
            // them count.
            point.coords = new std::int32_t[2][2] { { from.x, from.y }, { from.notchX, from.notchY } };
            point.notch = from.notch ? 1 : 0;
            point.num_delta_arrays = unsigned(dimensions.size());
            point.deltas = new iba_delta_array[dimensions.size()]();
            for (std::size_t d = 0; d < dimensions.size(); ++d) {
                iba_delta_array& array = point.deltas[d];
                array.dimension = int(d);
                array.mode = 5;
                array.count = model->dimensions[d].num_sizes;
                array.delta = new iba_delta[array.count + 1]();
                // Stops at the shortest of the three bounds. With one delta given for three sizes,
                // the other two keep the zeros of the allocation, and deltas beyond the
                // dimension's sizes are ignored.
                for (std::size_t s = 0; d < from.deltas.size() && s < from.deltas[d].size() && s < array.count; ++s)
                    array.delta[s] = iba_delta { from.deltas[d][s].first, from.deltas[d][s].second };
            }
        }
    }
    return model;
}

// The base is an index, not a size: numbered({34, 36, 38}, 1) has 36 as its base.
inline Dimension numbered(std::vector<int> const& values, unsigned base)
{
    Dimension d;
    for (int v : values)
        d.sizes.push_back({ v, "" });
    d.base = base;
    return d;
}

// The value of a named size is 0, so only the name tells the sizes apart.
inline Dimension named(std::vector<std::string> const& names, unsigned base)
{
    Dimension d;
    for (std::string const& n : names)
        d.sizes.push_back({ 0, n });
    d.base = base;
    return d;
}

// A corner at (x, y) with its deltas per dimension and size.
inline Point at(int x, int y, std::vector<std::vector<std::pair<int, int>>> const& deltas = {})
{
    Point p;
    p.x = x;
    p.y = y;
    p.deltas = deltas;
    return p;
}

// The number of points of each line of a model.
inline std::vector<int> pointCounts(void* handle)
{
    // Starts at 0, so an accessor that writes nothing gives an empty list; the return values are
    // not checked here.
    unsigned lines = 0;
    QorSystem::IBADataGetNumLines(handle, &lines);
    std::vector<int> out;
    for (unsigned l = 0; l < lines; ++l) {
        unsigned n = 0;
        QorSystem::IBADataGetNumPoints(handle, l, &n);
        out.push_back(int(n));
    }
    return out;
}

// The deltas of a point in a dimension, for `sizes` sizes or, by default, all the dimension's.
inline std::vector<std::pair<int, int>> deltasOf(void* handle, unsigned line, unsigned point, unsigned dim,
                                                 int sizes = -1)
{
    // Asked for even when the caller gives a number of sizes. That number is not limited by the
    // dimension's own count, and each call for it must still return 0.
    unsigned count = 0;
    QorSystem::IBADataGetNumSizes(handle, dim, &count);
    std::vector<std::pair<int, int>> out;
    for (unsigned s = 0; s < (sizes < 0 ? count : unsigned(sizes)); ++s) {
        // 99 is a marker: an accessor that reports success without writing would show up as (99,
        // 99) in the result.
        int dx = 99, dy = 99;
        EXPECT_EQ(0, QorSystem::IBADataGetPointDelta(handle, line, point, dim, s, &dx, &dy));
        out.emplace_back(dx, dy);
    }
    return out;
}

} // namespace IbaModelBuilder
