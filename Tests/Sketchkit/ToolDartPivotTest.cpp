/*
 * Drives the dart pivot and dart transfer tools with simulated clicks and scripted dialogs on a
 * piece that already carries one contour dart. A pivot takes two presses, the dart's apex and then
 * an edge, before its dialog asks for the amount; a transfer asks right after the press on the
 * dart. The outcome is read from the undo stack, the recorded command calls, the cursor shape, and
 * the dart's record and geometry. The dart itself was pushed as a command, so an untouched stack
 * counts 1 here, not 0.
 */
#include "DartToolTesting.h"
#include "Dialog/DialogTesting.h"

#include <Shapebase/ContourDartInfoEx.h>
#include <QorCore/QorLocale.h>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// A contour dart 2 cm wide on the right edge, apex at (7, 2.5), then the tool under test.
class DartToolOnADartTest : public DartToolTest
{
protected:
    // The dart is made with the dart tool itself, so its creation stays on the stack as the first
    // command. The recorder is cleared afterwards, so that lookups by a test see only calls of the
    // tool it selects.
    void SetUp() override
    {
        DartToolTest::SetUp();
        use("dart");
        clickContourDart(QStringLiteral("accept editWidth=2 editLength=3"));
        ASSERT_TRUE(dart());
        CommandRecorder::instance()->clear();
    }

    // Reads the width stored in the piece's feature record. A record that is not a contour dart
    // gives -1.0, which no expected width equals, so the comparison fails instead of dereferencing
    // null.
    double recordWidth(int index) const
    {
        auto record = boost::dynamic_pointer_cast<ContourDartInfoEx const>(piece()->features().value(index).info);
        return record ? record->info.width : -1.0;
    }

    double mouthWidth(DartContour const* d) const { return d->mouth1()->position().distance(d->mouth2()->position()); }

    // Searches from the newest call back, so an earlier call of the same operation does not hide
    // the latest one. Without a call the result is an empty string, which the refused rows of the
    // dialog table expect.
    QString lastCreate(char const* operation) const
    {
        for (int i = CommandRecorder::instance()->calls().size() - 1; i >= 0; --i) {
            CommandRecorder::Call const& call = CommandRecorder::instance()->calls()[i];
            if (call.operation == QLatin1String(operation))
                return call.arguments;
        }
        return QString();
    }
};

typedef DartToolOnADartTest ToolDartPivotTest;
typedef DartToolOnADartTest ToolDartTransferTest;

TEST_F(ToolDartPivotTest, PivotMovesPartOfTheWidthToADartWithTheSameApex)
{
    use("dpivot");
    GeoPoint2D const oldApex = dart()->apex()->position();
    std::vector<GeoPoint2D> const apexGrading = dart()->apex()->grading();
    driver->click(oldApex);
    EXPECT_EQ(QorCursor::cross().shape(), view->lastCursor().shape());
    answerDialog(QStringLiteral("accept editPercent=40"));
    driver->click(GeoPoint2D(2.5, 0));
    ASSERT_EQ(2, stack()->count());
    EXPECT_EQ(QStringLiteral("by percent 1 value 0.4 keep grading 1"), lastCreate("DartPivotCommand::create"));
    ASSERT_TRUE(dart(1));
    // 40 % of the 2 cm moves: 2 × 0.4 = 0.8 goes to the new dart and 2 − 0.8 = 1.2 stays. Record
    // and mouth are checked separately, as both must change together.
    EXPECT_NEAR(1.2, recordWidth(0), 1e-9);
    EXPECT_NEAR(0.8, recordWidth(1), 1e-9);
    EXPECT_NEAR(1.2, mouthWidth(dart(0)), 1e-9);
    EXPECT_NEAR(0.8, mouthWidth(dart(1)), 1e-9);
    expectPoint(oldApex, dart(1)->apex()->position(), 1e-9);
    EXPECT_EQ(apexGrading.size(), dart(1)->apex()->grading().size());
    for (size_t i = 0; i < apexGrading.size(); ++i)
        expectPoint(apexGrading[i], dart(1)->apex()->grading()[i], 1e-12);
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    stack()->undo();
    EXPECT_FALSE(dart(1));
    EXPECT_NEAR(2.0, recordWidth(0), 1e-9);
}

