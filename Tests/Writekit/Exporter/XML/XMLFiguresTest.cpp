// The figure and shape builders of the manager XML document and the punch-hole symbols.
#include "XmlTree.h"

#include <Exporter/XML/XMLFigures.h>

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/PointFeature.h>

#include <QBuffer>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace QorSystem;
using namespace QorSystem::ManagerXml;

namespace {

// Handed to the builders throughout these tests; the colour attribute is expected to come back as
// "#ff0000", two hex digits per channel in lower case.
const QColor kRed(255, 0, 0);

// What the builder writes, inside a root element, read back.
XmlNode written(std::function<void(QXmlStreamWriter&)> const& build)
{
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&device);
    // A builder may write several sibling figures or none at all, while XML allows a single top
    // element. The wrapper keeps the text well formed in both cases.
    xml.writeStartElement(QStringLiteral("root"));
    build(xml);
    xml.writeEndElement();
    QString error;
    XmlNode root = parseXml(device.data(), &error);
    // EXPECT is used because gtest's fatal ASSERT can't be used in a function that returns a
    // value. A broken document is recorded as a failure and whatever was read up to the error is
    // still returned.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return root;
}

// The points of a figure: its start, then each step's end.
std::vector<std::pair<double, double>> pointsOf(XmlNode const& figure)
{
    std::vector<std::pair<double, double>> points;
    // The last two numbers are taken because a curve's text carries its control point first:
    // "2,3.5,2,-1" gives the end (2, -1), and a line's "1,1" gives (1, 1). The text must hold at
    // least two comma-separated fields.
    auto add = [&points](QString const& text) {
        QStringList const xy = text.split(QLatin1Char(','));
        points.emplace_back(xy[xy.size() - 2].toDouble(), xy[xy.size() - 1].toDouble());
    };
    // A figure built from no points has no start attribute, and splitting its empty text would
    // leave too few fields to index.
    if (figure.has(QStringLiteral("start")))
        add(figure.attribute(QStringLiteral("start")));
    for (XmlNode const& shape : figure.all(QStringLiteral("shape")))
        add(shape.attribute(QStringLiteral("coordination")));
    return points;
}

std::vector<XmlNode> punch(PunchFeature const& feature, GeoPoint2D const& centre = GeoPoint2D(10, 20))
{
    // all() copies the nodes, so the returned figures outlive the temporary root. A feature that
    // draws nothing gives an empty vector, which callers must rule out before they take the first
    // figure.
    return written([&](QXmlStreamWriter& xml) { exportPunchHoleImpl(xml, centre, feature, kRed); })
        .all(QStringLiteral("figure"));
}

// Sets a single value and leaves the others as constructed, so what is drawn comes from that value
// alone. The index counts from 0, while the failure messages below print index + 1.
PunchFeature featureWith(int index, float value, double rotation = 0.0)
{
    PunchFeature feature;
    feature.setValue(index, value);
    feature.setRotation(rotation);
    return feature;
}

TEST(ManagerXmlFormats, RealsTakeSixSignificantDigitsInTheShorterNotation)
{
    // The expected texts follow printf's %g rule: exponent form starts below 1e-4 or once the
    // exponent reaches the six-digit precision. So 0.0001 stays plain and 0.00001 becomes 1e-05,
    // while 1234567 has exponent 6 and is rounded to 1.23457e+06. Trailing zeros are dropped, as
    // in -3.
    struct Case
    {
        double value;
        char const* text;
    } const cases[] = {{12.5, "12.5"}, {0.0001, "0.0001"}, {0.00001, "1e-05"}, {1234567.0, "1.23457e+06"},
                       {-3.0, "-3"},   {0.0, "0"}};
    for (Case const& c : cases)
        EXPECT_EQ(real(c.value), QLatin1String(c.text)) << c.text;
    GeoPoint2D const point(1.5, -0.25);
    EXPECT_EQ(toString(&point), QStringLiteral("1.5,-0.25"));
    // The cast gives the null pointer the point's type, so the point overload is chosen. The
    // result expected is an empty string, not a dereference.
    EXPECT_EQ(toString(static_cast<GeoPoint2D const*>(nullptr)), QString());
}

TEST(ManagerXmlFormats, LineTypesAreNamedAsTheFileKnowsThemAndOthersHaveNoName)
{
    // A name's position is the numeric value of its enumerator, so inserting or reordering
    // enumerators shows up here as a mismatch. The question marks are part of the expected text
    // and are compared literally.
    char const* const names[] = {"solid",   "line_arrow",       "line_arrow_line", "line_arrow_center",
                                 "line_arrow_triangle", "dashed", "double_dashed???", "dashed_paire???",
                                 "zigzag",  "sinus",            "line_arrow_wave", "line_arrow_wave_up"};
    for (int value = 0; value < 12; ++value)
        EXPECT_EQ(toString(static_cast<e_Type_Trait>(value)), QLatin1String(names[value])) << value;
    // 12 and -1 lie just outside the named range 0 to 11, one on each side, and both must give an
    // empty string.
    EXPECT_EQ(toString(static_cast<e_Type_Trait>(12)), QString());
    EXPECT_EQ(toString(static_cast<e_Type_Trait>(-1)), QString());
}

