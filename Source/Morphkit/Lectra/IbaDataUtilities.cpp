/*
 * Copies, measures and edits the piece models that the accessors hand around as opaque handles.
 * Copies are deep: their arrays come from the heap and nothing in them refers to the source's
 * arena. The edits add or remap a grading dimension, fold one-point notch lines into neighbouring
 * lines and drop duplicate cutout lines. Each edit keeps the counts in step with their arrays and
 * moves array pointers rather than duplicating them. Removing a line shifts the ones behind it, so
 * line indexes and references taken before a merge must not be used after it.
 */
#include "IbaDataUtilities.h"

#include "../BSltrans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace QorSystem {

namespace {

iba_file_data* modelOf(void* handle) { return static_cast<iba_file_data*>(handle); }

// Null or empty input gives null, so a copied structure never holds a zero-length allocation. The
// result belongs to the caller and goes back with delete[].
template <typename T> T* copyArray(T const* from, std::size_t count)
{
    if (!from || count == 0)
        return nullptr;
    T* to = new T[count];
    std::copy(from, from + count, to);
    return to;
}

iba_dimension ibadata_create_copy_dimension(iba_dimension const& from)
{
    // The structure copy brings the scalar members over but also the source's pointer, which the
    // next step replaces; otherwise both models would own one array.
    iba_dimension to = from;
    to.sizes = copyArray(from.sizes, from.num_sizes);
    return to;
}

iba_delta_array ibadata_create_copy_delta_array(iba_delta_array const& from)
{
    iba_delta_array to = from;
    to.delta = copyArray(from.delta, from.count);
    return to;
}

iba_point ibadata_create_copy_point(iba_point const& from)
{
    iba_point to = from;
    // The flag came over with the structure copy. It has to be cleared because the arrays made
    // below are the point's own, even when the source's lie in an arena.
    to.in_arena = 0;
    to.coords = nullptr;
    if (from.coords && from.num_coords > 0) {
        to.coords = new std::int32_t[from.num_coords][2];
        std::memcpy(to.coords, from.coords, sizeof(std::int32_t[2]) * from.num_coords);
    }
    to.deltas = nullptr;
    if (from.num_delta_arrays > 0) {
        to.deltas = new iba_delta_array[from.num_delta_arrays];
        for (std::uint32_t d = 0; d < from.num_delta_arrays; ++d)
            to.deltas[d] = ibadata_create_copy_delta_array(from.deltas[d]);
    }
    return to;
}

iba_line ibadata_create_copy_line(iba_line const& from)
{
    iba_line to = from;
    to.points = nullptr;
    if (from.num_points > 0) {
        // Point arrays come from malloc, not new[], because insertPointAfter grows them with
        // realloc and removeLine gives them to free.
        to.points = static_cast<iba_point*>(std::malloc(sizeof(iba_point) * from.num_points));
        for (std::uint32_t p = 0; p < from.num_points; ++p)
            new (&to.points[p]) iba_point(ibadata_create_copy_point(from.points[p]));
    }
    return to;
}

void removeLine(iba_file_data* model, unsigned line)
{
    iba_line& removed = model->lines[line];
    for (std::uint32_t p = 0; p < removed.num_points; ++p)
        ibadata_free_point(removed.points[p]);
    std::free(removed.points);
    std::memmove(&model->lines[line], &model->lines[line + 1], sizeof(iba_line) * (model->num_lines - line - 1));
    --model->num_lines;
}

// Per dimension the smallest and largest delta, added up over the dimensions.
void ibadata_get_minmax_delta(iba_point const& point, iba_delta& low, iba_delta& high)
{
    // The extremes are summed because a size can be picked in each dimension independently. With
    // dx of {-5, 0, 5} in one dimension and {0, 3} in another, low.dx is -5 + 0 = -5 and high.dx
    // is 5 + 3 = 8.
    low = high = iba_delta { 0, 0 };
    for (std::uint32_t d = 0; d < point.num_delta_arrays; ++d) {
        iba_delta_array const& array = point.deltas[d];
        if (array.count == 0 || !array.delta)
            continue;
        iba_delta dimLow = array.delta[0];
        iba_delta dimHigh = array.delta[0];
        for (std::uint32_t s = 1; s < array.count; ++s) {
            dimLow.dx = std::min(dimLow.dx, array.delta[s].dx);
            dimLow.dy = std::min(dimLow.dy, array.delta[s].dy);
            dimHigh.dx = std::max(dimHigh.dx, array.delta[s].dx);
            dimHigh.dy = std::max(dimHigh.dy, array.delta[s].dy);
        }
        low.dx += dimLow.dx;
        low.dy += dimLow.dy;
        high.dx += dimHigh.dx;
        high.dy += dimHigh.dy;
    }
}

double safeSqrt(double x) { return x > 0 ? std::sqrt(x) : 0.0; }

// At most 10 units from the line through a and b; a and b coinciding need p equal to a.
bool isPointOnLine(std::int32_t const a[2], std::int32_t const b[2], std::int32_t const p[2])
{
    // Working in double keeps the differences and products of 32-bit coordinates from overflowing.
    double const ux = double(b[0]) - a[0];
    double const uy = double(b[1]) - a[1];
    if (ux == 0 && uy == 0)
        return p[0] == a[0] && p[1] == a[1];
    double const cross = ux * (double(p[1]) - a[1]) - uy * (double(p[0]) - a[0]);
    // The cross product divided by the length of a-b is the perpendicular distance. For a = (0,
    // 0), b = (100, 0) and p = (50, 10) it is 1000 / 100 = 10, which still counts as on the line.
    return std::fabs(cross) / safeSqrt(ux * ux + uy * uy) <= 10.0;
}

// Opens a slot behind point i and returns it, or null with the line unchanged. The slot still
// holds old bytes, possibly pointers owned by the point that moved up, so the caller must
// overwrite it whole. Pointers into the line's former point array are invalid afterwards.
iba_point* insertPointAfter(iba_line& line, unsigned i)
{
    void* grown = std::realloc(line.points, sizeof(iba_point) * (line.num_points + 1));
    if (!grown)
        return nullptr;
    line.points = static_cast<iba_point*>(grown);
    unsigned const at = std::min(i + 1, line.num_points);
    std::memmove(&line.points[at + 1], &line.points[at], sizeof(iba_point) * (line.num_points - at));
    ++line.num_points;
    return &line.points[at];
}

} // namespace

