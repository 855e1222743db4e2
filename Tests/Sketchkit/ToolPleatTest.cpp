/*
 * Drives the pleat tool with scripted clicks, key events and dialog answers, then checks the
 * document, the undo stack, the cursors and the recorded command calls. Two roads lead to a pleat:
 * three clicks (outer end A, outer end B, depth), or one express click once the tool has recorded
 * Alt. Both open a dialog, so its answer must be queued before the click that opens it. Clicks
 * within a test build on one another: a refused third click, a stop or a finished pleat brings the
 * tool back to idle, and the next click then counts as a first one.
 */
#include "DartToolTesting.h"

#include <QorConjoin/Fold.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/PleatInfoEx.h>
#include <Shapebase/ShapeInfoViewer.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSettings>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

class ToolPleatTest : public DartToolTest
{
protected:
    void SetUp() override
    {
        // A leftover setting under this key could change the widths a dialog opens with, and the
        // first test compares them with a plain PleatInfo(), so it goes before the base set-up
        // runs.
        QSettings().remove(QStringLiteral("default_pleat"));
        DartToolTest::SetUp();
        use("pleat");
        // Records the widths each dialog opens with.
        QorDialog::setExecHook([this](QDialog& dialog) {
            // Both fields are read before the script types its answer, so shownWidths keeps the
            // opening values even when the answer changes them. A dialog lacking either field is
            // still answered but adds no entry.
            QLineEdit* a = dialog.findChild<QLineEdit*>(QStringLiteral("editWidthA"));
            QLineEdit* b = dialog.findChild<QLineEdit*>(QStringLiteral("editWidthB"));
            if (a && b)
                shownWidths.append(qMakePair(QorLocale().parseLength(a->text()).value,
                                             QorLocale().parseLength(b->text()).value));
            return DialogScript::instance()->answer(dialog);
        });
    }
    void TearDown() override
    {
        DartToolTest::TearDown();
        QSettings().remove(QStringLiteral("default_pleat"));
    }

    int calls(char const* operation) const { return CommandRecorder::instance()->count(QLatin1String(operation)); }
    // Looks the fold up anew at each call, because a further pleat or an undo can put another copy
    // of the piece in place and leave a kept pointer stale. Null when the ring has no fold; with
    // several, the first in the ring's list.
    Fold* fold() const
    {
        std::vector<Fold*> folds = ring()->folds();
        return folds.empty() ? nullptr : folds.front();
    }
    // Asks the tool which cursor it wants now, whereas view->lastCursor() is the one the view last
    // received. The two differ after an express pleat: the tool answers ufo while the view still
    // holds option.
    QCursor cursor() const
    {
        QCursor c;
        tool->activeCursor(c);
        return c;
    }
    // The data address the last check of that name reported.
    QString lastData(char const* operation) const
    {
        QList<CommandRecorder::Call> const& all = CommandRecorder::instance()->calls();
        // Searches from the newest call back. Section -1 is the text after the last space, so "a b
        // 0x10" gives "0x10"; the address has to stay the final argument.
        for (int i = all.size() - 1; i >= 0; --i)
            if (all[i].operation == QLatin1String(operation))
                return all[i].arguments.section(QLatin1Char(' '), -1);
        // Two empty answers compare equal, so a test must have made a recorded check before it
        // compares addresses.
        return QString();
    }
    int summaryPleats() const
    {
        // Reads the first piece only. Malformed JSON or a missing key ends as 0, since Qt's
        // conversions answer defaults instead of failing.
        QJsonObject root = QJsonDocument::fromJson(DocumentReport::summaryJson(*document)).object();
        return root.value(QStringLiteral("pieces")).toArray().first().toObject().value(QStringLiteral("pleats")).toInt();
    }

    // Outer ends at y 1 (A) and 4 (B) on the right edge, 3 cm deep.
    void clickPleat(QString const& answer)
    {
        driver->click(GeoPoint2D(10, 1));
        driver->click(GeoPoint2D(10, 4));
        // The third click runs the dialog to its end, so the answer is queued just before it. That
        // click sets the depth by its distance from the edge: 10 - 7 = 3.
        answerDialog(answer);
        driver->click(GeoPoint2D(7, 2.5));
    }

    QList<QPair<double, double>> shownWidths;
};

