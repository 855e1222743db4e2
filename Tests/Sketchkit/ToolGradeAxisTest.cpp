// The grading align and symmetry tools, which share the drawing of the axis.
#include "GradingToolTesting.h"
#include "ToolBase.h"

#include <QorCore/QorCursor.h>

#include <QGraphicsLineItem>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPen>
#include <QRadioButton>
#include <QUndoStack>

#include <cmath>
#include <functional>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class ToolGradeAxisTest : public GradingToolFixture
{
protected:
    QGraphicsLineItem* axisLine() const
    {
        for (QGraphicsItem* item : view->scene()->items()) {
            if (QGraphicsLineItem* line = dynamic_cast<QGraphicsLineItem*>(item))
                return line;
        }
        return nullptr;
    }
};

// The offsets of the point at (10, 5) aligned to x, and mirrored about y.
const std::vector<GeoPoint2D> kAlignedToX = { GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(0, 0) };
const std::vector<GeoPoint2D> kMirroredAboutY = { GeoPoint2D(1, -1), GeoPoint2D(0, 0), GeoPoint2D(-1, 1), GeoPoint2D(0, 0) };

TEST_F(ToolGradeAxisTest, GesturesThatDrawTheAxis)
{
    const GeoPoint2D end(13, 5);
    struct Case
    {
        char const* name;
        char const* tool;
        std::function<void(ViewDriver&)> gesture;
        std::vector<GeoPoint2D> expected;
    };
    const GeoPoint2D p = kPoint;
    const Case cases[] = {
        { "drag", "gralign", [&](ViewDriver& d) { d.press(p); d.move(end); d.release(end); }, kAlignedToX },
        { "click, move, click", "gralign",
          [&](ViewDriver& d) { d.click(p); d.move(end); d.press(end); d.release(end); }, kAlignedToX },
        { "a second press without a release", "gralign",
          [&](ViewDriver& d) { d.press(p); d.move(end); d.press(end); d.release(end); }, kAlignedToX },
        { "Shift turns the raw position while dragging", "gralign",
          [&](ViewDriver& d) {
              d.press(p);
              d.move(GeoPoint2D(13, 5.3), Qt::ShiftModifier);
              d.release(GeoPoint2D(13, 5.3), Qt::LeftButton, Qt::ShiftModifier);
          },
          kAlignedToX },
        { "Shift turns the snapped position of the rubber band", "gralign",
          [&](ViewDriver& d) {
              d.click(p);
              d.move(GeoPoint2D(10.3, 8.1), Qt::ShiftModifier);
              d.press(GeoPoint2D(10.3, 8.1), Qt::LeftButton, Qt::ShiftModifier);
              d.release(GeoPoint2D(10.3, 8.1), Qt::LeftButton, Qt::ShiftModifier);
          },
          { GeoPoint2D(0, -1), GeoPoint2D(0, 0), GeoPoint2D(0, 1), GeoPoint2D(0, 0) } },
        { "symmetry by a drag", "grsymmetry",
          [&](ViewDriver& d) { d.press(p); d.move(GeoPoint2D(10, 8)); d.release(GeoPoint2D(10, 8)); }, kMirroredAboutY },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<AbstractTool> tool = use(c.tool);
        c.gesture(*driver);
        ASSERT_EQ(1, stack()->count());
        expectDeltas(kPoint, c.expected);
        EXPECT_EQ(nullptr, axisLine());
        EXPECT_FALSE(GetInfoBox()->isShown(64));
        stack()->undo();
        expectFirstDeltas();
        stack()->clear();
    }
}

TEST_F(ToolGradeAxisTest, AnAxisOfNoLengthAsksAgainAndTheNextPressPlacesTheEnd)
{
    boost::shared_ptr<AbstractTool> tool = use("gralign");
    EXPECT_EQ(QStringLiteral("Align Grading"), tool->toolTip());
    driver->click(kPoint);
    EXPECT_TRUE(hints(2).empty()) << "the first click's release is no axis to refuse";
    driver->click(kPoint);
    ASSERT_FALSE(hints(2).empty());
    EXPECT_EQ(L"Invalid axis, please retry", hints(2).back());
    EXPECT_EQ(0, stack()->count());
    ASSERT_NE(nullptr, axisLine()) << "the subject stays";
    driver->press(GeoPoint2D(10, 8));
    driver->release(GeoPoint2D(10, 8));
    ASSERT_EQ(1, stack()->count());
    expectDeltas(kPoint, { GeoPoint2D(0, -1), GeoPoint2D(0, 0), GeoPoint2D(0, 1), GeoPoint2D(0, 0) });
}

