// The ruler, driven through the view: it measures and never changes the document.
#include "Dialog/SelectionLengthsDialog.h"
#include "Dialog/ToolRulerDialogs.h"
#include "ToolTesting.h"

#include <QorCore/Length.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GabaritObject.h>

#include <QApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QLabel>
#include <QPen>
#include <QTableWidget>

#include <cmath>
#include <stdexcept>

using namespace QorSystem;
using QorSystem::Testing::ToolFixture;

namespace {

// Closed or hidden windows can stay among the top-level widgets until they are deleted, so only
// visible ones are counted. The order of the list is not fixed, so tests take an entry by index
// only where any of them will do.
template <typename Window>
QList<Window*> openWindows()
{
    QList<Window*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (Window* window = qobject_cast<Window*>(widget))
            if (window->isVisible())
                windows << window;
    return windows;
}

double lengthOf(QLineF const& line)
{
    return line.length();
}

class Ruler : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // The recorder and the application outlive a single test, so calls and messages from an
        // earlier one would be counted here if they were not cleared.
        CommandRecorder::instance()->clear();
        QorApplication::instance()->clearMessages();
    }

    // Drawings the ruler left on the scene.
    QList<QGraphicsItemGroup*> drawings() const
    {
        // A finished measurement leaves one item group, so the number of groups is the number of
        // measurements still drawn.
        QList<QGraphicsItemGroup*> groups;
        for (QGraphicsItem* item : view->scene()->items())
            if (QGraphicsItemGroup* group = qgraphicsitem_cast<QGraphicsItemGroup*>(item))
                groups << group;
        return groups;
    }

    // The line of a running measurement has no parent, while those of a finished drawing are
    // children of its group. The parent check keeps the two apart, so an empty list means that
    // nothing is being measured.
    QList<QGraphicsLineItem*> measuringLines() const
    {
        QList<QGraphicsLineItem*> lines;
        for (QGraphicsItem* item : view->scene()->items())
            if (QGraphicsLineItem* line = qgraphicsitem_cast<QGraphicsLineItem*>(item))
                if (!line->parentItem())
                    lines << line;
        return lines;
    }

    void useGradedFront()
    {
        show(Testing::gradedDocument());
        Testing::addFront(*document);
    }
};

} // namespace

TEST_F(Ruler, ADragOpensTheDistanceWindowWithItsDrawing)
{
    Testing::addSquare(*document, 30, 30, 5);
    use("ruler");
    driver->drag(GeoPoint2D(0, 0), GeoPoint2D(10, 0));
    QList<P2PDistanceDialog*> windows = openWindows<P2PDistanceDialog>();
    ASSERT_EQ(1, windows.size());
    EXPECT_EQ(Qt::NonModal, windows[0]->windowModality()) << "it stays open beside the view";
    EXPECT_EQ(windows[0], windows[0]->focusWidget()) << "given the focus";
    EXPECT_EQ(QStringLiteral("10.00 cm"), windows[0]->findChild<QLabel*>(QStringLiteral("labelDistance"))->text());
    EXPECT_TRUE(measuringLines().isEmpty()) << "the dashed line goes with the measurement";
    ASSERT_EQ(1, drawings().size());
    // The parts are told apart by their place in the group: 0 is the measured line, 1 and 2 the
    // ticks, 3 and 4 the arrowheads at its start and end. Adding them in another order would break
    // the checks below.
    QList<QGraphicsItem*> parts = drawings()[0]->childItems();
    ASSERT_EQ(5, parts.size());
    QLineF measured = qgraphicsitem_cast<QGraphicsLineItem*>(parts[0])->line();
    EXPECT_NEAR(10.0, lengthOf(measured), 1e-9);
    for (int tick : {1, 2}) {
        QLineF line = qgraphicsitem_cast<QGraphicsLineItem*>(parts[tick])->line();
        // A tick reaches 2 percent of the measured length to either side: 0.2 + 0.2 for a length
        // of 10.
        EXPECT_NEAR(0.4, lengthOf(line), 1e-9) << tick;
        EXPECT_NEAR(0.0, line.dx(), 1e-9) << "across the measured line";
        EXPECT_EQ(QColor(Qt::red), qgraphicsitem_cast<QGraphicsLineItem*>(parts[tick])->pen().color());
    }
    for (int head : {3, 4}) {
        QPolygonF triangle = qgraphicsitem_cast<QGraphicsPolygonItem*>(parts[head])->polygon();
        ASSERT_EQ(3, triangle.size());
        EXPECT_EQ(Qt::NoPen, qgraphicsitem_cast<QGraphicsPolygonItem*>(parts[head])->pen().style()) << "no outline";
        // Corner 0 is the tip and sits on the end of the measured line; corners 1 and 2 are the
        // back of the head.
        QPointF tip = triangle[0];
        EXPECT_NEAR(head == 3 ? 0.0 : 10.0, tip.x(), 1e-9);
        for (int side : {1, 2}) {
            QLineF edge(tip, triangle[side]);
            EXPECT_NEAR(0.2, edge.length(), 1e-9);
            // Taking absolute values folds the four possible directions into one angle, so this
            // alone would also pass for a head pointing the wrong way. The x check below settles
            // the direction: 0.2 * cos(20) is about 0.188, so the back corners lie at x = 0.188
            // and 9.812.
            EXPECT_NEAR(20.0 * M_PI / 180.0, std::atan2(std::fabs(edge.dy()), std::fabs(edge.dx())), 1e-9);
            // Q = P + 0.02 (other end - P) turned by 20 degrees: the sides point inward.
            double const inward = 0.2 * std::cos(20.0 * M_PI / 180.0);
            EXPECT_NEAR(head == 3 ? inward : 10.0 - inward, triangle[side].x(), 1e-9) << head;
        }
    }
    EXPECT_EQ(0, stack()->count());
    // Measuring must leave neither a command nor a modified mark on the document.
    EXPECT_TRUE(document->modifiedRecord().isEmpty());

    windows[0]->close();
    // Deferred deletes wait for an event loop, which the test does not run. Sending them by hand
    // lets the closed window go, and its drawing with it, before the scene is read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(drawings().isEmpty()) << "closing the window removes its drawing";
}

