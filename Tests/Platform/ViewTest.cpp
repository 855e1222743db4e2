/*
 * Sends synthetic mouse, wheel and key input to a DocumentView and checks what reaches the current
 * tool, the scene and the keyboard monitor; scale, picking, undo and the drawn piece features are
 * checked too. The ViewTest fixture gives its tests a fresh document and a view at 10 pixels per
 * centimetre, and RecordingTool logs what the view passes on. Input goes in as scene points
 * through ViewDriver and is mapped back to scene points when recorded, so expectations stay in
 * centimetres. Since view positions are whole pixels, such comparisons allow about a pixel of
 * error. The PieceFeatures tests build their own document and view, because the pieces must exist
 * before the view does.
 */
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/ItemHighlighter.h>
#include <Shapeview/PieceFeatureItem.h>
#include <Shapeview/PieceItem.h>
#include <Shapeview/ViewDriver.h>
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>

#include <QorCore/AbstractTool.h>
#include <QorCore/KeyboardMonitor.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorUndoCommand.h>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <memory>

using namespace QorSystem;

namespace {

// A tool that records what the view hands it, with the scene point of each mouse event.
class RecordingTool : public AbstractTool
{
public:
    // The kind names the handler that ran, and the point is kept in scene coordinates so that
    // tests can compare it with what they sent.
    struct Event
    {
        QString kind;
        QPointF at;
        Qt::MouseButton button;
    };

    std::vector<Event> events;
    // Each pair holds the pressed state first and the key second, in order of arrival.
    std::vector<std::pair<bool, unsigned>> keys;
    // When false, the double click is still recorded but then ignored, which is the view's cue to
    // pass it to the scene.
    bool acceptsDoubleClick = true;
    // The answer given by wheelEvent: true keeps the view from scrolling.
    bool takesWheel = false;
    // The answer given by onKeyChanged: true makes the view ask for the cursor again.
    bool keyChangesCursor = false;
    int starts = 0;
    int stops = 0;

    std::string id() const override { return "recording"; }
    QString iconPath() const override { return QString(); }
    QString toolTip() const override { return QString(); }
    std::vector<Qt::Key> hotkey() const override { return {}; }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override { record("press", view, event); }
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override { record("release", view, event); }
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override { record("move", view, event); }
    void mouseDoubleClickEvent(DocumentView* view, QMouseEvent* event) override
    {
        record("double", view, event);
        if (!acceptsDoubleClick)
            event->ignore();
    }
    // A cross differs from the default arrow, so a test can tell that the cursor came from this
    // tool.
    void activeCursor(QCursor& cursor) const override { cursor = QCursor(Qt::CrossCursor); }
    bool onKeyChanged(bool pressed, unsigned key) override
    {
        keys.emplace_back(pressed, key);
        return keyChangesCursor;
    }
    bool wheelEvent(DocumentView* view, QWheelEvent* event) override
    {
        // The position is rounded to a whole pixel before mapping, which at 10 px/cm shifts the
        // point by at most 0.05 cm on each axis. A wheel event has no button to record.
        events.push_back(Event { "wheel", view->mapToScene(event->position().toPoint()), Qt::NoButton });
        return takesWheel;
    }
    bool running() const override { return false; }
    bool checkable() override { return true; }
    std::vector<Qt::Key> shortcut() const override { return {}; }

private:
    void record(char const* kind, DocumentView* view, QMouseEvent* event)
    {
        // The position is mapped while the event is handled, so later scrolling or scaling can't
        // change the recorded point.
        events.push_back(Event { kind, view->mapToScene(event->pos()), event->button() });
    }
};

// Counts the double clicks that reach the scene (the view's default handling).
class DoubleClickCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // QGraphicsView turns a mouse double click into this scene event when its default handling
        // runs, so the count stays at 0 as long as the tool keeps the click.
        if (event->type() == QEvent::GraphicsSceneMouseDoubleClick)
            ++count;
        // Returning false lets the event go on to the scene; the filter only watches.
        return false;
    }
};

