/*
 * Drives the dart tool, which builds three kinds of dart, with clicks, moves and key changes. One
 * press on an internal line or on a line ending at the contour opens the dialog for an internal or
 * external dart, while a press on an edge starts a contour dart that still needs a second mouth
 * and an apex. Alt while idle selects an express mode that builds a contour dart in one click. The
 * tests follow this state through the cursor and the recorded checks, and judge a finished dart by
 * its points, its feature record and undo. The last ones exercise the record viewers apart from
 * the tool.
 */
#include "DartToolTesting.h"

#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/ContourDartInfoEx.h>
#include <Shapebase/ExternalDartInfoEx.h>
#include <Shapebase/InternalDartInfoEx.h>
#include <Shapebase/ShapeInfoViewer.h>

#include <QJsonDocument>
#include <QMouseEvent>
#include <QJsonObject>
#include <QJsonArray>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The piece has a straight edge at x = 10 from y = 0 to 5, where the contour darts are placed. No
// command has been pushed yet, so stack counts here are absolute: 1 means one dart.
class ToolDartTest : public DartToolTest
{
protected:
    void SetUp() override
    {
        DartToolTest::SetUp();
        use("dart");
    }

    int calls(char const* operation) const { return CommandRecorder::instance()->count(QLatin1String(operation)); }

    // Takes the dart count from the document's JSON report, as an outside reader would get it.
    // Only the first piece is read; a missing key or an empty list ends as 0, not as an error.
    int summaryDarts() const
    {
        QJsonObject root = QJsonDocument::fromJson(DocumentReport::summaryJson(*document)).object();
        return root.value(QStringLiteral("pieces")).toArray().first().toObject().value(QStringLiteral("darts")).toInt();
    }
};

TEST_F(ToolDartTest, ThreeClicksOpenTheContourDartInTheRingAndUndoRestoresTheDocument)
{
    QString const before = dump();
    size_t const ringBefore = ring()->points().size();
    clickContourDart(QStringLiteral("accept editPunchDist=1 buttonNotch2=on buttonPunchPivot=on"));
    ASSERT_EQ(1, stack()->count());
    ASSERT_TRUE(dart());

    // The ring runs (10, 0), mouth 1, apex, mouth 2, (10, 5).
    std::vector<CDbPointQOR*> const& points = ring()->points();
    ASSERT_EQ(ringBefore + 3, points.size());
    EXPECT_EQ(dart()->mouth1(), points[3]);
    EXPECT_EQ(dart()->apex(), points[4]);
    EXPECT_EQ(dart()->mouth2(), points[5]);
    expectPoint(GeoPoint2D(10, 1.5), dart()->mouth1()->position());
    expectPoint(GeoPoint2D(7, 2.5), dart()->apex()->position());
    expectPoint(GeoPoint2D(10, 3.5), dart()->mouth2()->position());

    // Graded from the edge's ends: the builder grades linearly, so a point on the edge takes
    // the offsets of its own position and the apex those of the mouth's middle.
    for (int size = 0; size < 3; ++size) {
        expectPoint(deltaOf(10, dart()->mouth1()->y(), size), dart()->mouth1()->delta(t_0_Based(size)), 1e-9);
        expectPoint(deltaOf(10, 2.5, size), dart()->apex()->delta(t_0_Based(size)), 0.02);
    }

    // Notch 2 on the apex, the pivot hole 1 cm beyond it.
    EXPECT_EQ(PointFeature::SingleNotch, dart()->apex()->featureCode());
    QList<CDbPointQOR*> holes = piece()->group()->punchHoles();
    ASSERT_EQ(2, holes.size());
    expectPoint(GeoPoint2D(6, 2.5), holes.last()->position());

    ASSERT_EQ(1, piece()->features().size());
    auto record = boost::dynamic_pointer_cast<ContourDartInfoEx const>(piece()->features().first().info);
    ASSERT_TRUE(record);
    // The dialog answer gives no width or length, so both come from the clicks: 3.5 − 1.5 = 2 and
    // 10 − 7 = 3. Each is a distance between points that were clicked on view pixels, hence the
    // allowance of two pixels.
    EXPECT_NEAR(2.0, record->info.width, 2 * kPixel);
    EXPECT_NEAR(3.0, record->info.length, 2 * kPixel);
    EXPECT_EQ(0x2001, record->info.notchesAndPunchHoles);
    EXPECT_EQ(1, summaryDarts());
    EXPECT_TRUE(dump().contains(QStringLiteral("contour dart width 2.0000")));

    QString const after = dump();
    // Comparing whole dumps catches leftovers that checks of single values would miss, in both
    // directions. As std::string a mismatch prints readable text.
    stack()->undo();
    EXPECT_EQ(before.toStdString(), dump().toStdString());
    stack()->redo();
    EXPECT_EQ(after.toStdString(), dump().toStdString());
}

