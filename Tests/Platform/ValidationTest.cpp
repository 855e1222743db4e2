// The validation conditions, their report, and the point a position gives in a piece.
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/AddPointCommand.h>
#include <Shapemerge/CValidation.h>
#include <TestSupport/DocumentBuilders.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using namespace QorSystem;

namespace {

TEST(Validation, ConditionsOfTheStates)
{
    CDbGroupObject master, clone, locked;
    clone.setCloneOf(&master);
    locked.setLockGroup(true);
    locked.pieceInfo()->name = QStringLiteral("Back");
    EXPECT_TRUE(CMasterState().isValid(&master));
    EXPECT_FALSE(CMasterState().isValid(&clone));
    EXPECT_FALSE(CNonLocksState(2).isValid(&locked));
    EXPECT_TRUE(CAnyState().isValid(&clone));
    // duplicate() hands back the base type, so the cast is needed to see that the number 2 went
    // along with the copy.
    EXPECT_EQ(2, static_cast<CNonLocksState const*>(CNonLocksState(2).duplicate())->rangeTest());

    // When a master, then unlocked: a clone passes whatever it is.
    CConditionValidation masterUnlocked(CMasterState(), CNonLocksState(2));
    // The clone is now locked and would fail the second state. It passes because the first state,
    // being a master, does not hold for it.
    clone.setLockGroup(true);
    EXPECT_TRUE(masterUnlocked.holds(&clone));
    EXPECT_FALSE(masterUnlocked.holds(&locked));

    CValidation validation;
    validation.addCondition(masterUnlocked);
    validation.addCondition(CConditionValidation(CAnyState(), CNonLocksState(0)));
    CReportValidation report;
    EXPECT_TRUE(validation.conditionsAreValid(&master, 0, report));
    EXPECT_TRUE(report.isEmpty());
    EXPECT_FALSE(validation.conditionsAreValid(&locked, 0, report));
    // The locked master breaks both conditions and gets an entry for each: checking goes on after
    // the first failure.
    ASSERT_EQ(2, report.count());
    EXPECT_TRUE(report.entries().front().contains(QStringLiteral("\"Back\"")));
    EXPECT_FALSE(validation.conditionsAreValid(&clone, 0, report));
    // The report gathers entries over several calls. The clone adds just one, since the condition
    // for masters does not apply to it.
    EXPECT_EQ(3, report.count());
}

TEST(Validation, ReportIsShownAsOneWarning)
{
    // The message list belongs to the one application object, so messages left by other tests have
    // to go first.
    QorApplication::instance()->clearMessages();
    CReportValidation report;
    report.display(1);
    // An empty report shows nothing at all, not a blank warning.
    EXPECT_TRUE(QorApplication::instance()->messages().empty());
    report.addEntry(QStringLiteral("one"));
    report.addEntry(QStringLiteral("two"));
    report.display(1);
    ASSERT_EQ(1u, QorApplication::instance()->messages().size());
    EXPECT_EQ(QorApplication::Message::Warning, QorApplication::instance()->messages().front().kind);
    EXPECT_EQ(QStringLiteral("one\ntwo"), QorApplication::instance()->messages().front().text);
}

TEST(InsertPointAtPosition, ExistingPointEdgeOrNothing)
{
    DocumentPatPtr document = boost::make_shared<DocumentPat>();
    PiecePatPtr square = Testing::addSquare(*document, 0.0, 0.0, 10.0);
    CDbGroupObject* group = square->group();
    // Taken before any insertion, so the later checks measure the growth rather than a fixed
    // total.
    int points = group->vectors().size();
    // Uses a reach of 0.07 throughout. The second member of the result tells whether a point was
    // created.
    auto insert = [&](double x, double y) {
        return AddPointCommand::insertPoint(document, square, GeoPoint2D(x, y), 0.07, true, false, PiecePatPtr(),
                                            nullptr);
    };
    // The corner within the tolerance.
    std::pair<CDbPointQOR*, bool> corner = insert(10.05, 0.03);
    // The corner is sqrt(0.05^2 + 0.03^2), about 0.058, away and so within 0.07. The existing
    // point is returned and none is added.
    ASSERT_NE(nullptr, corner.first);
    EXPECT_FALSE(corner.second);
    EXPECT_EQ(GeoPoint2D(10, 0), corner.first->position());
    // Off every point but near the lower edge: a new point at its foot, in the ring.
    std::pair<CDbPointQOR*, bool> onEdge = insert(4.0, 0.06);
    ASSERT_NE(nullptr, onEdge.first);
    EXPECT_TRUE(onEdge.second);
    // The new point lies on the edge itself, at the foot of the perpendicular 0.06 below the given
    // position.
    EXPECT_EQ(GeoPoint2D(4, 0), onEdge.first->position());
    EXPECT_EQ(points + 1, group->vectors().size());
    // The contour grows from 4 points to 5, which shows that the point was linked into it and not
    // just added to the group.
    EXPECT_EQ(5, group->getFirstGabarit()->pointCount());
    // Nothing within reach.
    EXPECT_EQ(nullptr, insert(5.0, 5.0).first);
    EXPECT_EQ(nullptr, AddPointCommand::insertPoint(document, PiecePatPtr(), GeoPoint2D(), 0.07, true, false,
                                                    PiecePatPtr(), nullptr).first);
    // Still one more than at the start: neither failed attempt left a point behind.
    EXPECT_EQ(points + 1, group->vectors().size());
}

} // namespace
