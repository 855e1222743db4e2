/*
 * Writes pattern pieces as XML in millimetres through one stream writer that the helpers share.
 * exportDocument checks the pieces, opens the root and hands each piece to exportPattern, which
 * writes the boundary, internal lines, darts and notches in that order. Internal geometry is
 * graded to the base size by at() or gradedControl() and stays in centimetres until it is written,
 * where kScale is applied once. Helpers that add attributes count on the element just opened still
 * being open, so the order of calls shapes the output.
 */
#include "VemXExporter.h"
#include "LineFigures.h"
#include "XMLFigures.h"
#include "../CurveSpans.h"
#include "../ExportBounds.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/LineObject.h>
#include <QorImpExp/ExporterBridge.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <QIODevice>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
// Selector passed to stylePieces(); the bounds check and the writing loop must use the same one,
// or unchecked pieces would be written.
const int kPatternPieces = 2;
// Centimetres to the file's millimetres.
const double kScale = 10.0;
// Compared with a length in centimetres, before kScale; a shorter notch direction counts as none.
const double kNotchThreshold = 1e-5;

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A null point writes nothing; exportShapeLine relies on this to leave out the control point of a
// straight line.
void exportShapePoint(QXmlStreamWriter& xml, GeoPoint2D const* p)
{
    if (!p)
        return;
    xml.writeEmptyElement(QStringLiteral("Point"));
    xml.writeAttribute(QStringLiteral("X"), number(p->x() * kScale));
    xml.writeAttribute(QStringLiteral("Y"), number(p->y() * kScale));
}

// The control point decides the type: with one the line is Type 1 and holds three points, without
// one it is Type 0 and holds two. The control sits between the ends, so the order of the points
// matters.
void exportShapeLine(QXmlStreamWriter& xml, long id, GeoPoint2D const* start, GeoPoint2D const* end,
                     GeoPoint2D const* control)
{
    xml.writeStartElement(QStringLiteral("Line"));
    xml.writeAttribute(QStringLiteral("GID"), QString::number(id));
    xml.writeAttribute(QStringLiteral("Type"), control ? QStringLiteral("1") : QStringLiteral("0"));
    exportShapePoint(xml, start);
    exportShapePoint(xml, control);
    exportShapePoint(xml, end);
    xml.writeEndElement();
}

// The identity placement every element carries.
void exportMatrix(QXmlStreamWriter& xml, double r0, double r1, double r2, double r3, double x, double y)
{
    // Attributes go to the start tag that is still open, so this must run before a child or text
    // is written to the element.
    xml.writeAttribute(QStringLiteral("R0"), number(r0));
    xml.writeAttribute(QStringLiteral("R1"), number(r1));
    xml.writeAttribute(QStringLiteral("R2"), number(r2));
    xml.writeAttribute(QStringLiteral("R3"), number(r3));
    xml.writeAttribute(QStringLiteral("X"), number(x));
    xml.writeAttribute(QStringLiteral("Y"), number(y));
}

// A missing point falls back to the origin instead of being dropped, so callers get a position for
// each point they ask for. The result is in centimetres.
GeoPoint2D at(CDbPointQOR const* point, NumberBreakIndex const& size)
{
    return point ? ManagerXml::graded(*point, size) : GeoPoint2D(0.0, 0.0);
}

// The points of a curved line in the step's direction; empty when the curve does not run
// between the line's ends.
std::vector<CDbPointQOR const*> curvePointsOf(LineStep const& step)
{
    // Callers must have made sure that the line has a curve, as exportFigureLine does.
    CurveObject const* curve = step.line->getCurve();
    std::vector<CDbPointQOR const*> points;
    // Curve points are numbered from 1, and the last number is included.
    for (short i = 1; i <= curve->pointNumber(); ++i) {
        CDbPointQOR const* point = curve->getCurvePointByIndex(i);
        // One missing point gives up the whole list, since a gap would join points that are not
        // neighbours.
        if (!point)
            return std::vector<CDbPointQOR const*>();
        points.push_back(point);
    }
    // Points P1, P2, P3 on a step walked from P3 to P1 are turned into P3, P2, P1. If the ends
    // still differ after turning, the test below returns an empty list and the caller draws the
    // line as a single curve.
    if (points.front() != step.start())
        std::reverse(points.begin(), points.end());
    if (points.front() != step.start() || points.back() != step.end())
        return std::vector<CDbPointQOR const*>();
    return points;
}

