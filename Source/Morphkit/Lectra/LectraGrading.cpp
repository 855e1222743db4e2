/*
 * Finds the delta of a point that lies between two graded points. The interpolation measures the
 * point's distance from both ends and its angle to the chord there, turns the two end deltas and
 * adds them weighted by distance; the small helpers supply the angles, lengths and rotation.
 */
#include "LectraGrading.h"

#include <cmath>

namespace QorSystem {

double QORGrade_CalculateVectorAngle(double dx, double dy)
{
    return std::atan2(dy, dx);
}

double QORGrade_CalculateLineAngle(double x1, double y1, double x2, double y2)
{
    return QORGrade_CalculateVectorAngle(x2 - x1, y2 - y1);
}

void QORGrade_RotatePoint(double angle, double* x, double* y)
{
    double const c = std::cos(angle);
    double const s = std::sin(angle);
    // Both results are worked out before either is stored, as the second still needs the old x.
    double const rx = *x * c - *y * s;
    double const ry = *x * s + *y * c;
    *x = rx;
    *y = ry;
}

double QORGrade_CalculateLength(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double QORGrade_CalculatePointsDistance(double x1, double y1, double x2, double y2)
{
    return QORGrade_CalculateLength(x2 - x1, y2 - y1);
}

void QORGrade_Interpoliert(double x1, double y1, double dx1, double dy1, double x2, double y2, double dx2,
                           double dy2, double x, double y, double* gx, double* gy)
{
    if (x == x1 && y == y1) {
        *gx = dx1;
        *gy = dy1;
        return;
    }
    if (x == x2 && y == y2) {
        *gx = dx2;
        *gy = dy2;
        return;
    }
    double const chord = QORGrade_CalculatePointsDistance(x1, y1, x2, y2);
    if (chord == 0) {
        *gx = 0;
        *gy = 0;
        return;
    }
    double const d1 = QORGrade_CalculatePointsDistance(x1, y1, x, y);
    double const d2 = QORGrade_CalculatePointsDistance(x2, y2, x, y);
    double const angle1 = QORGrade_CalculateLineAngle(x1, y1, x, y) - QORGrade_CalculateLineAngle(x1, y1, x2, y2);
    double const angle2 = QORGrade_CalculateLineAngle(x2, y2, x, y) - QORGrade_CalculateLineAngle(x2, y2, x1, y1);
    // Each delta turns by the angle at the other end of the chord.
    QORGrade_RotatePoint(angle2, &dx1, &dy1);
    QORGrade_RotatePoint(angle1, &dx2, &dy2);
    // The weights are crossed: for ends (0, 0) and (10, 0) and the point (4, 0), d1 is 4 and d2 is
    // 6, so the nearer first delta counts 0.6 and the second 0.4.
    double const w1 = d2 / chord;
    double const w2 = d1 / chord;
    *gx = w1 * dx1 + w2 * dx2;
    *gy = w1 * dy1 + w2 * dy2;
}

} // namespace QorSystem