TEST_F(Ruler, AClickMoveAndClickMeasureAsADrag)
{
    use("ruler");
    driver->press(GeoPoint2D(0, 0));
    // Read after the press, so that the difference below belongs to the release alone.
    int const updates = view->cursorUpdates();
    driver->release(GeoPoint2D(0, 0));
    EXPECT_EQ(updates + 1, view->cursorUpdates()) << "a release that measures nothing updates the cursor too";
    EXPECT_TRUE(openWindows<P2PDistanceDialog>().isEmpty());
    // A release on the starting point does not end the measurement. The line waits on the scene,
    // hidden while it has no length, and shows once the mouse has moved away.
    ASSERT_EQ(1, measuringLines().size());
    EXPECT_FALSE(measuringLines()[0]->isVisible());
    QPen const pen = measuringLines()[0]->pen();
    EXPECT_EQ(Qt::DashLine, pen.style());
    EXPECT_EQ(QColor(Qt::gray), pen.color());
    EXPECT_EQ(Qt::SolidPattern, pen.brush().style());
    EXPECT_EQ(0.0, pen.widthF()) << "cosmetic";
    EXPECT_EQ(Qt::SquareCap, pen.capStyle());
    EXPECT_EQ(Qt::BevelJoin, pen.joinStyle());
    driver->move(GeoPoint2D(3, 4));
    EXPECT_TRUE(measuringLines()[0]->isVisible());
    driver->key(Qt::Key_Alt, true); // ignored while measuring
    int const beforeClick = view->cursorUpdates();
    // Alt is down for this click, yet it must end the measurement and not open the selection
    // lengths. The distance from (0, 0) to (3, 4) is 5.
    driver->click(GeoPoint2D(3, 4), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(beforeClick + 2, view->cursorUpdates()) << "the press and the measuring release";
    driver->key(Qt::Key_Alt, false);
    ASSERT_EQ(1, openWindows<P2PDistanceDialog>().size());
    EXPECT_EQ(QStringLiteral("5.00 cm"),
              openWindows<P2PDistanceDialog>()[0]->findChild<QLabel*>(QStringLiteral("labelDistance"))->text());
    EXPECT_TRUE(openWindows<SelectionLengthsDialog>().isEmpty());

    // The first window is still open, so this second measurement must add a window and a drawing
    // of its own and not replace the first.
    driver->drag(GeoPoint2D(0, 0), GeoPoint2D(0, 2));
    EXPECT_EQ(2, openWindows<P2PDistanceDialog>().size());
    EXPECT_EQ(2, drawings().size());
    // Either window may come first in the list; the check needs only that one drawing stays.
    openWindows<P2PDistanceDialog>()[0]->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(1, drawings().size()) << "closing one window removes only its drawing";
}

TEST_F(Ruler, AltOpensTheSelectionLengthsWhenSomethingIsMeasurable)
{
    useGradedFront();
    use("ruler");
    driver->click(GeoPoint2D(5, 5), Qt::RightButton);
    EXPECT_TRUE(measuringLines().isEmpty()) << "a right press without Alt does nothing";

    driver->key(Qt::Key_Alt, true);
    // Alt alone is not enough: with nothing selected there is no length to list and no window
    // opens.
    driver->click(GeoPoint2D(20, 20), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(openWindows<SelectionLengthsDialog>().isEmpty()) << "nothing selected";

    // The internal line (2, 2)-(8, 2) grades by x / 10 and y / 5 either way.
    view->scene()->setCurrentSelection(PatternSelection::pickAt(document, GeoPoint2D(5, 2), 0.1));
    driver->key(Qt::Key_Alt, true);
    driver->click(GeoPoint2D(20, 20), Qt::RightButton, Qt::AltModifier);
    QList<SelectionLengthsDialog*> windows = openWindows<SelectionLengthsDialog>();
    ASSERT_EQ(1, windows.size());
    EXPECT_EQ(Qt::NonModal, windows[0]->windowModality());
    EXPECT_EQ(windows[0], windows[0]->focusWidget()) << "given the focus";
    QTableWidget* table = windows[0]->findChild<QTableWidget*>(QStringLiteral("tableLengths"));
    ASSERT_EQ(3, table->rowCount());
    // One row for each size. The ends at x = 2 and x = 8 move by 0.2 and 0.8, so the length
    // changes by 0.6 either way: 5.4, 6 and 6.6. Both ends have the same y and move alike in it,
    // so the line stays level.
    double const expected[] = {std::hypot(5.4, 0.0), 6.0, 6.6};
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(expected[row], table->item(row, 3)->data(Qt::DisplayRole).value<Length>().value(), 1e-9) << row;
    // The test never releases Alt, so the ufo cursor can only mean that the tool dropped the key's
    // state itself when it stopped.
    QCursor cursor;
    view->currentTool()->activeCursor(cursor);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape()) << "the tool stopped and forgot Alt";
    EXPECT_EQ(0, stack()->count());
}

TEST_F(Ruler, ItsOwnKeyShowsTheSelectedSegmentLengths)
{
    Testing::addSquare(*document, 0, 0, 10);
    // The current document is held by the application and not by the fixture, so it is set back to
    // null at the end; otherwise the next test would start with this one.
    QorApplication::instance()->setCurrentDocument(document);
    // Only this square, with sides of 2, is selected. The first has sides of 10, so an edge of it
    // in the recorded text would stand out as 10.00 cm.
    Testing::addSquare(*document, 20, 0, 2)->group()->getFirstGabarit()->setSelected(true);
    boost::shared_ptr<AbstractTool> tool = use("ruler");
    // The tool's key comes from this property, so R is taken and Q is refused.
    tool->setProperty("ShortCut", QStringLiteral("R"));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Q));
    EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("SegmentLengthCommand::showSegmentLengthByRuler")));
    driver->key(Qt::Key_R, true);
    ASSERT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("SegmentLengthCommand::showSegmentLengthByRuler")));
    EXPECT_EQ(QStringLiteral("2.00 cm; 2.00 cm; 2.00 cm; 2.00 cm"), CommandRecorder::instance()->calls().last().arguments)
        << "each edge of the selected square, not those of the other piece";
    // Press and release are both claimed, so neither half of the key stroke is passed on as
    // unused.
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_R)) << "the release too";
    EXPECT_EQ(0, stack()->count());
    QorApplication::instance()->setCurrentDocument(DocumentPatPtr());
}

