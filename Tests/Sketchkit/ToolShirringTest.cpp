/*
 * Drives the shirring tool, its command and its record viewer on a small piece with scripted
 * dialogs. A click on a run yields one side, a click on a turn point yields two, and an accepted
 * dialog turns into a command on the undo stack. The fixture's dialog hook notes which dialog came
 * up and which lengths it displayed before passing on the scripted answer, so an answer has to be
 * set before the click that opens the dialog. Results are then checked in the ring's shirring
 * objects, the piece's feature records and the textual dump or JSON summary.
 */
#include "DartToolTesting.h"

#include <QorConjoin/QorShirring.h>
#include <Shapeview/DevelopShirringCommand.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapebase/ShirringInfo.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include <cmath>
#include <memory>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// The right edge (10, 0)-(10, 5) is one run; the corner (10, 5) ends it and starts the run
// over the top curve through (5, 6) to (0, 5).
const double kTopRun = 2.0 * std::sqrt(26.0);

// The helpers read one result from separate places: the ring holds the shirring objects, the
// piece's features hold the records, and the report is produced from the document. A test that
// checks several of them catches a command that updates one and forgets another.
class ToolShirringTest : public DartToolTest
{
protected:
    void SetUp() override
    {
        DartToolTest::SetUp();
        use("shirring");
        // Records each dialog's class and the lengths it shows.
        QorDialog::setExecHook([this](QDialog& dialog) {
            // Keeps the part after the last "::", so tests can compare plain class names without
            // the namespace.
            shown.append(QString::fromLatin1(dialog.metaObject()->className()).section(QLatin1String("::"), -1));
            // A label that is not found is skipped, so a one-sided dialog adds one length and a
            // two-sided one adds two, side A first. The values are parsed from the label text and
            // carry its rounding, which is why some tests compare them to within 0.005.
            for (char const* name : {"labelLength", "labelLength_2"}) {
                if (QLabel* label = dialog.findChild<QLabel*>(QLatin1String(name)))
                    shownLengths.append(QorLocale().parseLength(label->text()).value);
            }
            // The hook stands in for the normal run of the dialog, so the scripted answer's result
            // has to be returned from here.
            return DialogScript::instance()->answer(dialog);
        });
    }

    std::vector<QorShirring*> shirrings() const { return ring()->shirrings(); }
    // Gives null both when there is no feature at the index and when the feature's info is of
    // another type; tests assert on the result before they dereference it.
    boost::shared_ptr<ShirringInfo const> record(int index = 0) const
    {
        return index < piece()->features().size()
                   ? boost::dynamic_pointer_cast<ShirringInfo const>(piece()->features()[index].info)
                   : boost::shared_ptr<ShirringInfo const>();
    }
    // Goes through the JSON text rather than the model, so it checks what the report really says.
    // A missing piece or key also reads as 0.
    int summaryShirrings() const
    {
        QJsonObject root = QJsonDocument::fromJson(DocumentReport::summaryJson(*document)).object();
        return root.value(QStringLiteral("pieces")).toArray().first().toObject().value(QStringLiteral("shirrings")).toInt();
    }
    int calls(char const* operation) const { return CommandRecorder::instance()->count(QLatin1String(operation)); }
    // Returns the ring's own point object, because the tests compare pointers: a shirring has to
    // refer to the points of the ring, not to equal positions. The result is null when nothing
    // lies within 1e-9.
    CDbPointQOR* ringPoint(double x, double y) const
    {
        for (CDbPointQOR* p : ring()->points())
            if (p->position().distance(GeoPoint2D(x, y)) < 1e-9)
                return p;
        return nullptr;
    }
    void expectSide(ShirringInfo::Param const& side, double length, double added, int smoothing) const
    {
        EXPECT_NEAR(length, side.length, 1e-9);
        EXPECT_NEAR(added, side.addedMeasure, 1e-9);
        EXPECT_EQ(smoothing, side.smoothing);
    }

    // Both lists grow for the whole test and are not cleared between clicks, so later expectations
    // include the earlier dialogs.
    QStringList shown;
    QList<double> shownLengths;
};

