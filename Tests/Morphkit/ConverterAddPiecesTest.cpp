/*
 * Checks how converter records become laid-out pieces of a document. The tests build records from
 * small polygons, hand them to addPieces and read back the result: contours, sewings, internal
 * lines, mirror line, punch holes, names and positions. The rule that leaves a mirror line out is
 * also tried directly on mirrorCrossesOutline. Most document tests share a fixture with a two-size
 * grading. The log of progress calls and the script of the curve creator live outside the fixture,
 * so it has to clear the first before a test and reset the second after it.
 */
#include "ConverterTesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/InfoBox.h>
#include <QorImpExp/CurveCreator.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/DocumentReport.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QorSystem;
using namespace QorSystem::Converter;
using Testing::at;
using Testing::polyline;

namespace {

// M comes first and L second, so entry 0 of a grading list below belongs to M and entry 1 to L. M
// also serves as the base size, as the dump further down shows.
GradingNest twoSizes()
{
    GradingNest nest;
    nest.insertSize(GradingSize(1, SizeBreak::medium, QStringLiteral("M")), false);
    nest.insertSize(GradingSize(2, SizeBreak::large, QStringLiteral("L")), false);
    return nest;
}

// A 10 × 10 cm square piece at (x, y), its vertices graded by (1, 1) in size L.
ConverterPieces squareRecord(std::string const& name, double x = 0, double y = 0)
{
    ConverterPieces record;
    record.pieceName = name;
    // Five vertices for four corners: the last repeats the first, which closes the outline. Tests
    // that count vertices have to reckon with 5, while the finished contour holds 4 points.
    Polyline outline = polyline({at(x, y), at(x + 10, y), at(x + 10, y + 10), at(x, y + 10), at(x, y)}, 1);
    // The loop covers the closing vertex too, so the two vertices on the same corner carry the
    // same grading.
    for (Point& vertex : outline.vertices)
        vertex.grading = {GeoPoint2D(0, 0), GeoPoint2D(1, 1)};
    record.outline[1] = outline;
    return record;
}

// A fresh record: both lines absent (-1) with points of no notch angle, nothing else set.
TEST(ConverterRecord, AFreshRecordHoldsNothingAndAbsentLines)
{
    ConverterPieces const record;
    for (Line const* line : {&record.mirrorLine, &record.secondLine}) {
        EXPECT_EQ(-1, line->number);
        EXPECT_EQ(720.0, line->start.notchAngle);
        EXPECT_EQ(720.0, line->end.notchAngle);
    }
    EXPECT_TRUE(record.outline.empty() && record.sewingLines.empty() && record.internalLines.empty());
    EXPECT_TRUE(record.pieceInfo.isEmpty() && record.pieceTexts.isEmpty());
    EXPECT_TRUE(record.pointList.empty() && record.punchHoles.empty());
    EXPECT_TRUE(record.label.empty() && record.pieceName.empty());
    EXPECT_EQ(0.0, record.rotation);
    EXPECT_EQ(0, record.symmetryType);
}

// Picks from the log the values set on field 0x80000, in the order they came. The log keeps
// growing until it is cleared, so a test sees the values of its own run only because SetUp clears
// it first.
std::vector<int> progress()
{
    std::vector<int> values;
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        if (call.kind == InfoBox::Call::SetInt && call.field == 0x80000)
            values.push_back(int(call.value));
    return values;
}

// Adds the result of the comparison, 1 or 0, for each line. A polyline of n vertices taken as an
// internal line therefore counts n - 1 when it stays open, not 1.
int internalLineCount(CDbGroupObject const& group)
{
    int count = 0;
    for (LineObject const* line : group.lines())
        count += line->kind() == LineObject::InternalLine;
    return count;
}

class AddPieces : public testing::Test
{
protected:
    void SetUp() override
    {
        // The sizes have to be in the document before a record is added, since the gradings of the
        // pieces are read against them.
        doc.setGradingNest(twoSizes());
        GetInfoBox()->clear();
    }
    // The script is static and would outlive the test. Without this reset, the throwing script of
    // one test would also run for the curves of the next. TearDown is reached even after a failed
    // assertion.
    void TearDown() override { CurveCreator::setScript(CurveCreator::Script()); }

