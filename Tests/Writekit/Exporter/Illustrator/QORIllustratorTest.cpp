/*
 * Pins down the text the Illustrator export functions write for headers, colours, paths, text
 * blocks, notches and punch holes. The functions write to a QTextStream; Written collects the
 * output and hands it back split at the carriage returns that end its lines. Lengths go in as
 * centimetres and come out as points multiplied by a global scale, so a test that changes the
 * scale has to set it back to 1. The letter size reaches the exporter through QSettings and is
 * removed after use. The last test runs a text block through Ghostscript.
 */
#include <Exporter/Illustrator/QORIllustrator.h>

#include <TestSupport/HostRunner.h>

#include <QorConjoin/NotchInside.h>
#include <QorConjoin/PointFeature.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/AssertionError.h>
#include <QorCore/RGBColor.h>
#include <QorGeo/GeoRectangle.h>

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::QORIllustrator;

namespace {
double const kPointsPerCm = 72 / 2.5396825396825;

// Centimetres that make p points at factor 1.
double cm(double points)
{
    return points / kPointsPerCm;
}

// The stream keeps a pointer to m_text, so m_text is declared first: it is built before the stream
// and destroyed after it. Constructing a Written also resets the global scale to 1, so a test
// needing another scale must set it afterwards or use its own stream.
class Written
{
public:
    Written() : m_stream(&m_text) { QORIllustrator::setScale(1.0f); }
    QTextStream& out() { return m_stream; }
    QString text()
    {
        m_stream.flush();
        return m_text;
    }
    QStringList lines()
    {
        QString const all = text();
        EXPECT_FALSE(all.contains(QLatin1Char('\n')));
        EXPECT_TRUE(all.isEmpty() || all.endsWith(QLatin1Char('\r')));
        // A closing carriage return leaves an empty part after the split, which is dropped: "u",
        // return, "U", return gives two lines. An empty text splits into one empty part and so
        // gives no lines.
        QStringList parts = all.split(QLatin1Char('\r'));
        parts.removeLast();
        return parts;
    }

private:
    QString m_text;
    QTextStream m_stream;
};

QString joined(std::initializer_list<char const*> lines)
{
    QString text;
    for (char const* line : lines)
        text += QLatin1String(line) + QLatin1Char('\r');
    return text;
}

// The letter size is not a parameter of exportText, so it is stored as a setting for the duration
// of the call and removed again before later tests can pick it up.
QStringList textBlock(TextQOR const& text, int letterSize)
{
    QSettings().setValue(QStringLiteral("plot/text_letter_size"), letterSize);
    Written written;
    exportText(written.out(), &text);
    QSettings().remove(QStringLiteral("plot/text_letter_size"));
    return written.lines();
}
} // namespace

TEST(QORIllustrator, NumbersKeepFourDecimalsOrFourDigits)
{
    // The number of digits depends on the value: 5.123456 keeps four in total, 123.456789 keeps
    // four decimals, and its negative keeps one decimal more. Very small values switch to exponent
    // form.
    struct Case
    {
        double points;
        char const* text;
    } const cases[] = {{123.456789, "123.4568"}, {5.123456, "5.123"}, {-5.12, "-5.12"}, {0.00001, "1e-05"},
                       {0.0, "0"},           {-123.456789, "-123.45679"}};
    QORIllustrator::setScale(1.0f);
    for (Case const& c : cases)
        EXPECT_EQ(QLatin1String(c.text), toString(cm(c.points))) << c.points;
    // The scale multiplies the points: 100 at a factor of 0.5 is written as 50.
    QORIllustrator::setScale(0.5f);
    EXPECT_EQ(QStringLiteral("50"), toString(cm(100)));
    QORIllustrator::setScale(1.0f);
}

