/*
 * Exercises the undoable commands that draw rectangles, ellipses, polygon vertices and segments in
 * a pattern document. Each command comes from a static create function that checks its input and
 * returns null when there is nothing to do. The document changes when the command is pushed onto
 * its undo stack, and undo brings the earlier pieces back. Since a command may put another piece
 * object in place of the old one, the tests read doc->pieces() again after a push or an undo.
 */
#include <Shapeview/AddPolygonVertexCommand.h>
#include <Shapeview/AddSegmentCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/CreateEllipseCommand.h>
#include <Shapeview/CreateRectCommand.h>
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/ViewFilter.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>

using namespace QorSystem;

namespace {

class ShapeCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder is a single instance shared by all tests, so counts from an earlier test
        // would otherwise carry over.
        CommandRecorder::instance()->clear();
        doc = boost::make_shared<DocumentPat>();
    }

    // The square reaches from (x, y) to (x + 10, y + 10).
    PiecePatPtr addSquare(double x, double y) { return Testing::addSquare(*doc, x, y, 10.0); }

    // Corner points of the piece's first contour. The piece must have one, as the result of
    // getFirstGabarit() is used unchecked.
    static std::vector<GeoPoint2D> outline(PiecePatPtr const& piece)
    {
        return piece->group()->getFirstGabarit()->polygon();
    }

    DocumentPatPtr doc;
};

TEST_F(ShapeCommandsTest, RectangleIsANewClosedPieceUntilUndone)
{
    // The rectangle takes its two x values first and then its two y values, so 0, 0, 0, 5 is 0
    // wide and 5 high.
    EXPECT_EQ(nullptr, CreateRectCommand::create(doc, GeoRectangle(0, 0, 0, 5), false)) << "no width";
    EXPECT_EQ(nullptr, CreateRectCommand::create(DocumentPatPtr(), GeoRectangle(0, 4, 0, 2), false));
    CreateRectCommand* command = CreateRectCommand::create(doc, GeoRectangle(1, 4, 2, 3), true);
    ASSERT_NE(nullptr, command);
    EXPECT_TRUE(doc->pieces().isEmpty()) << "nothing changes before the push";
    doc->undoStack()->push(command);
    ASSERT_EQ(1, doc->pieces().size());
    // The stack owns the command from the push on, but the pointer stays usable while the command
    // is on the stack.
    PiecePatPtr piece = command->modifiedPiece();
    EXPECT_EQ(doc->pieces()[0], piece);
    EXPECT_EQ(PiecePat::kPatternStyle, piece->styleKind());
    std::vector<GeoPoint2D> corners = outline(piece);
    ASSERT_EQ(4u, corners.size());
    EXPECT_EQ(GeoPoint2D(1, 2), corners[0]);
    // Index 2 is the corner opposite index 0, so these two checks fix the whole rectangle.
    EXPECT_EQ(GeoPoint2D(4, 3), corners[2]);
    doc->undoStack()->undo();
    EXPECT_TRUE(doc->pieces().isEmpty());
}

