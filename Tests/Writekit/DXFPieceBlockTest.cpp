// The blocks of pieces: what exportPiece and writeBlock write for the pieces of a document.
#include "ExportFixture.h"

#include <DXFWriter.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorCore/PubClass.h>
#include <Shapebase/DocumentReport.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace QorSystem;
using namespace ExportFixture;

namespace {

// The flags and the counter are passed to exportPiece by reference and carry over from piece to
// piece, so they describe the whole run and not the last piece.
struct Written
{
    std::vector<Block> blocks;
    bool namesCreated = false;
    bool namesNumbered = false;
    int lastBlock = 0;
};

// Writes the pieces one after another into a string and parses that text again, so the tests check
// what a reader of the drawing would get.
Written writeBlocks(DocumentPat const& document, DXFOptions const& options)
{
    QString text;
    DXFStream stream(&text, QIODevice::WriteOnly);
    // Coordinates carry 4 decimals here, which is why several checks allow a difference of 1e-4 or
    // 1e-3.
    stream.setRealNumberPrecision(4);
    DXFWriter writer(stream, options, document.wrappedGradingNest());
    Written written;
    // Shared by the whole run: a repeated name can be noticed only if the names of earlier pieces
    // are still known.
    UsedPieceNames used;
    for (PiecePatPtr const& piece : document.stylePieces(2))
        writer.exportPiece(document, piece, written.lastBlock, GeoPoint2D(), written.namesCreated,
                           written.namesNumbered, used);
    // QTextStream buffers its output, so without the flush the string could lack the end of the
    // text when it is parsed.
    stream.flush();
    written.blocks = Drawing::parse(text).blocks;
    return written;
}

DXFOptions withFlags(int flags)
{
    DXFOptions options;
    options.flags = flags;
    return options;
}

// Draws the sizes apart, one block for each, with the sizes named by their numbers.
int const kPerSize = DXFOptions::Grading | DXFOptions::SizeNumbers;

// Outline points on layer 1 in the order they were written; group codes 10 and 20 hold x and y.
std::vector<GeoPoint2D> vertices(Block const& block)
{
    std::vector<GeoPoint2D> found;
    for (Entity const& vertex : block.of(QStringLiteral("VERTEX"), 1))
        found.emplace_back(vertex.number(10), vertex.number(20));
    return found;
}

} // namespace

TEST(DXFPieceBlocks, EveryKindOfObjectGoesToItsLayer)
{
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0.0);
    Written const written = writeBlocks(*document, DXFOptions());
    // The default options draw only the base size, so one piece gives one block.
    ASSERT_EQ(1u, written.blocks.size());
    Block const& block = written.blocks[0];
    EXPECT_EQ(QStringLiteral("1"), block.name);

    EXPECT_EQ(1, block.count(QStringLiteral("POLYLINE"), 1));
    EXPECT_EQ(9, block.count(QStringLiteral("VERTEX"), 1));
    // Six corners, two ends for each of the two inner lines, and the hole: 11 points. Together
    // with the 4 curve points on layer 3 they account for the 15 rule texts counted below.
    EXPECT_EQ(6 + 2 + 2 + 1, block.count(QStringLiteral("POINT"), 2)) << "corners, line ends, punch hole";
    EXPECT_EQ(3 + 1, block.count(QStringLiteral("POINT"), 3)) << "inner points of the contour and the line";
    EXPECT_EQ(2, block.count(QStringLiteral("POINT"), 4));
    EXPECT_EQ(1, block.count(QStringLiteral("POINT"), 13));
    EXPECT_EQ(0, block.count(QStringLiteral("POINT"), 8));
    EXPECT_EQ(1, block.count(QStringLiteral("LINE"), 11));
    EXPECT_EQ(1, block.count(QStringLiteral("POLYLINE"), 11));
    EXPECT_EQ(1, block.count(QStringLiteral("LINE"), 7));
    EXPECT_EQ(0, block.count(QStringLiteral("LINE"), 5));
    EXPECT_EQ(15, block.texts(2).size() + block.texts(3).size()) << "a rule text per turn and curve point";
    for (QString const& rule : block.texts(2) + block.texts(3))
        EXPECT_TRUE(rule.startsWith(QStringLiteral("# "))) << rule.toStdString();

    QStringList const texts = block.texts(1);
    // Seven texts describe the block, with the size last at index 6. The two lines of the piece's
    // own text follow them, so their indices start at 7.
    ASSERT_EQ(9, texts.size());
    EXPECT_EQ(QStringLiteral("PIECE NAME: Front"), texts[0]);
    EXPECT_EQ(QStringLiteral("SIZE: 38"), texts[6]);
    EXPECT_EQ(QStringLiteral("Label"), texts[7]);
    EXPECT_EQ(QStringLiteral("Second"), texts[8]);
}

