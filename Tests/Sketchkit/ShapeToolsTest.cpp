// The one-click shape tools: attach, divide, split and join, driven through the view.
#include "ShapeToolTesting.h"

#include "../../Source/Sketchkit/ToolBase.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <Shapeview/DivideSegmentCommand.h>

#include <QLineEdit>
#include <QSpinBox>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class ShapeTools : public DrawingToolTest
{
protected:
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        left = addSquare(*document, 0, 0, 10);
        right = addSquare(*document, 20, 0, 10);
    }

    static std::vector<CDbPointQOR*> ring(PiecePatPtr const& piece)
    {
        return piece->group()->getFirstGabarit()->points();
    }
    // The piece now in the document at the place of `piece` (commands exchange pieces).
    PiecePatPtr current(int index) const { return document->pieces().at(index); }
    QStringList logOf(int index) const { return current(index)->group()->editLog(); }
    int calls(char const* operation) const
    {
        return CommandRecorder::instance()->count(QString::fromLatin1(operation));
    }

    PiecePatPtr left;
    PiecePatPtr right;
};

} // namespace

TEST_F(ShapeTools, DivideAsksThePartsAndAddsThePointsBetween)
{
    use("divide");
    int minimum = 0, maximum = 0;
    bool focused = false;
    bool selected = false;
    QorDialog::setExecHook([&](QDialog& dialog) {
        QSpinBox* parts = dialog.findChild<QSpinBox*>(QStringLiteral("editDivision"));
        minimum = parts->minimum();
        maximum = parts->maximum();
        focused = dialog.focusWidget() == parts;
        QLineEdit* text = parts->findChild<QLineEdit*>();
        selected = text && !text->text().isEmpty() && text->selectedText() == text->text();
        parts->setValue(4);
        dialog.accept();
        return dialog.result();
    });
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_EQ(1, minimum);
    EXPECT_EQ(1000, maximum);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(selected) << "the number of parts opens with its text selected";
    ASSERT_EQ(1, stack()->count());
    EXPECT_NE(nullptr, dynamic_cast<DivideSegmentCommand const*>(stack()->command(0)));
    std::vector<CDbPointQOR*> points = ring(current(0));
    ASSERT_EQ(7u, points.size());
    const double xs[] = {0.0, 2.5, 5.0, 7.5, 10.0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(xs[i], points[size_t(i)]->position().x(), 1e-9);
        EXPECT_NEAR(0.0, points[size_t(i)]->position().y(), 1e-9);
    }
    stack()->undo();
    EXPECT_EQ(4u, ring(current(0)).size());
    stack()->redo();
    EXPECT_EQ(7u, ring(current(0)).size());
}

TEST_F(ShapeTools, DivideHandsEveryPickOnAndPushesNothingForTooFewParts)
{
    use("divide");
    struct Case
    {
        char const* name;
        GeoPoint2D at;
        char const* answer; // null: no dialog opens
    } const cases[] = {
        {"cancelled", GeoPoint2D(5, 0.05), "reject"},
        {"one part", GeoPoint2D(5, 0.05), "accept editDivision=1"},
        {"empty space", GeoPoint2D(15, 5), nullptr},
        {"on a corner point", GeoPoint2D(10, 10), nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRecorder::instance()->clear();
        DialogScript::instance()->clear();
        if (c.answer)
            answerDialog(QString::fromLatin1(c.answer));
        driver->click(c.at);
        EXPECT_EQ(1, calls("DivideSegmentCommand::create"));
        EXPECT_EQ(c.answer ? 1 : 0, DialogScript::instance()->answeredTitles().size());
        EXPECT_EQ(0, stack()->count());
    }
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty());
}

