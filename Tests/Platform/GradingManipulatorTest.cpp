// The grading subject and the commands that change the per-size offsets of its points.
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/GradeAlignCommand.h>
#include <Shapeview/GradeRotateCommand.h>
#include <Shapeview/GradeSymmetryCommand.h>
#include <Shapeview/GradingManipulator.h>
#include <TestSupport/DocumentBuilders.h>

#include <QGraphicsPathItem>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace QorSystem;

namespace {

// Drives a grading manipulator over one graded piece and compares the offsets of its points, size
// by size, after drags and after align, mirror and turn commands. A test first activates a subject
// from a picked point. A drag then goes through beginTranslation, addOffset and end, while the
// create functions of the commands take their points from the active subject. Both ways give a
// command to push on the document's undo stack, or null when there is nothing to change.
const double kTolerance = 1e-9;

// Front graded in S, M (base), L and XL; its points carry offsets in S, M and L only, so XL
// starts at (0, 0).
class GradingManipulatorTest : public testing::Test
{
protected:
    // The nest is read into a local copy, so the added XL reaches the document only through
    // setGradingNest.
    void SetUp() override
    {
        doc = Testing::gradedDocument();
        GradingNest nest = doc->gradingNest();
        nest.insertSize(GradingSize(42, SizeBreak::large, QStringLiteral("XL")), false);
        doc->setGradingNest(nest);
        Testing::addFront(*doc);
        scene.reset(new DocumentScene(doc));
        manipulator.reset(new GradingManipulator);
    }

    // Looks the point up through the document on each call. A pointer kept across a command could
    // belong to a piece that the command has replaced.
    CDbPointQOR const* point(int number) const { return doc->pieces()[0]->group()->vectorByNumber(number); }
    // The number of the front's point at a base position.
    int numberAt(GeoPoint2D const& at) const { return PatternSelection::pickAt(doc, at, 0.01)->pickedVector()->number(); }
    bool activateAt(GeoPoint2D const& at) { return manipulator->activateSubject(*scene, PatternSelection::pickAt(doc, at, 0.01)); }

    // Checks only as many sizes as the list has entries: a list of three says nothing about XL.
    void expectDeltas(int number, std::vector<GeoPoint2D> const& expected) const
    {
        for (size_t i = 0; i < expected.size(); ++i) {
            GeoPoint2D d = point(number)->delta(t_0_Based(int(i)));
            EXPECT_NEAR(expected[i].x(), d.x(), kTolerance) << "size " << i;
            EXPECT_NEAR(expected[i].y(), d.y(), kTolerance) << "size " << i;
        }
    }

    // Drags the subject by an offset in two steps and pushes the command; false without one.
    bool drag(GeoPoint2D const& offset)
    {
        // This succeeds even when the subject's piece has been removed; it is end that then gives
        // no command.
        EXPECT_TRUE(manipulator->beginTranslation(GeoPoint2D()));
        // A quarter and then three quarters: the steps have to add up to the whole offset, which
        // they would not if the last one replaced the first.
        manipulator->addOffset(offset * 0.25);
        manipulator->addOffset(offset * 0.75);
        QUndoCommand* command = manipulator->end(false);
        // The stack takes ownership of the command, and push applies it at once.
        if (command)
            doc->undoStack()->push(command);
        return command != nullptr;
    }

