// The piece walking tool, driven through the view: piece B walks along piece A, then the
// dialog's lengths and choice of place end in commands on the undo stack.
#include "ToolBase.h"
#include "ToolTesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/DialogScript.h>
#include <QorCore/Length.h>
#include <QorCore/MonotonicClock.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <TestSupport/DocumentBuilders.h>

#include <QEventLoop>
#include <QGraphicsEllipseItem>
#include <QGraphicsSimpleTextItem>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

using namespace QorSystem;
using QorSystem::Testing::ToolFixture;

namespace {

// Lets the animation timer tick a few times.
void spin()
{
    // The nested loop runs for 60 ms of real time, so timer events are delivered. A frozen
    // MonotonicClock does not move meanwhile: a test decides how far the walk gets with advance()
    // and then calls spin() to let the tool notice.
    QEventLoop loop;
    QTimer::singleShot(60, &loop, &QEventLoop::quit);
    loop.exec();
}

// Gives the number of the first point whose base position lies within 1e-9 of the place, or -1
// when there is none. Tests take the number before a walk, because afterwards the point has moved
// while its number still finds it.
int numberAt(PiecePatPtr const& piece, GeoPoint2D const& at)
{
    for (CDbPointQOR const* point : piece->group()->vectors())
        if (point->basePosition().distance(at) < 1e-9)
            return point->number();
    return -1;
}

// A missing point answers a place far outside the test drawings, so the caller's distance check
// fails with a message instead of a null pointer being read.
GeoPoint2D positionOf(PiecePatPtr const& piece, int number)
{
    CDbPointQOR const* point = piece->group()->vectorByNumber(number);
    return point ? point->basePosition() : GeoPoint2D(1e9, 1e9);
}

// Both ends are looked up by their base position, even when the length of another size is wanted.
// After a change of the base length the caller must therefore pass the new base position. A
// missing end gives -1, which matches no expected length.
double edgeLength(PiecePatPtr const& piece, GeoPoint2D const& from, GeoPoint2D const& to, int size = -1)
{
    CDbPointQOR const* a = piece->group()->vectorByNumber(numberAt(piece, from));
    CDbPointQOR const* b = piece->group()->vectorByNumber(numberAt(piece, to));
    if (!a || !b)
        return -1.0;
    if (size < 0)
        return a->basePosition().distance(b->basePosition());
    // A size's position is the base position plus that size's offset. With a base end at (10, 0)
    // and an offset of (-1, 0) in size 0, the end is at (9, 0), and the length from an ungraded
    // (0, 0) is 9.
    GeoPoint2D da = a->delta(t_0_Based(size));
    GeoPoint2D db = b->delta(t_0_Based(size));
    return GeoPoint2D(a->basePosition().x() + da.x(), a->basePosition().y() + da.y())
        .distance(GeoPoint2D(b->basePosition().x() + db.x(), b->basePosition().y() + db.y()));
}

// Holds what the walking tests share: scripted dialog answers, a two-click walk and lookups by
// piece index. In the tests index 0 is A and index 1 is B, following the order in which the
// squares are added. The recorder, the dialog script, the exec hook and the clock are global, so
// they are reset around a test rather than held here.
class PieceWalking : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // Records and answers left by an earlier test would be counted or used up in this one, so
        // both are emptied before the script is installed to answer dialogs.
        CommandRecorder::instance()->clear();
        DialogScript::instance()->clear();
        DialogScript::instance()->install();
    }

    void TearDown() override
    {
        // Many tests install a hook that captures their local variables by reference. It has to go
        // before another test can open a dialog, or it would write to variables that no longer
        // exist.
        QorDialog::setExecHook(QorDialog::ExecHook());
        DialogScript::instance()->clear();
        // Several tests freeze the clock, which is shared by the whole process. Without the
        // release, the next test's walk would stand still.
        MonotonicClock::release();
        ToolFixture::TearDown();
    }

    // Queues the answer to one dialog, so it must be called before the step that opens it. A field
    // is a widget name, or a table cell written as name[row,column], with the text to enter. In
    // tableLength, column 3 holds A's length and column 4 holds B's.
    void answer(bool accept, QList<DialogScript::Field> const& fields = {})
    {
        DialogScript::instance()->enqueue(DialogScript::Answer{accept, fields});
    }

    // The titles add up until the script is cleared, so a second walk in the same test expects
    // two. A dialog handled by a test's own hook that does not pass it on to the script is not
    // listed.
    QStringList opened() const { return DialogScript::instance()->answeredTitles(); }

    PiecePatPtr piece(int index) const { return document->pieces()[index]; }
    QGraphicsItem* itemOf(int index) const { return view->scene()->pieceItem(piece(index)); }

    // Counts the plain text items of the whole scene. The tests rely on the walking tool being the
    // one source of them: one label once path A is chosen, two while a walk runs, none after it.
    int labels() const
    {
        int count = 0;
        for (QGraphicsItem* item : view->scene()->items())
            count += qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item) ? 1 : 0;
        return count;
    }

    // Clicks path A, then path B (with Alt for a graded walk), then Space.
    void walk(GeoPoint2D const& onA, GeoPoint2D const& onB, bool graded = false)
    {
        // Alt is held around the second click alone, because the tool decides between a plain and
        // a graded walk at the click on B. The modifier is passed with the click as well, so that
        // key state and mouse event agree.
        driver->click(onA);
        if (graded)
            driver->key(Qt::Key_Alt, true);
        driver->click(onB, Qt::LeftButton, graded ? Qt::AltModifier : Qt::NoModifier);
        if (graded)
            driver->key(Qt::Key_Alt, false);
        // Space jumps to the end of the walk, and the dialog is opened and answered within this
        // key press. When walk() returns the outcome can be checked at once, without spin() and
        // whatever the clock says.
        driver->key(Qt::Key_Space, true);
        driver->key(Qt::Key_Space, false);
    }

    // Replaces the fixture's document, so it has to be called before squares are added. The
    // document has three sizes, S, M and L, with M at index 1 as the base.
    void useGradedDocument() { show(Testing::gradedDocument()); }

    // Picks hand over edge 0 of the main contour of `a` left of x = 15 and of `b` right of it.
    // Two squares side by side, B's top edge walked against A's bottom one (opposite ways),
    // the clock frozen: the tool once the walk has started.
    boost::shared_ptr<AbstractTool> startOppositeWalk()
    {
        Testing::addSquare(*document, 0, 0, 10);
        Testing::addSquare(*document, 20, 0, 10);
        // Frozen before the clicks, so that the walk starts at a known moment and has taken no
        // time until the test advances the clock.
        MonotonicClock::freeze();
        boost::shared_ptr<AbstractTool> tool = use("pwalking");
        // Queued for the dialog that opens when the caller ends the walk with Space. It is a
        // cancel, so no command follows.
        answer(false);
        // The clicks lie 0.05 inside the squares, close enough to pick A's bottom edge, running
        // from (0, 0) to (10, 0), and B's top edge, running from (30, 10) to (20, 10).
        driver->click(GeoPoint2D(5, 0.05));
        driver->click(GeoPoint2D(25, 9.95));
        spin();
        return tool;
    }

    void pickFirstEdges(PiecePatPtr const& a, PiecePatPtr const& b)
    {
        // The script keeps its own copies of the document and piece pointers, so it does not
        // depend on the fixture's members or on the caller's variables.
        DocumentPatPtr shown = document;
        view->scene()->setPickScript([shown, a, b](GeoPoint2D const& at, double) {
            PatternSelection::PickedObject edge;
            edge.piece = at.x() < 15 ? a : b;
            edge.kind = PatternSelection::ContourPicked;
            edge.contour = edge.piece->group()->getFirstGabarit();
            // Edge 0 runs from points()[0] to points()[1] of the contour. The tests that need a
            // path of no length move point 1 onto point 0 and so collapse this very edge.
            edge.edge = 0;
            boost::shared_ptr<PatternSelection> pick(new PatternSelection(shown, at));
            pick->addObject(edge);
            return boost::shared_ptr<Selection>(pick);
        });
    }
};

} // namespace

