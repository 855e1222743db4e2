#include "ToolTesting.h"

#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include "ToolSelect.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/AssertionError.h>
#include <QorCore/DebugState.h>
#include <QorCore/InfoBox.h>
#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>
#include <Shapebase/SizeBreak.h>
#include <Shapebase/ObjectInfo.h>
#include <Shapeview/TextIconItem.h>

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QUndoStack>

#include <boost/exception/get_error_info.hpp>
#include <boost/make_shared.hpp>

#include <cmath>
#include <set>
#include <stdexcept>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const unsigned kFieldDx = 4;
const unsigned kFieldDy = 8;
const unsigned kFieldLength = 16;

boost::shared_ptr<Selection> noPick(GeoPoint2D const&, double)
{
    return boost::shared_ptr<Selection>();
}

// A document window whose piece request runs a scripted reaction.
class ScriptedDocumentWindow : public DocumentWindow
{
public:
    std::function<void()> reaction;
    void createPiece() override
    {
        DocumentWindow::createPiece();
        if (reaction)
            reaction();
    }
};

// A closed contour through the corners, as a new piece of the document.
PiecePatPtr addPolygonPiece(DocumentPatPtr const& document, QList<GeoPoint2D> const& corners)
{
    PiecePatPtr piece = PiecePat::create(*document, QStringLiteral("Polygon"), false);
    QorContourPtr contour = boost::make_shared<QorContour>();
    for (GeoPoint2D const& p : corners)
        contour->addPoint(boost::make_shared<QorPoint>(p.x(), p.y(), QorPoint::PlainPoint));
    PieceEditor(piece).addContour(contour);
    document->updatePiece(piece, true);
    return piece;
}

class SelectToolTest : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        DocumentView::setSnapZoneSize(5);
        DocumentView::setAngleStep(15.0);
        previousWindow = QorApplication::instance()->mainWindow();
        QorApplication::instance()->setMainWindow(&mainWindow);
        ObjectInfo::clearShown();
        square = addSquare(*document, 0.0, 0.0, 10.0);
        tool = use("select");
        view->clearRecords();
    }

    void TearDown() override
    {
        ToolFixture::TearDown();
        DocumentView::setSnapZoneSize(5);
        DebugState::instance()->setActive(false);
        QorApplication::instance()->setMainWindow(previousWindow);
    }

    // The document's point at a position (after a move the document holds other pieces).
    CDbPointQOR* pointAt(GeoPoint2D const& at) const
    {
        for (PiecePatPtr const& piece : document->pieces())
            for (CDbPointQOR* point : piece->group()->vectors())
                if (point->position().distance(at) < 1e-9)
                    return point;
        return nullptr;
    }

    bool isSelectedAt(GeoPoint2D const& at) const
    {
        CDbPointQOR* point = pointAt(at);
        return point && point->isSelected();
    }

    int selectedPoints() const
    {
        int count = 0;
        for (PiecePatPtr const& piece : document->pieces())
            for (CDbPointQOR* point : piece->group()->vectors())
                count += point->isSelected() ? 1 : 0;
        return count;
    }

    std::vector<GeoPoint2D> ringOf(int pieceIndex) const
    {
        return document->pieces()[pieceIndex]->group()->getFirstGabarit()->polygon();
    }

    // The pick finds nothing anywhere, as over the inside of a drawn style piece.
    void pickNothing()
    {
        view->scene()->setPickScript(&noPick);
    }

    void startLasso(GeoPoint2D const& at)
    {
        driver->doubleClick(at);
        ASSERT_TRUE(tool->running());
    }

    DocumentScene& scene() const { return *view->scene(); }

    MainWindow mainWindow;
    MainWindow* previousWindow = nullptr;
    PiecePatPtr square;
    boost::shared_ptr<AbstractTool> tool;
};

void expectNear(GeoPoint2D const& expected, GeoPoint2D const& actual, double tolerance)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
}

} // namespace

TEST_F(SelectToolTest, TipKeysAndCursor)
{
    EXPECT_EQ(QStringLiteral("Pointer"), tool->toolTip());
    ASSERT_EQ(1u, tool->hotkey().size());
    EXPECT_EQ(Qt::Key_Control, tool->hotkey()[0]);
    EXPECT_EQ(Qt::ArrowCursor, view->lastCursor().shape());
}

