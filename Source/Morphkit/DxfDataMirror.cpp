// Unfolding a half piece about its mirror line (an element of type 6).
#include "DxfData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSystem {

namespace {

constexpr double kOnLineDistance = 1.0; // millimetres

// The line through its element's first two points, and the number the next new rule gets.
struct MirrorLine
{
    double x1, y1, x2, y2;
    int next_rule;
};

double dxf_get_distance(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay);
}

double dxf_safe_sqrt(double v)
{
    return v <= 0.0 ? 0.0 : std::sqrt(v);
}

// Distance of (x, y) from the line, by Heron's formula over the triangle P1 P2 P.
double dxf_line_distance(MirrorLine const& l, double x, double y)
{
    double const a = dxf_get_distance(l.x1, l.y1, l.x2, l.y2);
    if (a == 0.0)
        return 0.0;
    double const b = dxf_get_distance(l.x2, l.y2, x, y);
    double const c = dxf_get_distance(x, y, l.x1, l.y1);
    double const s = (a + b + c) * 0.5;
    double const area = dxf_safe_sqrt(s * (s - a) * (s - b) * (s - c));
    return 2.0 * area / a;
}

// 0 on the line (closer than 1 mm), else +1 or -1 for the two sides, measured from the
// line's first point so that a line away from the origin splits the plane where it lies.
int dxf_xy_side_on_line(MirrorLine const& l, double x, double y)
{
    if (dxf_line_distance(l, x, y) < kOnLineDistance)
        return 0;
    double const cross = (x - l.x1) * (l.y2 - l.y1) - (y - l.y1) * (l.x2 - l.x1);
    return cross < 0.0 ? -1 : 1;
}

int dxf_point_side_on_line(MirrorLine const& l, tag_dxf_point const* p)
{
    return dxf_xy_side_on_line(l, p->x, p->y);
}

// Reflection about the line; a vector (`isVector`) is reflected about the line's direction.
void dxf_mirror_coords(MirrorLine const& l, double x, double y, bool isVector, double* ox, double* oy)
{
    double const a = std::atan2(l.y2 - l.y1, l.x2 - l.x1);
    double const c = std::cos(a);
    double const s = std::sin(a);
    double const X = isVector ? x : x - l.x1;
    double const Y = isVector ? y : y - l.y1;
    double const U = X * c + Y * s;
    double const V = Y * c - X * s;
    *ox = c * U + s * V + (isVector ? 0.0 : l.x1);
    *oy = s * U - c * V + (isVector ? 0.0 : l.y1);
}

void dxf_project_vector_on_line(MirrorLine const& l, double vx, double vy, double* ox, double* oy)
{
    double dx = l.x2 - l.x1;
    double dy = l.y2 - l.y1;
    if (dx < 0.0) {
        dx = -dx;
        dy = -dy;
    }
    double const a = std::atan2(dy, dx);
    double const t = vx * std::cos(a) + vy * std::sin(a);
    *ox = t * std::cos(a);
    *oy = t * std::sin(a);
}

bool dxf_check_grading_vector(dxf_file const* file, MirrorLine const& l, tag_dxf_point const* p)
{
    tag_dxf_multidim_grade_rule const* rule = dxf_get_rule(file, p->rule);
    if (!rule)
        return false;
    for (int d = 0; d < rule->num_dims; ++d)
        for (int k = 0; k < rule->dims[d].num_sizes; ++k)
            if (dxf_xy_side_on_line(l, p->x + rule->dims[d].dx[k], p->y + rule->dims[d].dy[k]) != 0)
                return true;
    return false;
}

int nextRuleNumber(dxf_file const* file)
{
    int largest = -1;
    for (tag_dxf_multidim_grade_rule const* r = file->rules; r; r = r->next)
        largest = std::max(largest, r->number);
    return largest + 1;
}