TEST_F(PieceWalking, BIsLeftWhereTheWalkTookItWithItsPathOnA)
{
    // A's bottom edge runs from (0, 0) to (10, 0).
    struct Case
    {
        char const* name;
        // The start and end are in the direction of B's contour, and the start must land on A's
        // start. In the opposite case (30, 10) goes to (0, 0) and (20, 10) to (10, 0), which takes
        // a half turn.
        GeoPoint2D click, start, end; // B's path
    } const cases[] = {
        {"same direction", GeoPoint2D(25, 0.05), GeoPoint2D(20, 0), GeoPoint2D(30, 0)},
        {"opposite direction", GeoPoint2D(25, 9.95), GeoPoint2D(30, 10), GeoPoint2D(20, 10)},
        {"a quarter turn", GeoPoint2D(29.95, 5), GeoPoint2D(30, 0), GeoPoint2D(30, 10)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        show(DocumentPatPtr(new DocumentPat));
        Testing::addSquare(*document, 0, 0, 10);
        Testing::addSquare(*document, 20, 0, 10);
        use("pwalking");
        // The numbers are taken while the points are still at their known places. After the
        // command they can no longer be found there.
        int startNumber = numberAt(piece(1), c.start);
        int endNumber = numberAt(piece(1), c.end);
        QPointF shownStart;
        QPointF shownEnd;
        // The places on screen are sampled before the dialog is answered, since the answer ends
        // the walk and changes the document. B's points still have their old coordinates in the
        // item; the item's offset and rotation alone carry them to A.
        QorDialog::setExecHook([&](QDialog& dialog) {
            // While the dialog runs, the item shows B where the walk took it.
            shownStart = itemOf(1)->mapToScene(c.start.toQPointF());
            shownEnd = itemOf(1)->mapToScene(c.end.toQPointF());
            // This hook stands in front of the script, so it must pass the dialog on for the
            // queued answer to be used and the title to be listed.
            return DialogScript::instance()->answer(dialog);
        });
        // With the check box off, B stays where it was walked to. Neither length is changed, so
        // the single command expected below is the one that moves B.
        answer(true, {{QStringLiteral("checkKeepOriginal"), QStringLiteral("off")}});
        walk(GeoPoint2D(5, 0.05), c.click);
        ASSERT_EQ(QStringList{QStringLiteral("Walking Piece")}, opened());
        EXPECT_NEAR(0.0, QLineF(shownStart, QPointF(0, 0)).length(), 1e-6);
        EXPECT_NEAR(0.0, QLineF(shownEnd, QPointF(10, 0)).length(), 1e-6);
        ASSERT_EQ(1, stack()->count());
        EXPECT_NEAR(0.0, positionOf(piece(1), startNumber).distance(GeoPoint2D(0, 0)), 1e-6);
        EXPECT_NEAR(0.0, positionOf(piece(1), endNumber).distance(GeoPoint2D(10, 0)), 1e-6);
        EXPECT_EQ(0, labels()) << "the labels go with the walk";
        stack()->undo();
        EXPECT_NEAR(0.0, positionOf(piece(1), startNumber).distance(c.start), 1e-9);
        EXPECT_NEAR(0.0, positionOf(piece(1), endNumber).distance(c.end), 1e-9);
        // Empties the list of titles, which the next case expects to hold exactly one, and then
        // takes the tool out of the view before another document is shown.
        DialogScript::instance()->clear();
        view->setCurrentTool(boost::shared_ptr<AbstractTool>());
    }
}

TEST_F(PieceWalking, TheLongerPathIsCutAndTheWalkTakesTwentyMillisecondsAStep)
{
    // 120 points against 100: 11.9 and 9.9 cm in steps of 0.1.
    Testing::addSquare(*document, 0, 0, 11.9);
    Testing::addSquare(*document, 20, 0, 9.9);
    MonotonicClock::freeze();
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    QPointF shownEnd;
    QorDialog::setExecHook([&](QDialog& dialog) {
        // (29.9, 0) is the end of B's path in B's own coordinates. Mapped through the item, it
        // shows where the walk has placed that end when the dialog opens.
        shownEnd = itemOf(1)->mapToScene(QPointF(29.9, 0));
        return DialogScript::instance()->answer(dialog);
    });
    answer(false);
    driver->click(GeoPoint2D(5, 0.05));
    driver->click(GeoPoint2D(25, 0.05));
    EXPECT_TRUE(tool->running());
    EXPECT_FALSE(view->decorationEnabled()) << "decorations are off during the walk";
    EXPECT_EQ(2, labels());
    spin();
    // Advancing the clock does nothing by itself; the following spin() lets a timer tick read the
    // new time. The checks at 1.95 s and at 2.01 s enclose the expected end.
    MonotonicClock::advance(1.95);
    spin();
    EXPECT_TRUE(opened().isEmpty()) << "still walking after 1.95 s";
    MonotonicClock::advance(0.06);
    spin();
    ASSERT_EQ(QStringList{QStringLiteral("Walking Piece")}, opened()) << "ended after 2 s";
    // A's last point is placed one step of B's from its point 98: at 9.9 cm.
    EXPECT_NEAR(0.0, QLineF(shownEnd, QPointF(9.9, 0)).length(), 1e-6);
    // Cancelled: everything as it was.
    EXPECT_EQ(0, stack()->count());
    EXPECT_FALSE(tool->running());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->pos());
    EXPECT_EQ(0.0, itemOf(1)->rotation());
    EXPECT_EQ(0, labels());
    EXPECT_TRUE(view->decorationEnabled());
    // activeCursor() fills in the cursor for the tool's present state. Once path A is chosen it
    // would be the cross, or the option cursor with Alt held, so this one shows that the cancelled
    // walk also forgot path A.
    QCursor cursor;
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape()) << "waiting for a path A again";
}

