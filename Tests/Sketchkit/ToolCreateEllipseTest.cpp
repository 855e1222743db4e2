/*
 * Exercises the tool that draws ellipses and circles, chosen by the id passed to use(). A shape
 * can be dragged, drawn by a click, a move and a second press, or typed into a dialog opened by
 * pressing with Alt held. The tests compare the bounds of the finished outline, the arguments of
 * the recorded command, the live values in the info box and the preview item on the scene. Many
 * loop over both ids with one document, so they count commands from a value read at the start of
 * each round. Dialog answers are set up before the press that opens the dialog.
 */
#include "ShapeToolTesting.h"
#include "ToolCreateEllipse.h"

#include <QorConjoin/LineObject.h>
#include <QorCore/InfoBox.h>

#include <QLineEdit>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Each info box field is a single bit. The radius is shown for circles; the width and height of an
// ellipse are full axes, so a centred drag to (3, 2) shows a width of 6 and not 3.
const unsigned kRadiusField = 1024;
const unsigned kWidthField = 0x10000;
const unsigned kHeightField = 0x20000;

typedef DrawingToolTest ToolCreateEllipseTest;

struct DragCase
{
    char const* name;
    char const* id;
    Qt::KeyboardModifiers modifiers;
    GeoPoint2D to; // from the origin
    // The half axes, not the full ones: the expected bounds are the centre minus and plus rx and
    // ry.
    double centreX, centreY, rx, ry;
};

TEST_F(ToolCreateEllipseTest, DragDrawsTheShape)
{
    // Without Control the press is the centre, with it a corner of the bounding box, so a drag to
    // (3, 2) gives the centre (1.5, 1). Equal axes take the larger extent and keep the direction
    // of the drag: the circle dragged to (-3, 1) fills a box of side 3 going left and up, centred
    // on (-1.5, 1.5).
    const DragCase cases[] = {
        {"ellipse centred by default", "ellipse", Qt::NoModifier, {3, 2}, 0, 0, 3, 2},
        {"ellipse from a corner with Control", "ellipse", Qt::ControlModifier, {3, 2}, 1.5, 1, 1.5, 1},
        {"ellipse with equal axes", "ellipse", Qt::ShiftModifier, {3, -2}, 0, 0, 3, 3},
        {"circle ignores Shift", "circle", Qt::ShiftModifier, {1, 3}, 0, 0, 3, 3},
        {"circle from a corner", "circle", Qt::ControlModifier, {-3, 1}, -1.5, 1.5, 1.5, 1.5},
    };
    for (DragCase const& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.id);
        // The shapes of earlier cases stay in the document, so the count is taken relative to
        // this.
        int before = stack()->count();
        driver->drag(GeoPoint2D(0, 0), c.to, 4, c.modifiers);
        ASSERT_EQ(before + 1, stack()->count());
        PiecePatPtr piece = lastPiece();
        EXPECT_EQ(32u, outline(piece).size()) << "four curves meeting at the axes' ends";
        expectBounds(outlineBounds(piece), c.centreX - c.rx, c.centreY - c.ry, c.centreX + c.rx, c.centreY + c.ry);
        EXPECT_EQ(piece, view->scene()->activePiece());
        // The tool's own cursor and the one last set on the view are separate, and both have to be
        // back to the idle shape.
        EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
        EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape()) << "the release updates the view's cursor";
    }
    stack()->undo();
    // Five cases drew five pieces, and the one undo takes away the last.
    EXPECT_EQ(4, document->pieces().size());
}

// Mended: the press puts an empty preview at the press point on the scene (it was a square of
// 1 cm up and left of it); the release takes it off. A click and a second press away with no
// move between draw nothing.
TEST_F(ToolCreateEllipseTest, ThePressPutsAnEmptyPreviewAtThePressPoint)
{
    for (char const* id : {"ellipse", "circle"}) {
        SCOPED_TRACE(id);
        use(id);
        driver->press(GeoPoint2D(2, 1));
        ToolCreateEllipse::EllipseItem* preview = sceneItem<ToolCreateEllipse::EllipseItem>();
        ASSERT_NE(nullptr, preview);
        EXPECT_TRUE(preview->rect().isEmpty());
        // Zero size alone would not show where the preview sits, so its edges must also meet at
        // the press point.
        expectBounds(GeoRectangle(preview->rect()), 2, 1, 2, 1);
        driver->move(GeoPoint2D(4, 2));
        driver->release(GeoPoint2D(4, 2));
        EXPECT_EQ(nullptr, sceneItem<ToolCreateEllipse::EllipseItem>());

        int const commands = stack()->count();
        driver->click(GeoPoint2D(2, 2));
        // A press after a click normally finishes the shape, but its size comes from the moves in
        // between. With none the size is still zero, so the shape is dropped without a command.
        driver->press(GeoPoint2D(5, 5));
        EXPECT_EQ(commands, stack()->count());
        EXPECT_EQ(nullptr, sceneItem<ToolCreateEllipse::EllipseItem>()) << "the tool stopped";
    }
}