// A square piece of the given side with its corner at the origin.
PiecePatPtr addSquare(DocumentPatPtr const& doc, QString const& name, double side)
{
    PiecePatPtr piece = PiecePat::create(*doc, name, false);
    // The corners run counter-clockwise with y upwards, and the first one is not repeated at the
    // end: a square has four points.
    QorContourPtr contour = boost::make_shared<QorContour>();
    contour->addPoint(boost::make_shared<QorPoint>(0.0, 0.0, QorPoint::PlainPoint));
    contour->addPoint(boost::make_shared<QorPoint>(side, 0.0, QorPoint::PlainPoint));
    contour->addPoint(boost::make_shared<QorPoint>(side, side, QorPoint::PlainPoint));
    contour->addPoint(boost::make_shared<QorPoint>(0.0, side, QorPoint::PlainPoint));
    PieceEditor(piece).addContour(contour);
    // The document is told only once the contour is in place, so whatever follows its pieces sees
    // the finished square.
    doc->updatePiece(piece, true);
    return piece;
}

class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These settings are static and outlive a view, and one test raises the snap zone to 8, so
        // each test starts by setting them again.
        DocumentView::setSnapZoneSize(5);
        DocumentView::setSnapToGrid(false);
        DocumentView::setGridSize(1.0);
        doc = boost::make_shared<DocumentPat>();
        view.reset(new DocumentView(doc));
        view->resize(400, 300);
        view->show();
        // Showing and resizing take effect through events; they are handled here so that the scale
        // and centre are set on a view of its final size.
        QApplication::processEvents();
        view->setScale(10.0);
        view->centerOn(QPointF(0.0, 0.0));
        tool = boost::make_shared<RecordingTool>();
    }

    // The scene point of a view position, and back, to the pixel.
    QPoint at(double x, double y) const { return view->mapFromScene(QPointF(x, y)); }

    // Members are destroyed in reverse order, so the view goes before the fixture lets go of the
    // document.
    DocumentPatPtr doc;
    std::unique_ptr<DocumentView> view;
    boost::shared_ptr<RecordingTool> tool;
};

// The tolerance applies to each coordinate on its own, not to the distance between the points.
void expectNear(QPointF const& expected, QPointF const& actual, double tolerance)
{
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
}

} // namespace

TEST_F(ViewTest, ToolReceivesMouseEventsAtTheirScenePoints)
{
    view->setCurrentTool(tool);
    // Setting a tool starts it at once, before any input arrives.
    EXPECT_EQ(1, tool->starts);
    ViewDriver driver(*view);
    driver.press(GeoPoint2D(3.0, 4.0));
    driver.move(GeoPoint2D(5.0, -6.0));
    driver.release(GeoPoint2D(5.0, -6.0));
    // A button other than the left one shows that the view passes on the real button, which is
    // checked on the last event below.
    driver.doubleClick(GeoPoint2D(1.5, 2.5), Qt::RightButton);

    // One pixel is 0.1 cm at 10 px/cm.
    ASSERT_EQ(4u, tool->events.size());
    char const* kinds[] = { "press", "move", "release", "double" };
    QPointF points[] = { { 3.0, 4.0 }, { 5.0, -6.0 }, { 5.0, -6.0 }, { 1.5, 2.5 } };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kinds[i]);
        EXPECT_EQ(QString::fromLatin1(kinds[i]), tool->events[i].kind);
        expectNear(points[i], tool->events[i].at, 0.1);
    }
    EXPECT_EQ(Qt::RightButton, tool->events[3].button);

    // Replacing the tool stops the old one and starts the new one, once each.
    boost::shared_ptr<RecordingTool> next = boost::make_shared<RecordingTool>();
    view->setCurrentTool(next);
    EXPECT_EQ(1, tool->stops);
    EXPECT_EQ(1, next->starts);
}

TEST_F(ViewTest, DoubleClickIgnoredByTheToolGoesToTheScene)
{
    DoubleClickCounter counter;
    view->scene()->installEventFilter(&counter);
    view->setCurrentTool(tool);
    ViewDriver driver(*view);

    driver.doubleClick(GeoPoint2D(1.0, 1.0));
    EXPECT_EQ(0, counter.count);
    // From here on the tool ignores the click, so the same input raises the count from 0 to 1.
    tool->acceptsDoubleClick = false;
    driver.doubleClick(GeoPoint2D(1.0, 1.0));
    EXPECT_EQ(1, counter.count);
}

