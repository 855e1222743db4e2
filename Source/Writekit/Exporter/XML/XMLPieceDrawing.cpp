/*
 * Draws a piece once for each size of its grading. exportPieceGradingInfo checks that the piece
 * can be drawn, then creates a short-lived SizeDrawing per size, whose write() puts out measures,
 * the outline drawing and the details in a fixed order. The colour is worked out once per size and
 * handed to the drawing methods, which get their coordinates through at(), graded to that size.
 * Positions count from 1, while the grading's size numbers and colours are looked up from 0, hence
 * the repeated subtraction of one.
 */
#include "XMLPieceDrawing.h"
#include "LineFigures.h"
#include "XMLFigures.h"

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/QorShirring.h>
#include <QorCore/FabricList.h>

#include <QXmlStreamWriter>

namespace QorSystem {
namespace ManagerXml {

namespace {
GeoPoint2D middle(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return (a + b) * 0.5;
}

// A figure from `from` with a solid step to the middle of the two and an arrowed one to `to`.
void arrowFigure(QXmlStreamWriter& xml, GeoPoint2D const& from, GeoPoint2D const& to, QColor const& color)
{
    // The middle is computed rather than graded, so it follows the two ends at whichever size they
    // were graded to.
    GeoPoint2D const mid = middle(from, to);
    constructFigure(xml, from, mid, e_Solid, color, false);
    exportShapeLine(xml, e_LineArrowLine, color, &to, nullptr);
    xml.writeEndElement();
}

// The drawing of one size. It keeps references to the writer, the group and the grading, so it
// must not outlive them; the group needs piece information, because colour() reads it without a
// check.
class SizeDrawing
{
public:
    SizeDrawing(QXmlStreamWriter& xml, CDbGroupObject const& group, GradationData const& grading, short position)
        : m_xml(xml), m_group(group), m_grading(grading), m_position(position),
          m_size(grading.getNumberBreakIndex(position)), m_ownSizeColour(position != grading.sampleSize().value)
    {
    }

