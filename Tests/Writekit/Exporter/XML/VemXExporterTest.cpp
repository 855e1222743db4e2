// The Vemx writer, called directly: no format of the factory makes it.
#include "ExportFixture.h"
#include "XmlTree.h"

#include <Exporter/XML/VemXExporter.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>

#include <QBuffer>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

QByteArray bytesOf(DocumentPat const& document)
{
    return exportedBytes<VemXExporter>(document);
}

XmlNode written(DocumentPat const& document)
{
    return parseWritten(bytesOf(document));
}

// Joins the raw attribute texts as "x,y" without turning them into numbers, so a comparison also
// fixes how a coordinate is printed: "15,0" would not match "15.0,0".
QStringList pointsOf(XmlNode const& node)
{
    QStringList points;
    for (XmlNode const& point : node.all(QStringLiteral("Point")))
        points << point.attribute(QStringLiteral("X")) + QLatin1Char(',') + point.attribute(QStringLiteral("Y"));
    return points;
}

// Returns the pointer that the group gives back for the new point, so several lines can be built
// on one point and share an end.
CDbPointQOR* pointAt(CDbGroupObject* group, double x, double y)
{
    return group->groupAddVector(new CDbPointPAT(x, y));
}

TEST(VemXExporter, NoPiecesGiveTheShortEmptyRoot)
{
    // The document has three sizes but no piece, and sizes alone add nothing to the root.
    // Comparing whole bytes also fixes the line break after the declaration and the self-closing
    // root, which a parsed tree would not show.
    EXPECT_EQ(bytesOf(*threeSizes()), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Vemx Version=\"1.2\"/>"));
}

TEST(VemXExporter, UngradedPieceHasItsInstanceOnly)
{
    // No sizes at all. The rectangle does have a contour, yet the pattern must hold nothing
    // besides its instance.
    DocumentPatPtr flat = document({}, 0);
    PiecePatPtr piece = addRectangle(*flat, QStringLiteral("Back"), 0, 10, 4);
    XmlNode const pattern = written(*flat).child(QStringLiteral("Pattern"));
    EXPECT_EQ(pattern.childNames(), QStringList({"Instance"}));
    XmlNode const instance = pattern.child(QStringLiteral("Instance"));
    EXPECT_EQ(instance.attribute(QStringLiteral("GID")), QString::number(piece->group()->identifier()));
    EXPECT_EQ(instance.attribute(QStringLiteral("PatternName")), QStringLiteral("Back"));
    EXPECT_EQ(instance.attribute(QStringLiteral("R0")), QStringLiteral("1"));
    EXPECT_EQ(instance.attribute(QStringLiteral("R1")), QStringLiteral("0"));
}

TEST(VemXExporter, BoundaryIsOneLinePerSegmentInMillimetres)
{
    DocumentPatPtr coat = threeSizes();
    // Corners in centimetres are (1.5, 0), (11.5, 0), (11.5, 2) and (1.5, 2). Times ten they give
    // x from 15 to 115 and y from 0 to 20.
    addRectangle(*coat, QStringLiteral("Back"), 1.5, 10, 2);
    XmlNode const boundary = written(*coat).child(QStringLiteral("Pattern")).child(QStringLiteral("BoundaryShape"));
    std::vector<XmlNode> const lines = boundary.all(QStringLiteral("Line"));
    // A fatal check, because the lines are indexed up to 3 below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(pointsOf(lines[0]), QStringList({"15,0", "115,0"}));
    EXPECT_EQ(pointsOf(lines[2]), QStringList({"115,20", "15,20"}));
    EXPECT_EQ(pointsOf(lines[3]), QStringList({"15,20", "15,0"})) << "the last one ends at the first point";
    EXPECT_EQ(lines[0].attribute(QStringLiteral("Type")), QStringLiteral("0"));
}

TEST(VemXExporter, ACurvedContourIsOneLinePerSpanBetweenItsPoints)
{
    DocumentPatPtr coat = threeSizes();
    addPiece(*coat, QStringLiteral("Front"), 0);
    std::vector<XmlNode> const lines =
        written(*coat).child(QStringLiteral("Pattern")).child(QStringLiteral("BoundaryShape")).all(QStringLiteral("Line"));
    // Corners and notches: five straight spans; the top curve: four spans through its three
    // inner points.
    ASSERT_EQ(lines.size(), 9u);
    // Each row ends where the next one starts, so the four spans must follow the top curve without
    // a gap, from right to left.
    char const* const ends[][2] = {{"100,50", "75,57.5"}, {"75,57.5", "50,60"}, {"50,60", "25,57.5"}, {"25,57.5", "0,50"}};
    for (int i = 0; i < 4; ++i) {
        XmlNode const span = lines[4 + i];
        EXPECT_EQ(span.attribute(QStringLiteral("Type")), QStringLiteral("1"));
        QStringList const points = pointsOf(span);
        // A curved line holds three points. Only its ends are compared here; the middle one is
        // left open.
        ASSERT_EQ(points.size(), 3);
        EXPECT_EQ(points.first(), QLatin1String(ends[i][0]));
        EXPECT_EQ(points.last(), QLatin1String(ends[i][1]));
    }
    EXPECT_EQ(lines[8].attribute(QStringLiteral("Type")), QStringLiteral("0"));
}