TEST_F(ToolPleatTest, ThreeClicksFoldThePleatIntoTheRingAndUndoRestoresTheDocument)
{
    QString const before = dump();
    size_t const ringBefore = ring()->points().size();
    int const holesBefore = piece()->group()->punchHoles().size();
    clickPleat(QStringLiteral("accept editWidthA=1 editWidthB=1.5 editPunchDistA=0.5 editDistFromEdge=0.25 "
                              "checkDirection=on buttonPunch01=on buttonPunch04=on buttonPunch08=on buttonPunch09=on"));
    ASSERT_EQ(1, stack()->count());
    ASSERT_EQ(1, shownWidths.size());
    EXPECT_DOUBLE_EQ(PleatInfo().widthA, shownWidths[0].first) << "the clicked road opens on the default";
    ASSERT_TRUE(fold());

    // The ring runs (10, 0), outer A, fold A, fold B, outer B, (10, 5).
    std::vector<CDbPointQOR*> const& points = ring()->points();
    // Just the four points on the edge join the ring; the fold's inner points at (7, 2) and (7,
    // 2.5) are not among them.
    ASSERT_EQ(ringBefore + 4, points.size());
    EXPECT_EQ(fold()->PLI_getVector(1, 1), points[3]);
    EXPECT_EQ(fold()->PLI_getVector(1, 6), points[4]);
    EXPECT_EQ(fold()->PLI_getVector(2, 6), points[5]);
    EXPECT_EQ(fold()->PLI_getVector(2, 1), points[6]);
    expectPoint(GeoPoint2D(10, 1), fold()->PLI_getVector(1, 1)->position());
    // Fold A lies width A in from outer A, 1 + 1 = 2, and fold B lies width B in from outer B, 4 -
    // 1.5 = 2.5.
    expectPoint(GeoPoint2D(10, 2), fold()->PLI_getVector(1, 6)->position());
    expectPoint(GeoPoint2D(10, 2.5), fold()->PLI_getVector(2, 6)->position());
    expectPoint(GeoPoint2D(10, 4), fold()->PLI_getVector(2, 1)->position());
    expectPoint(GeoPoint2D(7, 2), fold()->PLI_getVector(1, 2)->position());
    expectPoint(GeoPoint2D(7, 2.5), fold()->PLI_getVector(2, 2)->position());
    CDbPointQOR* centre = nullptr;
    fold()->PLI_getVCentre(2, &centre);
    ASSERT_TRUE(centre);
    // Halfway along fold B, between (10, 2.5) and (7, 2.5): (10 + 7) / 2 = 8.5.
    expectPoint(GeoPoint2D(8.5, 2.5), centre->position());
    EXPECT_FALSE(fold()->PLI_getVector(3, 1));
    EXPECT_FALSE(fold()->PLI_getVector(1, 4));
    // Graded from the edge's ends, as a point of the edge at that height.
    for (int size = 0; size < 3; ++size)
        expectPoint(deltaOf(10, 2, size), fold()->PLI_getVector(1, 6)->delta(t_0_Based(size)), 1e-9);

    // Clockwise: 01 is 0x1 (notch on outer A), 04 is 0x10 (hole 0.5 below fold A, 0.25 towards
    // outer A), 08 0x2000 (notch on fold B), 09 0x4000 (hole at the depth below fold B).
    EXPECT_EQ(PointFeature::SingleNotch, fold()->PLI_getVector(1, 1)->featureCode());
    EXPECT_EQ(PointFeature::SingleNotch, fold()->PLI_getVector(2, 6)->featureCode());
    EXPECT_NE(PointFeature::SingleNotch, fold()->PLI_getVector(1, 6)->featureCode());
    EXPECT_NE(PointFeature::SingleNotch, fold()->PLI_getVector(2, 1)->featureCode());
    QList<CDbPointQOR*> holes = piece()->group()->punchHoles();
    ASSERT_EQ(holesBefore + 2, holes.size());
    // New holes follow the existing ones, hence the index from holesBefore. Hole 04 is at 10 - 0.5
    // = 9.5 and 2 - 0.25 = 1.75; hole 09 is at 10 - 3 = 7 and, 0.25 towards outer B, 2.5 + 0.25 =
    // 2.75.
    expectPoint(GeoPoint2D(9.5, 1.75), holes[holesBefore]->position());
    expectPoint(GeoPoint2D(7.0, 2.75), holes[holesBefore + 1]->position());

    auto record = boost::dynamic_pointer_cast<PleatInfoEx const>(piece()->features().first().info);
    ASSERT_TRUE(record);
    // The four ticked buttons add up to 0x1 + 0x10 + 0x2000 + 0x4000 = 0x6011. Comparing the whole
    // mask also catches a bit that no button asked for.
    EXPECT_EQ(0x2011 | 0x4000, record->info.notchesAndPunchHoles);
    EXPECT_TRUE(record->info.clockwise);
    EXPECT_EQ(1, summaryPleats());
    EXPECT_TRUE(dump().contains(QStringLiteral("pleat type 0 width A 1.0000"))) << dump().toStdString();

    QString const after = dump();
    stack()->undo();
    EXPECT_EQ(before.toStdString(), dump().toStdString());
    stack()->redo();
    EXPECT_EQ(after.toStdString(), dump().toStdString());
}