TEST(DXFPieceBlocks, BlockTextsFromThePieceInformation)
{
    struct Case
    {
        // Moves the pattern number from the start of the annotation to the start of the piece
        // name; it must not appear in both.
        bool numberWithName;
        bool paired;
        char const* name;
        char const* annotation;
        // The two numbers depend on paired: a quantity of 2 is written as 2,0 for an unpaired
        // piece and as 2,2 for a paired one.
        char const* quantity;
    } const cases[] = {
        {false, false, "PIECE NAME: Front Left", "ANNOTATION: 12 Lined Wool F1 R7", "QUANTITY: 2,0"},
        {true, true, "PIECE NAME: 12 Front Left", "ANNOTATION: Lined Wool F1 R7", "QUANTITY: 2,2"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentPatPtr document = threeSizes();
        // The extra spaces must be trimmed and reduced to one between the words. The category text
        // is made from the same tidied name in capitals.
        CDbPieceInfo* info = addRectangle(*document, QStringLiteral("  Front   Left "), 0.0, 10.0)->group()->pieceInfo();
        info->patternNumber = QStringLiteral("12");
        info->description = QStringLiteral("Lined");
        info->fabric = QStringLiteral("Wool");
        info->pieceCode = QStringLiteral("F1");
        info->referenceCode = QStringLiteral("R7");
        info->quantity = 2;
        info->paired = c.paired;
        DXFOptions options;
        options.setFlag(DXFOptions::PatternNumberWithPieceName, c.numberWithName);
        Written const written = writeBlocks(*document, options);
        QStringList const texts = written.blocks.at(0).texts(1);
        ASSERT_EQ(7, texts.size());
        EXPECT_EQ(QLatin1String(c.name), texts[0]);
        EXPECT_EQ(QLatin1String(c.annotation), texts[1]);
        EXPECT_EQ(QStringLiteral("CATEGORY: FRONT LEFT"), texts[2]);
        EXPECT_EQ(QStringLiteral("FABRIC: Wool"), texts[3]);
        EXPECT_EQ(QStringLiteral("DESCRIPTION: Lined"), texts[4]);
        EXPECT_EQ(QLatin1String(c.quantity), texts[5]);

        std::vector<Entity> const placed = written.blocks[0].of(QStringLiteral("TEXT"), 1);
        // Texts start 0.3 inside the left edge. The rectangle's top is at y = 4, so the first line
        // stands at 3.7 and the second, 0.3 lower, at 3.4.
        EXPECT_DOUBLE_EQ(0.3, placed[0].number(10));
        EXPECT_DOUBLE_EQ(4.0 - 0.3, placed[0].number(20));
        EXPECT_DOUBLE_EQ(4.0 - 0.6, placed[1].number(20));
    }
}

TEST(DXFPieceBlocks, UnnamedPiecesAreNamedByTheBlockNumberBeforeThem)
{
    // Five sizes rather than three, so that the block number and the number of the piece drift
    // apart clearly once the sizes are drawn apart.
    DocumentPatPtr document = ExportFixture::document({{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")},
                                        {4, QStringLiteral("D")}, {5, QStringLiteral("E")}},
                                       3);
    for (int i = 0; i < 3; ++i)
        addRectangle(*document, QString(), 20.0 * i, 10.0);

    Written one = writeBlocks(*document, DXFOptions());
    ASSERT_EQ(3u, one.blocks.size());
    // With one block per piece the number before a piece is 0, 1 and 2, so the created names start
    // at Piece #0 while the block names start at 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringLiteral("PIECE NAME: Piece #%1").arg(i), one.blocks[i].texts(1).value(0));
    EXPECT_TRUE(one.namesCreated);
    EXPECT_FALSE(one.namesNumbered);

    Written perSize = writeBlocks(*document, withFlags(kPerSize));
    ASSERT_EQ(15u, perSize.blocks.size());
    EXPECT_EQ(15, perSize.lastBlock);
    // Three pieces in five sizes make 15 blocks. The first piece takes blocks 1 to 5, so the
    // second is named Piece #5, and its first size is block 6 at index 5.
    EXPECT_EQ(QStringLiteral("PIECE NAME: Piece #5"), perSize.blocks[5].texts(1).value(0));
    EXPECT_EQ(QStringLiteral("SIZE: 1"), perSize.blocks[5].texts(1).value(6));
    EXPECT_EQ(QStringLiteral("6"), perSize.blocks[5].name);
}

TEST(DXFPieceBlocks, SizesDrawnApartGiveABlockPerSizeWithItsOwnGrainLineAndTheFirstSizesReference)
{
    DocumentPatPtr document = threeSizes();
    addRectangle(*document, QStringLiteral("Back"), 0.0, 10.0);
    Written const written = writeBlocks(*document, withFlags(kPerSize));
    ASSERT_EQ(3u, written.blocks.size());

    // The grain line is on layer 7. The one from the first size is what the reference line on
    // layer 5 must repeat in the blocks of the other sizes as well.
    std::vector<Entity> const firstGrain = written.blocks[0].of(QStringLiteral("LINE"), 7);
    ASSERT_EQ(1u, firstGrain.size());
    char const* const sizes[] = {"SIZE: 36", "SIZE: 38", "SIZE: 40"};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        Block const& block = written.blocks[size_t(s)];
        EXPECT_EQ(QLatin1String(sizes[s]), block.texts(1).value(6));
        EXPECT_TRUE(block.texts(2).isEmpty()) << "no rule texts";
        // deltaOf gives the movement of the point at (10, 4) for size s against size 1, the base.
        // For the base size itself the corner has to stay at (10, 4).
        GeoPoint2D const corner = GeoPoint2D(10, 4) + deltaOf(10, 4, s, 1);
        EXPECT_EQ(corner, vertices(block).at(2));

        std::vector<Entity> const grain = block.of(QStringLiteral("LINE"), 7);
        std::vector<Entity> const reference = block.of(QStringLiteral("LINE"), 5);
        ASSERT_EQ(1u, grain.size());
        ASSERT_EQ(1u, reference.size());
        GeoPoint2D const origin = deltaOf(0, 0, s, 1);
        // The grain line starts a quarter of the way across the graded piece. The left edge is at
        // the movement of (0, 0) and the right edge at 10 plus its own movement, and a quarter of
        // the width between them gives 2.5 plus the two terms here.
        EXPECT_NEAR(2.5 + origin.x() + 0.25 * (deltaOf(10, 0, s, 1).x() - origin.x()), grain[0].number(10), 1e-4);
        // Codes 10 and 20 are the start of the line, 11 and 21 its end.
        for (int code : {10, 11, 20, 21})
            EXPECT_EQ(firstGrain[0].value(code), reference[0].value(code));
    }
}

TEST(DXFPieceBlocks, ReducingTheBoundaryKeepsCornersAndStopsAtTheStart)
{
    // A ring whose first point lies inside the bottom curve, which runs from the last
    // corner across the start of the ring: (4, 0) and (7, 0) are the curve's inner points.
    DocumentPatPtr document = threeSizes();
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Yoke"), true);
    boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
    QorContourPtr outline(new QorContour);
    std::vector<QorPointPtr> points;
    for (GeoPoint2D const& p : {GeoPoint2D(4, 0), GeoPoint2D(7, 0), GeoPoint2D(10, 0), GeoPoint2D(10, 5),
                                GeoPoint2D(0, 5), GeoPoint2D(0, 0)}) {
        points.emplace_back(new QorPoint(p.x(), p.y(), QorPoint::PlainPoint));
        outline->addPoint(points.back());
    }
    // Runs from (0, 0) to (10, 0) and passes over the start of the ring, so the points at indices
    // 0 and 1 lie inside it.
    outline->addCurve(QorCurvePtr(new QorCurve(points[5], points[2])));
    editor->addContour(outline);
    document->updatePiece(piece, true);
    GabaritObject* contour = piece->group()->getFirstGabarit();
    // Guards the set-up: if the ring's first point were no inner point of the curve, the rest
    // would not test the case across the start.
    ASSERT_TRUE(contour->isIntermediateInGabaritCurve(contour->points()[0]));
    CDbPointQOR* dropped = contour->points()[1];
    // The notch and the marker sit on the point that will be left out. They have to vanish with
    // it, or a notch would stand where the outline has no point.
    dropped->setFeatureCode(PointFeature::SingleNotch);
    dropped->setMarker(true);
    piece->group()->setSeam(true); // the seam pass writes notches too

    DXFOptions options;
    options.setFlag(DXFOptions::ReduceCurvePoints, true);
    Written const reduced = writeBlocks(*document, options);
    ASSERT_EQ(1u, reduced.blocks.size());
    Block const& block = reduced.blocks[0];
    std::vector<GeoPoint2D> const written = vertices(block);
    // The ring is written in the opposite direction from its first point. (7, 0) lies on the
    // straight line between its neighbours and is dropped; (4, 0) would be just as needless but
    // stays, because the reduction stops at the start of the ring.
    std::vector<GeoPoint2D> const expected = {GeoPoint2D(4, 0), GeoPoint2D(0, 0), GeoPoint2D(0, 5),
                                              GeoPoint2D(10, 5), GeoPoint2D(10, 0)};
    ASSERT_EQ(expected.size(), written.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i], written[i]) << i;
    EXPECT_EQ(1, block.count(QStringLiteral("POINT"), 3)) << "only the kept inner point";
    EXPECT_EQ(0, block.count(QStringLiteral("POINT"), 9));
    EXPECT_EQ(0, block.count(QStringLiteral("POINT"), 4));

    // With a limit of 0 no deviation is allowed. After the move, the line from (4, -1) to (10, 0)
    // passes x = 7 at y = -0.5, half a unit away from the point at (7, -1), so the point must stay
    // and all six are written.
    options.curveLimit = 0.0;
    contour->points()[0]->setPosition(GeoPoint2D(4, -1));
    dropped->setPosition(GeoPoint2D(7, -1));
    EXPECT_EQ(6u, vertices(writeBlocks(*document, options).blocks.at(0)).size()) << "beyond the limit";
}

