// The add point to segment and segment length tools, driven through the view.
#include "Dialog/AddSegmentPointGradedDialog.h"
#include "Dialog/DialogTesting.h"
#include "Dialog/GradedSizeTable.h"
#include "ToolTesting.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/DialogScript.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <Shapeview/AddPointToSegmentCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/SegmentLengthCommand.h>
#include <TestSupport/DocumentBuilders.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>

using namespace QorSystem;
using QorSystem::Testing::ToolFixture;

namespace {

// Gives a point's place in one size, counted from 0, as its base position plus that size's delta.
// For the graded Front, the corner (10, 0) has the delta (-1, 0) in S, which gives (9, 0).
GeoPoint2D inSize(CDbPointQOR const* point, int size)
{
    GeoPoint2D base = point->basePosition();
    GeoPoint2D delta = point->delta(t_0_Based(size));
    return GeoPoint2D(base.x() + delta.x(), base.y() + delta.y());
}

// Drives both tools with clicks on a view and answers their dialogs without a user, either from
// the queue of DialogScript or through an exec hook set by the test. The helpers read the first
// piece's ring back, so a test must add a piece before it uses them.
class SegmentPointTools : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // The recorder and the script are singletons shared by all tests, so what an earlier test
        // left in them is dropped before this one starts.
        CommandRecorder::instance()->clear();
        DialogScript::instance()->clear();
        DialogScript::instance()->install();
    }

    void TearDown() override
    {
        // Several tests set a hook that captures their local variables by reference. It has to go
        // before the next test, or a later dialog would write to variables that no longer exist.
        QorDialog::setExecHook(QorDialog::ExecHook());
        DialogScript::instance()->clear();
        ToolFixture::TearDown();
    }

    // The graded Front of the test support (S, M base, L) in place of the empty document.
    void useGradedFront()
    {
        // The view is built on the new document and the driver on the new view, so the three are
        // replaced in this order. Tests call this before use(), so that the tool is set on the
        // view that receives the clicks.
        document = Testing::gradedDocument();
        Testing::addFront(*document);
        view.reset(new DocumentView(document));
        view->resize(800, 600);
        view->setScale(10.0);
        view->centerOn(0.0, 0.0);
        driver.reset(new ViewDriver(*view));
    }

    // Queues the answer for one dialog. Dialogs take answers in the order they open, so the answer
    // for a table comes before those for the dialogs opened from inside it. With no fields, the
    // dialog is closed with the values it opened with.
    void answer(bool accept, QList<DialogScript::Field> const& fields = {})
    {
        DialogScript::instance()->enqueue(DialogScript::Answer{accept, fields});
    }

    // Titles pile up over successive clicks until the script is cleared, so a count taken here
    // covers everything since the last clear().
    QStringList opened() const { return DialogScript::instance()->answeredTitles(); }

    CDbGroupObject* group() const { return document->pieces().first()->group(); }
    // The vector is a fresh copy of the pointers at the time of the call; after a push, an undo or
    // a redo, call it again to see the ring as it then is.
    std::vector<CDbPointQOR*> ring() const { return group()->getFirstGabarit()->points(); }

    // The ring point at `at`, or null.
    CDbPointQOR* pointAt(GeoPoint2D const& at) const
    {
        // Compares base positions, so a graded point is looked up by where it lies in the base
        // size, whatever its deltas are.
        for (CDbPointQOR* point : ring())
            if (point->basePosition().distance(at) < 1e-9)
                return point;
        return nullptr;
    }

    // The ring point after the one at `at`.
    CDbPointQOR* afterPointAt(GeoPoint2D const& at) const
    {
        std::vector<CDbPointQOR*> points = ring();
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i]->basePosition().distance(at) < 1e-9)
                return points[(i + 1) % points.size()];
        return nullptr;
    }
};

} // namespace

