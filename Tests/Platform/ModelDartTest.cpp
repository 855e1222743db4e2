/*
 * Builds pieces with darts, checks that a copied piece ties its darts to its own points and lines,
 * and sends dart and pleat records through a QDataStream. The first test makes a contour dart and
 * an internal dart by hand in a group, takes a workingCopy and reads both darts back from the
 * copy. The stream tests write a record, read it into a fresh one and compare, then feed damaged
 * bytes and expect a failed status with the target unchanged.
 */
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/ContourDartInfoEx.h>
#include <Shapebase/PleatInfo.h>
#include <Shapebase/InternalDartInfo.h>

#include <QBuffer>
#include <QDataStream>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Adds a point graded over three sizes with the offsets delta, zero and -delta, so the middle size
// keeps the base position. With delta (1, 2) a point at (10, 6) lies at (11, 8) in the first size
// and at (9, 4) in the third.
CDbPointQOR* point(CDbGroupObject& group, double x, double y, GeoPoint2D const& delta)
{
    CDbPointQOR* p = group.groupAddVector(new CDbPointPAT(x, y));
    p->setGrading({delta, GeoPoint2D(), -delta});
    return p;
}

TEST(ModelDart, ACopyOfThePieceCarriesItsDartsOnItsOwnPoints)
{
    DocumentPatPtr document = gradedDocument();
    PiecePatPtr piece = addSquare(*document, 0, 0, 10);
    CDbGroupObject& group = *piece->group();
    GabaritObject* contour = group.getFirstGabarit();
    CDbPointQOR* mouth1 = point(group, 10, 4, GeoPoint2D(1, 0));
    CDbPointQOR* apex = point(group, 7, 5, GeoPoint2D(0, 0));
    CDbPointQOR* mouth2 = point(group, 10, 6, GeoPoint2D(1, 2));
    std::vector<CDbPointQOR*> ring = contour->points();
    // Inserting before index 2 puts the dart after the ring's first two points, so mouth1, apex
    // and mouth2 become points()[2] to points()[4], the places the checks on the copy compare
    // with.
    ring.insert(ring.begin() + 2, {mouth1, apex, mouth2});
    contour->setRing(ring);
    contour->addDart(new DartContour(group.newFeatureIdentifier(), mouth1, apex, mouth2));

    CDbPointQOR* tipA = point(group, 2, 2, GeoPoint2D());
    CDbPointQOR* tipB = point(group, 8, 2, GeoPoint2D());
    CDbPointQOR* side1 = point(group, 4, 3, GeoPoint2D());
    CDbPointQOR* side2 = point(group, 4, 1, GeoPoint2D());
    LineObject* axis = group.addLine(new LineObject(tipA, tipB));
    LineObject* across = group.addLine(new LineObject(side1, side2));
    group.addLine(new LineObject(side1, tipB));
    // The ratio agrees with where the two lines cross: axis runs from x = 2 to x = 8 and across
    // stands at x = 4, so (4 - 2) / (8 - 2) = 1/3, and the centre read back below is (4, 2).
    group.addInternalDart(new CDbInternalDart(group.newFeatureIdentifier(), axis, across, 1.0 / 3.0));
    piece->addFeature(PieceFeature{boost::make_shared<ContourDartInfoEx>(), 1});

    PiecePatPtr copy = piece->workingCopy();
    CDbGroupObject& copied = *copy->group();
    DartContour* dart = copied.getFirstGabarit()->pICGabGetPremiereDart();
    ASSERT_TRUE(dart);
    // Both darts drew their identifiers from one counter of the group, 1 for this one and 2 for
    // the internal dart, which is why the copy must hand out 3 next.
    EXPECT_EQ(1, dart->identifier());
    EXPECT_TRUE(copied.isGroupVector(dart->pICGetVector(3)));
    EXPECT_EQ(copied.getFirstGabarit()->points()[2], dart->pICGetVector(3));
    EXPECT_EQ(copied.getFirstGabarit()->points()[3], dart->pICGetVector(17));
    EXPECT_EQ(copied.getFirstGabarit()->points()[4], dart->pICGetVector(4));
    EXPECT_FALSE(dart->pICGetVector(5));
    // The mouth's middle, graded as the mean of the mouth points.
    CDbPointQOR const* middle = dart->pICGetVector(2);
    EXPECT_EQ(GeoPoint2D(10, 5), middle->position());
    // In the first size the mouth points are offset by (1, 0) and (1, 2), whose mean is (1, 1).
    EXPECT_EQ(GeoPoint2D(1, 1), middle->delta(t_0_Based(0)));
    GeoPoint2D centre;
    dart->pICGetCenter(&centre);
    EXPECT_EQ(GeoPoint2D(7, 5), centre);

    CDbInternalDart* internal = copied.grPremiereDart();
    ASSERT_TRUE(internal);
    EXPECT_FALSE(copied.grHaveDartNext(internal));
    EXPECT_EQ(2, internal->identifier());
    EXPECT_EQ(GeoPoint2D(2, 2), internal->dartGetVector(2, 6)->position());
    EXPECT_EQ(GeoPoint2D(8, 2), internal->dartGetVector(3, 6)->position());
    EXPECT_EQ(GeoPoint2D(4, 3), internal->dartGetVector(1, 1)->position());
    EXPECT_EQ(GeoPoint2D(4, 1), internal->dartGetVector(1, 2)->position());
    EXPECT_TRUE(copied.isGroupVector(internal->dartGetVector(1, 1)));
    CDbPointPAT c;
    internal->getVCenter(&c);
    EXPECT_EQ(GeoPoint2D(4, 2), c.position());
    QList<LineObject*> lines = copied.lines();
    EXPECT_TRUE(copied.grInDartInternalLink(lines[0]));
    EXPECT_TRUE(copied.grInDartInternalLink(lines[1]));
    EXPECT_FALSE(copied.grInDartInternalLink(lines[2]));
    EXPECT_FALSE(group.grInDartInternalLink(lines[0])) << "the copy's lines are its own";

    ASSERT_EQ(1, copy->features().size());
    EXPECT_EQ(0, copy->featureIndex(1));
    EXPECT_EQ(3, copied.newFeatureIdentifier()) << "identifiers go on from the original's";
}

