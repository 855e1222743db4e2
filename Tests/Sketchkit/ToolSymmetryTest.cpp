/*
 * Drives the symmetry tool with simulated mouse and key input and compares the mirrored corners of
 * a square with corners computed here. The axis is drawn by press, drag and release or by click,
 * move and click; its preview and the live mirroring come first, and one undoable command is
 * pushed at the end. Holding Alt asks for the axis in a dialog instead, while Shift and grid
 * snapping adjust the drawn angle. Cases that share one test undo their command and clear the
 * stack, so the next case starts from the same square.
 */
#include "TransformToolTesting.h"

#include <ToolBase.h>

#include <QorCore/InfoBox.h>

#include <QorCore/QorCursor.h>

#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QPen>
#include <QRadioButton>
#include <QUndoStack>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const double kPi = 3.14159265358979323846;

// The square's corners mirrored about the line through a point at an angle in degrees.
std::vector<GeoPoint2D> mirroredSquare(GeoPoint2D const& through, double degrees)
{
    // Reflecting about a line at angle t uses the cosine and sine of 2t. With the line through
    // (-5, 0) at 90 degrees, c is -1 and s is 0, so the corner (10, 10), 15 to the right of the
    // line, goes to (-20, 10).
    double c = std::cos(2.0 * degrees * kPi / 180.0);
    double s = std::sin(2.0 * degrees * kPi / 180.0);
    std::vector<GeoPoint2D> result;
    for (GeoPoint2D const& p : { GeoPoint2D(0, 0), GeoPoint2D(10, 0), GeoPoint2D(10, 10), GeoPoint2D(0, 10) }) {
        double x = p.x() - through.x();
        double y = p.y() - through.y();
        result.push_back(GeoPoint2D(through.x() + x * c + y * s, through.y() + x * s - y * c));
    }
    return result;
}

// Lists the corners in the order used by mirroredSquare, so both can serve as the expected result
// of the same check.
const std::vector<GeoPoint2D> kSquare = { GeoPoint2D(0, 0), GeoPoint2D(10, 0), GeoPoint2D(10, 10), GeoPoint2D(0, 10) };
// The two points give a vertical axis of length 5, five units left of the square, so the mirrored
// square does not overlap the original.
const GeoPoint2D kAxisPoint(-5, 0);
const GeoPoint2D kAxisEnd(-5, 5);

class ToolSymmetryTest : public TransformToolFixture
{
protected:
    void SetUp() override
    {
        TransformToolFixture::SetUp();
        tool = use("symmetry");
    }

    // Searches the scene on each call, since the tool creates and removes the line; a pointer kept
    // across a gesture could dangle. Null means that no axis is being drawn.
    QGraphicsLineItem* axisLine() const { return sceneItem<QGraphicsLineItem>(); }
};

TEST_F(ToolSymmetryTest, PressDragAndClickMoveClickEachMirrorOnce)
{
    EXPECT_EQ(QStringLiteral("Symmetry"), tool->toolTip());
    struct Case
    {
        char const* name;
        bool clickFirst;
    };
    const Case cases[] = { { "press, drag, release", false }, { "click, move, click", true } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.clickFirst) {
            driver->click(kAxisPoint);
            EXPECT_TRUE(hints(2).empty()) << "the first click's release is no axis to refuse";
            driver->move(kAxisEnd);
            ASSERT_NE(nullptr, axisLine());
            EXPECT_TRUE(axisLine()->isVisible()) << "the axis follows the mouse";
            EXPECT_EQ(0, previews()) << "nothing mirrors before the second press";
            // In this gesture the second press starts the mirroring, which the drag starts by
            // moving; from here on both cases have to look the same.
            driver->press(kAxisEnd);
        } else {
            driver->press(kAxisPoint);
            ASSERT_NE(nullptr, axisLine());
            EXPECT_FALSE(axisLine()->isVisible()) << "a point is no axis yet";
            driver->move(kAxisEnd);
            EXPECT_TRUE(axisLine()->isVisible()) << "the live axis is shown";
        }
        EXPECT_EQ(1, previews()) << "mirrored live";
        EXPECT_EQ(QorCursor::cross().shape(), cursor());
        EXPECT_EQ(0, stack()->count());
        // The release turns the preview into the command: up to this point the stack is empty, and
        // afterwards the axis, the preview and the cross cursor are gone.
        driver->release(kAxisEnd);
        ASSERT_EQ(1, stack()->count());
        expectCorners(mirroredSquare(kAxisPoint, 90.0), 1e-6);
        EXPECT_EQ(nullptr, axisLine());
        EXPECT_EQ(0, previews());
        EXPECT_EQ(QorCursor::ufo().shape(), cursor());
        stack()->undo();
        expectCorners(kSquare);
        stack()->redo();
        expectCorners(mirroredSquare(kAxisPoint, 90.0), 1e-6);
        // Undo has to come before clear, because clearing the stack drops the commands without
        // reverting them and the next case would start from the mirrored square.
        stack()->undo();
        stack()->clear();
    }
}

