/*
 * Drives the interactive editing helpers without a mouse, on a small graded document, and checks
 * the geometry they leave behind. An edit starts from a pick or from the scene's selection,
 * gathers offsets after a begin call, and ends in an undo command or in null when there is nothing
 * to do. The document changes when that command is pushed on its undo stack, and the tests then
 * read the piece again from the document, because the command replaces it. The last test stands
 * apart: it calls the lasso selection directly and changes selection flags without any command.
 */
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CreateCurveHelper.h>
#include <Shapeview/CreateImageHelper.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/InteractiveTransformer.h>
#include <TestSupport/DocumentBuilders.h>

#include <QGraphicsPathItem>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

using namespace QorSystem;

namespace {

// Gives each test a new document with one front piece and a scene over it. The expected numbers
// below rest on that piece: its ring starts (0, 0), (5, 0), (10, 0), its internal line runs from
// (2, 2) to (8, 2), its curve has its control at (5, 7) and its punch hole lies at (5, 2.5).
class TransformerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        doc = Testing::gradedDocument();
        front = Testing::addFront(*doc);
        scene.reset(new DocumentScene(doc));
    }

    // The document's piece now (a command puts a new piece in the place of the old one).
    CDbGroupObject* group() const { return doc->pieces()[0]->group(); }

    // Counts the path items in the scene. This works as a preview count because the scene shows no
    // path item of its own while nothing is being transformed.
    int previews() const
    {
        int count = 0;
        for (QGraphicsItem* item : scene->items())
            count += dynamic_cast<QGraphicsPathItem*>(item) ? 1 : 0;
        return count;
    }

    // Moves by the offsets in two steps and pushes the command; false when there was none.
    bool move(boost::shared_ptr<Selection> const& picked, GeoPoint2D const& offset)
    {
        // A null selection makes the transformer use what is selected in the scene.
        InteractiveTransformer transformer(*scene, picked);
        transformer.beginTranslation();
        // The halves add up, so an offset of (3, -1) arrives as (1.5, -0.5) twice.
        transformer.addOffset(offset * 0.5, 0, nullptr, nullptr, 0.0);
        transformer.addOffset(offset * 0.5, 0, nullptr, nullptr, 0.0);
        QUndoCommand* command = transformer.end(0, 0.0);
        if (command)
            doc->undoStack()->push(command);
        // After the push the stack owns the command and may already have deleted it, so the
        // pointer is compared with null and not used further.
        return command != nullptr;
    }

    // Members are destroyed in reverse order, so the scene goes before the document it was built
    // on. Keep the scene declared last.
    DocumentPatPtr doc;
    PiecePatPtr front;
    std::unique_ptr<DocumentScene> scene;
};

} // namespace

TEST_F(TransformerTest, MovesTheSelectedLineAndPreviewsItUntilTheEnd)
{
    group()->firstLine()->setSelected(true);
    InteractiveTransformer transformer(*scene, boost::shared_ptr<Selection>());
    // The preview appears at the begin call, before any offset has been added.
    transformer.beginTranslation();
    EXPECT_EQ(1, previews());
    transformer.addOffset(GeoPoint2D(1.0, 0.5), 0, nullptr, nullptr, 0.0);
    transformer.addOffset(GeoPoint2D(1.0, 0.5), 0, nullptr, nullptr, 0.0);
    EXPECT_EQ(GeoPoint2D(2.0, 1.0), transformer.totalOffset());
    QUndoCommand* command = transformer.end(0, 0.0);
    // Ending takes the preview away even though the command has not been pushed yet.
    EXPECT_EQ(0, previews());
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);

    // Two steps of (1, 0.5) make (2, 1), which takes the line from (2, 2)-(8, 2) to (4, 3)-(10,
    // 3). The outline is not selected and keeps its corner at the origin.
    EXPECT_EQ(GeoPoint2D(4.0, 3.0), group()->firstLine()->getV1()->position());
    EXPECT_EQ(GeoPoint2D(10.0, 3.0), group()->firstLine()->getV2()->position());
    EXPECT_EQ(GeoPoint2D(0.0, 0.0), group()->getFirstGabarit()->polygon()[0]);
    doc->undoStack()->undo();
    EXPECT_EQ(GeoPoint2D(2.0, 2.0), group()->firstLine()->getV1()->position());
}