TEST_F(ToolShirringTest, AnEdgeGivesOneSideAndUndoRestoresThePiece)
{
    QString const before = dump();
    answerDialog(QStringLiteral("accept editAdd=2 checkBestFit=on"));
    // The middle of the right edge lies inside a run and not on a turn point, so the dialog offers
    // a single side of length 5.
    driver->click(GeoPoint2D(10, 2.5));
    ASSERT_EQ(QStringList{QStringLiteral("ShirringDialog")}, shown);
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QList<double>{5.0}, shownLengths);
    ASSERT_EQ(1u, shirrings().size());
    QorShirring const* shirring = shirrings().front();
    // The first argument of getVector picks the start (1) or end (2), the second picks the side.
    EXPECT_EQ(ringPoint(10, 0), shirring->getVector(1, 1));
    EXPECT_EQ(ringPoint(10, 5), shirring->getVector(2, 1));
    EXPECT_FALSE(shirring->getVector(1, 2)) << "one side has no side 2";
    ASSERT_TRUE(record());
    EXPECT_TRUE(record()->oneSide);
    expectSide(record()->paramA, 5.0, 2.0, 1);
    expectSide(record()->paramB, 0.0, 0.0, 0);
    // The feature points to the shirring by identifier; this link ties the record to the object in
    // the ring.
    EXPECT_EQ(shirring->identifier(), piece()->features()[0].object);
    EXPECT_EQ(1, summaryShirrings());
    EXPECT_TRUE(dump().contains(QStringLiteral("shirring side A length 5.0000 added 2.0000 smoothing 1 side B length "
                                               "0.0000 added 0.0000 smoothing 0 one side yes locked no")))
        << dump().toStdString();

    QString const after = dump();
    // Comparing full dumps shows that undo leaves no trace in the piece and that redo rebuilds the
    // same text, identifiers included where the dump prints them.
    stack()->undo();
    EXPECT_EQ(before.toStdString(), dump().toStdString());
    EXPECT_TRUE(shirrings().empty());
    EXPECT_EQ(0, summaryShirrings());
    stack()->redo();
    EXPECT_EQ(after.toStdString(), dump().toStdString());
}

TEST_F(ToolShirringTest, ATurnPointGivesSidesAAndBEachFromItsOwnRow)
{
    // Names ending in _2 address side B's row. For side A, 50 percent means a new length of 2.5,
    // so the added measure is 2.5 - 5 = -2.5.
    answerDialog(QStringLiteral("accept editPercent=50 editAdd_2=-1"));
    driver->click(GeoPoint2D(10, 5));
    ASSERT_EQ(QStringList{QStringLiteral("ShirringDialog")}, shown);
    ASSERT_EQ(2, shownLengths.size());
    EXPECT_NEAR(5.0, shownLengths[0], 0.005);
    EXPECT_NEAR(kTopRun, shownLengths[1], 0.005);
    ASSERT_EQ(1u, shirrings().size());
    QorShirring const* shirring = shirrings().front();
    // The two sides share the corner: side 1 ends at (10, 5), where side 2 starts.
    EXPECT_EQ(ringPoint(10, 0), shirring->getVector(1, 1));
    EXPECT_EQ(ringPoint(10, 5), shirring->getVector(2, 1));
    EXPECT_EQ(ringPoint(10, 5), shirring->getVector(1, 2));
    EXPECT_EQ(ringPoint(0, 5), shirring->getVector(2, 2));
    ASSERT_TRUE(record());
    EXPECT_FALSE(record()->oneSide);
    // Half of side A; side B its displayed length less 1 (the dialog reads the shown text).
    expectSide(record()->paramA, 5.0, -2.5, 0);
    // The stored length comes out exact, while the added measure passes through the rounded text
    // and gets the wider tolerance.
    EXPECT_NEAR(kTopRun, record()->paramB.length, 1e-9);
    EXPECT_NEAR(-1.0, record()->paramB.addedMeasure, 0.005);
}

