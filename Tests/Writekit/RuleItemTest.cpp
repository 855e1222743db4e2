/*
 * Checks how the grading offsets of points become numbered rules for the DXF rule table. Offsets
 * in centimetres turn into a RuleItem in millimetres or inches, and the writer gives it the number
 * of the first rule that would be written alike, or the next free number. Equality therefore hangs
 * on the written decimals and not on the stored doubles. The last test runs 900 points through two
 * writers and compares them with a separate numbering kept in a map of the written texts.
 */
#include "ExportFixture.h"

#include <DXFWriter.h>
#include <RuleItem.h>

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GradationData.h>

#include <QorCore/PubClass.h>
#include <QorGeo/GeoConstants.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace QorSystem;

namespace {

// Each y is the negated x, so a difference in x shows up in y as well, and a 0.0 gives a y of
// -0.0. The number is left as the item comes.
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
    // The members are built in the order of their declaration, so text, stream and options must
    // stay above the writer that is built from them. These tests pass no grading to the writer.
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
    // The second argument counts sizes from 1: base size 2 is the middle entry, whose (9, 9) must
    // come out as exactly zero. The others go from centimetres to millimetres, so 0.5 becomes 5.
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

    // The same offsets in inches are divided by 2.54: -2.54 cm gives -1, and -1 cm gives about
    // -0.3937.
    RuleItem english = RuleItem::fromOffsets(offsets, 2, false);
    ASSERT_EQ(3, english.deltas.size());
    EXPECT_DOUBLE_EQ(-1.0, english.deltas[0].x());
    EXPECT_EQ(0.0, english.deltas[1].x());
    EXPECT_DOUBLE_EQ(1.0, english.deltas[2].x());
    EXPECT_DOUBLE_EQ(-1.0 / kInchInCm, english.deltas[2].y());

    // All five offsets are equal, so the zero shows which entry was taken as the base: size 3 is
    // index 2, and index 3 keeps its 10 mm.
    RuleItem fiveSizes = RuleItem::fromOffsets(std::vector<GeoPoint2D>(5, GeoPoint2D(1.0, 1.0)), 3, true);
    EXPECT_EQ(0.0, fiveSizes.deltas[2].x());
    EXPECT_EQ(10.0, fiveSizes.deltas[3].x());
}

// Two rules are one when the rule table writes them alike: 4 decimals at precision 4.
TEST_F(RuleNumbering, SameDeltaValuesComparesTheDecimalsTheRuleTableWrites)
{
    // The rows separate decimals from significant digits. 1.23456 and 1.23459 are both written
    // 1.2346 and match, while 12.341 and 12.344 share four digits but differ in their decimals.
    // Lists of unequal length are compared over the shorter one, so an empty list matches
    // anything.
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
        // The numbering is checked only for lists of one length. The writer is new for each case,
        // so rules of earlier rows cannot lend their numbers.
        if (c.a.deltas.size() == c.b.deltas.size()) {
            EXPECT_EQ(c.same, numbering.ruleNumber(c.a) == numbering.ruleNumber(c.b));
        }
    }
}

TEST_F(RuleNumbering, RulesAreNumberedByFirstAppearance)
{
    EXPECT_EQ(1, m_writer.ruleNumber(rule({0.0, 1.0, 2.0})));
    EXPECT_EQ(2, m_writer.ruleNumber(rule({0.0, 1.5, 2.0})));
    // 1.00001 is written 1.0000, so this is rule 1 again although rule 2 has been numbered since.
    EXPECT_EQ(1, m_writer.ruleNumber(rule({0.0, 1.00001, 2.0})));
    EXPECT_EQ(3, m_writer.ruleNumber(rule({0.0, 0.0, 0.0})));
    EXPECT_EQ(3, m_writer.ruleNumber(rule({0.0, 0.0, 0.0})));
    EXPECT_EQ(3, m_writer.ruleNumber(rule({-0.0, 0.0, -0.0}))) << "-0 is written as 0";

    QList<RuleItem> const& items = m_writer.ruleItems();
    ASSERT_EQ(3, items.size());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(i + 1, items[i].number);
    // The list keeps the rules in the order of their numbers: rule 2 is at index 1.
    EXPECT_EQ(1.5, items[1].deltas[1].x());
}

TEST_F(RuleNumbering, RuleTextsOnlyOnTurnAndCurvePointsWithGradingAndRuleTable)
{
    EXPECT_TRUE(m_writer.writesRuleText(2));
    EXPECT_TRUE(m_writer.writesRuleText(3));
    EXPECT_FALSE(m_writer.writesRuleText(4));
    EXPECT_FALSE(m_writer.writesRuleText(13));

    // The writer has seen no rule yet, so writing the text numbers this one as 1, which appears as
    // "# 1". The point code 3 becomes the layer.
    m_writer.writeRuleText(3, GeoPoint2D(2.0, -1.0), rule({1.0}));
    // The stream may still hold the text in its buffer; m_text is complete only after the flush.
    m_stream.flush();
    EXPECT_EQ(QStringLiteral("  0\nTEXT\n  8\n3\n 10\n2\n 20\n-1\n 40\n0.1\n  1\n# 1\n  7\nSTANDARD\n"), m_text);

    // Grading and the rule table are both needed: either flag alone, or none, gives no rule text.
    int const withoutRules[] = {DXFOptions::Grading, DXFOptions::GradeRuleTable, 0};
    for (int flags : withoutRules) {
        SCOPED_TRACE(flags);
        // The writer already exists and is expected to follow this change to the fixture's
        // options.
        m_options.flags = flags;
        EXPECT_FALSE(m_writer.writesRuleText(2));
    }
}

