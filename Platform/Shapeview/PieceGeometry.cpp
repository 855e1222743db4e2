#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>

#include <QCoreApplication>

#include <memory>

namespace QorSystem {

namespace PieceGeometry {

PiecePatPtr newPiece(DocumentPat const& document, QString const& name)
{
    std::unique_ptr<CDbGroupObjectPAT> group(new CDbGroupObjectPAT);
    group->setSizeCount(short(document.gradingNest().sizeCount()));
    PiecePatPtr piece = PiecePat::convert(group.release(), document.database());
    QString pieceName = name;
    if (pieceName.isEmpty())
        pieceName = QCoreApplication::translate("PieceGeometry", "Piece %1").arg(document.pieces().size() + 1);
    piece->setName(pieceName);
    piece->setStyleKind(PiecePat::kPatternStyle);
    return piece;
}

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
    return nearest ? nearest : newPoint(group, position);
}

CDbPointQOR* newPoint(CDbGroupObject& group, GeoPoint2D const& position)
{
    CDbPointQOR* point = group.groupAddVector(new CDbPointPAT(position.x(), position.y(), CDbPointQOR::TurnPoint));
    point->setGrading(std::vector<GeoPoint2D>(size_t(std::max<short>(group.sizeCount(), 0)), GeoPoint2D()));
    return point;
}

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
