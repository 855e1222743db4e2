// The seam allowance and seam corner tools and their viewers, driven through the view on the
// graded "Front": bottom (0, 0)-(5, 0)-(10, 0), right edge (10, 0)-(10, 5), top curve from
// (10, 5) over (5, 6) to (0, 5), left edge back to (0, 0).
#include "DartToolTesting.h"

#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorCore/Logger.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/SeamCornerInfo.h>
#include <Shapebase/SewingInfo.h>
#include <Shapebase/ShapeInfoViewer.h>
#include <Shapeview/AddSeamAllowanceCommand.h>
#include <Shapeview/ItemHighlighter.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include <cmath>
#include <map>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

typedef SeamCornerInfo::CornerType CornerType;

// Fixture for the seam tools. Dialogs run through a hook set on QorDialog, so answer() has to be
// in place before the click that opens one; the hook then records what was shown, fills in the
// form and closes it.
class ToolSeamTest : public DartToolTest
{
protected:
    void TearDown() override
    {
        // The hook is shared by all dialogs and the one from answer() captures this fixture, so it
        // is cleared before the base class tears down the rest; left in place it would point into
        // a dead object.
        QorDialog::setExecHook(QorDialog::ExecHook());
        DartToolTest::TearDown();
    }

    // Every dialog: the marks shown while it runs, then the fields (line edits by text, boxes
    // and radio buttons "on"), then accept or reject.
    void answer(std::map<QString, QString> const& fields, bool accept = true)
    {
        // The fields are captured by value because the hook runs long after answer() has returned.
        // It stays installed until the next call replaces it, so one answer can serve several
        // dialogs in a row.
        QorDialog::setExecHook([this, fields, accept](QDialog& dialog) {
            // The marks have to be copied while the dialog is open, since they are gone once the
            // click is over. Each dialog overwrites the previous copy, whereas the titles pile up
            // and so count the dialogs.
            marks = ItemHighlighter::liveMarks();
            titles.append(dialog.windowTitle());
            // A std::map is walked in key order, not in the order written at the call:
            // "checkVariable" is ticked before "editValue1" and "editValue2" are typed. A name the
            // dialog lacks is skipped without an error.
            for (auto const& field : fields) {
                if (QLineEdit* edit = dialog.findChild<QLineEdit*>(field.first)) {
                    edit->setText(field.second);
                    // setText() emits only textChanged, so textEdited is sent by hand to make the
                    // dialog react as it does to typing.
                    emit edit->textEdited(field.second);
                } else if (QCheckBox* box = dialog.findChild<QCheckBox*>(field.first)) {
                    // The field's text is not looked at here: boxes can be ticked through answer()
                    // but not cleared.
                    box->setCheckState(Qt::Checked);
                } else if (QRadioButton* radio = dialog.findChild<QRadioButton*>(field.first)) {
                    radio->setChecked(true);
                }
            }
            if (accept)
                dialog.accept();
            else
                dialog.reject();
            return dialog.result();
        });
    }

    std::vector<Sewing*> sewings() const { return ring()->sewings(); }

    // A seam on the run around the clicked position.
    void seam(GeoPoint2D const& at, std::map<QString, QString> const& fields)
    {
        // The dialog runs inside the click, so the answer is installed first.
        answer(fields);
        use("seam");
        driver->click(at);
    }

    // The graded position of a point in a 0-based size.
    static GeoPoint2D inSize(CDbPointQOR const* p, size_t size)
    {
        // The grading holds one offset per size, added to the ungraded base position. The caller
        // keeps size below grading().size().
        return p->basePosition() + p->grading()[size];
    }

    // The vector must not be null, as its length is the divisor.
    static GeoPoint2D unit(GeoPoint2D const& v) { return v * (1.0 / std::hypot(v.x(), v.y())); }

    QList<ItemHighlighter::Mark> marks;
    QStringList titles;
};

