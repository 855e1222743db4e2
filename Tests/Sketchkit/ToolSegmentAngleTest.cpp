// The segment angle tool, its dialogs and slash and spread, driven through the view.
#include "ShapeToolTesting.h"
#include "Dialog/DialogTesting.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/Logger.h>
#include <QorCore/QorLocale.h>
#include <Shapeview/PieceGeometry.h>
#include <Shapeview/SegmentAngleCommand.h>
#include <Shapeview/SlashAndSpreadCommand.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

const double kPi = 3.14159265358979323846;

// Shared by the tests below: one document with three pickable segments, a hook that stands in for
// the user at the dialog, and readers for the recorded commands. A test sets the hook first and
// then clicks, because the dialog is answered during the click.
class SegmentAngleTool : public DrawingToolTest
{
protected:
    // The base set-up comes first, since the document used here comes from it. The square is the
    // first piece, and the 30 degree line is the first one added to its group; group() and
    // lines().first() depend on that order.
    void SetUp() override
    {
        DrawingToolTest::SetUp();
        Sinks::clearAll();
        // The square's bottom edge runs from (0, 0) to (10, 0); a line at 30 degrees of
        // length 10 from (20, 0), and a 0.3 cm line from (2, 5).
        PiecePatPtr square = addSquare(*document, 0, 0, 10);
        // The far end lies at about (28.66, 5). At x = 24 the line is about 2.31 high, so the
        // clicks at (24, 2.35) land about 0.04 cm beside it.
        addLine(*square->group(), GeoPoint2D(20, 0), GeoPoint2D(20 + 10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6)));
        addLine(*square->group(), GeoPoint2D(2, 5), GeoPoint2D(2.3, 5));
        use("sangle");
    }

    // The order of the points matters: `from` becomes V1, the end that stays in place, and `to`
    // becomes V2, the end that a new angle moves.
    static void addLine(CDbGroupObject& group, GeoPoint2D const& from, GeoPoint2D const& to)
    {
        CDbPointQOR* start = PieceGeometry::newPoint(group, from);
        CDbPointQOR* end = PieceGeometry::newPoint(group, to);
        group.addLine(new LineObject(start, end));
    }

    // Looked up again at each call instead of being kept, so that checks after a command or an
    // undo read the piece the document holds at that moment.
    CDbGroupObject* group() const { return document->pieces().first()->group(); }

    // Answers the angle dialog: types into the field (which picks its way) and accepts;
    // keeps what the dialog showed and whether it was accepted.
    void typeAndAccept(char const* field, char const* text)
    {
        // The label and the OK button are read before anything is typed, so shownAngle and
        // okEnabled describe the dialog as it opened. The hook keeps the two text pointers, not
        // copies; callers pass string literals, which outlive it.
        QorDialog::setExecHook([this, field, text](QDialog& dialog) {
            shownAngle = dialog.findChild<QLabel*>(QStringLiteral("labelActualAngle"))->text();
            okEnabled = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            QString error;
            if (field) {
                EXPECT_TRUE(DialogScript::fill(dialog, {{QString::fromLatin1(field), QString::fromLatin1(text)}}, &error))
                    << error.toStdString();
            }
            // accept() can leave the dialog unaccepted when an entry is out of range, so the
            // outcome is taken from result() and not assumed.
            dialog.accept();
            accepted = dialog.result() == QDialog::Accepted;
            return dialog.result();
        });
    }

    // Joins the arguments of every recorded "::create" call in call order, whichever command it
    // belongs to. An empty list therefore means that no command was created since the recorder was
    // last cleared.
    QStringList createArguments() const
    {
        QStringList arguments;
        for (CommandRecorder::Call const& call : CommandRecorder::instance()->calls())
            if (call.operation.endsWith(QLatin1String("::create")))
                arguments << call.arguments;
        return arguments;
    }

    QString shownAngle;
    bool okEnabled = false;
    bool accepted = false;
};

} // namespace