TEST_F(ViewTest, WheelScrollsOnlyWhenTheToolLeavesIt)
{
    view->setCurrentTool(tool);
    ViewDriver driver(*view);
    // Only the change from this value matters; the starting position depends on the scene's
    // extent.
    int before = view->verticalScrollBar()->value();

    tool->takesWheel = true;
    // An angle delta of 120 is one step of an ordinary wheel, and the minus sign turns it towards
    // the user.
    driver.wheel(-120, GeoPoint2D(0.0, 0.0));
    EXPECT_EQ(before, view->verticalScrollBar()->value());

    tool->takesWheel = false;
    driver.wheel(-120, GeoPoint2D(0.0, 0.0));
    EXPECT_NE(before, view->verticalScrollBar()->value());
    // The tool is asked both times, including the time the view scrolls afterwards.
    EXPECT_EQ(2u, tool->events.size());
}

TEST_F(ViewTest, KeyChangesReachTheToolAndTheKeyboardMonitor)
{
    view->setCurrentTool(tool);
    ViewDriver driver(*view);
    // The count is taken after the tool is set, so any cursor update made by that step is left out
    // of the comparison.
    int cursorUpdates = view->cursorUpdates();

    driver.key(Qt::Key_Alt, true);
    EXPECT_TRUE(KeyboardMonitor::instance()->keyPressed(Qt::Key_Alt));
    EXPECT_EQ(cursorUpdates, view->cursorUpdates()); // the tool answered false

    // A held key repeats its press: no change.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, QString(), true);
    // Sent directly because the event needs its auto-repeat flag set. The tool's list at the end
    // has no second press, which shows that the repeat was held back.
    QApplication::sendEvent(view.get(), &repeat);

    // With this answer the release of the key brings exactly one cursor update, and the cursor
    // then comes from the tool's activeCursor.
    tool->keyChangesCursor = true;
    driver.key(Qt::Key_Alt, false);
    EXPECT_FALSE(KeyboardMonitor::instance()->keyPressed(Qt::Key_Alt));
    EXPECT_EQ(cursorUpdates + 1, view->cursorUpdates());
    EXPECT_EQ(Qt::CrossCursor, view->lastCursor().shape());

    std::vector<std::pair<bool, unsigned>> expected { { true, Qt::Key_Alt }, { false, Qt::Key_Alt } };
    EXPECT_EQ(expected, tool->keys);
}

TEST_F(ViewTest, ScaleIsPixelsPerCentimetre)
{
    view->setScale(20.0);
    EXPECT_DOUBLE_EQ(20.0, view->getScale());
    // At 20 px/cm, 1 cm to the right is 20 pixels. Differences are compared because the pixel of
    // the origin itself depends on scrolling.
    EXPECT_EQ(20, at(1.0, 0.0).x() - at(0.0, 0.0).x());
    EXPECT_EQ(-20, at(0.0, 1.0).y() - at(0.0, 0.0).y()); // y grows upwards on screen
    expectNear(QPointF(2.0, -3.0), view->mapToScene(at(2.0, -3.0)), 0.05);

    // A zero or negative scale is refused and the last good one stays; a scale of zero would leave
    // no way to map pixels back to the scene.
    view->setScale(0.0);
    view->setScale(-4.0);
    EXPECT_DOUBLE_EQ(20.0, view->getScale());
}

TEST_F(ViewTest, ScaleKeepsThePointUnderThePosition)
{
    // This position is away from the middle of the 400 by 300 view, so a zoom about the centre
    // would move the point under it and fail the check.
    QPoint about(300, 80);
    QPointF fixed = view->mapToScene(about);
    view->scale(2.0, 2.0, about);
    EXPECT_DOUBLE_EQ(20.0, view->getScale());
    expectNear(fixed, view->mapToScene(about), 0.1);

    // The factors multiply the current scale: 10 × 2 = 20 above, then 20 × 0.5 = 10 here.
    view->scale(0.5, 0.5, QPoint(10, 10));
    EXPECT_DOUBLE_EQ(10.0, view->getScale());
    // The record holds just the two calls made here; setScale in SetUp leaves no entry in it.
    ASSERT_EQ(2, view->scaleCalls().size());
    EXPECT_EQ(QPoint(300, 80), view->scaleCalls()[0].about);
    EXPECT_DOUBLE_EQ(0.5, view->scaleCalls()[1].sy);
}