TEST_F(ToolSeamTest, AVariableSeamFollowsItsEdgeOutwardsInEverySizeAndUndoRemovesIt)
{
    // Counted before the seam exists, so that undo can be shown to take the seam line out of the
    // group again.
    int const lines = piece()->group()->lines().size();
    // The click is the middle of the right edge, whose run goes from (10, 0) up to (10, 5). The
    // allowance grows from 1 at the start to 2 at the end.
    seam(GeoPoint2D(10, 2.5), {{"checkVariable", "on"}, {"editValue1", "1"}, {"editValue2", "2"}});
    ASSERT_EQ(1, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("Seam Characteristics")}, titles);
    // Numbers 12 pixels (1.2 cm at 10 px/cm) out from the run's start and end.
    ASSERT_EQ(2, marks.size());
    expectPoint(GeoPoint2D(11.2, 0), marks[0].at, 1e-9);
    expectPoint(GeoPoint2D(11.2, 5), marks[1].at, 1e-9);
    EXPECT_EQ(1, marks[0].number);
    EXPECT_EQ(2, marks[1].number);
    EXPECT_TRUE(marks[0].circled && marks[1].circled) << "the numbers are circled";
    EXPECT_TRUE(ItemHighlighter::liveMarks().isEmpty());

    ASSERT_EQ(size_t(1), sewings().size());
    Sewing const* s = sewings()[0];
    EXPECT_DOUBLE_EQ(1.0, s->allowanceSide1());
    EXPECT_DOUBLE_EQ(2.0, s->allowanceSide2());
    ASSERT_TRUE(s->line());
    EXPECT_EQ(LineObject::SewingLine, s->line()->kind());
    CDbPointQOR const* a = s->runStart();
    CDbPointQOR const* b = s->runEnd();
    expectPoint(GeoPoint2D(10, 0), a->position(), 1e-9);
    expectPoint(GeoPoint2D(10, 5), b->position(), 1e-9);
    // The edge runs upwards, so outwards is +x: 10 + 1 = 11 at the start and 10 + 2 = 12 at the
    // end.
    expectPoint(GeoPoint2D(11, 0), s->line()->getV1()->position(), 1e-9);
    expectPoint(GeoPoint2D(12, 5), s->line()->getV2()->position(), 1e-9);
    // In each size the seam stands off that size's edge by the same allowances.
    ASSERT_FALSE(a->grading().empty());
    for (size_t size = 0; size < a->grading().size(); ++size) {
        // The direction is taken afresh from the graded end points, because grading may tilt or
        // stretch the edge differently in each size.
        GeoPoint2D const d = unit(inSize(b, size) - inSize(a, size));
        // A quarter turn to the right points out of the piece, as its contour runs
        // counter-clockwise: the upward direction (0, 1) gives (1, 0).
        GeoPoint2D const out(d.y(), -d.x());
        expectPoint(inSize(a, size) + out * 1.0, inSize(s->line()->getV1(), size), 1e-9);
        expectPoint(inSize(b, size) + out * 2.0, inSize(s->line()->getV2(), size), 1e-9);
    }
    EXPECT_TRUE(dump().contains(QStringLiteral("seam allowance side 1 1.0000 side 2 2.0000"))) << dump().toStdString();

    stack()->undo();
    EXPECT_TRUE(sewings().empty());
    EXPECT_EQ(lines, piece()->group()->lines().size());
    EXPECT_TRUE(piece()->features().isEmpty());
    stack()->redo();
    // The sewing is fetched from the ring again instead of being read through s, which was
    // obtained before the undo.
    ASSERT_EQ(size_t(1), sewings().size());
    EXPECT_DOUBLE_EQ(2.0, sewings()[0]->allowanceSide2());
}