TEST_F(PieceWalking, PutBackWithUnchangedLengthsPushesNothing)
{
    Testing::addSquare(*document, 0, 0, 10);
    PiecePatPtr b = Testing::addSquare(*document, 20, 0, 10);
    use("pwalking");
    // Accepted without any field, the dialog keeps its defaults: B goes back to its place and both
    // lengths stay. There is nothing left to do, so an empty macro must not reach the undo stack
    // either.
    answer(true);
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 9.95));
    ASSERT_EQ(1, opened().size());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->pos());
    EXPECT_EQ(0.0, itemOf(1)->rotation());

    // B locked and left in place: no command places it, so its item goes back too.
    b->group()->setLockGroup(true);
    // The box is off, so B would normally be moved by a command, as in the test of the three
    // directions. The lock prevents that command, and without a reset the item would show a place
    // that the document does not hold.
    answer(true, {{QStringLiteral("checkKeepOriginal"), QStringLiteral("off")}});
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 9.95));
    ASSERT_EQ(2, opened().size());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->pos()) << "the screen shows what the document holds";
    EXPECT_EQ(0.0, itemOf(1)->rotation());
}

TEST_F(PieceWalking, ACreateAnsweringNullLeavesBInPlaceOnScreen)
{
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    use("pwalking");
    // The lengths are unchanged, so the command asked for here is the one that would place B. When
    // its creation answers null nothing moves the piece in the document, and the item has to
    // return to its untransformed state.
    CommandRecorder::instance()->refuseNext(QStringLiteral("SegmentLengthCommand::create"));
    answer(true, {{QStringLiteral("checkKeepOriginal"), QStringLiteral("off")}});
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 9.95));
    ASSERT_EQ(1, opened().size());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->pos());
    EXPECT_EQ(0.0, itemOf(1)->rotation());
}

TEST_F(PieceWalking, TwoChangedLengthsMakeOneMacro)
{
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    use("pwalking");
    // Row 0 is the one row of a plain walk: A goes from 10 to 12 and B from 10 to 11, while B is
    // put back by default.
    answer(true, {{QStringLiteral("tableLength[0,3]"), QStringLiteral("12")},
                  {QStringLiteral("tableLength[0,4]"), QStringLiteral("11")}});
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 0.05));
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty())
        << DialogScript::instance()->failures().join("; ").toStdString();
    ASSERT_EQ(1, stack()->count());
    // The macro has one child for each piece, so the single undo below restores both lengths.
    EXPECT_EQ(2, stack()->command(0)->childCount());
    EXPECT_EQ(QStringLiteral("Segment Length"), stack()->command(0)->text());
    // A length change keeps the start of the path and moves its end along it: A's end goes to (12,
    // 0) and B's to (31, 0). A wrong end position makes the lookup give -1, so place and length
    // are checked together.
    EXPECT_NEAR(12.0, edgeLength(piece(0), GeoPoint2D(0, 0), GeoPoint2D(12, 0)), 1e-9);
    EXPECT_NEAR(11.0, edgeLength(piece(1), GeoPoint2D(20, 0), GeoPoint2D(31, 0)), 1e-9);
    stack()->undo();
    EXPECT_NEAR(10.0, edgeLength(piece(0), GeoPoint2D(0, 0), GeoPoint2D(10, 0)), 1e-9);
    EXPECT_NEAR(10.0, edgeLength(piece(1), GeoPoint2D(20, 0), GeoPoint2D(30, 0)), 1e-9);
}

