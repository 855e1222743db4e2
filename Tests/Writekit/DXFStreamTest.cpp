/*
 * Checks the text a DXFStream produces as pairs of lines, a group code and then its value. The
 * fixture runs its tests under a German locale and can collect output in a string or through a
 * device, so one lambda can be fed to both and the results compared. Where output is read, the
 * stream has been destroyed first. Number formatting is also tested apart, by calling
 * DXFStream::numberText directly and comparing it with a plain reference calculation and, away
 * from halves, with printf.
 */
#include <QorCore/AssertionError.h>
#include <QorCore/PubClass.h>

#include <QBuffer>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace QorSystem;

namespace {

// The user's locale writes decimal commas; the drawing must not.
class DXFStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // QLocale() copies the current default, so it has to be taken before setDefault replaces
        // it. TearDown puts it back, or later tests in the same process would run under the German
        // locale.
        m_userLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(m_userLocale); }

    static QString written(std::function<void(DXFStream&)> const& write)
    {
        QString text;
        {
            // The inner scope ends the stream's life before the text is returned, so nothing it
            // still holds can be missing.
            DXFStream stream(&text, QIODevice::WriteOnly);
            // Set to 4 on purpose: the cases expect six decimals for doubles, which shows that
            // this setting does not govern them.
            stream.setRealNumberPrecision(4);
            write(stream);
        }
        return text;
    }

    // The same through a device, where the stream gathers bytes itself.
    static QByteArray writtenToDevice(std::function<void(DXFStream&)> const& write)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly | QIODevice::Text);
        {
            // The stream must be gone before buffer.data() is read, as its destruction hands the
            // gathered bytes to the device.
            DXFStream stream(&buffer);
            stream.setRealNumberPrecision(4);
            write(stream);
        }
        return buffer.data();
    }

private:
    QLocale m_userLocale;
};

} // namespace