TEST_F(SegmentPointTools, APointAddedAtATypedDistanceIsUndoneAndRedone)
{
    Testing::addSquare(*document, 0, 0, 10);
    use("spoint");
    QString shownLength, shownDistance;
    // The hook runs in place of the dialog's own loop while the click is still being handled. The
    // labels are copied out because the dialog can't be relied on once the click returns.
    QorDialog::setExecHook([&](QDialog& dialog) {
        shownLength = dialog.findChild<QLabel*>(QStringLiteral("labelLength"))->text();
        QLineEdit* distance = dialog.findChild<QLineEdit*>(QStringLiteral("editDistance"));
        shownDistance = distance->text();
        // The whole text is selected when the dialog opens, so typing replaces the 0.00 instead of
        // adding to it.
        EXPECT_EQ(distance->text(), distance->selectedText());
        Testing::typeInto(dialog, "editDistance", QStringLiteral("3"));
        dialog.accept();
        return dialog.result();
    });
    size_t before = ring().size();
    // The click lies 4 cm along the edge and 0.05 off it. Only the typed 3 may decide where the
    // point goes; the click merely picks the segment.
    driver->click(GeoPoint2D(4, 0.05));
    EXPECT_EQ(QStringLiteral("10.00 cm"), shownLength);
    EXPECT_EQ(QStringLiteral("0.00 cm"), shownDistance);
    ASSERT_EQ(1, stack()->count());
    EXPECT_NE(nullptr, dynamic_cast<AddPointToSegmentCommand const*>(stack()->command(0)));
    ASSERT_EQ(before + 1, ring().size());
    // The new point lies on the bottom edge, 3 cm from the edge's start.
    CDbPointQOR* added = group()->vectors().last();
    EXPECT_NEAR(0.0, added->position().y(), 1e-9);
    // Both ends are allowed as the start, since the test doesn't depend on the ring's direction: 3
    // cm from (0, 0) is x = 3, and 3 cm from (10, 0) is x = 7.
    EXPECT_TRUE(std::fabs(added->position().x() - 3.0) < 1e-9 || std::fabs(added->position().x() - 7.0) < 1e-9);
    stack()->undo();
    EXPECT_EQ(before, ring().size());
    stack()->redo();
    EXPECT_EQ(before + 1, ring().size());
}