TEST_F(ToolSymmetryTest, AnAxisOfNoLengthKeepsTheFirstPointForARetry)
{
    GetInfoBox()->clear();
    // Puts another value into field 64 beforehand, so the 0 read below can come only from the
    // press.
    GetInfoBox()->showValue(64, 7.0, false);
    driver->press(kAxisPoint);
    for (unsigned field : {64u, 128u}) {
        EXPECT_TRUE(GetInfoBox()->isShown(field)) << field;
        EXPECT_EQ(0.0, GetInfoBox()->value(field)) << "the first press shows 0 for " << field;
    }
    // Guards the index arithmetic below, which takes the last two calls: field 64 first, then
    // field 128, the latter with its flag set.
    ASSERT_GE(GetInfoBox()->calls().size(), 2u);
    InfoBox::Call const angle = GetInfoBox()->calls()[GetInfoBox()->calls().size() - 2];
    InfoBox::Call const distance = GetInfoBox()->calls().back();
    EXPECT_EQ(64u, angle.field);
    EXPECT_EQ(0, angle.flag);
    EXPECT_EQ(128u, distance.field);
    EXPECT_EQ(1, distance.flag);
    // Moving away and back makes this a drag that ends where it began. A plain click on the first
    // point gives no hint, because it merely sets the start of the axis.
    driver->move(kAxisEnd);
    driver->move(kAxisPoint);
    driver->release(kAxisPoint);
    ASSERT_FALSE(hints(2).empty());
    EXPECT_EQ(L"Invalid axis, please retry", hints(2).back());
    EXPECT_EQ(0, stack()->count());
    ASSERT_NE(nullptr, axisLine()) << "the tool keeps going";

    // The retry draws another axis: horizontal this time.
    driver->move(GeoPoint2D(-10, 0));
    EXPECT_TRUE(axisLine()->isVisible());
    EXPECT_EQ(0, previews()) << "the axis is previewed; nothing mirrors before the next press";
    // The line still begins at the first point of the refused attempt, so the user has to give
    // just the second one.
    EXPECT_EQ(QLineF(kAxisPoint.toQPointF(), QPointF(-10, 0)), axisLine()->line());
    driver->press(GeoPoint2D(-10, 0));
    driver->release(GeoPoint2D(-10, 0));
    ASSERT_EQ(1, stack()->count());
    // The axis points left, at 180 degrees, which is the same line as 0 degrees; the square is
    // flipped to below y = 0.
    expectCorners(mirroredSquare(kAxisPoint, 0.0), 1e-6);
}

// The axis is refused when both its ends agree in x and in y, wherever it lies; a vertical
// axis whose ends lie either side of y = 0 is taken.
TEST_F(ToolSymmetryTest, OnlyAnAxisWhoseEndsAgreeIsRefused)
{
    // The refused point is away from y = 0, so the check cannot depend on the coordinates being
    // zero.
    driver->press(GeoPoint2D(-5, 3));
    driver->move(GeoPoint2D(-5, 6));
    driver->move(GeoPoint2D(-5, 3));
    driver->release(GeoPoint2D(-5, 3));
    ASSERT_FALSE(hints(2).empty());
    EXPECT_EQ(L"Invalid axis, please retry", hints(2).back());
    EXPECT_EQ(0, stack()->count());
    // After a refusal the tool keeps its first point, and the next press would complete an axis
    // from (-5, 3). Stopping drops that point, and clearing the sinks removes the hint that the
    // later check would otherwise find.
    tool->stop();
    Sinks::clearAll();

    // The ends are 4 apart although their y values have the same size and add up to 0. The line
    // passes through (-5, 0), so the expected corners can use that point.
    driver->press(GeoPoint2D(-5, -2));
    driver->move(GeoPoint2D(-5, 2));
    driver->release(GeoPoint2D(-5, 2));
    EXPECT_TRUE(hints(2).empty());
    ASSERT_EQ(1, stack()->count());
    expectCorners(mirroredSquare(kAxisPoint, 90.0), 1e-6);
}

