#include <DXFWriter.h>
#include <RuleItem.h>

#include <QorCore/PubClass.h>
#include <QorGeo/GeoConstants.h>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

RuleItem rule(std::vector<double> const& xs)
{
    RuleItem item;
    for (double x : xs)
        item.deltas.append(GeoPoint2D(x, -x));
    return item;
}

// A writer over a string stream with the documents' precision of 4 and rules on.
class RuleNumbering : public testing::Test
{
protected:
    RuleNumbering() : m_stream(&m_text, QIODevice::WriteOnly), m_writer(m_stream, m_options, nullptr)
    {
        m_stream.setRealNumberPrecision(4);
    }

    QString m_text;
    DXFStream m_stream;
    DXFOptions m_options; // Grading, Grade Rule Table, Size Numbers
    DXFWriter m_writer;
};

} // namespace

TEST(RuleItem, DeltasInMillimetresOrInchesWithTheBaseSizeAtZero)
{
    std::vector<GeoPoint2D> const offsets = {GeoPoint2D(-kInchInCm, 0.5), GeoPoint2D(9.0, 9.0),
                                             GeoPoint2D(kInchInCm, -1.0)};
    RuleItem metric = RuleItem::fromOffsets(offsets, 2, true);
    EXPECT_EQ(0, metric.number);
    ASSERT_EQ(3, metric.deltas.size());
    EXPECT_DOUBLE_EQ(-10.0 * kInchInCm, metric.deltas[0].x());
    EXPECT_DOUBLE_EQ(5.0, metric.deltas[0].y());
    EXPECT_EQ(0.0, metric.deltas[1].x());
    EXPECT_EQ(0.0, metric.deltas[1].y());
    EXPECT_DOUBLE_EQ(-10.0, metric.deltas[2].y());

    RuleItem english = RuleItem::fromOffsets(offsets, 2, false);
    ASSERT_EQ(3, english.deltas.size());
    EXPECT_DOUBLE_EQ(-1.0, english.deltas[0].x());
    EXPECT_EQ(0.0, english.deltas[1].x());
    EXPECT_DOUBLE_EQ(1.0, english.deltas[2].x());
    EXPECT_DOUBLE_EQ(-1.0 / kInchInCm, english.deltas[2].y());

    RuleItem fiveSizes = RuleItem::fromOffsets(std::vector<GeoPoint2D>(5, GeoPoint2D(1.0, 1.0)), 3, true);
    EXPECT_EQ(0.0, fiveSizes.deltas[2].x());
    EXPECT_EQ(10.0, fiveSizes.deltas[3].x());
}

// Two rules are one when the rule table writes them alike: 4 decimals at precision 4.
TEST_F(RuleNumbering, SameDeltaValuesComparesTheDecimalsTheRuleTableWrites)
{
    struct Case
    {
        char const* name;
        RuleItem a;
        RuleItem b;
        bool same;
    } const cases[] = {
        {"equal", rule({1.5, 0.0}), rule({1.5, 0.0}), true},
        {"differ beyond the 4th decimal", rule({1.23456}), rule({1.23459}), true},
        {"differ in the 3rd decimal of a two-digit value", rule({12.341}), rule({12.344}), false},
        {"differ in the 4th decimal of a four-digit value", rule({1234.5611}), rule({1234.5624}), false},
        {"differ in the 4th digit", rule({1.234}), rule({1.236}), false},
        {"a tiny negative is written as 0", rule({-0.00001}), rule({0.0}), true},
        {"differ in y only", rule({1.0}), [] { RuleItem r = rule({1.0}); r.deltas[0].setY(2.0); return r; }(), false},
        {"compared over the shorter list", rule({1.0, 2.0}), rule({1.0}), true},
        {"no deltas", rule({}), rule({3.0}), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.same, m_writer.sameDeltaValues(c.a, c.b));
        // Numbering agrees with the comparison.
        DXFWriter numbering(m_stream, m_options, nullptr);
        if (c.a.deltas.size() == c.b.deltas.size())
            EXPECT_EQ(c.same, numbering.ruleNumber(c.a) == numbering.ruleNumber(c.b));
    }
}

TEST_F(RuleNumbering, RulesAreNumberedByFirstAppearance)
{
    EXPECT_EQ(1, m_writer.ruleNumber(rule({0.0, 1.0, 2.0})));
    EXPECT_EQ(2, m_writer.ruleNumber(rule({0.0, 1.5, 2.0})));
    EXPECT_EQ(1, m_writer.ruleNumber(rule({0.0, 1.00001, 2.0})));
    EXPECT_EQ(3, m_writer.ruleNumber(rule({0.0, 0.0, 0.0})));
    EXPECT_EQ(3, m_writer.ruleNumber(rule({0.0, 0.0, 0.0})));
    EXPECT_EQ(3, m_writer.ruleNumber(rule({-0.0, 0.0, -0.0}))) << "-0 is written as 0";

    QList<RuleItem> const& items = m_writer.ruleItems();
    ASSERT_EQ(3, items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(i + 1, items[i].number);
    EXPECT_EQ(1.5, items[1].deltas[1].x());
}

TEST_F(RuleNumbering, RuleTextsOnlyOnTurnAndCurvePointsWithGradingAndRuleTable)
{
    EXPECT_TRUE(m_writer.writesRuleText(2));
    EXPECT_TRUE(m_writer.writesRuleText(3));
    EXPECT_FALSE(m_writer.writesRuleText(4));
    EXPECT_FALSE(m_writer.writesRuleText(13));

    m_writer.writeRuleText(3, GeoPoint2D(2.0, -1.0), rule({1.0}));
    m_stream.flush();
    EXPECT_EQ(QStringLiteral("  0\nTEXT\n  8\n3\n 10\n2\n 20\n-1\n 40\n0.1\n  1\n# 1\n  7\nSTANDARD\n"), m_text);

    int const withoutRules[] = {DXFOptions::Grading, DXFOptions::GradeRuleTable, 0};
    for (int flags : withoutRules) {
        SCOPED_TRACE(flags);
        m_options.flags = flags;
        EXPECT_FALSE(m_writer.writesRuleText(2));
    }
}
