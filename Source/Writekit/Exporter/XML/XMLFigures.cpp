/*
 * Turns points, lines and punch features into the figure and shape elements of the XML document.
 * Small converters supply the attribute text, exportShapeLine writes a single step, and
 * exportFigure, called directly or through the two constructFigure variants, opens a figure and
 * strings such steps together. Positions are graded before anything is written: exportFigureLine
 * works out a line's end and control point at the wanted size and hands on finished coordinates.
 * Punch symbols are built from the same figures by a helper that turns their offsets first. A
 * caller that leaves a figure open must end the element itself, or whatever follows nests inside
 * it.
 */
#include "XMLFigures.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/PointFeature.h>

#include <QXmlStreamWriter>

#include <cmath>

namespace QorSystem {
namespace ManagerXml {

namespace {
// Indexed by the numeric value of e_Type_Trait, so the order is bound to that enum: moving an
// entry changes the name written for existing lines.
char const* const kLineTypes[] = {"solid",           "line_arrow", "line_arrow_line",  "line_arrow_center",
                                  "line_arrow_triangle", "dashed", "double_dashed???", "dashed_paire???",
                                  "zigzag",          "sinus",      "line_arrow_wave",  "line_arrow_wave_up"};
const int kLineTypeCount = sizeof(kLineTypes) / sizeof(kLineTypes[0]);

// A punch value draws only above this magnitude.
const double kPunchThreshold = 0.00001;

// Draws one punch symbol: offsets turn with the feature, the centre does not.
class PunchSymbol
{
public:
    PunchSymbol(QXmlStreamWriter& xml, GeoPoint2D const& centre, PunchFeature const& feature, QColor const& color)
        : m_xml(xml), m_centre(centre), m_feature(feature), m_color(color)
    {
    }

    GeoPoint2D at(double dx, double dy) const
    {
        // The rotation overwrites dx and dy in place, which is harmless because both are by-value
        // parameters. It is given no centre, so the centre is added to the turned offset
        // afterwards.
        PunchFeature::rotationPunchHole(m_feature, &dx, &dy);
        return GeoPoint2D(m_centre.x() + dx, m_centre.y() + dy);
    }

    // From the centre along an arm to its end, on to one end of its tick; then the other half
    // of the tick.
    void arm(GeoPoint2D const& end, GeoPoint2D const& tickA, GeoPoint2D const& tickB)
    {
        // Left open so that the step to tickA joins the same polyline; the explicit end element
        // closes it before the second figure starts. With the centre at the origin, no rotation,
        // s[0] = 1 and t = 0.1, the figures run (0,0), (-1,0), (-1,-0.1) and then (-1,0),
        // (-1,0.1).
        constructFigure(m_xml, m_centre, end, e_Solid, m_color, false);
        exportShapeLine(m_xml, e_Solid, m_color, &tickA, nullptr);
        m_xml.writeEndElement();
        constructFigure(m_xml, end, tickB, e_Solid, m_color, true);
    }

    void segment(GeoPoint2D const& a, GeoPoint2D const& b) { constructFigure(m_xml, a, b, e_Solid, m_color, true); }

