/*
 * Drives a DXFWriter into a string and checks the entities, size texts, piece names and grading
 * rules that come out. The first fixture has no grading and compares raw text; the second builds a
 * graded document and parses the output into a block whose entities can be counted by type and
 * layer. In both, the writer is built on the fixture's stream and options, and tests change the
 * options afterwards and expect the change to count. The stream has to be flushed before the text
 * is read, which each fixture's written() does.
 */
#include <DXFWriter.h>

#include <QorCore/PubClass.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoPoint2D.h>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

class DXFWriterTest : public testing::Test
{
protected:
    // The null grading is enough here, as these tests pass in coordinates and texts directly.
    DXFWriterTest() : m_stream(&m_text, QIODevice::WriteOnly), m_writer(m_stream, m_options, nullptr)
    {
        m_stream.setRealNumberPrecision(4);
    }

    // Returns everything written so far and clears nothing, so a second call would repeat the
    // earlier entities.
    QString written()
    {
        m_stream.flush();
        return m_text;
    }

    // Members are built in the order declared, so text, stream and options must stay ahead of the
    // writer that is constructed from them.
    QString m_text;
    DXFStream m_stream;
    DXFOptions m_options;
    DXFWriter m_writer;
};

} // namespace

TEST_F(DXFWriterTest, LineAndPointCoordinatesAreDividedByTheFactorTextCoordinatesAreNot)
{
    // With inches as unit the factor is kInchInCm, so lengths given as multiples of it come out as
    // plain numbers: -2.0 * kInchInCm is written as -2. The angle of 90 and the text position 1.5,
    // 0.3 stay as they are.
    m_options.unit = DXFOptions::Inch;
    GeoPoint2D const a(kInchInCm, 0.0);
    GeoPoint2D const b(0.0, -2.0 * kInchInCm);
    m_writer.writeLine(11, &a, &b);
    double const z = -0.5 * kInchInCm;
    double const width = 0.5 * kInchInCm;
    double const angle = 90.0;
    m_writer.writePointEntity(4, a, &z, &width, &angle);
    // Without the optional pointers the groups 30, 39 and 50 are left out altogether, not written
    // as zero.
    m_writer.writePointEntity(2, b);
    m_writer.writeText(QStringLiteral("SIZE: 38"), 1, 1.5, 0.3);
    EXPECT_EQ(QStringLiteral("  0\nLINE\n  8\n11\n 10\n1\n 20\n0\n 11\n0\n 21\n-2\n"
                             "  0\nPOINT\n  8\n4\n 10\n1\n 20\n0\n 30\n-0.5\n 39\n0.5\n 50\n90\n"
                             "  0\nPOINT\n  8\n2\n 10\n0\n 20\n-2\n"
                             "  0\nTEXT\n  8\n1\n 10\n1.5\n 20\n0.3\n 40\n0.1\n  1\nSIZE: 38\n  7\nSTANDARD\n"),
              written());
}