TEST_F(ShapeCommandsTest, InternalLinesSkipEmptyAndRepeatedPieces)
{
    PiecePatPtr first = addSquare(0, 0);
    PiecePatPtr second = addSquare(20, 0);
    PiecePatPtr outside = PiecePat::convert(new CDbGroupObjectPAT, nullptr);
    boost::shared_ptr<Selection> pick = PatternSelection::pickAt(doc, GeoPoint2D(5, 5), 0.5);
    // Of the five entries only two distinct pieces are usable: one is null, one is a repeat and
    // one does not belong to the document.
    QListEx<PiecePatPtr> pieces{PiecePatPtr(), first, first, outside, second};

    // The pick at (5, 5) is the starting corner: a width of -2 and a height of 1 cover x from 3 to
    // 5 and y from 5 to 6. Both pieces get these same coordinates, even though the second square
    // begins at x = 20.
    CreateRectCommand* command = CreateRectCommand::createAsInternalLines(doc, pieces, pick, -2, 1, false);
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    ASSERT_EQ(2, doc->pieces().size());
    for (PiecePatPtr const& piece : doc->pieces()) {
        QList<LineObject*> lines = piece->group()->lines();
        // Four lines and not eight: the piece listed twice is drawn into once.
        ASSERT_EQ(4, lines.size());
        GeoRectangle bounds;
        // The four lines form a ring, so their start points alone cover all the corners.
        for (LineObject* line : lines)
            bounds.include(line->getV1()->position());
        EXPECT_EQ(GeoPoint2D(3, 5), bounds.leftTop()) << "a negative width goes left";
        EXPECT_EQ(GeoPoint2D(5, 6), bounds.rightBottom());
    }
    doc->undoStack()->undo();
    // Undo has to bring back the very same piece objects, not equal copies.
    EXPECT_EQ(first, doc->pieces()[0]);
    EXPECT_EQ(second, doc->pieces()[1]);
    EXPECT_TRUE(first->group()->lines().isEmpty());

    // Nothing usable in the list: the picked piece takes the lines.
    command = CreateRectCommand::createAsInternalLines(doc, {PiecePatPtr()}, pick, 2, 1, false);
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    // The pick lies inside the first square, so that piece gets the lines and the second stays
    // empty.
    EXPECT_EQ(4, doc->pieces()[0]->group()->lines().size());
    EXPECT_TRUE(doc->pieces()[1]->group()->lines().isEmpty());

    boost::shared_ptr<Selection> nothing = PatternSelection::pickAt(doc, GeoPoint2D(50, 50), 0.5);
    EXPECT_EQ(nullptr, CreateRectCommand::createAsInternalLines(doc, {}, nothing, 2, 1, false));
    boost::shared_ptr<Selection> noPick;
    // A pick is required even when the list names a usable piece, because it supplies the
    // position.
    EXPECT_EQ(nullptr, CreateRectCommand::createAsInternalLines(doc, {first}, noPick, 2, 1, false));
    EXPECT_EQ(nullptr, CreateRectCommand::createAsInternalLines(doc, {first}, pick, 2, 0, false));
}

TEST_F(ShapeCommandsTest, EllipsePointsLieOnTheTurnedEllipse)
{
    GeoPoint2D centre(10, 5);
    CreateEllipseCommand* command = CreateEllipseCommand::create(doc, centre, 4, 2, 30, false, false);
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    std::vector<GeoPoint2D> points = outline(doc->pieces()[0]);
    // Each quarter contributes its inner points and one point where it meets the next quarter.
    ASSERT_EQ(size_t(4 * (CreateEllipseCommand::kInnerPointsPerQuarter + 1)), points.size());
    for (GeoPoint2D const& p : points) {
        // Turning the point back by 30 degrees and moving the centre to the origin leaves an
        // upright ellipse, for which (x/4)^2 + (y/2)^2 = 1 holds.
        GeoPoint2D local = p.rotated(-30, centre) - centre;
        EXPECT_NEAR(1.0, std::pow(local.x() / 4, 2) + std::pow(local.y() / 2, 2), 1e-9);
    }
    EXPECT_EQ(4, doc->pieces()[0]->group()->getFirstGabarit()->curves().size());

    EXPECT_EQ(nullptr, CreateEllipseCommand::create(doc, centre, 0, 2, 0, false, false));
    EXPECT_EQ(nullptr, CreateEllipseCommand::create(doc, GeoPoint2D(-50, -50), 1, 1, 0, false, true))
        << "no piece for internal segments";
}

TEST_F(ShapeCommandsTest, EllipseInternalSegmentsGoToTheSelectedPieces)
{
    PiecePatPtr first = addSquare(0, 0);
    PiecePatPtr second = addSquare(20, 0);
    // The selected piece is deliberately not the one under the centre (5, 5), so the test shows
    // that the selection decides.
    PatternSelection::setGroupSelection(second, true, false);
    CreateEllipseCommand* command = CreateEllipseCommand::create(doc, GeoPoint2D(5, 5), 1, 1, 0, false, true);
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    EXPECT_TRUE(doc->pieces()[0]->group()->lines().isEmpty()) << "the piece under the centre is not selected";
    EXPECT_EQ(4, doc->pieces()[1]->group()->lines().size());
}