TEST_F(ShapeTools, DivideGradesTheNewPointsAsTheirSegment)
{
    document = gradedDocument();
    addFront(*document);
    view.reset(new DocumentView(document));
    view->resize(800, 600);
    view->setScale(10.0);
    view->centerOn(0.0, 0.0);
    driver.reset(new ViewDriver(*view));
    use("divide");
    answerDialog(QStringLiteral("accept editDivision=3"));
    // The internal line (2, 2)-(8, 2) becomes three lines through (4, 2) and (6, 2).
    driver->click(GeoPoint2D(3, 2.05));
    ASSERT_EQ(1, stack()->count());
    CDbGroupObject* group = current(0)->group();
    EXPECT_EQ(3, group->lines().size());
    for (double x : {4.0, 6.0}) {
        CDbPointQOR* found = nullptr;
        for (CDbPointQOR* point : group->vectors())
            if (point->basePosition().distance(GeoPoint2D(x, 2)) < 1e-9)
                found = point;
        ASSERT_NE(nullptr, found) << x;
        for (int size = 0; size < 3; ++size) {
            GeoPoint2D expected = deltaOf(x, 2, size);
            EXPECT_NEAR(expected.x(), found->delta(t_0_Based(size)).x(), 1e-9) << x << " " << size;
            EXPECT_NEAR(expected.y(), found->delta(t_0_Based(size)).y(), 1e-9) << x << " " << size;
        }
    }
}

TEST_F(ShapeTools, AttachIgnoresEmptySpaceAndRecordsTheSnappedObject)
{
    use("attach");
    driver->click(GeoPoint2D(15, 5));
    EXPECT_EQ(0, calls("AttachSegmentsCommand::create"));
    // Just beside the bottom edge: the snap puts the pick onto it.
    driver->click(GeoPoint2D(4, 0.3));
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("attach segments at edge #1-#2")}, logOf(0));
    driver->click(GeoPoint2D(30, 10));
    ASSERT_EQ(2, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("attach segments at point #3")}, logOf(1));
    stack()->undo();
    stack()->undo();
    EXPECT_TRUE(logOf(0).isEmpty());
    EXPECT_TRUE(logOf(1).isEmpty());
}

TEST_F(ShapeTools, SplitHandsEvenAnEmptyPickOn)
{
    use("split");
    driver->click(GeoPoint2D(15, 5));
    EXPECT_EQ(1, calls("SplitShapeCommand::create"));
    EXPECT_EQ(0, stack()->count());
    driver->click(GeoPoint2D(20, 5.05));
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("split shape at edge #4-#1")}, logOf(1));
    stack()->undo();
    EXPECT_TRUE(logOf(1).isEmpty());
}

TEST_F(ShapeTools, JoinKeepsItsFixedShapeUntilAMovingShapeIsFound)
{
    use("join");
    ToolBase* base = dynamic_cast<ToolBase*>(tool.get());
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    driver->key(Qt::Key_Shift, true);
    EXPECT_EQ(QorCursor::ufoplus().shape(), cursorOf(*tool));
    driver->key(Qt::Key_Shift, false);
    EXPECT_TRUE(tool->onKeyChanged(true, 0x01000020u)) << "Shift while idle asks for the cursor";
    EXPECT_TRUE(tool->onKeyChanged(false, 0x01000020u));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt));

    // The fixed shape at the left square's corner (10, 0), Shift held at the click.
    driver->click(GeoPoint2D(10, 0), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(base->hasPivot());
    EXPECT_NEAR(10.0, base->pivotPos().x(), kPixel);
    EXPECT_EQ(QorCursor::cross().shape(), cursorOf(*tool));
    CommandRecorder::Call fixed = CommandRecorder::instance()->calls().last();
    EXPECT_EQ(QStringLiteral("shift 1"), fixed.arguments);
    // Shift no longer changes anything while a fixed shape is held.
    EXPECT_FALSE(tool->onKeyChanged(true, 0x01000020u));

    // A click that snaps onto nothing splits, and the fixed shape stays.
    driver->click(GeoPoint2D(15, 5));
    EXPECT_EQ(1, calls("SplitShapeCommand::create"));
    EXPECT_TRUE(base->hasPivot());
    // A point of the same piece gives no moving shape: the fixed shape stays for another try.
    driver->click(GeoPoint2D(0, 10));
    EXPECT_EQ(1, calls("JoinShapesCommand::getMovingShape"));
    EXPECT_TRUE(base->hasPivot());
    EXPECT_EQ(0, stack()->count());

    driver->click(GeoPoint2D(20, 0));
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("join #1 to \"Square\" #2 shift")}, logOf(1));
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    stack()->undo();
    EXPECT_TRUE(logOf(1).isEmpty());
    stack()->redo();
    EXPECT_EQ(1, logOf(1).size());
}