TEST_F(TransformerTest, WholePieceAndWholeContourTakeTheirCurvesAlong)
{
    struct Case
    {
        char const* name;
        bool wholePiece;
    };
    const Case cases[] = { { "piece selected as a whole", true }, { "main contour selected", false } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PatternSelection::setGroupSelection(doc->pieces()[0], false, true);
        if (c.wholePiece)
            group()->setSelected(true);
        else
            group()->getFirstGabarit()->setSelected(true);
        // The positions are read anew in each pass because the first move is not undone: the
        // control goes from (5, 7) to (8, 6), and the second pass starts from there.
        GeoPoint2D control = group()->curves()[0]->control();
        GeoPoint2D hole = group()->punchHoles()[0]->position();
        GeoPoint2D curvePoint = group()->getFirstGabarit()->polygon()[4];
        ASSERT_TRUE(move(boost::shared_ptr<Selection>(), GeoPoint2D(3.0, -1.0)));
        EXPECT_EQ(control + GeoPoint2D(3.0, -1.0), group()->curves()[0]->control());
        EXPECT_EQ(curvePoint + GeoPoint2D(3.0, -1.0), group()->getFirstGabarit()->polygon()[4]);
        // Only the whole piece takes its free points along.
        EXPECT_EQ(c.wholePiece ? hole + GeoPoint2D(3.0, -1.0) : hole, group()->punchHoles()[0]->position());
    }
}

// Three ways to end up without a command: a pick moved by zero, a null selection while the scene
// has nothing selected, and offsets added without a begin call.
TEST_F(TransformerTest, NothingMovedGivesNoCommand)
{
    PatternSelectionPtr pick = PatternSelection::pickAt(doc, GeoPoint2D(2.0, 2.0), 0.1);
    EXPECT_FALSE(move(pick, GeoPoint2D(0.0, 0.0)));
    EXPECT_FALSE(move(boost::shared_ptr<Selection>(), GeoPoint2D(1.0, 1.0)));
    InteractiveTransformer unstarted(*scene, pick);
    unstarted.addOffset(GeoPoint2D(1.0, 1.0), 0, nullptr, nullptr, 0.0);
    EXPECT_EQ(nullptr, unstarted.end(0, 0.0));
    EXPECT_EQ(0, doc->undoStack()->count());
}

// The line is selected but the pick names just its start point. That point goes from (2, 2) to (2,
// 3) while the far end stays at (8, 2); had the scene's selection been used, the far end would be
// at (8, 3).
TEST_F(TransformerTest, TheGivenPickMovesRatherThanTheSceneSelection)
{
    group()->firstLine()->setSelected(true);
    PatternSelectionPtr pick = PatternSelection::pickAt(doc, GeoPoint2D(2.0, 2.0), 0.1);
    ASSERT_EQ(PatternSelection::PointPicked, pick->kind());
    ASSERT_TRUE(move(pick, GeoPoint2D(0.0, 1.0)));
    EXPECT_EQ(GeoPoint2D(2.0, 3.0), group()->firstLine()->getV1()->position());
    EXPECT_EQ(GeoPoint2D(8.0, 2.0), group()->firstLine()->getV2()->position());
}