TEST(DXFPieceBlocks, SeamLinesOnlyWithTheirFlagAndNotchesOnce)
{
    DocumentPatPtr document = threeSizes();
    PiecePatPtr piece = addPiece(*document, QStringLiteral("Front"), 0.0);
    CDbGroupObject* group = piece->group();
    GabaritObject* contour = group->getFirstGabarit();
    CDbPointQOR* a = group->groupAddVector(new CDbPointPAT(1, 1));
    CDbPointQOR* b = group->groupAddVector(new CDbPointPAT(9, 1));
    // Ties the line from (1, 1) to (9, 1) to the contour as its seam line, so that the same line
    // must not be written as an internal line as well.
    contour->addSewing(new Sewing(group->addLine(new LineObject(a, b, LineObject::SewingLine)), 1.0));
    // Makes the export go over the contour for the seam too, which is the pass that could write
    // the notches a second time.
    group->setSeam(true);

    for (bool sewing : {false, true}) {
        SCOPED_TRACE(sewing);
        DXFOptions options;
        options.setFlag(DXFOptions::SewingLines, sewing);
        Block const block = writeBlocks(*document, options).blocks.at(0);
        EXPECT_EQ(sewing ? 1 : 0, block.count(QStringLiteral("LINE"), 14));
        EXPECT_EQ(1, block.count(QStringLiteral("LINE"), 11)) << "a sewing line is no internal line";
        // Two notches with and without the flag: the seam pass adds none to those of the outline.
        EXPECT_EQ(2, block.count(QStringLiteral("POINT"), 4));
    }
    // The seam is worked out during the export, so this would change if that were done on the
    // document's own piece.
    EXPECT_EQ(0, group->getSewingState()) << "the document's piece is not changed";
}

