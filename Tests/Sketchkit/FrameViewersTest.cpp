/*
 * Checks how the dialogs for frames, centre segments and frame segments read an element, apply an
 * accepted edit and report it. Each test names an element as a string and sends it through
 * Frames::showElement, while the fixture's hook fills and closes the dialog that comes up. The
 * outcome is checked in three places: the returned flag and the possibly rewritten name, the model
 * objects held by the fixture, and the undo stack. Setup and direct setter calls bypass that
 * stack, so its count reflects accepted edits alone.
 */
#include "FrameToolFixture.h"

#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <Shapebase/Frames.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using namespace QorSystem;
using namespace QorSystem::Testing;

namespace {

// "Set 1" with the opened centre segment "Front" on E-F, its frame "Waist" from A to B and
// the segment "Side" from B to C (segment orientation).
class FrameViewersTest : public FrameToolTest
{
protected:
    // The base fixture comes first because pointAt looks its points up in the finished piece. The
    // elements go in by hand rather than through commands, which leaves the undo stack empty for
    // the tests that count from 0.
    void SetUp() override
    {
        FrameToolTest::SetUp();
        center = addCenter(QStringLiteral("Front"), FrameCenter::Opened);
        waist = boost::make_shared<FrameFrame>(QStringLiteral("Waist"), pointAt(A), pointAt(B));
        center->insertFrame(waist);
        side = boost::make_shared<FrameSegment>(QStringLiteral("Side"), pointAt(B), pointAt(C));
        side->setConstraint(FrameSegment::SegmentOrientation);
        set()->insertElement(side);
        frames = Frames(doc);
    }

    // Shows the element through the model's dispatch, answering its dialog.
    bool show(QString& element, bool accept, Fill const& fill = Fill())
    {
        answerDialogs(accept, fill);
        return frames.showElement(view.get(), QStringLiteral("Set 1"), element);
    }

    // This is the command pushed last, even if it has been undone since. On an empty stack the
    // index is -1, for which Qt returns null.
    QUndoCommand const* lastCommand() const { return doc->undoStack()->command(doc->undoStack()->count() - 1); }