TEST_F(ToolDartPivotTest, TheDialogBoundsAndPassesTheAmount)
{
    struct Case
    {
        char const* answer;
        bool pushed;
        char const* create;
    };
    // An accepted row is pushed with the amount after capping: 5 exceeds the 2 cm width and
    // becomes 2. 150 and 120 % lie past the dialog's own limits of 100, so they are refused rather
    // than capped, and no create call is made.
    const Case cases[] = {
        {"accept editValue=5", true, "by percent 0 value 2 keep grading 1"},
        // The dart's width (2 cm) caps the value: a hair above it gives the width, a hair
        // below passes unchanged.
        {"accept editValue=2.001", true, "by percent 0 value 2 keep grading 1"},
        {"accept editValue=1.999", true, "by percent 0 value 1.999 keep grading 1"},
        {"accept editPercent= editValue=1 checkKeepGrading=off", true, "by percent 0 value 1 keep grading 0"},
        {"accept editValue=150", false, nullptr},
        {"accept editPercent=120", false, nullptr},
        {"reject", false, nullptr},
    };
    use("dpivot");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.answer);
        // The index is compared, not the count: undo lowers the index but leaves the undone
        // command in the stack, so after the first row the count no longer tells what is applied.
        int const before = stack()->index();
        CommandRecorder::instance()->clear();
        driver->click(GeoPoint2D(7, 2.5));
        answerDialog(QString::fromLatin1(c.answer));
        driver->click(GeoPoint2D(2.5, 0));
        EXPECT_EQ(before + (c.pushed ? 1 : 0), stack()->index());
        EXPECT_EQ(QString::fromLatin1(c.create ? c.create : ""), lastCreate("DartPivotCommand::create"));
        EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape()) << "state 0 after the dialog";
        // Undone so that the next row meets a dart of the full 2 cm again. A row that pushed
        // nothing must not undo, or it would take away the dart.
        if (c.pushed)
            stack()->undo();
    }
}

TEST_F(DartToolOnADartTest, BothDialogsOpenAtZeroSelectedAndBoundAPercentageAndAHundredCentimetres)
{
    for (char const* id : {"dpivot", "dtranfert"}) {
        SCOPED_TRACE(id);
        use(id);
        int const commands = stack()->count();
        int opened = 0;
        // The hook takes the place of the dialog's event loop and inspects the opened dialog
        // before rejecting it, so neither tool pushes a command.
        QorDialog::setExecHook([&opened](QDialog& dialog) {
            ++opened;
            QorLocale locale;
            EXPECT_EQ(locale.formatPercentage(0.0, QorLocale::WithSymbol), textOf(dialog, "editPercent"));
            EXPECT_EQ(locale.formatLength(0.0, QorLocale::WithSymbol), textOf(dialog, "editValue"));
            EXPECT_EQ(child<QLineEdit>(dialog, "editPercent"), dialog.focusWidget());
            EXPECT_EQ(textOf(dialog, "editPercent"), child<QLineEdit>(dialog, "editPercent")->selectedText())
                << "the percentage opens selected";
            // Each pair gives a value on the limit and one just past it, for both ends of the
            // range.
            expectBound(dialog, "editPercent", "0 %", "-0.01 %");
            expectBound(dialog, "editPercent", "100 %", "100.01 %");
            expectBound(dialog, "editValue", "0", "-0.000001");
            expectBound(dialog, "editValue", "100", "100.0001");
            dialog.reject();
            return dialog.result();
        });
        // The same two clicks serve both tools: the transfer opens its dialog on the first and
        // nothing on the second, the pivot only on the second, so one opening is expected either
        // way.
        driver->click(GeoPoint2D(7, 2.5));
        driver->click(GeoPoint2D(2.5, 0));
        EXPECT_EQ(1, opened);
        EXPECT_EQ(commands, stack()->count());
    }
}

TEST_F(ToolDartPivotTest, ASecondClickOffTheContourForgetsThePivot)
{
    use("dpivot");
    QCursor idle;
    tool->activeCursor(idle);
    EXPECT_EQ(QorCursor::ufo().shape(), idle.shape()) << "idle from the start";
    driver->click(GeoPoint2D(7, 2.5));
    driver->click(GeoPoint2D(5, 4)); // inside the piece
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    // With the apex forgotten this counts as a first click again, and an edge is no valid start,
    // so the cursor stays idle.
    driver->click(GeoPoint2D(2.5, 0)); // an edge, but no dart chosen
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    EXPECT_EQ(1, stack()->count());
    int const checks = CommandRecorder::instance()->count(QStringLiteral("DartPivotCommand::validateClick"));
    driver->click(GeoPoint2D(7, 2.5), Qt::RightButton);
    driver->click(GeoPoint2D(7, 2.5), Qt::MiddleButton);
    EXPECT_EQ(checks, CommandRecorder::instance()->count(QStringLiteral("DartPivotCommand::validateClick")))
        << "a right or middle press asks nothing";
}

TEST_F(ToolDartPivotTest, StopForgetsThePivotSoAnEdgeClickAfterItOpensNothing)
{
    use("dpivot");
    answerDialog(QStringLiteral("accept editPercent=40"));
    driver->click(GeoPoint2D(7, 2.5));
    ASSERT_EQ(QorCursor::cross().shape(), view->lastCursor().shape());
    tool->stop();
    QCursor idle;
    tool->activeCursor(idle);
    EXPECT_EQ(QorCursor::ufo().shape(), idle.shape());
    // Clearing here leaves just the check of the next click in the recorder, and its arguments
    // show that it ran without pivot data.
    CommandRecorder::instance()->clear();
    driver->click(GeoPoint2D(2.5, 0));
    EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("DartPivotCommand::validateClick")));
    EXPECT_EQ(QStringLiteral("dart 0"), lastCreate("DartPivotCommand::validateClick")) << "no pivot data handed on";
    EXPECT_EQ(0, DialogScript::instance()->answeredTitles().count(QStringLiteral("Dart Pivot")));
    EXPECT_EQ(1, stack()->count());
}

