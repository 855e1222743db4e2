#include <DXFWriter.h>

#include <QorCore/PubClass.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoPoint2D.h>

#include <gtest/gtest.h>

using namespace QorSystem;

namespace {

class DXFWriterTest : public testing::Test
{
protected:
    DXFWriterTest() : m_stream(&m_text, QIODevice::WriteOnly), m_writer(m_stream, m_options, nullptr)
    {
        m_stream.setRealNumberPrecision(4);
    }

    QString written()
    {
        m_stream.flush();
        return m_text;
    }

    QString m_text;
    DXFStream m_stream;
    DXFOptions m_options;
    DXFWriter m_writer;
};

} // namespace

TEST_F(DXFWriterTest, LineAndPointCoordinatesAreDividedByTheFactorTextCoordinatesAreNot)
{
    m_options.unit = DXFOptions::Inch;
    GeoPoint2D const a(kInchInCm, 0.0);
    GeoPoint2D const b(0.0, -2.0 * kInchInCm);
    m_writer.writeLine(11, &a, &b);
    double const z = -0.5 * kInchInCm;
    double const width = 0.5 * kInchInCm;
    double const angle = 90.0;
    m_writer.writePointEntity(4, a, &z, &width, &angle);
    m_writer.writePointEntity(2, b);
    m_writer.writeText(QStringLiteral("SIZE: 38"), 1, 1.5, 0.3);
    EXPECT_EQ(QStringLiteral("  0\nLINE\n  8\n11\n 10\n1\n 20\n0\n 11\n0\n 21\n-2\n"
                             "  0\nPOINT\n  8\n4\n 10\n1\n 20\n0\n 30\n-0.5\n 39\n0.5\n 50\n90\n"
                             "  0\nPOINT\n  8\n2\n 10\n0\n 20\n-2\n"
                             "  0\nTEXT\n  8\n1\n 10\n1.5\n 20\n0.3\n 40\n0.1\n  1\nSIZE: 38\n  7\nSTANDARD\n"),
              written());
}

TEST_F(DXFWriterTest, SizeTextJoinsNumberAndSpecialName)
{
    struct Case
    {
        int flags;
        char const* expected;
    } const cases[] = {
        {0, "38"},
        {DXFOptions::SizeNumbers | DXFOptions::Specials, "38"},
        {DXFOptions::Grading | DXFOptions::SizeNumbers, "38"},
        {DXFOptions::Grading | DXFOptions::Specials, "ML"},
        {DXFOptions::Grading | DXFOptions::SizeNumbers | DXFOptions::Specials, "38_ML"},
        {DXFOptions::Grading, ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        m_options.flags = c.flags;
        EXPECT_EQ(QString::fromLatin1(c.expected), m_writer.sizeText(38, specialSizeText(QStringLiteral("M L"))));
    }
    EXPECT_EQ(QStringLiteral("XLtall"), specialSizeText(QStringLiteral(" X,L\ttall ,")));
}

TEST(PieceNames, PolishedToSingleBlanks)
{
    EXPECT_EQ(QStringLiteral("Front Left"), polishPieceName(QStringLiteral("  Front   Left ")));
    EXPECT_EQ(QString(), polishPieceName(QStringLiteral(" \t ")));
}

TEST(PieceNames, EmptyNamesAreMadeUpAndRepeatedNamesNumberedWhateverTheirCase)
{
    UsedPieceNames used;
    bool created = false;
    bool numbered = false;
    EXPECT_EQ(QStringLiteral("Front"), DXFWriter::uniquePieceName(QStringLiteral("Front"), 0, used, created, numbered));
    EXPECT_FALSE(created || numbered);
    EXPECT_EQ(QStringLiteral("front 2"), DXFWriter::uniquePieceName(QStringLiteral("front"), 1, used, created, numbered));
    EXPECT_TRUE(numbered);
    EXPECT_FALSE(created);
    EXPECT_EQ(QStringLiteral("FRONT 3"), DXFWriter::uniquePieceName(QStringLiteral("FRONT"), 2, used, created, numbered));
    EXPECT_EQ(QStringLiteral("Piece #5"), DXFWriter::uniquePieceName(QString(), 5, used, created, numbered));
    EXPECT_TRUE(created);
}