TEST_F(ViewTest, ZoomToFitsTheRectangle)
{
    // The arguments are left, right, bottom and top: 200 cm wide and 50 cm high.
    view->zoomTo(GeoRectangle(100.0, 300.0, 50.0, 100.0));
    QRect area = view->viewport()->rect();
    // The tighter side sets the scale. In a viewport of about 400 by 300, the width allows about
    // 400 / 200 = 2 px/cm and the height about 300 / 50 = 6, so the width wins.
    EXPECT_NEAR(area.width() / 200.0, view->getScale(), 1e-9);
    EXPECT_TRUE(area.contains(at(100.0, 50.0)));
    // A point 1 cm inside the far corner is used, since the exact edge may map to the pixel just
    // past the viewport, which QRect::contains rejects.
    EXPECT_TRUE(area.contains(at(299.0, 99.0)));

    view->zoomTo(GeoRectangle()); // empty: nothing changes
    EXPECT_NEAR(area.width() / 200.0, view->getScale(), 1e-9);
}

TEST_F(ViewTest, PickUsesTheSnapZoneInCentimetres)
{
    GeoPoint2D pickedAt;
    double tolerance = 0.0;
    // The script answers in place of the scene's own picking and captures the point and tolerance
    // the view asks with. It finds nothing and returns null, yet pick must still hand back an
    // empty selection.
    view->scene()->setPickScript([&](GeoPoint2D const& point, double tol) {
        pickedAt = point;
        tolerance = tol;
        return boost::shared_ptr<Selection>();
    });

    boost::shared_ptr<Selection> picked = view->pick(at(3.0, 4.0));
    ASSERT_TRUE(picked); // never null
    EXPECT_TRUE(picked->isEmpty());
    expectNear(QPointF(3.0, 4.0), pickedAt.toQPointF(), 0.1);
    // The zone of 5 pixels at 10 px/cm is 5 / 10 = 0.5 cm.
    EXPECT_DOUBLE_EQ(0.5, tolerance);

    DocumentView::setSnapZoneSize(8);
    view->setScale(20.0);
    view->pick(at(0.0, 0.0));
    // Both the zone and the scale have changed: 8 / 20 = 0.4 cm.
    EXPECT_DOUBLE_EQ(0.4, tolerance);
}

TEST_F(ViewTest, PickFindsAPointOnlyWithinTheSnapZone)
{
    addSquare(doc, "A", 10.0);
    struct Case
    {
        char const* name;
        QPoint offset;
        bool point;
    } cases[] = { { "3 px away", QPoint(3, 0), true }, { "8 px away", QPoint(8, 8), false } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset is added in pixels to the corner (10, 0). With a zone of 5 pixels, 3 px to
        // the right still finds the corner, while 8 px right and 8 px down lies outside both the
        // zone and the square.
        auto picked = boost::dynamic_pointer_cast<PatternSelection>(view->pick(at(10.0, 0.0) + c.offset));
        ASSERT_TRUE(picked);
        EXPECT_EQ(c.point, picked->kind() == PatternSelection::PointPicked);
    }
}