TEST_F(SegmentPointTools, ACancelOrADistanceOffTheSegmentOrAClickBesideItPushesNothing)
{
    Testing::addSquare(*document, 0, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("spoint");
    struct Case
    {
        char const* name;
        GeoPoint2D at;
        // Whether the click should open the dialog at all; an answer is queued only when it
        // should, so none is left over for the next case.
        bool dialog;
        bool accept;
        char const* distance;
    } const cases[] = {
        {"cancelled", GeoPoint2D(4, 0.05), true, false, "3"},
        {"past the end", GeoPoint2D(4, 0.05), true, true, "12"},
        {"at the start", GeoPoint2D(4, 0.05), true, true, "0"},
        {"before the start", GeoPoint2D(4, 0.05), true, true, "-2"},
        {"inside the piece", GeoPoint2D(5, 5), false, true, "3"},
        {"on nothing", GeoPoint2D(30, 30), false, true, "3"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing for each case makes the count of opened dialogs below 0 or 1 for this click
        // alone.
        DialogScript::instance()->clear();
        if (c.dialog)
            answer(c.accept, {{QStringLiteral("editDistance"), QString::fromLatin1(c.distance)}});
        driver->click(c.at);
        EXPECT_EQ(0, stack()->count());
        EXPECT_EQ(c.dialog ? 1 : 0, opened().size());
    }
    // The last case opens no dialog and the script was cleared before it, so the list of titles is
    // still empty here. A case with a dialog placed last in the table would break the check after
    // these clicks.
    driver->click(GeoPoint2D(4, 0.05), Qt::RightButton);
    driver->click(GeoPoint2D(4, 0.05), Qt::MiddleButton);
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty());
}

TEST_F(SegmentPointTools, WithAltEachSizeGetsItsOwnDistance)
{
    useGradedFront();
    boost::shared_ptr<AbstractTool> tool = use("spoint");
    QCursor cursor;
    driver->key(Qt::Key_Alt, true);
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::option().shape(), cursor.shape());

    int rows = 0;
    bool baseReadOnly = false;
    QorDialog::setExecHook([&](QDialog& dialog) {
        QTableWidget* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
        rows = table->rowCount();
        // Row 1 is the base size M; its Difference and Step cells, columns 5 and 6, must not be
        // editable, while its Distance in column 4 is filled in below.
        baseReadOnly = !(table->item(1, 5)->flags() & Qt::ItemIsEditable) && !(table->item(1, 6)->flags() & Qt::ItemIsEditable);
        QList<DialogScript::Field> fields = {{QStringLiteral("tableLengths[0,4]"), QStringLiteral("1")},
                                             {QStringLiteral("tableLengths[1,4]"), QStringLiteral("2")},
                                             {QStringLiteral("tableLengths[2,4]"), QStringLiteral("3")}};
        QString error;
        // This hook stands in for the queued answers, so it fills the cells itself and reports a
        // field that can't be filled through error.
        EXPECT_TRUE(DialogScript::fill(dialog, fields, &error)) << error.toStdString();
        dialog.accept();
        return dialog.result();
    });
    // The right edge runs from (10, 0) to (10, 5) at the base, 4 cm long in S and 6 in L.
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(3, rows);
    EXPECT_TRUE(baseReadOnly);
    ASSERT_EQ(1, stack()->count());
    // The edge starts at (10, 0), so the added point must directly follow that corner. Had nothing
    // been inserted, this would return the corner (10, 5) and the positions below would not match.
    CDbPointQOR* added = afterPointAt(GeoPoint2D(10, 0));
    ASSERT_NE(nullptr, added);
    // The edge stands at x = 9 in S, 10 in M and 11 in L and starts at y = 0 in each, so distances
    // of 1, 2 and 3 give these points.
    const GeoPoint2D expected[] = {GeoPoint2D(9, 1), GeoPoint2D(10, 2), GeoPoint2D(11, 3)};
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        EXPECT_NEAR(expected[size].x(), inSize(added, size).x(), 1e-9);
        EXPECT_NEAR(expected[size].y(), inSize(added, size).y(), 1e-9);
    }
    // A cancelled table pushes nothing.
    QorDialog::setExecHook([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // The edge is now split at (10, 2), and this click falls on the part from there to (10, 5), so
    // a segment is still under it.
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(1, stack()->count());
    driver->key(Qt::Key_Alt, false);
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape());
}