TEST_F(ToolCreateEllipseTest, LiveValuesAndKeys)
{
    use("circle");
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(-3, 1));
    EXPECT_NEAR(3.0, GetInfoBox()->value(kRadiusField), kPixel) << "positive to the left of the centre";
    // No mouse move follows the key, so the value read next shows that a key change alone
    // recomputes the shape. A circle is already round and stays at 3.
    driver->key(Qt::Key_Shift, true);
    EXPECT_NEAR(3.0, GetInfoBox()->value(kRadiusField), kPixel);
    driver->key(Qt::Key_Control, true);
    // From a corner the drag of 3 is the diameter, which halves the radius.
    EXPECT_NEAR(1.5, GetInfoBox()->value(kRadiusField), kPixel);
    driver->release(GeoPoint2D(-3, 1));
    EXPECT_FALSE(GetInfoBox()->isShown(kRadiusField));

    use("ellipse");
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(3, 2));
    driver->key(Qt::Key_Control, true);
    EXPECT_NEAR(3.0, GetInfoBox()->value(kWidthField), kPixel) << "Control draws from the corner";
    driver->key(Qt::Key_Control, false);
    EXPECT_NEAR(6.0, GetInfoBox()->value(kWidthField), kPixel) << "and releasing it centres again";
    driver->key(Qt::Key_Shift, true);
    // The drag to (3, 2) from the centre gives half axes of 3 and 2; made equal they are both 3,
    // hence a height of 6.
    EXPECT_NEAR(6.0, GetInfoBox()->value(kHeightField), kPixel);
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        if (call.kind == InfoBox::Call::Show) {
            EXPECT_EQ(1, call.flag) << "every live value is shown with the flag set, field " << call.field;
        }
}