TEST_F(ToolDartTest, AClickOffTheRoadForgetsTheClicksWithoutStopping)
{
    driver->click(GeoPoint2D(10, 1.5));
    EXPECT_EQ(QorCursor::cross().shape(), view->lastCursor().shape());
    // Neither a right or middle press nor a move changes the state.
    int const checks = calls("DevelopContourDartCommand::validateClick");
    // Both presses land on the spot where the left click below drops the dart, so a missing button
    // test would be noticed.
    driver->click(GeoPoint2D(3, 0), Qt::RightButton);
    driver->click(GeoPoint2D(3, 0), Qt::MiddleButton);
    driver->move(GeoPoint2D(4, 4));
    EXPECT_EQ(checks, calls("DevelopContourDartCommand::validateClick"));
    QCursor cursor;
    tool->activeCursor(cursor);
    EXPECT_EQ(QorCursor::cross().shape(), cursor.shape());
    // The first mouth lies on the edge x = 10 and this point on the edge y = 0. A mouth cannot
    // span two edges, so the clicks are dropped and the tool is idle again.
    driver->click(GeoPoint2D(3, 0)); // another edge
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    EXPECT_EQ(0, stack()->count());
    // A fresh dart: the old first click is gone.
    clickContourDart(QStringLiteral("accept"));
    EXPECT_EQ(1, stack()->count());
    expectPoint(GeoPoint2D(10, 1.5), dart()->mouth1()->position());
}

// Between the clicks of a dart or pleat under way only the left button counts.
TEST_F(ToolDartTest, ARightOrMiddlePressInTheSecondAndThirdClickChangesNothing)
{
    expectOnlyTheLeftButtonBetweenClicks(GeoPoint2D(10, 1.5), GeoPoint2D(10, 3.5), GeoPoint2D(7, 2.5),
                                         "DevelopContourDartCommand::validateClick");
}

TEST_F(ToolDartTest, AMoveHintsEverySnapKindAndChangesNoState)
{
    expectAMoveHintsEverySnapKind();
    EXPECT_EQ(0, calls("DevelopContourDartCommand::validateClick"));
}

TEST_F(ToolDartTest, ChecksRunInTheirOrder)
{
    struct Case
    {
        char const* name;
        GeoPoint2D at;
        int internal, external, contour;
        char const* title;
    };
    // The tool asks for an internal dart first, then an external one, then a contour dart, and
    // stops at the first that accepts. On the internal line that leaves the later counts at 0; on
    // the bare edge each of the three is asked once.
    const Case cases[] = {
        {"an internal line asks nothing else", {3.5, 2}, 1, 0, 0, "Internal Dart Characteristics"},
        {"an edge reaches the contour check", {10, 1.5}, 1, 1, 1, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRecorder::instance()->clear();
        tool->stop();
        int const answered = DialogScript::instance()->answeredTitles().size();
        driver->click(c.at);
        EXPECT_EQ(c.internal, calls("DevelopInternalDartCommand::isValidClick"));
        EXPECT_EQ(c.external, calls("DevelopExternalDartCommand::isValidClick"));
        EXPECT_EQ(c.contour, calls("DevelopContourDartCommand::validateClick"));
        if (c.title) {
            EXPECT_EQ(QString::fromLatin1(c.title), DialogScript::instance()->answeredTitles().value(answered));
        }
    }
    // States 1 and 2 ask neither of the other checks, even on an internal line.
    CommandRecorder::instance()->clear();
    // The last case left a first mouth at (10, 1.5) and no stop followed, so this click is the
    // second of a dart.
    driver->click(GeoPoint2D(3.5, 2));
    EXPECT_EQ(0, calls("DevelopInternalDartCommand::isValidClick"));
    EXPECT_EQ(1, calls("DevelopContourDartCommand::validateClick"));
}

TEST_F(ToolDartTest, AltSelectsExpressModeOnlyWhenIdleAndExpressClearsIt)
{
    driver->click(GeoPoint2D(10, 1.5));
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt)) << "state 1";
    tool->stop();
    CommandRecorder::instance()->clear();
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));

    // Refused express click: nothing opens, the flag is cleared.
    driver->click(GeoPoint2D(7, 3.2), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(0, calls("DevelopContourDartCommand::validateClick"));
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());

    // Alt has to be given again, because the refused click has already ended express mode.
    ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    answerDialog(QStringLiteral("accept"));
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(1, stack()->count());
    // A fifth of the 5 cm edge wide, twice that long, along the inward normal.
    expectPoint(GeoPoint2D(10, 2.0), dart()->mouth1()->position());
    // The width 5 / 5 = 1 puts the mouths at 2.5 ± 0.5, and the length 2 × 1 = 2 puts the apex at
    // 10 − 2 = 8.
    expectPoint(GeoPoint2D(8, 2.5), dart()->apex()->position());
    expectPoint(GeoPoint2D(10, 3.0), dart()->mouth2()->position());
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape()) << "the flag is clear after express";
}