TEST_F(ToolPleatTest, AClickOffTheRoadReturnsToIdleAndKeepsTheData)
{
    driver->click(GeoPoint2D(10, 1));
    EXPECT_EQ(QorCursor::cross().shape(), view->lastCursor().shape());
    // Kept to show that a refusal does not replace the data object: the checks after it must
    // report this same address.
    QString const data = lastData("DevelopPleatCommand::validateClick");
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Alt)) << "Alt is not recorded in state 1";
    int const checks = calls("DevelopPleatCommand::validateClick");
    driver->click(GeoPoint2D(3, 0), Qt::MiddleButton);
    EXPECT_EQ(checks, calls("DevelopPleatCommand::validateClick"));
    driver->click(GeoPoint2D(10, 4));
    EXPECT_EQ(QorCursor::target().shape(), view->lastCursor().shape());
    driver->click(GeoPoint2D(3, 0)); // another edge
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    EXPECT_EQ(data, lastData("DevelopPleatCommand::validateClick"));
    driver->click(GeoPoint2D(10, 1));
    EXPECT_EQ(data, lastData("DevelopPleatCommand::validateClick")) << "the next check gets the same data";
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(shownWidths.isEmpty());
}

// Between the clicks of a dart or pleat under way only the left button counts.
TEST_F(ToolPleatTest, ARightOrMiddlePressInTheSecondAndThirdClickChangesNothing)
{
    expectOnlyTheLeftButtonBetweenClicks(GeoPoint2D(10, 1), GeoPoint2D(10, 4), GeoPoint2D(7, 2.5),
                                         "DevelopPleatCommand::validateClick");
}

// A left press is taken on both roads, refused or not; another button's press is left as it came.
TEST_F(ToolPleatTest, EveryLeftPressIsTakenAndNoOtherButtonsPress)
{
    EXPECT_FALSE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(10, 1), Qt::RightButton));
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(10, 1), Qt::LeftButton)) << "first click";
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(3, 0), Qt::LeftButton)) << "refused click";
    // Alt is accepted here because the refused click above put the tool back to idle; in state 1
    // the key would not be recorded.
    ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(5, 4), Qt::LeftButton)) << "refused express";
    answerDialog(QStringLiteral("reject"));
    // The refused express click left the flag set, so this press needs no second Alt. It opens the
    // only dialog of the test, and the rejection leaves the stack empty.
    EXPECT_TRUE(takes(*tool, QEvent::MouseButtonPress, GeoPoint2D(10, 2.5), Qt::LeftButton)) << "express";
    EXPECT_EQ(1, shownWidths.size());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(ToolPleatTest, StopAtAnyTimeForgetsTheClicksAndTheAltFlag)
{
    driver->click(GeoPoint2D(10, 1));
    driver->click(GeoPoint2D(10, 4));
    ASSERT_EQ(QorCursor::target().shape(), view->lastCursor().shape());
    tool->stop();
    EXPECT_EQ(QorCursor::ufo().shape(), cursor().shape());
    // The next click starts a new pleat: it is the first, not the third.
    driver->click(GeoPoint2D(10, 1));
    EXPECT_EQ(QorCursor::cross().shape(), view->lastCursor().shape());
    EXPECT_TRUE(shownWidths.isEmpty());

    // Ends the pleat begun just above, since Alt is recorded in idle and not between clicks.
    tool->stop();
    ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    ASSERT_EQ(QorCursor::option().shape(), cursor().shape());
    tool->stop();
    EXPECT_EQ(QorCursor::ufo().shape(), cursor().shape());
    // The modifier on the click does not select express mode by itself; the flag recorded by
    // onKeyChanged does, and stop() has cleared it. This is therefore an ordinary first click.
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(0, calls("DevelopPleatCommand::isValidForExpressMode"));
    // Two clicks before the first stop, one after it and the Alt click: 2 + 1 + 1 = 4.
    EXPECT_EQ(4, calls("DevelopPleatCommand::validateClick"));
}

