// The segment commands: adding a point to a segment and changing a segment's length.
#include <TestSupport/DocumentBuilders.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/ViewFilter.h>
#include <Shapeview/AddPointToSegmentCommand.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <QUndoStack>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;

namespace {

// Position of the point in one size: its base position plus its delta for that size. The end of
// the right edge in S (size 0) is (10, 5) + (-1, -1) = (9, 4).
GeoPoint2D inSize(CDbPointQOR const* point, int size)
{
    GeoPoint2D base = point->basePosition();
    GeoPoint2D delta = point->delta(t_0_Based(size));
    return GeoPoint2D(base.x() + delta.x(), base.y() + delta.y());
}

// The graded Front; its right edge runs from (10, 0) to (10, 5) at the base size M, from (9, 0)
// to (9, 4) in S and from (11, 0) to (11, 6) in L.
class SegmentCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        document = Testing::gradedDocument();
        Testing::addFront(*document);
    }

    // Picks at the middle of the edge at the base size. Like group(), it asks the document anew on
    // each call, so after a push or an undo it works on the piece that stands first at that
    // moment.
    SelectionPtr rightEdge() const { return PatternSelection::pickAt(document, GeoPoint2D(10, 2.5), 0.1); }
    CDbGroupObject* group() const { return document->pieces().first()->group(); }
    CDbPointQOR* pointAt(double x, double y) const
    {
        // Matches base positions only, so a point cannot be found by where it lies in S or L. With
        // no point there the result is null.
        for (CDbPointQOR* point : group()->vectors())
            if (point->basePosition().distance(GeoPoint2D(x, y)) < 1e-9)
                return point;
        return nullptr;
    }
    // The edge's length in each size.
    std::vector<double> rightLengths() const
    {
        // The start is looked up by position and the end as its successor on the contour. The end
        // may therefore move freely, but the start has to stay at (10, 0) and the edge must not
        // have been split.
        CDbPointQOR* start = pointAt(10, 0);
        CDbPointQOR* end = start->nextContourVector();
        std::vector<double> lengths;
        for (int size = 0; size < 3; ++size)
            lengths.push_back(inSize(start, size).distance(inSize(end, size)));
        return lengths;
    }
    // The undo stack takes ownership of the command and runs its redo at once, so the change is in
    // the document when this returns.
    void push(QUndoCommand* command) { document->undoStack()->push(command); }

    DocumentPatPtr document;
};

void expectLengths(std::vector<double> const& expected, std::vector<double> const& actual)
{
    // Ends the helper on a size mismatch, which keeps the indexing below within both lists.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-9) << "size " << i;
}

} // namespace