TEST_F(ToolSeamTest, ACurvedRunGetsACurvedSeamAndASecondSeamTakesThePlaceOfTheFirst)
{
    // Without "checkVariable" the first value holds for both sides. The click lies halfway between
    // (10, 5) and (5, 6).
    seam(GeoPoint2D(7.5, 5.5), {{"editValue1", "0.5"}, {"checkNotch1", "on"}});
    ASSERT_EQ(size_t(1), sewings().size());
    LineObject const* line = sewings()[0]->line();
    ASSERT_TRUE(line && line->getCurve());
    // The seam line has one point for each point of the run: both ends and the inner one.
    ASSERT_EQ(size_t(3), line->points().size());
    // The inner point (5, 6) moves straight up by the constant half centimetre.
    expectPoint(GeoPoint2D(5, 6.5), line->points()[1]->position(), 1e-9);
    EXPECT_TRUE(sewings()[0]->notchSide1());

    seam(GeoPoint2D(7.5, 5.5), {{"editValue1", "1.5"}});
    // Both seams are commands of their own on the stack, yet the ring and the feature list hold
    // just one seam, because the second replaced the first.
    ASSERT_EQ(2, stack()->count());
    ASSERT_EQ(size_t(1), sewings().size());
    EXPECT_DOUBLE_EQ(1.5, sewings()[0]->allowanceSide2());
    // The notch set on the first seam does not carry over to its replacement, whose dialog left
    // the box alone.
    EXPECT_FALSE(sewings()[0]->notchSide1());
    EXPECT_EQ(1, piece()->features().size());
    // Measured from the edge and not from the old seam: 6 + 1.5 = 7.5.
    expectPoint(GeoPoint2D(5, 7.5), sewings()[0]->line()->points()[1]->position(), 1e-9);
}

TEST_F(ToolSeamTest, OtherButtonsCancelAndClicksOffTheContourDoNothing)
{
    use("seam");
    driver->press(GeoPoint2D(10, 2.5), Qt::RightButton);
    driver->release(GeoPoint2D(10, 2.5), Qt::RightButton);
    EXPECT_TRUE(CommandRecorder::instance()->calls().isEmpty());
    // From here on a dialog would be cancelled. The first click opens one on the edge; the second,
    // inside the piece and away from the contour, opens none, which leaves a single title.
    answer({}, false);
    driver->click(GeoPoint2D(10, 2.5));
    driver->click(GeoPoint2D(5, 4));
    EXPECT_EQ(1, titles.size());
    EXPECT_EQ(0, stack()->count());
    EXPECT_TRUE(sewings().empty());
    // An allowance that is not above zero makes no command, even past the dialog.
    SeamAllowanceInfo flat;
    // A zero on the second side alone is enough to have the command refused.
    flat.valueSide2 = 0.0;
    EXPECT_EQ(nullptr, AddSeamAllowanceCommand::create(document, view->pick(view->mapFromScene(10, 2.5)), flat));
    EXPECT_EQ(std::vector<Qt::Key>{Qt::Key_A}, tool->shortcut());
    EXPECT_FALSE(tool->onKeyChanged(true, Qt::Key_A));
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
}

TEST_F(ToolSeamTest, EveryLeftPressIsAccepted)
{
    use("seam");
    answer({}, false);
    // An edge (the dialog opens and is cancelled), and empty space.
    for (GeoPoint2D const& at : {GeoPoint2D(10, 2.5), GeoPoint2D(40, 40)}) {
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A new QMouseEvent starts out accepted, so the flag is cleared first; otherwise the check
        // below would pass even if the tool did nothing.
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_TRUE(press.isAccepted()) << at.x() << ", " << at.y();
    }
    // Only the press on the edge opened a dialog; the one at (40, 40) was accepted without any.
    EXPECT_EQ(1, titles.size());
}

// Seams on the right edge and the top curve, 1 cm each, meeting at (10, 5).
class ToolSeamCornerTest : public ToolSeamTest
{
protected:
    void SetUp() override
    {
        // The two seams leave two commands on the stack, so in the corner tests a count of 3 means
        // that a corner command was added and 2 that none was.
        ToolSeamTest::SetUp();
        seam(GeoPoint2D(10, 2.5), {{"editValue1", "1"}});
        seam(GeoPoint2D(7.5, 5.5), {{"editValue1", "1"}});
        ASSERT_EQ(size_t(2), sewings().size());
        // Drops the titles of the two seam dialogs, so that the tests count corner dialogs only.
        titles.clear();
        use("scorner");
    }

    // The right seam comes first in the ring. Its second end and the first end of the top seam are
    // the two that meet at the corner (10, 5).
    LineObject const* right() const { return sewings()[0]->line(); }
    LineObject const* top() const { return sewings()[1]->line(); }
};