// Appends a copy of `source` with every pair projected onto the line or reflected about it;
// answers the new rule's number.
int transformedRule(dxf_file* file, MirrorLine& l, tag_dxf_multidim_grade_rule const* source,
                    bool project)
{
    auto* rule = new tag_dxf_multidim_grade_rule{nullptr, l.next_rule++, source->num_dims,
                                                 new dxf_grade_rule[source->num_dims > 0 ? source->num_dims : 1]};
    for (int d = 0; d < source->num_dims; ++d) {
        dxf_grade_rule const& from = source->dims[d];
        dxf_grade_rule& to = rule->dims[d];
        to.num_sizes = from.num_sizes;
        to.dx = new double[from.num_sizes > 0 ? from.num_sizes : 1];
        to.dy = new double[from.num_sizes > 0 ? from.num_sizes : 1];
        for (int k = 0; k < from.num_sizes; ++k) {
            if (project)
                dxf_project_vector_on_line(l, from.dx[k], from.dy[k], &to.dx[k], &to.dy[k]);
            else
                dxf_mirror_coords(l, from.dx[k], from.dy[k], true, &to.dx[k], &to.dy[k]);
        }
    }
    dxf_link_rule(file, rule);
    return rule->number;
}

tag_dxf_point* dxf_mirror_point(dxf_file* file, MirrorLine& l, tag_dxf_point const* p)
{
    auto* m = new tag_dxf_point(*p);
    m->next = nullptr;
    dxf_mirror_coords(l, p->x, p->y, false, &m->x, &m->y);
    if (tag_dxf_multidim_grade_rule const* rule = dxf_get_rule(file, p->rule))
        m->rule = transformedRule(file, l, rule, dxf_point_side_on_line(l, p) == 0);
    return m;
}

// A point on the line keeps to it: its grading slides along the line and its notch points nowhere.
void dxf_process_mirrored_point(dxf_file* file, MirrorLine& l, tag_dxf_point* p)
{
    if (dxf_point_side_on_line(l, p) != 0)
        return;
    if (tag_dxf_multidim_grade_rule const* rule = dxf_get_rule(file, p->rule))
        p->rule = transformedRule(file, l, rule, true);
    p->notch_angle = 0.0;
}

using Ring = std::vector<tag_dxf_point*>;

Ring ringOf(tag_dxf_element const* e)
{
    Ring ring;
    for (tag_dxf_point* p = e->points; p; p = p->next)
        ring.push_back(p);
    return ring;
}

void relink(tag_dxf_element* e, Ring const& ring)
{
    tag_dxf_point** link = &e->points;
    for (tag_dxf_point* p : ring) {
        *link = p;
        link = &p->next;
    }
    *link = nullptr;
    dxf_points_changed(e);
}

tag_dxf_element* dxf_mirror_whole_element(dxf_file* file, MirrorLine& l, tag_dxf_element const* e)
{
    auto* copy = dxf_new_element(e->type, e->closed);
    Ring mirrors;
    for (tag_dxf_point const* p = e->points; p; p = p->next) {
        mirrors.push_back(dxf_mirror_point(file, l, p));
        dxf_process_mirrored_point(file, l, mirrors.back());
    }
    relink(copy, mirrors);
    return copy;
}

// Completes the half line on the far side. From the unfold start S the run of points on the
// line ends at T; the points strictly between S and T are dropped, and the mirrors of the
// points off the line follow S in reverse order. S stays: it is where the outline meets the
// line at the other end of the half, so dropping it would cut that corner.
void dxf_mirror_on_segment(dxf_file* file, MirrorLine& l, tag_dxf_element* e, int start)
{
    Ring ring = ringOf(e);
    int const n = static_cast<int>(ring.size());
    auto next = [n](int i) { return (i + 1) % n; };
    int t = start;
    for (int i = next(start); dxf_point_side_on_line(l, ring[i]) == 0; i = next(i)) {
        if (i == start)
            return;
        t = i;
    }
    std::vector<bool> dropped(n, false);
    for (int i = next(start); t != start && i != t; i = next(i))
        dropped[i] = true;
    Ring mirrors;
    for (int i = next(t); i != start; i = next(i))
        if (dxf_point_side_on_line(l, ring[i]) != 0)
            mirrors.push_back(dxf_mirror_point(file, l, ring[i]));
    std::reverse(mirrors.begin(), mirrors.end());
    Ring result;
    for (int i = 0; i < n; ++i) {
        if (dropped[i]) {
            dxf_free_point(ring[i]);
            continue;
        }
        result.push_back(ring[i]);
        if (i == start)
            result.insert(result.end(), mirrors.begin(), mirrors.end());
    }
    relink(e, result);
}

