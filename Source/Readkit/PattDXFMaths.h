#pragma once

#include <QorImpExp/DxfPieces.h>
#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/PackedVertices.h>
#include <Shapebase/AbstractPiece.h>

#include <QVector>

#include <map>
#include <string>
#include <vector>

class QTextCodec;

namespace QorSystem {

class DocumentPat;
class RuleTable;

namespace Import {

// Marks as curve points (type 2) the plain vertices at which the line runs on smoothly
// between two short segments: both neighbours plain, a turn below 20 degrees, the longer
// segment below `maxLength` and less than 5 times the shorter one. With `curvePoints`, the
// same walk gathers the curve points before the last vertex, in order, as marked, while at
// most one other vertex lies there (none when more do, or below three vertices).
void G_ChangePointType(Polyline& polyline, double maxLength, std::vector<Point*>* curvePoints = nullptr);

// The matchers that grading from drawn sizes uses to find corresponding points across the
// sizes of one line.
// Whether every line has as many points as the reference.
bool G_SamePointSize(std::vector<Polyline> const& lines, Polyline const& reference);
// The points of each line that are no curve points, appended to `result`; false as soon as
// a line keeps a different number than the first.
bool G_GetMarkPoint(std::vector<Polyline> const& lines, std::vector<Polyline>& result);
// The points of each line that came from the drawn polyline its validation curve replaced;
// false, with `result` empty, when a line has none or the lines keep different numbers.
bool G_GetDrawnVertices(std::vector<Polyline> const& lines, std::vector<Polyline>& result);
// Key points by geometry alone: the lines are cut at their corners (turns above 30
// degrees) and, where the stretches differ in point count, points at the same relative
// distance along the stretch are kept. False, with `result` empty, when no match is found.
bool G_GetKeyPoint(std::vector<Polyline> const& lines, std::vector<Polyline>& result);

// A size piece's lines with their vertices packed, by the key of each of its maps.
struct PackedPieceLines
{
    std::map<int, PackedLine> boundary;
    std::map<int, PackedLine> sewLines;
    std::map<int, PackedLine> internalLines;
};
// Packs the vertices of the piece's lines, leaving the lines' lists empty.
void packLines(PattDxfPiece& piece, PackedPieceLines& packed);
// Gives the piece's lines back their packed vertices.
void unpackLines(PattDxfPiece& piece, PackedPieceLines const& packed);

// One size's line as grading reads it: the line's own vertices, or its packed ones.
struct SizeLine
{
    Polyline const* line = nullptr;
    PackedLine const* packed = nullptr;
    std::size_t size() const { return packed ? packed->size() : line->vertices.size(); }
};

// The cell of a coordinate on a grid of cells `cellSize` wide; coordinates beyond 1e18
// cells share the outermost cells.
long long gridCell(double coordinate, double cellSize);

// The geometry back end of the graded DXF imports: refines outlines by their quality
// validation curves, chains loose polylines, derives grading from files that draw every
// size, and builds and lays out the document's pieces. Holds no data.
class PattDXFMaths : public ImpExpMaths
{
public:
    using ImpExpMaths::ImpExpMaths;

    // Replaces the polyline of `lines` whose end points are the curve's (within 1e-5; the
    // first in key order) by the curve, which inherits its points' data, layer, number and
    // flags. Without such a polyline, or when the curve misses one of its vertices (a
    // coarser curve), nothing changes.
    void optimizeCurve(Polyline& curve, std::map<int, Polyline>& lines) override;
    // Takes the polyline with the smallest key out of `lines` and joins to its end, in
    // either direction, the polylines whose ends lie within 0.03 cm, until the chain
    // closes or none joins. Empty for an empty map, else that one chain.
    std::vector<Polyline> sortPolyline(std::map<int, Polyline>& lines) override;
    // The chains one sortPolyline after another would give, each chain's end finding the
    // polylines that may join it through a grid of their ends: time linear in the polylines.
    std::vector<Polyline> chainPolylines(std::map<int, Polyline>& lines) override;

    // Gives the curve's points, in order, the data of the reference's points they meet
    // (within the tolerance), marked as drawn vertices; the others become curve points. A
    // notch of the curve's own stays a notch. The
    // curve takes the reference's layer, number and flags. True when the curve met every
    // point of the reference: only then does it carry all of the reference's data.
    static bool qualityValidationCurve(Polyline reference, Polyline& curve, double tolerance);

    // Appends a copy of every point of every line of each piece to its template points.
    void setPieceTemPoint(std::vector<PattDxfPiece>& pieces);

    // Grades the points of `baseLine` from the per-size lines (one per size piece, all with
    // the same point count). False when there is nothing to grade.
    bool setPtOffset(std::vector<PattDxfPiece> const& pieces, std::vector<SizeLine> const& sizeLines,
                     std::string const& baseSize, std::vector<std::string> const& sizes, Polyline& baseLine) const;
    // Grades `base` from the pieces of all sizes of one piece, laid over the base size by
    // their grade reference lines; the pieces stay as they are. The vertices of the pieces'
    // lines may be packed apart (`packed`, one per piece), each line read as it is graded.
    // False when the piece cannot be graded; what was written into `base` so far stays.
    bool setPointOffset(std::vector<PattDxfPiece> const& pieces, std::string const& baseSize, RuleTable& rules,
                        PattDxfPiece& base, std::vector<PackedPieceLines> const* packed = nullptr) const;

    // Builds one document piece per record, reporting the progress from 10 to 100, and lays
    // them out. The pieces are built apart and reach the document only once all are built.
    void addPieces(DocumentPat& document, RuleTable& rules, std::vector<PattDxfPiece> pieces, QTextCodec* codec,
                   bool sewing, bool points, double factor);
    // Sets the pieces out in rows by rising height, shifted to the document's import
    // offset with the lowest edge on y = 0, and hands each to the document.
    void layoutPieces(DocumentPat& document, std::vector<AbstractPiecePtr> const& pieces);
};

} // namespace Import
} // namespace QorSystem