TEST_F(PieceWalking, AGradedWalkChangesTheBaseSizeForEverySize)
{
    useGradedDocument();
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    use("pwalking");
    // Rows S, M (base), L: A's S alone to 11; B's base alone to 12 (a base change moves every
    // size, so the rows before it are aimed at their target less that shift).
    answer(true, {{QStringLiteral("tableLength[0,3]"), QStringLiteral("11")},
                  {QStringLiteral("tableLength[1,4]"), QStringLiteral("12")}});
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 0.05), true);
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty())
        << DialogScript::instance()->failures().join("; ").toStdString();
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(2, stack()->command(0)->childCount());
    int const sizes = 3;
    double const expectedA[sizes] = {11, 10, 10};
    double const expectedB[sizes] = {10, 12, 10};
    // A's base length is unchanged, so its end is still found at (10, 0) and S reaches 11 through
    // its offset. B's base end has moved by 2, hence (32, 0); S and L stay 10 long there because
    // their offsets take back those 2.
    GeoPoint2D const aEnd(10, 0);
    GeoPoint2D const bEnd(32, 0);
    for (int size = 0; size < sizes; ++size) {
        EXPECT_NEAR(expectedA[size], edgeLength(piece(0), GeoPoint2D(0, 0), aEnd, size), 1e-9) << size;
        EXPECT_NEAR(expectedB[size], edgeLength(piece(1), GeoPoint2D(20, 0), bEnd, size), 1e-9) << size;
    }
}

TEST_F(PieceWalking, ASecondPathOnTheSamePieceOrNoStepsStartsNoWalk)
{
    PiecePatPtr a = Testing::addSquare(*document, 0, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    driver->click(GeoPoint2D(5, 0.05));
    // A's own right edge. Path B has to be on another piece, so the tool goes on waiting, and
    // Space is not taken as the end of a walk.
    driver->click(GeoPoint2D(9.95, 5));
    EXPECT_FALSE(tool->running()) << "B on A's piece";
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Space));
    // Forgets the path A chosen above, so that the first click of the second half chooses a new
    // one.
    tool->stop();

    // Two edges of no length, picked as a script hands them over: the walk has no first point.
    PiecePatPtr b = Testing::addSquare(*document, 20, 0, 10);
    for (PiecePatPtr const& piece : {a, b}) {
        std::vector<CDbPointQOR*> ring = piece->group()->getFirstGabarit()->points();
        // The point is moved directly and not by a command, so the undo stack stays empty and the
        // count of 0 below speaks for the tool alone.
        ring[1]->setPosition(ring[0]->basePosition());
    }
    pickFirstEdges(a, b);
    driver->click(GeoPoint2D(5, 0));
    driver->click(GeoPoint2D(25, 0));
    EXPECT_FALSE(tool->running()) << "refused: the tool stopped";
    // Gives a timer started by mistake the chance to tick. Without the wait, a dialog that opens
    // late would go unnoticed.
    spin();
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(0, labels());
}

TEST_F(PieceWalking, AltCountsAtTheClickOnBAndStoppingAfterARestoresNothingItDidNotChange)
{
    useGradedDocument();
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    QCursor cursor;
    // Alt is held for the choice of path A and released after it. The cursor follows the key at
    // once, from option to cross, but no kind of walk is settled yet.
    driver->key(Qt::Key_Alt, true);
    driver->click(GeoPoint2D(5, 0.05), Qt::LeftButton, Qt::AltModifier);
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::option().shape(), cursor.shape());
    driver->key(Qt::Key_Alt, false);
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::cross().shape(), cursor.shape());
    // Decorations are turned off by the test itself. A walk saves their state and restores it at
    // its end, so a stop without a walk must not turn them on. They are turned on again for the
    // walks below.
    view->setDecorationEnabled(false);
    tool->stop();
    EXPECT_FALSE(view->decorationEnabled()) << "no walk saved the decoration state";
    view->setDecorationEnabled(true);

    // Alt at A only: a plain walk, one row.
    int rows = 0;
    // This hook counts the rows and rejects the dialog itself, without the script, so no answer is
    // queued. It stays installed for the graded walk at the end and overwrites the count there.
    QorDialog::setExecHook([&](QDialog& dialog) {
        rows = dialog.findChild<QTableWidget*>(QStringLiteral("tableLength"))->rowCount();
        dialog.reject();
        return dialog.result();
    });
    driver->key(Qt::Key_Alt, true);
    driver->click(GeoPoint2D(5, 0.05), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    driver->click(GeoPoint2D(25, 0.05));
    driver->key(Qt::Key_Space, true);
    EXPECT_EQ(1, rows);
    // Alt at B: one row per size.
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 0.05), true);
    EXPECT_EQ(3, rows);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(PieceWalking, TheWalkStartsWithBUnmovedAndAStoppedWalkLetsBGo)
{
    boost::shared_ptr<AbstractTool> tool = startOppositeWalk();
    ASSERT_TRUE(tool->running());
    // Before the first step B sits where it was: no offset, no turn about any point.
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->pos());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->transformOriginPoint());
    EXPECT_EQ(0.0, itemOf(1)->rotation());
    // At 20 ms a step this is five steps into the walk, enough for B's item to have left its
    // place.
    MonotonicClock::advance(0.1);
    spin();
    EXPECT_NE(QPointF(0, 0), itemOf(1)->pos()) << "walking";
    driver->key(Qt::Key_Space, true);
    ASSERT_EQ(1, opened().size());
    ASSERT_FALSE(tool->running());
    // The walk is over: B's item is no longer the tool's, a later stop leaves it alone.
    itemOf(1)->setPos(QPointF(3, 4));
    itemOf(1)->setRotation(30.0);
    tool->stop();
    EXPECT_EQ(QPointF(3, 4), itemOf(1)->pos());
    EXPECT_EQ(30.0, itemOf(1)->rotation());
}