TEST_F(SegmentAngleTool, ANewAngleTurnsTheSegmentByTheDifference)
{
    typeAndAccept("editAngle", "45");
    driver->click(GeoPoint2D(24, 2.35));
    EXPECT_EQ(QorLocale().formatAngle(30.0, QorLocale::Options(QorLocale::WithSymbol)), shownAngle);
    // The command gets the turn, not the new angle: 45 - 30 = 15.
    ASSERT_EQ(QStringList{QStringLiteral("angle 15")}, createArguments());
    ASSERT_EQ(1, stack()->count());
    EXPECT_NE(nullptr, dynamic_cast<SegmentAngleCommand const*>(stack()->command(0)));
    LineObject* turned = group()->lines().first();
    EXPECT_NEAR(20 + 10 * std::cos(kPi / 4), turned->getV2()->position().x(), 1e-9);
    EXPECT_NEAR(10 * std::sin(kPi / 4), turned->getV2()->position().y(), 1e-9);
    EXPECT_NEAR(20.0, turned->getV1()->position().x(), 1e-9);
    stack()->undo();
    EXPECT_NEAR(10 * std::sin(kPi / 6), group()->lines().first()->getV2()->position().y(), 1e-9);
}

// A mend: the opening is bound to twice the length either way, where its chord exists, in
// place of int(-2 L) - 1 to int(2 L) - 1, which refuses 19.5 and lets -20.5 through.
TEST_F(SegmentAngleTool, TheDialogOpensOnTheSegmentsAngleAndBoundsTheOpeningByTwiceItsLength)
{
    // The line of length 10: an opening from -20 to 20, an angle within a turn.
    int opened = 0;
    // The expectations inside the hook run only if the dialog opens; the count of 1 after the
    // click keeps the test from passing without them.
    QorDialog::setExecHook([&opened](QDialog& dialog) {
        ++opened;
        QorLocale locale;
        EXPECT_EQ(locale.formatAngle(30.0, QorLocale::WithSymbol), textOf(dialog, "editAngle"));
        EXPECT_EQ(locale.formatLength(0.0, QorLocale::WithSymbol), textOf(dialog, "editOpening"));
        expectBound(dialog, "editAngle", "360", "360.01");
        expectBound(dialog, "editAngle", "-360", "-360.01");
        expectBound(dialog, "editOpening", "20", "20.01");
        expectBound(dialog, "editOpening", "-20", "-20.01");
        EXPECT_FALSE(validatorAccepts(dialog, "editOpening", QString()));
        EXPECT_FALSE(validatorAccepts(dialog, "editAngle", QString()));
        // With the focus in the field and its whole text selected, the first key typed replaces
        // the old angle.
        EXPECT_EQ(child<QLineEdit>(dialog, "editAngle"), dialog.focusWidget());
        EXPECT_EQ(textOf(dialog, "editAngle"), child<QLineEdit>(dialog, "editAngle")->selectedText());
        dialog.reject();
        return dialog.result();
    });
    driver->click(GeoPoint2D(24, 2.35));
    EXPECT_EQ(1, opened);
    EXPECT_EQ(0, stack()->count());
}

// The same mend for slash and spread: the measure is bound to twice the length either way.
TEST_F(SegmentAngleTool, TheSlashAndSpreadDialogOpensAtZeroWithTheMeasureFocused)
{
    int opened = 0;
    QorDialog::setExecHook([&opened](QDialog& dialog) {
        ++opened;
        EXPECT_EQ(QorLocale().formatLength(0.0, QorLocale::WithSymbol), textOf(dialog, "editMesure"));
        EXPECT_EQ(child<QLineEdit>(dialog, "editMesure"), dialog.focusWidget());
        EXPECT_EQ(textOf(dialog, "editMesure"), child<QLineEdit>(dialog, "editMesure")->selectedText());
        // The clicked line is 10 cm long, so 20 is the last measure taken and 20.01 is refused.
        expectBound(dialog, "editMesure", "20", "20.01");
        expectBound(dialog, "editMesure", "-20", "-20.01");
        EXPECT_FALSE(validatorAccepts(dialog, "editMesure", QString()));
        dialog.reject();
        return dialog.result();
    });
    // Alt is sent both as a key, which switches the tool's mode, and as the modifier of the click,
    // as with a real keyboard.
    driver->key(Qt::Key_Alt, true);
    driver->click(GeoPoint2D(24, 2.35), Qt::LeftButton, Qt::AltModifier);
    driver->key(Qt::Key_Alt, false);
    EXPECT_EQ(1, opened);
    EXPECT_EQ(0, stack()->count());
}