TEST_F(ViewTest, SceneFollowsThePiecesThroughUndoAndRedo)
{
    PiecePatPtr original = addSquare(doc, "A", 10.0);
    DocumentScene* scene = view->scene();
    ASSERT_EQ(1, scene->scenePieces().size());
    auto* item = dynamic_cast<PieceItem*>(scene->pieceItem(original));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(4, item->outline().size());
    EXPECT_EQ(4, item->points().size());
    EXPECT_EQ(QRectF(0.0, 0.0, 10.0, 10.0), item->outline().boundingRect());

    // The edit is made on a copy, and the undo command swaps the copy for the original. The scene
    // looks pieces up by pointer, so after each step just one of the two has an item.
    PiecePatPtr moved = original->workingCopy();
    PieceEditor(moved).layoutPiece(QorPoint(5.0, 0.0, QorPoint::PlainPoint));
    doc->undoStack()->push(QorUndoCommand::fromWorkingCopy(doc, original, moved, "move"));
    ASSERT_EQ(1, scene->scenePieces().size());
    EXPECT_EQ(moved, scene->scenePieces()[0]);
    EXPECT_EQ(nullptr, scene->pieceItem(original));
    auto* movedItem = dynamic_cast<PieceItem*>(scene->pieceItem(moved));
    ASSERT_NE(nullptr, movedItem);
    // Laying the piece out at (5, 0) shifts the square from x 0..10 to x 5..15, with its size
    // unchanged.
    EXPECT_EQ(QRectF(5.0, 0.0, 10.0, 10.0), movedItem->outline().boundingRect());

    doc->undoStack()->undo();
    ASSERT_EQ(1, scene->scenePieces().size());
    EXPECT_EQ(original, scene->scenePieces()[0]);
    // Undo must remove the moved piece's item as well as bring the original back.
    EXPECT_EQ(nullptr, scene->pieceItem(moved));
    EXPECT_EQ(GeoRectangle(0.0, 10.0, 0.0, 10.0).toQRectF(), scene->patternExtent().toQRectF());

    doc->undoStack()->redo();
    EXPECT_NE(nullptr, scene->pieceItem(moved));
    // All items of the scene are counted by type, because a leftover item that no lookup finds
    // would otherwise go unnoticed.
    int pieceItems = 0;
    for (QGraphicsItem* any : scene->items())
        pieceItems += dynamic_cast<PieceItem*>(any) != nullptr;
    EXPECT_EQ(1, pieceItems);
}

TEST_F(ViewTest, ActivatedPieceAndSelectionState)
{
    PiecePatPtr piece = addSquare(doc, "A", 10.0);
    DocumentScene* scene = view->scene();
    // The current selection exists even when nothing is selected, so callers can ask it without a
    // null check.
    ASSERT_TRUE(scene->currentSelection());
    EXPECT_FALSE(scene->hasSelection());

    scene->activatePiece(piece, true);
    ASSERT_EQ(1, scene->activateCalls().size());
    EXPECT_EQ(piece, scene->activePiece());

    int changes = 0;
    QObject::connect(scene, &QGraphicsScene::selectionChanged, [&] { ++changes; });
    // This marks the piece itself as selected; the scene's listeners hear of it through the
    // explicit emit that follows, and only once.
    PatternSelection::setGroupSelection(piece, true, true);
    scene->emitSelectionChanged();
    EXPECT_EQ(1, changes);
    EXPECT_TRUE(scene->hasSelection());
    EXPECT_TRUE(scene->isPieceSelected(piece));
}

TEST_F(ViewTest, InstantInfoIsShownAndRecorded)
{
    view->showInstantInfo(GeoPoint2D(1.0, 2.0), "Point", true);
    EXPECT_TRUE(view->instantInfoVisible());
    EXPECT_EQ(QString("Point"), view->instantInfoText());
    view->hideInstantInfo();
    EXPECT_FALSE(view->instantInfoVisible());
    // Showing and hiding each leave an entry, in order of the calls.
    ASSERT_EQ(2, view->instantInfoCalls().size());
    EXPECT_TRUE(view->instantInfoCalls()[0].shown);
    EXPECT_FALSE(view->instantInfoCalls()[1].shown);
}

TEST_F(ViewTest, RoundAngleGoesToFifteenDegreeSteps)
{
    struct Case
    {
        double angle;
        double rounded;
    } cases[] = { { 7.4, 0.0 }, { 7.5, 15.0 }, { 172.0, 165.0 }, { 178.0, 180.0 }, { -178.0, -180.0 }, { -97.0, -90.0 } };
    // Angles go to the nearest multiple of 15 with halves rounded up: 7.5 / 15 = 0.5 gives 15, and
    // 172 / 15 = 11.47 gives 11 × 15 = 165. Negative angles keep their sign, so -178 becomes -180
    // and is not turned into 180.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_DOUBLE_EQ(c.rounded, DocumentView::roundAngle(c.angle));
    }
}

