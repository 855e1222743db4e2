#pragma once

#include <QorImpExp/DxfPieces.h>
#include <QorImpExp/ImpExpType.h>
#include <QorImpExp/Polyline.h>
#include <QorImpExp/Section.h>

#include <Shapebase/QorContour.h>

#include <QString>

#include <functional>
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
// The middle point within the tolerance of the straight line through the other two (of the
// first point itself when the two coincide).
bool isSameLine(Point const& first, Point const& middle, Point const& last, double tolerance);
// The end points of every chain that are plain or curve points become turn points.
void changeLineEndPointType(std::vector<Polyline>& chains);
// Points of a chain that lie on a point of another chain (where lines meet or cross at a
// vertex) become turn points, unless they are notches or drill holes.
void changeTypePointOfIntersection(std::vector<Polyline>& chains);
// The same over groups of chains: every chain of every group takes part.
void changeLineEndPointType(std::vector<std::vector<Polyline>>& groups);
void changeTypePointOfIntersection(std::vector<std::vector<Polyline>>& groups);

// The geometry back end of the imports, built for one kind of file: it turns polyline maps
// into the contours the piece editor takes. Users build it on the stack and never delete it
// through a base pointer.
//
// Contours: polylines are chained by sortPolyline; each run of curve points (type 2)
// between two other points goes, as one stretch, through convertToCurveList to the
// virtual createCurve, which makes its curves; notches (type 3) carry their notch; the map
// form of convertToContour grades the points by their grade-rule number first
// (setPointsGrading).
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
    // One contour of the chains, in order; points graded as they are, sized to the nest. The
    // chains' vertices are moved into it.
    virtual QorContourPtr convertToContour(std::vector<Polyline>& chains, GradingNest& nest);
    // One contour per chain of `lines` (left as it was), graded by the rules; internal
    // lines (not `forSewing`) get turn points at their ends.
    virtual std::list<QorContourPtr> convertToContourList(std::map<int, Polyline>& boundary,
                                                          std::map<int, Polyline>& lines, RuleTable& rules,
                                                          bool forSewing);
    // The same, the lines chained in place (no copy of them first).
    std::list<QorContourPtr> convertToContourList(std::map<int, Polyline>& boundary, std::map<int, Polyline>&& lines,
                                                  RuleTable& rules, bool forSewing);
    // The same, each contour handed to `take` as soon as it is made, in the list's order: a
    // caller that keeps none of them holds one at a time.
    void convertEachToContour(std::map<int, Polyline>&& lines, RuleTable& rules, bool forSewing,
                              std::function<void(QorContourPtr const&)> const& take);
    // Where a sew line's end lies on the outline: on a vertex, or on the segment from the
    // vertex at `first` to the one at `second` (indices in their polyline) of the outline
    // polyline filed under `key`.
    struct SewP2BordP
    {
        bool onVertex = false;
        int first = -1;
        int second = -1;
        int key = -1;
    };

    // Adjusts the sew lines to the outline before they are converted; answers how many sew
    // line ends were joined to the outline. Nothing, and 0, by default.
    virtual int sewPointToBorderPoint(std::map<int, Polyline>& boundary, std::map<int, Polyline>& sewLines,
                                      double factor, bool mirror);
    // Joins the ends of the first sew line to the outline; nothing, and 0, by default.
    virtual int oneSewPointToBorderPoint(std::map<int, Polyline>& boundary, std::map<int, Polyline>& sewLines,
                                         double factor);
    // Locates p1 and p2 on the outline: for each, the nearest outline segment (by its
    // distance, kept in d1 and d2 when smaller than what they hold) or the vertex it lies on.
    virtual void linePoints(std::map<int, Polyline>& boundary, Point const& p1, Point const& p2, double& d1,
                            double& d2, SewP2BordP& r1, SewP2BordP& r2);
    // The points and curves of one stretch of a contour between the existing points p1 and
    // p2: `points` runs from the stretch's first point to its last, `values` holds the
    // points strictly between them. Appends to the two out-vectors. By default one curve
    // from p1 to p2 whose inner points are the values.
    virtual void createCurve(QorPointPtr p1, QorPointPtr p2, std::vector<Point*> const& points, GradingNest& nest,
                             std::vector<Point> const& values, std::vector<QorPointPtr>& outPoints,
                             std::vector<QorCurvePtr>& outCurves);
    // Fits curves to a run of points (the curve creator's fitting by default).
    virtual void fittingCurve(std::vector<Point*> const& points, GradingNest const& nest,
                              std::vector<QorCurve*>& curves);
    // Takes the next chain out of the map: by default the polyline with the smallest key
    // alone. Empty for an empty map; removes at least one polyline otherwise.
    virtual std::vector<Polyline> sortPolyline(std::map<int, Polyline>& lines);
    // Takes every polyline out of the map as chains: by default one sortPolyline after another.
    virtual std::vector<Polyline> chainPolylines(std::map<int, Polyline>& lines);
    // The polylines of the map, in key order, as the chains of one contour.
    virtual std::vector<Polyline> resetPolyline(std::map<int, Polyline> const& lines);
    // Grades the chains' points by their grade-rule numbers; curve points and notches placed
    // on an edge that no rule grades take theirs from the graded points around them.
    virtual void setPointsGrading(RuleTable& rules, std::vector<Polyline>& chains);
    // The editor's point for an import point: category 1 with its grading, and its notch
    // for a notch point.
    virtual void newPoint(QorPointPtr& created, Point const& point);
    // The contour points and curves of one stretch from `start` to `end` (which exist):
    // `values` are the stretch's points strictly between the two ends. By default the
    // stretch goes to createCurve.
    virtual void convertToCurveList(QorPointPtr start, QorPointPtr end, std::vector<Point> const& values,
                                    GradingNest& nest, std::vector<QorPointPtr>& pointsOut,
                                    std::vector<QorCurvePtr>& curvesOut);

    // The points of the chains end to end: a chain's first point that repeats the previous
    // chain's last point is left out.
    std::vector<Point> chainPoints(std::vector<Polyline> const& chains) const;
    // Drops points that repeat their predecessor inside each chain.
    void dropRepeatedPoints(std::vector<Polyline>& chains) const;

    // The value of a header variable of the sections ("$ACADVER", or the key of a "KEY: VALUE"
    // text outside blocks), compared without the "$", blanks or case. Empty when none.
    bool extractVariable(std::string const& name, std::list<Section>& sections, std::string& value) const;

    // Reads the grade-rule file that a drawing names. The name comes from the file, so only
    // its base name is used, inside the drawing's own folder: a regular file of at most
    // 4 MB whose extension is ".rul" in any case. True when the table was read; when a file
    // was found but refused, false with the file's name and the reason in `failure`.
    bool readRuleTable(QString const& dxfFile, std::string const& ruleFile, RuleTable& table, double factor,
                       QString* failure = nullptr) const;
    // The path readRuleTable reads for that name: empty when no regular file answers it.
    QString ruleFilePath(QString const& dxfFile, std::string const& ruleFile) const;

    // Multiplies every coordinate and length of the section by the factor.
    void scaleObjectsInSection(Section& section, double factor) const;
    // Multiplies the points' positions, notch values and offsets by the factor.
    void scalePoints(VertexList& points, double factor) const;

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

    // Grades, by arc length between the graded points around them, the curve points and the
    // notches placed on an edge that have no grading yet.
    static void interpolateGrading(Polyline& chain);

    // Drops the internal lines that lie over a sew line (imported as sew lines).
    void deleteOverPointInSewAndinternalline(std::map<int, Polyline>& sewLines,
                                             std::map<int, Polyline>& internalLines);
    // Joins two or more sew lines to the outline: recorded, changes nothing.
    void multiSewPointToBorderPoint(std::map<int, Polyline>& boundary, std::map<int, Polyline>& sewLines,
                                    double factor);
    // Whether the sew lines with the two ends moved onto the outline still make a sound
    // polygon: recorded, answers what thinAnswers() holds (true by default).
    bool isPolygone(std::map<int, Polyline> sewLines, Point p1, Point p2);

    // What the thin members answer and how often they ran (for tests).
    struct ThinAnswers
    {
        bool isPolygone = true;
        int isPolygoneCalls = 0;
        int multiSewCalls = 0;
    };
    static ThinAnswers& thinAnswers();

    static double squareDistancePoint(Point const& a, Point const& b);
    // Distance of p from the infinite line through a and b (from a when they coincide); 0
    // when a pointer is null.
    static double distancePoint2Line(Point const* p, Point const* a, Point const* b);
    // The foot of the perpendicular from p on the line through a and b: a copy of p moved
    // there (p itself when a and b coincide).
    static Point droopPointInLine(Point const& a, Point const& b, Point const& p);
    // The area enclosed by the polyline's points (absolute value).
    static double area(Polyline const& polyline);

    // Plot and cut file records and their curves.

    // A run of curve points from `start` to `end` through convertToCurveList: each run point
    // becomes a new curve point (category 2) of the contour, in order.
    void curveRun(QorPointPtr const& start, QorPointPtr const& end, std::vector<Point> const& run, GradingNest& nest,
                  std::vector<QorPointPtr>& points, std::vector<QorCurvePtr>& curves);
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