// A press of another button comes in accepted, as Qt hands it over, and leaves unaccepted,
// like a press without a selection (a choice: the rules speak of the left button only).
TEST_F(ToolSymmetryTest, OtherButtonsPressesAndReleasesLeaveUnaccepted)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(kAxisPoint), button, button, Qt::NoModifier);
        // Makes sure that the event starts out accepted; otherwise the check after the call would
        // pass even if the tool did nothing.
        ASSERT_TRUE(press.isAccepted());
        tool->mousePressEvent(view.get(), &press);
        EXPECT_FALSE(press.isAccepted());
        EXPECT_EQ(nullptr, axisLine());
        QMouseEvent release(QEvent::MouseButtonRelease, driver->viewPoint(kAxisPoint), button, Qt::NoButton,
                            Qt::NoModifier);
        tool->mouseReleaseEvent(view.get(), &release);
        EXPECT_FALSE(release.isAccepted());
    }
    // Only Alt is the tool's key.
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta})
        EXPECT_FALSE(tool->onKeyChanged(true, key)) << key;
}

// The axis line is a cosmetic grey dashed line.
TEST_F(ToolSymmetryTest, TheAxisLineIsACosmeticGreyDash)
{
    driver->press(kAxisPoint);
    ASSERT_NE(nullptr, axisLine());
    QPen pen = axisLine()->pen();
    // In Qt a pen of width 0 is cosmetic: the line stays one pixel wide at any zoom.
    EXPECT_EQ(0.0, pen.widthF());
    EXPECT_TRUE(pen.isCosmetic());
    EXPECT_EQ(Qt::DashLine, pen.style());
    EXPECT_EQ(QColor(Qt::gray), pen.color());
    EXPECT_EQ(Qt::SquareCap, pen.capStyle());
    EXPECT_EQ(Qt::BevelJoin, pen.joinStyle());
}