TEST_F(SelectToolTest, ClickSelectsShiftAddsAndEmptySpaceClearsUnlessShiftAtRelease)
{
    driver->click(GeoPoint2D(10.0, 0.0));
    EXPECT_TRUE(isSelectedAt(GeoPoint2D(10.0, 0.0)));
    EXPECT_EQ(1, selectedPoints());
    EXPECT_GT(view->scene()->selectionChanges(), 0);
    EXPECT_FALSE(tool->running());

    driver->click(GeoPoint2D(10.0, 10.0), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(2, selectedPoints());
    // Shift on a selected point takes it out, and on it again puts it back.
    driver->click(GeoPoint2D(10.0, 10.0), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(isSelectedAt(GeoPoint2D(10.0, 10.0)));
    EXPECT_EQ(1, selectedPoints());
    driver->click(GeoPoint2D(10.0, 10.0), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(2, selectedPoints());

    // Shift only at the release keeps the selection.
    driver->press(GeoPoint2D(-5.0, -5.0));
    EXPECT_TRUE(tool->running());
    driver->release(GeoPoint2D(-5.0, -5.0), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(2, selectedPoints());

    int changes = view->scene()->selectionChanges();
    driver->click(GeoPoint2D(-5.0, -5.0));
    EXPECT_EQ(0, selectedPoints());
    EXPECT_EQ(changes + 1, view->scene()->selectionChanges());
    // Nothing was selected any more: a second click on empty space changes nothing.
    driver->click(GeoPoint2D(-5.0, -5.0));
    EXPECT_EQ(changes + 1, view->scene()->selectionChanges());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(SelectToolTest, ClickShowsTheObjectInformationInDebuggingMode)
{
    driver->click(GeoPoint2D(10.0, 0.0));
    EXPECT_TRUE(ObjectInfo::shown().isEmpty());
    DebugState::instance()->setActive(true);
    driver->click(GeoPoint2D(10.0, 10.0));
    EXPECT_EQ(1, ObjectInfo::shown().size());
}

// A click on empty space in debugging mode shows the information of a new pick at the press.
TEST_F(SelectToolTest, ClickOnEmptySpaceShowsThePicksInformationInDebuggingMode)
{
    DebugState::instance()->setActive(true);
    driver->click(GeoPoint2D(-5.0, -5.0));
    EXPECT_EQ(1, ObjectInfo::shown().size());
}

TEST_F(SelectToolTest, ZonePicksWithinTheSnapTolerance)
{
    struct Case
    {
        char const* name;
        int snapZone; // pixels at 10 pixels per centimetre
        int selected;
    };
    // The band ends 0.3 cm to the right of the square's corners at x = 10.
    const Case cases[] = {
        { "corners within the tolerance", 5, 2 },
        { "corners beyond the tolerance", 2, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentView::setSnapZoneSize(c.snapZone);
        driver->click(GeoPoint2D(-20.0, -20.0));
        driver->drag(GeoPoint2D(10.3, -5.0), GeoPoint2D(15.0, 15.0));
        EXPECT_EQ(c.selected, selectedPoints());
        EXPECT_EQ(c.selected > 0, isSelectedAt(GeoPoint2D(10.0, 10.0)));
        EXPECT_FALSE(tool->running());
    }
}

// A press on empty space shows a band on the view that follows the drag; the release removes it.
TEST_F(SelectToolTest, PressOnEmptySpaceShowsTheBandUntilTheRelease)
{
    driver->press(GeoPoint2D(15.0, 2.0));
    QList<QRubberBand*> bands = view->findChildren<QRubberBand*>();
    ASSERT_EQ(1, bands.size());
    EXPECT_FALSE(bands[0]->isHidden());
    EXPECT_EQ(driver->viewPoint(GeoPoint2D(15.0, 2.0)), bands[0]->geometry().topLeft());
    driver->move(GeoPoint2D(18.0, 6.0));
    EXPECT_EQ(QRect(driver->viewPoint(GeoPoint2D(15.0, 2.0)), driver->viewPoint(GeoPoint2D(18.0, 6.0))).normalized(),
              bands[0]->geometry());
    driver->release(GeoPoint2D(18.0, 6.0));
    EXPECT_TRUE(view->findChildren<QRubberBand*>().isEmpty());
}

// A drag out of the view scrolls it; the band's press corner moves with the scroll, so that
// it stays on the spot that was pressed.
TEST_F(SelectToolTest, BandKeepsItsPressCornerWhenTheViewScrolls)
{
    view->show();
    QPoint const pressed = driver->viewPoint(GeoPoint2D(15.0, 2.0));
    driver->pressAt(pressed, Qt::LeftButton, Qt::NoModifier);
    QPoint const outside(-30, pressed.y() + 40);
    driver->moveAt(outside, Qt::NoModifier);
    QList<QRubberBand*> bands = view->findChildren<QRubberBand*>();
    ASSERT_EQ(1, bands.size());
    EXPECT_EQ(QRect(pressed + QPoint(30, 0), outside).normalized(), bands[0]->geometry());
    driver->releaseAt(outside, Qt::LeftButton, Qt::NoModifier);
}

// Clearing runs over the pieces of every style kind: a click on a point and a click on empty
// space clear a selected point of a piece of kind 1 too.
TEST_F(SelectToolTest, ClicksClearThePiecesOfEveryStyleKind)
{
    PiecePatPtr other = addSquare(*document, 20.0, 0.0, 10.0);
    other->setStyleKind(1);
    for (GeoPoint2D const& at : {GeoPoint2D(10.0, 0.0), GeoPoint2D(-5.0, -5.0)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        ASSERT_NE(nullptr, pointAt(GeoPoint2D(20.0, 0.0)));
        pointAt(GeoPoint2D(20.0, 0.0))->setSelected(true);
        driver->click(at);
        EXPECT_FALSE(isSelectedAt(GeoPoint2D(20.0, 0.0)));
    }
}

TEST_F(SelectToolTest, DragShorterThanTheStartDistanceMovesNothing)
{
    QPoint corner = driver->viewPoint(GeoPoint2D(10.0, 0.0));
    int distance = QApplication::startDragDistance();
    driver->pressAt(corner, Qt::LeftButton, Qt::NoModifier);
    driver->moveAt(corner + QPoint(distance - 1, 0), Qt::NoModifier);
    driver->releaseAt(corner + QPoint(distance - 1, 0), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(isSelectedAt(GeoPoint2D(10.0, 0.0)));
}

// The drag starts when the Manhattan length from the press reaches the start distance: a move
// one pixel short of it moves nothing, a move of exactly that length split over x and y (whose
// straight length is shorter) moves the corner.
TEST_F(SelectToolTest, DragStartsAtTheStartDistanceInManhattanLength)
{
    int const distance = QApplication::startDragDistance();
    ASSERT_GE(distance, 2);
    struct Case
    {
        char const* name;
        QPoint move;
        bool moves;
    };
    const Case cases[] = {
        { "one pixel short, along x", QPoint(distance - 1, 0), false },
        { "one pixel short, split", QPoint(distance / 2, distance - distance / 2 - 1), false },
        { "exactly the distance, split", QPoint(distance / 2, distance - distance / 2), true },
        { "exactly the distance, along y", QPoint(0, distance), true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GeoPoint2D const before = ringOf(0)[1];
        int const commands = stack()->count();
        QPoint const corner = driver->viewPoint(before);
        driver->pressAt(corner, Qt::LeftButton, Qt::NoModifier);
        driver->moveAt(corner + c.move, Qt::NoModifier);
        driver->releaseAt(corner + c.move, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(commands + (c.moves ? 1 : 0), stack()->count());
        EXPECT_EQ(c.moves, ringOf(0)[1].distance(before) > 1e-9);
    }
}

// A middle press on a point or on empty space selects nothing, opens no band and starts no drag.
TEST_F(SelectToolTest, MiddlePressSelectsNothingAndOpensNoBand)
{
    for (GeoPoint2D const& at : {GeoPoint2D(10.0, 0.0), GeoPoint2D(-5.0, -5.0)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        int const changes = scene().selectionChanges();
        driver->press(at, Qt::MiddleButton);
        EXPECT_TRUE(view->findChildren<QRubberBand*>().isEmpty());
        EXPECT_FALSE(tool->running());
        driver->move(at + GeoPoint2D(3.0, 2.0));
        driver->release(at + GeoPoint2D(3.0, 2.0), Qt::MiddleButton);
        EXPECT_EQ(0, selectedPoints());
        EXPECT_EQ(changes, scene().selectionChanges());
        EXPECT_EQ(0, stack()->count());
    }
}

TEST_F(SelectToolTest, DragMovesTheSelectionAsOneUndoableCommand)
{
    std::vector<GeoPoint2D> before = ringOf(0);
    driver->drag(GeoPoint2D(10.0, 0.0), GeoPoint2D(13.0, 1.0));
    ASSERT_EQ(1, stack()->count());
    std::vector<GeoPoint2D> after = ringOf(0);
    expectNear(GeoPoint2D(13.0, 1.0), after[1], 0.11);
    expectNear(before[0], after[0], 1e-12);
    expectNear(before[2], after[2], 1e-12);
    EXPECT_FALSE(tool->running());
    EXPECT_FALSE(GetInfoBox()->isShown(kFieldDx));

    stack()->undo();
    expectNear(before[1], ringOf(0)[1], 1e-12);
    stack()->redo();
    expectNear(after[1], ringOf(0)[1], 1e-12);
}

// The panel's dx, dy and length fields are written with the flag 1, during the drag and after
// a Shift change.
TEST_F(SelectToolTest, DragShowsTheOffsetFieldsWithTheFlagOne)
{
    GeoPoint2D corner(10.0, 0.0);
    driver->press(corner);
    driver->move(corner + GeoPoint2D(2.5, 0.3));
    driver->move(corner + GeoPoint2D(5.0, 0.6));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift));
    std::set<unsigned> fields;
    for (InfoBox::Call const& call : GetInfoBox()->calls()) {
        if (call.kind != InfoBox::Call::Show)
            continue;
        SCOPED_TRACE(call.field);
        EXPECT_EQ(1, call.flag);
        fields.insert(call.field);
    }
    EXPECT_EQ((std::set<unsigned>{ kFieldDx, kFieldDy, kFieldLength }), fields);
    driver->release(corner + GeoPoint2D(5.0, 0.6));
}

TEST_F(SelectToolTest, GridMovesByWholeStepsAndShiftRoundsTheDirection)
{
    struct Case
    {
        char const* name;
        double grid; // the grid's step, 0 with the grid off
        Qt::KeyboardModifiers modifiers;
        GeoPoint2D drag;
        GeoPoint2D moved;
    };
    const double length = std::hypot(5.0, 0.6);
    const Case cases[] = {
        { "grid of 1 cm", 1.0, Qt::NoModifier, GeoPoint2D(2.34, 1.62), GeoPoint2D(2.0, 2.0) },
        // Whole steps of a step other than 1 in each direction (2.34 / 0.5 and 1.62 / 0.5 round to 5 and 3).
        { "grid of 0.5 cm", 0.5, Qt::NoModifier, GeoPoint2D(2.34, 1.62), GeoPoint2D(2.5, 1.5) },
        { "Shift onto the 15 degree steps", 0.0, Qt::ShiftModifier, GeoPoint2D(5.0, 0.6), GeoPoint2D(length, 0.0) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentView::setSnapToGrid(c.grid > 0.0);
        DocumentView::setGridSize(c.grid > 0.0 ? c.grid : 1.0);
        GeoPoint2D corner = ringOf(0)[1];
        driver->drag(corner, corner + c.drag, 4, c.modifiers);
        expectNear(corner + c.moved, ringOf(0)[1], c.grid ? 1e-12 : 0.15);
        EXPECT_NEAR(c.moved.x(), GetInfoBox()->value(kFieldDx), c.grid ? 1e-12 : 0.15);
        EXPECT_NEAR(c.moved.y(), GetInfoBox()->value(kFieldDy), c.grid ? 1e-12 : 0.15);
    }
    DocumentView::setGridSize(1.0);
    EXPECT_EQ(3, stack()->count());
}

TEST_F(SelectToolTest, ShiftDuringTheDragReappliesThePosition)
{
    GeoPoint2D corner(10.0, 0.0);
    driver->press(corner);
    driver->move(corner + GeoPoint2D(2.5, 0.3));
    driver->move(corner + GeoPoint2D(5.0, 0.6));
    EXPECT_NEAR(0.6, GetInfoBox()->value(kFieldDy), 0.11);
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_NEAR(0.0, GetInfoBox()->value(kFieldDy), 1e-9);
    EXPECT_NEAR(std::hypot(5.0, 0.6), GetInfoBox()->value(kFieldLength), 0.11);
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Shift));
    EXPECT_NEAR(0.6, GetInfoBox()->value(kFieldDy), 0.11);
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Space));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_A));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Shift));
    driver->release(corner + GeoPoint2D(5.0, 0.6));
    expectNear(GeoPoint2D(10.0 + std::hypot(5.0, 0.6), 0.0), ringOf(0)[1], 0.15);
    EXPECT_FALSE(tool->onKeyChanged(false, Qt::Key_Shift));
}

TEST_F(SelectToolTest, AltClickSelectsThePieceAndTheDragMovesAllOfIt)
{
    driver->click(GeoPoint2D(10.0, 0.0), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(document->pieces()[0]->isPieceAllSelected());
    EXPECT_EQ(4, selectedPoints());

    std::vector<GeoPoint2D> before = ringOf(0);
    DocumentView::setSnapToGrid(true);
    driver->drag(GeoPoint2D(10.0, 0.0), GeoPoint2D(12.2, 3.1), 4, Qt::AltModifier);
    std::vector<GeoPoint2D> after = ringOf(0);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        expectNear(before[i] + GeoPoint2D(2.0, 3.0), after[i], 1e-12);
    EXPECT_EQ(1, stack()->count());
}

TEST_F(SelectToolTest, ClickOnASelectedContourStillTellsTheSceneOfOtherPiecesCleared)
{
    addSquare(*document, 20.0, 0.0, 10.0);
    driver->click(GeoPoint2D(25.0, 0.0));
    ASSERT_EQ(PatternSelection::ContourPicked,
              boost::dynamic_pointer_cast<PatternSelection>(view->pick(driver->viewPoint(GeoPoint2D(25.0, 0.0))))->kind());
    driver->click(GeoPoint2D(0.0, 10.0), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(isSelectedAt(GeoPoint2D(0.0, 10.0)));

    int changes = view->scene()->selectionChanges();
    driver->click(GeoPoint2D(25.0, 0.0));
    EXPECT_FALSE(isSelectedAt(GeoPoint2D(0.0, 10.0)));
    EXPECT_TRUE(document->pieces()[1]->group()->getFirstGabarit()->isSelected());
    EXPECT_EQ(changes + 1, view->scene()->selectionChanges());
}

TEST_F(SelectToolTest, PressOnATextIconSelectsNothingAndReleasesIt)
{
    TextIconItem* icon = new TextIconItem;
    icon->setPos(5.0, 5.0);
    view->scene()->addItem(icon);
    driver->press(GeoPoint2D(5.0, 5.0));
    EXPECT_EQ(QList<int>({ 1 }), icon->advanceCalls());
    EXPECT_FALSE(tool->running());
    driver->move(GeoPoint2D(8.0, 8.0));
    driver->release(GeoPoint2D(8.0, 8.0));
    EXPECT_EQ(QList<int>({ 1, 0 }), icon->advanceCalls());
    EXPECT_EQ(0, view->scene()->selectionChanges());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(SelectToolTest, FixedObjectsFilterMovesNothingAndRightClickSelects)
{
    ViewFilter filter;
    filter.setVisible(ViewFilter::kFixedObjects, true);
    view->setFilter(filter);
    driver->press(GeoPoint2D(10.0, 0.0));
    driver->move(GeoPoint2D(14.0, 3.0));
    EXPECT_NEAR(4.0, GetInfoBox()->value(kFieldDx), 0.11);
    EXPECT_TRUE(GetInfoBox()->isShown(kFieldDy));
    EXPECT_FALSE(GetInfoBox()->isShown(kFieldLength));
    driver->release(GeoPoint2D(14.0, 3.0));
    EXPECT_EQ(0, stack()->count());

    driver->click(GeoPoint2D(-5.0, -5.0));
    driver->click(GeoPoint2D(0.0, 10.0), Qt::RightButton);
    EXPECT_TRUE(isSelectedAt(GeoPoint2D(0.0, 10.0)));
    EXPECT_EQ(1, selectedPoints());
    // With objects in place a double click on empty space selects instead of cutting.
    pickNothing();
    driver->doubleClick(GeoPoint2D(5.0, 5.0));
    driver->release(GeoPoint2D(5.0, 5.0));
    EXPECT_FALSE(tool->running());
    EXPECT_EQ(0, selectedPoints());
}

// With objects in place, a right click that changes no selection tells the scene nothing.
TEST_F(SelectToolTest, FixedObjectsRightClickTellsTheSceneOnlyOfAChange)
{
    ViewFilter filter;
    filter.setVisible(ViewFilter::kFixedObjects, true);
    view->setFilter(filter);
    int changes = scene().selectionChanges();
    driver->click(GeoPoint2D(5.0, 5.0), Qt::RightButton); // inside the square: the piece
    EXPECT_EQ(changes + 1, scene().selectionChanges());
    changes = scene().selectionChanges();
    driver->click(GeoPoint2D(5.0, 5.0), Qt::RightButton);
    EXPECT_EQ(changes, scene().selectionChanges());
}

TEST_F(SelectToolTest, DoubleClickOutsideAnyPieceStartsNoLasso)
{
    // Left to the view (ignored), as a tool's double click is by default.
    QMouseEvent click(QEvent::MouseButtonDblClick, driver->viewPoint(GeoPoint2D(-20.0, -20.0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    click.setAccepted(true);
    tool->mouseDoubleClickEvent(view.get(), &click);
    EXPECT_FALSE(click.isAccepted());
    driver->doubleClick(GeoPoint2D(-20.0, -20.0));
    EXPECT_FALSE(tool->running());
    EXPECT_EQ(Qt::ArrowCursor, view->lastCursor().shape());
}

// A right double click is left to the view: inside a plan piece it starts no lasso, on a point
// it selects nothing.
TEST_F(SelectToolTest, RightDoubleClickDoesNothing)
{
    square->setStyleKind(PiecePat::kPlanStyle);
    for (GeoPoint2D const& at : {GeoPoint2D(5.0, 5.0), GeoPoint2D(10.0, 0.0)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        int const changes = scene().selectionChanges();
        QMouseEvent click(QEvent::MouseButtonDblClick, driver->viewPoint(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        click.setAccepted(true);
        tool->mouseDoubleClickEvent(view.get(), &click);
        EXPECT_FALSE(click.isAccepted());
        EXPECT_FALSE(tool->running());
        EXPECT_EQ(0, selectedPoints());
        EXPECT_EQ(changes, scene().selectionChanges());
    }
}

TEST_F(SelectToolTest, DoubleClickInsideAPlanPieceStartsTheLasso)
{
    // The model's own pick: inside a plan piece nothing is picked, so the lasso starts there;
    // inside a pattern piece the piece is picked and the double click selects.
    square->setStyleKind(PiecePat::kPlanStyle);
    driver->doubleClick(GeoPoint2D(5.0, 5.0));
    EXPECT_TRUE(tool->running());
    tool->stop();
    square->setStyleKind(PiecePat::kPatternStyle);
    driver->doubleClick(GeoPoint2D(5.0, 5.0));
    driver->release(GeoPoint2D(5.0, 5.0));
    EXPECT_FALSE(tool->running());
}

TEST_F(SelectToolTest, LassoSelectsWhatItEnclosesAndItsRightClickAsksForThePiece)
{
    // A piece with a notch, so that one of its corners lies inside its bounds.
    addPolygonPiece(document, { GeoPoint2D(20, 0), GeoPoint2D(30, 0), GeoPoint2D(30, 10), GeoPoint2D(25, 4),
                                GeoPoint2D(20, 10) });
    ScriptedDocumentWindow window;
    QPointF lastCorner;
    window.reaction = [this, &lastCorner]() {
        for (QGraphicsItem* item : scene().items())
            if (QGraphicsPathItem* lasso = dynamic_cast<QGraphicsPathItem*>(item))
                lastCorner = lasso->path().currentPosition();
    };
    mainWindow.setActiveMdiChild(&window);
    pickNothing();

    startLasso(GeoPoint2D(22.0, 2.0));
    view->updateCursor(*tool);
    EXPECT_EQ(QorCursor::cross().shape(), view->lastCursor().shape());
    driver->click(GeoPoint2D(28.0, 2.0));
    driver->click(GeoPoint2D(-5.0, -5.0)); // outside the piece: ignored
    driver->move(GeoPoint2D(25.0, 3.0));
    EXPECT_FALSE(isSelectedAt(GeoPoint2D(25.0, 4.0)));
    driver->click(GeoPoint2D(25.0, 7.0));
    EXPECT_TRUE(isSelectedAt(GeoPoint2D(25.0, 4.0)));
    EXPECT_EQ(1, selectedPoints());
    EXPECT_EQ(0, window.createPieceCalls());

    driver->click(GeoPoint2D(23.0, 6.0), Qt::RightButton);
    EXPECT_EQ(1, window.createPieceCalls());
    EXPECT_EQ(QPointF(23.0, 6.0), lastCorner);
    EXPECT_FALSE(tool->running());
    for (QGraphicsItem* item : view->scene()->items())
        EXPECT_EQ(nullptr, dynamic_cast<QGraphicsPathItem*>(item));
    EXPECT_TRUE(QorApplication::instance()->messages().empty());
    EXPECT_EQ(0, stack()->count());
    mainWindow.setActiveMdiChild(nullptr);
}

// The lasso runs from its first corner through every corner in click order and stays open (the
// line to the first corner again has no length, and Qt keeps no element for it).
TEST_F(SelectToolTest, LassoPathRunsThroughEveryCornerInClickOrder)
{
    pickNothing();
    startLasso(GeoPoint2D(2.0, 2.0));
    driver->click(GeoPoint2D(8.0, 2.0));
    driver->click(GeoPoint2D(5.0, 7.0));
    QGraphicsPathItem* lasso = nullptr;
    for (QGraphicsItem* item : scene().items())
        if (QGraphicsPathItem* path = dynamic_cast<QGraphicsPathItem*>(item))
            lasso = path;
    ASSERT_NE(nullptr, lasso);
    QPainterPath const path = lasso->path();
    const QPointF expected[] = { QPointF(2.0, 2.0), QPointF(8.0, 2.0), QPointF(5.0, 7.0) };
    ASSERT_EQ(3, path.elementCount());
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], QPointF(path.elementAt(i)));
        if (i > 0) {
            EXPECT_TRUE(path.elementAt(i).isLineTo());
        }
    }
    tool->stop();

    // Stopping forgets the corners: the next lasso starts at its own first corner alone.
    startLasso(GeoPoint2D(3.0, 3.0));
    QGraphicsPathItem* next = nullptr;
    for (QGraphicsItem* item : scene().items())
        if (QGraphicsPathItem* candidate = dynamic_cast<QGraphicsPathItem*>(item))
            next = candidate;
    ASSERT_NE(nullptr, next);
    ASSERT_EQ(1, next->path().elementCount());
    EXPECT_EQ(QPointF(3.0, 3.0), QPointF(next->path().elementAt(0)));
    tool->stop();
}

// Each lasso corner tells the scene that the selection changed; a move over empty space
// inside the cut piece's bounds shows the lasso through the mouse position, a move over
// something the pick finds changes nothing.
TEST_F(SelectToolTest, LassoCornersTellTheSceneAndItsMovePreviewsOverEmptySpaceOnly)
{
    pickNothing();
    startLasso(GeoPoint2D(2.0, 2.0));
    int changes = scene().selectionChanges();
    driver->click(GeoPoint2D(8.0, 2.0));
    EXPECT_EQ(changes + 1, scene().selectionChanges());

    QGraphicsPathItem* lasso = nullptr;
    for (QGraphicsItem* item : scene().items())
        if (QGraphicsPathItem* path = dynamic_cast<QGraphicsPathItem*>(item))
            lasso = path;
    ASSERT_NE(nullptr, lasso);
    changes = scene().selectionChanges();
    driver->move(GeoPoint2D(5.0, 7.0));
    EXPECT_EQ(QPointF(5.0, 7.0), lasso->path().currentPosition());
    EXPECT_EQ(changes + 1, scene().selectionChanges());

    view->scene()->setPickScript(DocumentScene::PickScript()); // the model's own pick again
    changes = scene().selectionChanges();
    driver->move(GeoPoint2D(10.0, 10.0)); // the square's corner
    EXPECT_EQ(QPointF(5.0, 7.0), lasso->path().currentPosition());
    EXPECT_EQ(changes, scene().selectionChanges());
    tool->stop();
}

// A right press is taken (accepted), also outside the lasso; a middle press is not.
TEST_F(SelectToolTest, RightPressIsAccepted)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(30.0, 30.0)), button, button,
                          Qt::NoModifier);
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_EQ(button == Qt::RightButton, press.isAccepted());
    }
}

// A release that no left press began (none at all, or after a middle press) is not taken.
TEST_F(SelectToolTest, ReleaseWithoutALeftPressIsNotTaken)
{
    for (Qt::MouseButton button : {Qt::NoButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QPoint const at = driver->viewPoint(GeoPoint2D(30.0, 30.0));
        if (button != Qt::NoButton) {
            QMouseEvent press(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
            tool->mousePressEvent(view.get(), &press);
        }
        Qt::MouseButton const released = button == Qt::NoButton ? Qt::LeftButton : button;
        QMouseEvent release(QEvent::MouseButtonRelease, at, released, Qt::NoButton, Qt::NoModifier);
        release.setAccepted(false);
        tool->mouseReleaseEvent(view.get(), &release);
        EXPECT_FALSE(release.isAccepted());
    }
}

// The lasso item draws its path (on a white picture, the pixels along it change).
TEST(ToolSelectLasso, PathItemDrawsItsPath)
{
    QGraphicsScene scene(0, 0, 100, 100);
    PathItem* item = new PathItem;
    scene.addItem(item);
    item->updatePath({ GeoPoint2D(10.0, 50.0), GeoPoint2D(90.0, 50.0) });
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    scene.render(&painter, QRectF(0, 0, 100, 100), QRectF(0, 0, 100, 100));
    painter.end();
    int drawn = 0;
    for (int x = 20; x < 80; ++x)
        drawn += picture.pixel(x, 50) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_EQ(60, drawn);

    // The painter's own pen in the colour of every size: none of the single sizes' colours.
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter own(&image);
    own.setPen(QPen(Qt::magenta, 3.0));
    item->paint(&own, nullptr, nullptr);
    for (SizeBreak const& size : SizeBreak::all())
        EXPECT_NE(size.color(), own.pen().color()) << size.category();
    EXPECT_NE(QColor(Qt::magenta), own.pen().color());
    EXPECT_EQ(3.0, own.pen().widthF());
}

// The zone band paints as Qt's own rectangle band does.
TEST(ToolSelectLasso, RubberBandPaintsAsQtsRectangleBand)
{
    QWidget parent;
    parent.resize(40, 40);
    auto picture = [](QWidget& band) {
        band.setGeometry(0, 0, 30, 30);
        QImage image(30, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        band.render(&image);
        return image;
    };
    SelectRubberBand band(&parent);
    QRubberBand qts(QRubberBand::Rectangle, &parent);
    QImage const painted = picture(band);
    QImage blank(30, 30, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_NE(blank, picture(qts)) << "Qt's band paints something here";
    EXPECT_EQ(picture(qts), painted);
}

TEST_F(SelectToolTest, PieceRequestFailuresAreReportedAndTheToolStops)
{
    struct Case
    {
        char const* name;
        bool window;
        std::function<void()> reaction;
        QString message; // empty: no message
    };
    const Case cases[] = {
        { "no active document window", false, nullptr, QString() },
        { "a standard exception", true, []() { throw std::runtime_error("Kein Schnitt \xc3\xbc"); },
          QString::fromUtf8("Kein Schnitt \xc3\xbc") },
        { "anything else", true, []() { throw 42; }, QStringLiteral("Unexpected Error") },
    };
    pickNothing();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QorApplication::instance()->clearMessages();
        ScriptedDocumentWindow window;
        window.reaction = c.reaction;
        mainWindow.setActiveMdiChild(c.window ? &window : nullptr);
        startLasso(GeoPoint2D(5.0, 5.0));
        driver->click(GeoPoint2D(6.0, 5.0), Qt::RightButton);
        EXPECT_FALSE(tool->running());
        std::vector<QorApplication::Message> const& messages = QorApplication::instance()->messages();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(1u, messages.size());
            EXPECT_EQ(QorApplication::Message::Error, messages[0].kind);
            EXPECT_EQ(c.message, messages[0].text);
            EXPECT_TRUE(messages[0].detail.isEmpty());
            EXPECT_EQ(nullptr, messages[0].parent);
        }
        mainWindow.setActiveMdiChild(nullptr);
    }
}

TEST_F(SelectToolTest, LassoWithoutAMainWindowSkipsTheRequest)
{
    QorApplication::instance()->setMainWindow(nullptr);
    pickNothing();
    startLasso(GeoPoint2D(5.0, 5.0));
    driver->click(GeoPoint2D(6.0, 5.0), Qt::RightButton);
    EXPECT_FALSE(tool->running());
    EXPECT_TRUE(QorApplication::instance()->messages().empty());
}

TEST_F(SelectToolTest, PressInAnotherViewEndsTheGestureAndStartsAfresh)
{
    DocumentView other(document);
    other.resize(400, 300);
    other.show();
    other.setScale(10.0);
    other.centerOn(QPointF(0.0, 0.0));
    ViewDriver otherDriver(other);
    other.setCurrentTool(tool);

    pickNothing();
    startLasso(GeoPoint2D(5.0, 5.0));
    // A zone in the other view: its press ends the lasso and holds the button.
    otherDriver.press(GeoPoint2D(8.0, -2.0));
    EXPECT_TRUE(tool->running());
    otherDriver.move(GeoPoint2D(12.0, 12.0));
    otherDriver.release(GeoPoint2D(12.0, 12.0));
    EXPECT_FALSE(tool->running());
    EXPECT_EQ(2, selectedPoints());
    other.setCurrentTool(boost::shared_ptr<AbstractTool>());
}

TEST(ToolSelectLookup, PieceFromScenePosFindsOnlyAPiecesOwnItem)
{
    DocumentPatPtr document = boost::make_shared<DocumentPat>();
    PiecePatPtr square = addSquare(*document, 0.0, 0.0, 10.0);
    DocumentView view(document);
    EXPECT_EQ(square, getPieceFromScenePos(&view, QPointF(5.0, 5.0)));
    EXPECT_FALSE(getPieceFromScenePos(&view, QPointF(15.0, 5.0)));
    QGraphicsRectItem* cover = view.scene()->addRect(QRectF(4.0, 4.0, 2.0, 2.0));
    cover->setZValue(DocumentScene::kTopMostZValue);
    EXPECT_FALSE(getPieceFromScenePos(&view, QPointF(5.0, 5.0)));

    try {
        getPieceFromScenePos(nullptr, QPointF(5.0, 5.0));
        FAIL() << "no exception";
    } catch (AssertionError const& error) {
        EXPECT_STREQ("Invalid Operation", error.what());
        char const* const* function = boost::get_error_info<boost::throw_function>(error);
        ASSERT_NE(nullptr, function);
        EXPECT_NE(std::string::npos, std::string(*function).find("getPieceFromScenePos"));
    }
}
