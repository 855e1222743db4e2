/*
 * Drives a curve tool with simulated clicks and checks the curve, the preview and the commands
 * that come out. Left clicks collect points, and a right click or stop() turns two or more of them
 * into one entry on the undo stack; meanwhile a preview item in the scene runs on to the mouse.
 * Results are read from the document's curved lines, from the calls logged by CommandRecorder and
 * from captured debug output. Recorder and debug list keep growing across gestures, so a count
 * meant for a later gesture needs them cleared first.
 */
#include "CurveToolTesting.h"
#include "ToolCreateNurbs.h"

#include <QorConjoin/CurvePat.h>
#include <QorCore/AssertionError.h>
#include <Shapebase/PatternSelection.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const GeoPoint2D A(0.0, 0.0), B(4.0, 3.0), C(8.0, -1.0), D(12.0, 2.0);

// At namespace scope because a Qt message handler is a plain function pointer and cannot carry a
// fixture pointer along.
QStringList debugLines;

// While installed, this swallows whatever is not a debug message: warnings are neither stored nor
// passed on to the previous handler.
void recordDebug(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    if (type == QtDebugMsg)
        debugLines << message;
}

class ToolCreateNurbsTest : public CurveToolTest
{
protected:
    void SetUp() override
    {
        CurveToolTest::SetUp();
        use("nurbs");
        debugLines.clear();
        // The handler is global to the process, so the one it replaces is kept for TearDown to put
        // back.
        m_previousHandler = qInstallMessageHandler(&recordDebug);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        CurveToolTest::TearDown();
    }

    // Finds the item by its dynamic type, since the tool does not hand it out. The tests read a
    // null result as "no preview is shown".
    static ToolCreateNurbs::NurbsItem* preview(DocumentScene* scene)
    {
        for (QGraphicsItem* item : scene->items()) {
            if (ToolCreateNurbs::NurbsItem* nurbs = dynamic_cast<ToolCreateNurbs::NurbsItem*>(item))
                return nurbs;
        }
        return nullptr;
    }

    // Counts logged calls, not curves in the document: undo takes a curve away but does not lower
    // this number.
    int creates() const { return CommandRecorder::instance()->count(QStringLiteral("CreateNurbsCommand::create")); }

private:
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(ToolCreateNurbsTest, ClicksAndARightClickMakeACurveThroughThePoints)
{
    for (GeoPoint2D const& p : {A, B, C})
        main.driver->click(p);
    // Takes the preview on to D, so that a curve wrongly ending at the mouse would end at D
    // instead of C.
    main.driver->move(D);
    main.driver->click(D, Qt::RightButton);

    EXPECT_EQ(0, state());
    ASSERT_EQ(1, creates());
    EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.endsWith(QStringLiteral("flag 0")));
    ASSERT_EQ(1, stack()->count());
    std::vector<LineObject*> lines = curvedLines(*main.doc);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NEAR(0.0, lines.front()->getV2()->position().distance(main.seen(C)), 1e-9)
        << "the mouse position the preview followed is not part of the curve";
    for (GeoPoint2D const& p : {A, B, C})
        EXPECT_LT(distanceToPoints(*lines.front(), main.seen(p)), 1e-9);
    // Three points make two spans of kStepsPerSpan steps. That is 2 * kStepsPerSpan + 1 points
    // along the curve, less the two end points, which the line holds itself as its vertices.
    EXPECT_EQ(size_t(2 * CurvePat::kStepsPerSpan - 1), lines.front()->getCurve()->innerPoints().size());

    ASSERT_EQ(1, main.view->scene()->activateCalls().size());
    EXPECT_EQ(main.doc->pieces().first(), main.view->scene()->activateCalls().first().piece);
    EXPECT_TRUE(main.view->scene()->activateCalls().first().flag);
    EXPECT_EQ(nullptr, preview(main.view->scene()));
    // Ending the curve writes two debug lines, and the second closes with the 3 points collected;
    // the right click at D is not counted.
    ASSERT_EQ(2, debugLines.size());
    EXPECT_TRUE(debugLines[1].endsWith(QStringLiteral("3")));