    boost::shared_ptr<FrameCenter> center;
    boost::shared_ptr<FrameFrame> waist;
    boost::shared_ptr<FrameSegment> side;
    Frames frames;
};

FrameToolTest::Fill naming(QString const& name)
{
    // The name is captured by value because the fill runs later, inside the dialog hook, when the
    // argument may no longer exist.
    return [name](QDialog& dialog) { setBoxText(dialog, "comboBox", name); };
}

TEST_F(FrameViewersTest, FrameViewerRenamesAndRewritesTheElementName)
{
    // A frame is addressed as centre segment, colon, frame. The string is passed by reference and
    // rewritten on a rename, so the same variable finds the frame again under its new name below.
    QString element = QStringLiteral("Front:Waist");
    ASSERT_TRUE(show(element, true, naming(QStringLiteral("Hip"))));
    EXPECT_EQ(QStringLiteral("Front:Hip"), element);
    EXPECT_EQ(QStringLiteral("Hip"), waist->name());
    ASSERT_EQ(1, pushedCommands());
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(QStringLiteral("QorSystem::FrameOpenedDialog"), shown[0].className);
    ASSERT_EQ(2, shown[0].marks.size()) << "the frame's two points are numbered";
    // The marks follow the frame's direction, first point before second, and none may remain once
    // the dialog has closed.
    EXPECT_EQ(A, shown[0].marks[0].at);
    EXPECT_EQ(B, shown[0].marks[1].at);
    EXPECT_TRUE(ItemHighlighter::liveMarks().isEmpty());

    // Reopened and accepted as it is, or cancelled: nothing changes.
    EXPECT_FALSE(show(element, true));
    // The box is filled with "Knee" before the dialog is rejected, so this shows that a typed name
    // is dropped, not merely that an untouched dialog has no effect.
    EXPECT_FALSE(show(element, false, naming(QStringLiteral("Knee"))));
    EXPECT_EQ(QStringLiteral("Front:Hip"), element);
    EXPECT_EQ(1, pushedCommands());

    doc->undoStack()->undo();
    // The command changes the frame in place, so the pointer held by the fixture sees both undo
    // and redo.
    EXPECT_EQ(QStringLiteral("Waist"), waist->name());
    doc->undoStack()->redo();
    EXPECT_EQ(QStringLiteral("Hip"), waist->name());
}

TEST_F(FrameViewersTest, FrameViewerAppliesTheSidesAndIgnoresNoise)
{
    QString element = QStringLiteral("Front:Waist");
    // Going through the percent text turns the stored 0.3 + 1e-13 into 0.3. Without a tolerance,
    // merely accepting the dialog would push a command.
    waist->setProportion(0.3 + 1e-13);
    EXPECT_FALSE(show(element, true)) << "the dialog's 30 % differs by 1e-13 only";
    EXPECT_TRUE(show(element, true, [](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>(QStringLiteral("checkProportion"))->click();
    }));
    // A frame without a proportion holds -1, which keeps it apart from a real share of 0.
    EXPECT_EQ(-1.0, waist->proportion());

    // A frame without sides gets the dialog without sides.
    waist->setWithoutSides(true);
    EXPECT_TRUE(show(element, true, [](QDialog& dialog) {
        dialog.findChild<QAbstractButton*>(QStringLiteral("checkPerimeter"))->click();
    }));
    EXPECT_EQ(QStringLiteral("QorSystem::FrameFoldedDialog"), shown.back().className);
    EXPECT_TRUE(waist->onPerimeter());
    // The two clicks made one command each, and the first dialog, accepted as it was, made none.
    EXPECT_EQ(2, pushedCommands());
}

// The frame viewer opens on the frame's own values, and only a frame with two sides (its
// centre segment not "Folded", not without sides, not internal) gets the dialog with sides.
TEST_F(FrameViewersTest, FrameViewerOpensOnTheFrameWithTheDialogOfItsSides)
{
    // Each row changes one reason for losing the sides: the type, the internal flag or the flag
    // for no sides. "Half" keeps them, so the choice does not depend on the centre segment being
    // "Opened". The perimeter flag varies too, so that a fixed default in the dialog would show
    // up.
    struct Case
    {
        char const* name;
        int characteristic;
        bool withoutSides;
        bool internal;
        bool perimeter;
        QString dialog;
    } const cases[] = {
        {"opened", FrameCenter::Opened, false, false, true, "QorSystem::FrameOpenedDialog"},
        {"half", FrameCenter::Half, false, false, false, "QorSystem::FrameOpenedDialog"},
        {"folded", FrameCenter::Folded, false, false, true, "QorSystem::FrameFoldedDialog"},
        {"internal", FrameCenter::Opened, false, true, true, "QorSystem::FrameFoldedDialog"},
        {"without sides", FrameCenter::Opened, true, false, false, "QorSystem::FrameFoldedDialog"},
    };
    waist->setProportion(0.25);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The records pile up over the loop, so they are cleared to make shown[0] the dialog of
        // the current row.
        shown.clear();
        center->setType(c.characteristic);
        waist->setWithoutSides(c.withoutSides);
        waist->setInternal(c.internal);
        waist->setOnPerimeter(c.perimeter);
        QString name, percent;
        // The perimeter flag starts as the opposite of what is expected, so the check below fails
        // if the dialog was never read.
        bool perimeter = !c.perimeter, fixed = false;
        QString element = QStringLiteral("Front:Waist");
        EXPECT_FALSE(show(element, false, [&](QDialog& dialog) {
            name = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"))->currentText();
            perimeter = dialog.findChild<QAbstractButton*>(QStringLiteral("checkPerimeter"))->isChecked();
            // The share field exists only in the dialog with sides, and the lookup returns null in
            // the other one.
            if (QLineEdit* share = dialog.findChild<QLineEdit*>(QStringLiteral("editPercent1"))) {
                percent = share->text();
                fixed = dialog.findChild<QAbstractButton*>(QStringLiteral("checkFixed"))->isChecked();
            }
        }));
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(c.dialog, shown[0].className);
        // Only the dialog with sides numbers the frame's two points. The one without sides leaves
        // them unmarked.
        EXPECT_EQ(c.dialog == "QorSystem::FrameOpenedDialog" ? 2 : 0, shown[0].marks.size());
        EXPECT_EQ(QStringLiteral("Waist"), name);
        EXPECT_EQ(c.perimeter, perimeter);
        if (c.dialog == "QorSystem::FrameOpenedDialog") {
            EXPECT_TRUE(fixed);
            // Only the start of the text is compared, which leaves the number of decimals open:
            // 0.25 may read "25" or "25.00".
            EXPECT_TRUE(percent.startsWith(QStringLiteral("25"))) << percent.toStdString();
        }
    }
    EXPECT_EQ(0, pushedCommands());
}