TEST_F(DXFStreamTest, GroupsAreCodeRightAlignedInThreeThenValue)
{
    // The first number of a pair is the code, padded to three places; what follows is the value,
    // whatever its type, so 8 then 1 gives "  8" and a bare "1". Doubles are rounded to six
    // decimals and trimmed: 0.9999996 is 999999.6 millionths, rounds to 1000000 and is written as
    // "1", while -4e-7 rounds to nothing and loses its sign.
    struct Case
    {
        char const* name;
        std::function<void(DXFStream&)> write;
        char const* expected;
    } const cases[] = {
        {"sections", [](DXFStream& s) { s << 0 << "SECTION" << 2 << "HEADER"; }, "  0\nSECTION\n  2\nHEADER\n"},
        {"int after a code is a value", [](DXFStream& s) { s << 8 << 1; }, "  8\n1\n"},
        {"negative int", [](DXFStream& s) { s << 70 << -1; }, " 70\n-1\n"},
        {"zero double", [](DXFStream& s) { s << 10 << 0.0; }, " 10\n0\n"},
        {"plain decimals", [](DXFStream& s) { s << 20 << -3.25 << 10 << 12.5; }, " 20\n-3.25\n 10\n12.5\n"},
        {"six decimals despite precision 4", [](DXFStream& s) { s << 10 << 2.5396825396825; }, " 10\n2.539683\n"},
        {"six decimals of a large value", [](DXFStream& s) { s << 10 << 9876.5432109; }, " 10\n9876.543211\n"},
        {"six decimals of a value of millimetres at the bound", [](DXFStream& s) { s << 20 << -99999.99987654; },
         " 20\n-99999.999877\n"},
        {"large without exponent", [](DXFStream& s) { s << 10 << 1200000.0; }, " 10\n1200000\n"},
        {"small without exponent", [](DXFStream& s) { s << 40 << 0.00001; }, " 40\n0.00001\n"},
        {"below the last decimal is zero, unsigned", [](DXFStream& s) { s << 10 << 4e-7 << 20 << -4e-7; },
         " 10\n0\n 20\n0\n"},
        {"rounded up into the integer", [](DXFStream& s) { s << 10 << 0.9999996 << 20 << -0.9999996; },
         " 10\n1\n 20\n-1\n"},
        {"beyond what a double counts exactly", [](DXFStream& s) { s << 10 << 1e17; }, " 10\n100000000000000000\n"},
        {"three-digit code fills the field", [](DXFStream& s) { s << 100 << QStringLiteral("X"); }, "100\nX\n"},
        {"three-digit code of a number", [](DXFStream& s) { s << 100 << 2.5 << 1071 << 7; }, "100\n2.5\n1071\n7\n"},
        {"text unchanged", [](DXFStream& s) { s << 1 << QStringLiteral("# 12"); }, "  1\n# 12\n"},
        {"an entity's start", [](DXFStream& s) { s.writeEntityStart("POINT", 13); s << 10 << 1.5; },
         "  0\nPOINT\n  8\n13\n 10\n1.5\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice, into a string and into a device, because the two routes must give
        // the same characters.
        EXPECT_EQ(QString::fromLatin1(c.expected), written(c.write));
        EXPECT_EQ(QByteArray(c.expected), writtenToDevice(c.write)) << "on a device";
    }
}

TEST_F(DXFStreamTest, ManyGroupsReachTheDeviceWholeAndInOrder)
{
    auto write = [](DXFStream& s) {
        // Steps of 0.125 are exact in binary and need three decimals at most, so rounding plays no
        // part and a difference can only come from lost, doubled or reordered output.
        for (int i = 0; i < 30000; ++i)
            s << 10 << i * 0.125 << 1 << QStringLiteral("P%1").arg(i) << 70 << i;
        // A single very long value after many short ones covers the other extreme of size.
        s << 1 << QString(100000, QLatin1Char('x'));
    };
    EXPECT_EQ(written(write).toLatin1(), writtenToDevice(write));
}

TEST_F(DXFStreamTest, DestructionFlushesToTheDevice)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly | QIODevice::Text));
    {
        // No flush is called here; the end of the scope alone has to bring the text to the buffer.
        DXFStream stream(&buffer);
        stream << 0 << "EOF";
    }
    EXPECT_EQ(QByteArray("  0\nEOF\n"), buffer.data());
}

TEST_F(DXFStreamTest, ValueWithoutCodeIsRefused)
{
    QString text;
    DXFStream stream(&text, QIODevice::WriteOnly);
    try {
        // No code precedes this double, so the stream has to throw. The expected message is the
        // text of the failed condition itself, so renaming mCode or rewording that check means
        // changing this test.
        stream << 2.5;
        FAIL() << "a value without a code was written";
    } catch (AssertionError const& error) {
        EXPECT_STREQ("mCode >= 0", error.what());
    }
}