    stack()->undo();
    EXPECT_TRUE(main.doc->pieces().isEmpty());
    stack()->redo();
    EXPECT_EQ(1u, curvedLines(*main.doc).size());
}

TEST_F(ToolCreateNurbsTest, OneClickAndARightClickMakeNothing)
{
    // After a curve made (state word 0) the right click sets the state word again.
    main.driver->click(C);
    // Two points are the least that make a curve. This first one brings the state word to 0, so
    // the 1 expected below must come from the second gesture.
    main.driver->click(D);
    main.driver->click(D, Qt::RightButton);
    ASSERT_EQ(0, state());
    // Both logs start afresh here, but the undo stack does not: its count of 1 below is still the
    // first curve.
    debugLines.clear();
    CommandRecorder::instance()->clear();

    main.driver->click(A);
    main.driver->click(B, Qt::RightButton);
    EXPECT_EQ(1, state());
    EXPECT_EQ(0, creates());
    EXPECT_EQ(1, stack()->count());
    EXPECT_EQ(2, debugLines.size()) << "the debug lines are written for any collected point";
}

// Only the left button adds a point and only the right one ends the curve: a middle click
// while collecting does neither.
TEST_F(ToolCreateNurbsTest, AMiddleClickNeitherAddsNorEnds)
{
    main.driver->click(A);
    main.driver->click(B);
    main.driver->click(C, Qt::MiddleButton);
    EXPECT_EQ(0, creates());
    EXPECT_EQ(1, state());
    EXPECT_NE(nullptr, preview(main.view->scene()));
    main.driver->click(D, Qt::RightButton);
    ASSERT_EQ(1, creates());
    std::vector<LineObject*> lines = curvedLines(*main.doc);
    ASSERT_EQ(1u, lines.size());
    // The curve ends at B, which shows that neither the middle click at C nor the right click at D
    // became a point.
    EXPECT_NEAR(0.0, lines.front()->getV2()->position().distance(main.seen(B)), 1e-9);
}

// The tool takes none of its mouse events, whatever the button and whether it collects or not.
TEST_F(ToolCreateNurbsTest, NoMouseEventIsTaken)
{
    QPoint const at = main.driver->viewPoint(B);
    // Listed in the order they are sent, because the tool keeps its state between them: two left
    // presses collect two points, the middle button comes while it collects, and the right press
    // ends the curve.
    struct Case
    {
        QEvent::Type type;
        Qt::MouseButton button;
    } const cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton},   {QEvent::MouseMove, Qt::NoButton},
        {QEvent::MouseButtonRelease, Qt::LeftButton}, {QEvent::MouseButtonPress, Qt::LeftButton},
        {QEvent::MouseMove, Qt::NoButton},            {QEvent::MouseButtonPress, Qt::MiddleButton},
        {QEvent::MouseButtonRelease, Qt::MiddleButton}, {QEvent::MouseButtonPress, Qt::RightButton},
        {QEvent::MouseButtonRelease, Qt::RightButton},
    };
    int step = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(step++);
        // Handed straight to the tool, so that the accepted flag is the tool's own answer. On a
        // release Qt reports the buttons still held, hence NoButton there.
        QMouseEvent event(c.type, QPointF(at), QPointF(at), c.button,
                          c.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(c.button),
                          Qt::NoModifier);
        // Qt creates events already accepted, so without this the check below would fail even for
        // a tool that leaves the event alone.
        event.setAccepted(false);
        if (c.type == QEvent::MouseButtonPress)
            tool->mousePressEvent(main.view.get(), &event);
        else if (c.type == QEvent::MouseMove)
            tool->mouseMoveEvent(main.view.get(), &event);
        else
            tool->mouseReleaseEvent(main.view.get(), &event);
        EXPECT_FALSE(event.isAccepted());
    }
    EXPECT_EQ(1, creates()) << "the two left presses made a curve on the right one";
}

