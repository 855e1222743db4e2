/*
 * Drives the "image" tool through its two uses. Left clicks on outlines collect pieces, and a
 * press of another button turns the collection into one image piece with one command on the undo
 * stack. On an image piece that exists, a left press on a corner drags that point and a press on
 * an edge moves the contour; both change the piece itself without a command. Most of the tests
 * start from imageOfB, which leaves two commands on the stack, and then compare the image's ring,
 * the info box fields and the cursor updates with worked-out values.
 */
#include "ToolTesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/ViewFilter.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <QApplication>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Keys of the info box fields that a move fills: the offset in x, the offset in y and its length.
// Each is a bit of its own.
const unsigned kFieldDx = 4;
const unsigned kFieldDy = 8;
const unsigned kFieldLength = 16;

// Two ordinary squares: A from the origin (side 10) and B from (20, 0) (side 4).
class ToolCreateImageTest : public ToolFixture
{
protected:
    // Snap zone, angle step and info box are shared between tests, so they are set afresh here
    // before the tool is started.
    void SetUp() override
    {
        ToolFixture::SetUp();
        DocumentView::setSnapZoneSize(5);
        // Shift rounds a move's direction to this step: 53.13 degrees is 3.54 steps and goes to 4,
        // that is 60.
        DocumentView::setAngleStep(15.0);
        GetInfoBox()->clear();
        squareA = addSquare(*document, 0.0, 0.0, 10.0);
        squareB = addSquare(*document, 20.0, 0.0, 4.0);
        tool = use("image");
    }

    // Reads the tool's state word through an untyped pointer, so it relies on getData() pointing
    // at an int. The tests see 0 at the start and after a commit, and 1 once another button finds
    // no creation under way.
    int state() const { return *static_cast<int*>(tool->getData()); }

    QListEx<PiecePatPtr> imagePieces() const
    {
        QListEx<PiecePatPtr> images;
        for (PiecePatPtr const& piece : document->pieces())
            if (piece->property("isImage").toBool())
                images.append(piece);
        return images;
    }

    std::vector<GeoPoint2D> ringOf(PiecePatPtr const& piece) const
    {
        return piece->group()->getFirstGabarit()->polygon();
    }

    // An image piece of square B made with the tool, with B itself moved out of its way
    // (one more command), so that clicks on the image's outline reach the image.
    PiecePatPtr imageOfB()
    {
        driver->click(GeoPoint2D(22, 0));
        driver->press(GeoPoint2D(50, 50), Qt::RightButton);
        PiecePatPtr copy = squareB->workingCopy();
        GeoPoint2D away(0.0, 30.0);
        copy->group()->translationTotal(&away, false, 0);
        // Two commands are on the stack after this: the creation and the move of B. Tests that
        // count commands take their baseline afterwards, and it takes two undos to remove the
        // image.
        stack()->push(QorUndoCommand::fromWorkingCopy(document, squareB, copy, QStringLiteral("Move")));
        // A fatal assertion cannot be used in a function that returns a value. value(0) gives a
        // null pointer when there is no image, which the callers assert on.
        EXPECT_EQ(1, imagePieces().size());
        return imagePieces().value(0);
    }

    boost::shared_ptr<AbstractTool> tool;
    PiecePatPtr squareA;
    PiecePatPtr squareB;
};

// Corner order matters, as rings are compared index by index; element 0 is the corner at (20, 0)
// that the point drags take hold of.
const std::vector<GeoPoint2D> kRingB = { GeoPoint2D(20, 0), GeoPoint2D(24, 0), GeoPoint2D(24, 4), GeoPoint2D(20, 4) };

// Works on its own copy of the ring, so kRingB can be passed in again and again.
std::vector<GeoPoint2D> moved(std::vector<GeoPoint2D> ring, GeoPoint2D const& offset)
{
    for (GeoPoint2D& p : ring)
        p += offset;
    return ring;
}

void expectRing(std::vector<GeoPoint2D> const& expected, std::vector<GeoPoint2D> const& ring, double tolerance = 1e-9)
{
    // Fatal, because the loop indexes both rings by one size. It leaves this helper only; the
    // calling test carries on.
    ASSERT_EQ(expected.size(), ring.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_NEAR(expected[i].x(), ring[i].x(), tolerance) << "point " << i;
        EXPECT_NEAR(expected[i].y(), ring[i].y(), tolerance) << "point " << i;
    }
}