TEST_F(ToolShirringTest, ASecondClickShowsTheShirringThereAndReplacesIt)
{
    answerDialog(QStringLiteral("accept editAdd=2 checkBestFit=on"));
    driver->click(GeoPoint2D(10, 2.5));
    ShirringInfo::Param shownA;
    // Replaces the fixture's hook, so this dialog is no longer noted in the lists. The controls
    // are read before the answer is applied, since the answer changes them.
    QorDialog::setExecHook([&](QDialog& dialog) {
        shownA.addedMeasure = QorLocale().parseLength(dialog.findChild<QLabel*>(QStringLiteral("labelAdded"))->text()).value;
        shownA.smoothing = dialog.findChild<QRadioButton*>(QStringLiteral("checkBestFit"))->isChecked() ? 1 : 0;
        return DialogScript::instance()->answer(dialog);
    });
    long const identifier = shirrings().front()->identifier();
    // The value is the new length: 4 on a run of 5 gives an added measure of -1. Best fit is not
    // mentioned, so it keeps the checked state taken from the existing shirring.
    answerDialog(QStringLiteral("accept editValue=4"));
    // Another point of the same run finds the same shirring; the click need not hit the earlier
    // spot.
    driver->click(GeoPoint2D(10, 1));
    EXPECT_DOUBLE_EQ(2.0, shownA.addedMeasure) << "the added measure of the shirring already there";
    EXPECT_EQ(1, shownA.smoothing);
    ASSERT_EQ(2, stack()->count());
    ASSERT_EQ(1u, shirrings().size()) << "replaced, not added";
    EXPECT_EQ(identifier, shirrings().front()->identifier());
    ASSERT_EQ(1, piece()->features().size());
    expectSide(record()->paramA, 5.0, -1.0, 1);
    // Undoing the replacement has to bring back the first record, not remove the shirring.
    stack()->undo();
    expectSide(record()->paramA, 5.0, 2.0, 1);
}

TEST_F(ToolShirringTest, AltSwitchesToDigitizedAndBackAndStopLeavesIt)
{
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    // The return value tells whether the tool used the key; Shift means nothing to it.
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_Shift));
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt));
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool));

    answerDialog(QStringLiteral("accept editPercent=50"));
    driver->click(GeoPoint2D(10, 2.5));
    // In the digitized dialog the value is the added measure itself, so 0.5 is stored as 0.5 and
    // not as 0.5 - 5. The percentage likewise gives the added part: 25 percent of the top run of
    // about 10.2 adds about 2.55.
    answerDialog(QStringLiteral("accept editValue=0.5 editPercent_2=25"));
    driver->click(GeoPoint2D(10, 5));
    EXPECT_EQ(QStringList({QStringLiteral("ShirringDigitizedDialog"), QStringLiteral("ShirringDigitizedDialog")}), shown);
    ASSERT_EQ(2, stack()->count());
    ASSERT_TRUE(record());
    // The first shirring was replaced by the two-sided one over the same run.
    ASSERT_EQ(1u, shirrings().size());
    EXPECT_FALSE(record()->oneSide);
    expectSide(record()->paramA, 5.0, 0.5, 0);
    EXPECT_NEAR(kTopRun * 0.25, record()->paramB.addedMeasure, 0.005) << "side B's typed percentage is used";

    EXPECT_TRUE(tool->onKeyChanged(false, Qt::Key_Alt));
    answerDialog(QStringLiteral("reject"));
    driver->click(GeoPoint2D(10, 2.5));
    EXPECT_EQ(QStringLiteral("ShirringDialog"), shown.last());

    // Stopping with Alt still down has to drop the digitized mode, as the release of the key may
    // not reach the tool afterwards. The next click proves it by opening the plain dialog.
    tool->onKeyChanged(true, Qt::Key_Alt);
    tool->stop();
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
    answerDialog(QStringLiteral("reject"));
    driver->click(GeoPoint2D(10, 2.5));
    EXPECT_EQ(QStringLiteral("ShirringDialog"), shown.last());
    EXPECT_EQ(2, stack()->count());
}