// Only Alt changes the mode, and only while idle: pressed sets it, released clears it; another
// key, or Alt in the second or third click, answers false and leaves the cursor as it was.
TEST_F(ToolDartTest, OnlyAltWhileIdleChangesTheMode)
{
    // The cursor stands for the state: ufo is idle, option is express mode, cross waits for the
    // second mouth and target for the apex. modeBefore sets express mode ahead of the clicks,
    // whose number tells how far a dart has got.
    const struct
    {
        char const* name;
        int clicks;
        bool modeBefore, pressed;
        unsigned key;
        bool answer;
        Qt::CursorShape cursor;
    } cases[] = {
        {"Alt pressed while idle", 0, false, true, Qt::Key_Alt, true, QorCursor::option().shape()},
        {"Alt released while idle", 0, true, false, Qt::Key_Alt, true, QorCursor::ufo().shape()},
        {"Shift pressed while idle", 0, false, true, Qt::Key_Shift, false, QorCursor::ufo().shape()},
        {"Shift released in express mode", 0, true, false, Qt::Key_Shift, false, QorCursor::option().shape()},
        {"Alt pressed in the first click", 1, false, true, Qt::Key_Alt, false, QorCursor::cross().shape()},
        {"Alt pressed in the second click", 2, false, true, Qt::Key_Alt, false, QorCursor::target().shape()},
    };
    const GeoPoint2D clicks[] = {GeoPoint2D(10, 1.5), GeoPoint2D(10, 3.5)};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets both the clicks and the express flag. The Shift row in express mode leaves the
        // flag on, and the click of the row after it would otherwise be taken as an express click.
        tool->stop();
        if (c.modeBefore) {
            ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
        }
        for (int i = 0; i < c.clicks; ++i)
            driver->click(clicks[i]);
        EXPECT_EQ(c.answer, tool->onKeyChanged(c.pressed, c.key));
        EXPECT_EQ(c.cursor, cursorOf(*tool));
    }
    // Alt pressed in the second click is not kept: back to idle the cursor is ufo.
    tool->stop();
    driver->click(clicks[0]);
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt));
    driver->click(GeoPoint2D(3, 0)); // another edge: validateClick answers 0
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    EXPECT_EQ(0, stack()->count());
}

// In express mode a right or middle press asks no check, opens nothing and keeps the mode.
TEST_F(ToolDartTest, AnotherButtonInExpressModeKeepsTheMode)
{
    ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        driver->click(GeoPoint2D(10, 2.5), button, Qt::AltModifier);
        EXPECT_EQ(0, calls("DevelopContourDartCommand::isValidForExpressMode"));
        EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool));
    }
    EXPECT_TRUE(DialogScript::instance()->answeredTitles().isEmpty());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolDartTest, ANullCreateOrCancelPushesNothingAndTheSameDataReachesCreate)
{
    // Makes the next create answer null, as when the command cannot be built; the tool must then
    // push nothing.
    CommandRecorder::instance()->refuseNext(QStringLiteral("DevelopContourDartCommand::create"));
    clickContourDart(QStringLiteral("accept"));
    EXPECT_EQ(0, stack()->count());
    QList<CommandRecorder::Call> const calls = CommandRecorder::instance()->calls();
    ASSERT_GE(calls.size(), 2);
    QString const checked = calls[calls.size() - 2].arguments;
    ASSERT_TRUE(checked.startsWith(QLatin1String("state 3 data 0x"))) << checked.toStdString();
    // The last check logged "state 3 data 0x…". Cutting its first two words leaves "data 0x…", and
    // with "clicks 3 " in front it must equal create's arguments, so both calls got the same data
    // address.
    EXPECT_EQ(QStringLiteral("clicks 3 ") + checked.section(QLatin1Char(' '), 2), calls.last().arguments)
        << "create receives the data the checks filled";
    clickContourDart(QStringLiteral("reject"));
    EXPECT_EQ(0, stack()->count());
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
}