    // Members go in reverse order, so the manipulator is let go before the scene, and the scene
    // before the document.
    DocumentPatPtr doc;
    std::unique_ptr<DocumentScene> scene;
    GradingManipulatorPtr manipulator;
};

const GeoPoint2D kCorner(10, 0); // offsets S (-1, 0), M 0, L (1, 0), XL 0

// Lines and the inside of the piece are refused and leave the manipulator inactive. The point that
// works at first is refused too once the document has a single size, as there is then nothing to
// spread an offset over.
TEST_F(GradingManipulatorTest, ActivatesOnAPointOfAGradedDocumentOnly)
{
    EXPECT_FALSE(activateAt(GeoPoint2D(5, 2))) << "a line";
    EXPECT_FALSE(activateAt(GeoPoint2D(3, 3))) << "inside the piece";
    EXPECT_FALSE(manipulator->isActive());
    EXPECT_TRUE(activateAt(kCorner));
    // Stops the test on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(1, manipulator->subject().size());
    EXPECT_EQ(numberAt(kCorner), manipulator->subject()[0].number);

    GradingNest single(38);
    single.insertSize(GradingSize(38, SizeBreak::medium, QStringLiteral("M")), false);
    doc->setGradingNest(single);
    EXPECT_FALSE(activateAt(kCorner)) << "one size";
}

// Picking a selected point takes the whole selection as the subject. Picking any other point takes
// that one alone, even while a selection exists.
TEST_F(GradingManipulatorTest, TheSubjectIsTheSelectionWhenThePickedPointIsSelected)
{
    PatternSelection::pickAt(doc, GeoPoint2D(0, 0), 0.01)->shiftSelect();
    PatternSelection::pickAt(doc, kCorner, 0.01)->shiftSelect();
    ASSERT_TRUE(activateAt(kCorner));
    EXPECT_EQ(2, manipulator->subject().size());
    ASSERT_TRUE(activateAt(GeoPoint2D(10, 5)));
    EXPECT_EQ(1, manipulator->subject().size()) << "a point outside the selection goes alone";
}

TEST_F(GradingManipulatorTest, ADragSpreadsOverTheSizesByTheirStepsFromTheBase)
{
    ASSERT_TRUE(activateAt(kCorner));
    int corner = numberAt(kCorner);
    // The largest step, XL's 2, is the divisor. S goes from (-1, 0) by minus half of (1, 0.5) to
    // (-1.5, -0.25), L from (1, 0) to (1.5, 0.25), and XL from nothing to (1, 0.5).
    ASSERT_TRUE(drag(GeoPoint2D(1, 0.5)));
    // Steps from M: S -1, L +1, XL +2, so S takes -1/2, L 1/2 and XL the whole offset.
    expectDeltas(corner, { GeoPoint2D(-1.5, -0.25), GeoPoint2D(0, 0), GeoPoint2D(1.5, 0.25), GeoPoint2D(1, 0.5) });
    // The neighbouring point is not in the subject and keeps its zero offsets.
    expectDeltas(numberAt(GeoPoint2D(0, 0)), { GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(0, 0) });
    EXPECT_EQ(GeoPoint2D(10, 0), point(corner)->position()) << "the base size stays";

    doc->undoStack()->undo();
    expectDeltas(corner, { GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(0, 0) });
    doc->undoStack()->redo();
    expectDeltas(corner, { GeoPoint2D(-1.5, -0.25), GeoPoint2D(0, 0), GeoPoint2D(1.5, 0.25), GeoPoint2D(1, 0.5) });

    // The subject follows its piece into the command's copy, and back when it is undone.
    ASSERT_TRUE(drag(GeoPoint2D(-1, -0.5)));
    expectDeltas(corner, { GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(0, 0) });
    // Two undos, one for each drag, lead back to the piece as it was before both.
    doc->undoStack()->undo();
    doc->undoStack()->undo();
    // Half a turn negates the offsets of S and L and leaves the zeros. It also shows that the
    // subject is still usable after the undos.
    QUndoCommand* turn = GradeRotateCommand::create(doc, manipulator, 180.0);
    ASSERT_NE(nullptr, turn);
    doc->undoStack()->push(turn);
    expectDeltas(corner, { GeoPoint2D(1, 0), GeoPoint2D(0, 0), GeoPoint2D(-1, 0), GeoPoint2D(0, 0) });
}

TEST_F(GradingManipulatorTest, ShowsTheGradedPositionsWhileDragging)
{
    ASSERT_TRUE(activateAt(kCorner));
    // The dashed pen tells the preview from the other path items in the scene.
    auto previews = [this] {
        std::vector<QGraphicsPathItem*> items;
        for (QGraphicsItem* item : scene->items()) {
            if (QGraphicsPathItem* path = dynamic_cast<QGraphicsPathItem*>(item); path && path->pen().style() == Qt::DashLine)
                items.push_back(path);
        }
        return items;
    };
    manipulator->beginTranslation(kCorner);
    manipulator->addOffset(GeoPoint2D(2, 1));
    ASSERT_EQ(1u, previews().size());
    QPainterPath path = previews()[0]->path();
    // One element per size, in the order of the nest, the base at index 1.
    ASSERT_EQ(4, path.elementCount());
    // S stands at 10 - 1 = 9, and minus half of (2, 1) takes it to (8, -0.5). L goes from 11 to
    // (12, 0.5), and XL from (10, 0) to (12, 1).
    EXPECT_EQ(QPointF(8, -0.5), QPointF(path.elementAt(0))) << "S takes minus half the offset";
    EXPECT_EQ(QPointF(12, 0.5), QPointF(path.elementAt(2))) << "L takes half of it";
    EXPECT_EQ(QPointF(12, 1), QPointF(path.elementAt(3))) << "XL follows the whole offset";
    // Ends the drag without using its command. The caller owns whatever comes back, and deleting
    // null does nothing.
    delete manipulator->end(true);
    EXPECT_TRUE(previews().empty());
}

TEST_F(GradingManipulatorTest, NoCommandForATinyDragOrAGoneSubject)
{
    ASSERT_TRUE(activateAt(kCorner));
    // An offset of 0.00009 along each axis is too small to make a command.
    EXPECT_FALSE(drag(GeoPoint2D(0.00009, -0.00009)));
    EXPECT_EQ(nullptr, manipulator->end(false)) << "no drag begun";
    // Removed directly and not through a command, so the undo count below still has to be zero.
    doc->removePiece(doc->pieces()[0]);
    EXPECT_FALSE(drag(GeoPoint2D(1, 0)));
    EXPECT_EQ(0, doc->undoStack()->count());
}

// Without XL, S and L are both one step from the base, and that step is also the largest. L takes
// the whole offset and S the whole of it reversed.
TEST_F(GradingManipulatorTest, TwoSizesAsFarFromTheBaseLeaveTheWholeOffsetToTheLaterOne)
{
    // A fresh fixture document supplies the nest of three sizes, which replaces the one with XL
    // from SetUp.
    GradingNest nest = Testing::gradedDocument()->gradingNest();
    doc->setGradingNest(nest);
    EXPECT_EQ(std::vector<double>({ -1.0, 0.0, 1.0 }), GradingManipulator::sizeShares(*doc));
    ASSERT_TRUE(activateAt(kCorner));
    ASSERT_TRUE(drag(GeoPoint2D(0, 1)));
    // The offset (0, 1) is added to L's (1, 0), giving (1, 1), and taken from S's (-1, 0), giving
    // (-1, -1).
    expectDeltas(numberAt(kCorner), { GeoPoint2D(-1, -1), GeoPoint2D(0, 0), GeoPoint2D(1, 1) });
}

TEST_F(GradingManipulatorTest, SnapsToASubjectPointWithinTheSnapZone)
{
    DocumentView view(doc);
    view.fixFrame(10.0, GeoPoint2D(0, 0));
    DocumentView::setSnapZoneSize(5);
    // Activated on the view's own scene, not the fixture's, because the snapping is asked of this
    // view.
    ASSERT_TRUE(manipulator->activateSubject(*view.scene(), PatternSelection::pickAt(doc, kCorner, 0.01)));
    QPoint corner = view.mapFromScene(QPointF(10, 0));
    // Three pixels off each way is within the zone of 5, and the answer is the exact point, not
    // the cursor's place. Six pixels off is outside.
    std::pair<bool, GeoPoint2D> near = manipulator->snappedPoint(&view, corner + QPoint(3, -3));
    EXPECT_TRUE(near.first);
    EXPECT_EQ(kCorner, near.second);
    EXPECT_FALSE(manipulator->snappedPoint(&view, corner + QPoint(6, 0)).first);
    // The cursor is right on a point of the piece here, yet only points of the subject attract it.
    EXPECT_FALSE(manipulator->snappedPoint(&view, view.mapFromScene(QPointF(0, 0))).first) << "not the subject";
}

// Each command on the point at (10, 5), whose offsets are S (-1, -1), M 0, L (1, 1), XL 0.
TEST_F(GradingManipulatorTest, CommandsAlignMirrorAndTurnEveryOffset)
{
    // Lambdas without captures convert to this pointer type, so the three kinds of command fit
    // into one table.
    typedef QUndoCommand* (*Create)(DocumentPatPtr, GradingManipulatorPtr, double);
    struct Case
    {
        char const* name;
        Create create;
        double angle;
        GeoPoint2D small; // S afterwards; L is its opposite
    };
    // Each row starts from S at (-1, -1). Aligning projects it on the axis: (-1, 0) on x, and
    // nothing at -45, which is at right angles to it. Mirroring about y flips the x part, giving
    // (1, -1). A quarter turn counter-clockwise also gives (1, -1), and so do 450 and -270, which
    // differ from 90 by a whole turn.
    const Case cases[] = {
        { "align to x", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeAlignCommand::create(d, m, a); }, 0.0, GeoPoint2D(-1, 0) },
        { "align to 180", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeAlignCommand::create(d, m, a); }, 180.0, GeoPoint2D(-1, 0) },
        { "align to y", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeAlignCommand::create(d, m, a); }, 90.0, GeoPoint2D(0, -1) },
        { "align to -45", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeAlignCommand::create(d, m, a); }, -45.0, GeoPoint2D(0, 0) },
        { "mirror about y", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeSymmetryCommand::create(d, m, a); }, 90.0, GeoPoint2D(1, -1) },
        { "mirror about x", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeSymmetryCommand::create(d, m, a); }, 0.0, GeoPoint2D(-1, 1) },
        { "mirror about -45", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeSymmetryCommand::create(d, m, a); }, -45.0, GeoPoint2D(1, 1) },
        { "turn 90", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeRotateCommand::create(d, m, a); }, 90.0, GeoPoint2D(1, -1) },
        { "turn 450", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeRotateCommand::create(d, m, a); }, 450.0, GeoPoint2D(1, -1) },
        { "turn -270", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeRotateCommand::create(d, m, a); }, -270.0, GeoPoint2D(1, -1) },
        { "turn 180", [](DocumentPatPtr d, GradingManipulatorPtr m, double a) -> QUndoCommand* { return GradeRotateCommand::create(d, m, a); }, 180.0, GeoPoint2D(1, 1) },
    };
    GeoPoint2D const at(10, 5);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(activateAt(at));
        int number = numberAt(at);
        QUndoCommand* command = c.create(doc, manipulator, c.angle);
        ASSERT_NE(nullptr, command);
        doc->undoStack()->push(command);
        expectDeltas(number, { c.small, GeoPoint2D(0, 0), GeoPoint2D(0, 0) - c.small, GeoPoint2D(0, 0) });
        // The corner is not in the subject, so no row may touch its offsets.
        expectDeltas(numberAt(kCorner), { GeoPoint2D(-1, 0), GeoPoint2D(0, 0), GeoPoint2D(1, 0) });
        // Undone in each round so that the next row starts from the same offsets.
        doc->undoStack()->undo();
        expectDeltas(number, { GeoPoint2D(-1, -1), GeoPoint2D(0, 0), GeoPoint2D(1, 1), GeoPoint2D(0, 0) });
    }
}