TEST_F(SegmentCommands, AddPointCallsBackWithTheLengthsAndRefusesWhatIsNoPlaceOnTheSegment)
{
    QListEx<double> asked;
    int calls = 0;
    QListEx<double> answer;
    // Captures by reference: each case sets the answer before create() asks for it, and reads
    // afterwards which lengths were handed over.
    AddPointToSegmentCommand::Callback callback = [&](DocumentPatPtr, QListEx<double> const& lengths) {
        ++calls;
        asked = lengths;
        return answer;
    };
    // An answer holds one distance from the start of the segment, or one for each size when
    // graded. Each has to fall short of its own size's length: 4.5 is refused because S is only 4
    // long, although 2 and 3 fit in M and L. A distance equal to the length, 5 of 5, is refused as
    // well. NaN needs its own case because every ordered comparison with it is false.
    struct Case
    {
        char const* name;
        bool graded;
        QListEx<double> answer;
        bool created;
    } const cases[] = {
        {"one size", false, {2}, true},
        {"graded", true, {1, 2, 3}, true},
        {"an empty answer", false, {}, false},
        {"graded, too few distances", true, {1, 2}, false},
        {"graded, S past its end", true, {4.5, 2, 3}, false},
        {"at the end", false, {5}, false},
        {"not a number", false, {std::nan("")}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        AddPointToSegmentCommand* command = AddPointToSegmentCommand::create(document, ViewFilter(), rightEdge(), c.graded, callback);
        // Graded, the callback is told the lengths of S, M and L; otherwise only that of the base
        // size.
        EXPECT_EQ((c.graded ? QListEx<double>{4, 5, 6} : QListEx<double>{5}), asked);
        EXPECT_EQ(c.created, command != nullptr);
        // The command was never pushed, so it still belongs to the test. Deleting null does
        // nothing.
        delete command;
    }
    // Counts from zero again, to show that the callback is not reached when the pick is no
    // segment: (3, 3) is off the edges and (10, 5) is a corner.
    calls = 0;
    EXPECT_EQ(nullptr, AddPointToSegmentCommand::create(document, ViewFilter(),
                                                        PatternSelection::pickAt(document, GeoPoint2D(3, 3), 0.1), false, callback));
    EXPECT_EQ(nullptr, AddPointToSegmentCommand::create(document, ViewFilter(),
                                                        PatternSelection::pickAt(document, GeoPoint2D(10, 5), 0.1), false, callback));
    EXPECT_EQ(0, calls) << "no segment, no question";
}

TEST_F(SegmentCommands, OneSizePlacesThePointAtTheSameShareOfEverySizesSegment)
{
    AddPointToSegmentCommand::Callback callback = [](DocumentPatPtr, QListEx<double> const&) { return QListEx<double>{2}; };
    push(AddPointToSegmentCommand::create(document, ViewFilter(), rightEdge(), false, callback));
    CDbPointQOR* added = pointAt(10, 2);
    ASSERT_NE(nullptr, added);
    // The new point has to sit directly after the start in the contour, not merely at the right
    // place.
    EXPECT_EQ(added, pointAt(10, 0)->nextContourVector());
    // A distance of 2 on the base length of 5 is a share of 0.4, which gives 0.4 * 4 = 1.6 in S
    // and 0.4 * 6 = 2.4 in L.
    const GeoPoint2D expected[] = {GeoPoint2D(9, 1.6), GeoPoint2D(10, 2), GeoPoint2D(11, 2.4)};
    for (int size = 0; size < 3; ++size) {
        EXPECT_NEAR(expected[size].x(), inSize(added, size).x(), 1e-9);
        EXPECT_NEAR(expected[size].y(), inSize(added, size).y(), 1e-9);
    }
}

TEST_F(SegmentCommands, APointOnALineSplitsItInTwo)
{
    AddPointToSegmentCommand::Callback callback = [](DocumentPatPtr, QListEx<double> const&) { return QListEx<double>{1.5}; };
    push(AddPointToSegmentCommand::create(document, ViewFilter(), PatternSelection::pickAt(document, GeoPoint2D(4, 2.05), 0.1),
                                          false, callback));
    QList<LineObject*> lines = group()->lines();
    ASSERT_EQ(2, lines.size());
    // The line starts at (2, 2), so a distance of 1.5 gives (3.5, 2). The pick at (4, 2.05) only
    // chooses the line; it does not set the place of the point.
    EXPECT_EQ(GeoPoint2D(3.5, 2), lines[0]->getV2()->position());
    // Both halves share one point object, so moving it later keeps them joined.
    EXPECT_EQ(lines[0]->getV2(), lines[1]->getV1());
    EXPECT_EQ(GeoPoint2D(8, 2), lines[1]->getV2()->position());
    document->undoStack()->undo();
    EXPECT_EQ(1, group()->lines().size());
}

TEST_F(SegmentCommands, TheBaseSizeChangesEverySizeAndAnotherSizeOnlyItself)
{
    double length = 0.0;
    // Starts as the opposite of the expected value, so the check below proves that the call wrote
    // it.
    bool locked = true;
    ASSERT_TRUE(SegmentLengthCommand::isValidClick(rightEdge(), &length, &locked));
    EXPECT_EQ(5.0, length);
    EXPECT_FALSE(locked);

    QListEx<double> lengths;
    SegmentLengthCommand::ModifyFunction modify;
    // The returned data stands for one editing session: modify changes the lengths row by row, and
    // create() turns the outcome into a command. The document itself stays as it is until the
    // push.
    boost::shared_ptr<SegmentLengthCommand::SegmentData> data =
        SegmentLengthCommand::prepareForGradingMode(document, rightEdge(), lengths, &modify);
    ASSERT_TRUE(data && modify);
    EXPECT_EQ((QListEx<double>{4, 5, 6}), lengths);
    EXPECT_EQ(nullptr, SegmentLengthCommand::create(data, false)) << "nothing changed yet";
    delete SegmentLengthCommand::create(data, true);

    SegmentLengthCommand::Param longer;
    longer.lengthChange = 1.0;
    // Row 1 is the base size M, so its change of 1 is added to every row: 4, 5, 6 become 5, 6, 7.
    ASSERT_TRUE(modify(longer, 1, lengths));
    EXPECT_EQ((QListEx<double>{5, 6, 7}), lengths);
    longer.lengthChange = -2.0;
    // Row 2 is L and changes alone: 7 - 2 = 5.
    ASSERT_TRUE(modify(longer, 2, lengths));
    EXPECT_EQ((QListEx<double>{5, 6, 5}), lengths);
    longer.lengthChange = -5.0;
    // S stands at 5 by now, so a change of -5 would leave 0. A refused change must leave the list
    // as it was, which the comparison after the two refusals checks.
    EXPECT_FALSE(modify(longer, 0, lengths)) << "a length of 0";
    EXPECT_FALSE(modify(longer, 7, lengths)) << "no such row";
    EXPECT_EQ((QListEx<double>{5, 6, 5}), lengths);

    push(SegmentLengthCommand::create(data, false));
    expectLengths({5, 6, 5}, rightLengths());
    document->undoStack()->undo();
    expectLengths({4, 5, 6}, rightLengths());
}

TEST_F(SegmentCommands, TheEndMovesAsTheRuleSays)
{
    struct Case
    {
        char const* name;
        SegmentLengthCommand::Param param;
        bool created;
        GeoPoint2D end; // at the base size
    };
    auto param = [](bool byLength, double change, double dx, double dy, bool xOnly, bool yOnly) {
        SegmentLengthCommand::Param p;
        p.byLength = byLength;
        p.lengthChange = change;
        p.distanceX = dx;
        p.distanceY = dy;
        p.xOnly = xOnly;
        p.yOnly = yOnly;
        return p;
    };
    // The edge runs 5 up from (10, 0). On X only, the height of 5 is kept and the new length
    // reached sideways: 5 + 8 = 13 needs sqrt(169 - 25) = 12, so the end goes to x = 22. A length
    // of 4 is below that height and has no solution. The change applies to the other sizes too:
    // -4.5 leaves M 0.5 long but would take S to 4 - 4.5 = -0.5, so the whole command is refused.
    Case const cases[] = {
        {"3 cm longer along the edge", param(true, 3, 0, 0, false, false), true, GeoPoint2D(10, 8)},
        {"on Y only: the same for an upright edge", param(true, 3, 0, 0, false, true), true, GeoPoint2D(10, 8)},
        {"on X only: 13 cm reached across", param(true, 8, 0, 0, true, false), true, GeoPoint2D(22, 5)},
        {"on X only, shorter than its height", param(true, -1, 0, 0, true, false), false, GeoPoint2D()},
        {"by the axis distances", param(false, 0, 2, -1, false, false), true, GeoPoint2D(12, 4)},
        {"axis distances onto the start", param(false, 0, 0, -5, false, false), false, GeoPoint2D()},
        {"to no length", param(true, -5, 0, 0, false, false), false, GeoPoint2D()},
        {"past no length", param(true, -7, 0, 0, false, false), false, GeoPoint2D()},
        {"S, 1 cm shorter than M, just past no length", param(true, -4.5, 0, 0, false, false), false, GeoPoint2D()},
        {"not a number", param(true, std::nan(""), 0, 0, false, false), false, GeoPoint2D()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentLengthCommand* command = SegmentLengthCommand::create(document, rightEdge(), c.param, false);
        ASSERT_EQ(c.created, command != nullptr);
        // A refusal that was expected ends the case, as there is nothing to push.
        if (!command)
            continue;
        push(command);
        // The end is reached through the start, since its own position is what the case changes.
        CDbPointQOR* end = pointAt(10, 0)->nextContourVector();
        EXPECT_NEAR(c.end.x(), end->basePosition().x(), 1e-9);
        EXPECT_NEAR(c.end.y(), end->basePosition().y(), 1e-9);
        // Each case counts from the original edge, so the change has to be taken back before the
        // next one.
        document->undoStack()->undo();
    }
}

TEST_F(SegmentCommands, ALockedPieceOrAPlainDocumentGetsNoGradedOperation)
{
    group()->setLockGroup(true);
    double length = 0.0;
    bool locked = false;
    // A locked piece still counts as a valid click. The lock is only reported through the flag,
    // and it is create() that refuses.
    EXPECT_TRUE(SegmentLengthCommand::isValidClick(rightEdge(), &length, &locked));
    EXPECT_TRUE(locked);
    SegmentLengthCommand::Param longer;
    longer.lengthChange = 1.0;
    EXPECT_EQ(nullptr, SegmentLengthCommand::create(document, rightEdge(), longer, true));

    DocumentPatPtr plain(new DocumentPat);
    Testing::addSquare(*plain, 0, 0, 10);
    QListEx<double> lengths;
    SegmentLengthCommand::ModifyFunction modify;
    SelectionPtr edge = PatternSelection::pickAt(plain, GeoPoint2D(5, 0), 0.1);
    // Without sizes there is nothing to grade: the returned data is empty and the modify function
    // stays unset.
    EXPECT_FALSE(SegmentLengthCommand::prepareForGradingMode(plain, edge, lengths, &modify));
    EXPECT_FALSE(modify);
    SegmentLengthCommand* command = SegmentLengthCommand::create(plain, edge, longer, false);
    ASSERT_NE(nullptr, command) << "one size works without sizes";
    plain->undoStack()->push(command);
    // The point (3, 3) lies 3 away from the nearest edge, far beyond the tolerance of 0.1.
    EXPECT_FALSE(SegmentLengthCommand::isValidClick(PatternSelection::pickAt(plain, GeoPoint2D(3, 3), 0.1), &length, &locked));
}