// The turned segment and its old place form two radii of length L with the opening as chord, so
// the angle is 2 * asin(opening / (2 * L)). With L = 10, an opening of 10 gives 2 * asin(0.5) = 60
// degrees, 20 gives 180, and 0.5 gives 2.86509. At 20.5 the ratio exceeds 1 and there is no such
// chord. The sign of the opening carries over to the angle.
TEST_F(SegmentAngleTool, AnOpeningGivesTheAngleOfItsChord)
{
    struct Case
    {
        char const* opening;
        bool accepted;
        char const* angle; // the command's argument, null when create is not called
    } const cases[] = {
        {"10", true, "angle 60"},   {"-10", true, "angle -60"}, {"0", true, "angle 0"},
        {"20", true, "angle 180"},  {"-20", true, "angle -180"}, {"-20.5", false, nullptr},
        {"20.5", false, nullptr},   {"-0.5", true, "angle -2.86509"}, {"0.5", true, "angle 2.86509"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.opening);
        // createArguments() reads everything recorded, so without this a case would also see the
        // calls of the cases before it.
        CommandRecorder::instance()->clear();
        accepted = false;
        typeAndAccept("editOpening", c.opening);
        driver->click(GeoPoint2D(5, 0.05));
        EXPECT_EQ(c.accepted, accepted);
        EXPECT_EQ(c.angle ? QStringList{QString::fromLatin1(c.angle)} : QStringList(), createArguments());
        // The edge has to lie flat again, or the next click at (5, 0.05) would miss it. The clear
        // then drops the undone command too, so each case starts with an empty stack.
        if (stack()->count() > 0)
            stack()->undo();
        stack()->clear();
    }
}

TEST_F(SegmentAngleTool, AnOpeningTurnsTheEndCounterClockwise)
{
    typeAndAccept("editOpening", "10");
    driver->click(GeoPoint2D(5, 0.05));
    ASSERT_EQ(1, stack()->count());
    // Point 2 is the edge's far corner, at first (10, 0). Turned by 60 degrees about (0, 0) it
    // comes to (5, 8.66); a clockwise turn would give a negative y.
    CDbPointQOR* end = group()->vectorByNumber(2);
    EXPECT_NEAR(5.0, end->position().x(), 1e-9);
    EXPECT_NEAR(10 * std::sin(kPi / 3), end->position().y(), 1e-9);
}

TEST_F(SegmentAngleTool, AShortSegmentsDialogAcceptsItsStartingValues)
{
    // Close enough to pick the short line rather than its ends.
    view->setScale(100.0);
    view->centerOn(2.0, 5.0);
    // The short line is horizontal, so 0 is the starting value of both fields.
    for (char const* field : {"editAngle", "editOpening"}) {
        SCOPED_TRACE(field);
        accepted = false;
        typeAndAccept(field, "0");
        driver->click(GeoPoint2D(2.15, 5.01));
        EXPECT_TRUE(accepted);
    }
    accepted = false;
    // Exactly twice the length, hence 180 degrees. As doubles, 2.3 - 2 falls slightly short of
    // 0.3, so 0.6 can lie a hair above the computed limit; both the bound and the arcsine have to
    // tolerate that.
    typeAndAccept("editOpening", "0.6");
    driver->click(GeoPoint2D(2.15, 5.01));
    EXPECT_TRUE(accepted);
    // The recorder is not cleared after the loop above, so only the newest entry is compared.
    EXPECT_EQ(QStringLiteral("angle 180"), createArguments().last());
}

TEST_F(SegmentAngleTool, ALockedPieceOnlyShowsTheAngle)
{
    group()->setLockGroup(true);
    // A null field types nothing. The hook still calls accept() directly, past the disabled
    // button, and even so no command may be created.
    typeAndAccept(nullptr, nullptr);
    driver->click(GeoPoint2D(5, 0.05));
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(createArguments().isEmpty());
    EXPECT_EQ(0, stack()->count());
}

