/*
 * Checks the small services other code leans on: composing log and hint lines, assertion errors,
 * staged start-up functions, unit-aware formatting and parsing, bit and rounding helpers, and 2D
 * points and lines. Log and hint text goes through a composer into numbered sinks, which the tests
 * then read back. The sinks, the start-up registry and the user unit are reached through static
 * calls, so what one test sets there can be seen by the next. The geometry tests work on local
 * values only.
 */
#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>
#include <QorCore/QorInit.h>
#include <QorCore/QorLocale.h>
#include <QorCore/Utility.h>
#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoPoint2D.h>

#include <gtest/gtest.h>

#include <boost/exception/get_error_info.hpp>

using namespace QorSystem;

TEST(TextLineComposer, ItemsAreSeparatedByOneBlank)
{
    *DefaultLogger(LogLevel2) << "No such tool id" << "Line";
    *DefaultLogger(LogLevel2) << "single";
    // The sink is read back by its level number. The count of two also needs a sink that held no
    // lines when the test began.
    std::vector<std::string> lines = Sinks::logLines(2);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("No such tool id Line", lines[0]);
    EXPECT_EQ("single", lines[1]);
}

// The two ways of silencing a level differ. A null sink yields a null composer, which must not be
// written to, while a disabled sink still yields a usable composer.
TEST(TextLineComposer, NullAndDisabledSinks)
{
    Sinks::setLogNull(3, true);
    TextLineComposer<char>* none = DefaultLogger(LogLevel3);
    EXPECT_EQ(nullptr, none);
    // The null setting is taken back before the second half, which dereferences the logger of the
    // same level.
    Sinks::setLogNull(3, false);

    Sinks::logSink(3)->setEnabled(false);
    *DefaultLogger(LogLevel3) << "dropped" << "text";
    // The statement still leaves one line in the disabled sink, but its items are dropped, so the
    // line is empty.
    ASSERT_EQ(1u, Sinks::logLines(3).size());
    EXPECT_EQ("", Sinks::logLines(3)[0]);
}

TEST(TextLineComposer, WideLinesTakeQStrings)
{
    *GetInlineHelp(InfoLevel2) << QStringLiteral("No piece") << QStringLiteral("selected");
    ASSERT_EQ(1u, Sinks::hintLines(2).size());
    EXPECT_EQ(L"No piece selected", Sinks::hintLines(2)[0]);
}

TEST(AssertionError, KeepsUtf8MessageAndThrowSite)
{
    try {
        QOR_THROW_ASSERTION(QString::fromUtf8("Opération"));
        // Reached only if nothing was thrown, in which case the checks in the handler would be
        // skipped unnoticed.
        FAIL();
    } catch (boost::exception const& e) {
        EXPECT_NE(nullptr, boost::get_error_info<boost::throw_file>(e));
        EXPECT_NE(nullptr, boost::get_error_info<boost::throw_line>(e));
        // The handler holds a boost::exception, which has no what(), so a cross-cast to
        // std::exception fetches the message. The accented letter takes two bytes in UTF-8 and has
        // to come through unchanged.
        EXPECT_STREQ("Opération", dynamic_cast<std::exception const&>(e).what());
    }
}

TEST(QorInit, RunsEachFunctionOnceByPriority)
{
    std::vector<int> order;
    QorInit::instance()->registerRunOnce([&] { order.push_back(1); }, RunStage2, 5);
    QorInit::instance()->registerRunOnce([&] { order.push_back(2); }, RunStage2, 0);
    QorInit::instance()->registerRunOnce([&] { order.push_back(3); }, RunStage1, 0);
    QorInit::instance()->runStage(RunStage2);
    QorInit::instance()->runStage(RunStage2);
    // The lower priority number runs first, so 0 goes before 5 although it was registered later.
    // The second run of the stage adds nothing, and 3 is absent because its stage was not run.
    EXPECT_EQ((std::vector<int>{2, 1}), order);
}