namespace {
// The number texts written by the plain reading of the rule: the value times 10^decimals,
// halves away from zero, printed as digits with the point put in; beyond what a double counts
// exactly, printf's fixed notation. Trimmed: no trailing zeros, no point last; no "-0".
std::string expectedNumberText(double value, int decimals, bool trimmed)
{
    // For 2.5396825396825 and six decimals the product is 2539682.5396825; adding 0.5 and cutting
    // off gives 2539683, hence "2.539683".
    double const product = value * std::pow(10.0, decimals);
    std::string text;
    // The bound lies just under 2^53, up to which a double holds every whole number. Written as a
    // negated "less than", the test also sends NaN to printf instead of into the integer cast.
    if (!(std::fabs(product) < 9e15)) {
        // The largest double has 309 digits before the point, so there is room for sign, point,
        // decimals and terminator.
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
        text = digits;
    } else {
        // The cast cuts toward zero, so the half is added away from zero on either side.
        long long const rounded = static_cast<long long>(product < 0.0 ? product - 0.5 : product + 0.5);
        std::string magnitude = std::to_string(rounded < 0 ? -rounded : rounded);
        // Zeros in front guarantee a digit before the point: 0.00001 at six decimals is "10",
        // padded to "0000010", then "0.000010", and trimmed to "0.00001".
        if (magnitude.size() < std::size_t(decimals) + 1)
            magnitude.insert(0, std::size_t(decimals) + 1 - magnitude.size(), '0');
        if (decimals > 0)
            magnitude.insert(magnitude.size() - std::size_t(decimals), 1, '.');
        // The sign comes from the rounded number, not from the value, which is what rules out
        // "-0".
        text = (rounded < 0 ? "-" : "") + magnitude;
    }
    // Without a point the zeros are significant, as in "100", and must stay. With one, the loop
    // stops there at the latest.
    if (trimmed && text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}
} // namespace

// Every decimal count, trimmed or not, on a million values: random ones over every magnitude
// and both signs, exact and near halves of the last decimal, whole numbers, zeros, and values
// about the largest a double rounds exactly. Where the last decimal is far from a half, printf
// (correctly rounded) agrees as well.
TEST(DXFStreamNumbers, NumberTextsAreTheValuesRoundedHalfAwayFromZero)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(20261228);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-9, 13);
    // At six decimals 8999999999.999999 and 9000000000.5 fall on either side of the reference's
    // 9e15 bound.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 1e-7, -1e-7, 4.9999999e-7, 5e-7, -5e-7,
                                  0.9999995, -0.9999995, 1234567.8901234, 8999999999.999999, 9000000000.5,
                                  1e17, -1e17, 1e300, -1e300, 5e-324, 10000.0, -10000.0, 99999.99987654};
    for (int i = 0; i < 150000; ++i)
        values.push_back(unit(random) * std::pow(10.0, exponent(random)));
    for (long long k = -200000; k < 200000; k += 7)
        values.push_back((double(k) + 0.5) / 1e6);     // halves of the sixth decimal
    for (long long k = -3000; k < 3000; ++k) {
        values.push_back(double(k) / 8.0);             // exact binary fractions
        // For k = 0 this is the double just above 0.00005, which must round up at four decimals.
        values.push_back(std::nextafter(double(k) / 2e4 + 0.5e-4, 1.0)); // beside halves of the 4th
    }
    char digits[DXFStream::kNumberRoom];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        for (bool trimmed : {true, false}) {
            int printfChecked = 0;
            for (double value : values) {
                // The length is taken from the return value, so the test does not rely on a
                // terminator in the reused buffer.
                std::string const text(digits, std::size_t(DXFStream::numberText(digits, value, decimals, trimmed)));
                ASSERT_EQ(expectedNumberText(value, decimals, trimmed), text)
                    << std::hexfloat << value << " with " << decimals << " decimals" << (trimmed ? ", trimmed" : "");
                // printf is consulted only when the scaled fraction is more than 0.001 from a
                // half, since nearer to it the rounding of the multiplication could decide. Values
                // up to one unit of the last decimal are left out too: printf writes -4e-7 at six
                // decimals as "-0.000000", with a sign numberText must not give.
                double const product = std::fabs(value) * std::pow(10.0, decimals);
                if (product < 1e15 && std::fabs(product - std::floor(product) - 0.5) > 1e-3 &&
                    std::fabs(value) > std::pow(10.0, -decimals)) {
                    char printed[400];
                    std::snprintf(printed, sizeof printed, "%.*f", decimals, value);
                    std::string expected = printed;
                    if (trimmed && expected.find('.') != std::string::npos) {
                        while (expected.back() == '0')
                            expected.pop_back();
                        if (expected.back() == '.')
                            expected.pop_back();
                    }
                    ASSERT_EQ(expected, text) << std::hexfloat << value << " with " << decimals << " decimals";
                    ++printfChecked;
                }
            }
            // Keeps the comparison from passing emptily should the conditions above come to
            // exclude nearly every value.
            EXPECT_GT(printfChecked, 30000);
        }
    }
}