iba_file_data* ibadata_create_copy(iba_file_data const* model)
{
    // Value-initialisation zeroes the plain members, so dimensions and lines stay null when their
    // counts are 0. base_name, fabric and quantity are not taken over and stay empty in the copy.
    iba_file_data* copy = new iba_file_data();
    copy->file = nullptr;
    copy->factor1 = model->factor1;
    copy->factor2 = model->factor2;
    std::memcpy(copy->name, model->name, sizeof copy->name);
    std::memcpy(copy->text, model->text, sizeof copy->text);
    copy->base_size_position = 0;
    copy->num_dimensions = model->num_dimensions;
    if (model->num_dimensions > 0) {
        copy->dimensions = new iba_dimension[model->num_dimensions];
        for (std::uint32_t d = 0; d < model->num_dimensions; ++d)
            copy->dimensions[d] = ibadata_create_copy_dimension(model->dimensions[d]);
    }
    copy->num_lines = model->num_lines;
    if (model->num_lines > 0) {
        copy->lines = static_cast<iba_line*>(std::malloc(sizeof(iba_line) * model->num_lines));
        for (std::uint32_t l = 0; l < model->num_lines; ++l)
            new (&copy->lines[l]) iba_line(ibadata_create_copy_line(model->lines[l]));
    }
    return copy;
}

int IBADataCreateCopy(void** copy, void* model)
{
    *copy = model ? ibadata_create_copy(modelOf(model)) : nullptr;
    // A null model is not an error: the copy is then null and the result still 0.
    return 0;
}

// Gives the box around the coordinates with their lowest and highest grading applied. Answers 3
// when there is no model, no line or no coordinate at all, and then leaves the outputs untouched.
int IBADataGetMinMaxInfo(void* handle, int* min_x, int* min_y, int* max_x, int* max_y)
{
    iba_file_data const* model = modelOf(handle);
    if (!model || model->num_lines == 0)
        return 3;
    bool seen = false;
    for (std::uint32_t l = 0; l < model->num_lines; ++l) {
        for (std::uint32_t p = 0; p < model->lines[l].num_points; ++p) {
            iba_point const& point = model->lines[l].points[p];
            iba_delta low;
            iba_delta high;
            ibadata_get_minmax_delta(point, low, high);
            for (std::uint32_t c = 0; point.coords && c < point.num_coords; ++c) {
                int const lowX = point.coords[c][0] + low.dx;
                int const lowY = point.coords[c][1] + low.dy;
                int const highX = point.coords[c][0] + high.dx;
                int const highY = point.coords[c][1] + high.dy;
                // The first coordinate seeds all four outputs, so the caller need not initialise
                // them.
                if (!seen) {
                    *min_x = lowX;
                    *min_y = lowY;
                    *max_x = highX;
                    *max_y = highY;
                    seen = true;
                    continue;
                }
                *min_x = std::min(*min_x, lowX);
                *min_y = std::min(*min_y, lowY);
                *max_x = std::max(*max_x, highX);
                *max_y = std::max(*max_y, highY);
            }
        }
    }
    if (!seen)
        return 3;
    // A box without width or height is widened to 100 units, so max is always different from min
    // for callers that divide by the extent.
    if (*max_x == *min_x)
        *max_x = *min_x + 100;
    if (*max_y == *min_y)
        *max_y = *min_y + 100;
    return 0;
}

