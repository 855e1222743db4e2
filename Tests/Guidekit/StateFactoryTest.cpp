/*
 * Tests the plugin's factory of piece checks: the keys it lists, the class each key builds, and
 * how the built checks are named, copied and kept apart. Most tests reach the factory through the
 * library's entry point, while the ones that change the registry go to StateFactory::instance(),
 * which is the same object. That registry is shared, so a test that replaces the "Line" entry has
 * to register CLineState again before it ends. A check is run on a piece only where a test needs a
 * report to compare.
 */
#include "AllState.h"
#include "CheckTesting.h"
#include "GradingState.h"
#include "LineState.h"
#include "NotchState.h"
#include "PointState.h"
#include "PointTypeState.h"
#include "SeamAllowanceState.h"
#include "StateFactory.h"

#include <QorCore/Logger.h>
#include <TestSupport/PluginLoader.h>

#include <gtest/gtest.h>

#include <boost/scoped_ptr.hpp>

#include <typeinfo>

using namespace QorSystem;

namespace {
// The factory as the host finds it: through the library's entry point.
AssistantFactory* factory()
{
    return Testing::pluginFactory<AssistantFactory>(QStringLiteral("Guidekit"));
}

// A piece with two lines on top of each other, so that the line check finds something.
struct OverlappingLines
{
    // Both lines leave from the same point object at (0, 0), and the second, ending at (5, 0),
    // lies wholly on the first, which runs to (10, 0).
    OverlappingLines()
    {
        CDbPointQOR* start = piece.point(0, 0);
        piece.line(start, piece.point(10, 0));
        piece.line(start, piece.point(5, 0));
    }
    Testing::CheckPiece piece;
};
} // namespace

TEST(StateFactory, EntryPointAnswersTheOneFactory)
{
    typedef AssistantFactory* (*Entry)();
    // The cast alone supplies the signature. The compiler cannot compare it with the library's
    // function, so a change of the entry point's type has to be repeated here by hand.
    Entry entry = reinterpret_cast<Entry>(Testing::pluginSymbol(QStringLiteral("Guidekit"), "patternplugin"));
    ASSERT_TRUE(entry);
    AssistantFactory* first = entry();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, entry());
    EXPECT_EQ(first, factory());
    // The instance the test is linked against must be the very object the plugin hands out. The
    // tests that register under "Line" rely on it, as they change the registry that factory()
    // reads.
    EXPECT_EQ(static_cast<AssistantFactory*>(StateFactory::instance()), first);
    // No meta-object of its own: the host knows it by its interface.
    EXPECT_STREQ("QorSystem::AssistantFactory", first->metaObject()->className());
    // With no parent, no other QObject deletes the factory along with its children.
    EXPECT_EQ(nullptr, first->parent());
}

TEST(StateFactory, ListsTheKeysInStringOrder)
{
    ASSERT_TRUE(factory());
    // A key that is the start of another sorts before it, so "Point" comes ahead of "Point Type".
    std::vector<QString> expected = {"Grading", "Line", "Notch", "Point", "Point Type", "Seam Allowance"};
    EXPECT_EQ(expected, factory()->availableAssistants());
}

TEST(StateFactory, CreatesEachCheckNamedAfterItsKey)
{
    struct Case
    {
        char const* key;
        // A reference is enough here, because type_info objects live until the program ends.
        std::type_info const& type;
    };
    Case const cases[] = {
        {"Grading", typeid(CGradingState)},
        {"Line", typeid(CLineState)},
        {"Notch", typeid(CNotchState)},
        {"Point", typeid(CPointState)},
        {"Point Type", typeid(CPointTypeState)},
        {"Seam Allowance", typeid(CSeamAllowanceState)},
    };
    ASSERT_TRUE(factory());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.key);
        boost::shared_ptr<CAssistantState> check = factory()->createAssistant(QString::fromLatin1(c.key));
        ASSERT_TRUE(check);
        // Dereferencing gives the dynamic type, and the comparison is exact: a class derived from
        // the expected one would fail.
        EXPECT_TRUE(typeid(*check) == c.type);
        // The name is asked through a non-const type, a const one and the root class, so an
        // overload or a missing override that answers differently shows up.
        CAssistantState const& constCheck = *check;
        CValidationState const& root = *check;
        EXPECT_EQ(QString::fromLatin1(c.key), check->name());
        EXPECT_EQ(QString::fromLatin1(c.key), constCheck.name());
        EXPECT_EQ(QString::fromLatin1(c.key), root.name());
        // The root's own answer is empty.
        EXPECT_TRUE(root.CValidationState::name().isEmpty());
        EXPECT_TRUE(check->group().isEmpty());
        EXPECT_TRUE(check->description().isEmpty());
        EXPECT_TRUE(check->report().isEmpty());
    }
    EXPECT_TRUE(Sinks::logLines(2).empty());
}