TEST_F(ToolShirringTest, OneDigitizedSideGivesANullSecondPointer)
{
    tool->onKeyChanged(true, Qt::Key_Alt);
    answerDialog(QStringLiteral("accept editValue=1"));
    driver->click(GeoPoint2D(10, 2.5));
    // The recorder's last call shows what the tool passed on. A single "added 1" means that side B
    // went in as a null pointer, not as a zero.
    QList<CommandRecorder::Call> const& all = CommandRecorder::instance()->calls();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(QStringLiteral("DevelopShirringCommand::create"), all.last().operation);
    EXPECT_EQ(QStringLiteral("added 1"), all.last().arguments);
    ASSERT_TRUE(record());
    EXPECT_TRUE(record()->oneSide);
    expectSide(record()->paramA, 5.0, 1.0, 0);
    expectSide(record()->paramB, 0.0, 0.0, 0);
}

TEST_F(ToolShirringTest, RefusedClicksDialogsAndCommandsPushNothing)
{
    // Other buttons leave the event alone; a click off the contour opens nothing.
    QMouseEvent middle(QEvent::MouseButtonPress, view->mapFromScene(QPointF(10, 2.5)), Qt::MiddleButton,
                       Qt::MiddleButton, Qt::NoModifier);
    // A newly built mouse event counts as accepted, so the flag is cleared first; otherwise the
    // check could not tell what the tool did with it.
    middle.setAccepted(false);
    tool->mousePressEvent(view.get(), &middle);
    EXPECT_FALSE(middle.isAccepted());
    EXPECT_EQ(0, calls("DevelopShirringCommand::validateClick"));
    // This point lies within the piece but off its contour. The tool takes the event and asks the
    // command once, yet no dialog follows.
    QMouseEvent inside(QEvent::MouseButtonPress, view->mapFromScene(QPointF(3, 3.5)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    inside.setAccepted(false);
    tool->mousePressEvent(view.get(), &inside);
    EXPECT_TRUE(inside.isAccepted());
    EXPECT_EQ(1, calls("DevelopShirringCommand::validateClick"));
    EXPECT_TRUE(shown.isEmpty());

    answerDialog(QStringLiteral("reject"));
    driver->click(GeoPoint2D(10, 2.5));
    // Makes the next create fail although the dialog is accepted, so the tool has to cope with a
    // null command.
    CommandRecorder::instance()->refuseNext(QStringLiteral("DevelopShirringCommand::create"));
    answerDialog(QStringLiteral("accept"));
    driver->click(GeoPoint2D(10, 2.5));
    // A new length of 0 reaches the command, which makes nothing of it.
    answerDialog(QStringLiteral("accept editPercent=0"));
    driver->click(GeoPoint2D(10, 2.5));
    // The same zero length by the other field: 5 - 5 = 0.
    answerDialog(QStringLiteral("accept editAdd=-5"));
    driver->click(GeoPoint2D(10, 2.5));
    // Four dialogs ran: the cancelled one, the refused one and the two with zero length. The last
    // three reached create.
    EXPECT_EQ(4, shown.size());
    EXPECT_EQ(3, calls("DevelopShirringCommand::create")) << "none after the cancelled dialog";
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(shirrings().empty());
}

TEST_F(ToolShirringTest, TheCommandRefusesSidesThatDoNotMatchTheClick)
{
    // The edge pick stands for one side and the corner pick for two; the pointers handed to create
    // have to match that number, in the form with records as well as the form with plain added
    // measures.
    SelectionPtr edge = view->pick(view->mapFromScene(QPointF(10, 2.5)));
    SelectionPtr corner = view->pick(view->mapFromScene(QPointF(10, 5)));
    ShirringInfo::Param param;
    param.length = 6.0;
    double const added = 1.0;
    double const infinite = INFINITY;
    EXPECT_FALSE(DevelopShirringCommand::create(document, edge, &param, &param)) << "side B for one side";
    EXPECT_FALSE(DevelopShirringCommand::create(document, corner, &param, nullptr)) << "no side B for two";
    EXPECT_FALSE(DevelopShirringCommand::create(document, edge, nullptr, &param));
    EXPECT_FALSE(DevelopShirringCommand::create(document, edge, &infinite, nullptr));
    EXPECT_FALSE(DevelopShirringCommand::create(document, corner, &added, nullptr));
    param.length = -1.0;
    EXPECT_FALSE(DevelopShirringCommand::create(document, edge, &param, nullptr));
    // The counterpart to the refusals: the corner with both measures is accepted. This command is
    // not pushed, so the test owns it and has to delete it.
    std::unique_ptr<QUndoCommand> made(DevelopShirringCommand::create(document, corner, &added, &added));
    EXPECT_TRUE(made);
}

TEST_F(ToolShirringTest, ALockedShirringOrTwoShirringsAtTheClickRefuseIt)
{
    // Picked again after each change: a pick names the piece as it was.
    auto at = [this](double x, double y) { return view->pick(view->mapFromScene(QPointF(x, y))); };
    double const added = 1.0;
    QUndoCommand* onEdge = DevelopShirringCommand::create(document, at(10, 2.5), &added, nullptr);
    ASSERT_TRUE(onEdge);
    // The undo stack takes ownership of the pushed command, so it is not deleted here.
    stack()->push(onEdge);
    // The point (5, 6) is on the top curve but does not end a run, so one measure is enough.
    QUndoCommand* onTop = DevelopShirringCommand::create(document, at(5, 6), &added, nullptr);
    ASSERT_TRUE(onTop);
    stack()->push(onTop);
    ASSERT_EQ(2u, shirrings().size());
    ShirringInfo::Param a, b;
    EXPECT_EQ(std::make_pair(false, false), DevelopShirringCommand::validateClick(at(10, 5), &a, &b))
        << "the corner's sides meet both shirrings";
    EXPECT_FALSE(DevelopShirringCommand::create(document, at(10, 5), &added, &added));

    // Takes the top shirring away again, which leaves the one on the right edge as feature 0.
    stack()->undo();
    // The record is reached through a pointer to const, so a changed copy is put back into the
    // feature.
    boost::shared_ptr<ShirringInfo> locked = boost::make_shared<ShirringInfo>(*record());
    locked->locked = true;
    PieceFeature feature = piece()->features()[0];
    feature.info = locked;
    piece()->setFeature(0, feature);
    EXPECT_EQ(std::make_pair(false, false), DevelopShirringCommand::validateClick(at(10, 2.5), &a, &b));
    EXPECT_FALSE(DevelopShirringCommand::create(document, at(10, 2.5), &added, nullptr));
    // The lock holds for its own run; the top run, free again after the undo, still accepts a
    // click.
    EXPECT_EQ(std::make_pair(true, true), DevelopShirringCommand::validateClick(at(5, 6), &a, &b));
}

TEST_F(ToolShirringTest, TheViewerWritesBothSidesBackAndNeverALockedRecord)
{
    ShirringInfo info;
    info.oneSide = true;
    info.paramA = {5.0, 1.0, 2};
    // Side B is filled on purpose although the info is one-sided: accepting has to reset it to
    // zeros.
    info.paramB = {9.0, 0.5, 1};
    answerDialog(QStringLiteral("accept editAdd=1.5"));
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, view.get()));
    EXPECT_EQ(QList<double>{5.0}, shownLengths) << "the one-sided form";
    EXPECT_TRUE(info.oneSide);
    // The viewer folds the typed measure into the length: 5 + 1.5 = 6.5, with 0 left as added. The
    // old added measure of 1 does not count towards it, and smoothing 2 comes back as 1.
    expectSide(info.paramA, 6.5, 0.0, 1);
    expectSide(info.paramB, 0.0, 0.0, 0);

    info.oneSide = false;
    info.paramB = {3.0, 0.0, 0};
    answerDialog(QStringLiteral("accept checkBestFit_2=on"));
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, view.get()));
    EXPECT_EQ(QList<double>({5.0, 6.5, 3.0}), shownLengths) << "the two-sided form";
    expectSide(info.paramA, 6.5, 0.0, 1);
    expectSide(info.paramB, 3.0, 0.0, 1);

    ShirringInfo locked = info;
    locked.locked = true;
    // Accepted views above leave the added measure at 0, so a nonzero value here would reveal a
    // write to the locked record.
    locked.paramA.addedMeasure = 0.25;
    answerDialog(QStringLiteral("accept editValue=1"));
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(locked, view.get()));
    expectSide(locked.paramA, 6.5, 0.25, 1);
    // A cancelled dialog makes view return false and leaves the info as it was.
    answerDialog(QStringLiteral("reject"));
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(info, view.get()));
    expectSide(info.paramA, 6.5, 0.0, 1);
}

} // namespace