TEST_F(ToolDartPivotTest, EveryLeftPressIsAcceptedAndUpdatesTheCursor)
{
    use("dpivot");
    answerDialog(QStringLiteral("reject"));
    // Off the piece, the dart's apex (waits for an edge), the inside (back to idle), apex then an edge (dialog).
    for (GeoPoint2D const& at :
         {GeoPoint2D(30, 30), GeoPoint2D(7, 2.5), GeoPoint2D(5, 4), GeoPoint2D(7, 2.5), GeoPoint2D(2.5, 0)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        expectPressTakenWithCursorUpdate(*tool, at);
    }
    EXPECT_EQ(1, DialogScript::instance()->answeredTitles().count(QStringLiteral("Dart Pivot")));
}

// A right or middle press while the pivot waits for its edge leaves the event and the pivot as
// they were: the next left press on the edge still asks for the amount.
TEST_F(ToolDartPivotTest, ARightOrMiddlePressWhileAPivotIsUnderWayKeepsIt)
{
    use("dpivot");
    driver->click(GeoPoint2D(7, 2.5));
    ASSERT_EQ(QorCursor::cross().shape(), view->lastCursor().shape());
    int const checks = CommandRecorder::instance()->count(QStringLiteral("DartPivotCommand::validateClick"));
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        // Pressed at the very edge where a left press would open the dialog, so a handler that
        // overlooked the button would show up here.
        EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(2.5, 0), button));
        QCursor now;
        tool->activeCursor(now);
        EXPECT_EQ(QorCursor::cross().shape(), now.shape());
    }
    EXPECT_EQ(checks, CommandRecorder::instance()->count(QStringLiteral("DartPivotCommand::validateClick")));
    answerDialog(QStringLiteral("accept editPercent=40"));
    driver->click(GeoPoint2D(2.5, 0));
    EXPECT_EQ(1, DialogScript::instance()->answeredTitles().count(QStringLiteral("Dart Pivot")));
    EXPECT_EQ(QStringLiteral("by percent 1 value 0.4 keep grading 1"), lastCreate("DartPivotCommand::create"));
}

// Every left press of the transfer tool is taken, a refused one too, and none refreshes the
// cursor, which stays the ufo.
TEST_F(ToolDartTransferTest, EveryLeftPressIsTakenAndNoneRefreshesTheCursor)
{
    use("dtranfert");
    answerDialog(QStringLiteral("reject"));
    for (GeoPoint2D const& at : {GeoPoint2D(30, 30), GeoPoint2D(5, 4), GeoPoint2D(7, 2.5)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        int const updates = view->cursorUpdates();
        EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, at, Qt::LeftButton));
        EXPECT_EQ(updates, view->cursorUpdates());
        QCursor now;
        tool->activeCursor(now);
        EXPECT_EQ(QorCursor::ufo().shape(), now.shape());
    }
    EXPECT_EQ(1, DialogScript::instance()->answeredTitles().count(QStringLiteral("Dart Transfer")))
        << "only the dart's click asks";
    EXPECT_EQ(1, stack()->count()) << "the dart alone";
}

TEST_F(ToolDartTransferTest, TransferClosesTheMouthByTheAmount)
{
    struct Case
    {
        char const* answer;
        double width;
    };
    // The width is what remains of 2 cm: 50 % leaves 2 − 1 = 1, 1.999 leaves 0.001, and 2.001 is
    // capped at 2 and leaves 0. 101 % is past the limit, so the dialog is not accepted and the
    // dart keeps its 2 cm.
    const Case cases[] = {
        {"accept editPercent=50", 1.0},
        {"accept editValue=2.5", 0.0}, // bounded by the width
        {"accept editValue=2.001", 0.0},
        {"accept editValue=1.999", 0.001},
        {"accept editPercent=100", 0.0},
        {"accept editPercent=101", 2.0},
        {"accept editPercent= editValue=0.5", 1.5}, // typing chooses the value; the empty percentage is no obstacle
    };
    use("dtranfert");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.answer);
        answerDialog(QString::fromLatin1(c.answer));
        driver->click(GeoPoint2D(7, 2.5));
        EXPECT_NEAR(c.width, recordWidth(0), 1e-9);
        EXPECT_NEAR(c.width, mouthWidth(dart()), 1e-9);
        // Index 1 is the dart's own creation. The refused 101 % row leaves the index there, and an
        // undo would remove the dart the next row clicks on.
        if (stack()->index() > 1)
            stack()->undo();
    }
    driver->click(GeoPoint2D(5, 4));
    EXPECT_EQ(7, DialogScript::instance()->answeredTitles().count(QStringLiteral("Dart Transfer")))
        << "a click off the darts opens nothing";
}

} // namespace