// A proportion counts as changed only when it moves by more than 1e-12: 1e-12 exactly is
// none, 2e-12 is one.
TEST_F(FrameViewersTest, FrameProportionChangesOnlyPastItsTolerance)
{
    QString element = QStringLiteral("Front:Waist");
    waist->setProportion(0.0);
    // The field takes percent, so the typed 1e-10 is divided by 100 and becomes 1e-12, just at the
    // limit. Twice that value, typed further down, gives 2e-12 and passes it.
    EXPECT_FALSE(show(element, true, [](QDialog& dialog) {
        typeInto(dialog, "editPercent1", QStringLiteral("0.0000000001"));
    }));
    EXPECT_EQ(0, pushedCommands());
    EXPECT_TRUE(show(element, true, [](QDialog& dialog) {
        typeInto(dialog, "editPercent1", QStringLiteral("0.0000000002"));
    }));
    EXPECT_DOUBLE_EQ(2e-12, waist->proportion());
    EXPECT_EQ(1, pushedCommands());

    // Stored shares the dialog shows as 0 % and gives back as 0 when accepted as they are.
    waist->setProportion(1e-12);
    EXPECT_FALSE(show(element, true)) << "1e-12 from 0 exactly";
    // The dialog gives back 0, which lies 2e-12 from the stored value. Accepting it untouched is
    // therefore a real change, and the frame ends at exactly 0.
    waist->setProportion(2e-12);
    EXPECT_TRUE(show(element, true));
    EXPECT_EQ(0.0, waist->proportion());
    EXPECT_EQ(2, pushedCommands());
}

// The centre viewer opens on the centre segment's characteristic and name.
TEST_F(FrameViewersTest, CenterViewerOpensOnItsCharacteristicAndName)
{
    // Both types differ from the "Opened" that the fixture sets, so a dialog that always opened on
    // its first state would fail at least one of the passes.
    for (int characteristic : {FrameCenter::Half, FrameCenter::Folded}) {
        SCOPED_TRACE(characteristic);
        center->setType(characteristic);
        QString type, name;
        QString element = QStringLiteral("Front");
        EXPECT_FALSE(show(element, true, [&](QDialog& dialog) {
            type = dialog.findChild<QComboBox*>(QStringLiteral("selectType"))->currentText();
            name = dialog.findChild<QComboBox*>(QStringLiteral("comboBox"))->currentText();
        })) << "accepted as it opened";
        EXPECT_EQ(characteristic == FrameCenter::Half ? QStringLiteral("Half") : QStringLiteral("Folded"), type);
        EXPECT_EQ(QStringLiteral("Front"), name);
    }
    EXPECT_EQ(0, pushedCommands());
}

TEST_F(FrameViewersTest, CenterViewerGroupsCharacteristicAndRename)
{
    QString element = QStringLiteral("Front");
    // Two fields are changed in one dialog, and both must arrive as children of a single command.
    // One undo then takes back the type and the name together. The group carries the text of the
    // characteristic change, although a rename is part of it.
    ASSERT_TRUE(show(element, true, [](QDialog& dialog) {
        setBoxText(dialog, "comboBox", QStringLiteral("Back"));
        setBoxText(dialog, "selectType", QStringLiteral("Half"));
    }));
    EXPECT_EQ(QStringLiteral("Back"), element);
    ASSERT_EQ(1, pushedCommands());
    EXPECT_EQ(2, lastCommand()->childCount());
    EXPECT_EQ(QStringLiteral("Change Characteristic"), lastCommand()->text());
    EXPECT_EQ(FrameCenter::Half, center->type());
    EXPECT_EQ(QStringLiteral("Back"), center->name());
    doc->undoStack()->undo();
    EXPECT_EQ(FrameCenter::Opened, center->type());
    EXPECT_EQ(QStringLiteral("Front"), center->name());
    doc->undoStack()->redo();
    EXPECT_EQ(FrameCenter::Half, center->type());
    EXPECT_EQ(QStringLiteral("Back"), center->name());
    doc->undoStack()->undo();

    // The viewer had rewritten the string to "Back", but undo restores only the model. The string
    // has to be set back by hand or the lookup would miss the segment.
    element = QStringLiteral("Front");
    EXPECT_FALSE(show(element, true)) << "accepted unchanged";
    // The undone group still counts as 1. A new push would have replaced it and left the count at
    // 1 as well, so the false result above is what rules out a change.
    EXPECT_EQ(1, pushedCommands()) << "the undone group alone";
}

// The centre viewer's dialog shows the element's own set, fixed.
TEST_F(FrameViewersTest, CenterViewerShowsItsOwnSetFixed)
{
    QString element = QStringLiteral("Front");
    // The flag starts as true, so the test fails if the dialog never opened. The return value is
    // of no interest here, as the dialog is cancelled.
    bool editable = true;
    QStringList sets;
    show(element, false, [&](QDialog& dialog) {
        QComboBox* box = dialog.findChild<QComboBox*>(QStringLiteral("selectSet"));
        editable = box->isEditable();
        for (int i = 0; i < box->count(); ++i)
            sets << box->itemText(i);
    });
    EXPECT_FALSE(editable);
    EXPECT_EQ(QStringList{QStringLiteral("Set 1")}, sets);
}