    // The two flags stand in the opposite order to those of addPieces: here adjustSewing comes
    // first, there temPoints does. The fixed true before them makes the sew lines count; with
    // false they are dropped, as the end of SewLinesBySewingFlagsAndMirrorLine shows.
    bool add(std::vector<ConverterPieces> const& records, bool adjustSewing = false, bool temPoints = false)
    {
        Testing::Maths maths;
        return maths.addPieces(doc, records, nullptr, true, temPoints, adjustSewing);
    }
    CDbGroupObjectPAT& group(int index) { return *doc.pieces().at(index)->group(); }

    DocumentPat doc;
};

TEST_F(AddPieces, NoRecordsMakeNoPieceAndHideTheProgress)
{
    EXPECT_FALSE(add({}));
    EXPECT_TRUE(doc.pieces().isEmpty());
    // back() on an empty list is undefined, so the test has to stop here if nothing was logged.
    ASSERT_FALSE(GetInfoBox()->calls().empty());
    EXPECT_EQ(InfoBox::Call::Hide, GetInfoBox()->calls().back().kind);
    EXPECT_EQ(0x80000u, GetInfoBox()->calls().back().field);

    EXPECT_FALSE(add({ConverterPieces()})) << "a record without outline is skipped";
    EXPECT_TRUE(progress().empty());
}

TEST_F(AddPieces, ReportsTheProgressOfEachPath)
{
    // The record without an outline adds no values. The first run of numbers goes from 40 straight
    // to 70, the second takes every ten from 0 to 100: the steps 50 and 60 appear once for the two
    // pieces, one of which has a sew line.
    ConverterPieces plain = squareRecord("plain");
    ConverterPieces sewn = squareRecord("sewn");
    sewn.sewingLines[2] = polyline({at(0, 0), at(5, 5), at(10, 0)}, 2);
    EXPECT_TRUE(add({ConverterPieces(), plain, sewn}));
    EXPECT_EQ(std::vector<int>({0, 10, 20, 30, 40, 70, 80, 90, 100, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}),
              progress());
    EXPECT_EQ(2, doc.pieces().size());
    EXPECT_EQ(QStringLiteral("plain"), doc.pieces().at(0)->name());
}

// A sew line ends up in one of three ways: as a sewing of the contour, as internal lines, or
// dropped. Without adjustSewing the mirror line alone decides. With it, the ends count too: (0, 0)
// and (10, 0) both lie on corners of the square and give a sewing, whereas an end at (5, 1) lies
// off the outline and gives internal lines.
TEST_F(AddPieces, SewLinesBySewingFlagsAndMirrorLine)
{
    struct Case
    {
        char const* name;
        bool adjustSewing;
        int mirrorNumber;
        Polyline sew;
        bool sewing;
        bool sewAsInternal;
    } const cases[] = {
        {"Lectra beside a mirror line: internal lines", false, 1, polyline({at(1, 1), at(5, 5), at(9, 1)}), false, true},
        {"Lectra without mirror line (-1)", false, -1, polyline({at(1, 1), at(5, 5), at(9, 1)}), true, false},
        {"Lectra with mirror number 0", false, 0, polyline({at(1, 1), at(5, 5), at(9, 1)}), true, false},
        {"Gerber, both ends joined beside a mirror line", true, 1, polyline({at(0, 0), at(5, 5), at(10, 0)}), true,
         false},
        {"Gerber, one end joined beside a mirror line", true, 1, polyline({at(0, 0), at(5, 5), at(5, 1)}), false, true},
        {"Gerber, a repetition of the outline is dropped", true, 1,
         polyline({at(0, 0), at(10, 0), at(10, 10), at(0, 10), at(0, 0)}), false, false},
    };
    for (Case const& c : cases) {
        // A document of its own per case, so that the piece at index 0 is the one this case made.
        DocumentPat target;
        target.setGradingNest(twoSizes());
        ConverterPieces record = squareRecord("p");
        record.sewingLines[2] = c.sew;
        // A number above 0 means that there is a mirror line; 0 and -1 both mean none, although
        // the two points are set in all cases.
        record.mirrorLine.number = c.mirrorNumber;
        // The line x = 5 meets the square's outline on its two horizontal sides, which do not
        // count as crossings. So the mirror line is kept, and its number alone tells the cases
        // apart.
        record.mirrorLine.start = at(5, -20);
        record.mirrorLine.end = at(5, -10);
        Testing::Maths maths;
        EXPECT_TRUE(maths.addPieces(target, {record}, nullptr, true, false, c.adjustSewing)) << c.name;
        CDbGroupObject const& built = *target.pieces().at(0)->group();
        EXPECT_EQ(c.sewing, !built.getFirstGabarit()->sewings().empty()) << c.name;
        EXPECT_EQ(c.sewAsInternal, internalLineCount(built) > 0) << c.name;
        EXPECT_EQ(c.mirrorNumber > 0, built.hasMirrorLine()) << c.name;
    }

    ConverterPieces record = squareRecord("p");
    record.sewingLines[2] = polyline({at(1, 1), at(5, 5), at(9, 1)});
    Testing::Maths maths;
    EXPECT_TRUE(maths.addPieces(doc, {record}, nullptr, false, false, false));
    EXPECT_TRUE(group(0).getFirstGabarit()->sewings().empty()) << "sewing not used";
    EXPECT_EQ(0, internalLineCount(group(0)));
}

TEST_F(AddPieces, AMirrorLineCrossingAnObliqueSegmentIsLeftOut)
{
    // The mirror line counts as an infinite line.
    Polyline triangle = polyline({at(0, 0), at(10, 0), at(5, 10), at(0, 0)});
    // The triangle has two oblique sides, the square none. In the first case the line through (6,
    // 4) and (9, 9) meets the side from (10, 0) to (5, 10) at about (7.09, 5.82), far from a
    // vertex. In the second, the line through (10, 0) and (20, 5) touches the triangle at that
    // corner and nowhere else.
    Polyline square = polyline({at(0, 0), at(10, 0), at(10, 10), at(0, 10), at(0, 0)});
    struct Case
    {
        char const* name;
        Polyline outline;
        Point start, end;
        bool crosses;
    } const cases[] = {
        {"across an oblique side", triangle, at(6, 4), at(9, 9), true},
        {"through vertices only", triangle, at(10, 0), at(20, 5), false},
        {"across horizontal sides only", square, at(3, -1), at(3, 0.5), false},
        {"across vertical sides only", square, at(-1, 3), at(0.5, 3), false},
        {"outside", square, at(20, 0), at(20, 1), false},
        // Meeting the oblique side (0, 0)-(10, 10) at (0.01, 0.01): exactly 0.01 from its
        // vertex in both coordinates counts as at the vertex; 0.02 does not.
        {"0.01 from a vertex", polyline({at(0, 0), at(10, 10), at(10, 0), at(0, 0)}), at(0.01, -5), at(0.01, 5),
         false},
        {"0.02 from a vertex", polyline({at(0, 0), at(10, 10), at(10, 0), at(0, 0)}), at(0.02, -5), at(0.02, 5),
         true},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.crosses, ConvertMath::mirrorCrossesOutline(c.start, c.end, c.outline)) << c.name;

    Polyline const& outline = triangle;
    // The same crossing by way of addPieces: the number 1 asks for a mirror line, yet the piece is
    // built without one and the call still succeeds.
    ConverterPieces record = squareRecord("p");
    record.outline[1] = outline;
    record.mirrorLine.number = 1;
    record.mirrorLine.start = at(6, 4);
    record.mirrorLine.end = at(9, 9);
    EXPECT_TRUE(add({record}));
    EXPECT_FALSE(group(0).hasMirrorLine());
}

// The rotation counts by its size, either way round; a symmetry type below 0 adds none.
TEST(AddPiecesOne, NegativeRotationAndSymmetryType)
{
    struct Case
    {
        double rotation;
        int symmetryType;
        bool rotated;
    } const cases[] = {{0.0, 0, false}, {-1e-12, -1, false}, {-2e-12, -1, true}};
    // Holds the edge of the first case, against which the others are measured, so the case with
    // rotation 0 has to stay at the head of the table.
    double unrotated = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.rotation);
        DocumentPat target;
        ConverterPieces record = squareRecord("r");
        record.rotation = c.rotation;
        record.symmetryType = c.symmetryType;
        Testing::Maths maths;
        ASSERT_TRUE(maths.addPieces(target, {record}, nullptr, true, false, false));
        CDbGroupObjectPAT const& built = *target.pieces().at(0)->group();
        std::vector<CDbPointQOR*> const& ring = built.getFirstGabarit()->points();
        // The first side of the square is level, so its rise shows a rotation. A turn of 2e-12
        // changes it by next to nothing, which is why it is compared exactly below and not within
        // a tolerance. A difference of two points is also untouched by the layout's shift.
        double const edge = ring.at(1)->y() - ring.at(0)->y();
        if (c.rotation == 0.0)
            unrotated = edge;
        EXPECT_EQ(c.rotated, edge != unrotated);
        EXPECT_EQ(0, built.symmetryType());
    }
}