TEST(ModelDart, InfosRoundTripThroughTheirStreamAndRefuseAnotherLayout)
{
    ContourDartInfo contour;
    contour.clockwise = true;
    contour.width = 3.25;
    contour.finishedLengthB = 1.5;
    contour.notchesAndPunchHoles = 0x42011;
    InternalDartInfo internal;
    internal.lengthB = 0.0;
    internal.punchHoles = 0x4000001u;

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << contour << internal;
    }
    ContourDartInfo readContour;
    InternalDartInfo readInternal;
    QDataStream in(bytes);
    in >> readContour >> readInternal;
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_TRUE(readContour == contour);
    EXPECT_TRUE(readInternal == internal);

    struct Case
    {
        char const* name;
        QByteArray bytes;
    };
    // A changed first byte, a record cut short and no bytes at all must each fail the stream.
    const Case cases[] = {
        {"another version", QByteArray(1, char(9)) + bytes.mid(1)},
        {"truncated", bytes.left(20)},
        {"empty", QByteArray()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts with the contour's own values, not the defaults, so a read that reset
        // it before failing would show.
        ContourDartInfo kept = contour;
        QDataStream bad(c.bytes);
        bad >> kept;
        EXPECT_NE(QDataStream::Ok, bad.status());
        EXPECT_TRUE(kept == contour) << "a bad record leaves the info as it was";
    }
}

TEST(ModelDart, APleatInfoRoundTripsThroughItsStreamAndRefusesAnotherLayout)
{
    PleatInfo pleat;
    pleat.clockwise = true;
    pleat.widthB = 0.0;
    pleat.cutJugAt = 1.25;
    pleat.notchesAndPunchHoles = 0x4021;
    pleat.pleatType = PleatInfo::InvertedPleat;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << pleat;
    }
    PleatInfo read;
    QDataStream in(bytes);
    in >> read;
    EXPECT_EQ(QDataStream::Ok, in.status());
    EXPECT_TRUE(read == pleat);
    for (QByteArray const& bad : {QByteArray(1, char(9)) + bytes.mid(1), bytes.left(20), QByteArray()}) {
        // Here the target starts at its defaults while the bytes carry other values, so a field
        // taken over before the failure would show.
        PleatInfo kept;
        QDataStream stream(bad);
        stream >> kept;
        EXPECT_NE(QDataStream::Ok, stream.status());
        EXPECT_TRUE(kept == PleatInfo()) << "a bad record leaves the info as it was";
    }
    EXPECT_EQ(QMetaType::type("QorSystem::PleatInfo"), PleatInfo::registerMetaType());
}

} // namespace