TEST_F(ToolSeamCornerTest, AStandardCornerJoinsTheSeamsAtTheirOffsetsIntersection)
{
    // Marker distances are fixed in pixels, so the scale decides how far they lie in centimetres.
    view->setScale(2.0);
    answer({{"checkStandard", "on"}});
    driver->click(GeoPoint2D(10, 5));
    ASSERT_EQ(3, stack()->count());
    EXPECT_EQ(QStringList{QStringLiteral("Seam Corner Characteristics")}, titles);
    // The recorded arguments are the corner type followed by the distance.
    EXPECT_EQ(QStringLiteral("1 -1"), CommandRecorder::instance()->calls().last().arguments)
        << "Standard has no distance: -1";
    // Markers 20 pixels (10 cm at 2 px/cm) along each side, whatever the tangents' lengths.
    ASSERT_EQ(2, marks.size());
    // 5 - 10 = -5 lies beyond the edge's start at (10, 0): the marker is not held back by an edge
    // only 5 cm long.
    expectPoint(GeoPoint2D(10, -5), marks[0].at, 1e-9);
    GeoPoint2D const towardsCurve = unit(GeoPoint2D(5, 6) - GeoPoint2D(10, 5)) * 10.0;
    expectPoint(GeoPoint2D(10, 5) + towardsCurve, marks[1].at, 1e-9);
    EXPECT_TRUE(marks[0].circled && marks[1].circled) << "the numbers are circled";

    // The right seam x = 11 meets the top seam's first span offset by 1 cm.
    GeoPoint2D const d = unit(GeoPoint2D(5, 6) - GeoPoint2D(10, 5));
    // The top run's direction is turned to the right to get its outward side, which puts the
    // offset's start at about (10.196, 5.981).
    GeoPoint2D const start = GeoPoint2D(10, 5) + GeoPoint2D(d.y(), -d.x());
    // Solves for the step along the top offset that reaches x = 11. It comes out at about -0.82,
    // so the top seam is extended backwards past its own start, and the two meet at about (11,
    // 5.82).
    double const t = (11.0 - start.x()) / d.x();
    GeoPoint2D const meet = start + d * t;
    expectPoint(meet, right()->getV2()->position(), 1e-9);
    expectPoint(meet, top()->getV1()->position(), 1e-9);
    // The type is stored on both seams: at the end of the first, corner(1), and at the start of
    // the second, corner(0).
    EXPECT_EQ(CornerType::Standard, sewings()[0]->corner(1).type);
    EXPECT_EQ(CornerType::Standard, sewings()[1]->corner(0).type);
    stack()->undo();
    // Undo puts the end back to the plain offset of (10, 5), and the type back to 0, which is a
    // corner without a type of its own.
    expectPoint(GeoPoint2D(11, 5), right()->getV2()->position(), 1e-9);
    EXPECT_EQ(0, sewings()[0]->corner(1).type);
}

TEST_F(ToolSeamCornerTest, ACutCornerStopsBothSeamsAtTheDistanceAndReopensWithIt)
{
    // Typing a distance is enough to choose the cut corner; no box is ticked here.
    answer({{"editCutDistance", "0.5"}});
    driver->click(GeoPoint2D(10, 5));
    ASSERT_EQ(3, stack()->count());
    EXPECT_EQ(QStringLiteral("8 0.5"), CommandRecorder::instance()->calls().last().arguments);
    GeoPoint2D const v2 = right()->getV2()->position();
    GeoPoint2D const v1 = top()->getV1()->position();
    EXPECT_NEAR(11.0, v2.x(), 1e-9);
    // Both ends lie 0.5 cm from where the offsets meet, on their own offsets.
    GeoPoint2D const meet(11.0, v2.y() + 0.5);
    // The right seam stops 0.5 below the meeting point, at about y = 5.32, which is how meet is
    // found from v2. The top seam's start has to be equally far from that same point.
    EXPECT_NEAR(0.5, meet.distance(v1), 1e-9);
    GeoPoint2D const d = unit(GeoPoint2D(5, 6) - GeoPoint2D(10, 5));
    // With d of length one, the cross product is the distance from the top edge's line, whatever
    // the position along it; 1.0 therefore means on the 1 cm offset.
    EXPECT_NEAR(1.0, (v1 - GeoPoint2D(10, 5)).crossProduct(d), 1e-9);
    // Shows that meet, which has x = 11 by construction, is also on the top offset and so really
    // is the intersection.
    EXPECT_NEAR(1.0, (meet - GeoPoint2D(10, 5)).crossProduct(d), 1e-9);

    // The next click starts from the corner's stored type and cut.
    answer({}, false);
    // The cancelling hook is kept and called from the new one, so the form is checked in its
    // opening state before it is closed.
    QorDialog::ExecHook const hook = QorDialog::execHook();
    // The lambda refers to locals of this test, so it may run only while the test body does;
    // TearDown() removes it afterwards.
    QorDialog::setExecHook([&](QDialog& dialog) {
        EXPECT_EQ(Qt::Checked, dialog.findChild<QCheckBox*>(QStringLiteral("checkCutDistance"))->checkState());
        EXPECT_EQ(QorLocale().formatLength(0.5, QorLocale::WithSymbol),
                  dialog.findChild<QLineEdit*>(QStringLiteral("editCutDistance"))->text());
        return hook(dialog);
    });
    driver->click(GeoPoint2D(10, 5));
    EXPECT_EQ(3, stack()->count());
}