TEST_F(PieceWalking, ASecondWalkLastsAsLongAsItsOwnSteps)
{
    // A and B 20 cm (200 steps, 4 s), C 5 cm: A against C is cut to 50 steps, 1 s.
    Testing::addSquare(*document, 0, 0, 20);
    Testing::addSquare(*document, 30, 0, 20);
    Testing::addSquare(*document, 60, 0, 5);
    MonotonicClock::freeze();
    use("pwalking");
    // Space ends the first walk, so its 4 s never pass on the frozen clock. A duration left over
    // from it would keep the second walk running at 1.05 s, where the dialog is expected.
    answer(false);
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(35, 0.05));
    ASSERT_EQ(1, opened().size());
    answer(false);
    driver->click(GeoPoint2D(5, 0.05));
    driver->click(GeoPoint2D(62, 0.05));
    spin();
    // The checks at 0.95 s and at 1.05 s in total enclose the end of the shorter walk. The dialog
    // count is still 1 at the first and becomes 2 at the second.
    MonotonicClock::advance(0.95);
    spin();
    EXPECT_EQ(1, opened().size()) << "still walking after 0.95 s";
    MonotonicClock::advance(0.1);
    spin();
    EXPECT_EQ(2, opened().size()) << "ended after 1 s, not after the first walk's 4 s";
}

TEST_F(PieceWalking, APathOfOneStepOrNoneBesideALongerOneStartsNoWalk)
{
    // A's picked edge has no length; B's is 10 cm long.
    PiecePatPtr a = Testing::addSquare(*document, 0, 0, 10);
    PiecePatPtr b = Testing::addSquare(*document, 20, 0, 10);
    std::vector<CDbPointQOR*> ring = a->group()->getFirstGabarit()->points();
    // Point 1 is laid on point 0, so A's edge has no step to walk along. B's ten centimetres do
    // not help, because the longer path is cut to the shorter one.
    ring[1]->setPosition(ring[0]->basePosition());
    pickFirstEdges(a, b);
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    driver->click(GeoPoint2D(0, 0));
    driver->click(GeoPoint2D(25, 0));
    EXPECT_FALSE(tool->running()) << "refused: the tool stopped";
    // Space after the refusal must not open the dialog for a walk that never began. No answer is
    // queued for one.
    driver->key(Qt::Key_Space, true);
    spin();
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->pos());
}

TEST_F(PieceWalking, StoppingAfterAPathTellsTheDocumentItWasModified)
{
    Testing::addSquare(*document, 0, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    QList<bool> told;
    // The signal arrives within the call that sends it, so the list can be checked straight after
    // a click or a stop. It shows that stop() sends it, once and with true, and not the choice of
    // path A.
    QObject::connect(document.get(), &DocumentPat::modified, [&told](bool modified) { told.append(modified); });
    tool->stop();
    EXPECT_TRUE(told.isEmpty()) << "no view yet";
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_TRUE(told.isEmpty()) << "choosing path A";
    tool->stop();
    EXPECT_EQ(QList<bool>{true}, told);
}

TEST_F(PieceWalking, AltAloneAnswersTrueAndTheMarkerIsARedDotOfFourPixels)
{
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    MonotonicClock::freeze();
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    // The return value says whether the tool took the key. Alt answers true on press and release,
    // with or without a walk. Space answers false even when it ends a running walk, as the last
    // check shows, so the value does not tell whether a walk ended.
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Space)) << "no walk running";
    answer(false);
    driver->click(GeoPoint2D(5, 0.05));
    driver->click(GeoPoint2D(25, 9.95));
    spin();
    ASSERT_TRUE(tool->running());
    QGraphicsEllipseItem* dot = nullptr;
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsEllipseItem* ellipse = qgraphicsitem_cast<QGraphicsEllipseItem*>(item))
            dot = ellipse;
    ASSERT_NE(nullptr, dot);
    // The rectangle is centred on the item's origin, so the item's position is the middle of the
    // dot. Together with the flag that ignores the view's scale, its 4 units become 4 pixels.
    EXPECT_EQ(QRectF(-2, -2, 4, 4), dot->rect());
    EXPECT_TRUE(dot->flags() & QGraphicsItem::ItemIgnoresTransformations) << "the same size at any zoom";
    EXPECT_EQ(QColor(Qt::red), dot->brush().color());
    EXPECT_EQ(Qt::SolidPattern, dot->brush().style());
    EXPECT_EQ(QColor(Qt::red), dot->pen().color());
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Space)) << "the jump to the end";
    tool->stop();
}