TEST_F(ToolCreateImageTest, ClicksCollectPiecesAndAnotherButtonPushesTheImage)
{
    EXPECT_EQ(QStringLiteral("Segment Sync"), tool->toolTip());
    QCursor cursor;
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape());
    EXPECT_EQ(0, state()) << "the host reads the state word from the start";

    // With nothing collected, another button has nothing to commit: the state word turns to 1 and
    // the stack stays empty.
    driver->press(GeoPoint2D(50, 50), Qt::RightButton);
    EXPECT_EQ(1, state()) << "no creation under way";
    EXPECT_EQ(0, stack()->count());

    driver->click(GeoPoint2D(5, 0));
    driver->click(GeoPoint2D(22, 0));
    driver->click(GeoPoint2D(50, 50)); // nothing there
    EXPECT_EQ(0, stack()->count());
    driver->press(GeoPoint2D(50, 50), Qt::RightButton);
    EXPECT_EQ(0, state());
    ASSERT_EQ(1, stack()->count());
    ASSERT_EQ(3, document->pieces().size());
    PiecePatPtr image = document->pieces()[2];
    EXPECT_TRUE(image->property("isImage").toBool());
    QList<GabaritObject*> contours = image->group()->gabarits();
    ASSERT_EQ(2, contours.size());
    expectRing(ringOf(squareA), contours[0]->polygon());
    expectRing(kRingB, contours[1]->polygon());

    // The commit emptied the collection, so a second press must not push the same image again.
    driver->press(GeoPoint2D(50, 50), Qt::RightButton);
    EXPECT_EQ(1, state()) << "the creation was committed";
    EXPECT_EQ(1, stack()->count());
    stack()->undo();
    EXPECT_TRUE(imagePieces().isEmpty());
}

TEST_F(ToolCreateImageTest, StopCancelsTheCreation)
{
    CommandRecorder::instance()->clear();
    tool->stop();
    EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("CreateImageHelper::cancel"))) << "nothing to cancel";
    driver->click(GeoPoint2D(5, 0));
    tool->stop();
    ASSERT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("CreateImageHelper::cancel")));
    EXPECT_EQ(QStringLiteral("1"), CommandRecorder::instance()->calls().last().arguments) << "the collected piece";
    driver->press(GeoPoint2D(50, 50), Qt::RightButton);
    EXPECT_EQ(1, state());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolCreateImageTest, PointDragChangesTheImageAtOnceAndTheHistoryStaysWhole)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    int commands = stack()->count();
    driver->press(GeoPoint2D(20, 0));
    driver->move(GeoPoint2D(19, -1));
    driver->move(GeoPoint2D(18, -2));
    // The distance from the press, not from the last move: (-2, -2) has length sqrt(8), about
    // 2.83.
    EXPECT_NEAR(std::sqrt(8.0), GetInfoBox()->value(256), 1e-6);
    driver->release(GeoPoint2D(18, -2));
    EXPECT_EQ(commands, stack()->count()) << "the change does not go to the stack";
    ASSERT_EQ(1, imagePieces().size());
    EXPECT_EQ(image, imagePieces()[0]) << "the document keeps its image piece";
    std::vector<GeoPoint2D> dragged = kRingB;
    dragged[0] = GeoPoint2D(18, -2);
    expectRing(dragged, ringOf(image), 1e-6);
    EXPECT_FALSE(GetInfoBox()->isShown(256));

    // The drag itself is not on the stack, so these undo the move of B and the creation.
    stack()->undo();
    stack()->undo();
    EXPECT_TRUE(imagePieces().isEmpty()) << "undoing the creation leaves no image piece";
    stack()->redo();
    stack()->redo();
    ASSERT_EQ(1, imagePieces().size()) << "redo brings exactly one back";
    // The redone image has the dragged corner although no command recorded the drag, so the change
    // must live in the piece that the creation brings back.
    expectRing(dragged, ringOf(imagePieces()[0]), 1e-6);
}

TEST_F(ToolCreateImageTest, GestureThatEndsWhereItStartedChangesNothing)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    struct Case
    {
        char const* name;
        GeoPoint2D press;
        std::vector<GeoPoint2D> path;
    };
    const Case cases[] = {
        { "point drag back to its start", GeoPoint2D(20, 0), { GeoPoint2D(19, -1), GeoPoint2D(20, 0) } },
        { "point press and release", GeoPoint2D(20, 0), {} },
        // The start-drag distance is 10 pixels, a centimetre at this scale.
        { "move within the start-drag distance", GeoPoint2D(22, 0), { GeoPoint2D(22, 0.5) } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(10, QApplication::startDragDistance());
        driver->press(c.press);
        for (GeoPoint2D const& p : c.path)
            driver->move(p);
        driver->release(c.path.empty() ? c.press : c.path.back());
        expectRing(kRingB, ringOf(image));
        EXPECT_EQ(image, imagePieces().value(0));
    }
}

