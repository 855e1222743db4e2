#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>

#include <cstddef>
#include <vector>

namespace QorSystem {

// A ruffle band: a spiral of half circles of constant width around a centre point. The first
// edge is the inner one (the length is measured along it), the second runs 2a further out.
class CollarObjectPat
{
public:
    // Builds refuse bands with more points per edge than this.
    static const std::size_t kMaximumPoints = 40000;

    CollarObjectPat();

    // Appends both edges, starting at ring k with the length covered already laid. a is half
    // the band height, b the gap between turns. Returns false (appending nothing) when the
    // band would need more than kMaximumPoints points per edge or a value is not usable.
    static bool getHeYeLingPointShape2(std::vector<GeoPoint2D>* first, std::vector<GeoPoint2D>* second,
                                       GeoPoint2D const& origin, double a, double b, double length, double covered,
                                       int k);
    // The one-edge spiral without gap: the first edge of the band with b = 0.
    static bool getHeYeLingPoint(std::vector<GeoPoint2D>* edge, GeoPoint2D const& origin, double a, double length,
                                 double covered, int k);
    // Points per edge a band of these values needs (an upper estimate).
    static double estimatedPoints(double a, double b, double length, double covered, int k);

    // Always the empty rectangle: the band item covers nothing.
    void getBoundingRect(GeoRectangle* rect) const;

    std::vector<GeoPoint2D> firstEdge;
    std::vector<GeoPoint2D> secondEdge;
    double length;
    double height;
    double gap;
    bool internalSegments;
    bool drawInPiecesView;
};

} // namespace QorSystem
