/*
 * Turns a piece's features into report text and counts. dump numbers the features from 1 and hands
 * each to describe, which picks a branch by the dynamic type of the info record. The branch prints
 * the record's stored values through a "Fields" helper and, for darts, pleats and shirrings, uses
 * the feature's object id to look up the matching object in the piece's group and print its point
 * numbers. The record and the geometry are thus read from two places, and a record whose object is
 * not found still prints, with "none" for its points.
 */
#include "FeatureReport.h"
#include "ReportFormat.h"
#include "SeamReport.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/QorShirring.h>
#include <Shapebase/ContourDartInfoEx.h>
#include <Shapebase/ExternalDartInfoEx.h>
#include <Shapebase/InternalDartInfoEx.h>
#include <Shapebase/MirrorInfo.h>
#include <Shapebase/PleatInfoEx.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/SewingInfo.h>
#include <Shapebase/ShirringInfo.h>

#include <QStringList>
#include <QTextStream>

#include <cmath>

namespace QorSystem {

namespace {

using ReportFormat::fixed;
using ReportFormat::yesNo;

// Joins the point numbers in the order given. A null point becomes "#?" and keeps its place, so
// points 12, null and 15 print as "#12 #? #15" and the reader can still tell which role each
// position has.
QString numbers(std::initializer_list<CDbPointQOR const*> points)
{
    QStringList list;
    for (CDbPointQOR const* p : points)
        list.append(p ? QStringLiteral("#%1").arg(p->number()) : QStringLiteral("#?"));
    return list.join(QLatin1Char(' '));
}

// The order of the arg calls matters, because each call fills the lowest numbered markers still
// open. The nine lengths take %1 to %9 in one pass, clockwise then takes %10, and the bit mask
// takes %11 in base 16, so a mask of 26 prints as "0x1a". A new field needs its marker and its
// argument at the same position.
QString contourDartFields(ContourDartInfo const& i)
{
    return QStringLiteral("width %1 length %2 internal width %3 finished %4 finished B %5 pleat %6 punch distance %7 "
                          "from side %8 cut jug %9 clockwise %10 bits 0x%11")
        .arg(fixed(i.width), fixed(i.length), fixed(i.internalWidth), fixed(i.finishedLength),
             fixed(i.finishedLengthB), fixed(i.pleatLength), fixed(i.punchHoleDistance),
             fixed(i.punchHoleDistanceFromSide), fixed(i.cutJugAt))
        .arg(yesNo(i.clockwise))
        .arg(i.notchesAndPunchHoles, 0, 16);
}

// Twelve markers are filled in three steps: nine lengths for %1 to %9, then the side distance and
// clockwise for %10 and %11, and last the punch hole bits for %12 in hexadecimal.
QString internalDartFields(InternalDartInfo const& i)
{
    return QStringLiteral("width %1 length A %2 length B %3 finished A %4 finished B %5 pleat A %6 pleat B %7 "
                          "punch distance A %8 punch distance B %9 from side %10 clockwise %11 bits 0x%12")
        .arg(fixed(i.width), fixed(i.lengthA), fixed(i.lengthB), fixed(i.finishedLengthA), fixed(i.finishedLengthB),
             fixed(i.pleatLengthA), fixed(i.pleatLengthB), fixed(i.punchDistanceA), fixed(i.punchDistanceB))
        .arg(fixed(i.punchDistanceFromSide), yesNo(i.clockwise))
        .arg(i.punchHoles, 0, 16);
}

// The pleat type goes in first and takes %1, the seven texts take %2 to %8, and the bits are left
// with %9 in hexadecimal. Moving the type's arg call would shift every value by one marker.
QString pleatFields(PleatInfo const& i)
{
    return QStringLiteral("type %1 width A %2 punch distance A %3 width B %4 punch distance B %5 from side %6 "
                          "cut jug %7 clockwise %8 bits 0x%9")
        .arg(i.pleatType)
        .arg(fixed(i.widthA), fixed(i.punchHoleDistanceA), fixed(i.widthB), fixed(i.punchHoleDistanceB),
             fixed(i.punchHoleDistanceFromSide), fixed(i.cutJugAt), yesNo(i.clockwise))
        .arg(i.notchesAndPunchHoles, 0, 16);
}

QString shirringSide(ShirringInfo::Param const& p)
{
    return QStringLiteral("length %1 added %2 smoothing %3").arg(fixed(p.length), fixed(p.addedMeasure)).arg(p.smoothing);
}

// Side A's start and end, then side B's when there is one.
QString shirringPoints(CDbGroupObject const* group, long object)
{
    // Searches the shirrings of every contour in the group, not just the first, and stops at the
    // first one with this identifier.
    for (GabaritObject const* contour : group->gabarits()) {
        for (QorShirring const* s : contour->shirrings()) {
            // Side B counts as absent when its start point is null, and then two numbers are
            // printed. With side B present there are four, and a null end point would show as
            // "#?".
            if (s->identifier() == object && !s->getVector(1, 2))
                return numbers({s->getVector(1, 1), s->getVector(2, 1)});
            if (s->identifier() == object)
                return numbers({s->getVector(1, 1), s->getVector(2, 1), s->getVector(1, 2), s->getVector(2, 2)});
        }
    }
    return QStringLiteral("none");
}

// Outer end A, fold A, fold B, outer end B, then the depth.
QString pleatPoints(CDbGroupObject const* group, long object)
{
    // Looks only in the group's first contour. A group without contours and an unknown id both
    // give "none", and then no depth is printed.
    GabaritObject const* contour = group->getFirstGabarit();
    Fold const* fold = contour ? contour->foldById(object) : nullptr;
    if (!fold)
        return QStringLiteral("none");
    return numbers({fold->PLI_getVector(1, 1), fold->PLI_getVector(1, 6), fold->PLI_getVector(2, 6),
                    fold->PLI_getVector(2, 1)})
           + QStringLiteral(" depth ") + fixed(fold->depth());
}

// The mouth and apex of a contour's dart.
QString contourDartPoints(CDbGroupObject const* group, long object)
{
    GabaritObject const* contour = group->getFirstGabarit();
    DartContour const* dart = contour ? contour->dartById(object) : nullptr;
    return dart ? numbers({dart->mouth1(), dart->apex(), dart->mouth2()}) : QStringLiteral("none");
}

// The tips, then the width line's ends.
QString internalDartPoints(CDbGroupObject const* group, long object)
{
    CDbInternalDart const* dart = group->internalDartById(object);
    return dart ? numbers({dart->dartGetVector(2, 6), dart->dartGetVector(3, 6), dart->dartGetVector(1, 1),
                           dart->dartGetVector(1, 2)})
                : QStringLiteral("none");
}

// Tries the record types one after another and uses the first that matches. The darts, the pleat
// and the shirring look into the group, so it must not be null for those records. The locked flag
// comes from the record, the points from the group.
QString describe(PieceFeature const& feature, CDbGroupObject const* group)
{
    ShapeInfo const* info = feature.info.get();
    if (auto const* dart = dynamic_cast<ContourDartInfoEx const*>(info))
        return QStringLiteral("contour dart %1 locked %2 points %3")
            .arg(contourDartFields(dart->info), yesNo(dart->locked), contourDartPoints(group, feature.object));
    if (auto const* dart = dynamic_cast<ExternalDartInfoEx const*>(info))
        return QStringLiteral("external dart %1 locked %2 points %3")
            .arg(contourDartFields(dart->info), yesNo(dart->locked), contourDartPoints(group, feature.object));
    if (auto const* dart = dynamic_cast<InternalDartInfoEx const*>(info))
        return QStringLiteral("internal dart %1 locked %2 points %3")
            .arg(internalDartFields(dart->info), yesNo(dart->locked), internalDartPoints(group, feature.object));
    // For a seam the record only selects the branch; the text comes from the group and the object
    // id.
    if (dynamic_cast<SewingInfo const*>(info))
        return SeamReport::describe(group, feature.object);
    if (auto const* pleat = dynamic_cast<PleatInfoEx const*>(info))
        return QStringLiteral("pleat %1 locked %2 points %3")
            .arg(pleatFields(pleat->info), yesNo(pleat->locked), pleatPoints(group, feature.object));
    if (auto const* shirring = dynamic_cast<ShirringInfo const*>(info))
        return QStringLiteral("shirring side A %1 side B %2 one side %3 locked %4 points %5")
            .arg(shirringSide(shirring->paramA), shirringSide(shirring->paramB), yesNo(shirring->oneSide),
                 yesNo(shirring->locked), shirringPoints(group, feature.object));
    if (auto const* mirror = dynamic_cast<MirrorInfo const*>(info))
        return QStringLiteral("mirror line cut %1 same value %2 close piece %3 locked %4")
            .arg(fixed(mirror->cutDistance), yesNo(mirror->sameValue), yesNo(mirror->closePiece), yesNo(mirror->locked));
    // Reached by a record of another type and by a null record, since a dynamic_cast of null gives
    // null in each test above. The null record prints as "type 0".
    return QStringLiteral("type %1").arg(info ? info->typeId() : 0);
}

} // namespace

void FeatureReport::dump(QTextStream& out, PiecePat const& piece)
{
    if (piece.features().isEmpty())
        return;
    out << "  Features: " << piece.features().size() << '\n';
    int index = 0;
    for (PieceFeature const& feature : piece.features())
        out << "    feature " << ++index << ' ' << describe(feature, piece.group()) << '\n';
}

// The first mirror record found decides, and later ones are ignored. The text begins with a space
// so that it can directly follow other text on a line.
QString FeatureReport::mirrorFields(PiecePat const& piece)
{
    for (PieceFeature const& feature : piece.features()) {
        if (auto const* mirror = dynamic_cast<MirrorInfo const*>(feature.info.get()))
            return QStringLiteral(" cut %1 same value %2").arg(fixed(mirror->cutDistance), yesNo(mirror->sameValue));
    }
    return QString();
}

int FeatureReport::pleatCount(PiecePat const& piece)
{
    int pleats = 0;
    // Counts by the stored type id rather than by a cast. A feature without a record adds nothing.
    for (PieceFeature const& feature : piece.features())
        pleats += feature.info && feature.info->typeId() == PleatInfoEx::kTypeId ? 1 : 0;
    return pleats;
}

// Counts the shirring objects on the contours, not the feature records, so the result may differ
// from the number of shirring lines that dump writes. The piece's group must not be null.
int FeatureReport::shirringCount(PiecePat const& piece)
{
    int shirrings = 0;
    for (GabaritObject const* contour : piece.group()->gabarits())
        shirrings += int(contour->shirrings().size());
    return shirrings;
}

int FeatureReport::dartCount(PiecePat const& piece)
{
    int darts = 0;
    for (PieceFeature const& feature : piece.features()) {
        // A missing record is given type 0, the same fallback describe prints.
        int const type = feature.info ? feature.info->typeId() : 0;
        darts += type == ContourDartInfoEx::kTypeId || type == InternalDartInfoEx::kTypeId
                         || type == ExternalDartInfoEx::kTypeId
                     ? 1
                     : 0;
    }
    return darts;
}

} // namespace QorSystem