// A move in a view other than the drag's is not taken and leaves the preview as it is.
TEST_F(ToolCreateEllipseTest, AMoveInAnotherViewLeavesTheDragAlone)
{
    DocumentView other(DocumentPatPtr(new DocumentPat));
    other.resize(800, 600);
    other.setScale(10.0);
    other.centerOn(0.0, 0.0);
    for (char const* id : {"ellipse", "circle"}) {
        SCOPED_TRACE(id);
        use(id);
        driver->press(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(3, 3));
        ToolCreateEllipse::EllipseItem* preview = sceneItem<ToolCreateEllipse::EllipseItem>();
        ASSERT_NE(nullptr, preview);
        QRectF const before = preview->rect();
        QMouseEvent move(QEvent::MouseMove, driver->viewPoint(GeoPoint2D(1, 1)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // Events start out accepted in Qt, so the flag is cleared to make an untouched event
        // recognisable.
        move.setAccepted(false);
        // Handed straight to the tool with the other view as its source. At (1, 1) the move would
        // visibly shrink the preview if the tool took it.
        tool->mouseMoveEvent(&other, &move);
        EXPECT_FALSE(move.isAccepted());
        EXPECT_EQ(before, preview->rect());
        driver->release(GeoPoint2D(3, 3));
    }
}

TEST_F(ToolCreateEllipseTest, ShiftLeavesACircleRound)
{
    use("circle");
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(3, 1));
    // False means that the key was not taken; the shape then has to stay a circle of radius 3, the
    // larger extent of the drag.
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_FALSE(tool->onKeyChanged(false, Qt::Key_Shift));
    driver->release(GeoPoint2D(3, 1));
    ASSERT_EQ(1, stack()->count());
    expectBounds(outlineBounds(lastPiece()), -3, -3, 3, 3);
}

// The press snaps onto the grid; the release must snap the same way, or a click off the grid
// reads as a drag and ends the shape before it is drawn.
TEST_F(ToolCreateEllipseTest, ClickModeWorksWithGridSnapping)
{
    DocumentView::setSnapToGrid(true);
    for (char const* id : {"ellipse", "circle"}) {
        SCOPED_TRACE(id);
        use(id);
        int before = stack()->count();
        driver->click(GeoPoint2D(0.3, 0.3));
        EXPECT_EQ(before, stack()->count());
        driver->move(GeoPoint2D(3.3, 2.2));
        // The grid turns the click at (0.3, 0.3) into (0, 0) and this press into (3, 2), so the
        // ellipse has half axes 3 and 2 and the circle radius 3. The shape is there at the press,
        // before the button is released.
        driver->press(GeoPoint2D(3.3, 2.2));
        ASSERT_EQ(before + 1, stack()->count());
        double ry = std::string(id) == "circle" ? 3 : 2;
        expectBounds(outlineBounds(lastPiece()), -3, -ry, 3, ry, 1e-9);
        driver->release(GeoPoint2D(3.3, 2.2));
    }
}

TEST_F(ToolCreateEllipseTest, GridStepOfZeroStepsNothing)
{
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(0.0);
    use("ellipse");
    driver->drag(GeoPoint2D(0, 0), GeoPoint2D(2.3, 1.2));
    ASSERT_EQ(1, stack()->count());
    // A step of zero leaves nothing to round to, so the drag keeps its 2.3 and 1.2 as half axes.
    expectBounds(outlineBounds(lastPiece()), -2.3, -1.2, 2.3, 1.2);
}

struct DialogCase
{
    char const* name;
    char const* id;
    char const* answer;
    // Without the position, which the test puts in front because it depends on the pixel pressed.
    char const* arguments; // of the command's create
};

TEST_F(ToolCreateEllipseTest, AltPressBuildsTheTypedShapeOnThePressPoint)
{
    // The command takes half sizes: a diameter of 10 becomes a radius of 5, and full axes of 6 and
    // 4 become 3 and 2. With checkHalf set the typed 6 and 4 are already half axes and pass
    // unchanged.
    const DialogCase cases[] = {
        {"circle by its diameter", "circle", "accept editDiameter=10", "rx 5 ry 5 angle 0 pieces view 0 internal 0"},
        {"ellipse by its full axes", "ellipse", "accept editWidth=6 editHeight=4 editAngle=30 checkPieces=true",
         "rx 3 ry 2 angle 30 pieces view 1 internal 0"},
        {"ellipse by its half axes", "ellipse", "accept checkHalf=true editWidth=6 editHeight=4",
         "rx 6 ry 4 angle 0 pieces view 0 internal 0"},
    };
    // The recorded arguments are compared as text, so the expected position has to be the point of
    // the pixel that the press really hits.
    GeoPoint2D p = onPixel(GeoPoint2D(2, 1));
    for (DialogCase const& c : cases) {
        SCOPED_TRACE(c.name);
        use(c.id);
        CommandRecorder::instance()->clear();
        answerDialog(QString::fromLatin1(c.answer));
        driver->key(Qt::Key_Alt, true);
        driver->press(GeoPoint2D(2, 1));
        driver->key(Qt::Key_Alt, false);
        ASSERT_EQ(1, CommandRecorder::instance()->calls().size());
        EXPECT_EQ(QStringLiteral("(%1, %2) %3").arg(p.x()).arg(p.y()).arg(QLatin1String(c.arguments)),
                  CommandRecorder::instance()->calls()[0].arguments);
        EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    }
    EXPECT_EQ(3, stack()->count());
    // The second case ticked checkPieces, and its piece has to carry the pattern style.
    EXPECT_EQ(PiecePat::kPatternStyle, document->pieces()[1]->styleKind());
}

// A typed radius or height counts as zero up to 1e-12 cm, and an ellipse draws nothing when
// either axis is zero (an empty width takes the height, so only a zero height is left).
TEST_F(ToolCreateEllipseTest, DialogSizeZeroUpToItsToleranceAHairEachSide)
{
    struct Case { char const* id; char const* answer; int creates; };
    // The values sit on both sides of the limit: 1e-12 still counts as zero and 2e-12 does not.
    // The height of -1e-12 shows that the limit applies to the size without its sign.
    const Case cases[] = {
        {"circle", "accept editRadius=0.000000000001", 0},
        {"circle", "accept editRadius=0.000000000002", 1},
        {"ellipse", "accept editWidth=0 editHeight=4", 1},
        {"ellipse", "accept editWidth=4 editHeight=0", 0},
        {"ellipse", "accept editWidth=4 editHeight=-0.000000000001", 0},
        {"ellipse", "accept editWidth=4 editHeight=0.000000000002", 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.id) + ": " + c.answer);
        use(c.id);
        CommandRecorder::instance()->clear();
        answerDialog(QString::fromLatin1(c.answer));
        driver->key(Qt::Key_Alt, true);
        driver->press(GeoPoint2D(2, 1));
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(c.creates, CommandRecorder::instance()->count(QStringLiteral("CreateEllipseCommand::create")));
    }
}