TEST_F(ToolCreateImageTest, MoveOfAnImageContourAppliesAtOnce)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    int commands = stack()->count();
    driver->press(GeoPoint2D(22, 0));
    driver->move(GeoPoint2D(22, 2));
    driver->move(GeoPoint2D(23, 3));
    // Measured from the press at (22, 0) to (23, 3), whatever points lie between: offset (1, 3),
    // length sqrt(10).
    EXPECT_NEAR(1.0, GetInfoBox()->value(kFieldDx), 1e-6);
    EXPECT_NEAR(3.0, GetInfoBox()->value(kFieldDy), 1e-6);
    EXPECT_NEAR(std::sqrt(10.0), GetInfoBox()->value(kFieldLength), 1e-6);
    int const updates = view->cursorUpdates();
    driver->release(GeoPoint2D(23, 3));
    EXPECT_EQ(updates + 1, view->cursorUpdates()) << "the release updates the cursor";
    EXPECT_EQ(commands, stack()->count());
    EXPECT_EQ(image, imagePieces().value(0));
    expectRing(moved(kRingB, GeoPoint2D(1, 3)), ringOf(image), 1e-6);
}

TEST_F(ToolCreateImageTest, WhereObjectsStayInPlaceAMoveOnlyShowsTheOffset)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    ViewFilter fixed;
    fixed.setVisible(ViewFilter::kFixedObjects, true);
    view->setFilter(fixed);
    // Emptied after the setup, so that a length field shown later could come from this move alone.
    GetInfoBox()->clear();
    driver->press(GeoPoint2D(22, 0));
    driver->move(GeoPoint2D(22, 3));
    EXPECT_NEAR(3.0, GetInfoBox()->value(kFieldDy), 1e-6);
    EXPECT_FALSE(GetInfoBox()->isShown(kFieldLength));
    driver->release(GeoPoint2D(22, 3));
    expectRing(kRingB, ringOf(image));
}

TEST_F(ToolCreateImageTest, ShiftDuringAMoveReappliesTheLastPointAtOnce)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    driver->press(GeoPoint2D(22, 0));
    driver->move(GeoPoint2D(25, 4));
    driver->key(Qt::Key_Shift, true, Qt::ShiftModifier);
    // (3, 4) at 53.13 degrees, rounded to 60 at the same length.
    GeoPoint2D rounded(2.5, 2.5 * std::sqrt(3.0));
    // No mouse move comes between the key and this check, so the key alone must reapply the last
    // point. The offset (3, 4) has length 5, and 5 at 60 degrees is (2.5, 4.33).
    EXPECT_NEAR(rounded.x(), GetInfoBox()->value(kFieldDx), 1e-6);
    EXPECT_NEAR(rounded.y(), GetInfoBox()->value(kFieldDy), 1e-6);
    driver->key(Qt::Key_Shift, false);
    EXPECT_NEAR(3.0, GetInfoBox()->value(kFieldDx), 1e-6) << "released: the raw point again";
    driver->key(Qt::Key_Shift, true, Qt::ShiftModifier);
    driver->release(GeoPoint2D(25, 4), Qt::LeftButton, Qt::ShiftModifier);
    expectRing(moved(kRingB, rounded), ringOf(image), 1e-6);
}

} // namespace

