/*
 * Drives the tool named "miror" with simulated clicks and key changes, and checks the piece's
 * mirror line, the recorded command calls, the undo stack and the dialogs that open. SetUp
 * installs an exec hook that notes a dialog's fields in `shown` before the scripted answer is
 * given. A test therefore queues an answer with answerDialog, clicks, and then reads what the
 * dialog showed when it opened. Some tests open the second dialog, the viewer of a MirrorInfo,
 * directly through ShapeInfoViewer, and it passes through the same hook.
 */
#include "DartToolTesting.h"
#include "Dialog/DialogTesting.h"

#include "ToolBase.h"

#include <QorCore/QorLocale.h>
#include <Shapebase/MirrorInfo.h>
#include <Shapebase/ShapeInfoViewer.h>

#include <QCheckBox>
#include <QFrame>
#include <QMouseEvent>
#include <QLineEdit>
#include <QSettings>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// What a mirror dialog showed when it opened.
struct Shown
{
    QString title;
    bool closePieceVisible = false;
    bool closePieceChecked = false;
    // Stays -1 when the dialog has no cut distance field, so a missing field cannot pass for the
    // starting value 0 that the tests expect.
    double cutDistance = -1.0;
    bool sameValue = false;
    int height = 0;
};

// Holds the dialog snapshots and the lookups into the recorder and the piece that the tests share.
class ToolMirrorTest : public DartToolTest
{
protected:
    void SetUp() override
    {
        DartToolTest::SetUp();
        use("miror");
        // Runs in place of the modal loop. The snapshot must come before the answer, because
        // answering changes the same fields.
        QorDialog::setExecHook([this](QDialog& dialog) {
            Shown seen;
            seen.title = dialog.windowTitle();
            QCheckBox* close = dialog.findChild<QCheckBox*>(QStringLiteral("checkClosePiece"));
            // isHidden asks about the box itself; isVisible would also be false whenever the
            // dialog around it is not on the screen.
            seen.closePieceVisible = close && !close->isHidden();
            seen.closePieceChecked = close && close->isChecked();
            // The text is parsed back to a number, so the tests need not know how the locale
            // formats a length.
            if (QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("editCutDistance")))
                seen.cutDistance = QorLocale().parseLength(edit->text()).value;
            if (QCheckBox* same = dialog.findChild<QCheckBox*>(QStringLiteral("checkSameValue")))
                seen.sameValue = same->isChecked();
            seen.height = dialog.height();
            shown.append(seen);
            return DialogScript::instance()->answer(dialog);
        });
    }

    // Arguments of the newest create call. Calls of other operations recorded after it are
    // skipped; the string is empty if create was never called.
    QString lastCreate() const
    {
        // With nothing recorded i starts at -1 and the loop does not run.
        for (int i = CommandRecorder::instance()->calls().size() - 1; i >= 0; --i) {
            CommandRecorder::Call const& call = CommandRecorder::instance()->calls()[i];
            if (call.operation == QLatin1String("AddMirrorCommand::create"))
                return call.arguments;
        }
        return QString();
    }
    int calls(char const* operation) const { return CommandRecorder::instance()->count(QLatin1String(operation)); }
    CDbGroupObject* group() const { return piece()->group(); }
    // The first feature whose info is a MirrorInfo, or a null pointer if the piece has none, so a
    // test asserts on it before reading its fields.
    boost::shared_ptr<MirrorInfo const> record() const
    {
        for (PieceFeature const& feature : piece()->features())
            if (auto mirror = boost::dynamic_pointer_cast<MirrorInfo const>(feature.info))
                return mirror;
        return {};
    }

    // One entry per dialog in the order of opening. The list is not emptied within a test, so
    // expected sizes count all dialogs so far.
    QList<Shown> shown;
};

