#pragma once

// The grading of a point between two graded points: each point's delta turns with the angle
// the graded point makes at the other end of the chord and counts by its distance. Double
// precision, angles in radians.
namespace QorSystem {

double QORGrade_CalculateVectorAngle(double dx, double dy);
double QORGrade_CalculateLineAngle(double x1, double y1, double x2, double y2);
// Turns (x, y) counter-clockwise by the angle, in place.
void QORGrade_RotatePoint(double angle, double* x, double* y);
double QORGrade_CalculateLength(double dx, double dy);
double QORGrade_CalculatePointsDistance(double x1, double y1, double x2, double y2);

// The delta of (x, y) from the point (x1, y1) with delta (dx1, dy1) and the point (x2, y2)
// with delta (dx2, dy2); at either point its own delta, (0, 0) when the two coincide.
void QORGrade_Interpoliert(double x1, double y1, double dx1, double dy1, double x2, double y2, double dx2,
                           double dy2, double x, double y, double* gx, double* gy);

// The part of QORGrade_Interpoliert that depends on the three positions alone, worked out once
// for a point graded in many sizes.
struct QORGrade_Blend
{
    enum Kind { FirstDelta, SecondDelta, Zero, Turned } kind;
    double cos1, sin1; // the turn of the first delta
    double cos2, sin2; // the turn of the second delta
    double w1, w2;
};

QORGrade_Blend QORGrade_PrepareBlend(double x1, double y1, double x2, double y2, double x, double y);

// The part of a blend that depends on the chord's two ends alone, shared by every point
// graded between them.
struct QORGrade_Chord
{
    double x1, y1, x2, y2;
    double length;
    double angle12; // the chord's angle at the first end
    double angle21; // and at the second
};

QORGrade_Chord QORGrade_PrepareChord(double x1, double y1, double x2, double y2);
// QORGrade_PrepareBlend(x1, y1, x2, y2, x, y) for the chord's ends, to the last bit.
QORGrade_Blend QORGrade_PrepareBlend(QORGrade_Chord const& chord, double x, double y);

// The delta of a point of a Turned blend from the two deltas.
inline void QORGrade_ApplyTurn(QORGrade_Blend const& blend, double dx1, double dy1, double dx2, double dy2,
                               double* gx, double* gy)
{
    double const x1 = dx1 * blend.cos1 - dy1 * blend.sin1;
    double const y1 = dx1 * blend.sin1 + dy1 * blend.cos1;
    double const x2 = dx2 * blend.cos2 - dy2 * blend.sin2;
    double const y2 = dx2 * blend.sin2 + dy2 * blend.cos2;
    *gx = blend.w1 * x1 + blend.w2 * x2;
    *gy = blend.w1 * y1 + blend.w2 * y2;
}

// The delta of the point from the two deltas; inline, as it runs once a size.
inline void QORGrade_ApplyBlend(QORGrade_Blend const& blend, double dx1, double dy1, double dx2, double dy2,
                                double* gx, double* gy)
{
    switch (blend.kind) {
    case QORGrade_Blend::FirstDelta:
        *gx = dx1;
        *gy = dy1;
        return;
    case QORGrade_Blend::SecondDelta:
        *gx = dx2;
        *gy = dy2;
        return;
    case QORGrade_Blend::Zero:
        *gx = 0;
        *gy = 0;
        return;
    case QORGrade_Blend::Turned:
        break;
    }
    QORGrade_ApplyTurn(blend, dx1, dy1, dx2, dy2, gx, gy);
}

} // namespace QorSystem
