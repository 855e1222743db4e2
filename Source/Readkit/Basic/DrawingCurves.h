#pragma once

#include <QorImpExp/ParseState.h>
#include <QorImpExp/Polyline.h>

#include <functional>
#include <list>
#include <string>

namespace QorSystem {
namespace Import {

// The curves of a plain drawing as the pieces take them: chains of vertices in which a
// vertex of type Point::CurvePoint is the control of the quadratic curve between its two
// neighbours. Curves are split until no point strays further than the tolerance from the
// curve drawn.

// A plane map x' = a x + b y + e, y' = c x + d y + f.
struct DrawingMap
{
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;

    void apply(double& x, double& y) const;
    // This map after `first`.
    DrawingMap after(DrawingMap const& first) const;
    double determinant() const { return a * d - b * c; }
    // Whether the map keeps circles circles (a turn, a uniform scale, a mirror).
    bool keepsCircles() const;
    // The largest stretch of a length.
    double stretch() const;
    // The angle the map turns the x axis to, in degrees.
    double turn() const;
    bool isIdentity() const;
};

// The drawing plane of an entity (its object coordinates) seen from above, by the normal
// (codes 210 to 230) and the arbitrary axis rule.
DrawingMap planeOf(double const extrusion[3]);
// The block reference's map: base point to the insertion point, scaled, turned.
DrawingMap insertMap(double x, double y, double scaleX, double scaleY, double degrees, double baseX, double baseY);

// Appends to the chain (which ends at the curve's start) the controls and ends of the curve
// `at` from t0 to t1.
void appendCurve(VertexList& chain, std::function<void(double, double&, double&)> const& at, double t0,
                 double t1, double tolerance);
// Appends the arc a polyline's bulge draws from the chain's last vertex to `to`, then `to`.
void appendBulge(VertexList& chain, Point const& to, double bulge, double tolerance);
// The arc about (cx, cy) from `start` through `sweep` degrees (counterclockwise when
// positive) as a chain.
VertexList arcChain(double cx, double cy, double radius, double start, double sweep, double tolerance);
// Expands the bulges of the vertices (their attr5) into arcs; a closed chain's last bulge
// runs back to the first vertex.
void expandBulges(Polyline& polyline, double tolerance);

// An ELLIPSE (its number groups) as a chain; false when its groups draw nothing.
bool ellipseChain(ParseState const& state, double tolerance, Polyline& chain);
// A SPLINE by its control points, knots and weights as a chain; by its fit points alone
// when it has no control points: the cubic through them, its knots spaced by the chords, its
// end tangents those of the file when it gives both, else estimated from the end points.
// Where no such cubic can be made the chain runs straight between the fit points
// (`approximated` tells). False when its groups draw nothing.
bool splineChain(ParseState const& state, double tolerance, Polyline& chain, bool& approximated);
// The text of an MTEXT (codes 3 then 1) without its formatting codes; "\P" ends a line.
std::string mtextValue(ParseState const& state);

} // namespace Import
} // namespace QorSystem
