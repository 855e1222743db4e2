/*
 * Checks a tool that adds single points, in two modes. A plain left press puts up a small marker
 * that follows the mouse, and the release adds the point there. With Alt held, a left press opens
 * a dialog instead and the point goes in at a typed offset from the click, either as x and y or as
 * distance and angle. The point joins a piece that was hit, or else a new piece is made. Dialogs
 * are answered by a script or an exec hook, which has to be set before the click that opens them.
 */
#include "ShapeToolTesting.h"
#include "Dialog/DialogTesting.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorCore/QorLocale.h>

#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class ToolCreatePointTest : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        use("point");
    }

    // Counts rectangle items of any origin, hidden ones included, because the scene lists
    // invisible items too. That is why tests can find a marker first and then ask whether it is
    // visible.
    QList<QGraphicsRectItem*> markers() const
    {
        QList<QGraphicsRectItem*> found;
        for (QGraphicsItem* item : view->scene()->items())
            if (QGraphicsRectItem* marker = dynamic_cast<QGraphicsRectItem*>(item))
                found.append(marker);
        return found;
    }

    // Compares by distance, as positions come from pixels and trigonometry. It tells only that
    // such a point exists, not that it is the only one.
    static bool holds(QList<CDbPointQOR*> const& points, GeoPoint2D const& p)
    {
        for (CDbPointQOR const* point : points)
            if (point->position().distance(p) < 1e-6)
                return true;
        return false;
    }

    // The key events switch the tool's mode and the modifier goes with the click, so both are
    // given. Releasing Alt at the end lets the next call start from the plain mode, also after a
    // cancelled dialog.
    void altClick(GeoPoint2D const& at)
    {
        driver->key(Qt::Key_Alt, true);
        driver->click(at, Qt::LeftButton, Qt::AltModifier);
        driver->key(Qt::Key_Alt, false);
    }
};

} // namespace

TEST_F(ToolCreatePointTest, PressDragReleaseAddsThePointWhereTheMarkerStands)
{
    EXPECT_EQ(QStringLiteral("Point"), tool->toolTip());
    ASSERT_EQ(1u, tool->shortcut().size());
    EXPECT_EQ(Qt::Key_Q, tool->shortcut()[0]);

    driver->press(GeoPoint2D(-5, -5));
    ASSERT_EQ(1, markers().size());
    EXPECT_TRUE(markers()[0]->isVisible());
    // With this flag the rectangle is measured in screen pixels, so the marker keeps its size at
    // any zoom.
    EXPECT_TRUE(markers()[0]->flags() & QGraphicsItem::ItemIgnoresTransformations);
    EXPECT_EQ(QRectF(-2, -2, 4, 4), markers()[0]->rect()) << "4 by 4 pixels about the point";
    driver->move(GeoPoint2D(-3, -4));
    driver->release(GeoPoint2D(-3, -4));
    EXPECT_TRUE(markers().isEmpty());
    ASSERT_EQ(1, stack()->count());
    ASSERT_EQ(1, document->pieces().size());
    // The point belongs where the mouse was let go, not at the press at -5, -5, and on the whole
    // pixel that the driver could reach.
    EXPECT_TRUE(holds(lastPiece()->group()->internalPoints(), onPixel(GeoPoint2D(-3, -4))));
    ASSERT_FALSE(view->scene()->activateCalls().isEmpty());
    EXPECT_EQ(lastPiece(), view->scene()->activateCalls().last().piece);
    stack()->undo();
    EXPECT_TRUE(document->pieces().isEmpty());
}

TEST_F(ToolCreatePointTest, ASnappedPressHidesTheMarkerAndTheReleaseStillAddsThere)
{
    addSquare(*document, 0, 0, 10);
    // On the edge: the point goes into it where the press snapped.
    driver->press(GeoPoint2D(5, 0.2));
    ASSERT_EQ(1, markers().size());
    EXPECT_FALSE(markers()[0]->isVisible());
    driver->release(GeoPoint2D(5, 0.2));
    ASSERT_EQ(1, stack()->count());
    std::vector<GeoPoint2D> ring = outline(lastPiece());
    // Four corners and the new point, which stands second because it splits the edge from 0, 0 to
    // 10, 0.
    ASSERT_EQ(5u, ring.size());
    EXPECT_NEAR(0.0, ring[1].distance(GeoPoint2D(5, 0)), 1e-9);

    // On a contour point: hidden too, and there is a point there already.
    driver->press(GeoPoint2D(10.2, 0.1));
    EXPECT_FALSE(markers()[0]->isVisible());
    driver->release(GeoPoint2D(10.2, 0.1));
    EXPECT_EQ(1, stack()->count());
}