TEST(ManagerXmlFigures, FigureStartsAtItsFirstPointAndStepsThroughTheOthers)
{
    XmlNode const root = written([](QXmlStreamWriter& xml) {
        // Three lengths of input are written in turn. No points still gives a figure element, but
        // a bare one; one point gives a start and no steps; three points give a start and two
        // steps, since n points need n - 1 shapes.
        exportFigure(xml, {}, e_Solid, kRed, true);
        GeoPoint2D const only(1, 2);
        exportFigure(xml, {&only}, e_Solid, kRed, true);
        constructFigureFromPoints(xml, {GeoPoint2D(0, 0), GeoPoint2D(1, 0), GeoPoint2D(1, 1)}, e_Dashed, kRed, true);
    });
    std::vector<XmlNode> const figures = root.all(QStringLiteral("figure"));
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_FALSE(figures[0].has(QStringLiteral("start")));
    EXPECT_TRUE(figures[0].children.empty());
    EXPECT_EQ(figures[1].attribute(QStringLiteral("start")), QStringLiteral("1,2"));
    EXPECT_TRUE(figures[1].children.empty());
    ASSERT_EQ(figures[2].count(QStringLiteral("shape")), 2);
    // The second step runs from (1, 0) to (1, 1) but states just its end, since its beginning is
    // where the step before it stopped.
    XmlNode const step = figures[2].children[1];
    EXPECT_EQ(step.attribute(QStringLiteral("type")), QStringLiteral("line"));
    EXPECT_EQ(step.attribute(QStringLiteral("line_type")), QStringLiteral("dashed"));
    EXPECT_EQ(step.attribute(QStringLiteral("color")), QStringLiteral("#ff0000"));
    EXPECT_EQ(step.attribute(QStringLiteral("coordination")), QStringLiteral("1,1"));
}

TEST(ManagerXmlFigures, DatabaseLineStepsToItsEndAtTheSizeInItsStyle)
{
    CDbPointQOR a(0, 0), b(4, 0);
    // Grading holds an offset from the base position per size. At index 0, a is (0, 0) + (-1, 0) =
    // (-1, 0) and b is (4, 0) + (-2, -1) = (2, -1), which are the ends expected below.
    a.setGrading({GeoPoint2D(-1, 0), GeoPoint2D(0, 0)});
    b.setGrading({GeoPoint2D(-2, -1), GeoPoint2D(0, 0)});
    LineObject straight(&a, &b);
    straight.setLineStyle(e_Zigzag);
    CurveObject curve(&a, GeoPoint2D(2, 3), &b);
    // The control point is graded in the same way: (2, 3) + (0, 0.5) = (2, 3.5). It comes before
    // the end point in the curve's coordination.
    curve.setControlGrading({GeoPoint2D(0, 0.5)});
    LineObject curved(&a, &b, LineObject::InternalLine, &curve);
    NumberBreakIndex small;
    // Selects the first grading entry; the second one is all zeros and would give the base
    // positions instead.
    small.index = t_0_Based(0);
    XmlNode const root = written([&](QXmlStreamWriter& xml) {
        exportFigureLine(xml, straight, false, small, kRed);
        exportFigureLine(xml, straight, true, small, kRed);
        exportFigureLine(xml, curved, false, small, kRed);
    });
    std::vector<XmlNode> const shapes = root.all(QStringLiteral("shape"));
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].attribute(QStringLiteral("coordination")), QStringLiteral("2,-1"));
    EXPECT_EQ(shapes[0].attribute(QStringLiteral("line_type")), QStringLiteral("zigzag"));
    EXPECT_EQ(shapes[1].attribute(QStringLiteral("coordination")), QStringLiteral("-1,0")) << "reversed ends at end 0";
    EXPECT_EQ(shapes[2].attribute(QStringLiteral("type")), QStringLiteral("curve"));
    EXPECT_EQ(shapes[2].attribute(QStringLiteral("coordination")), QStringLiteral("2,3.5,2,-1"));
    // No style was set on this line, so the default one is written as solid.
    EXPECT_EQ(shapes[2].attribute(QStringLiteral("line_type")), QStringLiteral("solid"));
}