TEST(QORIllustrator, HeaderBoxIsRoundedDown)
{
    Written written;
    // The rectangle takes min x, max x, min y, max y, while the box line has the lower corner
    // first and then the upper one. Both corners are rounded down, not towards zero: -0.5 becomes
    // -1, 2.9 becomes 2 and 20.999 becomes 20.
    exportHeaderSection(written.out(), QStringLiteral("/some/dir/coat.ai"),
                        GeoRectangle(cm(-0.5), cm(10.3), cm(2.9), cm(20.999)));
    QStringList const lines = written.lines();
    ASSERT_EQ(9, lines.size());
    EXPECT_EQ(QStringLiteral("%!PS-Adobe-2.0"), lines[0]);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("%%Creator: QOR System ")));
    EXPECT_EQ(QStringLiteral("%%Title: (coat.ai)"), lines[2]);
    EXPECT_TRUE(lines[3].contains(QRegExp(QStringLiteral("^%%Creation Date: \\(\\d{4}-\\d\\d-\\d\\d\\) \\(\\d\\d:\\d\\d:\\d\\d\\)$"))));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("%%DocumentFonts: ")));
    // The label with its trailing space is 17 characters long; what follows must be a single font
    // name, since a space would separate two.
    EXPECT_FALSE(lines[4].mid(17).contains(QLatin1Char(' ')));
    EXPECT_EQ(QStringLiteral("%%DocumentProcSets: Adobe_Illustrator881"), lines[5]);
    EXPECT_EQ(QStringLiteral("%%BoundingBox: -1 2 10 20"), lines[6]);
    EXPECT_EQ(QStringLiteral("%%EndComments"), lines[7]);
    EXPECT_EQ(QStringLiteral("%%EndProlog"), lines[8]);
}

TEST(QORIllustrator, SectionsAndGraphicState)
{
    Written written;
    exportSetupSection(written.out());
    exportStandardBeginSection(written.out());
    exportDashLine(written.out());
    exportStandardEndSection(written.out());
    EXPECT_EQ(joined({"%%BeginSetup", "%%EndSetup", "0 0 0 1 k", "0 0 0 1 K", "1 i", "0 J", "0 j", "1 w", "4 M",
                      "[]0 d", "[1 1]0 d", "%%Trailer", "%%EOF"}),
              written.text());
}

TEST(QORIllustrator, ColoursAreFourCmykValuesAndTheOperator)
{
    struct Case
    {
        // Channels run to 65535. Black is what the strongest channel lacks: 1 - 30000 / 65535 =
        // 0.5422 for the grey, while red has full strength and needs only magenta and yellow.
        // White converted from QColor arrives as 65280 per channel, hence the remaining 255 /
        // 65535 = 0.003891.
        RGBColor color;
        char const* values;
    } const cases[] = {{kRGB_Noir, "0 0 0 1"},
                       {{65535, 65535, 65535}, "0 0 0 0"},
                       {classicConvert<RGBColor, QColor>(Qt::white), "0 0 0 0.003891"},
                       {{65535, 0, 0}, "0 1 1 0"},
                       {{30000, 30000, 30000}, "0 0 0 0.5422"}};
    for (Case const& c : cases) {
        Written written;
        exportRGBColor(written.out(), c.color);
        QString const values = QLatin1String(c.values);
        // The same four values are written twice, for the fill operator k and the stroke operator
        // K.
        EXPECT_EQ(QStringList({values + QStringLiteral(" k"), values + QStringLiteral(" K")}), written.lines());
    }
}

TEST(QORIllustrator, PathLines)
{
    Written written;
    moveTo(written.out(), cm(1), cm(2));
    lineTo(written.out(), cm(3.5), cm(-4));
    // Four coordinates, not six: one control point and the end point.
    curveTo(written.out(), cm(1), cm(2), cm(10), cm(20));
    exportStrokeBegin(written.out());
    exportStrokeEnd(written.out());
    exportPieceBeginEndFlag(written.out(), true);
    exportPieceBeginEndFlag(written.out(), false);
    EXPECT_EQ(joined({"1 2 m", "3.5 -4 L", "1 2 10 20 V", "S", "s", "u", "U"}), written.text());
}