TEST(DXFPieceBlocks, PieceTextLinesStandOneAndAThirdLettersApart)
{
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QStringLiteral("Front"), 0.0);
    DXFOptions options;
    // Positions are stored in centimetres and drawn in millimetres, hence the factor 10 in the
    // checks.
    options.unit = DXFOptions::Millimeter;
    std::vector<Entity> const texts = writeBlocks(*document, options).blocks.at(0).of(QStringLiteral("TEXT"), 1);
    ASSERT_EQ(9u, texts.size());
    double const h = 0.35;
    EXPECT_NEAR(10.0, texts[7].number(10), 1e-9) << "x of the text, in millimetres";
    // One line step is 2.6 times the letter height of 0.35, that is 0.91, or 9.1 in the drawing.
    // Index 7 is the upper line, so the difference is positive.
    EXPECT_NEAR(2.6 * h * 10.0, texts[7].number(20) - texts[8].number(20), 1e-3);
}

// Unnamed pieces, sizes drawn apart and an offset are combined because each of them makes the
// written piece differ from the stored one. None of the created names or moved points may find its
// way back into the document.
TEST(DXFPieceBlocks, TheDocumentIsNotChanged)
{
    DocumentPatPtr document = threeSizes();
    addPiece(*document, QString(), 0.0);
    addPiece(*document, QString(), 20.0);
    // A text dump of the whole document, so a change in an object the test does not think of is
    // found as well.
    QString const before = DocumentReport::dump(*document);
    QString text;
    DXFStream stream(&text, QIODevice::WriteOnly);
    DXFOptions const options = withFlags(kPerSize);
    DXFWriter writer(stream, options, document->wrappedGradingNest());
    int number = 0;
    bool created = false, numbered = false;
    UsedPieceNames used;
    for (PiecePatPtr const& piece : document->stylePieces(2))
        writer.exportPiece(*document, piece, number, GeoPoint2D(-3, 7), created, numbered, used);
    EXPECT_EQ(before, DocumentReport::dump(*document));
}

