#include "ExportBounds.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/QorApplication.h>
#include <QorGeo/GeoRectangle.h>

#include <QCoreApplication>

namespace QorSystem {
namespace ExportBounds {

namespace {
bool allWritable(GeoPoint2D const& origin, std::vector<GeoPoint2D> const& offsets)
{
    double const x = origin.x(), y = origin.y();
    if (!isWritable(x) || !isWritable(y))
        return false;
    for (GeoPoint2D const& offset : offsets) {
        double const dx = offset.x(), dy = offset.y();
        if (!isWritable(dx) || !isWritable(dy) || !isWritable(x + dx) || !isWritable(y + dy))
            return false;
    }
    return true;
}

bool groupIsWritable(CDbGroupObject const& group)
{
    for (CDbPointQOR const* point : group.vectors())
        if (!isWritable(point->position()) || !allWritable(point->basePosition(), point->grading()))
            return false;
    for (CurveObject const* curve : group.curves())
        if (!isWritable(curve->control()) || !allWritable(curve->baseControl(), curve->controlGrading()))
            return false;
    for (TextQOR const* text : group.texts()) {
        GeoRectangle const box = text->boundingRect();
        if (!box.isNull() && !(isWritable(box.minX()) && isWritable(box.maxX()) && isWritable(box.minY()) &&
                               isWritable(box.maxY())))
            return false;
    }
    return true;
}

QString translated(char const* text)
{
    return QCoreApplication::translate("ExportBounds", text);
}
} // namespace

bool checkPieces(QListEx<PiecePatPtr> const& pieces)
{
    for (PiecePatPtr const& piece : pieces) {
        if (!piece->group() || groupIsWritable(*piece->group()))
            continue;
        QorApplication::instance()->displayError(
            translated(QT_TRANSLATE_NOOP("ExportBounds", "Cannot export the piece '%1': it has a position that is "
                                                         "not a number or lies beyond %2 cm."))
                .arg(piece->info().name, QString::number(kMaxCoordinate, 'g', 15)));
        return false;
    }
    return true;
}

bool checkSomethingToDraw(QListEx<PiecePatPtr> const& pieces)
{
    for (PiecePatPtr const& piece : pieces)
        if (piece->group() && !piece->group()->vectors().isEmpty())
            return true;
    QorApplication::instance()->displayError(
        translated(QT_TRANSLATE_NOOP("ExportBounds", "Cannot export: the pieces have no points to draw.")));
    return false;
}

} // namespace ExportBounds
} // namespace QorSystem