// Each call has to give null, either because the result would equal the present offsets or because
// the document, subject or angle cannot be used.
TEST_F(GradingManipulatorTest, CommandsRefuseAnotherDocumentAndChangesOfNothing)
{
    ASSERT_TRUE(activateAt(GeoPoint2D(10, 5)));
    EXPECT_EQ(nullptr, GradeRotateCommand::create(doc, manipulator, 360.0)) << "a whole turn";
    // Offsets of (-1, -1) and (1, 1) already lie on the 45 degree line, so projecting them changes
    // nothing.
    EXPECT_EQ(nullptr, GradeAlignCommand::create(doc, manipulator, 45.0)) << "already along the axis";
    EXPECT_EQ(nullptr, GradeAlignCommand::create(Testing::gradedDocument(), manipulator, 0.0)) << "another document";
    EXPECT_EQ(nullptr, GradeSymmetryCommand::create(doc, GradingManipulatorPtr(), 0.0));
    EXPECT_EQ(nullptr, GradeRotateCommand::create(doc, manipulator, std::nan("")));
    // The offsets of this point are zero in every size, so no angle can change them.
    ASSERT_TRUE(activateAt(GeoPoint2D(0, 0)));
    EXPECT_EQ(nullptr, GradeAlignCommand::create(doc, manipulator, 30.0)) << "a point without grading";
    EXPECT_EQ(nullptr, GradeSymmetryCommand::create(doc, GradingManipulatorPtr(new GradingManipulator), 0.0))
        << "no subject";
}

// Activating on one of two selected points makes both the subject, and a single command changes
// both.
TEST_F(GradingManipulatorTest, ACommandChangesEverySelectedPoint)
{
    PatternSelection::pickAt(doc, kCorner, 0.01)->shiftSelect();
    PatternSelection::pickAt(doc, GeoPoint2D(10, 5), 0.01)->shiftSelect();
    ASSERT_TRUE(activateAt(GeoPoint2D(10, 5)));
    QUndoCommand* command = GradeAlignCommand::create(doc, manipulator, 90.0);
    ASSERT_NE(nullptr, command);
    doc->undoStack()->push(command);
    // The corner's offsets run along x only, so aligning them to y leaves nothing, while (-1, -1)
    // at the other point keeps its y part.
    expectDeltas(numberAt(kCorner), { GeoPoint2D(0, 0), GeoPoint2D(0, 0), GeoPoint2D(0, 0) });
    expectDeltas(numberAt(GeoPoint2D(10, 5)), { GeoPoint2D(0, -1), GeoPoint2D(0, 0), GeoPoint2D(0, 1) });
}

} // namespace