TEST_F(ShapeCommandsTest, PolygonVerticesFollowThePieceReference)
{
    PiecePatPtr piece;
    // A null piece asks for a new one. The reference is already set when create() returns, before
    // the push.
    AddPolygonVertexCommand* command = AddPolygonVertexCommand::create(doc, GeoPoint2D(0, 0), piece);
    ASSERT_NE(nullptr, command);
    ASSERT_TRUE(piece) << "the new piece is handed back";
    doc->undoStack()->push(command);
    EXPECT_EQ(piece, doc->pieces()[0]);

    PiecePatPtr firstPiece = piece;
    // Extending the polygon sets the reference to another piece object, which then takes the first
    // one's place in the document.
    doc->undoStack()->push(AddPolygonVertexCommand::create(doc, GeoPoint2D(4, 0), piece));
    EXPECT_NE(firstPiece, piece);
    EXPECT_EQ(piece, doc->pieces()[0]);
    EXPECT_EQ(2u, outline(piece).size());
    EXPECT_EQ(1u, outline(firstPiece).size()) << "the earlier state stays for undo";

    PiecePatPtr unchanged = piece;
    // A refused vertex must leave the caller's reference alone, so that drawing can go on with the
    // same piece.
    EXPECT_EQ(nullptr, AddPolygonVertexCommand::create(doc, GeoPoint2D(4, 0), piece)) << "repeats the last vertex";
    EXPECT_EQ(unchanged, piece);

    doc->undoStack()->undo();
    EXPECT_EQ(firstPiece, doc->pieces()[0]);
    // After the undo the document holds the one-vertex piece again, while the reference still
    // names the two-vertex one.
    EXPECT_EQ(nullptr, AddPolygonVertexCommand::create(doc, GeoPoint2D(8, 0), piece))
        << "the piece is no longer in the document";
    // Refused calls are recorded too: create() was called four times, two of them refused, so the
    // count is 4 and 4 - 1 = 3.
    EXPECT_EQ(3, CommandRecorder::instance()->count(QStringLiteral("AddPolygonVertexCommand::create")) - 1);
}

} // namespace

namespace {

TEST_F(ShapeCommandsTest, ALineWhoseEndJoinsItsOwnStartIsNoCommand)
{
    // 0.125 has an exact binary form, so the case on the tolerance really tests equality and not a
    // rounded neighbour.
    double const tolerance = 0.125;
    struct Case
    {
        char const* name;
        GeoPoint2D end;
        bool made;
    };
    Case const cases[] = {
        {"within the tolerance of the new start", GeoPoint2D(0.1, 0.0), false},
        {"on the tolerance", GeoPoint2D(0.125, 0.0), false},
        {"just beyond it", GeoPoint2D(0.13, 0.0), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AddSegmentCommand* segment = AddSegmentCommand::create(doc, ViewFilter(), GeoSegment2D(GeoPoint2D(0, 0), c.end),
                                                               tolerance, false);
        EXPECT_EQ(c.made, segment != nullptr);
        // The curve bulges out to (0.6, 0.6), so it is far longer than the tolerance. It is
        // refused all the same, because the distance between its two ends decides.
        AddSegmentCommand* curve = AddSegmentCommand::create(
            doc, ViewFilter(), QListEx<GeoPoint2D>{GeoPoint2D(0, 0), GeoPoint2D(0.6, 0.6), c.end}, tolerance, false);
        EXPECT_EQ(c.made, curve != nullptr);
        for (AddSegmentCommand* command : {segment, curve}) {
            if (!command)
                continue;
            doc->undoStack()->push(command);
            LineObject const* line = command->modifiedPiece()->group()->lines().back();
            EXPECT_NE(line->getV1(), line->getV2());
            // Empties the document again, so the next case finds no points to snap to.
            doc->undoStack()->undo();
        }
    }
    // Onto an existing point of a piece: a start and an end that snap onto one point.
    PiecePatPtr square = addSquare(0.0, 0.0);
    // Both ends lie 0.05 from the corner (0, 0), well within 0.125, so they would join the same
    // point.
    EXPECT_EQ(nullptr, AddSegmentCommand::create(doc, ViewFilter(), GeoSegment2D(GeoPoint2D(0.05, 0), GeoPoint2D(0, 0.05)),
                                                 tolerance, false));
    EXPECT_TRUE(doc->pieces().contains(square));
    EXPECT_EQ(4, square->group()->vectors().size()) << "the document is untouched";
}

} // namespace