TEST_F(Ruler, AnErrorIsReportedAndTheToolStops)
{
    use("ruler");
    driver->click(GeoPoint2D(0, 0));
    ASSERT_EQ(1, measuringLines().size());
    // Set only after the first click, so the measurement has begun normally and the error comes
    // from the pick made during the move.
    view->scene()->setPickScript([](GeoPoint2D const&, double) -> boost::shared_ptr<Selection> {
        throw std::runtime_error("pick failed");
    });
    driver->move(GeoPoint2D(2, 0));
    // The exception must not leave the event handler. The tool turns it into a message with the
    // exception's own text and drops the running measurement.
    ASSERT_FALSE(QorApplication::instance()->messages().empty());
    EXPECT_EQ(QStringLiteral("pick failed"), QorApplication::instance()->messages().back().text);
    EXPECT_TRUE(measuringLines().isEmpty()) << "the tool stopped";
    EXPECT_TRUE(openWindows<P2PDistanceDialog>().isEmpty());
}

TEST_F(Ruler, MeasuresBetweenUnroundedPointsWithTheGridOnAndOff)
{
    // The measuring points take every snap kind but grid rounding.
    use("ruler");
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        // Neither end lies on a whole centimetre. Rounded to a 1 cm grid they would become 0 and
        // 11 and the window would show 11.00 cm; unrounded the distance is 10.6 - 0.3 = 10.30 in
        // both passes.
        driver->drag(GeoPoint2D(0.3, 0.0), GeoPoint2D(10.6, 0.0));
        QList<P2PDistanceDialog*> windows = openWindows<P2PDistanceDialog>();
        ASSERT_EQ(1, windows.size());
        EXPECT_EQ(QStringLiteral("10.30 cm"), windows[0]->findChild<QLabel*>(QStringLiteral("labelDistance"))->text());
        // Each pass expects exactly one window, so this one has to be gone before the next drag.
        windows[0]->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Ruler, OnlyTheLeftButtonStartsOrEndsAMeasurement)
{
    use("ruler");
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        // First half: a whole drag with another button must not even put a line on the scene.
        driver->press(GeoPoint2D(0, 0), button);
        driver->move(GeoPoint2D(5, 0));
        driver->release(GeoPoint2D(5, 0), button);
        EXPECT_TRUE(measuringLines().isEmpty());
        // Second half: the left button starts a measurement and the other button clicks at its far
        // end. With the ends 5 apart, only the button can be the reason that no window opens.
        driver->click(GeoPoint2D(0, 0));
        driver->move(GeoPoint2D(3, 4));
        driver->click(GeoPoint2D(3, 4), button);
        EXPECT_TRUE(openWindows<P2PDistanceDialog>().isEmpty()) << "another button's release measures nothing";
        // The measurement is still waiting for its left release; without the stop its line would
        // be found at the start of the next pass.
        view->currentTool()->stop();
    }
    EXPECT_EQ(0, stack()->count());
}