namespace {

TEST_F(ToolCreateImageTest, APointDragStartsAtZeroOnThePanel)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    GetInfoBox()->clear();
    // Both fields start at 7, so the zeros found below must have been written by the press.
    GetInfoBox()->showValue(256, 7.0, 1);
    GetInfoBox()->showValue(512, 7.0, 1);
    int const updates = view->cursorUpdates();
    QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(20, 0)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A new event counts as accepted, so the flag is cleared to see the tool set it.
    press.setAccepted(false);
    tool->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(updates + 1, view->cursorUpdates());
    for (unsigned field : {256u, 512u}) {
        EXPECT_TRUE(GetInfoBox()->isShown(field)) << field;
        EXPECT_EQ(0.0, GetInfoBox()->value(field)) << field;
    }
    EXPECT_EQ(1, GetInfoBox()->calls().back().flag);
    QMouseEvent release(QEvent::MouseButtonRelease, driver->viewPoint(GeoPoint2D(20, 0)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    tool->mouseReleaseEvent(view.get(), &release);
}

} // namespace

TEST_F(ToolCreateImageTest, AMoveWorksAtAScaleBelowOnePixelACentimetre)
{
    // The zone pick's scale check asks only for a scale above nothing. A pixel being 1.1 cm,
    // the press picks the edge by a tight pick of the scene point.
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    view->setScale(0.9);
    ASSERT_DOUBLE_EQ(0.9, view->getScale());
    DocumentPatPtr doc = document;
    // Stands in for the scene's pick and answers with the edge at (22, 0) wherever it is asked, so
    // rounding to pixels of over a centimetre cannot miss the edge. The document is captured by
    // value, which keeps it alive as long as the script.
    view->scene()->setPickScript([doc](GeoPoint2D const&, double) -> boost::shared_ptr<Selection> {
        return PatternSelection::pickAt(doc, GeoPoint2D(22, 0), 0.01);
    });
    EXPECT_NO_THROW(driver->press(GeoPoint2D(22, 0)));
    // 20 cm is 18 pixels at this scale, well past the 10 pixels a move needs to start.
    driver->move(GeoPoint2D(22, 20));
    driver->release(GeoPoint2D(22, 20));
    std::vector<GeoPoint2D> ring = ringOf(image);
    ASSERT_EQ(4u, ring.size());
    EXPECT_NEAR(20.0, ring[0].y(), 1.2) << "the whole outline moved up by about 20 cm";
    EXPECT_NEAR(ring[0].y(), ring[1].y(), 1e-9);
}

TEST_F(ToolCreateImageTest, APressInsideAnImagePieceMovesNothing)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    GetInfoBox()->clear();
    // The middle of the image, 2 cm from each edge: a move has to be started from the outline.
    driver->press(GeoPoint2D(22, 2));
    driver->move(GeoPoint2D(22, 4));
    driver->move(GeoPoint2D(23, 5));
    driver->release(GeoPoint2D(23, 5));
    expectRing(kRingB, ringOf(image));
    EXPECT_FALSE(GetInfoBox()->isShown(kFieldDx));
}

TEST_F(ToolCreateImageTest, APressOnTheSelectedOutlineLeavesTheSelectionAsItWas)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    // 0.6 cm from a corner: the press picks the edge, the square around it the corner too.
    int const before = view->scene()->selectionChanges();
    driver->click(GeoPoint2D(22, 0));
    EXPECT_EQ(before + 1, view->scene()->selectionChanges()) << "a press that selects the outline says so";
    for (GeoPoint2D const& at : {GeoPoint2D(22, 0), GeoPoint2D(20.6, 0)}) {
        SCOPED_TRACE(at.x());
        driver->click(at);
        int const changes = view->scene()->selectionChanges();
        // The first click at a spot may still add the corner to the selection; the second finds it
        // all selected and must stay silent.
        driver->click(at);
        EXPECT_EQ(changes, view->scene()->selectionChanges());
    }
}

TEST_F(ToolCreateImageTest, EachMoveAppliesOnlyItsOwnOffset)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    driver->drag(GeoPoint2D(22, 0), GeoPoint2D(23, 3));
    expectRing(moved(kRingB, GeoPoint2D(1, 3)), ringOf(image), 1e-6);
    // Starts from the middle of the bottom edge as the first move left it. If that move's offset
    // were kept, the image would end at (4, 6) instead of (3, 3).
    driver->drag(GeoPoint2D(23, 3), GeoPoint2D(25, 3));
    expectRing(moved(kRingB, GeoPoint2D(3, 3)), ringOf(image), 1e-6);
    // A move cut short by stop() leaves nothing for the next one.
    driver->press(GeoPoint2D(25, 3));
    driver->move(GeoPoint2D(25, 6));
    driver->move(GeoPoint2D(25, 9));
    // The outline must stand where the last finished move left it, and the unfinished 6 must not
    // be added to the next drag.
    tool->stop();
    expectRing(moved(kRingB, GeoPoint2D(3, 3)), ringOf(image), 1e-6);
    driver->drag(GeoPoint2D(25, 3), GeoPoint2D(25, 4));
    expectRing(moved(kRingB, GeoPoint2D(3, 4)), ringOf(image), 1e-6);
}

