/*
 * Drives the "rect" tool through its ways of making a rectangle and checks the bounds, commands,
 * live sizes and preview. A rectangle comes from dragging, from a click followed by a move and a
 * press elsewhere, or from sizes typed into the dialog that a press with Alt opens. Shift makes it
 * square and Control centres it on the press point, also when the key changes in the middle of a
 * drag. Dialog answers have to be set before the press, because the dialog runs inside the
 * handling of that press. The last test runs the "ellipse" tool through the same steps.
 */
#include "ShapeToolTesting.h"
#include "ToolCreateRectangle.h"

#include <QorConjoin/LineObject.h>
#include <QorCore/InfoBox.h>
#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>

#include <QCheckBox>
#include <QLineEdit>
#include <boost/make_shared.hpp>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// Info box fields of the live size. The tests read the preview's size from them during a drag and
// take a width that is no longer shown as the sign that the drag is over.
const unsigned kWidthField = 0x10000;
const unsigned kHeightField = 0x20000;

typedef DrawingToolTest ToolCreateRectangleTest;

// One drag and the bounds its rectangle should have. Y grows downwards on the screen, so minY is
// the upper edge.
struct DragCase
{
    char const* name;
    Qt::KeyboardModifiers modifiers;
    double grid; // 0: no grid snapping
    GeoPoint2D from;
    GeoPoint2D to;
    double minX, minY, maxX, maxY;
};

// A square takes the larger of the two offsets as its side, and an offset of zero counts as
// positive: (-3, 0) gives 3 by 3 towards positive y. Centring doubles the size: from (1, 1) to (2,
// 4) the larger offset is 3, so the square runs from -2 to 4. On a grid of 0.5 the start (20.3,
// 20.3) goes to 20.5, and the size of 1.6 by 0.9 steps to 1.5 by 1.0.
TEST_F(ToolCreateRectangleTest, DragDrawsTheRectangleAndUndoRemovesIt)
{
    const DragCase cases[] = {
        {"corner to corner", Qt::NoModifier, 0.0, {1, 1}, {4, 3}, 1, 1, 4, 3},
        {"square dragged straight left grows towards positive y", Qt::ShiftModifier, 0.0, {0, 0}, {-3, 0}, -3, 0, 0, 3},
        {"square dragged a little upwards grows upwards", Qt::ShiftModifier, 0.0, {0, 0}, {3, -0.5}, 0, -3, 3, 0},
        {"square dragged straight down grows towards positive x", Qt::ShiftModifier, 0.0, {0, 0}, {0, 3}, 0, 0, 3, 3},
        {"centred on the press point", Qt::ControlModifier, 0.0, {0, 0}, {2, -1}, -2, -1, 2, 1},
        {"centred square", Qt::ControlModifier | Qt::ShiftModifier, 0.0, {1, 1}, {2, 4}, -2, -2, 4, 4},
        {"grid steps the size", Qt::NoModifier, 0.5, {20.3, 20.3}, {22.1, 21.4}, 20.5, 20.5, 22.0, 21.5},
        {"grid step of zero steps nothing", Qt::NoModifier, -1.0, {1, 1}, {3.3, 2.2}, 1, 1, 3.3, 2.2},
    };
    use("rect");
    for (DragCase const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentView::setSnapToGrid(c.grid != 0.0);
        // A negative entry in the table stands for snapping turned on with a step of zero, which
        // must leave the size as it was dragged.
        DocumentView::setGridSize(c.grid < 0.0 ? 0.0 : c.grid);
        int before = stack()->count();
        driver->drag(c.from, c.to, 4, c.modifiers);
        ASSERT_EQ(before + 1, stack()->count());
        PiecePatPtr piece = lastPiece();
        EXPECT_EQ(4u, outline(piece).size());
        expectBounds(outlineBounds(piece), c.minX, c.minY, c.maxX, c.maxY);
        EXPECT_EQ(PiecePat::kPlanStyle, piece->styleKind());
        EXPECT_EQ(piece, view->scene()->activePiece());
        EXPECT_FALSE(GetInfoBox()->isShown(kWidthField));
        EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape()) << "idle again";
    }
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        if (call.kind == InfoBox::Call::Show) {
            EXPECT_EQ(1, call.flag) << "every live value is shown with the flag set, field " << call.field;
        }
    // The document starts without pieces and each case draws one, so the number of cases is also
    // the number of pieces. The undo and redo below touch the last of them alone.
    int const drawn = int(sizeof cases / sizeof cases[0]);
    EXPECT_EQ(drawn, document->pieces().size());
    stack()->undo();
    EXPECT_EQ(drawn - 1, document->pieces().size());
    stack()->redo();
    EXPECT_EQ(drawn, document->pieces().size());
}

