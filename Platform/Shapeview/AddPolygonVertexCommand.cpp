/*
 * Grows a polygon one vertex at a time, each call giving one undo command. With no piece yet, a
 * new one is made; otherwise a working copy of the piece gets the vertex at the end of its first
 * contour. The caller's piece pointer is moved on to the edited piece, so that the next call
 * continues from there.
 */
#include <Shapeview/AddPolygonVertexCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const double kSamePosition = 1e-6;
const QString kCreate = QStringLiteral("AddPolygonVertexCommand::create");

// Appends a vertex to the group's main contour, making the contour when there is none.
void appendVertex(CDbGroupObject& group, GeoPoint2D const& point)
{
    CDbPointQOR* vertex = PieceGeometry::newPoint(group, point);
    GabaritObject* contour = group.getFirstGabarit();
    if (!contour)
        contour = group.addGabarit(new GabaritObject);
    // The ring is read out, extended and set again as a whole; the new vertex comes last, which
    // repeatsLastVertex relies on.
    std::vector<CDbPointQOR*> ring = contour->points();
    ring.push_back(vertex);
    contour->setRing(ring);
}

bool repeatsLastVertex(PiecePat const& piece, GeoPoint2D const& point)
{
    GabaritObject const* contour = piece.group()->getFirstGabarit();
    if (!contour || contour->points().empty())
        return false;
    // Just the last vertex is compared, so a point on the first vertex is still appended.
    return contour->points().back()->position().distance(point) <= kSamePosition;
}
} // namespace

AddPolygonVertexCommand::AddPolygonVertexCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("AddPolygonVertexCommand", "Add Polygon Vertex"))
{
}

AddPolygonVertexCommand* AddPolygonVertexCommand::create(DocumentPatPtr doc, GeoPoint2D const& point,
                                                         PiecePatPtr& piece)
{
    QString target = piece ? piece->name() : QStringLiteral("new piece");
    QString arguments = QStringLiteral("(%1, %2) %3").arg(point.x()).arg(point.y()).arg(target);
    CommandRecorder::instance()->record(kCreate, arguments);
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !std::isfinite(point.x())
        || !std::isfinite(point.y()))
        return nullptr;
    // A piece that is given must belong to the document; a null piece passes, as it stands for a
    // new one.
    if (piece && (!doc->contains(piece.get()) || repeatsLastVertex(*piece, point)))
        return nullptr;

    PiecePatPtr modified = piece ? piece->workingCopy() : PieceGeometry::newPiece(*doc);
    appendVertex(*modified->group(), point);
    AddPolygonVertexCommand* command = new AddPolygonVertexCommand(doc);
    command->addChange(piece, modified);
    // This must follow addChange, which needs the original piece, or null for a new one. When null
    // is returned, the caller's pointer keeps its value.
    piece = modified;
    return command;
}

} // namespace QorSystem