TEST_F(ToolCreateImageTest, ShiftAndSpaceAreTakenWhileMovingAndFixedObjectsStopTheFeed)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Space)) << "not moving";
    driver->press(GeoPoint2D(22, 0));
    driver->move(GeoPoint2D(22, 1));
    driver->move(GeoPoint2D(22, 2));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Space));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Shift));
    // From here objects stay in place: the rest of the move only shows its offset.
    ViewFilter fixed;
    fixed.setVisible(ViewFilter::kFixedObjects, true);
    view->setFilter(fixed);
    // The box follows the mouse to 5, but the outline keeps the offset of 2 it had before objects
    // were fixed.
    driver->move(GeoPoint2D(22, 5));
    EXPECT_NEAR(5.0, GetInfoBox()->value(kFieldDy), 1e-6);
    driver->release(GeoPoint2D(22, 5));
    expectRing(moved(kRingB, GeoPoint2D(0, 2)), ringOf(image), 1e-6);
}

// With grid snapping on, a point drag and a move of an image outline both go by whole grid
// steps in each direction: 2.6 steps become 3, 1.3 and 4.4 become 1 and 4.
TEST_F(ToolCreateImageTest, WithGridSnappingDragsAndMovesGoByWholeGridSteps)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(0.5);
    // The grid size is given in the locale's length unit, while the scene works in centimetres.
    double const step = QorLocale().lengthUnit().toCentimeter(0.5);
    driver->press(GeoPoint2D(20, 0));
    driver->move(GeoPoint2D(20 - 2.6 * step, -1.3 * step));
    driver->release(GeoPoint2D(20 - 2.6 * step, -1.3 * step));
    std::vector<GeoPoint2D> ring = kRingB;
    ring[0] = GeoPoint2D(20 - 3 * step, -step);
    expectRing(ring, ringOf(image), 1e-9);

    // From the top edge, which the point drag left as it was.
    driver->press(GeoPoint2D(22, 4));
    driver->move(GeoPoint2D(22 + 1.3 * step, 4 + 4.4 * step));
    driver->release(GeoPoint2D(22 + 1.3 * step, 4 + 4.4 * step));
    expectRing(moved(ring, GeoPoint2D(step, 4 * step)), ringOf(image), 1e-9);
}

// A move starts once the mouse is the start-drag distance (10 pixels, a centimetre here) from
// the press: a pixel short of it moves nothing, the distance itself moves.
TEST_F(ToolCreateImageTest, AMoveStartsAtTheStartDragDistanceAndNotAPixelShort)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    ASSERT_EQ(10, QApplication::startDragDistance());
    driver->press(GeoPoint2D(22, 0));
    driver->move(GeoPoint2D(22, 0.9));
    driver->release(GeoPoint2D(22, 0.9));
    expectRing(kRingB, ringOf(image));
    driver->press(GeoPoint2D(22, 0));
    // The distance is the sum of both directions, as in Qt's manhattanLength(): 4 plus 6 pixels
    // make 10. The straight line is about 7.2 pixels and would not start a move.
    driver->move(GeoPoint2D(22.4, 0.6));
    driver->release(GeoPoint2D(22.4, 0.6));
    expectRing(moved(kRingB, GeoPoint2D(0.4, 0.6)), ringOf(image), 1e-6);
}

// The tool leaves the press with another button to the view, and the press that arms a move
// too (it is neither taken nor followed by a cursor update).
TEST_F(ToolCreateImageTest, AnotherButtonAndThePressThatArmsAMoveAreNotTaken)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(22, 0), Qt::RightButton));
    int const updates = view->cursorUpdates();
    // Unlike the press on a corner, which is accepted and updates the cursor, this one reports
    // nothing although it arms the move; the drag after it shows that it did.
    EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(22, 0), Qt::LeftButton));
    EXPECT_EQ(updates, view->cursorUpdates());
    driver->move(GeoPoint2D(22, 3));
    driver->release(GeoPoint2D(22, 3));
    expectRing(moved(kRingB, GeoPoint2D(0, 3)), ringOf(image), 1e-6);
}

// A press on the selected outline 0.6 cm from a corner picks the corner too, by the square
// around the press; that corner joining the selection is a change and is said.
TEST_F(ToolCreateImageTest, ACornerTheSquareAroundThePressPicksIsAChangeOfTheSelection)
{
    PiecePatPtr image = imageOfB();
    ASSERT_TRUE(image);
    driver->click(GeoPoint2D(22, 0));
    // Counted after the outline is selected, so the one change that follows can come from the
    // corner alone.
    int const changes = view->scene()->selectionChanges();
    driver->click(GeoPoint2D(20.6, 0));
    EXPECT_EQ(changes + 1, view->scene()->selectionChanges());
}