// Appends a dimension with a single size and gives each point a matching zero delta, so the
// piece's geometry does not change. Point arrays are extended in step with the dimension list.
int IBADataAddDimension(void* handle)
{
    iba_file_data* model = modelOf(handle);
    if (!model)
        return 3;
    std::uint32_t const count = model->num_dimensions + 1;
    iba_dimension* dimensions = new iba_dimension[count]();
    // This carries the sizes pointers over to the new array, which is why only the old outer array
    // is deleted below.
    std::copy(model->dimensions, model->dimensions + model->num_dimensions, dimensions);
    iba_dimension& added = dimensions[count - 1];
    added.num_sizes = 1;
    added.sizes = new iba_size_entry[1]();
    added.sizes[0].numeric = 1;
    delete[] model->dimensions;
    model->dimensions = dimensions;
    model->num_dimensions = count;

    for (std::uint32_t l = 0; l < model->num_lines; ++l) {
        for (std::uint32_t p = 0; p < model->lines[l].num_points; ++p) {
            iba_point& point = model->lines[l].points[p];
            // Arena memory must not reach delete[], so the point gets arrays of its own before its
            // delta array list is replaced.
            if (ibadata_own_arrays(point))
                return 1;
            iba_delta_array* arrays = new iba_delta_array[point.num_delta_arrays + 1]();
            std::copy(point.deltas, point.deltas + point.num_delta_arrays, arrays);
            iba_delta_array& zero = arrays[point.num_delta_arrays];
            zero.dimension = std::int32_t(count - 1);
            zero.mode = 5;
            zero.count = 1;
            zero.delta = new iba_delta[1] { { 0, 0 } };
            delete[] point.deltas;
            point.deltas = arrays;
            ++point.num_delta_arrays;
        }
    }
    return 0;
}

// Replaces the sizes of one dimension by those of a translation and reorders each point's deltas
// to match. The caller must have checked dim, as IBADataApplyBSLTransform does. Answers 2 when the
// translation cannot be read and 1 when memory runs out.
int ibadata_apply_bsl_transform(iba_file_data* model, unsigned dim, void* translation, int piece)
{
    int count = 0;
    int base = 0;
    if (BSLTransGetNumSizes(translation, piece, &count, &base) != BslTransOk || count < 0)
        return 2;
    std::vector<int> mapped(count);
    std::vector<char*> names(count);
    std::vector<int> numbers(count);
    std::vector<int> named(count);
    // The whole translation is read before the model is touched, so a failure here leaves the
    // model as it was.
    for (int k = 0; k < count; ++k) {
        if (BSLTransGetSizeInfo(translation, piece, k, &names[k], &numbers[k], &named[k], &mapped[k]) != BslTransOk)
            return 2;
    }
    iba_dimension& dimension = model->dimensions[dim];
    for (std::uint32_t l = 0; l < model->num_lines; ++l) {
        for (std::uint32_t p = 0; p < model->lines[l].num_points; ++p) {
            iba_point& point = model->lines[l].points[p];
            // Points whose deltas do not match the dimension's old size count are left alone,
            // since the mapping refers to old size indexes. dimension.num_sizes must therefore
            // keep its old value until this loop is done.
            if (dim >= point.num_delta_arrays || point.deltas[dim].count != dimension.num_sizes)
                continue;
            if (ibadata_own_arrays(point))
                return 1;
            // Taken only after ibadata_own_arrays, which may have replaced the array this refers
            // to.
            iba_delta_array& array = point.deltas[dim];
            iba_delta* remapped = new iba_delta[std::max(count, 1)]();
            for (int k = 0; k < count; ++k) {
                // mapped[k] is the old index feeding new size k; an index outside the old array
                // leaves a zero delta. With mapped = {2, 0, -1}, the new deltas are old 2, old 0
                // and (0, 0).
                if (mapped[k] >= 0 && std::uint32_t(mapped[k]) < array.count)
                    remapped[k] = array.delta[mapped[k]];
            }
            delete[] array.delta;
            array.delta = remapped;
            array.count = std::uint32_t(count);
        }
    }
    iba_size_entry* sizes = new iba_size_entry[std::max(count, 1)]();
    for (int k = 0; k < count; ++k) {
        if (named[k]) {
            // Copies at most 7 characters; the eighth byte is still zero from the allocation and
            // ends the name.
            std::strncpy(sizes[k].name, names[k] ? names[k] : "", sizeof sizes[k].name - 1);
        } else {
            sizes[k].numeric = 1;
            sizes[k].value = numbers[k];
        }
    }
    delete[] dimension.sizes;
    dimension.sizes = sizes;
    dimension.num_sizes = std::uint32_t(count);
    dimension.base_index = dimension.break_index = dimension.active_index = std::uint32_t(base);
    return 0;
}