// The press shows a width and a height of 0; while the drag goes on, the preview is on the
// view's scene from the press point to the mouse; the release takes it off.
TEST_F(ToolCreateRectangleTest, ThePreviewIsOnTheSceneDuringTheDrag)
{
    use("rect");
    driver->press(GeoPoint2D(1, 1));
    EXPECT_TRUE(GetInfoBox()->isShown(kWidthField));
    EXPECT_EQ(0.0, GetInfoBox()->value(kWidthField));
    EXPECT_EQ(0.0, GetInfoBox()->value(kHeightField));
    // Looked up by the tool's own item type, so another rectangle on the scene cannot be taken for
    // the preview.
    ToolCreateRectangle::RectItem* preview = sceneItem<ToolCreateRectangle::RectItem>();
    ASSERT_NE(nullptr, preview);
    EXPECT_TRUE(preview->rect().isEmpty());
    // An empty rectangle still has a position, so this also checks that the preview sits at the
    // press point and not at the origin.
    expectBounds(GeoRectangle(preview->rect()), 1, 1, 1, 1);
    driver->move(GeoPoint2D(4, 3));
    expectBounds(GeoRectangle(preview->rect()), 1, 1, 4, 3);
    driver->release(GeoPoint2D(4, 3));
    // Searches the scene again and leaves the old pointer alone, as the item need not outlive the
    // release.
    EXPECT_EQ(nullptr, sceneItem<ToolCreateRectangle::RectItem>());
}

// Mended: the press's preview is empty at the press point (it was a square of 1 cm up and
// left of it), so a click and a second press away with no move between draw nothing.
TEST_F(ToolCreateRectangleTest, AClickAndAPressAwayWithoutAMoveDrawNothing)
{
    use("rect");
    int const pieces = document->pieces().size();
    driver->click(GeoPoint2D(2, 2));
    // The click's release at the start left the drag open. This press ends it, and as no move gave
    // the preview a size, the tool stops without a command.
    driver->press(GeoPoint2D(5, 5));
    EXPECT_EQ(pieces, document->pieces().size());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(nullptr, sceneItem<ToolCreateRectangle::RectItem>()) << "the tool stopped";
}

// The press snaps to the square's corner at (0.25, 0.25), which is off the grid. The offsets of
// 2.85 and 1.85 from there step to 3 and 2, so the far corner is (3.25, 2.25) and not a grid
// point.
TEST_F(ToolCreateRectangleTest, GridStepsTheSizeNotTheSnappedCorner)
{
    addSquare(*document, 0.25, 0.25, 1.0);
    DocumentView::setSnapToGrid(true);
    use("rect");
    driver->drag(GeoPoint2D(0.3, 0.3), GeoPoint2D(3.1, 2.1));
    // The square added as a snapping target is one of the two pieces.
    ASSERT_EQ(2, document->pieces().size());
    expectBounds(outlineBounds(lastPiece()), 0.25, 0.25, 3.25, 2.25, 1e-9);
}