TEST(QORIllustrator, TextBlocks)
{
    TextQOR one(QStringLiteral("Front"), GeoPoint2D(cm(10), cm(20)), cm(10));
    one.setAlignment(Qt::AlignLeft);
    GeoRectangle const box = one.boundingRect();
    QStringList const lines = textBlock(one, 12);
    ASSERT_EQ(6, lines.size());
    EXPECT_EQ(QStringLiteral("u"), lines[0]);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("/_")));
    // The number before z is the alignment: 0 for left here, 2 for AlignRight alone further down,
    // and 1 when AlignRight is combined with AlignVCenter.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" 12 14 0 0 z")));
    EXPECT_EQ(QStringLiteral("[1 0 0 1 ") + toString(box.minX()) + QLatin1Char(' ') + toString(box.minY()) +
                  QStringLiteral("]e"),
              lines[2]);
    EXPECT_EQ(QStringLiteral("5 (Front)t"), lines[3]);
    EXPECT_EQ(QStringLiteral("T"), lines[4]);
    EXPECT_EQ(QStringLiteral("U"), lines[5]);

    // The stored setting is not always the size written: 10 gives 1 and 36 gives 6. In the three
    // cases the second number is 1.2 times the first, rounded down: 14.4 to 14, 1.2 to 1, 7.2 to
    // 7.
    EXPECT_TRUE(textBlock(one, 10)[1].endsWith(QStringLiteral(" 1 1 0 0 z")));
    EXPECT_TRUE(textBlock(one, 36)[1].endsWith(QStringLiteral(" 6 7 0 0 z")));

    TextQOR three(QStringLiteral("a\n\nlast\n"), GeoPoint2D(cm(10), cm(20)), cm(10));
    three.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GeoRectangle const tall = three.boundingRect();
    QStringList const many = textBlock(three, 12);
    ASSERT_EQ(9, many.size());
    EXPECT_TRUE(many[1].endsWith(QStringLiteral(" 1 z")));
    // The first line sits a third of the height below the top. The divisor is 3 although four
    // strings follow, the last being the empty one after the final line feed.
    double const y = tall.maxY() - (tall.maxY() - tall.minY()) / 3;
    EXPECT_EQ(QStringLiteral("[1 0 0 1 ") + toString(tall.center().x()) + QLatin1Char(' ') + toString(y) +
                  QStringLiteral("]e"),
              many[2]);
    EXPECT_EQ(QStringList({"1 (a)t", "0 ()t", "4 (last)t", "0 ()t"}), many.mid(3, 4));

    TextQOR empty(QString(), GeoPoint2D(0, 0));
    empty.setAlignment(Qt::AlignRight);
    QStringList const none = textBlock(empty, 12);
    ASSERT_EQ(6, none.size());
    EXPECT_TRUE(none[1].endsWith(QStringLiteral(" 2 z")));
    EXPECT_EQ(QStringLiteral("0 ()t"), none[3]);
}

TEST(QORIllustrator, TextParenthesesAndBackslashesAreEscapedAndCounted)
{
    TextQOR text(QStringLiteral("Front) (x\\"), GeoPoint2D(0, 0));
    QStringList const lines = textBlock(text, 12);
    ASSERT_EQ(6, lines.size());
    // The count is that of the unescaped text: ten characters, although three added backslashes
    // make the written string thirteen long.
    EXPECT_EQ(QStringLiteral("10 (Front\\) \\(x\\\\)t"), lines[3]);
}

TEST(QORIllustrator, NullTextOrPunchHoleWritesNothing)
{
    Written written;
    EXPECT_THROW(exportText(written.out(), nullptr), AssertionError);
    EXPECT_THROW(exportPunchHole(written.out(), 0, 0, nullptr), AssertionError);
    // Both calls share one stream, so this shows that the null check comes before the opening "u"
    // in each of them.
    EXPECT_TRUE(written.text().isEmpty());
}