int IBADataApplyBSLTransform(void* handle, unsigned dim, void* translation, int piece)
{
    iba_file_data* model = modelOf(handle);
    if (!model || dim >= model->num_dimensions)
        return 3;
    return ibadata_apply_bsl_transform(model, dim, translation, piece);
}

void ibadata_merge_notches(iba_file_data* model)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (std::uint32_t l = 0; l < model->num_lines && !merged; ++l) {
            iba_line const& line = model->lines[l];
            if (line.num_points == 1 && line.points[0].notch == 1)
                merged = ibadata_try_merge_notch(model, l) == 0;
        }
    }
}

// Offers the notch of line n to the segments of the other lines in order; the first that accepts
// it wins. Answers 0 when merged, 1 when no segment fits.
int ibadata_try_merge_notch(iba_file_data* model, unsigned n)
{
    for (std::uint32_t t = 0; t < model->num_lines; ++t) {
        if (t == n)
            continue;
        iba_line const& target = model->lines[t];
        for (std::uint32_t i = 0; i < target.num_points; ++i) {
            bool const last = i + 1 == target.num_points;
            // Only a line with first_line set has a closing segment. With 4 points, i = 3 then
            // tests the segment from point 3 back to point 0, and the notch is appended at the
            // end.
            if (last && !target.first_line)
                continue;
            unsigned const j = last ? 0 : i + 1;
            if (ibadata_merge_notch_inline(model, n, t, i, j) == 0)
                return 0;
        }
    }
    return 1;
}

// Moves the notch point of line n between points i and j of line t. Lines n and t must differ,
// because growing t would otherwise invalidate the notch reference. Each -1 is returned before
// anything has changed.
int ibadata_merge_notch_inline(iba_file_data* model, unsigned n, unsigned t, unsigned i, unsigned j)
{
    iba_line& notchLine = model->lines[n];
    iba_line& target = model->lines[t];
    if (notchLine.num_points == 0 || i >= target.num_points || j >= target.num_points)
        return -1;
    iba_point& notch = notchLine.points[0];
    if (!notch.coords || !target.points[i].coords || !target.points[j].coords)
        return -1;
    if (!isPointOnLine(target.points[i].coords[0], target.points[j].coords[0], notch.coords[0]))
        return -1;
    iba_point* inserted = insertPointAfter(target, i);
    if (!inserted)
        return -1;
    *inserted = notch; // takes over the coordinates and delta arrays
    // Clearing the source leaves one owner for the arrays; without it removeLine would free what
    // the inserted point now uses.
    notch = iba_point();
    removeLine(model, n);
    return 0;
}

int ibadata_find_coords_in_line(iba_file_data const* model, unsigned line, int x, int y)
{
    iba_line const& l = model->lines[line];
    for (std::uint32_t p = 0; p < l.num_points; ++p) {
        iba_point const& point = l.points[p];
        // Only corners off an arc count, and their first coordinate must match exactly, with no
        // tolerance.
        if (point.corner == 1 && point.arc_point == 0 && point.coords && point.coords[0][0] == x
            && point.coords[0][1] == y)
            return 1;
    }
    return 0;
}

// Looks up each plain corner of line a in line b, in whatever order they occur there, so the same
// outline started at another point still matches. Other points count only through num_points.
int ibadata_are_lines_equal(iba_file_data const* model, unsigned a, unsigned b)
{
    iba_line const& first = model->lines[a];
    iba_line const& second = model->lines[b];
    if (first.num_points != second.num_points || (first.first_line != 0) != (second.first_line != 0))
        return 0;
    for (std::uint32_t p = 0; p < first.num_points; ++p) {
        iba_point const& point = first.points[p];
        if (point.corner != 1 || point.arc_point != 0 || !point.coords)
            continue;
        if (!ibadata_find_coords_in_line(model, b, point.coords[0][0], point.coords[0][1]))
            return 0;
    }
    return 1;
}

void ibadata_merge_cutout(iba_file_data* model, unsigned keep, unsigned remove)
{
    // The flag has to be set before the removal: with keep = 3 and remove = 1, the kept line sits
    // at index 2 afterwards.
    model->lines[keep].cutout = 1;
    removeLine(model, remove);
}

} // namespace QorSystem
