#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>

#include <memory>
#include <vector>

class QPainterPath;

namespace QorSystem {

// A smooth curve through input points: a uniform Catmull-Rom spline computed in
// kStepsPerSpan steps per span between neighbouring input points, ends included, so that it
// passes through every input point.
class CurvePat
{
public:
    // The curve's computation, present once the curve has at least two input points.
    class Calculation
    {
    public:
        // Bounds of the computed points (`which` 1) or of the input points (any other value).
        // The size index and the options are accepted for the interface; the stand-in
        // computes the base size only.
        void bounds(int which, int sizeIndex, GeoRectangle& rectangle, int options) const;

    private:
        friend class CurvePat;
        explicit Calculation(CurvePat const& curve) : m_curve(curve) {}
        CurvePat const& m_curve;
    };

    static constexpr int kStepsPerSpan = 20;

    CurvePat();
    CurvePat(CurvePat const& other);
    CurvePat& operator=(CurvePat const& other);
    ~CurvePat();

    // Replaces the input points; the computed points stay until calculateAllPoints.
    void setInputPoint(std::vector<GeoPoint2D> const& points);
    std::vector<GeoPoint2D> const& inputPoints() const { return m_input; }
    // Computes the curve's points from the input points (none without a calculation).
    void calculateAllPoints();
    std::vector<GeoPoint2D> const& getAllPoints() const { return m_points; }
    // The computed points as a polyline path (empty without computed points).
    void getQPainterPath(QPainterPath& path) const;

    // Null while the curve has fewer than two input points.
    Calculation const* calculation() const { return m_calculation.get(); }

    // The view the curve is shown in: its visible height in inches and in pixels.
    double visibleHeightInches() const { return m_visibleHeightInches; }
    void setVisibleHeightInches(double inches) { m_visibleHeightInches = inches; }
    double visibleHeightPixels() const { return m_visibleHeightPixels; }
    void setVisibleHeightPixels(double pixels) { m_visibleHeightPixels = pixels; }

    // The Catmull-Rom points through `points`, kStepsPerSpan per span.
    static std::vector<GeoPoint2D> catmullRom(std::vector<GeoPoint2D> const& points);

private:
    void updateCalculation();

    std::vector<GeoPoint2D> m_input;
    std::vector<GeoPoint2D> m_points;
    std::unique_ptr<Calculation> m_calculation;
    double m_visibleHeightInches;
    double m_visibleHeightPixels;
};

} // namespace QorSystem