TEST_F(ViewTest, HighlighterNumbersPointsUntilDestroyed)
{
    int before = view->scene()->items().size();
    {
        // The inner block ends the highlighter's life before the last two checks, which expect its
        // marks to be gone from the scene.
        ItemHighlighter highlighter;
        // A plain list of points is numbered from 1 in order, while the pairs in the next call
        // bring their own numbers. Each point adds one item, and the second call keeps the marks
        // of the first.
        highlighter.numberPoints(view.get(), QListEx<GeoPoint2D> { GeoPoint2D(1, 1), GeoPoint2D(2, 2) }, false);
        highlighter.numberPoints(view.get(), QListEx<std::pair<GeoPoint2D, int>> { { GeoPoint2D(3, 3), 7 } }, true);
        EXPECT_EQ(before + 3, view->scene()->items().size());
        QList<ItemHighlighter::Mark> marks = ItemHighlighter::liveMarks();
        ASSERT_EQ(3, marks.size());
        EXPECT_EQ(1, marks[0].number);
        EXPECT_EQ(2, marks[1].number);
        EXPECT_EQ(7, marks[2].number);
        EXPECT_EQ(QPointF(2, 2), highlighter.items()[1]->pos());
    }
    EXPECT_EQ(before, view->scene()->items().size());
    EXPECT_TRUE(ItemHighlighter::liveMarks().isEmpty());
}

TEST_F(ViewTest, HighlighterOutlivingItsViewRemovesNothing)
{
    ItemHighlighter highlighter;
    highlighter.numberPoints(view.get(), QListEx<GeoPoint2D> { GeoPoint2D(1, 1) }, false);
    // The scene and its items go with the view while the highlighter lives on. It must have let go
    // of them by now, because its own destructor still runs at the end of the test.
    view.reset();
    EXPECT_TRUE(highlighter.items().isEmpty());
}

namespace {

// The graded front (curve, notch at (5, 0), internal line, drill hole at (5, 2.5), text at
// (1, 1)) with its notch turned to (0.6, 0.8), a sew line, its own grain line and a mirror line.
PiecePatPtr frontWithEveryFeature(DocumentPat& document)
{
    // Every change is made on the group first, and updatePiece at the end passes the finished
    // piece to the document.
    PiecePatPtr piece = Testing::addFront(document);
    CDbGroupObject* group = piece->group();
    // The direction has length 1 (0.36 + 0.64), so the tick's ends can be worked out from it
    // directly.
    for (CDbPointQOR* point : group->vectors())
        if (point->isNotch())
            point->setNotchDirection(0.6f, 0.8f);
    // The sew line is built on the pointers the group returns for its two points, so the points
    // have to be added first.
    CDbPointQOR* a = group->groupAddVector(new CDbPointPAT(0.5, 0.5));
    CDbPointQOR* b = group->groupAddVector(new CDbPointPAT(9.5, 0.5));
    group->addLine(new LineObject(a, b, LineObject::SewingLine));
    group->setGrainLine(GeoPoint2D(2.0, 4.0), GeoPoint2D(8.0, 4.0));
    group->setMirrorLine(GeoPoint2D(0.0, -1.0), GeoPoint2D(10.0, -1.0));
    document.updatePiece(piece, true);
    return piece;
}

QPointF pathPoint(PieceFeatureItem const& item, int element)
{
    // Each move and each straight line of a path counts as one element, which gives the indexes
    // used below.
    return item.path().elementAt(element);
}

} // namespace