// A straight line, or a curved one as one quadratic Line per span between its points.
void exportFigureLine(QXmlStreamWriter& xml, LineStep const& step, NumberBreakIndex const& size)
{
    GeoPoint2D const start = at(step.start(), size);
    GeoPoint2D const end = at(step.end(), size);
    if (!step.line->getCurve()) {
        exportShapeLine(xml, step.start()->number(), &start, &end, nullptr);
        return;
    }
    // One control point belongs to the whole line; curveSpans() later derives the curve of each
    // span from it.
    GeoPoint2D const control = ManagerXml::gradedControl(*step.line, size);
    std::vector<CDbPointQOR const*> const points = curvePointsOf(step);
    // Without usable curve points the line becomes one quadratic from end to end, with the line's
    // own control point.
    if (points.empty()) {
        exportShapeLine(xml, step.start()->number(), &start, &end, &control);
        return;
    }
    std::vector<GeoPoint2D> positions;
    for (CDbPointQOR const* point : points)
        positions.push_back(at(point, size));
    std::vector<CurveSpan> const spans = curveSpans(positions, control);
    // Span i starts at points[i], which gives the Line its GID: points 4, 5 and 6 make two Lines,
    // named 4 and 5. positions must therefore keep the order of points.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        GeoPoint2D const quadratic = spans[i].quadraticControl();
        exportShapeLine(xml, points[i]->number(), &spans[i].start, &spans[i].end, &quadratic);
    }
}

// Leaves the element open for its content; the caller has to close it.
void startInternalShape(QXmlStreamWriter& xml, long id)
{
    xml.writeStartElement(QStringLiteral("InternalShape"));
    xml.writeAttribute(QStringLiteral("GID"), QString::number(id));
    xml.writeAttribute(QStringLiteral("Hole"), QStringLiteral("false"));
    exportMatrix(xml, 1, 0, 0, 1, 0, 0);
}

// One Line per span between neighbouring points of each contour, from the points' own
// positions; a span of a curve carries the control point of its quadratic.
void exportBoundary(QXmlStreamWriter& xml, CDbGroupObject const& group)
{
    // Lines of all the contours go into this one element, with no mark between one contour and the
    // next.
    xml.writeStartElement(QStringLiteral("BoundaryShape"));
    IteratorGabarit contours(&group);
    GabaritObject* contour = nullptr;
    while (contours.next(contour)) {
        for (OutlineStep const& step : contourOutline(*contour)) {
            // Computed for a straight step too, but passed on only for a curved one; the null
            // pointer is what makes the Line Type 0.
            GeoPoint2D const control = step.span.quadraticControl();
            exportShapeLine(xml, step.from->number(), &step.span.start, &step.span.end, step.curved ? &control : nullptr);
        }
    }
    xml.writeEndElement();
}

// Internal lines as figures. Lines have no identifier of their own: a figure is named by its
// first line's place in the chain, counted from 1 as `dump` counts them.
void exportFigures(QXmlStreamWriter& xml, CDbGroupObject const& group, NumberBreakIndex const& size)
{
    long place = 1;
    for (std::vector<LineStep> const& figure : lineFigures(group.firstLine())) {
        startInternalShape(xml, place);
        for (LineStep const& step : figure)
            exportFigureLine(xml, step, size);
        xml.writeEndElement();
        // Advances by lines, not by figures: figures of 3 and 2 lines are named 1 and 4, and the
        // next one would be 6.
        place += static_cast<long>(figure.size());
    }
}

void exportDarts(QXmlStreamWriter& xml, CDbGroupObject const& group, NumberBreakIndex const& size)
{
    for (CDbInternalDart const* dart = group.grPremiereDart(); dart; dart = dart->next()) {
        startInternalShape(xml, dart->identifier());
        // m is the midpoint of c and d after grading, and is written twice, as the middle of a-m-b
        // and of c-m-d. With c at (0, 0) and d at (4, 2) cm, m is (2, 1) and is written as X 20, Y
        // 10. The points stand directly in the shape, without Line elements.
        GeoPoint2D const a = at(dart->dartGetVector(2, 6), size), b = at(dart->dartGetVector(3, 6), size);
        GeoPoint2D const c = at(dart->dartGetVector(1, 1), size), d = at(dart->dartGetVector(1, 2), size);
        GeoPoint2D const m = (c + d) * 0.5;
        for (GeoPoint2D const* p : {&a, &m, &b, &c, &m, &d})
            exportShapePoint(xml, p);
        xml.writeEndElement();
    }
}