TEST_F(ToolCreateNurbsTest, ClicksKeepTheirPositionsWithGridSnapping)
{
    DocumentView::setSnapToGrid(true);
    GeoPoint2D off(1.3, 2.7);
    main.driver->click(off);
    main.driver->click(D);
    // Ends the curve as a right click would, with no further mouse event.
    tool->stop();
    ASSERT_EQ(1u, curvedLines(*main.doc).size());
    GeoPoint2D start = curvedLines(*main.doc).front()->getV1()->position();
    // Compared with the position as the view sees it, because a click lands on a whole pixel and
    // not exactly on 1.3, 2.7.
    EXPECT_NEAR(main.seen(off).x(), start.x(), 1e-9);
    EXPECT_NEAR(main.seen(off).y(), start.y(), 1e-9);
}

// A click near something that snaps takes the snapped point, not the pixel clicked; with the
// grid on too, since only a point that snaps to nothing could be rounded to the grid.
TEST_F(ToolCreateNurbsTest, AClickThatSnapsTakesTheSnappedPointGridOnAndOff)
{
    DocumentPatPtr doc = main.doc;
    GeoPoint2D const seenA = main.seen(A);
    GeoPoint2D const snapped(0.37, 0.21);
    // Stands in for picking near A only and leaves other positions to the normal pick. The lambda
    // copies what it uses, so it does not depend on this function's locals. The answer 0.37, 0.21
    // lies well away from A at 0, 0, so the two cannot be confused.
    main.view->scene()->setPickScript([=](GeoPoint2D const& at, double tolerance) {
        if (at.distance(seenA) < 0.01)
            return boost::make_shared<PatternSelection>(doc, snapped);
        return PatternSelection::pickAt(doc, at, tolerance);
    });
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        main.driver->click(A);
        main.driver->click(D);
        tool->stop();
        std::vector<LineObject*> lines = curvedLines(*main.doc);
        ASSERT_FALSE(lines.empty());
        GeoPoint2D start = lines.back()->getV1()->position();
        EXPECT_NEAR(snapped.x(), start.x(), 1e-9);
        EXPECT_NEAR(snapped.y(), start.y(), 1e-9);
    }
}

TEST_F(ToolCreateNurbsTest, AfterOneClickThePreviewFollowsTheMouse)
{
    main.driver->click(A);
    // One point alone shows nothing; the preview appears with the first move, which supplies the
    // second point.
    EXPECT_EQ(nullptr, preview(main.view->scene()));
    main.driver->move(B);
    ToolCreateNurbs::NurbsItem* item = preview(main.view->scene());
    ASSERT_NE(nullptr, item);
    std::vector<GeoPoint2D> expected{main.seen(A), main.seen(B)};
    ASSERT_EQ(2u, item->curve().inputPoints().size());
    EXPECT_TRUE(item->curve().inputPoints()[1] == expected[1]);
    QRectF bounds = item->boundingRect();
    EXPECT_NEAR(main.seen(A).x(), bounds.left(), 1e-9);
    // QRectF's bottom is the larger y, here B's 3, while the left edge is A's x of 0.
    EXPECT_NEAR(main.seen(B).y(), bounds.bottom(), 1e-9);

    // A move in another view leaves the preview and the document of the presses alone.
    ViewUnderTest other;
    // One tool now serves two views with separate documents, so it has to remember which view its
    // presses came from.
    other.view->setCurrentTool(tool);
    other.driver->move(C);
    EXPECT_EQ(nullptr, preview(other.view->scene()));
    EXPECT_TRUE(item->curve().inputPoints()[1] == expected[1]);
    main.driver->click(B);
    tool->stop();
    EXPECT_EQ(1u, curvedLines(*main.doc).size());
    EXPECT_TRUE(other.doc->pieces().isEmpty());
    // The tool outlives this local view, so the view lets go of it before it is destroyed.
    other.view->setCurrentTool(boost::shared_ptr<AbstractTool>());
}