TEST_F(ToolMirrorTest, APlainClickMakesTheEdgeTheMirrorLineAndUndoRestoresNone)
{
    // The whole dump is kept as text, so the comparisons after undo and redo cover everything it
    // prints and not just the mirror line.
    QString const before = dump();
    ASSERT_TRUE(before.contains(QStringLiteral("Mirror line: none")));
    // The middle of the edge from (10, 0) to (10, 5), whose ends become the ends of the mirror
    // line.
    driver->click(GeoPoint2D(10, 2.5));
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringLiteral("cut 0 same value 0"), lastCreate());
    EXPECT_TRUE(shown.isEmpty()) << "a plain click asks nothing";
    // A plain click goes straight to create; the separate validity question belongs to the Alt
    // route, where it decides whether to open the dialog.
    EXPECT_EQ(0, calls("AddMirrorCommand::isValidClick"));
    ASSERT_TRUE(group()->hasMirrorLine());
    expectPoint(GeoPoint2D(10, 0), group()->mirrorStart(), 1e-9);
    expectPoint(GeoPoint2D(10, 5), group()->mirrorEnd(), 1e-9);
    QString const after = dump();
    EXPECT_TRUE(after.contains(QStringLiteral("Mirror line: (10.0000, 0.0000) (10.0000, 5.0000) cut 0.0000 same value no")))
        << after.toStdString();
    stack()->undo();
    EXPECT_EQ(before.toStdString(), dump().toStdString());
    stack()->redo();
    EXPECT_EQ(after.toStdString(), dump().toStdString());
}

TEST_F(ToolMirrorTest, AStraightInternalLineIsValidAndANewLineReplacesTheOld)
{
    driver->click(GeoPoint2D(10, 2.5));
    // A point on the internal line from (2, 2) to (8, 2), away from its middle. The mirror line
    // still takes the whole line.
    driver->click(GeoPoint2D(3.5, 2));
    ASSERT_EQ(2, stack()->count());
    expectPoint(GeoPoint2D(2, 2), group()->mirrorStart(), 1e-9);
    expectPoint(GeoPoint2D(8, 2), group()->mirrorEnd(), 1e-9);
    EXPECT_EQ(1, piece()->features().size()) << "one mirror line record";
    // Inside the piece, on nothing: refused, nothing pushed.
    driver->click(GeoPoint2D(5, 4));
    EXPECT_EQ(2, stack()->count());
}

TEST_F(ToolMirrorTest, AltAsksTheCutDistanceOnlyForAValidClick)
{
    // Option mode is switched by the key change, and onKeyChanged returns true when the tool takes
    // the key. The cursor shape shows which mode is on.
    ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    QCursor cursor;
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::option().shape(), cursor.shape());

    // Refused: no dialog, nothing pushed, still in option mode.
    driver->click(GeoPoint2D(5, 4), Qt::LeftButton, Qt::AltModifier);
    // The validity question comes first and its refusal ends the click, so create is not reached.
    EXPECT_EQ(1, calls("AddMirrorCommand::isValidClick"));
    EXPECT_EQ(0, calls("AddMirrorCommand::create"));
    EXPECT_TRUE(shown.isEmpty());
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::option().shape(), cursor.shape());

    // The answer has to be queued before the click, because the dialog opens and closes inside it.
    answerDialog(QStringLiteral("accept editCutDistance=0 checkSameValue=off"));
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(QStringLiteral("cut 0 same value 0"), lastCreate());
    ASSERT_EQ(1, shown.size());
    EXPECT_EQ(QStringLiteral("Mirror"), shown[0].title);
    EXPECT_FALSE(shown[0].closePieceVisible);

    // The tool's dialog starts from 0 and unchecked whatever was accepted before.
    answerDialog(QStringLiteral("accept editCutDistance=1.5 checkSameValue=on"));
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(2, shown.size());
    // Read before the answer was applied: 0 is the opening value, while the accepted 1.5 shows up
    // in the create arguments below.
    EXPECT_EQ(0.0, shown[1].cutDistance);
    EXPECT_FALSE(shown[1].sameValue);
    EXPECT_EQ(QStringLiteral("cut 1.5 same value 1"), lastCreate());
    ASSERT_EQ(2, stack()->count());
    ASSERT_TRUE(record());
    EXPECT_DOUBLE_EQ(1.5, record()->cutDistance);
    EXPECT_TRUE(record()->sameValue);
    EXPECT_TRUE(dump().contains(QStringLiteral("cut 1.5000 same value yes")));

    // Cancel creates nothing; releasing Alt returns to the plain command.
    answerDialog(QStringLiteral("reject"));
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(2, stack()->count());
    // A rejected dialog counts too, since the hook notes it before answering.
    ASSERT_EQ(3, shown.size());
    EXPECT_EQ(0.0, shown[2].cutDistance) << "not the 1.5 accepted before";
    EXPECT_FALSE(shown[2].sameValue);
    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    driver->click(GeoPoint2D(10, 2.5));
    EXPECT_EQ(3, shown.size()) << "no dialog without Alt";
    // Two accepted dialogs and this plain click make three commands; the rejected dialog added
    // none.
    EXPECT_EQ(3, stack()->count());
    EXPECT_EQ(QStringLiteral("cut 0 same value 0"), lastCreate());

    // A right or middle press does nothing; stop() leaves option mode.
    int const creates = calls("AddMirrorCommand::create");
    driver->click(GeoPoint2D(10, 2.5), Qt::RightButton);
    driver->click(GeoPoint2D(10, 2.5), Qt::MiddleButton);
    EXPECT_EQ(creates, calls("AddMirrorCommand::create"));
    tool->onKeyChanged(true, Qt::Key_Alt);
    // Alt is not released first, so the plain cursor afterwards can only come from stop().
    tool->stop();
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::ufo().shape(), cursor.shape());
}