TEST_F(AddPieces, RotationSymmetryPunchHolesAndTexts)
{
    std::vector<ConverterPieces> records;
    // 1e-12 is the bound itself and still counts as no rotation; 2e-12 lies beyond it. The checks
    // below take the pieces by index and so rely on the three squares keeping the order of the
    // records.
    for (double rotation : {0.0, 1e-12, 2e-12}) {
        records.push_back(squareRecord("r"));
        records.back().rotation = rotation;
    }
    records[1].symmetryType = 0;
    records[2].symmetryType = 2;
    Point hole = at(5, 5);
    hole.grading = {GeoPoint2D(0, 0), GeoPoint2D(0.5, 0)};
    records[0].punchHoles.push_back(hole);
    QorText text;
    // The word before the colon selects the field of the piece info, and the rest, without the
    // blank, becomes its value.
    text.text = QStringLiteral("FABRIC: Wool");
    records[0].pieceInfo.append(text);
    EXPECT_TRUE(add(records));

    // The layout moves each piece as a whole: compare the outline's shape.
    auto edge = [this](int index) {
        std::vector<CDbPointQOR*> const& ring = group(index).getFirstGabarit()->points();
        return ring.at(1)->y() - ring.at(0)->y();
    };
    EXPECT_EQ(edge(0), edge(1)) << "1e-12 rotates nothing";
    EXPECT_NE(edge(0), edge(2)) << "2e-12 rotates";
    EXPECT_EQ(0, group(1).symmetryType());
    EXPECT_EQ(2, group(2).symmetryType());
    ASSERT_EQ(1, group(0).punchHoles().size());
    EXPECT_EQ(0.5, group(0).punchHoles().at(0)->grading().at(1).x());
    EXPECT_EQ(QStringLiteral("Wool"), group(0).pieceInfo()->fabric);
}

