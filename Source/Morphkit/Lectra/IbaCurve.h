#pragma once

#include "IbaData.h"

// The curve points of an IBA line: arcs of mode-1 records as chains of points on a biarc,
// plain intermediate points, and the grading of both from the corners around them. The
// geometry works in IBA units and long double, angles in degrees, y up (clockwise is a
// negative turn).
namespace QorSystem {

// Appends an intermediate point at (x, y) with the kind and line type of the record; 1 when
// the line cannot grow, else 0.
int ibadata_create_intermediate_point(iba_file_data* model, iba_line* line, tag_iba_point_record const* point_record,
                                      int x, int y, int arc);
// Appends the points of the biarc from (x1, y1) through (x2, y2) to (x3, y3), without the start
// point and with the end point only when add_end is not 0; 0, or 1 when appending fails.
int ibadata_create_interpolation(iba_file_data* model, iba_line* line, tag_iba_point_record const* point_record,
                                 int x1, int y1, int x2, int y2, int x3, int y3, int add_end);
// Gives the intermediate point at index one delta per size and dimension, interpolated from
// the corners before and after it (the line read as closed); 0, or 1 when allocation fails.
int ibadata_grade_intermediate_point(iba_file_data* model, iba_line* line, unsigned index);
// Grades every intermediate point of a complete line, as ibadata_grade_intermediate_point does,
// in time linear in its points; 0, or 1 when allocation fails.
int ibadata_grade_line(iba_file_data* model, iba_line* line);
// The path length from one point to another, walking forwards (direction > 0) or backwards and
// wrapping at the ends; each step adds the whole units of its distance. 0 when the positions
// are equal or outside the line.
int ibadata_get_curve_length(iba_line const* line, unsigned from, unsigned to, int direction);

long double ibadata_get_distance(long double x1, long double y1, long double x2, long double y2);
// The distance of P3 from the line through P1 and P2; 0 when P1 and P2 coincide.
long double ibadata_get_line_distance(long double x1, long double y1, long double x2, long double y2, long double x3,
                                      long double y3);
// 0 when P3 lies less than the model's factor2 from the line P1 P2; 1 when P1, P2, P3 turn
// clockwise, -1 when they turn counter-clockwise.
int ibadata_get_circle_direction(iba_file_data const* model, long double x1, long double y1, long double x2,
                                 long double y2, long double x3, long double y3);
// The centres and radii of the two arcs P1 to P2 and P2 to P3 that meet at P2 with one
// tangent; 0, or -1 when there is no such pair.
int ibadata_get_double_circle(long double x1, long double y1, long double x2, long double y2, long double x3,
                              long double y3, long double* cx1, long double* cy1, long double* r1, long double* cx2,
                              long double* cy2, long double* r2);
// The clockwise angle from P1 to P2 about C, from 0 to below 360.
long double ibadata_clockwise_angle_difference(long double cx, long double cy, long double x1, long double y1,
                                               long double x2, long double y2);
// Rotates (x, y) about C: clockwise for direction 1, counter-clockwise for direction -1.
void ibadata_rotate_degrees(long double cx, long double cy, long double& x, long double& y, long double angle,
                            int direction);
// The chord height of an arc of the angle at the radius of P about C.
long double ibadata_get_length_difference(long double cx, long double cy, long double x, long double y,
                                          long double angle);
// The number of equal sub-arcs (0 to 128) that keeps the chord height of the arc from P1 to P2
// about C below the tolerance, at least one per quarter turn; 0 when the chord is shorter.
int ibadata_get_required_iterations(long double cx, long double cy, long double x1, long double y1, long double x2,
                                    long double y2, int direction, long double tolerance);

// The centre and squared radius of the circle through three points; 0, or -1 when they are
// collinear.
int ibadata_get_circle(long double x1, long double y1, long double x2, long double y2, long double x3, long double y3,
                       long double* cx, long double* cy, long double* r2);
// The chord of height h at radius r, 2 sqrt(h k) with k the whole part of 2r - h; 0, or -1 when
// k is not positive.
int ibadata_get_length_delta(long double h, long double r, long double* length);
// Rotates (x, y) about C by the angle of cosine (c - b) / c and sine a / (2c): counter-clockwise
// for direction -1, clockwise otherwise; the outputs truncated toward zero. A c of 0 leaves the
// point where it is.
void ibadata_rotate_point(int x, int y, long double cx, long double cy, int direction, long double a, long double b,
                          long double c, int* rx, int* ry);

double ibadata_safe_sqrt(double x);
double ibadata_get_ddistance(double x1, double y1, double x2, double y2);
// 1 when P3 lies at most 10 units from the line through P1 and P2 (P3 equal to P1 when those
// coincide), else 0.
int ibadata_is_point_on_line(int x1, int y1, int x2, int y2, int x3, int y3);

} // namespace QorSystem
