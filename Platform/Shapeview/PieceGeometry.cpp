/*
 * Finds or creates the points of a group and builds curved lines on top of them. A line goes from
 * its wanted end positions through pointAt, which reuses a near point, to lineEnds, which refuses
 * ends that lie too close, and only then is a curve made. The helpers change the given group
 * directly, so end points added for a refused line stay in it.
 */
#include <Shapeview/PieceGeometry.h>

#include <Shapebase/AddPointCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace QorSystem {

namespace PieceGeometry {

PiecePatPtr newPiece(DocumentPat const& document, QString const& name)
{
    return AddPointCommand::newPiece(document, name);
}

CDbPointQOR* newPoint(CDbGroupObject& group, GeoPoint2D const& position, int type)
{
    return AddPointCommand::newPoint(group, position, type);
}

// The search starts with the tolerance as the best distance and accepts equality, so a point
// exactly at the tolerance counts and the later of two equally near points wins. With tolerance
// 0.5 and points 0.4 and 0.2 away, the second is returned.
CDbPointQOR* pointAt(CDbGroupObject& group, GeoPoint2D const& position, double tolerance)
{
    CDbPointQOR* nearest = nullptr;
    double best = tolerance;
    for (CDbPointQOR* point : group.vectors()) {
        double distance = point->position().distance(position);
        if (distance <= best) {
            best = distance;
            nearest = point;
        }
    }
    if (nearest)
        return nearest;
    return newPoint(group, position, CDbPointQOR::TurnPoint);
}

bool lineEnds(CDbGroupObject& group, GeoPoint2D const& first, GeoPoint2D const& last, double tolerance,
              CDbPointQOR*& start, CDbPointQOR*& end)
{
    start = pointAt(group, first, tolerance);
    end = pointAt(group, last, tolerance);
    return start->position().distance(end->position()) > kMinimumLineLength;
}

LineObject* addCurvedLine(CDbGroupObject& group, GeoPoint2D const& first, GeoPoint2D const& control,
                          GeoPoint2D const& last, std::vector<GeoPoint2D> const& inner, double tolerance)
{
    CDbPointQOR* start = nullptr;
    CDbPointQOR* end = nullptr;
    if (!lineEnds(group, first, last, tolerance, start, end))
        return nullptr;
    CurveObject* curve = group.addCurve(new CurveObjectPAT(start, control, end));
    std::vector<CDbPointQOR*> innerPoints;
    bool generated = inner.empty();
    // Without given positions the curve gets kGeneratedSteps - 1 placeholder points, which must be
    // attached and flagged before the recalculation below.
    if (generated) {
        for (int k = 1; k < CurveObject::kGeneratedSteps; ++k)
            innerPoints.push_back(newPoint(group, GeoPoint2D(), CDbPointQOR::CurveInnerPoint));
    } else {
        for (GeoPoint2D const& position : inner)
            innerPoints.push_back(newPoint(group, position, CDbPointQOR::CurveInnerPoint));
    }
    curve->setInnerPoints(innerPoints);
    curve->setGenerated(generated);
    curve->recalculatesCurve(true, nullptr);
    return group.addLine(new LineObject(start, end, LineObject::InternalLine, curve));
}

// Keeps the order of first appearance and drops null pointers, pieces outside the document and
// repeats.
QListEx<PiecePatPtr> documentPieces(DocumentPat const& document, QListEx<PiecePatPtr> const& pieces)
{
    QListEx<PiecePatPtr> result;
    for (PiecePatPtr const& piece : pieces) {
        if (piece && document.contains(piece.get()) && !result.contains(piece))
            result.append(piece);
    }
    return result;
}

} // namespace PieceGeometry

} // namespace QorSystem