// A corner with no type of its own opens its dialog at Standard with both distances at zero.
TEST_F(ToolSeamCornerTest, AFreshCornerOpensAtStandardWithZeroDistances)
{
    answer({}, false);
    QorDialog::ExecHook const hook = QorDialog::execHook();
    // Without this count the test would pass with no check made if the click opened no dialog.
    int opened = 0;
    QorDialog::setExecHook([&](QDialog& dialog) {
        ++opened;
        for (QCheckBox const* box : dialog.findChildren<QCheckBox*>())
            EXPECT_EQ(box->objectName() == QLatin1String("checkStandard") ? Qt::Checked : Qt::Unchecked,
                      box->checkState())
                << box->objectName().toStdString();
        for (char const* edit : {"editCutDistance", "editCutBias"})
            EXPECT_EQ(QorLocale().formatLength(0.0, QorLocale::WithSymbol),
                      dialog.findChild<QLineEdit*>(QLatin1String(edit))->text())
                << edit;
        return hook(dialog);
    });
    driver->click(GeoPoint2D(10, 5));
    EXPECT_EQ(1, opened);
    EXPECT_EQ(2, stack()->count());
}

// The markers stand around the snapped corner, not the raw pick: the click lands two pixels
// off it, with the grid off and on (a point snap wins over grid rounding), also with a 3 cm
// grid whose nearest point (9, 6) is not the corner.
TEST_F(ToolSeamCornerTest, TheMarkersStandAroundTheSnappedCorner)
{
    // The scale is in pixels per centimetre, so its inverse is the size of one pixel in the
    // drawing.
    double const pixel = 1.0 / view->getScale();
    double const s = 20.0 * pixel;
    GeoPoint2D const corner(10, 5);
    // The user unit and the grid settings are shared by the whole program, so the unit is
    // remembered and put back at the end, and snapping is switched off again.
    LengthUnit const unit = QorLocale::userUnit();
    QorLocale::setUserUnit(LengthUnit::centimeter());
    const struct
    {
        bool grid;
        double step;
    } grids[] = {{false, 1.0}, {true, 1.0}, {true, 3.0}};
    for (auto const& g : grids) {
        SCOPED_TRACE(testing::Message() << (g.grid ? "grid on, step " : "grid off, step ") << g.step);
        DocumentView::setSnapToGrid(g.grid);
        DocumentView::setGridSize(g.step);
        // Cleared in each round, so that a click that opens no dialog cannot pass on the marks of
        // the round before.
        marks.clear();
        answer({}, false);
        driver->click(corner + GeoPoint2D(-2 * pixel, -2 * pixel));
        ASSERT_EQ(2, marks.size());
        expectPoint(corner + GeoPoint2D(0, -s), marks[0].at, 1e-9);
        // The qualified name is needed because the local variable unit hides the helper function.
        expectPoint(corner + ToolSeamTest::unit(GeoPoint2D(5, 6) - corner) * s, marks[1].at, 1e-9);
    }
    DocumentView::setSnapToGrid(false);
    QorLocale::setUserUnit(unit);
}

TEST_F(ToolSeamCornerTest, AMoveHintsEverySnapKindAndOpensNothing)
{
    expectAMoveHintsEverySnapKind();
    EXPECT_TRUE(titles.isEmpty());
}