TEST(QorLocale, FormatsAndParsesInTheUserUnit)
{
    QorLocale locale;
    EXPECT_EQ(QStringLiteral("2.50 cm"), locale.formatLength(2.5, QorLocale::WithSymbol));
    EXPECT_EQ(QString::fromUtf8("45.00°"), locale.formatAngle(45.0, QorLocale::WithSymbol));
    // Percentages are held as fractions: 0.25 shows as 25.00 %, and "20 %" parses to 0.2.
    EXPECT_EQ(QStringLiteral("25.00 %"), locale.formatPercentage(0.25, QorLocale::WithSymbol));
    EXPECT_EQ(QStringLiteral("1.25"), locale.formatNumber(1.25, QorLocale::PlainNumber));

    QorLocale::setUserUnit(LengthUnit::inch());
    QorLocale::ParseResult inch = locale.parseLength(QStringLiteral(" 1 in "));
    EXPECT_TRUE(inch.ok && inch.acceptable);
    // The result is in centimetres whatever the user unit, and blanks around the text are ignored.
    // The inch used here is slightly shorter than 2.54.
    EXPECT_DOUBLE_EQ(2.5396825396825, inch.value);

    QorLocale::ParseResult garbage = locale.parseLength(QStringLiteral("3x"));
    // The two flags answer different questions. "3x" is ok but not acceptable, so a caller that
    // checks only ok would let it pass, while "abc" fails ok itself.
    EXPECT_TRUE(garbage.ok);
    EXPECT_FALSE(garbage.acceptable);
    EXPECT_FALSE(locale.parseAngle(QStringLiteral("abc")).ok);
    EXPECT_DOUBLE_EQ(0.2, locale.parsePercentage(QStringLiteral("20 %")).value);
}

TEST(Utility, BitsAndRounding)
{
    // Zero has no set bit and gives -1, so the result needs a check before it is used as a shift.
    // 0x30000 has bits 16 and 17 set, and the lower one counts.
    EXPECT_EQ(-1, Utility::lowestBitSet(0));
    EXPECT_EQ(0, Utility::lowestBitSet(1));
    EXPECT_EQ(16, Utility::lowestBitSet(0x30000));
    EXPECT_EQ(3, roundToNearest(2.5));
    // Halves move away from zero on both sides, so -2.5 gives -3 and not -2.
    EXPECT_EQ(-3, roundToNearest(-2.5));
    EXPECT_EQ(2, roundToNearest(2.49));
}

// The operators are not opposites, as != has the wider tolerance. Points 0.00009 apart are neither
// equal nor different, so replacing !(a == b) by a != b changes the result.
TEST(GeoPoint2D, EqualityAndDifferenceTolerances)
{
    GeoPoint2D a(1.0, 1.0);
    EXPECT_TRUE(a == GeoPoint2D(1.00005, 1.0));
    EXPECT_FALSE(a == GeoPoint2D(1.00007, 1.0));
    EXPECT_FALSE(a != GeoPoint2D(1.00009, 1.0));
    EXPECT_TRUE(a != GeoPoint2D(1.00011, 1.0));
    EXPECT_NEAR(90.0, GeoPoint2D(0.0, 2.0).angle(), 1e-12);
    GeoPoint2D r = GeoPoint2D(1.0, 0.0).rotated(90.0, GeoPoint2D::origin());
    EXPECT_NEAR(0.0, r.x(), 1e-12);
    EXPECT_NEAR(1.0, r.y(), 1e-12);
}

// Only the direction and unit distance between the anchors are fixed, not where on the line they
// lie. From (1, 1) to (4, 5) the step is (3, 4) with length 5, which gives (0.6, 0.8).
TEST(GeoLine2D, AnchorsAreTwoPointsOfTheLineAlongItsDirection)
{
    struct Case
    {
        char const* name;
        GeoLine2D line;
        GeoPoint2D direction; // unit
    };
    const Case cases[] = {
        { "horizontal through (0, 3)", GeoLine2D(GeoPoint2D(-2, 3), GeoPoint2D(5, 3)), GeoPoint2D(1, 0) },
        { "vertical through (4, 0), downwards", GeoLine2D(GeoPoint2D(4, 1), GeoPoint2D(4, -2)), GeoPoint2D(0, -1) },
        { "slanted 3-4-5", GeoLine2D(GeoPoint2D(1, 1), GeoPoint2D(4, 5)), GeoPoint2D(0.6, 0.8) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::pair<GeoPoint2D, GeoPoint2D> anchors = c.line.anchors();
        EXPECT_NEAR(0.0, c.line.distance(anchors.first), 1e-12);
        EXPECT_NEAR(0.0, c.line.distance(anchors.second), 1e-12);
        GeoPoint2D along = anchors.second - anchors.first;
        EXPECT_NEAR(c.direction.x(), along.x(), 1e-12);
        EXPECT_NEAR(c.direction.y(), along.y(), 1e-12);
    }
    // With both direction coefficients zero there is nothing to normalise, and both anchors come
    // back as the origin.
    std::pair<GeoPoint2D, GeoPoint2D> none = GeoLine2D(0.0, 0.0, 1.0).anchors();
    EXPECT_EQ(GeoPoint2D(0, 0), none.first) << "a line of no direction gives no axis";
    EXPECT_EQ(GeoPoint2D(0, 0), none.second);
}
