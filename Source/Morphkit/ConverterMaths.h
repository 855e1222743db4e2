#pragma once

#include "ConverterPieces.h"

#include <QorImpExp/ImpExpMaths.h>
#include <Shapebase/AbstractPiece.h>

#include <list>
#include <map>
#include <vector>

class QTextCodec;

namespace QorSystem {

class DocumentPat;
class GradingNest;

namespace Converter {

typedef std::map<int, Polyline> PolylineMap;

// The conversion back end: turns converted piece records into pieces of a document.
// Built on the stack for one conversion with the import back end's type 4
// (Import::ImpExpConvert).
//
// Virtual operations: the back end's fifteen, then, in this order, convertToContour over a
// map, convertToContourList over maps (the outline by reference) and linePoints with the points by value (these have
// the names of inherited operations but other parameters, so they override nothing).
class ConvertMath : public Import::ImpExpMaths
{
public:
    using Import::ImpExpMaths::ImpExpMaths;

    // Builds one piece per record with an outline, reporting each piece's progress in the
    // panel field 0x80000 (hidden at the end), lays the new pieces out and hands them to
    // the document. The pieces are built apart: until all are built, the document is not
    // touched. Answers whether a piece was made. `codec` is not used: piece names are
    // Latin-1, as the readers encode them.
    bool addPieces(DocumentPat& doc, std::vector<ConverterPieces> const& pieces, QTextCodec const* codec,
                   bool useSewing, bool addTemPoints, bool adjustSewing);
    // The same, taking the records: each is freed as soon as its piece is built.
    bool addPieces(DocumentPat& doc, std::vector<ConverterPieces>&& pieces, QTextCodec const* codec,
                   bool useSewing, bool addTemPoints, bool adjustSewing);
    // Lays new pieces out in rows and hands them to the document (the import's layout).
    void layoutPieces(DocumentPat& doc, std::vector<AbstractPiecePtr> const& pieces);
    // Whether a mirror line from S to E crosses a segment of the polyline strictly between
    // its ends (both coordinate products above 0, so axis-parallel segments never count).
    static bool mirrorCrossesOutline(Point const& start, Point const& end, Polyline const& outline);

    // Sew lines against the outline.
    // Closes the first outline polyline, joins sew lines that meet, drops those repeating
    // the outline and joins the ends of a single open one to the outline. Answers how
    // many ends are joined (0 unless exactly one sew line is left).
    int sewPointToBorderPoint(PolylineMap& outline, PolylineMap& sewing, double tolerance, bool withMirror) override;
    // Joins the two ends of the first sew line to the outline; answers how many are joined.
    int oneSewPointToBorderPoint(PolylineMap& outline, PolylineMap& sewing, double tolerance) override;
    // The per-vertex test of linePoints: a point on the vertex sets the on-vertex flag and
    // makes the vertex a turn point; a vertex nearer than 0.1 takes the finding; otherwise
    // the segment to the next vertex does when it is no farther and the point lies beside it.
    void checkPoint2Bordline(VertexList::iterator vertex, VertexList::iterator end, int index,
                             Point& point, double& best, Import::ImpExpMaths::SewP2BordP& place, int key);
    // Sorts the sew lines against the outline's rectangle: open ones outside become internal
    // lines (without a mirror line), the largest candidate swaps with the outline when it
    // encloses it, and further closed sew lines become internal lines.
    void handleOverSewline(PolylineMap& outline, PolylineMap& sewing, PolylineMap& internal, Line& mirror);
    // Moves every closed sew line but the one under keepKey to the internal lines.
    void moveSew2Internal(PolylineMap& sewing, PolylineMap& internal, int keepKey);
    // Files a copy of the polyline under its number, or the next free key below it.
    void add2PolylineMap(PolylineMap& map, Polyline& polyline);

    // Contours.
    // The outline contour of the map's polylines, graded to the nest.
    virtual QorContourPtr convertToContour(PolylineMap const& polylines, GradingNest& nest);
    // One contour per chain of `lines` (chained end to start); internal lines (not
    // `sewing`) get turn points at their ends. Works on its own copies.
    virtual std::list<QorContourPtr> convertToContourList(PolylineMap const& outline, PolylineMap lines,
                                                          GradingNest& nest, bool sewing);
    // convertToContour of polylines that nothing reads afterwards: they move into the chains.
    QorContourPtr takeContour(PolylineMap&& polylines, GradingNest& nest);
    // The outline's contour: from a copy when `keep`, else from the outline itself, which
    // is left empty.
    QorContourPtr outlineContour(PolylineMap& outline, bool keep, GradingNest& nest);
    // The chains convertToContourList makes its contours of, in the same order, and the
    // contour of one of them (null for a chain without vertices).
    std::vector<std::vector<Polyline>> contourChains(PolylineMap lines, bool sewing);
    QorContourPtr chainContour(std::vector<Polyline>& chain, GradingNest& nest);
    // Locates two points on the outline (every vertex through checkPoint2Bordline).
    virtual void linePoints(PolylineMap& outline, Point p1, Point p2, double& d1, double& d2,
                            Import::ImpExpMaths::SewP2BordP& r1, Import::ImpExpMaths::SewP2BordP& r2);
    // Takes the first polyline out of the map and appends the polylines whose start meets
    // its end (the smallest key first), until none does.
    std::vector<Polyline> sortPolyline(PolylineMap& polylines) override;
    // Three or more vertices with the last within 0.1 of the first.
    bool isPolylineClosed(Polyline const& polyline) const;

    // Curves: the curve creator's curves rebuilt between shared points, from p1 to p2.
    void createCurve(QorPointPtr p1, QorPointPtr p2, std::vector<Point*> const& points, GradingNest& nest,
                     std::vector<Point> const& values, std::vector<QorPointPtr>& outPoints,
                     std::vector<QorCurvePtr>& outCurves) override;

    using Import::ImpExpMaths::convertToContour;
    using Import::ImpExpMaths::convertToContourList;
};

// Moves the mirror line onto the sew line under `key` and swaps that sew line with the
// outline, which then holds it alone under key 0.
void G_ReverseBorderSew(PolylineMap& outline, PolylineMap& sewing, int key, Line& mirror);
// Erases the sew lines of fewer than two vertices and those that repeat the first outline
// polyline from its first vertex on.
void G_DeleteOverLineInSewAndOutline(PolylineMap const& outline, PolylineMap& sewing);
// Joins the polylines of the map whose ends coincide into the one with the smaller key.
void G_ConnectLine(PolylineMap& polylines);
// The iterator moved by `steps` places, stopping at the map's end or its first element.
PolylineMap::iterator moveIterator(PolylineMap& polylines, PolylineMap::iterator it, int steps);
// The bounds of the points; false, with the outputs unchanged, for no points.
bool G_GetEnclosingRectangle(VertexList const& points, double& minX, double& minY, double& maxX,
                             double& maxY);
// Appends a plain point for each element strictly between the first element at start's
// position and the next one at end's position.
void deleteVector(std::vector<Point*> const& points, QorPointPtr start, QorPointPtr end, std::vector<QorPointPtr>& out);

} // namespace Converter
} // namespace QorSystem