// The press is never marked accepted, on a corner or off one.
TEST_F(ToolSeamCornerTest, ALeftPressIsNotMarkedAccepted)
{
    answer({}, false);
    // A corner, an edge and empty space, in that order; only the corner opens a dialog, hence the
    // single title below.
    for (GeoPoint2D const& at : {GeoPoint2D(10, 5), GeoPoint2D(10, 2.5), GeoPoint2D(40, 40)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // Cleared beforehand because new events start out accepted; it must still be clear after
        // the press.
        press.setAccepted(false);
        tool->mousePressEvent(view.get(), &press);
        EXPECT_FALSE(press.isAccepted());
    }
    EXPECT_EQ(1, titles.size());
}

// A right or middle press on a corner asks nothing, not even the corner check; a left press
// on it never asks the view for the cursor, cancelled or accepted.
TEST_F(ToolSeamCornerTest, OnlyALeftPressAsksForTheCornerAndNoneRefreshesTheCursor)
{
    answer({}, false);
    int const updates = view->cursorUpdates();
    // The setup has already recorded calls, so the recorder is emptied to make the counts below
    // start at zero.
    CommandRecorder::instance()->clear();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        driver->click(GeoPoint2D(10, 5), button);
        EXPECT_EQ(0, CommandRecorder::instance()->count(QStringLiteral("SeamCornerCommand::isValidClick")));
    }
    EXPECT_TRUE(titles.isEmpty());
    driver->click(GeoPoint2D(10, 5));
    EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("SeamCornerCommand::isValidClick")));
    EXPECT_EQ(1, titles.size());
    answer({{"checkStandard", "on"}});
    driver->click(GeoPoint2D(10, 5));
    EXPECT_EQ(3, stack()->count());
    EXPECT_EQ(updates, view->cursorUpdates()) << "after Cancel and after OK";
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
}

TEST_F(ToolSeamCornerTest, ClicksOffACornerOfTwoSeamsOpenNothing)
{
    // Any dialog opened by mistake would be accepted, and would so show up in the titles and
    // perhaps on the stack as well.
    answer({});
    driver->click(GeoPoint2D(10, 0));    // one seam ends there, none starts
    driver->click(GeoPoint2D(10, 2.5));  // an edge, not a point
    driver->press(GeoPoint2D(10, 5), Qt::MiddleButton);
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_EQ(2, stack()->count());
}

TEST_F(ToolSeamCornerTest, TheViewerMarksEveryCornerAndLogsAPlainParentOnce)
{
    SeamCornerInfo info;
    info.cornerTypes = {CornerType::CutDistance, CornerType::CutDistance, CornerType::CutDistance};
    info.cutDistance = 1.0;
    // Each entry is the corner followed by the tangents of its two sides. The lengths 3 and 0.5
    // are meant to differ: both markers still stand 20 pixels, here 10 cm, away.
    info.corners.append(boost::make_tuple(GeoPoint2D(0, 0), GeoPoint2D(3, 0), GeoPoint2D(0, 0.5)));
    info.corners.append(boost::make_tuple(GeoPoint2D(5, 5), GeoPoint2D(0, -2), GeoPoint2D(-1, 0)));
    // A null tangent puts its marker on the corner.
    info.corners.append(boost::make_tuple(GeoPoint2D(1, 1), GeoPoint2D(0, 0), GeoPoint2D(1, 1)));
    view->setScale(2.0);
    answer({{"editCutDistance", "2"}});
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, view.get()));
    ASSERT_EQ(6, marks.size());
    // Two markers per corner, in order. For the second corner, (5, 5) moves 10 down to (5, -5) and
    // 10 left to (-5, 5); the diagonal of the third gives about 8.07 on both axes.
    GeoPoint2D const expected[] = {{10, 0}, {0, 10}, {5, -5}, {-5, 5}, {1, 1}, {1 + 10 / std::sqrt(2.0), 1 + 10 / std::sqrt(2.0)}};
    for (int i = 0; i < 6; ++i) {
        expectPoint(expected[i], marks[i].at, 1e-9);
        // The numbering starts again at 1 for each corner: 1, 2, 1, 2, 1, 2.
        EXPECT_EQ(i % 2 + 1, marks[i].number);
        EXPECT_TRUE(marks[i].circled);
    }
    // The three types handed in come back as a single one, the choice made for all the corners.
    EXPECT_EQ(QListEx<CornerType::Type>{CornerType::CutDistance}, info.cornerTypes);
    EXPECT_DOUBLE_EQ(2.0, info.cutDistance);

    LogSink* log = dynamic_cast<LogSink*>(DefaultLogger(LogLevel3));
    ASSERT_TRUE(log);
    log->clear();
    QWidget plain;
    answer({{"checkStandard", "on"}});
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, &plain));
    // One message for the call, although info still holds three corners.
    EXPECT_EQ(std::vector<std::string>{"DocumentView is expected as parent"}, log->lines());
    // The hook ran and overwrote the earlier six marks with an empty list, as a plain widget has
    // no view to show them in.
    EXPECT_TRUE(marks.isEmpty());
    EXPECT_EQ(QListEx<CornerType::Type>{CornerType::Standard}, info.cornerTypes);
    // Standard has no distance, so the earlier 2.0 is replaced by -1.
    EXPECT_DOUBLE_EQ(-1.0, info.cutDistance);

    SeamCornerInfo ends;
    ends.seamEnd = true;
    ends.cornerTypes = {CornerType::EndPerpendicular, CornerType::EndExtension};
    ends.cutDistance = 3.0;
    answer({});
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(ends, view.get()));
    // The two ends came in with different types and nothing was chosen, so accepting yields None;
    // the cut distance is not touched for seam ends.
    EXPECT_EQ(QListEx<CornerType::Type>{CornerType::None}, ends.cornerTypes);
    EXPECT_DOUBLE_EQ(3.0, ends.cutDistance);
}

