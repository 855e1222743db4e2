/*
 * Splits the interpolation of a delta into stages that can be reused: first the chord's length and
 * angles, then the turns and weights of one point against that chord, then their application to a
 * pair of deltas. The one-call form runs all three in this order. The stages pass plain values and
 * share no state, so one chord can serve many points.
 */
#include "QorGrade.h"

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

namespace {

void rotate(double c, double s, double* x, double* y)
{
    // Both old coordinates are read before either is overwritten.
    double const rx = *x * c - *y * s;
    double const ry = *x * s + *y * c;
    *x = rx;
    *y = ry;
}

} // namespace

void QORGrade_RotatePoint(double angle, double* x, double* y)
{
    rotate(std::cos(angle), std::sin(angle), x, y);
}

double QORGrade_CalculateLength(double dx, double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

double QORGrade_CalculatePointsDistance(double x1, double y1, double x2, double y2)
{
    return QORGrade_CalculateLength(x2 - x1, y2 - y1);
}

QORGrade_Blend QORGrade_PrepareBlend(double x1, double y1, double x2, double y2, double x, double y)
{
    return QORGrade_PrepareBlend(QORGrade_PrepareChord(x1, y1, x2, y2), x, y);
}

QORGrade_Chord QORGrade_PrepareChord(double x1, double y1, double x2, double y2)
{
    return QORGrade_Chord{x1,
                          y1,
                          x2,
                          y2,
                          QORGrade_CalculatePointsDistance(x1, y1, x2, y2),
                          QORGrade_CalculateLineAngle(x1, y1, x2, y2),
                          QORGrade_CalculateLineAngle(x2, y2, x1, y1)};
}

QORGrade_Blend QORGrade_PrepareBlend(QORGrade_Chord const& chord, double x, double y)
{
    // Starts as a zero delta with neutral turns and weights, so the fields hold defined values for
    // each kind.
    QORGrade_Blend blend = {QORGrade_Blend::Zero, 1, 0, 1, 0, 0, 0};
    // The comparison is exact. The first end is tested first, so it wins when both ends coincide.
    if (x == chord.x1 && y == chord.y1) {
        blend.kind = QORGrade_Blend::FirstDelta;
        return blend;
    }
    if (x == chord.x2 && y == chord.y2) {
        blend.kind = QORGrade_Blend::SecondDelta;
        return blend;
    }
    // Has to come before the divisions below.
    if (chord.length == 0)
        return blend;
    double const d1 = QORGrade_CalculatePointsDistance(chord.x1, chord.y1, x, y);
    double const d2 = QORGrade_CalculatePointsDistance(chord.x2, chord.y2, x, y);
    double const angle1 = QORGrade_CalculateLineAngle(chord.x1, chord.y1, x, y) - chord.angle12;
    double const angle2 = QORGrade_CalculateLineAngle(chord.x2, chord.y2, x, y) - chord.angle21;
    // Each delta turns by the angle at the other end of the chord.
    blend.kind = QORGrade_Blend::Turned;
    // Sines and cosines are taken here once, which leaves only multiplications and additions for
    // each size.
    blend.cos1 = std::cos(angle2);
    blend.sin1 = std::sin(angle2);
    blend.cos2 = std::cos(angle1);
    blend.sin2 = std::sin(angle1);
    // On a chord of length 10, a point on it 4 from the first end gets w1 = 0.6 and w2 = 0.4.
    blend.w1 = d2 / chord.length;
    blend.w2 = d1 / chord.length;
    return blend;
}

void QORGrade_Interpoliert(double x1, double y1, double dx1, double dy1, double x2, double y2, double dx2,
                           double dy2, double x, double y, double* gx, double* gy)
{
    QORGrade_ApplyBlend(QORGrade_PrepareBlend(x1, y1, x2, y2, x, y), dx1, dy1, dx2, dy2, gx, gy);
}

} // namespace QorSystem