TEST_F(AddPieces, TheCallersRecordsAreNotChanged)
{
    ConverterPieces record = squareRecord("p");
    // The sew line starts 0.05 above the corner (0, 0). If joining it to the outline were done in
    // the caller's record and not in a copy, its first vertex would show it.
    record.sewingLines[2] = polyline({at(0, 0.05), at(5, 5), at(10, 0)}, 2);
    record.mirrorLine.number = 1;
    std::vector<ConverterPieces> records(1, record);
    EXPECT_TRUE(add(records, true));
    EXPECT_EQ("0,0.05 5,5 10,0", Testing::shape(records[0].sewingLines.at(2).vertices));
    EXPECT_EQ(5u, records[0].outline.at(1).vertices.size());
}

// Template points: one per vertex of the outline, the sew lines and the internal lines, also
// when the records are handed over.
TEST_F(AddPieces, TemplatePointsCoverEveryLineOfTheRecords)
{
    ConverterPieces plain = squareRecord("plain");
    plain.internalLines[3] = polyline({at(2, 2), at(3, 3), at(4, 2)}, 3);
    // Copied before the sew line is set, so the plain record stays without one and the two counts
    // differ by its three vertices.
    ConverterPieces sewn = plain;
    sewn.pieceName = "sewn";
    sewn.sewingLines[2] = polyline({at(0, 0), at(5, 5), at(10, 0)}, 2);
    std::vector<ConverterPieces> records{plain, sewn};
    Testing::Maths maths;
    EXPECT_TRUE(maths.addPieces(doc, std::move(records), nullptr, true, true, false));
    ASSERT_EQ(2, doc.pieces().size());
    for (int i = 0; i < 2; ++i) {
        int temporary = 0;
        for (CDbPointQOR const* point : group(i).vectors())
            temporary += point->isTemporary() ? 1 : 0;
        EXPECT_EQ(i == 0 ? 5 + 3 : 5 + 3 + 3, temporary) << i;
    }
}