// Notch start and end in millimetres, like every Point.
void exportNotches(QXmlStreamWriter& xml, CDbGroupObject const& group, NumberBreakIndex const& size)
{
    IteratorGabarit contours(&group);
    GabaritObject* contour = nullptr;
    while (contours.next(contour)) {
        CDbPointQOR const* const first = contour->gabaritFirstContourVector();
        // The walk ends at a null successor or on coming back to the first point, so open, closed
        // and empty contours all finish.
        for (CDbPointQOR const* p = first; p;) {
            double const ux = p->notchDirectionX(), uy = p->notchDirectionY();
            if (std::hypot(ux, uy) > kNotchThreshold && p->isNotchOriented()) {
                GeoPoint2D const s = at(p, size);
                // The direction is an offset in centimetres, used at its stored length and not
                // graded: a start of (1, 2) with direction (0, 0.5) ends at (10, 25) mm.
                GeoPoint2D const e = s + GeoPoint2D(ux, uy);
                xml.writeEmptyElement(QStringLiteral("NotchPoint"));
                xml.writeAttribute(QStringLiteral("StartPointX"), number(s.x() * kScale));
                xml.writeAttribute(QStringLiteral("StartPointY"), number(s.y() * kScale));
                xml.writeAttribute(QStringLiteral("EndPointX"), number(e.x() * kScale));
                xml.writeAttribute(QStringLiteral("EndPointY"), number(e.y() * kScale));
            }
            p = p->nextContourVector();
            if (p == first)
                break;
        }
    }
}

void exportPattern(QXmlStreamWriter& xml, PiecePat const& piece)
{
    CDbGroupObject const& group = *piece.group();
    xml.writeStartElement(QStringLiteral("Pattern"));
    // The placement attributes written by exportMatrix land on Instance, not on Pattern, because
    // Instance is the tag still open at that point.
    xml.writeEmptyElement(QStringLiteral("Instance"));
    xml.writeAttribute(QStringLiteral("GID"), QString::number(group.identifier()));
    xml.writeAttribute(QStringLiteral("PatternName"), piece.info().name);
    exportMatrix(xml, 1, 0, 0, 1, 0, 0);
    GradationData const* grading = group.getGradingData();
    // Without a defined grading nest the Pattern holds only its Instance; even the boundary, which
    // needs no size, is left out.
    if (grading && grading->isGradationNestDefined()) {
        // Figures, darts and notches share this one index, which keeps them at the same size.
        NumberBreakIndex const base = grading->getNumberBreakIndex(grading->sampleSize().value);
        exportBoundary(xml, group);
        exportFigures(xml, group, base);
        exportDarts(xml, group, base);
        exportNotches(xml, group, base);
    }
    xml.writeEndElement();
}
} // namespace

VemXExporter::VemXExporter() {}

VemXExporter::~VemXExporter() {}

QWidget* VemXExporter::optionsPanel()
{
    return nullptr;
}

void VemXExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const&)
{
    // Checked before the device is touched, so a refused document leaves no partial output. The
    // device is neither opened nor closed here.
    if (!ExportBounds::checkPieces(document.stylePieces(kPatternPieces)))
        return;
    device->setTextModeEnabled(true);
    QXmlStreamWriter xml(device);
    xml.setCodec("UTF-8");
    // The declaration is plain text to the writer, so its encoding has to agree with the codec set
    // above.
    xml.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    xml.writeCharacters(QStringLiteral("\n"));
    xml.writeStartElement(QStringLiteral("Vemx"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.2"));
    for (PiecePatPtr const& piece : document.stylePieces(kPatternPieces))
        exportPattern(xml, *piece);
    xml.writeEndElement();
}

} // namespace QorSystem

QorSystem::Exporter<QorSystem::Document>* vemxexporter()
{
    // The writer takes a DocumentPat while the host expects an exporter of Document; the bridge is
    // given the writer and is what the caller receives.
    boost::shared_ptr<QorSystem::Exporter<QorSystem::DocumentPat>> writer(new QorSystem::VemXExporter);
    return new QorSystem::ExporterBridge(writer);
}