namespace {
// A rule as the table writes it, in millimetres with 4 decimals, -0 as 0.
std::string tableText(RuleItem const& rule)
{
    std::string text;
    for (GeoPoint2D const& delta : rule.deltas) {
        for (double value : {delta.x(), delta.y()}) {
            char digits[64];
            std::snprintf(digits, sizeof digits, "%.4f", value);
            // A tiny negative such as -0.00001 prints as "-0.0000"; without the replacement it
            // would count as a different rule from 0.
            text += std::strcmp(digits, "-0.0000") == 0 ? "0.0000" : digits;
            text += ' ';
        }
    }
    return text;
}
} // namespace

// Points find their rules by their offsets as the rule table writes them: the offsets of a
// point's irregular table where it has one, (0, 0) at the base size, offsets that differ only
// beyond the 4th decimal of a millimetre as one. Rules are numbered by first appearance however
// many there are, and a point's rule is the rule the writer numbers for the same offsets.
TEST(RuleNumberingOfPoints, APointTakesTheFirstRuleTheTableWritesAlike)
{
    DocumentPatPtr document = ExportFixture::threeSizes(); // 36, 38 (base), 40
    GradationData const* grading = document->wrappedGradingNest();
    QString text;
    DXFStream stream(&text, QIODevice::WriteOnly);
    stream.setRealNumberPrecision(4);
    DXFOptions const options;
    DXFWriter writer(stream, options, grading);
    DXFWriter byRules(stream, options, grading);

    std::map<std::string, int> expected;
    for (int i = 0; i < 900; ++i) {
        // 7 and 200 have no common factor, so any 200 consecutive values of i meet each k once.
        // The 900 points thus come back to each k at least four times, in shuffled order.
        int const k = (i * 7) % 200;
        double const a = -1.0 + 0.01 * k;             // cm
        // At most 3e-7 cm, or 0.000003 mm, which vanishes in 4 decimals; points that differ only
        // in this must share a rule.
        double const below = i % 2 ? 3e-7 : -2e-7;    // below the table's last decimal
        // 1e-5 cm is 0.0001 mm, one step of the last written decimal, so every third point gets a
        // rule of its own.
        double const fourth = i % 3 == 2 ? 1e-5 : 0.0; // its last decimal
        GeoPoint2D const small(a + below, -a), large(0.0, 2.0 * a + fourth);
        CDbPointPAT point(1.0, 2.0);
        point.setGrading({small, GeoPoint2D(99.0, 99.0), large});
        if (i % 7 == 0) {
            // The point's plain grading gets values that fit no expected rule, so the number comes
            // out right only if the irregular table is used. Its (5, 5) at the base size must be
            // ignored like the (99, 99) above.
            point.setGrading({GeoPoint2D(7.0, 7.0), GeoPoint2D(), GeoPoint2D(-7.0, 7.0)});
            IrregularGradationData table(3);
            table.setGradation(t_0_Based(0), small);
            table.setGradation(t_0_Based(1), GeoPoint2D(5.0, 5.0));
            table.setGradation(t_0_Based(2), large);
            point.setIrregularGradation(&table);
        }
        RuleItem written;
        written.deltas = {GeoPoint2D(10.0 * small.x(), 10.0 * small.y()), GeoPoint2D(),
                          GeoPoint2D(10.0 * large.x(), 10.0 * large.y())};
        // emplace leaves an existing entry alone and returns it, so a known text keeps its first
        // number and a new one gets the current count plus 1.
        int const number = expected.emplace(tableText(written), int(expected.size()) + 1).first->second;
        SCOPED_TRACE(i);
        ASSERT_EQ(number, writer.pointRuleNumber(&point));
        // A second writer numbers the same rule built as a RuleItem, so the two ways are compared
        // without sharing a table.
        ASSERT_EQ(number, byRules.ruleNumber(RuleItem::create(&point, grading, true)));
    }
    // 200 values of k, each with and without the extra last decimal, make 400 rules. The pairs
    // repeat after 600 points, so 900 cover them all.
    EXPECT_EQ(400u, expected.size());
    ASSERT_EQ(int(expected.size()), writer.ruleItems().size());
    for (auto const& known : expected)
        EXPECT_EQ(known.first, tableText(writer.ruleItems().at(known.second - 1))) << known.second;
}