TEST_F(Ruler, EndsMirroredAboutAnAxisAreTwoPoints)
{
    // Two points are one only when both coordinates agree within 1e-4.
    use("ruler");
    struct Case { GeoPoint2D from, to; char const* distance; };
    // The two ends of a case are equally far from the origin and share one coordinate. A test for
    // equal points that compared distances or absolute values, or let one matching coordinate
    // suffice, would take them for one.
    Case const cases[] = {
        {GeoPoint2D(0, -2), GeoPoint2D(0, 2), "4.00 cm"},
        {GeoPoint2D(-3, 0), GeoPoint2D(3, 0), "6.00 cm"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.distance);
        driver->drag(c.from, c.to);
        QList<P2PDistanceDialog*> windows = openWindows<P2PDistanceDialog>();
        ASSERT_EQ(1, windows.size());
        EXPECT_EQ(QString::fromLatin1(c.distance),
                  windows[0]->findChild<QLabel*>(QStringLiteral("labelDistance"))->text());
        windows[0]->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Ruler, TicksAndArrowheadsOfASlantedMeasurementStartTwoPercentInward)
{
    // From (1, 2) to (4, 6), 5 long: the inward points are 0.1 from each end.
    use("ruler");
    driver->drag(GeoPoint2D(1, 2), GeoPoint2D(4, 6));
    ASSERT_EQ(1, drawings().size());
    QList<QGraphicsItem*> parts = drawings()[0]->childItems();
    ASSERT_EQ(5, parts.size());
    QPointF const ends[] = {QPointF(1, 2), QPointF(4, 6)};
    // Two percent of the way along (3, 4) is (0.06, 0.08), added to the first end and taken from
    // the second.
    QPointF const inner[] = {QPointF(1.06, 2.08), QPointF(3.94, 5.92)};
    for (int end : {0, 1}) {
        SCOPED_TRACE(end);
        QLineF tick = qgraphicsitem_cast<QGraphicsLineItem*>(parts[1 + end])->line();
        EXPECT_NEAR(0.2, tick.length(), 1e-9);
        EXPECT_NEAR(ends[end].x(), (tick.x1() + tick.x2()) / 2, 1e-9) << "centred on its end";
        EXPECT_NEAR(ends[end].y(), (tick.y1() + tick.y2()) / 2, 1e-9);
        // The dot product with the line's direction (3, 4) is 0 only when the tick is at a right
        // angle to it.
        EXPECT_NEAR(0.0, tick.dx() * 3 + tick.dy() * 4, 1e-9) << "across the measured line";
        QPolygonF triangle = qgraphicsitem_cast<QGraphicsPolygonItem*>(parts[3 + end])->polygon();
        ASSERT_EQ(3, triangle.size());
        EXPECT_NEAR(ends[end].x(), triangle[0].x(), 1e-9);
        EXPECT_NEAR(ends[end].y(), triangle[0].y(), 1e-9);
        // The two back corners sit either side of the inward point, 0.1 from the tip.
        QPointF middle = (triangle[1] + triangle[2]) / 2;
        // The back corners are the inward step turned by 20 degrees to each side. Their average
        // loses the sideways part and keeps cos(20), about 0.94, of the step: near the first end
        // that is about (1.056, 2.075).
        double const c = std::cos(20.0 * M_PI / 180.0);
        EXPECT_NEAR(ends[end].x() + c * (inner[end].x() - ends[end].x()), middle.x(), 1e-9);
        EXPECT_NEAR(ends[end].y() + c * (inner[end].y() - ends[end].y()), middle.y(), 1e-9);
        EXPECT_NEAR(0.1, QLineF(triangle[0], triangle[1]).length(), 1e-9);
    }
    openWindows<P2PDistanceDialog>()[0]->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The dashed line shows, and the release measures, once its ends differ by 1e-4 in x or in y;
// ends a hair closer are one point.
TEST_F(Ruler, EndsATenThousandthApartInXOrInYAreTwoPoints)
{
    use("ruler");
    // Each entry pairs an offset with whether its two ends count as apart, and that flag decides
    // each of the expectations below.
    for (EndOffset const& c : tenThousandthOffsets()) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << ", " << c.offset.y());
        // Both ends are points of a piece, so the snap hands them over exactly.
        GeoPoint2D const start(40, 10);
        GeoPoint2D const end = start + c.offset;
        PiecePatPtr tiny = showTinyPiece(start, end);
        driver->press(start);
        driver->move(end);
        ASSERT_EQ(1, measuringLines().size());
        QLineF const line = measuringLines()[0]->line();
        // These two checks end the test if the snap gave other points, since the results below
        // would then belong to a different offset than the one named.
        ASSERT_NEAR(c.offset.x(), line.dx(), 1e-12);
        ASSERT_NEAR(c.offset.y(), line.dy(), 1e-12);
        EXPECT_EQ(c.apart, measuringLines()[0]->isVisible());
        driver->release(end);
        EXPECT_EQ(c.apart ? 1 : 0, openWindows<P2PDistanceDialog>().size());
        EXPECT_EQ(c.apart ? 0 : 1, measuringLines().size()) << "one point: the line waits for the next release";
        // Where the ends count as one point the line is still waiting, and the stop removes it. In
        // the other cases the measurement is already over.
        view->currentTool()->stop();
        for (P2PDistanceDialog* window : openWindows<P2PDistanceDialog>())
            window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next case starts from the same point, so a piece left behind would offer the snap a
        // second, nearly equal end.
        document->removePiece(tiny);
    }
}