TEST_F(AddPieces, NamesAreDecodedAsTheReadersEncodeThem)
{
    // The record holds the name in Latin-1, where the first letter is the single byte C4 instead
    // of the two bytes of UTF-8. Decoding the name as UTF-8 would lose that letter. The escape in
    // the literal ends at the r because r is no hexadecimal digit; a letter from a to f would be
    // drawn into it.
    EXPECT_TRUE(add({squareRecord(QString::fromUtf8("\xC3\x84rmel").toLatin1().toStdString())}));
    EXPECT_EQ(QString::fromUtf8("\xC3\x84rmel"), doc.pieces().at(0)->name());
}

TEST_F(AddPieces, AFailureOnTheWayLeavesTheDocumentAsItWas)
{
    ConverterPieces curved = squareRecord("curved");
    Polyline& outline = curved.outline[1];
    // The curve point goes between the first two corners. It is what brings the curve creator, and
    // with it the throwing script, into play; the record "first" has no curve point and passes.
    outline.vertices.insert(std::next(outline.vertices.begin()), at(5, -1, Point::CurvePoint));
    CurveCreator::setScript([](std::vector<Point*> const&, std::vector<QorCurve*>&, GradingNest const&) {
        throw std::runtime_error("no curve");
    });
    EXPECT_THROW(add({squareRecord("first"), curved}), std::runtime_error);
    // The first record was sound, yet its piece must not be in the document either: pieces may be
    // added only once every record has been converted.
    EXPECT_TRUE(doc.pieces().isEmpty());
}

TEST_F(AddPieces, CurvePointsBecomeTheCreatorsCurves)
{
    // The top edge is the quadratic from (10, 10) to (0, 10) with control (5, 12), given by
    // its points at t = 1/4, 1/2 and 3/4.
    ConverterPieces record;
    record.outline[1] = polyline({at(0, 0), at(10, 0), at(10, 10), at(7.5, 10.75, Point::CurvePoint),
                                  at(5, 11, Point::CurvePoint), at(2.5, 10.75, Point::CurvePoint), at(0, 10),
                                  at(0, 0)},
                                 1);
    EXPECT_TRUE(add({record}));
    CDbGroupObject const& built = group(0);
    ASSERT_EQ(1, built.curves().size());
    // Laid out with its lowest edge on y = 0 at x = 0: the piece did not move.
    EXPECT_NEAR(5.0, built.curves().at(0)->control().x(), 1e-9);
    // The curve runs through the point nearest half the length, here (5, 11) by symmetry. Its
    // control is twice that point less the mean of the ends: (10, 22) - (5, 10) = (5, 12).
    EXPECT_NEAR(12.0, built.curves().at(0)->control().y(), 1e-9);
}