TEST_F(ToolDartTest, AnInternalDartTurnsTheLineIntoItsFigure)
{
    answerDialog(QStringLiteral("accept editWidth=1 buttonPunchCenter2=on"));
    driver->click(GeoPoint2D(4, 2));
    ASSERT_EQ(1, stack()->count());
    CDbGroupObject* group = piece()->group();
    CDbInternalDart* dart = group->grPremiereDart();
    ASSERT_TRUE(dart);
    // Lengths A and B from the click to the line's ends.
    expectPoint(GeoPoint2D(2, 2), dart->dartGetVector(2, 6)->position());
    expectPoint(GeoPoint2D(8, 2), dart->dartGetVector(3, 6)->position());
    // Width 1 puts the two side points half a unit above and below the clicked point: 2 + 0.5 and
    // 2 − 0.5.
    expectPoint(GeoPoint2D(4, 2.5), dart->dartGetVector(1, 1)->position());
    expectPoint(GeoPoint2D(4, 1.5), dart->dartGetVector(1, 2)->position());
    CDbPointQOR centre;
    dart->getVCenter(&centre);
    expectPoint(GeoPoint2D(4, 2), centre);
    for (LineObject* line : group->lines())
        EXPECT_TRUE(group->grInDartInternalLink(line)) << "both lines are links of the dart";
    QList<CDbPointQOR*> holes = group->punchHoles();
    ASSERT_EQ(2, holes.size());
    expectPoint(GeoPoint2D(4, 2), holes.last()->position());
    auto record = boost::dynamic_pointer_cast<InternalDartInfoEx const>(piece()->features().first().info);
    ASSERT_TRUE(record);
    // The click at x = 4 splits the line from 2 to 8 into 4 − 2 = 2 and 8 − 4 = 4, exact only to
    // the pixel clicked.
    EXPECT_NEAR(2.0, record->info.lengthA, kPixel);
    EXPECT_NEAR(4.0, record->info.lengthB, kPixel);
    EXPECT_EQ(1, summaryDarts());
    stack()->undo();
    EXPECT_FALSE(piece()->group()->grPremiereDart());
}

TEST_F(ToolDartTest, AnExternalDartOpensAtTheLinesContourEnd)
{
    addExternalLine();
    answerDialog(QStringLiteral("accept editExternalWidth=1"));
    driver->click(GeoPoint2D(9, 2.5));
    ASSERT_EQ(1, stack()->count());
    ASSERT_TRUE(dart());
    // The line meets the contour at (10, 2.5), so width 1 opens the mouths at 2.5 ± 0.5 although
    // the click was at x = 9. The line's inner end becomes the apex.
    expectPoint(GeoPoint2D(10, 2.0), dart()->mouth1()->position());
    expectPoint(GeoPoint2D(7, 2.5), dart()->apex()->position());
    expectPoint(GeoPoint2D(10, 3.0), dart()->mouth2()->position());
    auto record = boost::dynamic_pointer_cast<ExternalDartInfoEx const>(piece()->features().first().info);
    ASSERT_TRUE(record);
    // 10 − 7 = 3 comes from the line's own ends, not from a click, hence the tight tolerance.
    EXPECT_NEAR(3.0, record->info.length, 1e-9) << "the line's length";
}