// The curve is made with the scale of the view of the last release: here a second view of the
// same document at twice the scale, which halves the snap tolerance.
TEST_F(ToolCreateNurbsTest, TheCurveTakesTheViewOfTheRelease)
{
    DocumentView second(main.doc);
    second.resize(400, 300);
    second.setScale(20.0);
    second.setCurrentTool(tool);
    ViewDriver secondDriver(second);
    for (GeoPoint2D const& p : {A, B}) {
        // Press and release go to different views on purpose, so that the scale used tells which
        // of the two counted.
        main.driver->press(p);
        secondDriver.release(p);
    }
    tool->stop();
    ASSERT_EQ(1, creates());
    // The tolerance is the snap zone divided by the scale: 0.25 at 20 means a zone of 5, which the
    // main view at 10 would turn into 0.5.
    EXPECT_TRUE(CommandRecorder::instance()->calls().last().arguments.contains(QStringLiteral("tol 0.25")))
        << CommandRecorder::instance()->calls().last().arguments.toStdString();
    EXPECT_EQ(1u, curvedLines(*main.doc).size());
    second.setCurrentTool(boost::shared_ptr<AbstractTool>());
}

// The host may drive a tool in a view that is then closed while the tool holds it.
TEST_F(ToolCreateNurbsTest, AViewClosedWhileHeldIsNotUsedAgain)
{
    for (char const* id : {"nurbs", "curve"}) {
        SCOPED_TRACE(id);
        // The first round leaves calls behind that would break the second round's check for an
        // empty log.
        CommandRecorder::instance()->clear();
        boost::shared_ptr<AbstractTool> held = factory->createTool(id);
        {
            ViewUnderTest closing;
            // Two points would be enough for a curve, so the empty log after stop() is due to the
            // closed view and not to a lack of points.
            for (GeoPoint2D const& p : {A, B}) {
                QPoint at = closing.driver->viewPoint(p);
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(at), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                held->mousePressEvent(closing.view.get(), &press);
                QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(at), Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier);
                held->mouseReleaseEvent(closing.view.get(), &release);
            }
        }
        held->stop();
        EXPECT_TRUE(CommandRecorder::instance()->calls().isEmpty());

        // The tool works on in another view.
        main.view->setCurrentTool(held);
        for (GeoPoint2D const& p : {A, B, C})
            main.driver->click(p);
        held->stop();
        EXPECT_FALSE(CommandRecorder::instance()->calls().isEmpty());
        main.view->setCurrentTool(boost::shared_ptr<AbstractTool>());
    }
    // One curve from each of the two tools, both drawn in the main view after the other view had
    // gone.
    EXPECT_EQ(2u, curvedLines(*main.doc).size());
}

// The preview paints with the painter's pen in the scene's selection colour, when there is one.
TEST_F(ToolCreateNurbsTest, ThePreviewPaintsInTheSelectionColour)
{
    main.driver->click(A);
    main.driver->move(B);
    ToolCreateNurbs::NurbsItem* item = preview(main.view->scene());
    ASSERT_NE(nullptr, item);
    expectPaintsInTheSelectionColour(*item);
}

// A preview less than a centimetre wide keeps its own width in its bounds.
TEST_F(ToolCreateNurbsTest, PreviewBoundsAreThoseOfItsPoints)
{
    main.driver->click(GeoPoint2D(2.0, 1.0));
    main.driver->move(GeoPoint2D(2.5, 4.0));
    ToolCreateNurbs::NurbsItem* shown = preview(main.view->scene());
    ASSERT_NE(nullptr, shown);
    QRectF const bounds = shown->boundingRect();
    // From 2.0 to 2.5 is 0.5, and from 1.0 to 4.0 is 3.0. Bounds forced to at least one unit would
    // give a width of 1 here.
    EXPECT_NEAR(0.5, bounds.width(), 1e-9);
    EXPECT_NEAR(3.0, bounds.height(), 1e-9);
}

// Ending a curve picks at the snap zone over the view's scale, which must be positive.
TEST_F(ToolCreateNurbsTest, EndingNeedsAPositiveScale)
{
    for (GeoPoint2D const& p : {A, B})
        main.driver->click(p);
    main.view->breakScaleForTest(0.0);
    // Stays empty if nothing is thrown, so the comparison below fails in that case too.
    std::string thrown;
    try {
        tool->stop();
    } catch (AssertionError const& error) {
        thrown = error.what();
    }
    EXPECT_EQ("s > 0.0", thrown);
    EXPECT_EQ(0, creates());
    // The two points are still held after the exception, so the scale is made positive again
    // before the tool is stopped for good.
    main.view->breakScaleForTest(10.0);
    tool->stop();
}

} // namespace
