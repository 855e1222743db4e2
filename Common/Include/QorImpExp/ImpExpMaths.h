#pragma once

#include <QorImpExp/DxfPieces.h>
#include <QorImpExp/ImpExpType.h>
#include <QorImpExp/Polyline.h>
#include <QorImpExp/Section.h>

#include <Shapebase/QorContour.h>

#include <QString>

#include <list>
#include <map>
#include <string>
#include <vector>

namespace QorSystem {

class GradingNest;
class RuleTable;

// What a vertex of a line does: the angle through which the line turns there, in degrees
// (0 on a straight line, 180 for a full turn back), and the lengths of the segments from the
// previous point (l1) and to the next one (l2).
struct InfoPoint
{
    InfoPoint(Point const* vertex, Point const* previous, Point const* next);

    double angle;
    double l1;
    double l2;
};

// Grades `between`, a point on the line from `from` to `to`, by the position of its
// projection on that chord: its offsets run linearly from those of `from` to those of `to`.
void Calcule_Gradation_Intermediaire(Point const& from, Point const& to, Point& between);

// Gives every sew-line point without a grade rule the rule of the boundary point it lies on.
void dealPointGrand(std::map<int, Polyline>& boundary, std::map<int, Polyline>& sewLines);
// Grades the points of the chains by their grade-rule number: a point whose rule the table
// holds takes the rule's offsets; other points keep theirs.
void setPointGrand(RuleTable& rules, std::vector<Polyline>& chains, Import::ImpExpType type);
// Pads (with zero offsets) or cuts every point's grading to the nest's size count.
void setPointGrand(GradingNest& nest, std::vector<Polyline>& chains);

namespace Import {

// Two points within the tolerance of each other (distance, inclusive).
bool isSamePos(Point const& a, Point const& b, double tolerance);
// Two lines with the same end points, in either direction.
bool isSameLine(Line const& a, Line const& b, double tolerance);
// The end points of every chain that are plain or curve points become turn points.
void changeLineEndPointType(std::vector<Polyline>& chains);
// Points of a chain that lie on a point of another chain (where lines meet or cross at a
// vertex) become turn points, unless they are notches or drill holes.
void changeTypePointOfIntersection(std::vector<Polyline>& chains);

// The geometry back end of the imports, built for one kind of file: it turns polyline maps
// into the contours the piece editor takes. Users build it on the stack and never delete it
// through a base pointer.
//
// Contours: polylines are chained by sortPolyline; a run of curve points (type 2) between
// two other points becomes a curve through createCurve, its points the curve's inner
// points; notches (type 3) carry their notch; the map form of convertToContour grades the
// points by their grade-rule number first (setPointsGrading).
class ImpExpMaths
{
public:
    explicit ImpExpMaths(ImpExpType type);

    ImpExpType type() const { return m_type; }

    // Reconciles the sew lines with the outline; nothing by default.
    virtual void deleteOverPointInSewAndOutline(std::map<int, Polyline>& sewLines, std::map<int, Polyline>& boundary);
    // Refines a polyline of the map by a finer one; nothing by default.
    virtual void optimizeCurve(Polyline& curve, std::map<int, Polyline>& lines);
    // One outline contour of all polylines of the map, graded by the rules.
    virtual QorContourPtr convertToContour(std::map<int, Polyline> lines, RuleTable& rules);
    // One contour of the chains, in order; points graded as they are, sized to the nest.
    virtual QorContourPtr convertToContour(std::vector<Polyline>& chains, GradingNest& nest);
    // One contour per chain of `lines` (which is emptied), graded by the rules; internal
    // lines (not `forSewing`) get turn points at their ends.
    virtual std::list<QorContourPtr> convertToContourList(std::map<int, Polyline>& boundary,
                                                          std::map<int, Polyline>& lines, RuleTable& rules,
                                                          bool forSewing);
    // Adjusts the sew lines to the outline before they are converted; nothing by default.
    virtual void sewPointToBorderPoint(std::map<int, Polyline>& boundary, std::map<int, Polyline>& sewLines,
                                       double factor, bool mirror);
    virtual void oneSewPointToBorderPoint(std::map<int, Polyline>& boundary, Polyline& sewLine, double factor);
    // The points of the chains end to end: a chain's first point that repeats the previous
    // chain's last point is left out.
    virtual std::vector<Point> linePoints(std::vector<Polyline> const& chains);
    // The curve from `start` to `end` through the contour points between them.
    virtual QorCurvePtr createCurve(QorPointPtr const& start, QorPointPtr const& end,
                                    std::vector<QorPointPtr> const& inner);
    // Smooths a run of curve points before it becomes a curve; keeps them by default.
    virtual void fittingCurve(std::vector<Point>& run);
    // Takes the next chain out of the map: by default the polyline with the smallest key
    // alone. Empty for an empty map; removes at least one polyline otherwise.
    virtual std::vector<Polyline> sortPolyline(std::map<int, Polyline>& lines);
    // Drops points that repeat their predecessor inside each chain.
    virtual void resetPolyline(std::vector<Polyline>& chains);
    // Grades the chains' points by their grade-rule numbers.
    virtual void setPointsGrading(RuleTable& rules, std::vector<Polyline>& chains);
    // The editor's point for an import point: category 1, its grading sized to the nest,
    // and its notch for a notch point.
    virtual QorPointPtr newPoint(Point const& point, GradingNest& nest);
    // The contour points and curves of the points [start, end] of `points`: the points
    // strictly inside every run of curve points become inner points of a curve.
    virtual void convertToCurveList(int start, int end, std::vector<Point> const& points, GradingNest& nest,
                                    std::vector<QorPointPtr>& pointsOut, std::vector<QorCurvePtr>& curvesOut);