// Alt during a live mirroring: the answered axis is mirrored about, not the live one.
TEST_F(ToolSymmetryTest, AltDuringALiveMirroringTakesTheAnsweredAxis)
{
    QorDialog::setExecHook([](QDialog& dialog) {
        // Uses click and not setChecked, so the dialog gets the clicked signal just as from a
        // user.
        dialog.findChild<QRadioButton*>(QStringLiteral("radioHorizontal"))->click();
        dialog.accept();
        return dialog.result();
    });
    driver->press(kAxisPoint);
    driver->move(kAxisEnd); // mirrors live about the vertical axis
    driver->key(Qt::Key_Alt, true);
    // The press alone opens the dialog and pushes the command; no release is needed.
    driver->press(kAxisEnd, Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    ASSERT_EQ(1, stack()->count());
    // The answered axis runs through the first point, (-5, 0), and not through the place of this
    // press, (-5, 5). About y = 5 the square would land on itself, so the two outcomes are easy to
    // tell apart.
    expectCorners(mirroredSquare(kAxisPoint, 0.0), 1e-9);
}

TEST_F(ToolSymmetryTest, WithoutASelectionPressesAreIgnored)
{
    // Takes the square out of the selection, so the whole gesture has nothing to mirror.
    PatternSelection::setGroupSelection(square, false, true);
    driver->press(kAxisPoint);
    driver->move(kAxisEnd);
    driver->release(kAxisEnd);
    EXPECT_EQ(nullptr, axisLine());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolSymmetryTest, AltAsksForTheAxisThroughTheSnappedPoint)
{
    struct Case
    {
        char const* name;
        bool accept;
        char const* typed; // nothing typed when null
        std::vector<GeoPoint2D> corners;
    };
    // The typed angle has to win over the horizontal choice that the dialog offers, and a
    // cancelled dialog has to leave the square alone.
    const Case cases[] = {
        { "horizontal as offered", true, nullptr, mirroredSquare(kAxisPoint, 0.0) },
        { "typed angle", true, "90", mirroredSquare(kAxisPoint, 90.0) },
        { "cancelled", false, nullptr, kSquare },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        bool offeredHorizontal = false;
        bool pivotShown = false;
        QString angleText;
        QorDialog::setExecHook([&](QDialog& dialog) {
            dialogTitle = dialog.windowTitle();
            // The pivot can be seen only while the dialog is open, so its presence is noted here
            // and checked after the press returns.
            pivotShown = sceneItem<ToolBase::PointPivotItem>() != nullptr;
            offeredHorizontal = dialog.findChild<QRadioButton*>(QStringLiteral("radioHorizontal"))->isChecked();
            QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("editAngle"));
            angleText = edit->text();
            if (c.typed) {
                edit->setText(QString::fromLatin1(c.typed));
                // In Qt setText does not emit textEdited, so the signal is sent by hand to make
                // the dialog treat the text as typed.
                emit edit->textEdited(edit->text());
            }
            if (c.accept)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
        driver->key(Qt::Key_Alt, true);
        EXPECT_EQ(QorCursor::option().shape(), cursor());
        // With Alt held the right button opens the dialog too, whereas without Alt a right press
        // is left unaccepted.
        driver->press(kAxisPoint, Qt::RightButton, Qt::AltModifier);
        driver->key(Qt::Key_Alt, false);
        EXPECT_EQ(QStringLiteral("Symmetry"), dialogTitle);
        EXPECT_TRUE(offeredHorizontal);
        EXPECT_EQ(QString::fromUtf8("0.00°"), angleText);
        EXPECT_EQ(c.accept ? 1 : 0, stack()->count());
        EXPECT_TRUE(pivotShown) << "the pivot marks the snapped point while the dialog runs";
        EXPECT_EQ(nullptr, sceneItem<ToolBase::PointPivotItem>()) << "and goes when the tool stops";
        expectCorners(c.corners, 1e-9);
        if (stack()->count() > 0)
            stack()->undo();
        stack()->clear();
    }
}

// The preview fixes the length of the axis at 4, and the second press turns it in whole grid steps
// measured along the chord.
TEST_F(ToolSymmetryTest, GridSteppingKeepsThePreviewLengthAtWholeStepsOfChord)
{
    DocumentView::setSnapToGrid(true);
    driver->click(kAxisPoint);
    driver->move(GeoPoint2D(-5, 4));
    // Toward (-2, 4): on the circle of radius 4 the chord from (-5, 4) is 2.53, rounded to 3.
    driver->press(GeoPoint2D(-2, 4));
    driver->release(GeoPoint2D(-2, 4));
    ASSERT_EQ(1, stack()->count());
    // A chord k on a circle of radius r spans 2 * asin(k / 2r). For 3 on radius 4 that is about
    // 44.05 degrees, so the axis turns from 90 down to about 45.95 degrees.
    double sweep = 2.0 * std::asin(3.0 / 8.0) * 180.0 / kPi;
    expectCorners(mirroredSquare(kAxisPoint, 90.0 - sweep), 1e-5);
}

// A preview axis shorter than one grid step still steps: any length above 0 counts.
TEST_F(ToolSymmetryTest, GridSteppingAlsoKeepsAPreviewShorterThanOneStep)
{
    DocumentView::setSnapToGrid(true);
    driver->click(kAxisPoint);
    driver->move(GeoPoint2D(-5, 0.8));
    // Toward (-4.2, 0.8): on the circle of radius 0.8 the chord from (-5, 0.8) is 0.61, rounded to 1.
    driver->press(GeoPoint2D(-4.2, 0.8));
    driver->release(GeoPoint2D(-4.2, 0.8));
    ASSERT_EQ(1, stack()->count());
    // The same formula with chord 1 and radius 0.8 gives about 77.36 degrees, which leaves an axis
    // at about 12.64. The step still fits, as the circle's diameter is 1.6.
    double sweep = 2.0 * std::asin(1.0 / 1.6) * 180.0 / kPi;
    expectCorners(mirroredSquare(kAxisPoint, 90.0 - sweep), 1e-5);
}

TEST_F(ToolSymmetryTest, ShiftRoundsTheAxisAngle)
{
    driver->press(kAxisPoint);
    // About 68 degrees, rounded to the 15-degree step: 75.
    driver->move(GeoPoint2D(-3, 5), Qt::ShiftModifier);
    // The release carries Shift as well, and the command has to use the rounded angle: atan(5 / 2)
    // is about 68.2 degrees, or 4.55 steps, which rounds to 5 steps.
    driver->release(GeoPoint2D(-3, 5), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(1, stack()->count());
    expectCorners(mirroredSquare(kAxisPoint, 75.0), 1e-6);
}

} // namespace