// A release at the start keeps the drag open, so a rectangle can be drawn with two clicks and no
// button held. The second press only ends it: the size comes from the last move, to (5, 4), and
// not from the place pressed.
TEST_F(ToolCreateRectangleTest, ClickThenPressAwayFromTheStart)
{
    use("rect");
    driver->click(GeoPoint2D(1, 1));
    driver->click(GeoPoint2D(1, 1));
    EXPECT_EQ(0, stack()->count()) << "a second press at the start point goes on with the drag";
    driver->move(GeoPoint2D(5, 4));
    // A pixel beside the start is away from it.
    driver->press(GeoPoint2D(1.1, 1));
    ASSERT_EQ(1, stack()->count());
    expectBounds(outlineBounds(lastPiece()), 1, 1, 5, 4);
    // The press already made the rectangle, so the release that follows it must not make a second
    // one.
    driver->release(GeoPoint2D(1.1, 1));
    EXPECT_EQ(1, stack()->count());
}

TEST_F(ToolCreateRectangleTest, KeysReshapeThePreviewAtOnce)
{
    use("rect");
    driver->press(GeoPoint2D(0, 0));
    std::vector<std::wstring> hints = Sinks::hintLines(3);
    ASSERT_EQ(1u, hints.size());
    EXPECT_EQ(L"Use Ctrl and/or Shift key to control rectangle's position and shape", hints[0]);

    driver->move(GeoPoint2D(3, 1));
    struct Step
    {
        int key;
        bool down;
        double width, height;
    };
    const Step steps[] = {
        {Qt::Key_Shift, true, 3, 3},
        {Qt::Key_Shift, false, 3, 1},
        {Qt::Key_Control, true, 6, 2},
        {Qt::Key_Control, false, 3, 1},
    };
    // The mouse stays at (3, 1) throughout, so each new size comes from the key alone. Shift
    // raises the height to 3, Control doubles both sides to 6 by 2, and letting go returns to 3 by
    // 1.
    for (Step const& step : steps) {
        SCOPED_TRACE(step.key);
        driver->key(step.key, step.down);
        EXPECT_NEAR(step.width, GetInfoBox()->value(kWidthField), kPixel);
        EXPECT_NEAR(step.height, GetInfoBox()->value(kHeightField), kPixel);
    }
}

// A dialog opened during a square drag remembers the square; releasing Shift in a later drag
// gives it back until a dialog is accepted.
TEST_F(ToolCreateRectangleTest, ShiftReleaseGivesBackTheSquareADialogRemembered)
{
    struct Case
    {
        char const* name;
        char const* answer;
        double heightAfterShift;
    };
    const Case cases[] = {
        {"cancelled dialog", "reject", 3},
        {"accepted dialog of zero width", "accept editWidth=0 editHeight=2", 1},
    };
    use("rect");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        driver->press(GeoPoint2D(0, 0), Qt::LeftButton, Qt::ShiftModifier);
        driver->move(GeoPoint2D(3, 1), Qt::ShiftModifier);
        answerDialog(QString::fromLatin1(c.answer));
        // Alt and the press after it open the dialog while the square drag is under way, which is
        // when the square gets remembered.
        driver->key(Qt::Key_Alt, true);
        driver->press(GeoPoint2D(0, 0));
        driver->key(Qt::Key_Alt, false);

        // A second drag, begun without Shift, so that a square seen after Shift goes up can only
        // be the remembered one.
        driver->press(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(3, 1));
        driver->key(Qt::Key_Shift, true);
        EXPECT_NEAR(3, GetInfoBox()->value(kHeightField), kPixel);
        driver->key(Qt::Key_Shift, false);
        EXPECT_NEAR(c.heightAfterShift, GetInfoBox()->value(kHeightField), kPixel);
        // The second drag has no release of its own; stopping drops it without a command, so the
        // next case starts idle and the stack is still empty at the end.
        tool->stop();
    }
    EXPECT_EQ(0, stack()->count());
}