TEST_F(ToolDartTest, EveryLeftPressIsAcceptedAndUpdatesTheCursor)
{
    addExternalLine();
    // An external dart's dialog, cancelled; then a first click of a contour dart.
    for (GeoPoint2D const& at : {GeoPoint2D(9, 2.5), GeoPoint2D(10, 1.5)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        answerDialog(QStringLiteral("reject"));
        expectPressTakenWithCursorUpdate(*tool, at);
    }
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolDartTest, ViewersShowTheRecordAndALockedOneAnswersFalse)
{
    ShapeInfoViewer* viewers = ShapeInfoViewer::instance();
    ContourDartInfoEx contour;
    contour.info.width = 3.0;
    answerDialog(QStringLiteral("accept editWidth=4 checkRemove=on"));
    // The viewer is chosen by the record's type and writes the dialog's values back into the
    // record passed in. It answers true only when the dialog of an unlocked record was accepted.
    ASSERT_TRUE(viewers->view(contour, nullptr));
    EXPECT_DOUBLE_EQ(4.0, contour.info.width);
    EXPECT_TRUE(contour.remove);

    contour.locked = true;
    // Set back so that the later check for false after a cancelled edit can tell whether remove
    // was written.
    contour.remove = false;
    answerDialog(QStringLiteral("accept editWidth=5"));
    EXPECT_FALSE(viewers->view(contour, nullptr));
    EXPECT_DOUBLE_EQ(4.0, contour.info.width);
    // A locked record's dialog keeps OK disabled: the accept is refused.
    ASSERT_EQ(1, DialogScript::instance()->failures().size());
    EXPECT_TRUE(DialogScript::instance()->failures()[0].contains(QStringLiteral("OK is disabled")));
    // The refused accept has logged a failure; without this clear the later check that no failures
    // remain would trip over it.
    DialogScript::instance()->clear();

    ExternalDartInfoEx external;
    answerDialog(QStringLiteral("accept editLength=6 checkRemove=on"));
    ASSERT_TRUE(viewers->view(external, nullptr));
    EXPECT_DOUBLE_EQ(6.0, external.info.length);
    EXPECT_TRUE(external.remove);

    InternalDartInfoEx internal;
    answerDialog(QStringLiteral("accept editLengthA=3"));
    ASSERT_TRUE(viewers->view(internal, nullptr));
    EXPECT_DOUBLE_EQ(3.0, internal.info.lengthA);
    EXPECT_TRUE(DialogScript::instance()->failures().isEmpty());

    // Edited and cancelled: each viewer answers false and keeps the record.
    auto editThenCancel = [](QList<DialogScript::Field> const& fields) {
        QorDialog::setExecHook([fields](QDialog& dialog) {
            QString error;
            EXPECT_TRUE(DialogScript::fill(dialog, fields, &error)) << error.toStdString();
            dialog.reject();
            return dialog.result();
        });
    };
    // Unlocked again, so that the false answer comes from the cancel and not from the lock.
    contour.locked = false;
    editThenCancel({{QStringLiteral("editWidth"), QStringLiteral("7")}, {QStringLiteral("checkRemove"), QStringLiteral("on")}});
    EXPECT_FALSE(viewers->view(contour, nullptr));
    EXPECT_DOUBLE_EQ(4.0, contour.info.width);
    EXPECT_FALSE(contour.remove);
    editThenCancel({{QStringLiteral("editLength"), QStringLiteral("8")}});
    EXPECT_FALSE(viewers->view(external, nullptr));
    EXPECT_DOUBLE_EQ(6.0, external.info.length);
    editThenCancel({{QStringLiteral("editLengthA"), QStringLiteral("9")}});
    EXPECT_FALSE(viewers->view(internal, nullptr));
    EXPECT_DOUBLE_EQ(3.0, internal.info.lengthA);
    // An empty hook takes the last one out again, so that it does not reach dialogs opened later.
    QorDialog::setExecHook(QorDialog::ExecHook());
}

// Code that accepts a locked record's dialog past its disabled OK still gets false and the
// record as it was, from every dart viewer.
TEST_F(ToolDartTest, ALockedRecordAcceptedPastItsDisabledOkIsNeverWritten)
{
    // accept() is called directly, which a disabled OK button does not prevent, so the dialog
    // reports success. The viewers must therefore look at locked themselves before writing.
    QorDialog::setExecHook([](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
    ShapeInfoViewer* viewers = ShapeInfoViewer::instance();
    ContourDartInfoEx contour;
    contour.locked = true;
    contour.info.width = 3.0;
    InternalDartInfoEx internal;
    internal.locked = true;
    internal.info.lengthA = 2.0;
    ExternalDartInfoEx external;
    external.locked = true;
    external.info.length = 4.0;
    EXPECT_FALSE(viewers->view(contour, nullptr));
    EXPECT_FALSE(viewers->view(internal, nullptr));
    EXPECT_FALSE(viewers->view(external, nullptr));
    EXPECT_DOUBLE_EQ(3.0, contour.info.width);
    EXPECT_FALSE(contour.remove);
    EXPECT_DOUBLE_EQ(2.0, internal.info.lengthA);
    EXPECT_DOUBLE_EQ(4.0, external.info.length);
    EXPECT_FALSE(external.remove);
    QorDialog::setExecHook(QorDialog::ExecHook());
}

} // namespace