// At the view's largest scale one pixel is 0.0001 cm, the shortest axis the preview shows:
// two pixels are the least that lies above it however the pixel rounds; an axis of no
// length is refused at the release. The end snaps to nothing.
TEST_F(ToolGradeAxisTest, AnAxisOfTwoPixelsAtTheLargestScaleIsShownAndGrades)
{
    view->fixFrame(DocumentView::kMaximumScale, kPoint);
    QPoint const start = driver->viewPoint(kPoint);
    const struct
    {
        char const* name;
        QPoint offset;
        bool valid;
    } cases[] = {
        {"two pixels in x", QPoint(2, 0), true},
        {"two pixels in y", QPoint(0, -2), true},
        {"no length", QPoint(0, 0), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<AbstractTool> tool = use("gralign");
        DocumentView::setSnapZoneSize(5);
        driver->pressAt(start, Qt::LeftButton, Qt::NoModifier);
        DocumentView::setSnapZoneSize(0); // the end stays where the mouse is
        driver->moveAt(start + c.offset, Qt::NoModifier);
        ASSERT_NE(nullptr, axisLine());
        EXPECT_EQ(c.valid, axisLine()->isVisible());
        driver->releaseAt(start + c.offset, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(c.valid ? 1 : 0, stack()->count());
        EXPECT_EQ(c.valid, axisLine() == nullptr);
        tool->stop();
        stack()->clear();
    }
}

TEST_F(ToolGradeAxisTest, EveryLeftPressIsAcceptedAndUpdatesTheCursor)
{
    for (char const* id : {"gralign", "grsymmetry"}) {
        SCOPED_TRACE(id);
        boost::shared_ptr<AbstractTool> tool = use(id);
        // Off the subject, on it, and the axis end.
        for (GeoPoint2D const& at : {GeoPoint2D(3, 3), kPoint, GeoPoint2D(10, 8)}) {
            int const updates = view->cursorUpdates();
            QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            press.setAccepted(false);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_TRUE(press.isAccepted()) << at.x() << ", " << at.y();
            EXPECT_EQ(updates + 1, view->cursorUpdates()) << at.x() << ", " << at.y();
        }
        tool->stop();
    }
}

// The rubber band shows the angle of the axis from its first point.
TEST_F(ToolGradeAxisTest, TheRubberBandShowsTheAxisAngle)
{
    boost::shared_ptr<AbstractTool> tool = use("gralign");
    driver->click(kPoint);
    for (auto const& c : {std::make_pair(GeoPoint2D(13, 5), 0.0), std::make_pair(GeoPoint2D(10, 8), 90.0)}) {
        driver->move(c.first);
        EXPECT_NEAR(c.second, GetInfoBox()->value(64), 1e-9);
    }
    tool->stop();
}

// The rubber band after a release turns the snapped point with Shift: near the corner at
// (0, 5) the end is the corner itself, where the raw position turned would lie beside it.
TEST_F(ToolGradeAxisTest, TheRubberBandTurnsTheSnappedPointWithShift)
{
    boost::shared_ptr<AbstractTool> tool = use("gralign");
    driver->click(kPoint);
    driver->move(GeoPoint2D(0.2, 5.3), Qt::ShiftModifier);
    ASSERT_NE(nullptr, axisLine());
    EXPECT_NEAR(0.0, axisLine()->line().p2().x(), 1e-9);
    EXPECT_NEAR(5.0, axisLine()->line().p2().y(), 1e-9);
    tool->stop();
}

// Every move of a drag, not only its first, turns the raw position with Shift: near the
// corner at (0, 5) the end lies beside the corner, at the raw distance from the press.
TEST_F(ToolGradeAxisTest, EveryMoveOfADragTurnsTheRawPointWithShift)
{
    boost::shared_ptr<AbstractTool> tool = use("gralign");
    driver->press(kPoint);
    driver->move(GeoPoint2D(13, 5));
    driver->move(GeoPoint2D(0.2, 5.3), Qt::ShiftModifier);
    ASSERT_NE(nullptr, axisLine());
    EXPECT_NEAR(10.0 - std::hypot(9.8, 0.3), axisLine()->line().p2().x(), 1e-6);
    EXPECT_NEAR(5.0, axisLine()->line().p2().y(), 1e-9);
    tool->stop();
}

// Moves while idle or over another view only ask for the snap hint and are not taken; the
// axis line is a cosmetic grey dash.
TEST_F(ToolGradeAxisTest, IdleMovesAreNotTakenAndTheAxisIsACosmeticGreyDash)
{
    for (char const* id : {"gralign", "grsymmetry"}) {
        SCOPED_TRACE(id);
        boost::shared_ptr<AbstractTool> tool = use(id);
        QMouseEvent move(QEvent::MouseMove, driver->viewPoint(GeoPoint2D(12, 5)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        move.setAccepted(false);
        tool->mouseMoveEvent(view.get(), &move);
        EXPECT_FALSE(move.isAccepted());
        EXPECT_EQ(nullptr, axisLine());
        driver->press(kPoint);
        ASSERT_NE(nullptr, axisLine());
        EXPECT_FALSE(axisLine()->isVisible()) << "a point is no axis yet";
        // A move over another view of the document leaves the axis as it is.
        DocumentView otherView(document);
        ASSERT_NE(otherView.scene(), view->scene());
        QMouseEvent elsewhere(QEvent::MouseMove, otherView.mapFromScene(QPointF(13, 5)), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
        elsewhere.setAccepted(false);
        tool->mouseMoveEvent(&otherView, &elsewhere);
        EXPECT_FALSE(elsewhere.isAccepted());
        EXPECT_EQ(axisLine()->line().p1(), axisLine()->line().p2());
        QMouseEvent drag(QEvent::MouseMove, driver->viewPoint(GeoPoint2D(13, 5)), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        drag.setAccepted(false);
        tool->mouseMoveEvent(view.get(), &drag);
        EXPECT_TRUE(drag.isAccepted()) << "a move that draws the axis is taken";
        QPen pen = axisLine()->pen();
        EXPECT_EQ(0.0, pen.widthF());
        EXPECT_EQ(Qt::DashLine, pen.style());
        EXPECT_EQ(QColor(Qt::gray), pen.color());
        EXPECT_EQ(Qt::SquareCap, pen.capStyle());
        EXPECT_EQ(Qt::BevelJoin, pen.joinStyle());
        tool->stop();
    }
}

// The symmetry tool answers Alt alone; the align tool no key.
TEST_F(ToolGradeAxisTest, OnlyTheSymmetryToolAnswersAltAndNoOtherKey)
{
    for (char const* id : {"gralign", "grsymmetry"}) {
        SCOPED_TRACE(id);
        boost::shared_ptr<AbstractTool> tool = use(id);
        for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta})
            EXPECT_FALSE(tool->onKeyChanged(true, key)) << key;
        EXPECT_EQ(std::string(id) == "grsymmetry", tool->onKeyChanged(true, Qt::Key_Alt));
        tool->onKeyChanged(false, Qt::Key_Alt);
        tool->stop();
    }
}

// The symmetry dialog opened on a point offers the horizontal through it, angle 0; every Alt
// press is taken.
TEST_F(ToolGradeAxisTest, TheSymmetryDialogOnAPointOpensHorizontalAtZeroAndAltPressesAreTaken)
{
    boost::shared_ptr<AbstractTool> tool = use("grsymmetry");
    QString angleText;
    bool horizontal = false;
    QorDialog::setExecHook([&](QDialog& dialog) {
        angleText = dialog.findChild<QLineEdit*>(QStringLiteral("editAngle"))->text();
        horizontal = dialog.findChild<QRadioButton*>(QStringLiteral("radioHorizontal"))->isChecked();
        dialog.reject();
        return dialog.result();
    });
    driver->key(Qt::Key_Alt, true);
    driver->press(kPoint, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(QString::fromUtf8("0.00°"), angleText);
    EXPECT_TRUE(horizontal);
    // With Alt, a press where no subject is found is taken too and refreshes the cursor.
    angleText.clear();
    driver->key(Qt::Key_Alt, false);
    driver->key(Qt::Key_Alt, true); // the dialog's stop ended the option mode
    expectPressTakenWithCursorUpdate(*tool, GeoPoint2D(30, 30));
    EXPECT_TRUE(angleText.isEmpty()) << "no dialog without a subject";
    driver->key(Qt::Key_Alt, false);
}

TEST_F(ToolGradeAxisTest, NoSubjectOrAnotherButtonDoesNothing)
{
    boost::shared_ptr<AbstractTool> tool = use("gralign");
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        driver->press(kPoint, button);
        EXPECT_EQ(nullptr, axisLine()) << button;
    }
    driver->click(kPoint);
    ASSERT_NE(nullptr, axisLine());
    driver->move(GeoPoint2D(10, 8));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        driver->press(GeoPoint2D(10, 8), button);
        driver->release(GeoPoint2D(10, 8), button);
        EXPECT_EQ(0, stack()->count()) << button << " neither places the end nor ends the axis";
    }
    driver->click(GeoPoint2D(10, 8));
    EXPECT_EQ(1, stack()->count()) << "the next left press places the end";
    stack()->clear();
    driver->press(GeoPoint2D(3, 3));
    EXPECT_EQ(nullptr, axisLine()) << "nothing to grade inside the piece";
    driver->move(GeoPoint2D(6, 3));
    driver->release(GeoPoint2D(6, 3));
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool));
}

TEST_F(ToolGradeAxisTest, SymmetryWithAltAsksForTheAxisOnAnyButtonAndStops)
{
    boost::shared_ptr<AbstractTool> tool = use("grsymmetry");
    EXPECT_EQ(QStringLiteral("Symmetry Grading"), tool->toolTip());
    struct Case
    {
        char const* name;
        Qt::MouseButton button;
        bool accept;
        std::vector<GeoPoint2D> expected;
    };
    const Case cases[] = {
        { "left, vertical", Qt::LeftButton, true, kMirroredAboutY },
        { "right, vertical", Qt::RightButton, true, kMirroredAboutY },
        { "middle, vertical", Qt::MiddleButton, true, kMirroredAboutY },
        { "cancel", Qt::LeftButton, false,
          { GeoPoint2D(-1, -1), GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(0, 0) } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        answerDialog(c.accept, { QStringLiteral("radioVertical=on") });
        driver->key(Qt::Key_Alt, true);
        EXPECT_EQ(QorCursor::option().shape(), cursor(*tool));
        driver->press(kPoint, c.button, Qt::AltModifier);
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(QStringLiteral("Symmetry"), dialogTitle);
        expectDeltas(kPoint, c.expected);
        EXPECT_EQ(QorCursor::ufo().shape(), cursor(*tool));
        if (c.accept)
            stack()->undo();
    }
}

// With the axis under way, an Alt press offers the axis drawn so far (its ends, not the
// horizontal through the first), marks its first end while asking, and stops.
TEST_F(ToolGradeAxisTest, AnAltPressWhileTheAxisIsDrawnOffersThatAxis)
{
    boost::shared_ptr<AbstractTool> tool = use("grsymmetry");
    driver->click(kPoint);
    driver->move(GeoPoint2D(10, 8));
    ASSERT_NE(nullptr, axisLine());
    int opened = 0;
    bool vertical = false;
    bool marked = false;
    QorDialog::setExecHook([&](QDialog& dialog) {
        ++opened;
        vertical = dialog.findChild<QRadioButton*>(QStringLiteral("radioVertical"))->isChecked();
        ToolBase const* base = dynamic_cast<ToolBase const*>(tool.get());
        marked = base && base->hasPivot();
        dialog.reject();
        return dialog.result();
    });
    driver->key(Qt::Key_Alt, true);
    driver->press(GeoPoint2D(30, 30), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    EXPECT_EQ(1, opened);
    EXPECT_TRUE(vertical) << "the axis from (10, 5) to (10, 8)";
    EXPECT_TRUE(marked);
    EXPECT_EQ(nullptr, axisLine()) << "stopped";
    EXPECT_FALSE(dynamic_cast<ToolBase const*>(tool.get())->hasPivot());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolGradeAxisTest, AnAltPressInAnotherViewWhileTheAxisIsDrawnStops)
{
    boost::shared_ptr<AbstractTool> tool = use("grsymmetry");
    driver->click(kPoint);
    ASSERT_NE(nullptr, axisLine());
    EXPECT_FALSE(altPressInAnotherView(tool));
    EXPECT_EQ(nullptr, axisLine()) << "stopped";
}

} // namespace

TEST_F(ToolGradeAxisTest, OnlyALeftPressIsTakenAndItAlwaysRefreshesTheCursor)
{
    boost::shared_ptr<AbstractTool> tool = use("gralign");
    struct Case { Qt::MouseButton button; GeoPoint2D at; bool taken; };
    Case const cases[] = {
        {Qt::RightButton, kPoint, false},
        {Qt::MiddleButton, kPoint, false},
        {Qt::LeftButton, GeoPoint2D(3, 3), true}, // nothing to grade there: still accepted
        {Qt::LeftButton, kPoint, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.button);
        int const updates = view->cursorUpdates();
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(c.at), c.button, c.button, Qt::NoModifier);
        press.ignore();
        tool->mousePressEvent(view.get(), &press);
        EXPECT_EQ(c.taken, press.isAccepted());
        EXPECT_EQ(updates + (c.taken ? 1 : 0), view->cursorUpdates());
        if (c.button != Qt::LeftButton) {
            EXPECT_EQ(nullptr, axisLine());
        }
    }
    EXPECT_NE(nullptr, axisLine()) << "the last press drew the axis";
    // The first press shows the angle and the opening, both 0, before the mouse moves.
    for (unsigned field : {64u, 128u}) {
        EXPECT_TRUE(GetInfoBox()->isShown(field)) << field;
        EXPECT_EQ(0.0, GetInfoBox()->value(field)) << field;
    }
}