TEST(ManagerXmlPunchHoles, ValuesAtOrBelowTheThresholdDrawNothing)
{
    PunchFeature zero;
    EXPECT_TRUE(punch(zero).empty());
    PunchFeature tiny;
    // Even indices get a tiny negative value and odd ones a tiny positive value, so neither sign
    // may draw. They are set together, so one symbol with a lower threshold would be enough to
    // fail the test.
    for (int i = 0; i < PunchFeature::kValueCount; ++i)
        tiny.setValue(i, i % 2 ? 0.00001f : -0.00001f);
    EXPECT_TRUE(punch(tiny).empty());
}

TEST(ManagerXmlPunchHoles, LeftArmAloneTakesATickOfATenthOfItself)
{
    std::vector<XmlNode> const figures = punch(featureWith(0, 2.0f));
    ASSERT_EQ(figures.size(), 2u);
    // Centre to (-2, 0) to the tick's lower end, then the tick's upper half: t = 0.2.
    std::vector<std::pair<double, double>> const arm = pointsOf(figures[0]);
    // Three points are the start and two steps: out along the arm, then on to one end of the tick
    // without beginning a new figure.
    ASSERT_EQ(arm.size(), 3u);
    EXPECT_DOUBLE_EQ(arm[0].first, 10);
    EXPECT_DOUBLE_EQ(arm[1].first, 8);
    EXPECT_DOUBLE_EQ(arm[1].second, 20);
    // The tick reaches 2.0 / 10 = 0.2 to either side of the arm, so its ends lie at 20 - 0.2 and
    // 20 + 0.2. The second figure supplies the upper one.
    EXPECT_NEAR(arm[2].second, 19.8, 1e-4);
    std::vector<std::pair<double, double>> const tick = pointsOf(figures[1]);
    ASSERT_EQ(tick.size(), 2u);
    EXPECT_NEAR(tick[1].second, 20.2, 1e-4);
}

TEST(ManagerXmlPunchHoles, RotationTurnsTheOffsetsAboutAnUnturnedCentre)
{
    std::vector<XmlNode> const figures = punch(featureWith(1, 3.0f, 90.0));
    ASSERT_EQ(figures.size(), 2u);
    std::vector<std::pair<double, double>> const arm = pointsOf(figures[0]);
    // The start must stay at the centre. If the rotation were applied after adding the centre, the
    // arm's end (13, 20) would land at (-20, 13) instead of (10, 23).
    EXPECT_DOUBLE_EQ(arm[0].first, 10);
    EXPECT_DOUBLE_EQ(arm[0].second, 20);
    // (3, 0) turned a quarter: (0, 3).
    EXPECT_NEAR(arm[1].first, 10, 1e-4);
    EXPECT_NEAR(arm[1].second, 23, 1e-4);
}

TEST(ManagerXmlPunchHoles, EachSymbolDrawsItsFiguresAndClosedPolygonsComeBack)
{
    // A row gives the value's index, the number of figures and the steps in the first figure. {0,
    // 2, 2} is a two-step figure plus a separate one, while {9, 1, 8} is a single outline of eight
    // steps, nine points with the start.
    struct Case
    {
        int index;
        int figures;
        int stepsOfFirst;
    } const cases[] = {{0, 2, 2}, {1, 2, 2}, {2, 2, 2}, {3, 2, 2}, {4, 2, 1},
                       {5, 2, 1}, {6, 1, 4}, {7, 1, 4}, {8, 1, 4}, {9, 1, 8}};
    for (Case const& c : cases) {
        std::vector<XmlNode> const figures = punch(featureWith(c.index, 1.0f));
        // Fatal, because the checks after it index the first figure.
        ASSERT_EQ(int(figures.size()), c.figures) << "value " << c.index + 1;
        EXPECT_EQ(figures[0].count(QStringLiteral("shape")), c.stepsOfFirst) << "value " << c.index + 1;
        std::vector<std::pair<double, double>> const points = pointsOf(figures[0]);
        // In this table a single figure means a closed outline. The comparison is exact, so the
        // last step has to land on the start itself and not merely near it.
        if (c.figures == 1) {
            EXPECT_EQ(points.front(), points.back()) << "value " << c.index + 1;
        }
    }
    // The square's corners at a = 0.5 about the centre.
    std::vector<std::pair<double, double>> const square = pointsOf(punch(featureWith(7, 1.0f))[0]);
    // Corners 0 and 2 are diagonal opposites: (10 - 0.5, 20 - 0.5) and (10 + 0.5, 20 + 0.5). These
    // halves are exact in binary, so pairs can be compared without a tolerance.
    EXPECT_EQ(square[0], std::make_pair(9.5, 19.5));
    EXPECT_EQ(square[2], std::make_pair(10.5, 20.5));
}

} // namespace