// The check code of an element touching the line: 8 when grading moves a point on the line off
// it, 7 when the element meets the line in more than one run.
int checkCode(dxf_file const* file, MirrorLine const& l, Ring const& ring, int firstOff)
{
    int const n = static_cast<int>(ring.size());
    auto next = [n](int i) { return (i + 1) % n; };
    int r = firstOff;
    while (dxf_point_side_on_line(l, ring[r]) != 0)
        r = next(r);
    int code = dxf_check_grading_vector(file, l, ring[r]) ? kDxfGradingLeaves : kDxfOk;
    bool offPassed = false;
    for (int i = next(r); i != r; i = next(i)) {
        if (dxf_point_side_on_line(l, ring[i]) != 0) {
            offPassed = true;
            continue;
        }
        if (dxf_check_grading_vector(file, l, ring[i]))
            code = kDxfGradingLeaves;
        if (offPassed)
            code = kDxfSeveralContacts;
    }
    return code;
}

int dxf_mirror_element(dxf_file* file, MirrorLine& l, tag_dxf_element* e,
                       std::vector<tag_dxf_element*>* copies)
{
    Ring const ring = ringOf(e);
    int onCount = 0;
    int firstOff = -1;
    int unfoldStart = -1;
    int referenceSide = 0;
    for (int i = 0; i < static_cast<int>(ring.size()); ++i) {
        int const side = dxf_point_side_on_line(l, ring[i]);
        if (side == 0) {
            ++onCount;
            if (firstOff >= 0)
                unfoldStart = i;
        } else if (firstOff < 0) {
            firstOff = i;
            referenceSide = side;
        } else if (side != referenceSide) {
            return kDxfBothSides;
        }
    }
    bool const touches = onCount > 0 && firstOff >= 0;
    if (!touches || unfoldStart < 0) {
        copies->push_back(dxf_mirror_whole_element(file, l, e));
        return kDxfOk;
    }
    int const code = checkCode(file, l, ring, firstOff);
    dxf_mirror_on_segment(file, l, e, unfoldStart);
    if (onCount > 1)
        e->closed = 1;
    for (tag_dxf_point* p = e->points; p; p = p->next)
        dxf_process_mirrored_point(file, l, p);
    return code;
}

int dxf_process_mirror_line(dxf_file* file, tag_dxf_piece* piece)
{
    tag_dxf_element* mirror = piece->elements;
    while (mirror && mirror->type != kDxfMirrorLineType)
        mirror = mirror->next;
    if (!mirror)
        return kDxfOk;
    tag_dxf_point const* first = mirror->points;
    tag_dxf_point const* second = first ? first->next : nullptr;
    int result = kDxfOk;
    std::vector<tag_dxf_element*> copies;
    if (second) {
        MirrorLine line{first->x, first->y, second->x, second->y, nextRuleNumber(file)};
        for (tag_dxf_element* e = piece->elements; e; e = e->next) {
            if (e == mirror || !e->points)
                continue;
            int const code = dxf_mirror_element(file, line, e, &copies);
            if (result == kDxfOk)
                result = code;
        }
    }
    tag_dxf_element** link = &piece->elements;
    while (*link != mirror)
        link = &(*link)->next;
    *link = mirror->next;
    dxf_free_element(mirror);
    link = &piece->elements;
    while (*link)
        link = &(*link)->next;
    for (tag_dxf_element* copy : copies) {
        *link = copy;
        link = &copy->next;
    }
    dxf_elements_changed(piece);
    return result;
}

} // namespace

int DXFProcessMirrorLine(void* handle, int piece)
{
    dxf_file* file = static_cast<dxf_file*>(handle);
    tag_dxf_piece* p = dxf_get_piece(file, piece);
    if (!p)
        return kDxfBadIndex;
    return dxf_process_mirror_line(file, p);
}

} // namespace QorSystem