TEST_F(AddPieces, TwoRecordsBecomeTwoLaidOutPieces)
{
    ConverterPieces wide = squareRecord("wide");
    wide.outline[1] = polyline({at(0, 0), at(20, 0), at(20, 4), at(0, 4), at(0, 0)}, 1);
    wide.internalLines[3] = polyline({at(2, 2), at(18, 2)}, 3);
    // The square lies at (50, 50) to show that a record's own position does not matter for the
    // layout. It is also passed first below, though it has to come out second.
    ConverterPieces tall = squareRecord("tall", 50, 50);
    EXPECT_TRUE(add({tall, wide}, false, true));
    // Handed over by rising height: the wide piece first, at x = 0; the gap between the
    // two is 5 % of the mean width, (20 + 10) / 2 = 15, so 0.75; the row is shifted up so
    // that its lowest edge lies on y = 0.
    ASSERT_EQ(QStringLiteral("wide"), doc.pieces().at(0)->name());
    GeoRectangle first = doc.pieces().at(0)->boundingRect();
    GeoRectangle second = doc.pieces().at(1)->boundingRect();
    EXPECT_NEAR(0.0, first.minX(), 1e-9);
    EXPECT_NEAR(20.75, second.minX(), 1e-9);
    EXPECT_NEAR(0.0, std::min(first.minY(), second.minY()), 1e-9);
    // The tall piece is 10 high and reaches from y = 0 to 10. The wide one is 4 high, so with its
    // top at 10 as well its lower edge lies at 6.
    EXPECT_NEAR(6.0, first.minY(), 1e-9) << "tops in one row";
    EXPECT_EQ(1, internalLineCount(group(0)));
    QString dump = DocumentReport::dump(doc);
    EXPECT_TRUE(dump.contains(QStringLiteral("wide"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("tall")));
}

} // namespace

namespace {
// Laid out by hand: widths 4 and 2 give a mean of 3, a row limit of sqrt(2) * 3 = 4.24 and
// a gap of 0.15. By rising height the square goes first to x 0..2, the triangle after the
// gap to x 2.15..6.15; the row's tops lie on y = 0 and its lowest edge, -3, is lifted to 0.
TEST_F(AddPieces, TwoHandBuiltRecordsAsTheDumpShowsThem)
{
    ConverterPieces triangle;
    triangle.pieceName = "Tri";
    triangle.outline[1] = polyline({at(0, 0), at(4, 0), at(0, 3), at(0, 0)}, 1);
    for (Point& vertex : triangle.outline[1].vertices)
        vertex.grading = {GeoPoint2D(0, 0), GeoPoint2D(0.5, 0.25)};
    Point hole = at(1, 1);
    hole.grading = {GeoPoint2D(0, 0), GeoPoint2D(0.1, 0.1)};
    triangle.punchHoles.push_back(hole);
    ConverterPieces square;
    square.pieceName = "Sq";
    // The keys and numbers 4 and 7 do not reach the dump, where contours and lines are counted
    // from 1. The vertices carry no grading here, and the dump shows zero offsets for both sizes.
    square.outline[4] = polyline({at(10, 10), at(12, 10), at(12, 12), at(10, 12), at(10, 10)}, 4);
    square.internalLines[7] = polyline({at(10.5, 11), at(11.5, 11)}, 7);
    QorText text;
    text.text = QStringLiteral("QUANTITY: 2");
    square.pieceInfo.append(text);
    EXPECT_TRUE(add({triangle, square}));
    // The square is 2 high and the row 3, so it moves by (-10, -9): its corner (10, 10) goes to
    // (0, 1) and its internal line to y = 2. The triangle and its hole move by 2.15 in x. No
    // record sets a grain line; the one shown is centred in the piece's box and half as wide, for
    // the triangle 4.15 - 1 to 4.15 + 1. The text about the quantity fills the info and does not
    // count among the texts.
    EXPECT_EQ(R"(Document ""
Sizes: 2, base "M"
  1: number 1 name "M" break Medium
  2: number 2 name "L" break Large
Pieces: 2
Piece 1 "Sq" style 2 production yes
  Info: pattern "" category "" description "" fabric "" code "" reference "" quantity 2 paired no annotation ""
  Grain line: (0.5000, 2.0000) (1.5000, 2.0000)
  Mirror line: none
  Symmetry: 0
  Points: 6
    #1 (0.0000, 1.0000) type 1 code 0 grading (0.0000, 0.0000) (0.0000, 0.0000)
    #2 (2.0000, 1.0000) type 1 code 0 grading (0.0000, 0.0000) (0.0000, 0.0000)
    #3 (2.0000, 3.0000) type 1 code 0 grading (0.0000, 0.0000) (0.0000, 0.0000)
    #4 (0.0000, 3.0000) type 1 code 0 grading (0.0000, 0.0000) (0.0000, 0.0000)
    #5 (0.5000, 2.0000) type 1 code 0 grading (0.0000, 0.0000) (0.0000, 0.0000)
    #6 (1.5000, 2.0000) type 1 code 0 grading (0.0000, 0.0000) (0.0000, 0.0000)
  Contour 1: 4 points, counter-clockwise
    ring #1 #2 #3 #4
  Lines: 1
    line 1 kind 0 #5-#6 straight
  Texts: 0
  Punch holes: 0
  Internal points: 0
Piece 2 "Tri" style 2 production yes
  Info: pattern "" category "" description "" fabric "" code "" reference "" quantity 1 paired no annotation ""
  Grain line: (3.1500, 1.5000) (5.1500, 1.5000)
  Mirror line: none
  Symmetry: 0
  Points: 4
    #1 (2.1500, 0.0000) type 1 code 0 grading (0.0000, 0.0000) (0.5000, 0.2500)
    #2 (6.1500, 0.0000) type 1 code 0 grading (0.0000, 0.0000) (0.5000, 0.2500)
    #3 (2.1500, 3.0000) type 1 code 0 grading (0.0000, 0.0000) (0.5000, 0.2500)
    #4 (3.1500, 1.0000) type 0 code 5 punch rotation 0.0000 plus 0.6000 octagon 0.3000 grading (0.0000, 0.0000) (0.1000, 0.1000)
  Contour 1: 3 points, counter-clockwise
    ring #1 #2 #3
  Lines: 0
  Texts: 0
  Punch holes: 1 #4
  Internal points: 0
)", DocumentReport::dump(doc).toStdString());
}
} // namespace