TEST_F(TransformerTest, RotationTurnsBySummedDegreesAboutThePivot)
{
    group()->setSelected(true);
    InteractiveTransformer transformer(*scene, boost::shared_ptr<Selection>());
    transformer.beginRotation(GeoPoint2D(0.0, 0.0));
    EXPECT_EQ(1, previews());
    // Only the x of an offset counts, in degrees.
    transformer.addOffset(GeoPoint2D(30.0, 5.0), 0, nullptr, nullptr, 0.0);
    transformer.addOffset(GeoPoint2D(60.0, -7.0), 0, nullptr, nullptr, 0.0);
    QUndoCommand* command = transformer.end(0, 0.0);
    EXPECT_EQ(0, previews());
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    // 30 + 60 degrees make a quarter turn, which maps (x, y) to (-y, x): the control (5, 7) goes
    // to (-7, 5) and the hole (5, 2.5) to (-2.5, 5).
    std::vector<GeoPoint2D> ring = group()->getFirstGabarit()->polygon();
    EXPECT_EQ(GeoPoint2D(0.0, 10.0), ring[2]) << "(10, 0) a quarter turn on";
    EXPECT_EQ(GeoPoint2D(-7.0, 5.0), group()->curves()[0]->control());
    EXPECT_EQ(GeoPoint2D(-2.5, 5.0), group()->punchHoles()[0]->position());
    doc->undoStack()->undo();
    EXPECT_EQ(GeoPoint2D(10.0, 0.0), group()->getFirstGabarit()->polygon()[2]);
}

TEST_F(TransformerTest, RotationOfALineTurnsOnlyItsPoints)
{
    group()->firstLine()->setSelected(true);
    InteractiveTransformer transformer(*scene, boost::shared_ptr<Selection>());
    // The pivot is the line's own start, which therefore stays put. The end lies (6, 0) from it,
    // and a turn by -90 degrees makes that (0, -6), hence (2, -4).
    transformer.beginRotation(GeoPoint2D(2.0, 2.0));
    transformer.addOffset(GeoPoint2D(-90.0, 0.0), 0, nullptr, nullptr, 0.0);
    QUndoCommand* command = transformer.end(0, 0.0);
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    EXPECT_EQ(GeoPoint2D(2.0, 2.0), group()->firstLine()->getV1()->position());
    EXPECT_EQ(GeoPoint2D(2.0, -4.0), group()->firstLine()->getV2()->position());
    EXPECT_EQ(GeoPoint2D(10.0, 0.0), group()->getFirstGabarit()->polygon()[2]);
}

TEST_F(TransformerTest, SymmetryMirrorsAboutTheAxisTheOffsetsAddUpTo)
{
    group()->setSelected(true);
    InteractiveTransformer transformer(*scene, boost::shared_ptr<Selection>());
    // The point given here lies on the axis, and the summed offsets, (0, 3) in this test, give its
    // direction.
    transformer.beginSymmetry(GeoPoint2D(1.0, 0.0));
    transformer.addOffset(GeoPoint2D(0.0, 0.5), 0, nullptr, nullptr, 0.0);
    transformer.addOffset(GeoPoint2D(0.0, 2.5), 0, nullptr, nullptr, 0.0);
    QUndoCommand* command = transformer.end(0, 0.0);
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    // The axis is the vertical line x = 1.
    EXPECT_EQ(GeoPoint2D(-8.0, 0.0), group()->getFirstGabarit()->polygon()[2]);
    // Mirroring about x = 1 maps x to 2 - x and leaves y alone, so the corner's 10 becomes -8 and
    // the 5 of control and hole becomes -3.
    EXPECT_EQ(GeoPoint2D(-3.0, 7.0), group()->curves()[0]->control());
    EXPECT_EQ(GeoPoint2D(-3.0, 2.5), group()->punchHoles()[0]->position());
}