TEST_F(PieceWalking, LabelASitsAtThePieceCentreAndACancelledWalkLeavesNoPivotAndBUntransformed)
{
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    // hasPivot() is reached through ToolBase, while use() hands out the tool as an AbstractTool.
    // The null check comes first because everything below depends on the cast.
    ToolBase* base = dynamic_cast<ToolBase*>(tool.get());
    ASSERT_NE(nullptr, base);
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_TRUE(base->hasPivot());
    QGraphicsSimpleTextItem* label = nullptr;
    // With path A alone chosen there is one label, so whichever text item the loop finds last is
    // the label of A.
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsSimpleTextItem* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item))
            label = text;
    ASSERT_NE(nullptr, label);
    QRectF const bounds = itemOf(0)->boundingRect();
    EXPECT_EQ(bounds.center(), label->pos()) << "the centre of A's bounding box";

    answer(false);
    driver->click(GeoPoint2D(25, 9.95));
    driver->key(Qt::Key_Space, true);
    driver->key(Qt::Key_Space, false);
    ASSERT_EQ(1, opened().size());
    EXPECT_FALSE(base->hasPivot());
    EXPECT_EQ(0, labels());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->pos());
    EXPECT_EQ(0.0, itemOf(1)->rotation());
    EXPECT_EQ(QPointF(0, 0), itemOf(1)->transformOriginPoint()) << "B's item is reset, not only put back";
    EXPECT_EQ(0, stack()->count());
}

TEST_F(PieceWalking, RotationKeysOfAnOppositeWalkTakeOneCorrectionFromNoTurn)
{
    // Every step of B runs against A's: the raw angle is a half turn. Against no turn before
    // the first key it differs by 180, so it is corrected once, and every later key equals it.
    boost::shared_ptr<AbstractTool> tool = startOppositeWalk();
    ASSERT_TRUE(tool->running());
    double const raw = GeoPoint2D(-1, 0).angle(GeoPoint2D(1, 0));
    ASSERT_NEAR(180.0, std::fabs(raw), 1e-9);
    // The expected key is the raw angle moved by one full turn towards the other sign: 180 becomes
    // -180, and -180 becomes 180. Both look the same on screen, so the number itself has to be
    // compared.
    double const key = raw > 0 ? raw - 360.0 : raw + 360.0;
    for (double at : {0.02, 0.06}) {
        // The second advance adds 0.04 to the first 0.02 and reaches 0.06 s, the end of the third
        // step. An equal rotation at both times shows that the correction is not applied again at
        // later keys.
        MonotonicClock::advance(at == 0.02 ? 0.02 : 0.04);
        spin();
        EXPECT_NEAR(key, itemOf(1)->rotation(), 1e-6) << at;
    }
    driver->key(Qt::Key_Space, true);
    tool->stop();
}

TEST_F(PieceWalking, TheDialogOpensWithEachPathsLengthAndLock)
{
    struct Case
    {
        bool lockedA, lockedB;
    } const cases[] = {{false, true}, {true, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "A locked " << c.lockedA << ", B locked " << c.lockedB);
        show(DocumentPatPtr(new DocumentPat));
        // The lengths differ, 10 and 12, so that swapped columns would be noticed. The third value
        // read is A's length less B's, here -2.
        Testing::addSquare(*document, 0, 0, 10)->group()->setLockGroup(c.lockedA);
        Testing::addSquare(*document, 20, 0, 12)->group()->setLockGroup(c.lockedB);
        use("pwalking");
        int rows = 0;
        double shown[3] = {0, 0, 0};
        bool editable[2] = {false, false};
        QorDialog::setExecHook([&](QDialog& dialog) {
            QTableWidget* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableLength"));
            rows = table->rowCount();
            for (int column = 3; column <= 5; ++column)
                shown[column - 3] = table->item(0, column)->data(Qt::DisplayRole).value<Length>().value();
            // A lock makes the cell of its own piece read-only and leaves the other one editable.
            // Both cases are needed to catch a mix-up of A and B.
            editable[0] = table->item(0, 3)->flags() & Qt::ItemIsEditable;
            editable[1] = table->item(0, 4)->flags() & Qt::ItemIsEditable;
            dialog.reject();
            return dialog.result();
        });
        walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 0.05));
        ASSERT_EQ(1, rows);
        EXPECT_NEAR(10.0, shown[0], 1e-9);
        EXPECT_NEAR(12.0, shown[1], 1e-9);
        EXPECT_NEAR(-2.0, shown[2], 1e-9);
        EXPECT_EQ(!c.lockedA, editable[0]);
        EXPECT_EQ(!c.lockedB, editable[1]);
        view->setCurrentTool(boost::shared_ptr<AbstractTool>());
    }
}