TEST(StateFactory, UnknownKeysGiveNothingAndOneLogLine)
{
    ASSERT_TRUE(factory());
    // Keys are compared with case, so "grading" does not find "Grading". The null string is looked
    // up like any other key, and its log line ends right after the blank.
    EXPECT_FALSE(factory()->createAssistant(QStringLiteral("grading")));
    EXPECT_FALSE(factory()->createAssistant(QString()));
    std::vector<std::string> expected = {"No such tool id grading", "No such tool id "};
    EXPECT_EQ(expected, Sinks::logLines(2));
}

TEST(StateFactory, ChecksOfOneKeyAreIndependent)
{
    ASSERT_TRUE(factory());
    boost::shared_ptr<CAssistantState> first = factory()->createAssistant(QStringLiteral("Line"));
    boost::shared_ptr<CAssistantState> second = factory()->createAssistant(QStringLiteral("Line"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    OverlappingLines lines;
    // Only the first check runs and only the first gets a group. Anything that appears in the
    // second would mean that the two share state.
    EXPECT_FALSE(first->isValid(lines.piece.group()));
    EXPECT_FALSE(first->report().isEmpty());
    EXPECT_TRUE(second->report().isEmpty());
    first->setGroup(QStringLiteral("mine"));
    EXPECT_TRUE(second->group().isEmpty());
}

TEST(StateFactory, DuplicateKeepsClassReportAndStrings)
{
    ASSERT_TRUE(factory());
    OverlappingLines lines;
    for (QString const& key : factory()->availableAssistants()) {
        SCOPED_TRACE(key.toStdString());
        boost::shared_ptr<CAssistantState> check = factory()->createAssistant(key);
        ASSERT_TRUE(check);
        // The answer is ignored, since it depends on the check whether this piece passes. What
        // counts is that the copy carries whatever report the run left.
        check->isValid(lines.piece.group());
        check->setGroup(QStringLiteral("group"));
        check->setDescription(QStringLiteral("description"));
        // The caller owns the duplicate. It is held by the root type, hence the cast below before
        // the assistant's strings are compared.
        boost::scoped_ptr<CValidationState> copy(check->duplicate());
        ASSERT_TRUE(copy);
        EXPECT_TRUE(typeid(*copy) == typeid(*check));
        CAssistantState* state = dynamic_cast<CAssistantState*>(copy.get());
        ASSERT_TRUE(state);
        EXPECT_EQ(check->report(), state->report());
        EXPECT_EQ(key, state->name());
        EXPECT_EQ(QStringLiteral("group"), state->group());
        EXPECT_EQ(QStringLiteral("description"), state->description());
    }
    // The line check has found something, so its report is not the empty one.
    boost::shared_ptr<CAssistantState> line = factory()->createAssistant(QStringLiteral("Line"));
    line->isValid(lines.piece.group());
    boost::scoped_ptr<CValidationState> copy(line->duplicate());
    EXPECT_FALSE(copy->report().isEmpty());
    EXPECT_EQ(line->report(), copy->report());
}

TEST(StateFactory, AllStatePassesEveryPieceAndHasNoKey)
{
    CAllState all;
    OverlappingLines lines;
    EXPECT_TRUE(all.isValid(nullptr));
    EXPECT_TRUE(all.isValid(lines.piece.group()));
    EXPECT_TRUE(all.report().isEmpty());
    all.setName(QStringLiteral("All"));
    boost::scoped_ptr<CAllState> copy(all.duplicate());
    EXPECT_EQ(QStringLiteral("All"), static_cast<CValidationState const&>(*copy).name());
    ASSERT_TRUE(factory());
    // Giving an instance the name "All" does not register its class, so the factory still knows no
    // such key.
    EXPECT_FALSE(factory()->createAssistant(QStringLiteral("All")));
}

TEST(StateFactory, ALaterRegistrationOfAKeyReplacesTheFirst)
{
    // Registered under a key of its own and put back afterwards, so the other tests see the
    // registry as the library filled it.
    StateFactory* states = StateFactory::instance();
    // The order matters: the check is created while CNotchState is registered, and CLineState goes
    // back before the first ASSERT, because a failing ASSERT returns at once and would leave the
    // wrong class under "Line".
    Registration::assistantState<CNotchState>(QStringLiteral("Line"));
    boost::shared_ptr<CAssistantState> replaced = states->createAssistant(QStringLiteral("Line"));
    Registration::assistantState<CLineState>(QStringLiteral("Line"));
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(typeid(*replaced) == typeid(CNotchState));
    // The name follows the key and not the class: a CNotchState made for "Line" is called "Line".
    EXPECT_EQ(QStringLiteral("Line"), replaced->name());
    boost::shared_ptr<CAssistantState> restored = states->createAssistant(QStringLiteral("Line"));
    EXPECT_TRUE(typeid(*restored) == typeid(CLineState));
}

TEST(StateFactory, AllStateLeavesAReportItHasAsItIs)
{
    struct Reported : CAllState
    {
        // Filling the report during construction lets isValid start from a report that is not
        // empty, so clearing it would be noticed.
        Reported() { setReport(QStringLiteral("Line//earlier//1,2\n")); }
    } all;
    OverlappingLines lines;
    EXPECT_TRUE(all.isValid(lines.piece.group()));
    EXPECT_TRUE(all.isValid(nullptr));
    EXPECT_EQ(QStringLiteral("Line//earlier//1,2\n"), all.report());
}

TEST(StateFactory, AKeyStoredWithoutFunctorThrows)
{
    StateFactory* states = StateFactory::instance();
    // The key exists but its boost::function is empty. The lookup therefore succeeds, no "No such
    // tool id" line is logged, and the call itself throws.
    states->store(QStringLiteral("Line"), StateFactory::Functor());
    EXPECT_THROW(states->createAssistant(QStringLiteral("Line")), boost::bad_function_call);
    // EXPECT_THROW carries on after a failure, so this line is reached either way and the registry
    // is restored.
    Registration::assistantState<CLineState>(QStringLiteral("Line"));
    EXPECT_TRUE(Sinks::logLines(2).empty());
    EXPECT_TRUE(states->createAssistant(QStringLiteral("Line")));
}

TEST(StateFactory, EachCheckStartsNamedAfterItsKeyAndTheFunctorSetsItsStrings)
{
    CGradingState grading;
    CLineState line;
    CNotchState notch;
    CPointState point;
    CPointTypeState pointType;
    CSeamAllowanceState seamAllowance;
    std::vector<std::pair<CAssistantState*, char const*>> const checks = {
        {&grading, "Grading"},     {&line, "Line"},          {&notch, "Notch"},
        {&point, "Point"},         {&pointType, "Point Type"}, {&seamAllowance, "Seam Allowance"}};
    for (auto const& check : checks) {
        SCOPED_TRACE(check.second);
        EXPECT_EQ(QString::fromLatin1(check.second), check.first->name());
        EXPECT_EQ(QString::fromLatin1(check.second), static_cast<CValidationState const*>(check.first)->name());
    }
    // The functor holds the group and the description; the key comes with the call and replaces
    // the name "Point Type" that the constructor gave.
    StateFactory::Constructor1<CPointTypeState, QString> const make(QStringLiteral("group"),
                                                                   QStringLiteral("description"));
    boost::shared_ptr<CAssistantState> made = make(QStringLiteral("key"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(typeid(*made) == typeid(CPointTypeState));
    EXPECT_EQ(QStringLiteral("key"), made->name());
    EXPECT_EQ(QStringLiteral("group"), made->group());
    EXPECT_EQ(QStringLiteral("description"), made->description());
}