TEST_F(TransformerTest, NoTurnAndNoAxisGiveNoCommand)
{
    group()->setSelected(true);
    struct Case
    {
        char const* name;
        bool rotation;
        // Degrees in x for a rotation, the axis direction for a symmetry. That is why (0, 3) is no
        // turn at all, while (0, 0) leaves the axis undefined.
        GeoPoint2D offset;
    };
    const Case cases[] = {
        { "turn by 0", true, GeoPoint2D(0.0, 3.0) },
        { "a whole turn back", true, GeoPoint2D(-360.0, 0.0) },
        { "axis of no direction", false, GeoPoint2D(0.0, 0.0) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        InteractiveTransformer transformer(*scene, boost::shared_ptr<Selection>());
        if (c.rotation)
            transformer.beginRotation(GeoPoint2D(1.0, 1.0));
        else
            transformer.beginSymmetry(GeoPoint2D(1.0, 1.0));
        transformer.addOffset(c.offset, 0, nullptr, nullptr, 0.0);
        EXPECT_EQ(nullptr, transformer.end(0, 0.0));
    }
}

TEST_F(TransformerTest, PreviewFollowsTheTurn)
{
    group()->setSelected(true);
    InteractiveTransformer transformer(*scene, boost::shared_ptr<Selection>());
    transformer.beginRotation(GeoPoint2D(0.0, 0.0));
    transformer.addOffset(GeoPoint2D(90.0, 0.0), 0, nullptr, nullptr, 0.0);
    QGraphicsPathItem* preview = nullptr;
    // The preview has to be looked up before end(), which would remove it.
    for (QGraphicsItem* item : scene->items())
        preview = preview ? preview : dynamic_cast<QGraphicsPathItem*>(item);
    ASSERT_NE(nullptr, preview);
    // The path's own bounds are used, not the item's, since an item's bounds also take in the pen
    // width. The turn must therefore be in the path itself. In a QRectF the bottom is the larger
    // y, here 10.
    QRectF bounds = preview->path().boundingRect();
    // The outline's corners (0..10 by 0..6) turned a quarter about the origin.
    EXPECT_NEAR(-6.0, bounds.left(), 1e-9);
    EXPECT_NEAR(10.0, bounds.bottom(), 1e-9);
    EXPECT_NEAR(0.0, bounds.right(), 1e-9);
}

TEST_F(TransformerTest, PointDragMovesAPointOfAnImagePieceAloneAndReportsTheDistance)
{
    PatternSelectionPtr pick = PatternSelection::pickAt(doc, GeoPoint2D(10.0, 0.0), 0.1);
    ASSERT_EQ(PatternSelection::PointPicked, pick->kind());
    CreateCurveHelper helper(*scene);
    EXPECT_FALSE(helper.begin(pick)) << "a point of an ordinary piece starts nothing";
    // The flag is set on the piece in place, without a command, so the pick made earlier still
    // refers to it and is now accepted.
    doc->pieces()[0]->setImage(true);
    ASSERT_TRUE(helper.begin(pick));
    // Starting at -1 shows that the helper writes both results, the depth of 0 included.
    double length = -1.0;
    double depth = -1.0;
    helper.addOffset(GeoPoint2D(3.0, 0.0), length, depth);
    helper.addOffset(GeoPoint2D(0.0, 4.0), length, depth);
    // The distance is that of the summed offset (3, 4), which is 5, and not the 3 + 4 = 7
    // travelled along the way.
    EXPECT_DOUBLE_EQ(5.0, length);
    EXPECT_DOUBLE_EQ(0.0, depth);
    QUndoCommand* command = helper.end();
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    std::vector<GeoPoint2D> ring = group()->getFirstGabarit()->polygon();
    EXPECT_EQ(GeoPoint2D(13.0, 4.0), ring[2]);
    EXPECT_EQ(GeoPoint2D(5.0, 0.0), ring[1]);

    CreateCurveHelper still(*scene);
    // The pushed command has replaced the piece, so this drag needs a pick of its own.
    ASSERT_TRUE(still.begin(PatternSelection::pickAt(doc, GeoPoint2D(0.0, 0.0), 0.1)));
    still.addOffset(GeoPoint2D(0.0, 0.0), length, depth);
    EXPECT_EQ(nullptr, still.end()) << "a point that did not move";
}

TEST_F(TransformerTest, ImageHelperCollectsOrdinaryPiecesIntoOneImagePiece)
{
    PiecePatPtr square = Testing::addSquare(*doc, 20.0, 0.0, 4.0);
    DocumentView view(doc);
    CreateImageHelper helper(&view);
    EXPECT_FALSE(helper.begin(PatternSelection::pickAt(doc, GeoPoint2D(50.0, 50.0), 0.1))) << "nothing picked";
    ASSERT_TRUE(helper.begin(PatternSelection::pickAt(doc, GeoPoint2D(10.0, 0.0), 0.1)));
    helper.addImagePiece(PatternSelection::pickAt(doc, GeoPoint2D(22.0, 0.0), 0.1));
    // Both picks, (22, 0) and (24, 2), lie on the square, so the second must add nothing: the
    // front and the square make two.
    helper.addImagePiece(PatternSelection::pickAt(doc, GeoPoint2D(24.0, 2.0), 0.1));
    EXPECT_EQ(2, helper.pieces().size()) << "a piece is collected once";
    QUndoCommand* command = helper.end();
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    // The two source pieces stay in the document and the image piece is appended as the third. Its
    // contours follow the order in which the pieces were collected.
    ASSERT_EQ(3, doc->pieces().size());
    PiecePatPtr image = doc->pieces()[2];
    EXPECT_TRUE(image->property("isImage").toBool());
    QList<GabaritObject*> contours = image->group()->gabarits();
    ASSERT_EQ(2, contours.size());
    EXPECT_EQ(group()->getFirstGabarit()->polygon(), contours[0]->polygon());
    EXPECT_EQ(square->group()->getFirstGabarit()->polygon(), contours[1]->polygon());

    // An image piece is no material for another one.
    CreateImageHelper again(&view);
    // The image piece's contour lies exactly on the front's, so this point belongs to both. The
    // check holds because the pick finds the image piece there; the ordinary front would have been
    // accepted.
    EXPECT_FALSE(again.begin(PatternSelection::pickAt(doc, image->group()->getFirstGabarit()->polygon()[0], 0.1)));
    EXPECT_EQ(nullptr, again.end());
    doc->undoStack()->undo();
    EXPECT_EQ(2, doc->pieces().size());
}

TEST(CutSelection, LassoSelectsWhatItEnclosesInRunsAcrossTheRingsEnd)
{
    DocumentPatPtr doc = Testing::gradedDocument();
    PiecePatPtr front = Testing::addFront(*doc);
    // Selecting for a cut sets flags on the existing objects and replaces no piece, so this
    // pointer stays good for the whole test.
    GabaritObject* outline = front->group()->getFirstGabarit();
    QListEx<PatternSelection::SelectionRegion> regions;

    // Around the left edge: the ring's last point (0, 5) and its first (0, 0).
    QListEx<GeoPoint2D> lasso;
    lasso << GeoPoint2D(-1, -1) << GeoPoint2D(1, -1) << GeoPoint2D(1, 6) << GeoPoint2D(-1, 6);
    PatternSelection::selectPiecesForCut(front, lasso, regions);
    ASSERT_EQ(1, regions.size());
    EXPECT_EQ(outline, regions[0].contour);
    // A region is an inclusive run of point indices in ring order. A first index above the last
    // means that the run passes the ring's end, here from the last point on to point 0, instead of
    // being split in two.
    EXPECT_EQ(outline->pointCount() - 1, regions[0].first);
    EXPECT_EQ(0, regions[0].last);
    EXPECT_TRUE(outline->points()[0]->isSelected());
    EXPECT_FALSE(outline->points()[1]->isSelected());
    // A contour that is only partly enclosed has points selected but is not selected itself.
    EXPECT_FALSE(outline->isSelected());

    // Two corners enclose nothing and clear what the lasso had selected.
    lasso.removeLast();
    lasso.removeLast();
    // The list still holds the region of the previous call, so the empty result below also shows
    // that each call starts the list afresh.
    PatternSelection::selectPiecesForCut(front, lasso, regions);
    EXPECT_TRUE(regions.isEmpty());
    EXPECT_FALSE(outline->points()[0]->isSelected());

    // All of the piece: the whole ring, the internal line and the contour itself.
    lasso.clear();
    lasso << GeoPoint2D(-1, -1) << GeoPoint2D(11, -1) << GeoPoint2D(11, 8) << GeoPoint2D(-1, 8);
    PatternSelection::selectPiecesForCut(front, lasso, regions);
    ASSERT_EQ(1, regions.size());
    // With the whole ring enclosed there is no gap to start after, so the run goes plainly from 0
    // to the last index.
    EXPECT_EQ(0, regions[0].first);
    EXPECT_EQ(outline->pointCount() - 1, regions[0].last);
    EXPECT_TRUE(outline->isSelected());
    EXPECT_TRUE(front->group()->firstLine()->isSelected());
}