TEST(QORIllustrator, MatchMarkAndNotches)
{
    Written match;
    exportMatch(match.out(), 0, 0);
    QString const a = toString(-0.25), b = toString(0.25);
    EXPECT_EQ(QStringList({"u", a + " " + a + " m", b + " " + a + " L", b + " " + b + " L", a + " " + b + " L",
                           a + " " + a + " L", "s", "0 " + a + " m", "0 " + b + " L", "S", a + " 0 m", b + " 0 L",
                           "S", "U"}),
              match.lines());
    // The other expectations go through toString themselves; this literal ties them to an absolute
    // value.
    EXPECT_EQ(QStringLiteral("7.088"), b);

    // Pointing up (0, 1) from (1, 2), length 0.5.
    QString const x = toString(1), y = toString(2), ey = toString(2.5), l = toString(1.15), r = toString(0.85);
    Written simple;
    exportSimpleNotch(simple.out(), 0.5, 1, 2, 0, 1);
    // A stem from (1, 2) to (1, 2.5), then a bar across its end reaching 0.15 to both sides, from
    // 1.15 to 0.85.
    EXPECT_EQ(QStringList({"u", x + " " + y + " m", x + " " + ey + " L", "S", l + " " + ey + " m",
                           r + " " + ey + " L", "S", "U"}),
              simple.lines());

    Written twin;
    exportDoubleNotch(twin.out(), 0.5, 1, 2, 0, 1);
    QStringList const twinLines = twin.lines();
    // Two simple notches of six lines each inside one group, shifted 0.5 to either side. The
    // second starts at index 7, and its bar ends at 0.5 - 0.15 = 0.35.
    ASSERT_EQ(14, twinLines.size());
    EXPECT_EQ(toString(1.5) + " " + y + " m", twinLines[1]);
    EXPECT_EQ(toString(1.5) + " " + ey + " L", twinLines[2]);
    EXPECT_EQ(toString(0.5) + " " + y + " m", twinLines[7]);
    EXPECT_EQ(toString(0.35) + " " + ey + " L", twinLines[11]);

    Written vee;
    exportVNotch(vee.out(), 0.5, 1, 2, 0, 1);
    EXPECT_EQ(QStringList({"u", toString(1.25) + " " + y + " m", x + " " + ey + " L",
                           toString(0.75) + " " + y + " L", "S", "U"}),
              vee.lines());
}

TEST(QORIllustrator, UserNotchesDrawTheirShapeAlongTheirDirection)
{
    // A T drawn along the notch: a stem of 0.6 and a bar of 0.4 across its end. Pointing up
    // (0, 2) from (1, 2), "across" is -x: the stem ends at (1, 2.6), the bar runs (1.2, 2.6) to (0.8, 2.6).
    NotchInside tee;
    tee.addStroke(GeoPoint2D(0, 0), GeoPoint2D(0.6, 0));
    tee.addStroke(GeoPoint2D(0.6, -0.2), GeoPoint2D(0.6, 0.2));
    Written drawn;
    // The direction has length 2, yet the stem ends at 2.6 and not 3.2, so it is normalised first.
    // A shape point (a, b) lands on (1 - b, 2 + a). The 9.0 leaves no trace in the output.
    exportUserNotch(drawn.out(), 1, 2, 0, 2, 9.0, tee);
    QString const x = toString(1), y = toString(2), top = toString(2.6);
    EXPECT_EQ(QStringList({"u", x + " " + y + " m", x + " " + top + " L", "S", toString(1.2) + " " + top + " m",
                           toString(0.8) + " " + top + " L", "S", "U"}),
              drawn.lines());

    // Without a drawn shape: one stroke of the depth along (3, 4) / 5.
    NotchInside plain;
    plain.setDepth(0.7);
    Written straight;
    exportUserNotch(straight.out(), 1, 2, 3, 4, 0.0, plain);
    // 0.7 × 3 / 5 = 0.42 and 0.7 × 4 / 5 = 0.56 are added to (1, 2).
    EXPECT_EQ(QStringList({"u", x + " " + y + " m", toString(1.42) + " " + toString(2.56) + " L", "S", "U"}),
              straight.lines());
}