TEST_F(FrameViewersTest, LockedCenterKeepsItsCharacteristicAndTakesARename)
{
    // The lock is set on the frame but acts on its centre segment: the type box is cut down to the
    // current type, while the name stays free.
    waist->setLockCharacteristic(true);
    QStringList offered;
    QString element = QStringLiteral("Front");
    ASSERT_TRUE(show(element, true, [&offered](QDialog& dialog) {
        QComboBox* types = dialog.findChild<QComboBox*>(QStringLiteral("selectType"));
        for (int i = 0; i < types->count(); ++i)
            offered << types->itemText(i);
        setBoxText(dialog, "comboBox", QStringLiteral("Back"));
    }));
    EXPECT_EQ(QStringList {"Opened"}, offered);
    EXPECT_EQ(FrameCenter::Opened, center->type());
    EXPECT_EQ(QStringLiteral("Back"), element);
    ASSERT_EQ(1, pushedCommands());
    // With the type unchanged the group holds the rename alone and takes its text from it, unlike
    // the group that changes both.
    EXPECT_EQ(1, lastCommand()->childCount());
    EXPECT_EQ(QStringLiteral("Rename Center Segment"), lastCommand()->text());
}

// Any frame of the centre segment with the lock locks it, not only its first one.
TEST_F(FrameViewersTest, ALockedLaterFrameLocksTheCenter)
{
    boost::shared_ptr<FrameFrame> hip = boost::make_shared<FrameFrame>(QStringLiteral("Hip"), pointAt(C), pointAt(D));
    center->insertFrame(hip);
    hip->setLockCharacteristic(true);
    // The order is asserted first, because the test is only meaningful if the locked "Hip" comes
    // after the unlocked "Waist".
    ASSERT_EQ((QStringList {"Waist", "Hip"}), frames.frames(QStringLiteral("Set 1"), QStringLiteral("Front")));
    QStringList offered;
    QString element = QStringLiteral("Front");
    // Accepting the dialog with its single entry must not count as a change of type, so the viewer
    // answers false.
    EXPECT_FALSE(show(element, true, [&offered](QDialog& dialog) {
        QComboBox* types = dialog.findChild<QComboBox*>(QStringLiteral("selectType"));
        for (int i = 0; i < types->count(); ++i)
            offered << types->itemText(i);
    }));
    EXPECT_EQ(QStringList {"Opened"}, offered);
}

// The edits build on one another and push four commands in this order: the constraint, the
// influence, the name with a constraint, and a name alone. The undo steps at the end rely on that
// order.
TEST_F(FrameViewersTest, SegmentViewerShowsAndAppliesTheRecord)
{
    QString element = QStringLiteral("Side");
    QString current;
    ASSERT_TRUE(show(element, true, [&current](QDialog& dialog) {
        current = dialog.findChild<QComboBox*>(QStringLiteral("selectConstraint"))->currentText();
        setBoxText(dialog, "selectConstraint", QStringLiteral("Contour Line"));
    }));
    EXPECT_EQ(QStringLiteral("Segment Orientation"), current);
    EXPECT_EQ(FrameSegment::ContourLine, side->constraint());
    EXPECT_EQ(QStringLiteral("Change Frame Segment"), lastCommand()->text());

    // The influence is also typed in percent, so 50 is stored as 0.5.
    EXPECT_TRUE(show(element, true, [](QDialog& dialog) { typeInto(dialog, "editInfluence", QStringLiteral("50")); }));
    EXPECT_DOUBLE_EQ(0.5, side->influence());
    // This value is set past the undo stack. The dialog gives back 0.5, and the difference of
    // 1e-13 lies within the tolerance, so no fifth command appears.
    side->setInfluence(0.5 + 1e-13);
    EXPECT_FALSE(show(element, true)) << "a change of 1e-13 is none";

    ASSERT_TRUE(show(element, true, [](QDialog& dialog) {
        setBoxText(dialog, "comboBox", QStringLiteral("Seam"));
        setBoxText(dialog, "selectConstraint", QStringLiteral("X Axis"));
    }));
    EXPECT_EQ(QStringLiteral("Seam"), element);
    EXPECT_EQ(2, lastCommand()->childCount());
    EXPECT_EQ(QStringLiteral("Change Frame Segment"), lastCommand()->text());
    ASSERT_TRUE(show(element, true, naming(QStringLiteral("Yoke"))));
    EXPECT_EQ(1, lastCommand()->childCount());
    EXPECT_EQ(QStringLiteral("Rename Frame Segment"), lastCommand()->text());
    EXPECT_EQ(4, pushedCommands());

    // The grouped change of name and constraint undoes and redoes as one.
    doc->undoStack()->undo();
    doc->undoStack()->undo();
    EXPECT_EQ(QStringLiteral("Side"), side->name());
    EXPECT_EQ(FrameSegment::ContourLine, side->constraint());
    doc->undoStack()->redo();
    EXPECT_EQ(QStringLiteral("Seam"), side->name());
    EXPECT_EQ(FrameSegment::XAxis, side->constraint());
}