// Keys taken: Alt always; while dragging Control, and Shift in the ellipse tool only.
TEST_F(ToolCreateEllipseTest, KeysTakenIdleAndDragging)
{
    for (char const* id : {"circle", "ellipse"}) {
        SCOPED_TRACE(id);
        bool const ellipse = std::string(id) == "ellipse";
        use(id);
        EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
        EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
        EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Control));
        EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
        driver->press(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(3, 1));
        EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Control));
        EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Control));
        // Shift changes only an ellipse, so the circle leaves the key to others.
        EXPECT_EQ(ellipse, tool->onKeyChanged(true, Qt::Key_Shift));
        EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_A));
        EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
        // The button is never released here, so stop() has to end the drag before the next id is
        // tried.
        tool->stop();
    }
}

TEST_F(ToolCreateEllipseTest, DialogStartsWithThePreviewSize)
{
    struct Case
    {
        char const* id;
        QStringList fields;
        QStringList expected;
    };
    // The dialog shows what the preview has after the move to (3, 1): the radius is the larger
    // extent, 3, while the ellipse shows its full axes, 6 and 2.
    const Case cases[] = {
        {"circle", {QStringLiteral("editRadius")}, {QStringLiteral("3.00 cm")}},
        {"ellipse", {QStringLiteral("editWidth"), QStringLiteral("editHeight")},
         {QStringLiteral("6.00 cm"), QStringLiteral("2.00 cm")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        use(c.id);
        QStringList shown;
        // The list is filled when the dialog opens, during the Alt press below, and the dialog is
        // then rejected, so no command may follow.
        rejectShowing(c.fields, shown);
        driver->press(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(3, 1));
        driver->key(Qt::Key_Alt, true);
        driver->press(GeoPoint2D(0, 0));
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(c.expected, shown);
        EXPECT_EQ(0, stack()->count());
    }
}

// While idle the dialogs open on a zero size.
TEST_F(ToolCreateEllipseTest, DialogStartsFromZeroWhileIdle)
{
    struct Case
    {
        char const* id;
        QStringList fields;
    };
    const Case cases[] = {
        {"circle", {QStringLiteral("editRadius"), QStringLiteral("editDiameter"), QStringLiteral("editCircumference")}},
        {"ellipse", {QStringLiteral("editWidth"), QStringLiteral("editHeight"), QStringLiteral("editCircumference")}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        use(c.id);
        QStringList shown;
        rejectShowing(c.fields, shown);
        driver->key(Qt::Key_Alt, true);
        driver->press(GeoPoint2D(0, 0));
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(QStringList({QStringLiteral("0.00 cm"), QStringLiteral("0.00 cm"), QStringLiteral("0.00 cm")}), shown);
        EXPECT_EQ(0, stack()->count());
    }
}

TEST_F(ToolCreateEllipseTest, AltPressDrawsInternalSegmentsInThePieceUnderTheCentre)
{
    PiecePatPtr square = addSquare(*document, 0, 0, 10.0);
    use("circle");
    answerDialog(QStringLiteral("accept editRadius=2 checkInternal=true"));
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(5, 5));
    // Only the circle's command is counted, as the square was added without one.
    ASSERT_EQ(1, stack()->count());
    ASSERT_EQ(1, document->pieces().size());
    QList<LineObject*> lines = document->pieces()[0]->group()->lines();
    // The circle's four curves went into the group of the square that holds its centre, and no new
    // piece was made.
    ASSERT_EQ(4, lines.size());
    for (LineObject* line : lines)
        EXPECT_NE(nullptr, line->getCurve());
    stack()->undo();
    // The document must hold the very piece added at the start, not an equal copy, with the curves
    // gone from its group.
    EXPECT_EQ(square, document->pieces()[0]);
    EXPECT_TRUE(square->group()->lines().isEmpty());
}

} // namespace