TEST_F(ToolCreatePointTest, ReleaseWithoutPressAndSecondPressesKeepOneMarker)
{
    // With no press before it there is no marker to take a position from, so nothing is added.
    driver->release(GeoPoint2D(1, 1));
    EXPECT_EQ(0, stack()->count());
    driver->press(GeoPoint2D(-5, -5));
    // A second press with no release in between reuses the marker instead of leaving a stray one
    // in the scene.
    driver->press(GeoPoint2D(-6, -6));
    EXPECT_EQ(1, markers().size());
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        driver->press(GeoPoint2D(-6, -6), button);
        driver->release(GeoPoint2D(-6, -6), button);
        EXPECT_EQ(0, stack()->count()) << button << ": other buttons do nothing";
    }
    // The other buttons also leave the pending marker alone: it is neither removed nor doubled.
    EXPECT_EQ(1, markers().size());
}

TEST_F(ToolCreatePointTest, AltPlacesThePointAtADistanceAndAngleIntoTheClickedPiece)
{
    PiecePatPtr square = addSquare(*document, 0, 0, 10);
    // Typing in the distance chooses "Distance:" without a click on it.
    answerDialog(QStringLiteral("accept editDistance=5 editAngle=90"));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool));
    driver->click(GeoPoint2D(10, 10), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(QStringList{ QStringLiteral("Add Point") }, DialogScript::instance()->answeredTitles());
    ASSERT_EQ(1, stack()->count());
    ASSERT_EQ(1, document->pieces().size());
    // Distance 5 at 90 degrees is an offset of 0, 5, so the click on the corner 10, 10 gives 10,
    // 15. The piece count of 1 shows that the point joined the square although it lies outside it.
    EXPECT_TRUE(holds(lastPiece()->group()->internalPoints(), GeoPoint2D(10, 15)));
    // No release of Alt was sent, so the cursor can only have changed because the click itself
    // ended the mode.
    EXPECT_NE(QorCursor::option().shape(), cursorOf(*tool)) << "the tool stopped";
}

TEST_F(ToolCreatePointTest, AltOnEmptySpaceMakesAPieceAtTheOffset)
{
    answerDialog(QStringLiteral("accept editOffsetX=3 editOffsetY=4"));
    altClick(GeoPoint2D(-20, -20));
    ASSERT_EQ(1, document->pieces().size());
    // -20 + 3 is -17 and -20 + 4 is -16. Nothing lies under the click, so the point gets a piece
    // of its own.
    EXPECT_TRUE(holds(lastPiece()->group()->internalPoints(), GeoPoint2D(-17, -16)));
    answerDialog(QStringLiteral("reject"));
    altClick(GeoPoint2D(-20, -20));
    // Still the one command of the accepted dialog; the cancelled one adds none.
    EXPECT_EQ(1, stack()->count());
}

TEST_F(ToolCreatePointTest, TheDialogsFieldsKeepTheirBounds)
{
    // The checks sit inside the hook and would be skipped without a word if no dialog opened, so
    // the openings are counted.
    int opened = 0;
    QorDialog::setExecHook([&opened](QDialog& dialog) {
        ++opened;
        for (char const* name : {"editOffsetX", "editOffsetY", "editDistance"}) {
            // The length fields span the range of a signed 32-bit integer. A value on the limit is
            // paired with one just 0.01 beyond it, and empty text must be refused as well.
            expectBound(dialog, name, "2147483647", "2147483647.01");
            expectBound(dialog, name, "-2147483648", "-2147483648.01");
            EXPECT_FALSE(validatorAccepts(dialog, name, QString())) << name;
        }
        expectBound(dialog, "editAngle", "360", "360.01");
        expectBound(dialog, "editAngle", "-360", "-360.01");
        EXPECT_FALSE(validatorAccepts(dialog, "editAngle", QString()));
        // The hook runs in place of the dialog's own event loop, so it has to close the dialog and
        // return the result itself.
        dialog.reject();
        return dialog.result();
    });
    altClick(GeoPoint2D(-20, -20));
    EXPECT_EQ(1, opened);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolCreatePointTest, DialogAlwaysOpensAtZero)
{
    // An accepted answer with other values comes first; without it, a dialog that remembers its
    // last input would pass as well.
    answerDialog(QStringLiteral("accept editOffsetX=3 editOffsetY=4"));
    altClick(GeoPoint2D(-20, -20));
    QStringList texts;
    QorDialog::setExecHook([&texts](QDialog& dialog) {
        for (char const* name : { "editOffsetX", "editOffsetY", "editDistance", "editAngle" })
            texts << dialog.findChild<QLineEdit*>(QLatin1String(name))->text();
        dialog.reject();
        return dialog.result();
    });
    altClick(GeoPoint2D(-20, -20));
    QorLocale locale;
    // Formatted by the locale, so the expected text follows its unit and number format instead of
    // a fixed string.
    QString zero = locale.formatLength(0.0, QorLocale::WithSymbol);
    EXPECT_EQ((QStringList{ zero, zero, zero, locale.formatAngle(0.0, QorLocale::WithSymbol) }), texts);
}