TEST(DXFPieceBlocks, SewLinesOfTheEditorAreTheContoursSeamLines)
{
    DocumentPatPtr document = threeSizes();
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Yoke"), true);
    boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
    QorContourPtr outline(new QorContour);
    QorContourPtr sew(new QorContour);
    for (GeoPoint2D const& p : {GeoPoint2D(0, 0), GeoPoint2D(10, 0), GeoPoint2D(10, 5), GeoPoint2D(0, 5)}) {
        outline->addPoint(QorPointPtr(new QorPoint(p.x(), p.y(), QorPoint::PlainPoint)));
        // Moves each corner by 1 towards the inside: (0, 0) becomes (1, 1) and (10, 5) becomes (9,
        // 4).
        sew->addPoint(QorPointPtr(new QorPoint(p.x() + (p.x() > 0 ? -1 : 1), p.y() + (p.y() > 0 ? -1 : 1),
                                               QorPoint::PlainPoint)));
    }
    // Both are results of addContourAndSewing; only sewn is checked, to be sure the sew line was
    // accepted.
    bool sewn = false, closed = false;
    editor->addContourAndSewing(outline, {sew}, sewn, closed);
    document->updatePiece(piece, true);
    ASSERT_TRUE(sewn);
    // The chain has four points and is not closed, so it makes three lines. The side from (1, 4)
    // back to (1, 1) is left without one.
    EXPECT_EQ(3u, piece->group()->getFirstGabarit()->sewings().size()) << "one sewing per line of the open chain";

    DXFOptions options;
    options.setFlag(DXFOptions::SewingLines, true);
    Block const block = writeBlocks(*document, options).blocks.at(0);
    EXPECT_EQ(3, block.count(QStringLiteral("LINE"), 14));
    // The seam lines must show up on layer 14 alone and not among the internal lines.
    EXPECT_EQ(0, block.count(QStringLiteral("LINE"), 11));
}

namespace {
// The blocks of the document's pattern pieces written with an offset, in the stream's 6 decimals.
std::vector<Block> blocksMovedBy(DocumentPat const& document, DXFOptions const& options, GeoPoint2D const& offset)
{
    QString text;
    DXFStream stream(&text, QIODevice::WriteOnly);
    // The writer works on a stream whose precision is left alone, unlike in writeBlocks, so that
    // the moved and unmoved positions can be compared to 1e-9.
    DXFWriter writer(stream, options, document.wrappedGradingNest());
    int number = 0;
    bool created = false, numbered = false;
    UsedPieceNames used;
    for (PiecePatPtr const& piece : document.stylePieces(2))
        writer.exportPiece(document, piece, number, offset, created, numbered, used);
    stream.flush();
    return Drawing::parse(text).blocks;
}
} // namespace