TEST(PieceFeatures, EveryFeatureOfAPieceIsAnItemAtTheDocumentsPositions)
{
    DocumentPatPtr doc = Testing::gradedDocument();
    PiecePatPtr piece = frontWithEveryFeature(*doc);
    // The piece is already in the document when the view is made, so its item comes from the
    // scene's first filling and not from a later update.
    DocumentView view(doc);
    auto* item = dynamic_cast<PieceItem*>(view.scene()->pieceItem(piece));
    ASSERT_NE(nullptr, item);

    // The boundary holds the curve's points; the internal line is a line, the sew line not.
    ASSERT_EQ(6, item->outline().size());
    EXPECT_TRUE(item->outline().contains(QPointF(5.0, 6.0)));
    ASSERT_EQ(1, item->lines().size());
    EXPECT_EQ(QPointF(2.0, 2.0), item->lines()[0].polygon.first());

    // The size outlines number three because the base size has one of its own beside the smaller
    // and the larger size.
    struct Count
    {
        PieceFeatureItem::Kind kind;
        int count;
    } counts[] = { { PieceFeatureItem::SewLine, 1 },   { PieceFeatureItem::Notch, 1 },
                   { PieceFeatureItem::DrillHole, 1 }, { PieceFeatureItem::GrainLine, 1 },
                   { PieceFeatureItem::PieceText, 1 }, { PieceFeatureItem::MirrorLine, 1 },
                   { PieceFeatureItem::SizeOutline, 3 } };
    for (Count const& c : counts) {
        SCOPED_TRACE(int(c.kind));
        EXPECT_EQ(c.count, item->features(c.kind).size());
    }

    // The notch's tick crosses the boundary at (5, 0) along its direction (0.6, 0.8), 0.6 cm long.
    PieceFeatureItem const& notch = *item->features(PieceFeatureItem::Notch)[0];
    EXPECT_EQ(QPointF(5.0, 0.0), notch.anchor());
    // Half of 0.6 cm lies on each side of the anchor: 0.3 × 0.6 = 0.18 in x and 0.3 × 0.8 = 0.24
    // in y, so the tick runs from (4.82, -0.24) to (5.18, 0.24).
    QPointF tickStart = pathPoint(notch, 0), tickEnd = pathPoint(notch, 1);
    EXPECT_NEAR(5.0 - 0.18, tickStart.x(), 1e-6);
    EXPECT_NEAR(-0.24, tickStart.y(), 1e-6);
    EXPECT_NEAR(5.0 + 0.18, tickEnd.x(), 1e-6);
    EXPECT_NEAR(0.24, tickEnd.y(), 1e-6);

    // The grain line runs (2, 4)-(8, 4) with an arrow head at each end, pointing outwards.
    PieceFeatureItem const& grain = *item->features(PieceFeatureItem::GrainLine)[0];
    QPainterPath const& grainPath = grain.path();
    // Two elements make the line and four make each head. A head's tip is at element 2 or 6, with
    // its barbs one and three elements further on.
    ASSERT_EQ(10, grainPath.elementCount());
    EXPECT_EQ(QPointF(2.0, 4.0), pathPoint(grain, 0));
    EXPECT_EQ(QPointF(8.0, 4.0), pathPoint(grain, 1));
    for (int head : { 2, 6 }) {
        QPointF tip = pathPoint(grain, head);
        QPointF barb = pathPoint(grain, head + 1);
        EXPECT_EQ(head == 2 ? QPointF(2.0, 4.0) : QPointF(8.0, 4.0), tip);
        // Barbs lie back along the line, on either side of it.
        EXPECT_GT((barb.x() - tip.x()) * (head == 2 ? 1.0 : -1.0), 0.5);
        EXPECT_NEAR(PieceItem::kArrowLength, std::hypot(barb.x() - tip.x(), barb.y() - tip.y()), 1e-9);
    }
    // Comparing the two answers for inequality means that one barb lies above the line y = 4 and
    // the other does not.
    EXPECT_NE(pathPoint(grain, 3).y() > 4.0, pathPoint(grain, 5).y() > 4.0);

    PieceFeatureItem const& hole = *item->features(PieceFeatureItem::DrillHole)[0];
    EXPECT_EQ(QPointF(5.0, 2.5), hole.anchor());
    EXPECT_NEAR(2 * PieceItem::kDrillHoleRadius, hole.path().boundingRect().width(), 1e-9);
    EXPECT_TRUE(hole.path().boundingRect().contains(QPointF(5.0, 2.5)));

    PieceFeatureItem const& text = *item->features(PieceFeatureItem::PieceText)[0];
    EXPECT_EQ(QPointF(1.0, 1.0), text.anchor());
    EXPECT_FALSE(text.path().isEmpty());
    // Two lines of 0.35 cm letters from (1, 1): well under a few centimetres.
    EXPECT_LT(text.path().boundingRect().height(), 2.0);
    // Taller than a single line of letters, so both lines of text must be there.
    EXPECT_GT(text.path().boundingRect().height(), 0.35);

    PieceFeatureItem const& mirror = *item->features(PieceFeatureItem::MirrorLine)[0];
    EXPECT_EQ(QPointF(0.0, -1.0), pathPoint(mirror, 0));
    EXPECT_EQ(QPointF(10.0, -1.0), pathPoint(mirror, 1));
    PieceFeatureItem const& sew = *item->features(PieceFeatureItem::SewLine)[0];
    EXPECT_EQ(QPointF(0.5, 0.5), pathPoint(sew, 0));
    EXPECT_EQ(Qt::DashLine, sew.pen().style());
}