// A key reshapes from the last mouse position as it was, not stepped by the grid.
TEST_F(ToolCreateRectangleTest, KeysReshapeWithoutGridStepping)
{
    DocumentView::setSnapToGrid(true);
    use("rect");
    driver->press(GeoPoint2D(0, 0));
    driver->move(GeoPoint2D(3.4, 1.2));
    // The move itself is stepped, from 3.4 to exactly 3. The key below then works from the
    // unstepped position and gives 3.4 again.
    EXPECT_NEAR(3.0, GetInfoBox()->value(kWidthField), 1e-9);
    driver->key(Qt::Key_Shift, true);
    EXPECT_NEAR(3.4, GetInfoBox()->value(kWidthField), kPixel);
    EXPECT_NEAR(3.4, GetInfoBox()->value(kHeightField), kPixel);
}

TEST_F(ToolCreateRectangleTest, KeyBeforeAnyMoveKeepsThePreviewAtThePressPoint)
{
    use("rect");
    // Leaves (5, 5) behind as the last mouse position. If the next press did not replace it, Shift
    // would measure from (10, 10) to that point and show a width of 5.
    driver->drag(GeoPoint2D(0, 0), GeoPoint2D(5, 5));
    driver->press(GeoPoint2D(10, 10));
    driver->key(Qt::Key_Shift, true);
    EXPECT_EQ(0.0, GetInfoBox()->value(kWidthField)) << "no size from the previous drag";
    driver->release(GeoPoint2D(10, 10));
    // The one entry is the first drag; the second press and release at one point add none.
    EXPECT_EQ(1, stack()->count());
}

// One answer to the size dialog: either "reject", or "accept" followed by the widgets to fill in
// as name=value. The style is compared only if a piece is expected, so 0 merely fills the gap
// elsewhere.
struct DialogCase
{
    char const* name;
    char const* answer;
    int pieces;
    int style;
};

TEST_F(ToolCreateRectangleTest, AltPressBuildsTheTypedRectangle)
{
    const DialogCase cases[] = {
        {"negative height goes up", "accept editWidth=4 editHeight=-2", 1, PiecePat::kPlanStyle},
        {"in the pieces view", "accept editWidth=4 editHeight=-2 checkPieces=true", 1, PiecePat::kPatternStyle},
        {"zero width", "accept editWidth=0 editHeight=3", 0, 0},
        {"cancelled", "reject", 0, 0},
    };
    use("rect");
    GeoPoint2D p = onPixel(GeoPoint2D(1, 1));
    for (DialogCase const& c : cases) {
        SCOPED_TRACE(c.name);
        int before = document->pieces().size();
        answerDialog(QString::fromLatin1(c.answer));
        driver->key(Qt::Key_Alt, true);
        // The right button serves here as well as the left one does in the other dialog tests, as
        // long as Alt is down.
        driver->press(GeoPoint2D(1, 1), Qt::RightButton);
        ASSERT_EQ(before + c.pieces, document->pieces().size());
        if (c.pieces) {
            EXPECT_EQ(c.style, lastPiece()->styleKind());
            // The press point is one corner and the sign of a typed size gives the direction: 4 by
            // -2 runs from p to the right and up to p.y() - 2. Typed sizes are not rounded to
            // pixels, hence the tight tolerance.
            expectBounds(outlineBounds(lastPiece()), p.x(), p.y() - 2, p.x() + 4, p.y(), 1e-9);
        }
        // Alt is still held at this point, so it is the closing of the dialog and not the key's
        // release that brings the idle cursor back.
        EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool)) << "option mode ends with the dialog";
        driver->key(Qt::Key_Alt, false);
    }
}

TEST_F(ToolCreateRectangleTest, DialogStartsWithThePreviewSize)
{
    use("rect");
    QStringList shown;
    rejectShowing({QStringLiteral("editWidth"), QStringLiteral("editHeight")}, shown);
    driver->press(GeoPoint2D(0, 0));
    // Dragged to the left on purpose: the dialog shows the width as 3.00 and not -3.00, so it
    // starts from the size of the preview without its direction.
    driver->move(GeoPoint2D(-3, 2));
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(0, 0));
    EXPECT_EQ(QStringList({QStringLiteral("3.00 cm"), QStringLiteral("2.00 cm")}), shown);
    EXPECT_EQ(0, stack()->count());
    EXPECT_FALSE(GetInfoBox()->isShown(kWidthField)) << "the drag under way is dropped";
}

