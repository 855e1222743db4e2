#include "QorStCollarPat.h"

#include <cmath>

namespace QorSystem {

namespace {
const double kDegree = 0.017453292519943295;
const double kPi = 3.141592653589793;

GeoPoint2D onCircle(GeoPoint2D const& centre, double degrees, double radius)
{
    double t = degrees * kDegree;
    return GeoPoint2D(centre.x() - radius * std::sin(t), centre.y() - radius * std::cos(t));
}

// The edges being built: one or two, with the radius each adds to the first edge's.
struct Edges
{
    std::vector<GeoPoint2D>* first;
    std::vector<GeoPoint2D>* second;
    double secondOffset;

    void append(GeoPoint2D const& centre, double degrees, double radius) const
    {
        first->push_back(onCircle(centre, degrees, radius));
        if (second)
            second->push_back(onCircle(centre, degrees, radius + secondOffset));
    }
    void replaceLast(GeoPoint2D const& centre, double degrees, double radius) const
    {
        first->back() = onCircle(centre, degrees, radius);
        if (second)
            second->back() = onCircle(centre, degrees, radius + secondOffset);
    }
};

// Lays the spiral ring by ring until the covered length reaches the wanted one, then ends on
// an end point. centreShift is how far odd rings' centres sit above the origin, growth how
// much the radius gains per ring.
void build(Edges const& edges, GeoPoint2D const& origin, double a, double centreShift, double growth, double length,
           double covered, int k)
{
    for (;; ++k) {
        int s = k % 2;
        double beta = 180.0 * s;
        GeoPoint2D centre(origin.x(), origin.y() - s * centreShift);
        double r1 = growth * k + a;
        for (int i = 0; i < 8; ++i) {
            int phi = (180 * i) / 8;
            edges.append(centre, beta + phi, r1);
            double step = kPi * r1 * 0.125;
            covered += step;
            if (covered < length)
                continue;
            double d = (step - (covered - length)) / step * 22.0;
            if (edges.first->size() % 2 == 1) {
                edges.append(centre, beta + phi + d * 0.5, r1);
            } else {
                int e = (180 * (i - 1)) / 8;
                edges.replaceLast(centre, beta + e + (22.0 + d) * 0.5, r1);
            }
            edges.append(centre, beta + phi + d, r1);
            return;
        }
    }
}

bool usable(double a, double b, double length, double covered)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(length) && std::isfinite(covered) && a > 0.0
        && b >= 0.0;
}
} // namespace

CollarObjectPat::CollarObjectPat()
    : length(0.0), height(0.0), gap(0.0), internalSegments(false), drawInPiecesView(false)
{
}

double CollarObjectPat::estimatedPoints(double a, double b, double length, double covered, int k)
{
    // Ring j of the first edge is pi * (a + j * (a + b / 2)) long and adds eight points.
    double growth = a + 0.5 * b;
    double rest = std::max(0.0, length - covered);
    double ringsToLay = 0.0;
    double firstRing = kPi * (a + k * growth);
    // Rings n from k: n * firstRing + pi * growth * n^2 / 2 >= rest.
    double q = kPi * growth * 0.5;
    ringsToLay = (-firstRing + std::sqrt(firstRing * firstRing + 4.0 * q * rest)) / (2.0 * q);
    return 8.0 * (ringsToLay + 1.0) + 3.0;
}

bool CollarObjectPat::getHeYeLingPointShape2(std::vector<GeoPoint2D>* first, std::vector<GeoPoint2D>* second,
                                             GeoPoint2D const& origin, double a, double b, double length,
                                             double covered, int k)
{
    if (!usable(a, b, length, covered) || k < 0 || estimatedPoints(a, b, length, covered, k) > kMaximumPoints)
        return false;
    Edges edges = {first, second, 2.0 * a};
    // r1 = b * k / 2 + a * (k + 1): the radius grows by a + b / 2 per ring.
    build(edges, origin, a, a + 0.5 * b, a + 0.5 * b, length, covered, k);
    return true;
}

bool CollarObjectPat::getHeYeLingPoint(std::vector<GeoPoint2D>* edge, GeoPoint2D const& origin, double a,
                                       double length, double covered, int k)
{
    if (!usable(a, 0.0, length, covered) || k < 0 || estimatedPoints(a, 0.0, length, covered, k) > kMaximumPoints)
        return false;
    Edges edges = {edge, nullptr, 0.0};
    build(edges, origin, a, a, a, length, covered, k);
    return true;
}

void CollarObjectPat::getBoundingRect(GeoRectangle* rect) const
{
    rect->setRect(0.0, 0.0, 0.0, 0.0);
}

} // namespace QorSystem