TEST_F(ToolCreatePointTest, WithTheGridOnTheAltPointIsNotRoundedAndThePressedOneIs)
{
    DocumentView::setSnapToGrid(true);
    DocumentView::setGridSize(0.5);
    // The grid size is given in the locale's length unit while positions are in centimetres, so
    // the step is converted before it is used.
    double const step = QorLocale().lengthUnit().toCentimeter(0.5);
    GeoPoint2D const clicked = onPixel(GeoPoint2D(-20.3, -20.3));
    answerDialog(QStringLiteral("accept editOffsetX=3 editOffsetY=4"));
    altClick(clicked);
    ASSERT_EQ(1, document->pieces().size());
    EXPECT_TRUE(holds(lastPiece()->group()->internalPoints(), clicked + GeoPoint2D(3, 4)))
        << "every snap kind but the grid's";

    driver->press(GeoPoint2D(-5.3, -5.3));
    driver->release(GeoPoint2D(-5.3, -5.3));
    ASSERT_EQ(2, stack()->count());
    // The nearest multiple of the step. With centimetres as the unit, -5.3 / 0.5 is -10.6, which
    // rounds to -11 and gives -5.5.
    GeoPoint2D const rounded(std::round(-5.3 / step) * step, std::round(-5.3 / step) * step);
    EXPECT_TRUE(holds(lastPiece()->group()->internalPoints(), rounded)) << "the press takes the grid";
    // The setting is static and shared by all views, so it is switched off again for whatever runs
    // next.
    DocumentView::setSnapToGrid(false);
}

TEST_F(ToolCreatePointTest, TheMarkerPaintsWithoutAntialiasingAndTheAltPressIsAccepted)
{
    driver->press(GeoPoint2D(-5, -5));
    ASSERT_EQ(1, markers().size());
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // A painter starts without antialiasing, so it is turned on here to prove that the marker's
    // paint turns it off.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Puts the item's origin at the middle of the image: the rectangle from -2 to 2 then covers 8
    // to 12, with its left edge at x = 8 and its inside at 10, 10.
    painter.translate(10, 10);
    QStyleOptionGraphicsItem option;
    markers()[0]->paint(&painter, &option, nullptr);
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
    painter.end();
    // The square's outline in the default black pen, its inside left as it was.
    EXPECT_EQ(qRgb(0, 0, 0), image.pixel(8, 10));
    EXPECT_EQ(qRgb(255, 255, 255), image.pixel(10, 10));
    // Finishes the plain press first, so that the Alt press below does not meet a pending marker.
    driver->release(GeoPoint2D(-5, -5));

    answerDialog(QStringLiteral("reject"));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(-20, -20)), Qt::LeftButton,
                      Qt::LeftButton, Qt::AltModifier);
    press.setAccepted(false);
    tool->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted()) << "also when the dialog is cancelled";
}