    // A closed polygon: its first point again at the end.
    void polygon(std::vector<GeoPoint2D> points)
    {
        // The vector is a private copy, so the closing point does not reach the caller. It must
        // not be empty, since front() needs an element. Four corners give a start and four steps.
        points.push_back(points.front());
        constructFigureFromPoints(m_xml, points, e_Solid, m_color, true);
    }

private:
    QXmlStreamWriter& m_xml;
    GeoPoint2D m_centre;
    // Held by reference, so the feature has to outlive the symbol.
    PunchFeature const& m_feature;
    QColor m_color;
};

bool draws(double value)
{
    // Compares magnitudes, so a negative value draws too, with the signs of its offsets flipped.
    return std::fabs(value) > kPunchThreshold;
}
} // namespace

QString real(double value)
{
    // Format 'g' switches to exponents for large and very small magnitudes: 12.3456789 becomes
    // 12.3457, but 1234567 becomes 1.23457e+06. QString::number ignores the user's locale, so the
    // decimal sign stays a point and the comma is free to separate coordinates.
    return QString::number(value, 'g', 6);
}

QString integer(long value)
{
    return QString::number(value);
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

QString toString(e_Type_Trait type)
{
    int const value = static_cast<int>(type);
    return value >= 0 && value < kLineTypeCount ? QLatin1String(kLineTypes[value]) : QString();
}

QString toString(GeoPoint2D const* point)
{
    return point ? real(point->x()) + QLatin1Char(',') + real(point->y()) : QString();
}

void exportShapeLine(QXmlStreamWriter& xml, e_Type_Trait type, QColor const& color, GeoPoint2D const* end,
                     GeoPoint2D const* control)
{
    xml.writeStartElement(QStringLiteral("shape"));
    xml.writeAttribute(QStringLiteral("type"), control ? QStringLiteral("curve") : QStringLiteral("line"));
    xml.writeAttribute(QStringLiteral("line_type"), toString(type));
    // QColor::name() gives #rrggbb, so an alpha value is not carried into the document.
    xml.writeAttribute(QStringLiteral("color"), color.name());
    // A curve lists its control point before its end: control (1,2) and end (3,4) give "1,2,3,4".
    // The starting point is not written, because a step begins where the one before it ended.
    xml.writeAttribute(QStringLiteral("coordination"),
                       control ? toString(control) + QLatin1Char(',') + toString(end) : toString(end));
    xml.writeEndElement();
}

void exportFigure(QXmlStreamWriter& xml, std::vector<GeoPoint2D const*> const& points, e_Type_Trait type,
                  QColor const& color, bool close)
{
    xml.writeStartElement(QStringLiteral("figure"));
    if (!points.empty()) {
        xml.writeAttribute(QStringLiteral("start"), toString(points.front()));
        // The first point is already the start, so steps begin at index 1. A single point gives a
        // figure without steps.
        for (size_t i = 1; i < points.size(); ++i)
            exportShapeLine(xml, type, color, points[i], nullptr);
    }
    if (close)
        xml.writeEndElement();
}

void constructFigure(QXmlStreamWriter& xml, GeoPoint2D const& first, GeoPoint2D const& second, e_Type_Trait type,
                     QColor const& color, bool close)
{
    exportFigure(xml, {&first, &second}, type, color, close);
}

void constructFigureFromPoints(QXmlStreamWriter& xml, std::vector<GeoPoint2D> const& points, e_Type_Trait type,
                               QColor const& color, bool close)
{
    std::vector<GeoPoint2D const*> addresses;
    addresses.reserve(points.size());
    // The loop variable must stay a reference: with a copy, the stored addresses would point at
    // the loop variable instead of the caller's points.
    for (GeoPoint2D const& point : points)
        addresses.push_back(&point);
    exportFigure(xml, addresses, type, color, close);
}

GeoPoint2D graded(CDbPointQOR const& point, NumberBreakIndex const& size)
{
    GeoPoint2D position(0.0, 0.0);
    point.transferGradationInAbsoluteSpeed(size, &position);
    return position;
}

GeoPoint2D gradedControl(LineObject const& line, NumberBreakIndex const& size)
{
    CurveObject const* curve = line.getCurve();
    std::vector<GeoPoint2D> const& deltas = curve->controlGrading();
    GeoPoint2D position = curve->baseControl();
    // A size without a valid index, or past the stored deltas, keeps the base control point. The
    // validity test comes first so that the index is not used before it is known to be good.
    if (size.index.ValidIndex() && size_t(size.index.value) < deltas.size())
        position = position + deltas[size.index.value];
    return position;
}

void exportFigureLine(QXmlStreamWriter& xml, LineObject const& line, bool reversed, NumberBreakIndex const& size,
                      QColor const& color)
{
    // Only the end point depends on the direction. The curve has a single control point, which
    // serves both ways.
    GeoPoint2D const end = graded(*(reversed ? line.getV1() : line.getV2()), size);
    if (line.getCurve()) {
        GeoPoint2D const control = gradedControl(line, size);
        exportShapeLine(xml, line.lineStyle(), color, &end, &control);
    } else {
        exportShapeLine(xml, line.lineStyle(), color, &end, nullptr);
    }
}

void exportPunchHoleImpl(QXmlStreamWriter& xml, GeoPoint2D const& centre, PunchFeature const& feature,
                         QColor const& color)
{
    PunchSymbol symbol(xml, centre, feature, color);
    double s[PunchFeature::kValueCount];
    for (int i = 0; i < PunchFeature::kValueCount; ++i)
        s[i] = feature.value(i);
    // Tick half-lengths: a tenth of the two opposite arms together.
    double const t = (s[0] + s[1]) / 2.5396825396825 * 0.5079365079365 * 0.5;
    // The two constants stand in the ratio 5 to 1, so with the final half the factor is 0.1: arms
    // of 1 and 1.5 give a tick reaching 0.25 to either side. Opposite arms share one tick size
    // even when their lengths differ.
    double const u = (s[2] + s[3]) / 2.5396825396825 * 0.5079365079365 * 0.5;
    if (draws(s[0]))
        symbol.arm(symbol.at(-s[0], 0), symbol.at(-s[0], -t), symbol.at(-s[0], t));
    if (draws(s[1]))
        symbol.arm(symbol.at(s[1], 0), symbol.at(s[1], -t), symbol.at(s[1], t));
    if (draws(s[2]))
        symbol.arm(symbol.at(0, s[2]), symbol.at(-u, s[2]), symbol.at(u, s[2]));
    if (draws(s[3]))
        symbol.arm(symbol.at(0, -s[3]), symbol.at(-u, -s[3]), symbol.at(u, -s[3]));
    if (draws(s[4])) {
        double const r = s[4] / 2;
        symbol.segment(symbol.at(-r, 0), symbol.at(r, 0));
        symbol.segment(symbol.at(0, -r), symbol.at(0, r));
    }
    if (draws(s[5])) {
        double const r = s[5] / 2;
        symbol.segment(symbol.at(-r, -r), symbol.at(r, r));
        symbol.segment(symbol.at(-r, r), symbol.at(r, -r));
    }
    if (draws(s[6])) {
        // The corner order makes the outline cross itself at the centre, giving two triangles that
        // meet there. For s[6] = 3 the corners lie at 1.5 across and 0.5 up or down.
        double const w = s[6] / 2, h = s[6] / 6;
        symbol.polygon({symbol.at(-w, -h), symbol.at(w, h), symbol.at(w, -h), symbol.at(-w, h)});
    }
    if (draws(s[7])) {
        double const a = s[7] / 2;
        symbol.polygon({symbol.at(-a, -a), symbol.at(-a, a), symbol.at(a, a), symbol.at(a, -a)});
    }
    if (draws(s[8])) {
        // Here the value is the full diagonal, whereas for the square above it is the full side.
        double const d = s[8] / 2;
        symbol.polygon({symbol.at(-d, 0), symbol.at(0, d), symbol.at(d, 0), symbol.at(0, -d)});
    }
    if (draws(s[9])) {
        // Eight corners, a square with its corners cut off: for s[9] = 1 they lie at (±0.5, ±0.2)
        // and (±0.2, ±0.5).
        double const h = s[9] / 2, q = s[9] / 5;
        symbol.polygon({symbol.at(-h, -q), symbol.at(-h, q), symbol.at(-q, h), symbol.at(q, h), symbol.at(h, q),
                        symbol.at(h, -q), symbol.at(q, -h), symbol.at(-q, -h)});
    }
}

} // namespace ManagerXml
} // namespace QorSystem