TEST_F(ToolSeamCornerTest, TheViewerWritesBackOnlyAnAcceptedUnlockedCorner)
{
    struct Case { bool seamEnd; bool locked; bool accept; };
    Case const cases[] = {
        {false, false, true}, {false, false, false}, {false, true, true}, {false, true, false},
        {true, false, true}, {true, false, false}, {true, true, true}, {true, true, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.seamEnd ? "seam end" : "corner") + (c.locked ? ", locked" : "")
                     + (c.accept ? ", OK" : ", Cancel"));
        SeamCornerInfo info;
        info.seamEnd = c.seamEnd;
        info.locked = c.locked;
        info.cornerTypes = {CornerType::CutDistance, CornerType::CutDistance};
        info.cutDistance = 1.0;
        info.corners.append(boost::make_tuple(GeoPoint2D(0, 0), GeoPoint2D(3, 0), GeoPoint2D(0, 0.5)));
        answer({{"editCutDistance", "2"}}, c.accept);
        // Both conditions are needed: a locked corner stays as it was even when its dialog is
        // accepted.
        bool const changed = !c.locked && c.accept;
        EXPECT_EQ(changed, ShapeInfoViewer::instance()->view(info, view.get()));
        // A write-back leaves one type for all the corners, while an untouched info keeps the two
        // it came with.
        EXPECT_EQ(changed ? 1 : 2, info.cornerTypes.size());
        // An accepted seam end gets its type written back but keeps its cut distance of 1.
        EXPECT_DOUBLE_EQ(changed && !c.seamEnd ? 2.0 : 1.0, info.cutDistance);
    }
}

TEST_F(ToolSeamCornerTest, TheViewerShowsTheCutDistanceFromZeroUpOnly)
{
    // A negative distance means the corners share none: the field opens empty.
    struct Case { double cut; char const* shown; };
    // Zero is a real distance and is shown, but the tiniest negative value already counts as none,
    // with no tolerance. NaN, which compares false with everything, also has to leave the field
    // empty.
    Case const cases[] = {{0.0, "0.00 cm"}, {-1e-9, ""}, {-0.5, ""}, {-1.0, ""}, {std::nan(""), ""}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.cut);
        SeamCornerInfo info;
        info.cornerTypes = {CornerType::CutDistance};
        info.cutDistance = c.cut;
        // Most cases expect an empty text, so the starting value is one that a dialog that never
        // opened could not pass with.
        QString shown = QStringLiteral("not opened");
        QorDialog::setExecHook([&shown](QDialog& dialog) {
            shown = dialog.findChild<QLineEdit*>(QStringLiteral("editCutDistance"))->text();
            dialog.reject();
            return dialog.result();
        });
        ShapeInfoViewer::instance()->view(info, view.get());
        EXPECT_EQ(QString::fromLatin1(c.shown), shown);
    }
}