TEST_F(SegmentPointTools, AnAltClickWithoutSizesOrOnALockedPieceOpensNoDialog)
{
    PiecePatPtr square = Testing::addSquare(*document, 0, 0, 10);
    use("spoint");
    driver->key(Qt::Key_Alt, true);
    // The piece isn't locked yet, so it is the lack of sizes alone that keeps the table shut. Alt
    // is released before the locked click, which then tests the lock alone with the plain dialog.
    driver->click(GeoPoint2D(4, 0.05), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    square->group()->setLockGroup(true);
    driver->click(GeoPoint2D(4, 0.05));
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(SegmentPointTools, TheSegmentGetsTheLengthAskedAndUndoRestoresIt)
{
    Testing::addSquare(*document, 0, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("slength");
    struct Case
    {
        char const* name;
        // The fields typed into the dialog before OK. An empty list accepts it as it opened, which
        // must not count as a change.
        QList<DialogScript::Field> fields;
        double length; // 0: nothing pushed
    } const cases[] = {
        {"new length", {{"editNewLength", "15"}}, 15},
        {"measure to add", {{"editAddMesure", "-4"}}, 6},
        {"percentage", {{"editPercentage", "50"}}, 5},
        {"a new length of 0", {{"editNewLength", "0"}}, 0},
        {"a measure that collapses it", {{"editAddMesure", "-10"}}, 0},
        {"a measure that would flip it", {{"editAddMesure", "-14"}}, 0},
        {"0 %", {{"editPercentage", "0"}}, 0},
        {"unchanged", {}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        answer(true, c.fields);
        // Beside the bottom edge: the points-only snap takes it onto the edge.
        driver->click(GeoPoint2D(4, 0.05));
        EXPECT_EQ(QStringList{QStringLiteral("Segment Length")}, opened());
        DialogScript::instance()->clear();
        // On the 10 cm edge, -4 gives 6 and 50 % gives 5. Adding -10 gives 0 and -14 gives -4, and
        // neither of those lengths may reach the stack.
        ASSERT_EQ(c.length > 0 ? 1 : 0, stack()->count());
        if (c.length == 0)
            continue;
        std::vector<CDbPointQOR*> points = ring();
        double bottom = 0.0;
        for (size_t i = 0; i < points.size(); ++i) {
            GeoPoint2D a = points[i]->position();
            GeoPoint2D b = points[(i + 1) % points.size()]->position();
            // The bottom edge is recognised by both its ends lying at y = 0, so the search needs
            // neither a known index nor a known direction.
            if (std::fabs(a.y()) < 1e-9 && std::fabs(b.y()) < 1e-9)
                bottom = a.distance(b);
        }
        EXPECT_NEAR(c.length, bottom, 1e-9);
        stack()->undo();
        // Compared without a tolerance: the undo has to bring back the exact old positions.
        EXPECT_EQ(10.0, ring()[0]->position().distance(ring()[1]->position()));
        // After the undo the command is still on the stack, ready to be redone. Clearing it lets
        // the next case count from 0 again.
        stack()->clear();
    }
}

TEST_F(SegmentPointTools, ACancelledLengthDialogChangesNothing)
{
    Testing::addSquare(*document, 0, 0, 10);
    use("slength");
    // The new length is filled in before the cancel, so the test shows that a typed value is
    // dropped, not just that an untouched dialog does nothing.
    answer(false, {{"editNewLength", "15"}});
    driver->click(GeoPoint2D(4, 0.05));
    EXPECT_EQ(QStringList{QStringLiteral("Segment Length")}, opened());
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(10.0, ring()[0]->position().distance(ring()[1]->position()));
}

TEST_F(SegmentPointTools, TheLengthToolActsOnSegmentsOnly)
{
    PiecePatPtr square = Testing::addSquare(*document, 0, 0, 10);
    use("slength");
    driver->click(GeoPoint2D(5, 5));   // inside the piece
    driver->click(GeoPoint2D(0, 0));   // a corner: a point, no segment
    driver->click(GeoPoint2D(30, 30)); // nothing
    driver->click(GeoPoint2D(4, 0.05), Qt::RightButton);
    driver->click(GeoPoint2D(4, 0.05), Qt::MiddleButton);
    EXPECT_TRUE(opened().isEmpty());

    square->group()->setLockGroup(true);
    bool okEnabled = true;
    // On a locked piece this tool still opens its dialog, unlike the add point tool, but with OK
    // disabled. The hook calls accept() directly, past the disabled button, and even then no
    // command may be pushed.
    QorDialog::setExecHook([&](QDialog& dialog) {
        okEnabled = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
        dialog.accept();
        return dialog.result();
    });
    driver->click(GeoPoint2D(4, 0.05));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(0, stack()->count());
}

TEST_F(SegmentPointTools, WithAltTheLengthsChangeSizeBySize)
{
    useGradedFront();
    use("slength");
    driver->key(Qt::Key_Alt, true);
    // S alone gets 1 cm more; then the base row 2 cm more, which every size takes.
    answer(true, {{QStringLiteral("tableLengths.double"), QStringLiteral("0,3")},
                  {QStringLiteral("tableLengths.double"), QStringLiteral("1,3")}});
    // These two answer the dialogs that the double clicks open from inside the table, in the same
    // order: 1 for S in row 0, then 2 for the base in row 1.
    answer(true, {{QStringLiteral("editAddMesure"), QStringLiteral("1")}});
    answer(true, {{QStringLiteral("editAddMesure"), QStringLiteral("2")}});
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ((QStringList{QStringLiteral("Graded Segment Lengths"), QStringLiteral("Segment Length"),
                           QStringLiteral("Segment Length")}),
              opened());
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty()) << DialogScript::instance()->failures().join("; ").toStdString();
    ASSERT_EQ(1, stack()->count());
    CDbPointQOR* start = pointAt(GeoPoint2D(10, 0));
    ASSERT_NE(nullptr, start);
    CDbPointQOR* end = afterPointAt(GeoPoint2D(10, 0));
    // S takes both its own 1 cm and the 2 cm of the base, 4 + 1 + 2 = 7; M and L take only the 2
    // cm and become 7 and 8.
    const double expected[] = {4 + 1 + 2, 5 + 2, 6 + 2};
    for (int size = 0; size < 3; ++size)
        EXPECT_NEAR(expected[size], inSize(start, size).distance(inSize(end, size)), 1e-9) << size;
    stack()->undo();
    // The end is looked up again in the ring as it stands after the undo.
    end = afterPointAt(GeoPoint2D(10, 0));
    EXPECT_NEAR(4.0, inSize(start, 0).distance(inSize(end, 0)), 1e-9);

    // Cancelled: nothing pushed.
    answer(false);
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(1, stack()->count());
    // The index is what shows that nothing was pushed. A push would discard the undone command and
    // take its place, leaving the count at 1 but moving the index to 1.
    EXPECT_EQ(0, stack()->index());
}

TEST_F(SegmentPointTools, ASizeTableCancelledOrLeftAsItWasPushesNothing)
{
    useGradedFront();
    use("slength");
    driver->key(Qt::Key_Alt, true);
    // S gets 1 cm more inside the table, then the table is cancelled.
    answer(false, {{QStringLiteral("tableLengths.double"), QStringLiteral("0,3")}});
    // The inner dialog is accepted, so S has its extra centimetre in the table by the time the
    // table is cancelled; the change must stay there and not reach the piece.
    answer(true, {{QStringLiteral("editAddMesure"), QStringLiteral("1")}});
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ((QStringList{QStringLiteral("Graded Segment Lengths"), QStringLiteral("Segment Length")}), opened());
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty()) << DialogScript::instance()->failures().join("; ").toStdString();
    EXPECT_EQ(0, stack()->count());
    CDbPointQOR* start = pointAt(GeoPoint2D(10, 0));
    ASSERT_NE(nullptr, start);
    CDbPointQOR* end = afterPointAt(GeoPoint2D(10, 0));
    const double unchanged[] = {4, 5, 6};
    for (int size = 0; size < 3; ++size)
        EXPECT_NEAR(unchanged[size], inSize(start, size).distance(inSize(end, size)), 1e-9) << size;

    // Accepted without a change: no command either.
    answer(true);
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    // The script isn't cleared between the two clicks: two titles from the first and one table
    // from the second make 3.
    EXPECT_EQ(3, opened().size());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(SegmentPointTools, AnAltLengthClickWithoutSizesOpensNoTable)
{
    Testing::addSquare(*document, 0, 0, 10);
    use("slength");
    driver->key(Qt::Key_Alt, true);
    // The square has no sizes to list, so the click must open neither the table nor the plain
    // dialog in its place.
    driver->click(GeoPoint2D(4, 0.05), Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(SegmentPointTools, AltSetsTheOptionModeAndStopClearsIt)
{
    for (char const* id : {"spoint", "slength"}) {
        SCOPED_TRACE(id);
        boost::shared_ptr<AbstractTool> tool = use(id);
        QCursor cursor;
        tool->activeCursor(cursor);
        EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape());
        // The return value tells whether the tool took the key: false for Shift, which also leaves
        // the cursor alone, and true for Alt.
        EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
        tool->activeCursor(cursor);
        EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape()) << "only Alt";
        EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
        tool->activeCursor(cursor);
        EXPECT_EQ(QorCursor::option().shape(), cursor.shape());
        // The tool is stopped while Alt is still down. The option mode must end without waiting
        // for the release, and the late release is still taken afterwards.
        tool->stop();
        tool->activeCursor(cursor);
        EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape()) << "stop clears the option mode";
        EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    }
}

TEST_F(SegmentPointTools, TheDistanceFieldOpensFocusedWithinTheLengthBoundsAndEveryLeftPressIsAccepted)
{
    Testing::addSquare(*document, 0, 0, 10);
    boost::shared_ptr<AbstractTool> tool = use("spoint");
    // This local counter hides the fixture's opened() inside the test.
    int opened = 0;
    QorDialog::setExecHook([&](QDialog& dialog) {
        ++opened;
        QLineEdit* distance = dialog.findChild<QLineEdit*>(QStringLiteral("editDistance"));
        EXPECT_EQ(distance, dialog.focusWidget());
        // The field is bounded by the range of a signed 32-bit integer, not by the 10 cm of the
        // edge, so a distance such as 12 can be typed; the cases above show that it then pushes
        // nothing.
        Testing::expectBound(dialog, "editDistance", "2147483647", "2147483647.01");
        Testing::expectBound(dialog, "editDistance", "-2147483648", "-2147483648.01");
        EXPECT_FALSE(Testing::validatorAccepts(dialog, "editDistance", QString())) << "empty text refused";
        dialog.reject();
        return dialog.result();
    });
    // On the segment (a dialog, cancelled) and on nothing: both accepted.
    for (GeoPoint2D const& at : {GeoPoint2D(4, 0.05), GeoPoint2D(30, 30)}) {
        SCOPED_TRACE(testing::Message() << "at " << at.x() << ", " << at.y());
        EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, at, Qt::LeftButton));
    }
    // The press on nothing opened no dialog, yet it was accepted like the one on the segment.
    EXPECT_EQ(1, opened);
    EXPECT_EQ(0, stack()->count());
}