TEST_F(SegmentAngleTool, RefusedOrEmptyClicks)
{
    // The queued answer makes the first validity check fail on an edge that would otherwise be
    // valid, which brings up the hint.
    CommandRecorder::instance()->queueAnswer(QStringLiteral("SegmentAngleCommand::isValidClick"), false);
    driver->click(GeoPoint2D(5, 0.05));
    ASSERT_EQ(1u, Sinks::hintLines(0).size());
    EXPECT_EQ(L"Invalid path", Sinks::hintLines(0)[0]);
    // Inside the square no snap onto a point is made; a corner point is no segment.
    driver->click(GeoPoint2D(5, 5));
    // Still one call: a click that snaps onto nothing never gets as far as the check. The corner
    // click below does, and adds the second hint.
    EXPECT_EQ(1, CommandRecorder::instance()->count(QStringLiteral("SegmentAngleCommand::isValidClick")));
    driver->click(GeoPoint2D(10, 10));
    EXPECT_EQ(2u, Sinks::hintLines(0).size());
    EXPECT_TRUE(DialogScript::instance()->answeredTitles().isEmpty());
    EXPECT_EQ(0, stack()->count());
    // Every left press is taken, also one that snaps onto nothing.
    QMouseEvent press(QEvent::MouseButtonPress, driver->viewPoint(GeoPoint2D(5, 5)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Qt creates events as accepted, so the flag is cleared first; otherwise the check below would
    // hold even if the tool ignored the press.
    press.setAccepted(false);
    view->currentTool()->mousePressEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted());
}

TEST_F(SegmentAngleTool, AltSlashesAndSpreadsEvenWhenReleasedDuringTheDialog)
{
    driver->key(Qt::Key_Alt, true);
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool));
    QString title;
    QorDialog::setExecHook([&](QDialog& dialog) {
        title = dialog.windowTitle();
        // The release reaches the tool while the dialog is open. The command must still be a slash
        // and spread, so the mode of the press has to decide, not the mode after the dialog
        // closes.
        tool->onKeyChanged(false, Qt::Key_Alt);
        QString error;
        EXPECT_TRUE(DialogScript::fill(dialog, {{QStringLiteral("editMesure"), QStringLiteral("1.5")}}, &error));
        dialog.accept();
        return dialog.result();
    });
    driver->click(GeoPoint2D(5, 0.05), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(QStringLiteral("Slash and Spread"), title);
    ASSERT_EQ(1, stack()->count());
    EXPECT_NE(nullptr, dynamic_cast<SlashAndSpreadCommand const*>(stack()->command(0)));
    EXPECT_EQ(QStringList{QStringLiteral("slash and spread #1-#2 1.5")}, group()->editLog());
    stack()->undo();
    EXPECT_TRUE(group()->editLog().isEmpty());
    // The release sent from within the dialog has already ended the option mode; no further key
    // event was needed.
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));

    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control})
        EXPECT_FALSE(tool->onKeyChanged(true, key)) << "only Alt is the tool's key";
    // Stopping with Alt held ends the option mode.
    driver->key(Qt::Key_Alt, true);
    ASSERT_EQ(QorCursor::option().shape(), cursorOf(*tool));
    tool->stop();
    EXPECT_EQ(QorCursor::ufo().shape(), cursorOf(*tool));
}

// With Alt held another button's press opens no slash and spread dialog; the left one does,
// grid on or off (the pick is the snapped place on the segment, never a grid point).
TEST_F(SegmentAngleTool, OnlyTheLeftPressSlashesAndSpreadsWithTheGridOnOrOff)
{
    int opened = 0;
    QorDialog::setExecHook([&opened](QDialog& dialog) {
        ++opened;
        EXPECT_EQ(QStringLiteral("Slash and Spread"), dialog.windowTitle());
        dialog.reject();
        return dialog.result();
    });
    // Called directly because the return value is under test; it tells whether the tool takes the
    // key.
    EXPECT_TRUE(tool->onKeyChanged(true, Qt::Key_Alt)) << "Alt is the tool's key";
    driver->key(Qt::Key_Alt, true);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        driver->click(GeoPoint2D(24, 2.35), button, Qt::AltModifier);
    EXPECT_EQ(0, opened);
    EXPECT_EQ(QorCursor::option().shape(), cursorOf(*tool)) << "still slash and spread";
    for (bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid on" : "grid off");
        DocumentView::setSnapToGrid(grid);
        // Reset for each grid setting, so that each click must open exactly one dialog of its own.
        opened = 0;
        driver->click(GeoPoint2D(24, 2.35), Qt::LeftButton, Qt::AltModifier);
        EXPECT_EQ(1, opened);
    }
    // The grid setting is static, shared by all views, and would otherwise carry over into later
    // tests.
    DocumentView::setSnapToGrid(false);
    driver->key(Qt::Key_Alt, false);
    EXPECT_EQ(0, stack()->count());
}