TEST_F(DXFWriterTest, SizeTextJoinsNumberAndSpecialName)
{
    // Without Grading the number is given whatever the other flags say. With it, SizeNumbers and
    // Specials each switch on their own part, an underscore joins the two when both are on, and
    // neither leaves an empty text.
    struct Case
    {
        int flags;
        char const* expected;
    } const cases[] = {
        {0, "38"},
        {DXFOptions::SizeNumbers | DXFOptions::Specials, "38"},
        {DXFOptions::Grading | DXFOptions::SizeNumbers, "38"},
        {DXFOptions::Grading | DXFOptions::Specials, "ML"},
        {DXFOptions::Grading | DXFOptions::SizeNumbers | DXFOptions::Specials, "38_ML"},
        {DXFOptions::Grading, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        m_options.flags = c.flags;
        EXPECT_EQ(QString::fromLatin1(c.expected), m_writer.sizeText(38, specialSizeText(QStringLiteral("M L"))));
    }
    // Blanks, tabs and commas are removed wherever they stand, not only at the ends.
    EXPECT_EQ(QStringLiteral("XLtall"), specialSizeText(QStringLiteral(" X,L\ttall ,")));
}

TEST(PieceNames, PolishedToSingleBlanks)
{
    EXPECT_EQ(QStringLiteral("Front Left"), polishPieceName(QStringLiteral("  Front   Left ")));
    // A name of nothing but white space becomes empty, the case uniquePieceName then replaces by a
    // made-up name.
    EXPECT_EQ(QString(), polishPieceName(QStringLiteral(" \t ")));
}

TEST(PieceNames, EmptyNamesAreMadeUpAndRepeatedNamesNumberedWhateverTheirCase)
{
    // The set is handed to every call and remembers the names given out, so the results depend on
    // the order of the calls.
    UsedPieceNames used;
    bool created = false;
    bool numbered = false;
    EXPECT_EQ(QStringLiteral("Front"), DXFWriter::uniquePieceName(QStringLiteral("Front"), 0, used, created, numbered));
    EXPECT_FALSE(created || numbered);
    // "front" collides with "Front" because case is ignored in the comparison, yet the caller's
    // spelling is kept. Numbering starts at 2, the unnumbered name counting as the first.
    EXPECT_EQ(QStringLiteral("front 2"), DXFWriter::uniquePieceName(QStringLiteral("front"), 1, used, created, numbered));
    EXPECT_TRUE(numbered);
    EXPECT_FALSE(created);
    EXPECT_EQ(QStringLiteral("FRONT 3"), DXFWriter::uniquePieceName(QStringLiteral("FRONT"), 2, used, created, numbered));
    // The number in a made-up name is the second argument, not the next free number.
    EXPECT_EQ(QStringLiteral("Piece #5"), DXFWriter::uniquePieceName(QString(), 5, used, created, numbered));
    EXPECT_TRUE(created);

    // The first free number each time, past names that already hold one.
    UsedPieceNames taken;
    // Pairs of given and expected name. "Back 3" is free and stays; the next "Back" takes 2, the
    // one after finds 2 and 3 taken and gets 4. "back 2" collides with the generated "Back 2" and
    // is numbered as a whole, giving "back 2 2".
    char const* const inOrder[][2] = {{"Back", "Back"},     {"Back 3", "Back 3"}, {"Back", "Back 2"},
                                      {"Back", "Back 4"},   {"back 2", "back 2 2"}, {"Back", "Back 5"}};
    for (auto const& step : inOrder)
        EXPECT_EQ(QLatin1String(step[1]),
                  DXFWriter::uniquePieceName(QLatin1String(step[0]), 0, taken, created, numbered));
}

#include "ExportFixture.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/LineObject.h>

#include <memory>

using namespace ExportFixture;

namespace {

// A writer over the grading of a graded document.
class DXFWriterModelTest : public testing::Test
{
protected:
    DXFWriterModelTest()
        : m_document(threeSizes()), m_stream(&m_text, QIODevice::WriteOnly),
          m_writer(m_stream, m_options, m_document->wrappedGradingNest())
    {
        m_stream.setRealNumberPrecision(4);
    }

    // Returns only what was written since the last call, so one test can check several outputs in
    // turn.
    Block written()
    {
        m_stream.flush();
        // The writer calls under test emit bare entities, so a block's opening is put in front to
        // give the parser a block to collect them in.
        Drawing drawing = Drawing::parse(QStringLiteral("  0\nBLOCK\n  2\nX\n") + m_text);
        m_text.clear();
        return drawing.blocks.empty() ? Block() : drawing.blocks.front();
    }

    // An open curve of `count` points on the x axis, 1 cm apart, the inner ones lifted by `bulge`.
    LineObject* curve(int count, double bulge)
    {
        // The count must be at least 2: the inner points are the range between first and last,
        // which is empty for 2 and invalid below that.
        std::vector<CDbPointQOR*> points;
        for (int i = 0; i < count; ++i) {
            m_points.emplace_back(new CDbPointPAT(i, i == 0 || i == count - 1 ? 0.0 : bulge));
            points.push_back(m_points.back().get());
        }
        m_curves.emplace_back(new CurveObjectPAT(points.front(), GeoPoint2D(), points.back()));
        m_curves.back()->setInnerPoints(std::vector<CDbPointQOR*>(points.begin() + 1, points.end() - 1));
        m_lines.emplace_back(new LineObject(points.front(), points.back(), LineObject::InternalLine,
                                            m_curves.back().get()));
        // The fixture keeps ownership; the pointer is good until the test ends.
        return m_lines.back().get();
    }

    // The document stands first because the writer is built with its grading. Destruction runs in
    // reverse, so lines go before the curves they were given, and curves before their points.
    DocumentPatPtr m_document;
    QString m_text;
    DXFStream m_stream;
    DXFOptions m_options;
    DXFWriter m_writer;
    std::vector<std::unique_ptr<CDbPointQOR>> m_points;
    std::vector<std::unique_ptr<CurveObject>> m_curves;
    std::vector<std::unique_ptr<LineObject>> m_lines;
};

} // namespace

TEST_F(DXFWriterModelTest, StraightLineIsALineAndTwoTurnPointsWithRuleTextsOnlyWithRules)
{
    PiecePatPtr piece = addPiece(*m_document, QStringLiteral("Front"), 0.0);
    LineObject const* straight = piece->group()->lines().first();
    ASSERT_EQ(nullptr, straight->getCurve());

    m_writer.writeLien(11, straight);
    Block block = written();
    EXPECT_EQ(1, block.count(QStringLiteral("LINE"), 11));
    EXPECT_EQ(2, block.count(QStringLiteral("POINT"), 2));
    // With the default options each of the two turn points also carries a rule text on layer 2.
    EXPECT_EQ(QStringList({QStringLiteral("# 1"), QStringLiteral("# 2")}), block.texts(2));

    // These flags leave the rules out, so the texts must vanish while the turn points remain.
    m_options.flags = DXFOptions::Grading | DXFOptions::SizeNumbers;
    m_writer.writeLien(11, straight);
    block = written();
    EXPECT_EQ(2, block.count(QStringLiteral("POINT"), 2));
    EXPECT_TRUE(block.texts(2).isEmpty());
}

TEST_F(DXFWriterModelTest, CurvedLineDropsEverySecondInnerPointWithinTheLimitWhenReducing)
{
    // The two ends are turn points on layer 2, so the curve points on layer 3 are always the
    // vertices less two. With a bulge of 0.2 the second point, (1, 0.2), lies about 0.1 cm from
    // the straight line between (0, 0) and (2, 0.2), over the limit of 0.05, and so it is kept.
    struct Case
    {
        int points;
        bool reduce;
        double bulge;
        int vertices;
        int curvePoints;
    } const cases[] = {
        {5, true, 0.0, 3, 1},   // the 2nd and 4th points are tested and dropped
        {3, true, 0.0, 2, 0},   // the 2nd point
        {2, true, 0.0, 2, 0},   // no candidate
        {5, false, 0.0, 5, 3},  // every point written
        {5, true, 0.2, 5, 3},   // beyond the limit of 0.05 cm
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, reduce " << c.reduce << ", bulge " << c.bulge);
        m_options.setFlag(DXFOptions::ReduceCurvePoints, c.reduce);
        m_writer.writeLien(14, curve(c.points, c.bulge));
        Block const block = written();
        ASSERT_EQ(1, block.count(QStringLiteral("POLYLINE"), 14));
        EXPECT_FALSE(block.of(QStringLiteral("POLYLINE"), 14).front().has(70)) << "an open polyline";
        EXPECT_EQ(c.vertices, block.count(QStringLiteral("VERTEX"), 14));
        EXPECT_EQ(1, block.count(QStringLiteral("SEQEND"), 14));
        EXPECT_EQ(2, block.count(QStringLiteral("POINT"), 2));
        EXPECT_EQ(c.curvePoints, block.count(QStringLiteral("POINT"), 3));
    }
}

TEST_F(DXFWriterModelTest, NotchesByKind)
{
    // A square of side 4 with the notch point in the middle of its lower edge, so direction (0, 1)
    // points into the piece and (0, -1) out of it.
    std::unique_ptr<GabaritObject> square(new GabaritObject);
    std::vector<CDbPointQOR*> ring;
    for (GeoPoint2D const& corner : {GeoPoint2D(0, 0), GeoPoint2D(4, 0), GeoPoint2D(4, 4), GeoPoint2D(0, 4)}) {
        m_points.emplace_back(new CDbPointPAT(corner.x(), corner.y()));
        ring.push_back(m_points.back().get());
    }
    square->setRing(ring);
    CDbPointPAT point(2.0, 0.0);

    // A null width or angle means that group 39 or 50 must be missing. The V notch has a width in
    // place of an angle, and its depth turns negative when the direction points outwards. For the
    // user notch the depth is 0.8, the length of the direction, when the second value is 1.0, but
    // 0.3, the first value, when the second is almost zero.
    struct Case
    {
        int code;
        GeoPoint2D direction;
        double value1;
        double value2;
        char const* z;
        char const* width;
        char const* angle;
    } const cases[] = {
        {PointFeature::SingleNotch, GeoPoint2D(0, 0), 0, 0, "0.5", nullptr, "0"},
        {PointFeature::DoubleNotch, GeoPoint2D(0, 1), 0, 0, "0.5", nullptr, "90"},
        {PointFeature::VNotch, GeoPoint2D(0, 1), 0, 0, "0.5", "0.5", nullptr},
        {PointFeature::VNotch, GeoPoint2D(0, -1), 0, 0, "-0.5", "0.5", nullptr},
        {PointFeature::UserNotch, GeoPoint2D(0, 0.8), 0.3, 1.0, "0.8", nullptr, "90"},
        {PointFeature::UserNotch, GeoPoint2D(0, 0.8), 0.3, 0.000001, "0.3", nullptr, "90"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " direction " << c.direction);
        point.setFeatureCode(c.code);
        // As a float 0.8 is about 0.80000001; the six decimals written round that back to 0.8.
        point.setNotchDirection(float(c.direction.x()), float(c.direction.y()));
        point.setNotchValues(c.value1, c.value2);
        m_writer.writeNotch(&point, square.get());
        std::vector<Entity> const notches = written().of(QStringLiteral("POINT"), 4);
        ASSERT_EQ(1u, notches.size());
        EXPECT_EQ(QLatin1String(c.z), notches[0].value(30));
        EXPECT_EQ(c.width != nullptr, notches[0].has(39));
        if (c.width) {
            EXPECT_EQ(QLatin1String(c.width), notches[0].value(39));
        }
        EXPECT_EQ(c.angle != nullptr, notches[0].has(50));
        if (c.angle) {
            EXPECT_EQ(QLatin1String(c.angle), notches[0].value(50));
        }
    }
    // Direction and values are still those of the last case, which did write a notch, so the code
    // alone must be what suppresses the output.
    for (int code : {int(PointFeature::NoFeature), int(PointFeature::PunchHole), 7}) {
        point.setFeatureCode(code);
        m_writer.writeNotch(&point, square.get());
        EXPECT_TRUE(written().entities.empty()) << code;
    }
}

TEST_F(DXFWriterModelTest, SizeTextLooksUpTheSpecialNameBySizeNumber)
{
    m_document = document({{36, QStringLiteral("X S")}, {38, QStringLiteral("M,L")}}, 38);
    // A writer of its own is needed, because m_writer was built with the grading of the document
    // just replaced.
    DXFWriter writer(m_stream, m_options, m_document->wrappedGradingNest());
    m_options.flags = DXFOptions::Grading | DXFOptions::SizeNumbers | DXFOptions::Specials;
    EXPECT_EQ(QStringLiteral("36_XS"), writer.getSizeText(36));
    EXPECT_EQ(QStringLiteral("38_ML"), writer.getSizeText(38));
    // The number and the underscore are kept even though the lookup finds no special name.
    EXPECT_EQ(QStringLiteral("42_"), writer.getSizeText(42)) << "a number no size has";
    EXPECT_EQ(QString(), getSpecialText(nullptr, 38));
}

TEST_F(DXFWriterModelTest, RuleOfAPointFromItsOwnTableOrItsGrading)
{
    GradationData const* grading = m_document->wrappedGradingNest();
    CDbPointPAT point(1.0, 2.0);
    // One entry per size. The base size's entry of (5, 5) must be ignored and come out as zero,
    // while the others are scaled from centimetres to millimetres: (1, 0.5) becomes (10, 5).
    point.setGrading({GeoPoint2D(-1, -2), GeoPoint2D(5, 5), GeoPoint2D(1, 0.5)});
    RuleItem rule = RuleItem::create(&point, grading, true);
    ASSERT_EQ(3, rule.deltas.size());
    EXPECT_EQ(GeoPoint2D(-10, -20), rule.deltas[0]);
    EXPECT_EQ(GeoPoint2D(0, 0), rule.deltas[1]) << "the base size";
    EXPECT_EQ(GeoPoint2D(10, 5), rule.deltas[2]);

    IrregularGradationData table(3);
    // Only the first size is set. The point still has its own grading of (1, 0.5) for the third,
    // so the zero expected there shows that the table replaces that grading entirely. With the
    // last argument false the result is in inches, so kInchInCm becomes 1.
    table.setGradation(t_0_Based(0), GeoPoint2D(kInchInCm, 0));
    point.setIrregularGradation(&table);
    rule = RuleItem::create(&point, grading, false);
    EXPECT_EQ(GeoPoint2D(1, 0), rule.deltas[0]);
    EXPECT_EQ(GeoPoint2D(0, 0), rule.deltas[2]);

    // Without a grading there are no sizes to go through, so the deltas are empty even though the
    // point has a table.
    EXPECT_TRUE(RuleItem::create(&point, nullptr, true).deltas.isEmpty());
}