// With Alt held the graded table opens for the left button only.
TEST_F(SegmentPointTools, WithAltARightOrMiddlePressOpensNoTable)
{
    useGradedFront();
    boost::shared_ptr<AbstractTool> tool = use("spoint");
    int opened = 0;
    QorDialog::setExecHook([&opened](QDialog& dialog) {
        ++opened;
        dialog.reject();
        return dialog.result();
    });
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(10.05, 2.5)), button, button,
                          Qt::AltModifier);
        // A Qt event starts out accepted, so the flag is lowered first; otherwise a press the tool
        // leaves alone would look as if it had been taken.
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_FALSE(press.isAccepted());
        EXPECT_EQ(0, opened);
    }
    // The same spot with the left button does open the table, which shows that the presses above
    // were on a segment and were turned down for their button.
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(1, opened);
    EXPECT_EQ(0, stack()->count());
}

// The graded table opens with the segment's length in each size, from the first to the last,
// and 0 in every Distance, Difference and Step cell: OK at once asks for 0 in every size.
TEST_F(SegmentPointTools, TheGradedTableOpensAtZeroWithEachSizesLength)
{
    useGradedFront();
    boost::shared_ptr<AbstractTool> tool = use("spoint");
    std::vector<std::vector<double>> columns;
    QListEx<double> distances;
    QorDialog::setExecHook([&](QDialog& dialog) {
        QTableWidget const* table = dialog.findChild<QTableWidget*>(QStringLiteral("tableLengths"));
        // Column 3 holds the lengths and 4 to 6 the Distance, Difference and Step, so columns[c]
        // below is table column c + 3, with one value per size from S to L.
        for (int column = 3; column <= 6; ++column) {
            columns.emplace_back();
            for (int row = 0; row < table->rowCount(); ++row)
                columns.back().push_back(G_GetValue(table, row, column));
        }
        // The cast to a reference throws if another kind of dialog opens, so the test can't go on
        // with the wrong one.
        distances = dynamic_cast<AddSegmentPointGradedDialog&>(dialog).inputDistances();
        dialog.reject();
        return dialog.result();
    });
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    // The right edge: 4 cm in S, 5 in M (the base), 6 in L.
    driver->click(GeoPoint2D(10.05, 2.5), Qt::LeftButton, Qt::AltModifier);
    // This also catches a table that never opened, which would leave columns empty and make the
    // indexing below invalid.
    ASSERT_EQ(4u, columns.size());
    EXPECT_EQ((std::vector<double>{4, 5, 6}), columns[0]);
    for (size_t c = 1; c < columns.size(); ++c)
        EXPECT_EQ((std::vector<double>{0, 0, 0}), columns[c]) << "column " << c + 3;
    EXPECT_EQ((QListEx<double>{0, 0, 0}), distances);
}