// With Alt held, a press of any button opens the selection lengths window; the press is taken
// and the cursor updated. (A mend: the press was left unaccepted.)
TEST_F(Ruler, AltOpensTheSelectionLengthsWithEveryButton)
{
    useGradedFront();
    boost::shared_ptr<AbstractTool> tool = use("ruler");
    // Set once for the three passes: opening and closing the window must leave the selection as it
    // was, or the later buttons would find nothing to measure.
    view->scene()->setCurrentSelection(PatternSelection::pickAt(document, GeoPoint2D(5, 2), 0.1));
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        driver->key(Qt::Key_Alt, true);
        int const updates = view->cursorUpdates();
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(20, 20)), button, button,
                          Qt::AltModifier);
        // Cleared because Qt creates events as accepted; only the tool can set it again, as the
        // event does not go through the view.
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted());
        EXPECT_LT(updates, view->cursorUpdates());
        QList<SelectionLengthsDialog*> windows = openWindows<SelectionLengthsDialog>();
        ASSERT_EQ(1, windows.size());
        EXPECT_TRUE(measuringLines().isEmpty()) << "no measurement begins";
        // The release goes through the view with Alt still down, and only then is the key let go,
        // so the next button starts from a tool with neither held.
        driver->release(GeoPoint2D(20, 20), button, Qt::AltModifier);
        driver->key(Qt::Key_Alt, false);
        windows[0]->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Alt is the tool's key only while it measures nothing.
TEST_F(Ruler, AltAnswersTrueOnlyWithoutAMeasuringLine)
{
    boost::shared_ptr<AbstractTool> tool = use("ruler");
    // With R as the tool's own key, the answers for Alt below cannot come from a match with the
    // shortcut.
    tool->setProperty("ShortCut", QStringLiteral("R"));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    // A click on one spot leaves the measurement open, which is the state in which Alt must be
    // refused.
    driver->click(GeoPoint2D(0, 0));
    ASSERT_EQ(1, measuringLines().size());
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt));
    tool->stop();
}
