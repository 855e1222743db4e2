#include "ExportBounds.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/QorApplication.h>
#include <QorGeo/GeoRectangle.h>

#include <QCoreApplication>

#include <algorithm>

namespace QorSystem {
namespace ExportBounds {

namespace {
bool offsetIsWritable(double x, double y, GeoPoint2D const& offset)
{
    double const dx = offset.x(), dy = offset.y();
    return isWritable(dx) && isWritable(dy) && isWritable(x + dx) && isWritable(y + dy);
}

bool allWritable(GeoPoint2D const& origin, std::vector<GeoPoint2D> const& offsets)
{
    double const x = origin.x(), y = origin.y();
    if (!isWritable(x) || !isWritable(y))
        return false;
    for (GeoPoint2D const& offset : offsets)
        if (!offsetIsWritable(x, y, offset))
            return false;
    return true;
}

// The box of a point's positions, gathered in plain numbers.
struct Extent
{
    double minX = kInfinity, maxX = -kInfinity, minY = kInfinity, maxY = -kInfinity;

    void include(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// A point at its position, at its base and in every size it has an offset for: the offsets the
// writers read (its irregular table's where it has one) and its own grading's. Its base and
// its base in each of the first `sizeCount` sizes go into `bounds`, when given.
bool pointIsWritable(CDbPointQOR const& point, short sizeCount, GeoRectangle* bounds)
{
    GeoPoint2D const base = point.basePosition();
    double const x = base.x(), y = base.y();
    if (!isWritable(point.position()) || !isWritable(x) || !isWritable(y))
        return false;
    // Every offset the point has: its own grading's, and its irregular table's where it has one.
    IrregularGradationData const* const irregular = point.irregularGradation();
    if (irregular && !allWritable(base, point.grading()))
        return false;
    int const count = std::max({int(sizeCount), int(point.gradingCount()), irregular ? int(irregular->count()) : 0});
    Extent extent;
    extent.include(x, y);
    for (int i = 0; i < count; ++i) {
        GeoPoint2D const offset = point.delta(t_0_Based(i));
        if (!offsetIsWritable(x, y, offset))
            return false;
        if (i < sizeCount)
            extent.include(x + offset.x(), y + offset.y());
    }
    if (bounds)
        bounds->include(GeoRectangle(extent.minX, extent.maxX, extent.minY, extent.maxY));
    return true;
}

bool groupIsWritable(CDbGroupObject const& group, short sizeCount, GeoRectangle* bounds)
{
    for (CDbPointQOR const* point : group.chain())
        if (!pointIsWritable(*point, sizeCount, bounds))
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

bool checkPieces(QListEx<PiecePatPtr> const& pieces, GradationData const* grading, GeoRectangle* gradedBounds)
{
    short const sizeCount = grading ? grading->gradationNum() : 0;
    for (PiecePatPtr const& piece : pieces) {
        if (!piece->group() || groupIsWritable(*piece->group(), sizeCount, gradedBounds))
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