TEST(VemXExporter, ACurvedInternalLineIsOneLinePerSpanBetweenItsPoints)
{
    DocumentPatPtr coat = threeSizes();
    addPiece(*coat, QStringLiteral("Front"), 0);
    // One export serves the whole test. The curved line is the second of the two internal shapes.
    std::vector<XmlNode> const shapes = written(*coat).child(QStringLiteral("Pattern")).all(QStringLiteral("InternalShape"));
    ASSERT_EQ(shapes.size(), 2u);
    // Through (5, 2.5) cm, its one inner point.
    std::vector<XmlNode> const spans = shapes[1].all(QStringLiteral("Line"));
    ASSERT_EQ(spans.size(), 2u);
    QStringList const first = pointsOf(spans[0]), second = pointsOf(spans[1]);
    ASSERT_EQ(first.size(), 3);
    ASSERT_EQ(second.size(), 3);
    // "50,25" appears twice because the first span must end exactly where the second begins.
    EXPECT_EQ(QStringList({first.first(), first.last(), second.first(), second.last()}),
              QStringList({"10,20", "50,25", "50,25", "90,20"}));
    EXPECT_EQ(spans[0].attribute(QStringLiteral("Type")), QStringLiteral("1"));
}

TEST(VemXExporter, ChainedInternalLinesFormOneShapeAndABreakStartsAnother)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr piece = PiecePat::create(*coat, QStringLiteral("Lines"), true);
    CDbGroupObject* group = piece->group();
    CDbPointQOR* a = pointAt(group, 0, 0);
    CDbPointQOR* b = pointAt(group, 1, 0);
    CDbPointQOR* c = pointAt(group, 1, 1);
    CDbPointQOR* d = pointAt(group, 0, 1);
    // Built from b to a, against the direction of the chain, so the writer has to turn it round
    // before b can lead on to the next line.
    group->addLine(new LineObject(b, a));
    group->addLine(new LineObject(b, c));
    // The curve shares the ends c and d with the line that takes it below. Its inner point (0.5,
    // 2) comes out as the middle point "5,20".
    CurveObject* curve = group->addCurve(new CurveObject(c, GeoPoint2D(0.5, 2), d));
    group->addLine(new LineObject(c, d, LineObject::InternalLine, curve));
    // Two new points that no earlier line uses, so the chain cannot continue and a second shape
    // has to start.
    group->addLine(new LineObject(pointAt(group, 5, 5), pointAt(group, 6, 5)));
    std::vector<XmlNode> const shapes = written(*coat).child(QStringLiteral("Pattern")).all(QStringLiteral("InternalShape"));
    ASSERT_EQ(shapes.size(), 2u);
    std::vector<XmlNode> const lines = shapes[0].all(QStringLiteral("Line"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(pointsOf(lines[0]), QStringList({"0,0", "10,0"})) << "the first line reversed to meet the second";
    // The identifier follows the turned line: it is the number of a, the new start, although the
    // line was stored with b first.
    EXPECT_EQ(lines[0].attribute(QStringLiteral("GID")), QString::number(a->number()));
    EXPECT_EQ(pointsOf(lines[1]), QStringList({"10,0", "10,10"}));
    EXPECT_EQ(lines[2].attribute(QStringLiteral("Type")), QStringLiteral("1"));
    EXPECT_EQ(pointsOf(lines[2]), QStringList({"10,10", "5,20", "0,10"}));
    EXPECT_EQ(shapes[0].attribute(QStringLiteral("Hole")), QStringLiteral("false"));
    // The first shape takes up three lines, so the line that opens the second one is number 4 when
    // counting from one.
    EXPECT_EQ(shapes[1].attribute(QStringLiteral("GID")), QStringLiteral("4")) << "named by its first line's place";
    EXPECT_EQ(shapes[1].count(QStringLiteral("Line")), 1);
}

TEST(VemXExporter, NotchesAreInMillimetresLikeThePoints)
{
    DocumentPatPtr coat = threeSizes();
    PiecePatPtr piece = addRectangle(*coat, QStringLiteral("Back"), 0, 10, 4);
    // Point 1 of the contour is the corner (10, 0). The direction (0, 0.5) leads to (10, 0.5), so
    // in millimetres the notch runs from (100, 0) to (100, 5).
    CDbPointQOR* corner = piece->group()->getFirstGabarit()->points()[1];
    corner->setFeatureCode(PointFeature::SingleNotch);
    corner->setNotchDirection(0.0f, 0.5f);
    // Stops the test here if the direction did not take, since the end point checked below depends
    // on it.
    ASSERT_TRUE(corner->isNotchOriented());
    std::vector<XmlNode> const notches = written(*coat).child(QStringLiteral("Pattern")).all(QStringLiteral("NotchPoint"));
    ASSERT_EQ(notches.size(), 1u);
    EXPECT_EQ(notches[0].attribute(QStringLiteral("StartPointX")), QStringLiteral("100"));
    EXPECT_EQ(notches[0].attribute(QStringLiteral("StartPointY")), QStringLiteral("0"));
    EXPECT_EQ(notches[0].attribute(QStringLiteral("EndPointX")), QStringLiteral("100"));
    EXPECT_EQ(notches[0].attribute(QStringLiteral("EndPointY")), QStringLiteral("5"));
}

TEST(VemXExporter, HostCreationFunctionGivesTheWriter)
{
    // The function hands out a raw pointer, and the unique_ptr deletes the writer when the test
    // ends.
    std::unique_ptr<Exporter<Document>> writer(vemxexporter());
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->optionsPanel(), nullptr);
    DocumentPatPtr coat = threeSizes();
    QBuffer device;
    // The buffer must be open for writing before the writer gets it, as a closed QBuffer accepts
    // no data.
    device.open(QIODevice::WriteOnly);
    writer->exportDocument(*coat, &device, QString());
    // Without pieces the output has to close with the same short root that a direct call of the
    // writer gives.
    EXPECT_TRUE(device.data().endsWith("<Vemx Version=\"1.2\"/>"));
}

} // namespace