TEST(QORIllustrator, PunchHoleShapes)
{
    PunchFeature none;
    Written empty;
    exportPunchHole(empty.out(), 1, 1, &none);
    EXPECT_EQ(QStringList({"u", "U"}), empty.lines());

    struct Case
    {
        int index;
        int lines; // between u and U
        char const* first;
    } const cases[] = {{0, 6, "-1 0 m"}, {1, 6, "1 0 m"},   {2, 6, "0 -1 m"},   {3, 6, "0 1 m"},
                       {4, 6, "-0.5 0 m"}, {5, 6, "-0.5 -0.5 m"}, {6, 6, "-0.5 0.1667 m"}, {7, 6, "-0.5 0.5 m"},
                       {8, 6, "-0.5 0 m"}, {9, 10, "-0.5 -0.2 m"}};
    // This factor cancels the conversion to points, so the expected texts read directly in
    // centimetres. The streams below are plain ones because constructing a Written would reset the
    // scale.
    QORIllustrator::setScale(static_cast<float>(1 / kPointsPerCm));
    for (Case const& c : cases) {
        PunchFeature feature;
        // One value at a time, so the first point and the line count belong to that index alone.
        feature.setValue(c.index, 1.0f);
        QString text;
        QTextStream out(&text);
        exportPunchHole(out, 0, 0, &feature);
        out.flush();
        QStringList lines = text.split(QLatin1Char('\r'));
        lines.removeLast();
        ASSERT_EQ(c.lines + 2, lines.size()) << c.index;
        EXPECT_EQ(QLatin1String(c.first), lines[1]) << c.index;
    }
    // A left arm of 1 with a right arm of 1: the tick is 0.1 × 2 high on each side.
    PunchFeature arms;
    arms.setValue(0, 1.0f);
    arms.setValue(1, 1.0f);
    QString text;
    QTextStream out(&text);
    exportPunchHole(out, 0, 0, &arms);
    out.flush();
    EXPECT_TRUE(text.contains(QStringLiteral("\r-1 -0.2 m\r-1 0.2 L\rS\r"))) << text.toStdString();
    QORIllustrator::setScale(1.0f);
}

TEST(QORIllustrator, TextsWithParenthesesRenderInGhostscript)
{
    QTemporaryDir dir;
    TextQOR text(QStringLiteral("Front) show (x\\"), GeoPoint2D(1, 1));
    QString body = textBlock(text, 12).join(QLatin1Char('\n'));
    QString const prolog = QStringLiteral("%!PS\n/u {} def /U {} def /e {pop} def /z {pop pop pop pop pop} def\n"
                                          "/t {pop pop} def /T {} def\n");
    QFile file(dir.filePath(QStringLiteral("text.ps")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A leftover operand prints "stack" and quits normally, so it is the check for empty output,
    // not the exit code, that catches it.
    file.write((prolog + body + QStringLiteral("\ncount 0 ne {(stack) print quit} if\nshowpage\n")).toLatin1());
    file.close();
    Testing::ToolRun const gs = Testing::runTool(QStringLiteral("gs"),
        {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
         QStringLiteral("-sDEVICE=nullpage"), file.fileName()});
    QString const output = QString::fromLatin1(gs.out + gs.err);
    EXPECT_EQ(0, gs.exitCode) << output.toStdString();
    EXPECT_TRUE(output.isEmpty()) << output.toStdString();
}