TEST_F(ShapeTools, JoinWithoutAFixedShapeStaysIdle)
{
    use("join");
    ToolBase* base = dynamic_cast<ToolBase*>(tool.get());
    // A click that snaps onto an edge picks the edge, which gives no fixed shape.
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_EQ(1, calls("JoinShapesCommand::getFixedShape"));
    EXPECT_FALSE(base->hasPivot());
    driver->click(GeoPoint2D(20, 0));
    EXPECT_TRUE(base->hasPivot());
    EXPECT_EQ(QStringLiteral("shift 0"), CommandRecorder::instance()->calls().last().arguments);
    tool->stop();
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    EXPECT_EQ(0, stack()->count());
}

// With a snap zone of 0.6 cm, (9.5, 0.4) lies 0.4 from the left square's bottom edge and 0.64
// from its corner #2 (10, 0): the raw pick is the edge, while the pick at the snapped point
// (9.5, 0), 0.5 from the corner, is the corner.
TEST_F(ShapeTools, AttachPicksAtTheSnappedPointSplitAndJoinAtTheRawPosition)
{
    DocumentView::setSnapZoneSize(6);
    const GeoPoint2D nearCorner(9.5, 0.4);
    use("attach");
    driver->click(nearCorner);
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("attach segments at point #2")}, logOf(0));
    stack()->undo();
    stack()->clear();

    use("split");
    driver->click(nearCorner);
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("split shape at edge #1-#2")}, logOf(0));

    // The raw pick is the edge, which gives no fixed shape; the corner would.
    use("join");
    ToolBase* base = dynamic_cast<ToolBase*>(tool.get());
    driver->click(nearCorner);
    EXPECT_EQ(1, calls("JoinShapesCommand::getFixedShape"));
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(1, calls("SplitShapeCommand::create")) << "a click that snaps onto a point does not split";
}

// Attach snaps with every bit, the grid's included: a click inside the piece, 0.6 from its
// bottom edge, goes to the grid point (4, 0) on that edge with a grid of 2 cm, and stays on
// the piece, which is nothing to attach, with the grid off.
TEST_F(ShapeTools, AttachTakesTheGridPointWhereNothingSnapsOnlyWithTheGridOn)
{
    use("attach");
    DocumentView::setGridSize(2.0);
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        driver->click(GeoPoint2D(4.4, 0.6));
        EXPECT_EQ(grid ? 1 : 0, stack()->count());
    }
    EXPECT_EQ(2, calls("AttachSegmentsCommand::create"));
    EXPECT_EQ(QStringList{QStringLiteral("attach segments at edge #1-#2")}, logOf(0));
}