TEST_F(ToolMirrorTest, ClosePieceStartsUncheckedAfterAnAcceptedViewerCheckedIt)
{
    MirrorInfo info;
    answerDialog(QStringLiteral("accept checkClosePiece=on"));
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, nullptr));
    // The second view is there for its opening state alone, so its answer merely closes it.
    answerDialog(QStringLiteral("reject"));
    ShapeInfoViewer::instance()->view(info, nullptr);
    ASSERT_EQ(2, shown.size());
    EXPECT_FALSE(shown[1].closePieceChecked) << "the restored state does not decide it";
}

TEST_F(ToolMirrorTest, EveryLeftPressIsAccepted)
{
    for (bool option : {false, true}) {
        SCOPED_TRACE(option ? "Alt" : "plain");
        // Needed for the Alt press on the edge, which opens the dialog.
        answerDialog(QStringLiteral("reject"));
        tool->onKeyChanged(option, Qt::Key_Alt);
        // An edge, and empty space.
        for (GeoPoint2D const& at : {GeoPoint2D(10, 2.5), GeoPoint2D(40, 40)}) {
            QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                              option ? Qt::AltModifier : Qt::NoModifier);
            // A QMouseEvent starts out accepted. Without this line the check would pass even if
            // the tool never touched the event.
            press.setAccepted(false);
            tool->mousePressEvent(view.get(), &press);
            EXPECT_TRUE(press.isAccepted()) << at.x() << ", " << at.y();
        }
        // The plain pass pushes a mirror command; dropping it lets the Alt pass start from an
        // empty stack.
        stack()->clear();
    }
    tool->stop();
}

// stop() ends like every tool's: a pivot marker shown on the tool goes with it.
TEST_F(ToolMirrorTest, StopRemovesAPivotMarker)
{
    ToolBase* mirror = dynamic_cast<ToolBase*>(tool.get());
    ASSERT_TRUE(mirror);
    // The marker is put on directly through ToolBase, as no click is needed to see that stop()
    // removes it.
    mirror->createPivot(view->scene(), GeoPoint2D(10, 2.5));
    ASSERT_TRUE(mirror->hasPivot());
    mirror->stop();
    EXPECT_FALSE(mirror->hasPivot());
}