// A graded walk opens on every size's length of both paths, and a change of the first or the
// last size alone changes that size alone.
TEST_F(PieceWalking, AGradedWalkShowsAndChangesTheFirstAndTheLastSize)
{
    useGradedDocument();
    PiecePatPtr a = Testing::addSquare(*document, 0, 0, 10);
    PiecePatPtr b = Testing::addSquare(*document, 20, 0, 10);
    // A's bottom edge is 9, 10 and 12 long in S, M (base) and L; B's 9.5, 10 and 11.
    a->group()->vectorByNumber(numberAt(a, GeoPoint2D(10, 0)))
        ->setGrading({GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(2, 0)});
    // The end point alone is graded and the start keeps its place, so an offset along the edge
    // changes the length by its x: -0.5 makes 9.5 of 10, and 1 makes 11.
    b->group()->vectorByNumber(numberAt(b, GeoPoint2D(30, 0)))
        ->setGrading({GeoPoint2D(-0.5, 0), GeoPoint2D(0, 0), GeoPoint2D(1, 0)});
    use("pwalking");
    QList<double> shownA;
    QList<double> shownB;
    QorDialog::setExecHook([&](QDialog& dialog) {
        QTableWidget* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableLength"));
        for (int row = 0; row < table->rowCount(); ++row) {
            shownA << table->item(row, 3)->data(Qt::DisplayRole).value<Length>().value();
            shownB << table->item(row, 4)->data(Qt::DisplayRole).value<Length>().value();
        }
        // Row 2 is L and row 0 is S, so A's last size goes from 12 to 13 and B's first from 9.5 to
        // 9. The base row is left alone, which is why both ends are still found at their old base
        // positions below.
        table->item(2, 3)->setData(Qt::DisplayRole, QVariant::fromValue(Length(13.0)));
        table->item(0, 4)->setData(Qt::DisplayRole, QVariant::fromValue(Length(9.0)));
        dialog.accept();
        return dialog.result();
    });
    walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 0.05), true);
    ASSERT_EQ(3, shownA.size());
    double const openedA[] = {9, 10, 12};
    double const openedB[] = {9.5, 10, 11};
    double const changedA[] = {9, 10, 13};
    double const changedB[] = {9, 10, 11};
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        EXPECT_NEAR(openedA[size], shownA[size], 1e-9);
        EXPECT_NEAR(openedB[size], shownB[size], 1e-9);
        EXPECT_NEAR(changedA[size], edgeLength(piece(0), GeoPoint2D(0, 0), GeoPoint2D(10, 0), size), 1e-9);
        EXPECT_NEAR(changedB[size], edgeLength(piece(1), GeoPoint2D(20, 0), GeoPoint2D(30, 0), size), 1e-9);
    }
    EXPECT_EQ(1, stack()->count());
}

// A plain walk asks for a path's command only when its length changed by more than 1e-12
// (the piece put back, so an unchanged B asks for none).
TEST_F(PieceWalking, APlainLengthChangeCountsAboveATrillionthOfACentimetre)
{
    struct Case
    {
        int column;
        double change;
        int creates;
    } const cases[] = {
        {3, 0.5e-12, 0}, {3, 2e-12, 1}, {4, 0.5e-12, 0}, {4, 2e-12, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " change " << c.change);
        show(DocumentPatPtr(new DocumentPat));
        Testing::addSquare(*document, 0, 0, 10);
        Testing::addSquare(*document, 20, 0, 10);
        use("pwalking");
        // Starts the count at zero for this case, so that it holds the creations asked for by this
        // walk and none from the cases before.
        CommandRecorder::instance()->clear();
        QorDialog::setExecHook([&](QDialog& dialog) {
            QTableWidget* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableLength"));
            // Near 10, neighbouring doubles lie about 1.8e-15 apart, so both changes survive the
            // addition. 10 + 0.5e-12 stays under the limit of 1e-12 and 10 + 2e-12 exceeds it,
            // tried once for each column.
            table->item(0, c.column)->setData(Qt::DisplayRole, QVariant::fromValue(Length(10.0 + c.change)));
            dialog.accept();
            return dialog.result();
        });
        walk(GeoPoint2D(5, 0.05), GeoPoint2D(25, 0.05));
        EXPECT_EQ(c.creates, CommandRecorder::instance()->count(QStringLiteral("SegmentLengthCommand::create")));
        view->setCurrentTool(boost::shared_ptr<AbstractTool>());
    }
}

// Between the keys the walk moves smoothly: half way through the first step B has made half
// its first turn, and half way through the walk the dot is half way between two of A's steps.
TEST_F(PieceWalking, HalfWayBetweenTwoKeysTheWalkIsHalfWayBetweenThem)
{
    // A's bottom edge and B's right edge, 10 cm each: 101 steps, 2020 ms.
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    MonotonicClock::freeze();
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    answer(false);
    driver->click(GeoPoint2D(5, 0.05));
    driver->click(GeoPoint2D(29.95, 5));
    spin();
    ASSERT_TRUE(tool->running());
    QGraphicsEllipseItem* dot = nullptr;
    for (QGraphicsItem* item : view->scene()->items())
        if (QGraphicsEllipseItem* ellipse = qgraphicsitem_cast<QGraphicsEllipseItem*>(item))
            dot = ellipse;
    ASSERT_NE(nullptr, dot);
    // B's edge runs along (0, 1) and A's along (1, 0), a quarter turn. The sign is taken from
    // angle() itself, so the checks below hold for either sense of rotation.
    double const turn = GeoPoint2D(0, 1).angle(GeoPoint2D(1, 0));
    ASSERT_NEAR(90.0, std::fabs(turn), 1e-9);
    // The walk begins without a turn and reaches the full one at the first key, at 20 ms. After 10
    // ms half of it must show.
    MonotonicClock::advance(0.010);
    spin();
    EXPECT_NEAR(turn / 2, itemOf(1)->rotation(), 1e-6) << "half the first step";
    // The clock is now at 1.010 s. Point n of the path is reached at (n + 1) times 20 ms: point
    // 49, at 4.9 cm, at 1.000 s and point 50, at 5.0 cm, at 1.020 s. Half way between them is
    // 4.95.
    MonotonicClock::advance(1.000);
    spin();
    EXPECT_NEAR(4.95, dot->pos().x(), 1e-6) << "between A's points 49 and 50";
    EXPECT_NEAR(0.0, dot->pos().y(), 1e-9);
    EXPECT_NEAR(turn, itemOf(1)->rotation(), 1e-6);
    driver->key(Qt::Key_Space, true);
    tool->stop();
}