// Only the left button acts; none of the four takes a press of another button, and only
// attach takes a release, the left one.
TEST_F(ShapeTools, OtherButtonsRunNoCommandAndOnlyAttachTakesTheLeftRelease)
{
    answerDialog(QStringLiteral("reject"));
    for (char const* id : {"attach", "divide", "split", "join"}) {
        use(id);
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            for (GeoPoint2D const& at : {GeoPoint2D(5, 0.05), GeoPoint2D(10, 0), GeoPoint2D(15, 5)}) {
                SCOPED_TRACE(testing::Message() << id << " button " << button << " at " << at.x() << ", " << at.y());
                EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, at, button));
                EXPECT_FALSE(takes(*tool, QEvent::MouseButtonRelease, at, button));
            }
        }
        SCOPED_TRACE(id);
        EXPECT_EQ(QLatin1String(id) == QLatin1String("attach"),
                  takes(*tool, QEvent::MouseButtonRelease, GeoPoint2D(5, 0.05), Qt::LeftButton));
        EXPECT_FALSE(dynamic_cast<ToolBase*>(tool.get())->hasPivot());
    }
    EXPECT_TRUE(CommandRecorder::instance()->calls().isEmpty());
    EXPECT_TRUE(DialogScript::instance()->answeredTitles().isEmpty());
    EXPECT_EQ(0, stack()->count());
}

// A moving shape whose join gives no command pushes nothing, and the tool stops all the same.
TEST_F(ShapeTools, AJoinThatGivesNoCommandStillEndsTheOperation)
{
    use("join");
    ToolBase* base = dynamic_cast<ToolBase*>(tool.get());
    driver->click(GeoPoint2D(10, 0));
    ASSERT_TRUE(base->hasPivot());
    CommandRecorder::instance()->refuseNext(QStringLiteral("JoinShapesCommand::create"));
    driver->click(GeoPoint2D(20, 0));
    EXPECT_EQ(1, calls("JoinShapesCommand::create"));
    EXPECT_EQ(0, stack()->count());
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    // The next snapped click picks a new fixed shape.
    driver->click(GeoPoint2D(10, 0));
    EXPECT_EQ(2, calls("JoinShapesCommand::getFixedShape"));
    EXPECT_TRUE(base->hasPivot());
}

// A move asks for every snap kind, for the hint alone: a corner shows "Point", an edge
// "Segment" (the mask of the joining press would show "Point" there), empty space none.
TEST_F(ShapeTools, AMoveShowsTheSnapHintOfEveryKind)
{
    std::vector<QString> const captions = DocumentView::snapInfoTexts();
    ASSERT_EQ(2u, captions.size());
    struct Place
    {
        GeoPoint2D at;
        bool shown;
        QString caption;
    } const places[] = {
        {GeoPoint2D(10, 0.2), true, captions[0]},
        {GeoPoint2D(5, 0.2), true, captions[1]},
        {GeoPoint2D(15, 5), false, QString()},
    };
    for (char const* id : {"attach", "divide", "split", "join"}) {
        use(id);
        for (Place const& place : places) {
            SCOPED_TRACE(testing::Message() << id << " at " << place.at.x() << ", " << place.at.y());
            int const before = view->instantInfoCalls().size();
            driver->move(place.at);
            ASSERT_EQ(before + 1, view->instantInfoCalls().size());
            EXPECT_EQ(place.shown, view->instantInfoCalls().last().shown);
            EXPECT_EQ(place.caption, view->instantInfoCalls().last().text);
        }
    }
    EXPECT_TRUE(CommandRecorder::instance()->calls().isEmpty());
}

// Join asks for the cursor after every snapped click that reaches a pick, and not after a
// click that splits.
TEST_F(ShapeTools, JoinUpdatesTheCursorAfterEverySnappedPickButNotAfterASplit)
{
    use("join");
    struct Step
    {
        char const* name;
        GeoPoint2D at;
        int updates;
    } const steps[] = {
        {"empty space splits", GeoPoint2D(15, 5), 0},
        {"an edge gives no fixed shape", GeoPoint2D(5, 0.05), 1},
        {"the fixed shape", GeoPoint2D(10, 0), 1},
        {"a split while it is held", GeoPoint2D(15, 5), 0},
        {"no moving shape on the same piece", GeoPoint2D(0, 10), 1},
        {"the join", GeoPoint2D(20, 0), 1},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        int const before = view->cursorUpdates();
        driver->click(step.at);
        EXPECT_EQ(before + step.updates, view->cursorUpdates());
    }
    EXPECT_EQ(1, stack()->count());
}
