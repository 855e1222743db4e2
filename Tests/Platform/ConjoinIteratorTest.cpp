/*
 * Checks the stepping rules of IteratorQORSt on a hand-made chain, then the iterators over the
 * points, lines, contours and groups of a sample document. A walk is a loop on next, which fills
 * its argument and returns true until the chain is done. The last test follows a seam line from a
 * piece into its working copy.
 */
#include <QorConjoin/AbstrIteratorGroup.h>
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/IteratorLine.h>
#include <QorConjoin/IteratorQORSt.h>
#include <QorConjoin/IteratorVector.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <TestSupport/DocumentBuilders.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace QorSystem;

namespace {

// A null next ends the chain; the one-letter names let a whole walk be compared as a string.
struct Link
{
    char name;
    Link* next;
};

// A chain of links walked by its next pointers, or by a state of its own in mode 1.
class LinkIterator : public IteratorQORSt<Link>
{
public:
    // The last object is still handed out, the stop object is not, and null means no such limit.
    // From A, last B gives AB, and stop C gives AB as well.
    LinkIterator(Link* first, Link* last, Link* stop, quint32 mode)
    {
        mCurrent = first;
        mLast = last;
        mStop = stop;
        mSteppingMode = mode;
    }

    // The counters record which of the two stepping functions the base class called, and how
    // often.
    Link* nextAfter(Link* link) override
    {
        ++afterCalls;
        return link->next;
    }
    // Steps from mCurrent instead of an argument, so the base class must still have mCurrent on
    // the old object when it calls this.
    Link* nextByState() override
    {
        ++stateCalls;
        return mCurrent->next;
    }

    // Uses the iterator up: a walk cannot be started again on the same object.
    std::string walk()
    {
        std::string names;
        Link* link = nullptr;
        while (next(link))
            names += link->name;
        return names;
    }

    using IteratorQORSt<Link>::currentIsAtTheEnd;
    int afterCalls = 0;
    int stateCalls = 0;
};

} // namespace

TEST(IteratorQORSt, WalksFromTheCurrentObjectToTheLastOrTheStop)
{
    Link c{'C', nullptr};
    Link b{'B', &c};
    Link a{'A', &b};
    struct Case
    {
        char const* what;
        Link* last;
        Link* stop;
        quint32 mode;
        char const* walked;
    } const cases[] = {
        {"last C", &c, nullptr, 0, "ABC"},
        {"last B", &b, nullptr, 0, "AB"},
        {"stop C", nullptr, &c, 0, "AB"},
        {"end of the chain", nullptr, nullptr, 0, "ABC"},
        {"by state", &c, nullptr, 1, "ABC"},
    };
    for (Case const& t : cases) {
        SCOPED_TRACE(t.what);
        LinkIterator walk(&a, t.last, t.stop, t.mode);
        EXPECT_EQ(t.walked, walk.walk());
        // A finished walk must leave the caller's pointer alone, so it is set to a known object
        // first.
        Link* untouched = &a;
        EXPECT_FALSE(walk.next(untouched)) << "at its end for good";
        EXPECT_EQ(&a, untouched);
        // Mode 0 steps by nextAfter alone and mode 1 by nextByState alone.
        EXPECT_EQ(t.mode == 0, walk.stateCalls == 0);
        EXPECT_EQ(t.mode != 0, walk.afterCalls == 0);
    }
    LinkIterator lastB(&a, &b, nullptr, 0);
    lastB.walk();
    // The single call is the step from A to B; B is the last object, so its next is not looked at.
    EXPECT_EQ(1, lastB.afterCalls) << "nothing is asked after the last object";
}

TEST(IteratorQORSt, EmptyChainsAndSingleObjects)
{
    Link only{'X', nullptr};
    LinkIterator empty(nullptr, nullptr, nullptr, 0);
    Link* object = &only;
    EXPECT_FALSE(empty.next(object));
    EXPECT_EQ(&only, object);

    LinkIterator single(&only, &only, nullptr, 0);
    EXPECT_EQ("X", single.walk());
    // The first object is also the last, so it is handed out without a step in either mode.
    EXPECT_EQ(0, single.afterCalls + single.stateCalls);

    // With one object as first, last and stop, an iterator that has not been asked for anything
    // yet does not count as being at its end.
    LinkIterator lastIsStop(&only, &only, &only, 0);
    EXPECT_FALSE(lastIsStop.currentIsAtTheEnd());
}