TEST(PieceFeatures, TheSizeNestDrawsEverySizeInItsColourAndTheBaseBold)
{
    DocumentPatPtr doc = Testing::gradedDocument();
    PiecePatPtr piece = Testing::addFront(*doc);
    DocumentView view(doc);
    auto* item = dynamic_cast<PieceItem*>(view.scene()->pieceItem(piece));
    ASSERT_NE(nullptr, item);
    QList<PieceFeatureItem*> sizes = item->features(PieceFeatureItem::SizeOutline);
    ASSERT_EQ(3, sizes.size());
    // S, M (base) and L: the corner (10, 0) moves by -(1, 0), 0 and +(1, 0).
    int const numbers[] = { 36, 38, 40 };
    double const cornerX[] = { 9.0, 10.0, 11.0 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(numbers[i]);
        EXPECT_EQ(numbers[i], sizes[i]->sizeNumber());
        EXPECT_EQ(i == 1, sizes[i]->isBaseSize());
        // Element 2 of each outline is the corner that the base size has at (10, 0).
        EXPECT_NEAR(cornerX[i], pathPoint(*sizes[i], 2).x(), 1e-9);
        // A pen of width 0 is cosmetic in Qt and stays one pixel wide at any scale, so the base
        // size stands out with its width of 2.
        EXPECT_EQ(i == 1 ? 2.0 : 0.0, sizes[i]->pen().widthF());
        // The base size is left out of the colour check; only the other sizes take their colour
        // from the nest.
        if (i != 1) {
            EXPECT_EQ(doc->gradingNest().sizeList()[i].sizeBreak.color(), sizes[i]->pen().color());
        }
    }
    EXPECT_NE(sizes[0]->pen().color(), sizes[2]->pen().color());

    // Hiding the sizes takes the nest away and brings it back, for new pieces too.
    view.scene()->setSizesShown(false);
    // The piece item itself stays in place while the sizes are hidden, which is why the same
    // pointer can be asked again below.
    EXPECT_TRUE(item->features(PieceFeatureItem::SizeOutline).isEmpty());
    // Added while the sizes are hidden, this piece must start without a nest and still get one
    // when they are shown again.
    PiecePatPtr second = Testing::addFront(*doc);
    auto* secondItem = dynamic_cast<PieceItem*>(view.scene()->pieceItem(second));
    ASSERT_NE(nullptr, secondItem);
    EXPECT_TRUE(secondItem->features(PieceFeatureItem::SizeOutline).isEmpty());
    view.scene()->setSizesShown(true);
    EXPECT_EQ(3, secondItem->features(PieceFeatureItem::SizeOutline).size());
    // The notch is still there, since the switch affects the size outlines alone.
    EXPECT_FALSE(item->features(PieceFeatureItem::Notch).isEmpty());
}

TEST(PieceFeatures, FitBringsTheWholeDrawingIntoTheViewport)
{
    DocumentPatPtr doc = Testing::gradedDocument();
    Testing::addFront(*doc);
    Testing::addSquare(*doc, 200.0, -80.0, 30.0);
    Testing::addSquare(*doc, -150.0, 60.0, 5.0);
    DocumentView view(doc);
    view.resize(640, 480);
    // At 50 px/cm the 640 pixel wide view shows less than 13 cm, so fitAll has to zoom out a long
    // way to bring in all the pieces.
    view.setScale(50.0);
    view.fitAll();
    // Mapping a rectangle to the scene gives a polygon; its bounding box is the area the viewport
    // shows, in centimetres.
    QRectF shown = view.mapToScene(view.viewport()->rect()).boundingRect();
    for (PiecePatPtr const& piece : doc->pieces(255)) {
        QRectF box = piece->boundingRect().toQRectF();
        EXPECT_TRUE(shown.contains(box)) << piece->name().toStdString();
    }
    // Not far out either: the drawing fills one side of the viewport but for the margin.
    QRectF drawing = view.scene()->drawingExtent();
    EXPECT_LT(shown.width(), drawing.width() * 1.5);
}