    void write()
    {
        // The value attribute has to be written before the measures, since the writer accepts
        // attributes only until the first child or text.
        m_xml.writeStartElement(QStringLiteral("size"));
        m_xml.writeAttribute(QStringLiteral("value"), integer(m_grading.getGradationNum(m_position - 1)));
        writeMeasures();
        QColor const color = colour();
        m_xml.writeStartElement(QStringLiteral("image_shape"));
        writeInternalLines(color);
        writeContours(color);
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("image_details"));
        writeInternalDarts(color);
        writePunchHoles(color);
        if (m_group.hasMainContour())
            writeGrainLine(color);
        IteratorGabarit contours(&m_group);
        GabaritObject* contour = nullptr;
        while (contours.next(contour)) {
            writeContourDarts(*contour, color);
            writeFolds(*contour, color);
            writeShirrings(*contour, color);
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

private:
    // A missing point lands on the origin, so callers that must not draw to it have to test the
    // pointer themselves, as writeShirrings does.
    GeoPoint2D at(CDbPointQOR const* point) const { return point ? graded(*point, m_size) : GeoPoint2D(0.0, 0.0); }

    // The base size in the fabric's colour (the piece's when the fabric has none), every
    // other size in its own.
    QColor colour() const
    {
        QColor color = m_group.color();
        // The colour passed in is the fallback, so the group's colour has to be read first.
        color = FabricList::loadFromPreferences().color(m_group.pieceInfo()->fabric, color);
        if (m_ownSizeColour)
            color = m_grading.getColor(m_position - 1);
        return color;
    }

    void writeMeasures()
    {
        double area = 0.0, straight = 0.0, curved = 0.0, unused = 0.0;
        // The first contour is dereferenced at once, so the group must be asked for a main contour
        // beforehand.
        if (m_group.hasMainContour())
            m_group.getFirstGabarit()->areaAndPerimeterOfGabaritGrade(m_size, &area, &straight, &curved, &unused);
        m_xml.writeTextElement(QStringLiteral("area"), real(area));
        m_xml.writeTextElement(QStringLiteral("perimeter_straight"), real(straight));
        m_xml.writeTextElement(QStringLiteral("perimeter_curved"), real(curved));
    }

    void writeInternalLines(QColor const& color)
    {
        for (std::vector<LineStep> const& figure : lineFigures(m_group.firstLine())) {
            // Only the first step's start is written. Each later step is drawn from the previous
            // end, so the steps of a figure have to be connected and in order, and a figure must
            // hold at least one.
            GeoPoint2D const start = at(figure.front().start());
            m_xml.writeStartElement(QStringLiteral("figure"));
            m_xml.writeAttribute(QStringLiteral("start"), toString(&start));
            for (LineStep const& step : figure)
                exportFigureLine(m_xml, *step.line, step.reversed, m_size, color);
            m_xml.writeEndElement();
        }
    }

    void writeContours(QColor const& color)
    {
        IteratorGabarit contours(&m_group);
        GabaritObject* contour = nullptr;
        while (contours.next(contour)) {
            CDbPointQOR const* first = contour->gabaritFirstContourVector();
            if (!first)
                continue;
            GeoPoint2D const start = at(first);
            m_xml.writeStartElement(QStringLiteral("figure"));
            m_xml.writeAttribute(QStringLiteral("start"), toString(&start));
            CDbPointQOR const* point = first->nextContourVector();
            // The step is written before the test for the first point, so a ring is closed by a
            // step back to its start: A, B, C gives start A and steps to B, C and A. Testing
            // earlier would leave the outline open. A chain that ends in null is drawn as an open
            // line.
            while (point) {
                GeoPoint2D const position = at(point);
                exportShapeLine(m_xml, e_Solid, color, &position, nullptr);
                if (point == first)
                    break;
                point = point->nextContourVector();
            }
            m_xml.writeEndElement();
        }
    }

    void writeInternalDarts(QColor const& color)
    {
        for (CDbInternalDart const* dart = m_group.grPremiereDart(); dart; dart = dart->next()) {
            GeoPoint2D const a = at(dart->dartGetVector(2, 6)), b = at(dart->dartGetVector(3, 6));
            GeoPoint2D const c = at(dart->dartGetVector(1, 1)), d = at(dart->dartGetVector(1, 2));
            // Both figures pass through the middle of c and d. The one from a to b therefore bends
            // there when that point is off its straight line, which is why it cannot go through
            // arrowFigure, whose middle is that of its own ends.
            GeoPoint2D const m = middle(c, d);
            constructFigure(m_xml, a, m, e_Solid, color, false);
            exportShapeLine(m_xml, e_LineArrowLine, color, &b, nullptr);
            m_xml.writeEndElement();
            constructFigure(m_xml, c, m, e_Solid, color, false);
            exportShapeLine(m_xml, e_LineArrowLine, color, &d, nullptr);
            m_xml.writeEndElement();
        }
    }

    void writePunchHoles(QColor const& color)
    {
        for (CDbPointQOR const* point : m_group.chain()) {
            boost::shared_ptr<PunchFeature> const feature = point->punchFeature();
            // Both conditions are needed: the point must be marked as a punch hole and also have a
            // feature, which is dereferenced here.
            if (point->isPunchHole() && feature)
                exportPunchHoleImpl(m_xml, at(point), *feature, color);
        }
    }

    // A shaft with a one-sided head at each end that has one, 1 long and 0.5 wide.
    void writeGrainLine(QColor const& color)
    {
        double x0 = 0.0, x1 = 0.0, y = 0.0, unused = 0.0;
        // One y serves both ends, so the shaft is horizontal.
        m_group.getGrainLineEndPoint(m_ownSizeColour, &m_grading, m_position, &x0, &x1, &y);
        bool startArrow = false, endArrow = false;
        m_group.getGrainLineFeature(&startArrow, &endArrow, &unused);
        // The heads and the shaft form one polyline, so the order of the points matters: the start
        // head comes before the shaft and the end head after it. With x0 = 0, x1 = 10, y = 2 and
        // both heads it runs (1,2), (1,2.5), (0,2), (10,2), (9,2.5), (9,2). The heads lie along
        // the shaft when x0 is less than x1.
        std::vector<GeoPoint2D> points;
        if (startArrow) {
            points.push_back(GeoPoint2D(x0 + 1, y));
            points.push_back(GeoPoint2D(x0 + 1, y + 0.5));
        }
        points.push_back(GeoPoint2D(x0, y));
        points.push_back(GeoPoint2D(x1, y));
        if (endArrow) {
            points.push_back(GeoPoint2D(x1 - 1, y + 0.5));
            points.push_back(GeoPoint2D(x1 - 1, y));
        }
        constructFigureFromPoints(m_xml, points, e_Solid, color, true);
    }

    void writeContourDarts(GabaritObject const& contour, QColor const& color)
    {
        for (DartContour const* dart = contour.pICGabGetPremiereDart(); dart; dart = dart->pICGabGetDartNext()) {
            constructFigure(m_xml, at(dart->pICGetVector(2)), at(dart->pICGetVector(17)), e_Solid, color, true);
            arrowFigure(m_xml, at(dart->pICGetVector(3)), at(dart->pICGetVector(4)), color);
        }
    }

    // Both sides' outer ends joined, both fold lines' ends joined, then the fold, the outer
    // ends and the fold lines' ends each as an arrowed figure.
    void writeFolds(GabaritObject const& contour, QColor const& color)
    {
        // The next fold is asked of the contour, not of the fold itself, unlike the chains of
        // darts and shirrings.
        for (Fold const* fold = contour.PLI_havingFirstFoldGab(); fold; fold = contour.PLI_havingGabEndNext(fold)) {
            auto point = [&](short side, short index) { return at(fold->PLI_getVector(side, index)); };
            constructFigure(m_xml, point(1, 1), point(2, 1), e_Solid, color, true);
            constructFigure(m_xml, point(1, 2), point(2, 2), e_Solid, color, true);
            arrowFigure(m_xml, point(1, 6), point(2, 6), color);
            arrowFigure(m_xml, point(1, 1), point(2, 1), color);
            arrowFigure(m_xml, point(1, 2), point(2, 2), color);
        }
    }

    void writeShirrings(GabaritObject const& contour, QColor const& color)
    {
        for (QorShirring const* shirring = contour.SHR_gabBeFirstShirring(); shirring; shirring = shirring->next())
            for (short side = 1; side <= 2; ++side) {
                // A one-sided shirring has no side 2.
                if (shirring->getVector(1, side) && shirring->getVector(2, side))
                    arrowFigure(m_xml, at(shirring->getVector(1, side)), at(shirring->getVector(2, side)), color);
            }
    }

    QXmlStreamWriter& m_xml;
    CDbGroupObject const& m_group;
    GradationData const& m_grading;
    short m_position;
    NumberBreakIndex m_size;
    bool m_ownSizeColour;
};
} // namespace

void exportPieceGradingInfo(QXmlStreamWriter& xml, CDbGroupObject const& group)
{
    GradationData const* grading = group.getGradingData();
    // Checked before anything is written, so a piece that fails leaves no half-open element. The
    // piece information is required for the sake of colour().
    if (!grading || !grading->isGradationNestDefined() || !group.pieceInfo())
        return;
    // Runs from 1 up to and including the number of sizes, matching the positions SizeDrawing
    // expects.
    for (short position = 1; position <= grading->gradationNum(); ++position)
        SizeDrawing(xml, group, *grading, position).write();
}

} // namespace ManagerXml
} // namespace QorSystem