TEST_F(ToolSeamCornerTest, ACancelledOrLockedViewerWritesNothingBack)
{
    struct Case
    {
        char const* name;
        bool seamEnd;
        bool locked;
        bool accept;
    };
    const Case cases[] = {
        {"corner, cancelled", false, false, false}, {"corner, locked", false, true, true},
        {"seam end, cancelled", true, false, false}, {"seam end, locked", true, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SeamCornerInfo info;
        info.seamEnd = c.seamEnd;
        info.locked = c.locked;
        // The starting type fits the kind of dialog, and differs from what the answer below picks,
        // so that an unwanted write-back would be noticed.
        info.cornerTypes = {c.seamEnd ? CornerType::EndPerpendicular : CornerType::CutDistance};
        info.cutDistance = 1.0;
        info.corners.append(boost::make_tuple(GeoPoint2D(0, 0), GeoPoint2D(3, 0), GeoPoint2D(0, 0.5)));
        // One map serves corners and seam ends alike, since answer() passes over names that a
        // dialog does not have.
        answer({{"checkStandard", "on"}, {"checkExtension", "on"}}, c.accept);
        EXPECT_FALSE(ShapeInfoViewer::instance()->view(info, view.get()));
        EXPECT_EQ(QListEx<CornerType::Type>{c.seamEnd ? CornerType::EndPerpendicular : CornerType::CutDistance},
                  info.cornerTypes);
        EXPECT_DOUBLE_EQ(1.0, info.cutDistance);
    }
}

TEST_F(ToolSeamTest, TheSeamViewerNumbersTheSidesAndWritesTheFormBack)
{
    use("seam"); // loads the plug-in, whose start-up registers the viewer
    SewingInfo info;
    info.allowanceType = 2;
    info.valueSide1 = 1.0;
    info.valueSide2 = 1.5;
    // Each entry is the number to show, the position on the edge and the direction to move it in.
    info.numbering.append(boost::make_tuple(1, GeoPoint2D(0, 0), GeoPoint2D(1, 0)));
    info.numbering.append(boost::make_tuple(2, GeoPoint2D(0, 5), GeoPoint2D(0, 1)));
    answer({{"editValue2", "3"}});
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, view.get()));
    ASSERT_EQ(2, marks.size());
    // At 10 pixels per centimetre the 12 pixel distance is 1.2 cm: 0 + 1.2 to the right here, and
    // 5 + 1.2 = 6.2 upwards for the second.
    expectPoint(GeoPoint2D(1.2, 0), marks[0].at, 1e-9);
    expectPoint(GeoPoint2D(0, 6.2), marks[1].at, 1e-9);
    EXPECT_EQ(1, marks[0].number);
    EXPECT_EQ(2, marks[1].number);
    EXPECT_TRUE(marks[0].circled && marks[1].circled) << "the numbers are circled, as on the tool's click";
    EXPECT_DOUBLE_EQ(3.0, info.valueSide2);
    EXPECT_EQ(2, info.allowanceType);

    // No numbering: the dialog still runs, with nothing shown.
    info.numbering.clear();
    answer({{"editValue2", "3.5"}});
    ASSERT_TRUE(ShapeInfoViewer::instance()->view(info, view.get()));
    // Empty because the hook ran again and replaced the two earlier marks; the new value below
    // confirms that the form was written back.
    EXPECT_TRUE(marks.isEmpty());
    EXPECT_DOUBLE_EQ(3.5, info.valueSide2);

    info.locked = true;
    answer({{"editValue2", "4"}});
    // The form is locked, so 4 is not taken over and the earlier 3.5 stays. This call also goes
    // without a parent.
    EXPECT_FALSE(ShapeInfoViewer::instance()->view(info, nullptr));
    EXPECT_DOUBLE_EQ(3.5, info.valueSide2);
}

} // namespace