// A path of two parts: B turns from -170 to 175 degrees against A's straight edge, so the
// rotation keys go 170, then 185 rather than -175: the piece never turns the long way round
// between two steps. Half way between the last key of the first part and the first of the
// second the piece stands at 177.5 degrees.
TEST_F(PieceWalking, BetweenTwoStepsThePieceNeverTurnsTheLongWayRound)
{
    // A step of length 2 in the given direction. Each part of B's path is thus 2 cm long, which
    // gives 21 points at 0.1 cm.
    auto heading = [](double degrees) {
        return GeoPoint2D(2 * std::cos(degrees * M_PI / 180), 2 * std::sin(degrees * M_PI / 180));
    };
    GeoPoint2D const b0(30, 10);
    GeoPoint2D const b1 = b0 + heading(-170);
    GeoPoint2D const b2 = b1 + heading(175);
    PiecePatPtr a = Testing::addRing(*document, QStringLiteral("A"), {GeoPoint2D(0, 0), GeoPoint2D(10, 0), GeoPoint2D(10, 10), GeoPoint2D(0, 10)});
    PiecePatPtr b = Testing::addRing(*document, QStringLiteral("B"), {b0, b1, b2, GeoPoint2D(30, 14)});
    // The edge of a piece from one point to the next, as a picked object.
    auto edge = [](PiecePatPtr const& piece, GeoPoint2D const& from, GeoPoint2D const& to) {
        PatternSelection::PickedObject object;
        GabaritObject* contour = piece->group()->gabarits().first();
        std::vector<CDbPointQOR*> const& ring = contour->points();
        // Finds the edge by its two end points, in the direction of the contour. The modulo lets
        // the last point be followed by the first, so the closing edge can be found too.
        for (size_t i = 0; i < ring.size(); ++i)
            if (ring[i]->basePosition().distance(from) < 1e-9 && ring[(i + 1) % ring.size()]->basePosition().distance(to) < 1e-9)
                object.edge = int(i);
        object.piece = piece;
        object.kind = PatternSelection::ContourPicked;
        object.contour = contour;
        return object;
    };
    DocumentPatPtr const shown = document;
    view->scene()->setPickScript([&](GeoPoint2D const& at, double) {
        boost::shared_ptr<PatternSelection> picked(new PatternSelection(shown, at));
        // A ends at x = 10 and B's path lies beyond x = 26, so 20 separates the two clicks. B's
        // answer holds two objects in walking order, which makes a path of two parts.
        if (at.x() < 20) {
            picked->addObject(edge(a, GeoPoint2D(0, 0), GeoPoint2D(10, 0)));
        } else {
            picked->addObject(edge(b, b0, b1));
            picked->addObject(edge(b, b1, b2));
        }
        return boost::shared_ptr<Selection>(picked);
    });
    // Makes sure that the second part exists as an edge in the direction the script uses. If the
    // ring ran the other way, the angles expected below would mean nothing.
    ASSERT_GE(edge(b, b1, b2).edge, 0);
    MonotonicClock::freeze();
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    answer(false);
    driver->click(GeoPoint2D(5, 0));
    driver->click(b0);
    spin();
    ASSERT_TRUE(tool->running());
    // 21 steps a part, 42 in all: a key every 20 ms; the first part's last at 420 ms.
    MonotonicClock::advance(0.420);
    spin();
    EXPECT_NEAR(170.0, itemOf(1)->rotation(), 1e-6);
    MonotonicClock::advance(0.010);
    spin();
    EXPECT_NEAR(177.5, itemOf(1)->rotation(), 1e-6);
    MonotonicClock::advance(0.010);
    spin();
    EXPECT_NEAR(185.0, itemOf(1)->rotation(), 1e-6);
    driver->key(Qt::Key_Space, true);
    tool->stop();
    // The pick script refers to local variables of this test, so it is removed before they go out
    // of scope.
    view->scene()->setPickScript(DocumentScene::PickScript());
}

TEST_F(PieceWalking, OnlyALeftPressPicksPathB)
{
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    driver->click(GeoPoint2D(5, 0.05));
    // The other buttons are tried on a place where a left click does start the walk, as shown
    // below. The one remaining label shows that they did not drop path A either.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        driver->click(GeoPoint2D(25, 0.05), button);
        EXPECT_FALSE(tool->running());
        EXPECT_EQ(1, labels()) << "path A is still chosen";
    }
    answer(false);
    driver->click(GeoPoint2D(25, 0.05));
    EXPECT_TRUE(tool->running());
    driver->key(Qt::Key_Space, true);
}

// Stopping forgets Alt: without a new Alt press the next path A shows the cross and the walk
// is a plain one.
TEST_F(PieceWalking, StopForgetsThatAltWasHeld)
{
    useGradedDocument();
    Testing::addSquare(*document, 0, 0, 10);
    Testing::addSquare(*document, 20, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("pwalking");
    // The key goes straight to the tool and no release follows, so stop() is what has to clear the
    // state.
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    tool->stop();
    driver->click(GeoPoint2D(5, 0.05));
    QCursor cursor;
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::cross().shape(), cursor.shape());
    int rows = 0;
    QorDialog::setExecHook([&](QDialog& dialog) {
        rows = dialog.findChild<QTableWidget*>(QStringLiteral("tableLength"))->rowCount();
        dialog.reject();
        return dialog.result();
    });
    driver->click(GeoPoint2D(25, 0.05));
    driver->key(Qt::Key_Space, true);
    // The graded document has three sizes, so a remembered Alt would show here as three rows.
    EXPECT_EQ(1, rows) << "a plain walk";
}