TEST_F(ToolPleatTest, ExpressModeMeasuresTheWidthsAndClearsTheFlag)
{
    ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    // Refused: nothing opens, the flag, the idle state and the cursor stay.
    driver->click(GeoPoint2D(5, 4), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(1, calls("DevelopPleatCommand::isValidForExpressMode"));
    EXPECT_EQ(QorCursor::option().shape(), cursor().shape());
    driver->click(GeoPoint2D(5, 4), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(2, calls("DevelopPleatCommand::isValidForExpressMode")) << "express is tried again";
    EXPECT_EQ(0, calls("DevelopPleatCommand::validateClick"));

    // Hands the option cursor to the view now, so that the last cursor check can tell whether the
    // tool replaced it.
    view->updateCursor(*tool);
    answerDialog(QStringLiteral("accept"));
    driver->click(GeoPoint2D(10, 2.5), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(0, calls("DevelopPleatCommand::validateClick"));
    ASSERT_EQ(1, shownWidths.size());
    // An eighth of the 5 cm edge each, as the dialog shows it (two decimals).
    EXPECT_NEAR(5.0 / 8, shownWidths[0].first, 0.01);
    // 5 / 8 = 0.625 needs three decimals, so the two-decimal text is off by about 0.005, within
    // the 0.01 allowed.
    EXPECT_NEAR(5.0 / 8, shownWidths[0].second, 0.01);
    ASSERT_EQ(1, stack()->count());
    ASSERT_TRUE(fold());
    // Outer ends the two widths either side of the click, 1.25 cm deep.
    expectPoint(GeoPoint2D(10, 1.25), fold()->PLI_getVector(1, 1)->position());
    // The outer ends are 2 * 0.625 = 1.25 from the click, at 2.5 - 1.25 = 1.25 and 2.5 + 1.25 =
    // 3.75. Fold A is at 1.25 + 0.625 = 1.875, and the depth takes x to 10 - 1.25 = 8.75.
    expectPoint(GeoPoint2D(10, 3.75), fold()->PLI_getVector(2, 1)->position());
    expectPoint(GeoPoint2D(8.75, 1.875), fold()->PLI_getVector(1, 2)->position());
    EXPECT_EQ(QorCursor::ufo().shape(), cursor().shape()) << "the flag is clear";
    EXPECT_EQ(QorCursor::option().shape(), view->lastCursor().shape()) << "the tool does not refresh the cursor";
    // With Alt still held the next press takes the clicked road.
    driver->click(GeoPoint2D(3, 0), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(1, calls("DevelopPleatCommand::validateClick"));
}

TEST_F(ToolPleatTest, CancelANullCreateOrAPleatThatDoesNotFitPushNothing)
{
    // Applies to the next create alone. Each failed round has to end in idle, or the following
    // clickPleat would start in the middle of a pleat.
    CommandRecorder::instance()->refuseNext(QStringLiteral("DevelopPleatCommand::create"));
    clickPleat(QStringLiteral("accept editWidthA=1 editWidthB=1"));
    clickPleat(QStringLiteral("reject"));
    // The folds would meet: 1.5 + 1.5 over a 3 cm span.
    clickPleat(QStringLiteral("accept editWidthA=1.5 editWidthB=1.5"));
    EXPECT_EQ(0, stack()->count());
    EXPECT_FALSE(fold());
    EXPECT_EQ(QorCursor::ufo().shape(), view->lastCursor().shape());
    // A width B of 0 folds side B at its outer end.
    clickPleat(QStringLiteral("accept editWidthA=1 editWidthB=0"));
    ASSERT_EQ(1, stack()->count());
    // Fold B is at 4 - 0 = 4, on outer B, and both slots must answer the very same point, not two
    // points at one place.
    EXPECT_EQ(fold()->PLI_getVector(2, 1), fold()->PLI_getVector(2, 6));

    // A second pleat keeps the first in the new copy of the piece.
    ASSERT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    answerDialog(QStringLiteral("accept"));
    driver->click(GeoPoint2D(0, 2.5), Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(2, stack()->count());
    ASSERT_EQ(2u, ring()->folds().size());
    // fold() answers the first of the two folds, so this is still the clicked pleat with fold A at
    // 1 + 1 = 2.
    expectPoint(GeoPoint2D(10, 2), fold()->PLI_getVector(1, 6)->position());
    EXPECT_FALSE(dump().contains(QStringLiteral("points none"))) << dump().toStdString();
}

TEST_F(ToolPleatTest, TheViewerWritesAnAcceptedDialogBackAndNotALockedOne)
{
    PleatInfoEx pleat;
    // Left out of the answer below, so it shows that a field nobody edits comes back with the
    // value it went in with.
    pleat.info.widthB = 3.0;
    answerDialog(QStringLiteral("accept editWidthA=2.5 checkRemove=on"));
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(pleat, nullptr));
    EXPECT_DOUBLE_EQ(2.5, pleat.info.widthA);
    EXPECT_DOUBLE_EQ(3.0, pleat.info.widthB);
    EXPECT_TRUE(pleat.remove);

    answerDialog(QStringLiteral("reject"));
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(pleat, nullptr));
    pleat.locked = true;
    answerDialog(QStringLiteral("accept editWidthA=4"));
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(pleat, nullptr));
    EXPECT_DOUBLE_EQ(2.5, pleat.info.widthA);
    EXPECT_EQ(1, DialogScript::instance()->failures().size()) << "OK is disabled";
    // The recorded failure is the expected result of accepting a locked pleat, so it is dropped
    // once counted.
    DialogScript::instance()->clear();
}

} // namespace
