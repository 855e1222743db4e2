#pragma once

#include <QorImpExp/ImpExpType.h>
#include <QorImpExp/Point.h>

#include <Shapebase/QorCurve.h>

#include <boost/function.hpp>

#include <vector>

namespace QorSystem {

class GradingNest;

// Fits curves to a run of converted points. Each curve has one control point and runs
// from one point of the run to a later one; a stretch is split until every point it
// replaces lies within kTolerance of its curve. Stretches of two points get no curve.
class CurveCreator
{
public:
    typedef boost::function<void(std::vector<Point*> const&, std::vector<QorCurve*>&, GradingNest const&)> Script;

    // Farthest a replaced point may lie from its curve, in centimetres.
    static constexpr double kTolerance = 0.05;

    explicit CurveCreator(Import::ImpExpType type);

    // Appends to `curves` new curves (owned by the caller) fitted to the points: ends and
    // control graded from the points' grading vectors. With a script set, the script
    // makes the curves instead.
    void TreatPointInflection(std::vector<Point*> const& points, std::vector<QorCurve*>& curves,
                              GradingNest const& nest);

    // A fitted stretch of the run: from point `first` to point `last`, its curve through
    // point `middle`, with its control.
    struct Span
    {
        std::size_t first;
        std::size_t middle;
        std::size_t last;
        GeoPoint2D control;
    };

    // The stretches TreatPointInflection makes its curves of, in its order; false, and no
    // stretches, when a script is set (the script makes curves instead).
    bool fitSpans(std::vector<Point*> const& points, std::vector<Span>& spans) const;
    // The curve TreatPointInflection makes of a stretch (owned by the caller).
    static QorCurve* curveOf(std::vector<Point*> const& points, Span const& span);
    // The offsets of a stretch's control, per size, as its curve has them.
    static void controlGrading(std::vector<Point*> const& points, Span const& span, std::vector<GeoPoint2D>& out);

    // Lets tests dictate the curves (an empty script restores the fitting).
    static void setScript(Script const& script);

private:
    // The points being fitted, the length of each step to a point from the one before, and
    // room for the lengths along the stretch being fitted.
    struct Run
    {
        std::vector<Point*> const& points;
        std::vector<double> const& steps;
        std::vector<double>& along;
    };

    void fit(Run& run, std::size_t first, std::size_t last, std::vector<Span>& spans) const;

    Import::ImpExpType m_type;
};

} // namespace QorSystem