// While idle the dialog opens on an empty size, both boxes clear.
TEST_F(ToolCreateRectangleTest, DialogStartsFromAnEmptySizeWhileIdle)
{
    use("rect");
    QStringList shown;
    // Stands in for showing the dialog: it reads the fields as the tool filled them and then
    // rejects, so nothing is drawn. It fills the local list by reference and therefore has to run
    // before the test returns.
    QorDialog::setExecHook([&](QDialog& dialog) {
        for (char const* field : {"editWidth", "editHeight"})
            shown << dialog.findChild<QLineEdit*>(QString::fromLatin1(field))->text();
        for (char const* box : {"checkInternal", "checkPieces"})
            shown << (dialog.findChild<QCheckBox*>(QString::fromLatin1(box))->isChecked() ? "checked" : "clear");
        dialog.reject();
        return dialog.result();
    });
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(0, 0));
    EXPECT_EQ(QStringList({"0.00 cm", "0.00 cm", "clear", "clear"}), shown);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolCreateRectangleTest, AltPressDrawsInternalLinesInTheSelectedPieces)
{
    PiecePatPtr first = addSquare(*document, 0, 0, 10.0);
    PiecePatPtr second = addSquare(*document, 20, 0, 10.0);
    PatternSelection::setGroupSelection(first, true, false);
    PatternSelection::setGroupSelection(second, true, false);
    use("rect");
    // Both boxes are ticked, and the internal one wins: lines go into the selected pieces, no
    // piece is made, and the command is told 0 for the pieces view.
    answerDialog(QStringLiteral("accept editWidth=2 editHeight=1 checkInternal=true checkPieces=true"));
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(5, 5));

    // One command covers both pieces, so the single undo below has to clear the lines from the two
    // of them together.
    ASSERT_EQ(1, stack()->count());
    ASSERT_EQ(2, document->pieces().size());
    GeoPoint2D p = onPixel(GeoPoint2D(5, 5));
    for (PiecePatPtr const& piece : document->pieces()) {
        QList<LineObject*> lines = piece->group()->lines();
        ASSERT_EQ(4, lines.size());
        GeoRectangle bounds;
        for (LineObject* line : lines)
            for (GeoPoint2D const& position : line->positions())
                bounds.include(position);
        // Both pieces get the four lines at the same place, although (5, 5) lies outside the
        // second square, which begins at x = 20. The selection decides which pieces receive lines,
        // not the press point.
        expectBounds(bounds, p.x(), p.y(), p.x() + 2, p.y() + 1, 1e-9);
    }
    EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.contains(QStringLiteral("pieces view 0")))
        << "internal lines make no piece";
    stack()->undo();
    for (PiecePatPtr const& piece : document->pieces())
        EXPECT_TRUE(piece->group()->lines().isEmpty());
}

// A typed width or height counts as zero up to 1e-12 cm: a hair above it reaches the command.
TEST_F(ToolCreateRectangleTest, DialogSizeZeroUpToItsToleranceAHairEachSide)
{
    struct Case { char const* answer; int creates; };
    const Case cases[] = {
        {"accept editWidth=0.000000000001 editHeight=3", 0},
        {"accept editWidth=0.000000000002 editHeight=3", 1},
        {"accept editWidth=3 editHeight=-0.000000000001", 0},
        {"accept editWidth=3 editHeight=-0.000000000002", 1},
    };
    use("rect");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.answer);
        // Starts the count again for each case, so the expected number is simply 0 or 1. Commands
        // are counted and not pieces, so the result does not depend on what becomes of so thin a
        // rectangle.
        CommandRecorder::instance()->clear();
        answerDialog(QString::fromLatin1(c.answer));
        driver->key(Qt::Key_Alt, true);
        driver->press(GeoPoint2D(1, 1));
        EXPECT_EQ(c.creates, CommandRecorder::instance()->count(QStringLiteral("CreateRectCommand::create")));
        driver->key(Qt::Key_Alt, false);
    }
}