    // The value of a header variable of the sections ("$ACADVER", or the key of a "KEY: VALUE"
    // text outside blocks), compared without the "$", blanks or case. Empty when none.
    bool extractVariable(std::string const& name, std::list<Section>& sections, std::string& value) const;

    // Reads the grade-rule file that a drawing names. The name comes from the file, so only
    // its base name is used, inside the drawing's own folder: a regular file of at most
    // 4 MB whose extension is ".rul" in any case. True when the table was read.
    bool readRuleTable(QString const& dxfFile, std::string const& ruleFile, RuleTable& table, double factor) const;

    // Multiplies every coordinate and length of the section by the factor.
    void scaleObjectsInSection(Section& section, double factor) const;

    // Files the polyline under its own number when that key is free, else under the next
    // free key above it; the filed polyline carries its key as its number. Answers the key.
    int addToPolylineMap(std::map<int, Polyline>& map, Polyline const& polyline) const;

    // Whether every point of the candidate lies on the chain (on one of its segments,
    // within 1e-4 cm); a candidate without points never does.
    bool isOverLine(Polyline const& candidate, Polyline const& chain) const;
    // Whether the candidate lies over one polyline of the map.
    bool isOverLine(Polyline const& candidate, std::map<int, Polyline> const& lines) const;
    // Removes the polylines that are no line: fewer than two points, or all at one place.
    void deleteTwoPointMap(std::map<int, Polyline>& lines) const;
    // Whether the area enclosed by `a` is larger than that of `b`.
    bool compareArea(Polyline const& a, Polyline const& b) const;
    // The grading of a base point from its position in every size: `perSize` keyed by size
    // index (entries under a negative index are ignored); one offset per index from 0 to
    // the largest, a missing index counting as the base position.
    void setGradingPoint(std::map<int, Point> perSize, Point base, std::vector<GeoPoint2D>& vectors) const;

    // Thin defaults of the sew-line handling.
    void deleteOverPointInSewAndinternalline(std::map<int, Polyline>& sewLines,
                                             std::map<int, Polyline>& internalLines);

    static double squareDistancePoint(Point const& a, Point const& b);
    // The area enclosed by the polyline's points (absolute value).
    static double area(Polyline const& polyline);

    // Plot and cut file records and their curves.

    // A run of curve points from `start` to `end`: each run point becomes a new point of
    // the contour, in order, and one curve runs from start to end through them.
    void convertToCurveList(QorPointPtr const& start, QorPointPtr const& end, std::vector<Point> run,
                            GradingNest& nest, std::vector<QorPointPtr>& points, std::vector<QorCurvePtr>& curves);
    // A run whose ends coincide (a loop) stays curved: two curves, from `start` to the run's
    // middle point and from there to `end`. The run's points join the contour (the middle
    // one of category 1, the others of category 2), the curves join `curves`; `end` is left
    // to the caller.
    void dealCloseCurve(QorContourPtr const& contour, std::vector<QorCurvePtr>& curves, GradingNest& nest,
                        QorPointPtr const& start, QorPointPtr const& end, std::vector<Point> run);
    // 0 when the first boundary polyline of the stored record encloses at least the area of
    // the new record's, 1 otherwise.
    int compareArea(DxfPieces const& stored, DxfPieces const& added) const;
    // The rectangle of everything the record holds: its lines, points and texts.
    GeoRectangle compareArea(DxfPieces const& record) const;
    // Merges `source` into `target`: the target keeps its boundary (or takes the source's
    // when it has none, and then the source's is no line of it), the source's boundary
    // polylines join the target's internal lines, and the source's sew lines, internal
    // lines, points, texts and unset lines are appended or filled in. Polylines keep their
    // fields and are filed under the keys after the target's last.
    void copyDxfPiece(DxfPieces const& source, DxfPieces& target) const;

protected:
    ~ImpExpMaths() {}

private:
    ImpExpType m_type;
};

} // namespace Import
} // namespace QorSystem