// An influence counts as changed only when it moves by more than 1e-12: 1e-12 exactly is
// none, 2e-12 is one.
TEST_F(FrameViewersTest, SegmentInfluenceChangesOnlyPastItsTolerance)
{
    QString element = QStringLiteral("Side");
    side->setInfluence(0.0);
    // As with the proportion, 1e-10 percent typed here is a share of 1e-12, and the 2e-10 below is
    // one of 2e-12.
    EXPECT_FALSE(show(element, true, [](QDialog& dialog) {
        typeInto(dialog, "editInfluence", QStringLiteral("0.0000000001"));
    }));
    EXPECT_EQ(0, pushedCommands());
    EXPECT_TRUE(show(element, true, [](QDialog& dialog) {
        typeInto(dialog, "editInfluence", QStringLiteral("0.0000000002"));
    }));
    EXPECT_DOUBLE_EQ(2e-12, side->influence());
    EXPECT_EQ(1, pushedCommands());
}

// A cancelled segment dialog changes nothing and the viewer answers false.
TEST_F(FrameViewersTest, CancelledSegmentViewerChangesNothing)
{
    QString element = QStringLiteral("Side");
    // Both fields are changed before the rejection, so name and constraint are each shown to be
    // dropped.
    EXPECT_FALSE(show(element, false, [](QDialog& dialog) {
        setBoxText(dialog, "comboBox", QStringLiteral("Seam"));
        setBoxText(dialog, "selectConstraint", QStringLiteral("X Axis"));
    }));
    EXPECT_EQ(QStringLiteral("Side"), element);
    EXPECT_EQ(FrameSegment::SegmentOrientation, side->constraint());
    EXPECT_EQ(0, pushedCommands());
    EXPECT_EQ(1u, shown.size());
}

// Mended: an edit the model gives no command for pushes no group, where counting it as a
// change would push an empty group, an undo step that undoes nothing.
TEST_F(FrameViewersTest, NoCommandFromTheModelIsNoChange)
{
    // There is one row for each of the three viewers. The last two edit two fields at once, so
    // their groups would have two chances to be pushed without children.
    struct Case
    {
        char const* element;
        FrameToolTest::Fill fill;
    } const cases[] = {
        {"Front:Waist", naming(QStringLiteral("Hip"))},
        {"Front",
         [](QDialog& dialog) {
             setBoxText(dialog, "comboBox", QStringLiteral("Back"));
             setBoxText(dialog, "selectType", QStringLiteral("Half"));
         }},
        {"Side",
         [](QDialog& dialog) {
             setBoxText(dialog, "comboBox", QStringLiteral("Seam"));
             setBoxText(dialog, "selectConstraint", QStringLiteral("X Axis"));
         }},
    };
    // The switch is thrown after setup, stays on for the whole loop and is reset by the fixture's
    // TearDown.
    Frames::setCommandsRefused(true);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.element);
        QString element = QString::fromLatin1(c.element);
        EXPECT_FALSE(show(element, true, c.fill));
        // The caller's string must not run ahead of the model: with the rename refused, a
        // rewritten name would point to an element that does not exist.
        EXPECT_EQ(QString::fromLatin1(c.element), element) << "the name stays";
        EXPECT_EQ(0, pushedCommands()) << "no empty group";
    }
    // Three records prove that every dialog did open and was filled. Otherwise the false results
    // could come from an element that was not found.
    EXPECT_EQ(3u, shown.size());
}

TEST_F(FrameViewersTest, UnknownElementsShowNothing)
{
    // The first name fails at the top level, while the second has a known centre segment and fails
    // at its frame. In both cases the lookup ends before a dialog is run, so the hook records
    // nothing.
    for (char const* name : {"Nothing", "Front:Nothing"}) {
        QString element = QString::fromLatin1(name);
        EXPECT_FALSE(show(element, true));
    }
    EXPECT_TRUE(shown.empty());
}

} // namespace