TEST_F(ToolCreatePointTest, WithAltOnlyTheLeftPressOpensTheDialog)
{
    int opened = 0;
    QorDialog::setExecHook([&opened](QDialog& dialog) {
        ++opened;
        dialog.reject();
        return dialog.result();
    });
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
        EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(-20, -20), button));
        EXPECT_FALSE(takes(*tool, QEvent::MouseButtonRelease, GeoPoint2D(-20, -20), button));
        EXPECT_EQ(0, opened);
        EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool)) << "the option mode stays";
        EXPECT_TRUE(markers().isEmpty());
    }
    // Alt is still on from the last round of the loop, so this press differs from the refused ones
    // only in its button.
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(-20, -20), Qt::LeftButton));
    EXPECT_EQ(1, opened);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolCreatePointTest, TheDialogOpensOnDistanceXFocusedWithItsTextSelected)
{
    // Both flags start at the opposite of what is expected, so a hook that never ran would fail
    // the test.
    bool offsetChosen = false;
    bool distanceChosen = true;
    QWidget* focused = nullptr;
    QLineEdit* offsetX = nullptr;
    QString selected;
    QorDialog::setExecHook([&](QDialog& dialog) {
        offsetChosen = dialog.findChild<QRadioButton*>(QStringLiteral("radioOffset"))->isChecked();
        distanceChosen = dialog.findChild<QRadioButton*>(QStringLiteral("radioDistance"))->isChecked();
        offsetX = dialog.findChild<QLineEdit*>(QStringLiteral("editOffsetX"));
        focused = dialog.focusWidget();
        selected = offsetX->selectedText();
        EXPECT_EQ(offsetX->text(), selected);
        dialog.reject();
        return dialog.result();
    });
    altClick(GeoPoint2D(-20, -20));
    EXPECT_TRUE(offsetChosen);
    EXPECT_FALSE(distanceChosen);
    ASSERT_NE(nullptr, offsetX);
    // Only the addresses are compared here, since the dialog and its fields may be gone by now.
    EXPECT_EQ(offsetX, focused);
    // The equality checked in the hook would also hold for two empty strings.
    EXPECT_FALSE(selected.isEmpty());
}

// The field typed last chooses the form the offset is read in.
TEST_F(ToolCreatePointTest, EachFieldTypedInChoosesItsOwnForm)
{
    struct Case
    {
        char const* answer;
        GeoPoint2D offset;
    };
    // In the first two rows the offset is typed last, so the distance of 5 is ignored and the
    // untouched field counts as 0. In the third, the angle brings back the distance form: 5 at 90
    // degrees is 0, 5, and the x of 3 is dropped.
    const Case cases[] = {
        {"accept editDistance=5 editOffsetX=3", GeoPoint2D(3, 0)},
        {"accept editDistance=5 editOffsetY=4", GeoPoint2D(0, 4)},
        {"accept editDistance=5 editOffsetX=3 editAngle=90", GeoPoint2D(0, 5)},
    };
    GeoPoint2D const clicked(-20, -20);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.answer);
        answerDialog(QString::fromLatin1(c.answer));
        altClick(clicked);
        ASSERT_EQ(1, document->pieces().size());
        EXPECT_TRUE(holds(lastPiece()->group()->internalPoints(), onPixel(clicked) + c.offset));
        // Empties the document again, so that the next case clicks on free space and finds exactly
        // one piece.
        stack()->undo();
    }
}

TEST_F(ToolCreatePointTest, TheMarkerHidesWhileTheMoveSnapsAndShowsOffIt)
{
    addSquare(*document, 0, 0, 10);
    driver->press(GeoPoint2D(-5, -5));
    ASSERT_EQ(1, markers().size());
    EXPECT_TRUE(markers()[0]->isVisible());
    driver->move(GeoPoint2D(5, 0.2));
    EXPECT_FALSE(markers()[0]->isVisible()) << "on the edge";
    // The marker moves to the snapped point even while hidden, so its position is right at any
    // moment the button is let go.
    EXPECT_NEAR(0.0, GeoPoint2D(markers()[0]->scenePos()).distance(GeoPoint2D(5, 0)), 1e-9);
    driver->move(GeoPoint2D(-3, -4));
    EXPECT_TRUE(markers()[0]->isVisible()) << "off it";
    EXPECT_NEAR(0.0, GeoPoint2D(markers()[0]->scenePos()).distance(onPixel(GeoPoint2D(-3, -4))), 1e-9);
    driver->release(GeoPoint2D(-3, -4));
    ASSERT_EQ(1, stack()->count());
}

TEST_F(ToolCreatePointTest, OnlyAltSetsTheOptionMode)
{
    // Q is the tool's own shortcut, yet as a plain key press it is left unhandled like the others.
    for (unsigned key : {unsigned(Qt::Key_Shift), unsigned(Qt::Key_Control), unsigned(Qt::Key_Q)}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(tool->onKeyChanged(true, key));
        EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    }
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    // The mode ends only with the release of Alt itself. Letting go of Shift meanwhile is reported
    // as not handled and changes nothing.
    EXPECT_FALSE(tool->onKeyChanged(false, Qt::Key_Shift));
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool)) << "another key leaves it on";
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
}