// A piece with nothing to build is written without a working copy: every position it writes
// (outline, points, rule texts, lines, block and piece texts, grain line) is moved by the offset,
// every other value is kept, and the document is not changed.
TEST(DXFPieceBlocks, APieceWrittenAsItStandsIsMovedByTheOffset)
{
    DocumentPatPtr document = threeSizes();
    PiecePatPtr piece = addPiece(*document, QStringLiteral("Front"), 0.0);
    // The V notches are turned into single notches first, so that the piece has nothing left to
    // build and the check of writesInPlace() below holds.
    for (CDbPointQOR* point : piece->group()->vectors())
        if (point->featureCode() == PointFeature::VNotch)
            point->setFeatureCode(PointFeature::SingleNotch);
    DXFOptions options; // a grade rule table: the base size alone is drawn
    QString unused;
    DXFStream stream(&unused, QIODevice::WriteOnly);
    // Makes sure the way of writing meant here is really taken; with a working copy the
    // comparisons could pass without testing it.
    ASSERT_TRUE(DXFWriter(stream, options, document->wrappedGradingNest()).writesInPlace(*piece->group()));
    // Reducing the curve points is switched on too, so the choice of points to drop is covered: it
    // must be the same with and without an offset, or the entity counts would differ.
    options.setFlag(DXFOptions::ReduceCurvePoints, true);
    options.curveLimit = 0.5;

    QString const before = DocumentReport::dump(*document);
    // The two parts differ in size and sign, so that swapped axes or an offset applied to one axis
    // only cannot go unnoticed. Neither may be 0, because a shift of 0 marks a value that has to
    // stay unchanged.
    GeoPoint2D const offset(-3.0, 7.25);
    std::vector<Block> const still = blocksMovedBy(*document, options, GeoPoint2D());
    std::vector<Block> const moved = blocksMovedBy(*document, options, offset);
    EXPECT_EQ(before, DocumentReport::dump(*document));

    ASSERT_EQ(1u, still.size());
    ASSERT_EQ(1u, moved.size());
    std::vector<Entity> const& a = still[0].entities;
    std::vector<Entity> const& b = moved[0].entities;
    ASSERT_EQ(a.size(), b.size());
    int positions = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].type, b[i].type) << i;
        ASSERT_EQ(a[i].groups.size(), b[i].groups.size()) << i;
        bool const block = a[i].type == QStringLiteral("BLOCK"); // the block's base point stays at 0
        for (std::size_t g = 0; g < a[i].groups.size(); ++g) {
            int const code = a[i].groups[g].first;
            // Codes 10 and 11 hold x values, 20 and 21 y values. Heights, layers, names and the
            // other groups get a shift of 0 and are compared exactly as written.
            double const shift = block ? 0.0 : code == 10 || code == 11 ? offset.x() : code == 20 || code == 21 ? offset.y() : 0.0;
            if (shift != 0.0) {
                ++positions;
                EXPECT_NEAR(a[i].groups[g].second.toDouble() + shift, b[i].groups[g].second.toDouble(), 1e-9)
                    << a[i].type.toStdString() << " layer " << a[i].layer() << " code " << code;
            } else {
                EXPECT_EQ(a[i].groups[g].second, b[i].groups[g].second) << a[i].type.toStdString() << " code " << code;
            }
        }
    }
    // Guards against a loop that compared next to nothing, for instance because the blocks came
    // out almost empty.
    EXPECT_GT(positions, 60);

    // The outline's corners where the document has them, moved.
    std::vector<GeoPoint2D> const outline = vertices(moved[0]);
    // Looked up anywhere in the ring, because the direction and the start of the written outline
    // do not matter here.
    for (GeoPoint2D const& corner : {GeoPoint2D(0, 0), GeoPoint2D(10, 0), GeoPoint2D(10, 5), GeoPoint2D(0, 5)}) {
        GeoPoint2D const expected = corner + offset;
        EXPECT_TRUE(std::any_of(outline.begin(), outline.end(),
                                [&](GeoPoint2D const& v) { return v.distance(expected) < 1e-9; }))
            << expected.x() << " " << expected.y();
    }
    // The grain line across the middle half of the piece (10 wide, 0 to 6 high with its curve).
    std::vector<Entity> const grain = moved[0].of(QStringLiteral("LINE"), 7);
    ASSERT_EQ(1u, grain.size());
    // A quarter and three quarters of the width of 10 give 2.5 and 7.5, and half the height of 6
    // gives 3, before the offset is added.
    EXPECT_NEAR(2.5 + offset.x(), grain[0].number(10), 1e-9);
    EXPECT_NEAR(7.5 + offset.x(), grain[0].number(11), 1e-9);
    EXPECT_NEAR(3.0 + offset.y(), grain[0].number(20), 1e-9);
}