// Keys taken: Alt always, Shift and Control only while dragging, no other key.
TEST_F(ToolCreateRectangleTest, KeysTakenIdleAndDragging)
{
    use("rect");
    // The return value says whether the tool took the key, so the calls go straight to the tool
    // and not through the driver, which would hide it.
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Control));
    driver->press(GeoPoint2D(1, 1));
    driver->move(GeoPoint2D(3, 2));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Shift));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Control));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_A));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
}

// Internal lines pick at the snap zone over the view's scale, which must be positive.
TEST_F(ToolCreateRectangleTest, InternalLinesNeedAPositiveScale)
{
    PiecePatPtr piece = addSquare(*document, 0, 0, 10.0);
    PatternSelection::setGroupSelection(piece, true, false);
    use("rect");
    view->breakScaleForTest(0.0);
    answerDialog(QStringLiteral("accept editWidth=2 editHeight=1 checkInternal=true"));
    tool->onKeyChanged(true, Qt::Key_Alt);
    // Built by hand with a position in view pixels, so no document point has to be converted while
    // the scale is 0.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(400, 300), Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    std::string thrown;
    // Caught here so that the text of the failed condition can be compared. If nothing is thrown
    // the string stays empty and the comparison fails.
    try {
        tool->mousePressEvent(view.get(), &press);
    } catch (AssertionError const& error) {
        thrown = error.what();
    }
    EXPECT_EQ("s > 0", thrown);
    EXPECT_EQ(0, stack()->count());
}

// A second press counts as a click on the start while both coordinates of its snapped point
// differ from it by less than 0.0001: the drag goes on; a hair past it in x or in y, the shape
// is made. The ellipse tool shares the rule.
TEST_F(ToolCreateRectangleTest, SecondPressOnTheStartUpToTheClickToleranceAHairEachSide)
{
    struct Case
    {
        char const* name;
        GeoPoint2D offset; // of the second press's snapped point from the start
        int creates;
    };
    const Case cases[] = {
        {"9e-05 in x", GeoPoint2D(9e-5, 0.0), 0},
        {"9e-05 in y", GeoPoint2D(0.0, 9e-5), 0},
        {"11e-05 in x", GeoPoint2D(11e-5, 0.0), 1},
        {"11e-05 in y", GeoPoint2D(0.0, 11e-5), 1},
    };
    GeoPoint2D const start = onPixel(GeoPoint2D(1, 1)), second = onPixel(GeoPoint2D(5, 4));
    DocumentPatPtr const doc = document;
    for (char const* id : {"rect", "ellipse"}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << id << ": " << c.name);
            use(id);
            GeoPoint2D const snapped = start + c.offset;
            // Mouse positions come in whole pixels, too coarse for offsets near 0.0001. The script
            // therefore answers a pick near the second point with a selection at exactly the start
            // plus the offset, and leaves other picks to the usual search.
            view->scene()->setPickScript([=](GeoPoint2D const& at, double tolerance) -> boost::shared_ptr<Selection> {
                if (at.distance(second) < 0.01)
                    return boost::make_shared<PatternSelection>(doc, snapped);
                return PatternSelection::pickAt(doc, at, tolerance);
            });
            int const commands = stack()->count();
            driver->click(GeoPoint2D(1, 1));
            // Gives the preview a real size, so that a press counted as away has a shape to make;
            // an empty preview would yield no command in either case.
            driver->move(GeoPoint2D(5, 4));
            driver->press(GeoPoint2D(5, 4));
            EXPECT_EQ(commands + c.creates, stack()->count());
            if (c.creates == 0) {
                // Tells a drag that goes on from one that was silently dropped, since both leave
                // the stack unchanged: only an open drag makes its shape on this press.
                driver->press(GeoPoint2D(8, 8));
                EXPECT_EQ(commands + 1, stack()->count()) << "the drag went on: a press away ends it";
            }
            tool->stop();
            view->scene()->setPickScript(DocumentScene::PickScript());
        }
    }
}

} // namespace