namespace {

// A vertical mirror line through x, long enough to meet anything of the cases below.
Point mirrorTop(double x) { return at(x, 50); }
Point mirrorFoot(double x) { return at(x, -50); }

// The vertex tolerance holds in both coordinates at once and at both ends of a side; a side
// of den exactly 1 is tested like any other.
TEST_F(AddPieces, TheCrossingTestsTheVertexToleranceInBothCoordinatesAtBothEnds)
{
    // At x = 0.005 the oblique side is at y = 2.005, within 0.01 of (0, 2) in both coordinates, so
    // the meeting counts as at the vertex. The flat side rises by 0.01 per unit: at x = 0.5 it is
    // at y = 0.005, near in y but 0.5 away in x, and that is a crossing.
    Polyline const oblique = polyline({at(0, 2), at(10, 12)});
    Polyline const flat = polyline({at(0, 0), at(10, 0.1)});
    struct Case
    {
        char const* name;
        Polyline side;
        Point start, end;
        bool crosses;
    } const cases[] = {
        {"0.005 from the first vertex in x and y", oblique, mirrorFoot(0.005), mirrorTop(0.005), false},
        {"0.005 from the last vertex in x and y", oblique, mirrorFoot(9.995), mirrorTop(9.995), false},
        {"0.005 from the first vertex in y only", flat, mirrorFoot(0.5), mirrorTop(0.5), true},
        {"0.005 from the last vertex in y only", flat, mirrorFoot(9.5), mirrorTop(9.5), true},
        // dS = (-1, 1), dL = (0, 1): den = 1 * 0 - 1 * (-1) = 1; they meet at (0.5, 0.5).
        {"a side of den 1", polyline({at(1, 0), at(0, 1)}), at(0.5, -0.5), at(0.5, 0.5), true},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.crosses, ConvertMath::mirrorCrossesOutline(c.start, c.end, c.side)) << c.name;
}

// A sew line taken as an internal line beside a mirror line stays open.
TEST_F(AddPieces, ASewLineTakenAsAnInternalLineStaysOpen)
{
    ConverterPieces record = squareRecord("p");
    record.sewingLines[2] = polyline({at(1, 1), at(5, 5), at(9, 1)}, 2);
    // Without a mirror line the same polyline would become a sewing. The line x = 5 crosses no
    // oblique side and so is not left out.
    record.mirrorLine.number = 1;
    record.mirrorLine.start = at(5, -20);
    record.mirrorLine.end = at(5, -10);
    EXPECT_TRUE(add({record}));
    EXPECT_EQ(2, internalLineCount(group(0))) << "two sides, no closing one";
}

} // namespace