TEST(ChainIterators, WalkTheDatabaseChains)
{
    DocumentPatPtr document = Testing::gradedDocument();
    PiecePatPtr front = Testing::addFront(*document);
    PiecePatPtr second = Testing::addFront(*document);
    CDbGroupObject* group = front->group();
    GabaritObject* contour = group->getFirstGabarit();

    IteratorVector points(contour);
    std::vector<CDbPointQOR*> walked;
    CDbPointQOR* point = nullptr;
    // The comparison below covers order as well as content: the walk must start at the contour's
    // first point and not hand it out again when the ring closes.
    while (points.next(point))
        walked.push_back(point);
    EXPECT_EQ(contour->points(), walked) << "once round the ring";

    IteratorLine lines(group);
    LineObject* line = nullptr;
    int lineCount = 0;
    while (lines.next(line))
        ++lineCount;
    EXPECT_EQ(group->lines().size(), lineCount);

    IteratorGabarit contours(group);
    GabaritObject* found = nullptr;
    ASSERT_TRUE(contours.next(found));
    EXPECT_EQ(contour, found);
    EXPECT_FALSE(contours.next(found));

    // The caller owns the iterator that create returns.
    std::unique_ptr<AbstrIteratorGroup> groups(AbstrIteratorGroup::create(document->database()->plan(), 0));
    CDbGroupObject* each = nullptr;
    std::vector<CDbGroupObject*> plan;
    while (groups->next(each))
        plan.push_back(each);
    // The groups come in the order in which the pieces were added.
    EXPECT_EQ((std::vector<CDbGroupObject*>{front->group(), second->group()}), plan);

    // The cast chooses between the contour and the group constructor, which a bare nullptr would
    // leave ambiguous. A null contour makes an empty walk.
    IteratorVector none(static_cast<GabaritObject const*>(nullptr));
    EXPECT_FALSE(none.next(point));
}

// The contours' walks and the group's own walk together hand out every point once.
TEST(ChainIterators, OwnPointsAreThoseOnNoContour)
{
    DocumentPatPtr document = Testing::gradedDocument();
    CDbGroupObject* group = Testing::addFront(*document)->group();
    std::vector<CDbPointQOR*> own;
    IteratorVector walk(group);
    CDbPointQOR* point = nullptr;
    while (walk.next(point))
        own.push_back(point);
    // The internal line's two points and the punch hole, in chain order.
    ASSERT_EQ(3u, own.size());
    for (CDbPointQOR* p : own)
        EXPECT_EQ(nullptr, p->contour());
    EXPECT_EQ(group->getFirstGabarit()->pointCount() + 3, group->vectors().size());
    EXPECT_TRUE(own.back()->isPunchHole());

    CDbGroupObjectPAT empty;
    IteratorVector nothing(&empty);
    EXPECT_FALSE(nothing.next(point));
    IteratorVector noGroup(static_cast<CDbGroupObject const*>(nullptr));
    EXPECT_FALSE(noGroup.next(point));
}

TEST(ChainIterators, SeamLinesTravelWithAWorkingCopy)
{
    DocumentPatPtr document = Testing::gradedDocument();
    PiecePatPtr front = Testing::addFront(*document);
    CDbGroupObject* group = front->group();
    CDbPointQOR* a = group->groupAddVector(new CDbPointPAT(1, 1));
    CDbPointQOR* b = group->groupAddVector(new CDbPointPAT(9, 1));
    // The seam is the line added last, which lets the check on the copy find its counterpart as
    // the last line of the copied group.
    LineObject* seam = group->addLine(new LineObject(a, b, LineObject::SewingLine));
    group->getFirstGabarit()->addSewing(new Sewing(seam, 1.5));

    PiecePatPtr copy = front->workingCopy();
    Sewing const* copied = copy->group()->getFirstGabarit()->firstSewing();
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ(nullptr, copied->nextSewing());
    EXPECT_DOUBLE_EQ(1.5, copied->allowance());
    // The copied sewing must refer to the line in its own group, not to the seam of the original
    // piece.
    EXPECT_EQ(copy->group()->lines().last(), copied->line());
    EXPECT_EQ(GeoPoint2D(9, 1), *copied->line()->getV2());
}