// Both dialogs: the distance opens selected with the focus, from 0 up to 2147483647, never empty;
// the line above "Close Piece" goes with it.
TEST_F(ToolMirrorTest, TheCutDistanceTakesZeroUpAndTheSeparatorFollowsClosePiece)
{
    QList<bool> lineHidden;
    // Replaces the hook from SetUp, so `shown` stays empty here. It holds references to locals and
    // must not run after this test has returned.
    QorDialog::setExecHook([&](QDialog& dialog) {
        QLineEdit* distance = dialog.findChild<QLineEdit*>(QStringLiteral("editCutDistance"));
        EXPECT_NE(nullptr, distance);
        // An ASSERT cannot leave a lambda that returns a value, so a missing field is reported
        // above and the dialog is closed by hand.
        if (!distance)
            return int(QDialog::Rejected);
        EXPECT_EQ(distance, dialog.focusWidget());
        EXPECT_EQ(distance->text(), distance->selectedText());
        // Each pair gives a value inside the range and one just outside it, at steps as small as
        // 0.000001 at the lower end.
        expectBound(dialog, "editCutDistance", "0", "-0.01");
        expectBound(dialog, "editCutDistance", "2147483647", "2147483648");
        expectBound(dialog, "editCutDistance", "0.000001", "-0.000001");
        expectBound(dialog, "editCutDistance", "2147483646.99", "2147483647.01");
        EXPECT_FALSE(validatorAccepts(dialog, "editCutDistance", QString())) << "empty text refused";
        QFrame* line = dialog.findChild<QFrame*>(QStringLiteral("line"));
        EXPECT_NE(nullptr, line);
        lineHidden.append(line && line->isHidden());
        return int(QDialog::Rejected);
    });
    // The tool's dialog is opened first and the viewer second, which fixes the order of the two
    // entries in lineHidden.
    tool->onKeyChanged(true, Qt::Key_Alt);
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    MirrorInfo info;
    info.cutDistance = 2.0;
    ShapeInfoViewer::instance()->view(info, nullptr);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((QList<bool>{true, false}), lineHidden);
}

TEST_F(ToolMirrorTest, TheViewerShowsClosePieceUncheckedAndWritesItBack)
{
    MirrorInfo info;
    // Values unlike the starting 0 and unchecked of the tool's dialog, so it shows that the viewer
    // takes these two from the info.
    info.cutDistance = 2.0;
    info.sameValue = true;
    info.closePiece = true;
    answerDialog(QStringLiteral("accept editCutDistance=3 checkClosePiece=on checkSameValue=off"));
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, nullptr));
    ASSERT_EQ(1, shown.size());
    EXPECT_EQ(QStringLiteral("Mirror Info"), shown[0].title);
    EXPECT_TRUE(shown[0].closePieceVisible);
    EXPECT_FALSE(shown[0].closePieceChecked) << "unchecked whatever the info holds";
    EXPECT_DOUBLE_EQ(2.0, shown[0].cutDistance);
    EXPECT_TRUE(shown[0].sameValue);
    // The accepted values are written into the info that was passed in, replacing 2 by 3 and
    // turning sameValue off.
    EXPECT_DOUBLE_EQ(3.0, info.cutDistance);
    EXPECT_FALSE(info.sameValue);
    EXPECT_TRUE(info.closePiece);

    // The tool's dialog, without "Close Piece", is smaller.
    answerDialog(QStringLiteral("reject"));
    tool->onKeyChanged(true, Qt::Key_Alt);
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(2, shown.size());
    EXPECT_LT(shown[1].height, shown[0].height);

    // Cancel and a locked line leave the info alone.
    answerDialog(QStringLiteral("reject"));
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(info, nullptr));
    info.locked = true;
    answerDialog(QStringLiteral("accept editCutDistance=4"));
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(info, nullptr));
    EXPECT_DOUBLE_EQ(3.0, info.cutDistance);
    // The script cannot accept a dialog whose OK is disabled and notes a failure. It is expected
    // here, so it is counted and then cleared.
    EXPECT_EQ(1, DialogScript::instance()->failures().size()) << "OK is disabled";
    DialogScript::instance()->clear();
}

} // namespace
