#include "Basic/BasicProcessor.h"

#include "Dialog/DXFOptionsWidget.h"
#include "GradedDXFImport.h"
#include "PattDXFMaths.h"
#include "PattFileMaths.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorImpExp/ImportWarning.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSystem {
namespace Import {

char const* const BasicProcessor::kOptionsKey = "basic_import_options";

namespace {

const unsigned kProgressField = 0x80000;
const double kPi = 3.141592653589793;
const double kLargestCurveSweep = 45.0; // degrees
const double kSmallestCircleRadius = 0.00001;
// Unit and scale.
const int kOptionCount = 2;

QorPointPtr newPoint(double x, double y)
{
    return QorPointPtr(new QorPoint(x, y, QorPoint::PlainPoint));
}

bool isFinitePoint(GeoPoint2D const& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

// Turns the point about the centre by an angle in degrees.
void turn(QorPoint& point, double degrees, QorPoint const& centre)
{
    double const radians = degrees * kPi / 180.0;
    point.rotate(std::sin(radians), std::cos(radians), centre);
}

// Appends the end point and one curve from start to end of the circle about the centre,
// its control point where the tangents at both ends meet. Tangents that do not meet
// (coinciding ends, a radius of 0) or that meet beyond the chord's length give the start
// point; a curve of 45 degrees or less has its control closer to its ends than that.
void createArcToBezier(boost::shared_ptr<PieceEditor>, QorPointPtr centre, QorPointPtr start, QorPointPtr end,
                       QorContourPtr contour)
{
    contour->addPoint(end);
    QorCurvePtr curve(new QorCurve(start, end));
    QorPoint onStartTangent(*centre);
    onStartTangent.rotate(1.0, 0.0, *start);
    QorPoint onEndTangent(*centre);
    onEndTangent.rotate(1.0, 0.0, *end);
    QorPointPtr control = curve->control();
    intersectionLine(start.get(), &onStartTangent, end.get(), &onEndTangent, control);
    if (!isFinitePoint(*control) || control->distance(*start) > start->distance(*end))
        control->set(start->x(), start->y());
    contour->addCurve(curve);
}

// The angle in [0, 360], exactly for any finite angle.
double withinOneTurn(double degrees)
{
    double const angle = std::fmod(degrees, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

// The sweep of the arc in degrees, counterclockwise, at most one turn, and its start angle
// within one turn. Whole turns past the start angle make one turn.
double sweepOf(Arc const& arc, double& start)
{
    start = withinOneTurn(arc.startAngle);
    double end = withinOneTurn(arc.endAngle);
    if (start > end)
        end += 360.0;
    double sweep = end - start;
    if (sweep == 0.0 && arc.endAngle > arc.startAngle)
        sweep = 360.0;
    return sweep;
}

QorContourPtr arcContour(boost::shared_ptr<PieceEditor> const& editor, Arc const& arc)
{
    if (isFullTurn(arc))
        return convertCircleToBezier(arc.centre.x, arc.centre.y, arc.radius);
    return convertArcToBezier(editor, arc);
}

// A contour through the polyline's vertices; none for fewer than two vertices.
QorContourPtr polylineContour(Polyline const& polyline)
{
    if (polyline.vertices.size() < 2)
        return QorContourPtr();
    QorContourPtr contour(new QorContour);
    for (Point const& vertex : polyline.vertices)
        contour->addPoint(newPoint(vertex.x, vertex.y));
    return contour;
}

void addLine(PieceEditor& editor, Line const& line)
{
    editor.addInternalSegment(QorPoint(line.start.x, line.start.y, QorPoint::PlainPoint),
                              QorPoint(line.end.x, line.end.y, QorPoint::PlainPoint));
}

void addArc(boost::shared_ptr<PieceEditor> const& editor, Arc const& arc)
{
    editor->addInternalSegment(arcContour(editor, arc), false);
}

bool drawsNothing(Block const& block)
{
    return block.polylines.empty() && block.lines.empty() && block.arcs.empty();
}

// The block's piece, named after it.
void createBlockPiece(DocumentPat& document, Block const& block, int progress)
{
    PiecePatPtr piece = document.createPiece(QString::fromLocal8Bit(block.name.c_str()));
    QListEx<QorText> texts;
    for (Text const& text : block.texts)
        texts.append(pieceText(text));
    GetInfoBox()->setIntValue(kProgressField, progress);
    boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
    for (Polyline const& polyline : block.polylines)
        if (QorContourPtr contour = polylineContour(polyline))
            editor->addContour(contour);
    for (Line const& line : block.lines)
        addLine(*editor, line);
    for (Arc const& arc : block.arcs)
        addArc(editor, arc);
    editor->addPieceText(texts);
}

} // namespace

BasicProcessor::BasicProcessor() : m_options(new DXFOptionsWidget), m_factor(1.0)
{
    m_tolerance = 0.001;
    m_options->setSewingAndPointOption(false);
    m_options->restoreOptions(QString::fromLatin1(kOptionsKey), kOptionCount);
}

BasicProcessor::~BasicProcessor()
{
    m_options->saveOptions(QString::fromLatin1(kOptionsKey), kOptionCount);
}

QWidget* BasicProcessor::optionsPanel()
{
    return m_options.get();
}

bool BasicProcessor::initProcessing(QIODevice&, QString const&)
{
    m_factor = m_options->factor();
    return true;
}

void BasicProcessor::onBeginSection(ParseState const& state)
{
    AbstractDXFProcessor::onBeginSection(state);
    if (state.name != "ENTITIES")
        return;
    AbstractDXFProcessor::onBeginBlock(state);
    if (m_blocks && !m_blocks->empty())
        m_blocks->back().entities = true;
}

void BasicProcessor::onEndSection(ParseState const& state)
{
    AbstractDXFProcessor::onEndBlock(state);
    AbstractDXFProcessor::onEndSection(state);
}

// The block number runs over all sections, the count is the current section's: the progress
// is held at 100.
bool BasicProcessor::buildDocument(Document* target)
{
    DocumentPat* document = dynamic_cast<DocumentPat*>(target);
    if (!document)
        return false;
    PattDXFMaths maths(ImpExpDxf);
    DocumentPat built;
    built.setGradingNest(document->gradingNest());
    qint64 blockNumber = 1;
    for (Section& section : m_sections) {
        maths.scaleObjectsInSection(section, m_factor);
        qint64 const blockCount = qint64(section.blocks.size());
        for (Block const& block : section.blocks) {
            if (drawsNothing(block))
                continue;
            if (block.entities)
                createOneLineToOnePiece(built, block);
            else
                createBlockPiece(built, block, int(std::min<qint64>(100, blockNumber * 100 / blockCount)));
            ++blockNumber;
        }
    }
    if (built.pieces().isEmpty()) {
        showImportWarning(tr("Could not import, because the file contains no valid piece."));
        return false;
    }
    G_HandOverPieces(built, *document);
    return true;
}

void createOneLineToOnePiece(DocumentPat& document, Block const& block)
{
    auto newPiece = [&document]() { return PiecePat::startEdition(document.createPiece(QString())); };
    for (Text const& text : block.texts) {
        QListEx<QorText> texts;
        texts.append(pieceText(text));
        newPiece()->addPieceText(texts);
    }
    for (Polyline const& polyline : block.polylines)
        if (QorContourPtr contour = polylineContour(polyline))
            newPiece()->addContour(contour);
    for (Line const& line : block.lines)
        addLine(*newPiece(), line);
    for (Arc const& arc : block.arcs)
        addArc(newPiece(), arc);
}

void intersectionLine(QorPoint const* p1, QorPoint const* p2, QorPoint const* p3, QorPoint const* p4,
                      QorPointPtr result)
{
    QOR_CHECK(p1 && p2 && p3 && p4 && result);
    GeoPoint2D const d1 = *p1 - *p2;
    GeoPoint2D const d2 = *p3 - *p4;
    double const t = ((p3->y() - p1->y()) * d1.x() - (p3->x() - p1->x()) * d1.y()) /
                     (d1.y() * d2.x() - d1.x() * d2.y());
    result->set(p3->x() + t * d2.x(), p3->y() + t * d2.y());
}

void unitDirector(QorPoint const& a, QorPoint const& b, QorPoint* result)
{
    QOR_CHECK(result);
    GeoPoint2D direction = a - b;
    double const length = std::sqrt(direction.x() * direction.x() + direction.y() * direction.y());
    if (length > 0.0)
        direction.set(direction.x() / length, direction.y() / length);
    result->set(direction.x(), direction.y());
}

void V_D_U(QorPoint const* p, double d, QorPoint const* a, QorPoint const* b, QorPointPtr result)
{
    QOR_CHECK(p && a && b && result);
    QorPoint offset(0.0, 0.0, QorPoint::PlainPoint);
    if (d < 0.0) {
        unitDirector(*b, *a, &offset);
        d = std::fabs(d);
    } else {
        unitDirector(*a, *b, &offset);
    }
    offset *= d;
    result->set(p->x() + offset.x(), p->y() + offset.y());
}

bool isFullTurn(Arc const& arc)
{
    return std::fabs(std::fabs(arc.endAngle - arc.startAngle) - 360.0) <= 1e-12;
}

QorContourPtr convertArcToBezier(boost::shared_ptr<PieceEditor> editor, Arc const& arc)
{
    QorContourPtr contour(new QorContour);
    double const r = arc.radius;
    if (!std::isfinite(arc.centre.x) || !std::isfinite(arc.centre.y) || !std::isfinite(r) ||
        !std::isfinite(arc.startAngle) || !std::isfinite(arc.endAngle))
        return contour;
    double start = 0.0;
    double const sweep = sweepOf(arc, start);
    QorPointPtr centre = newPoint(arc.centre.x, arc.centre.y);
    QorPointPtr first = newPoint(arc.centre.x + r, arc.centre.y);
    QorPointPtr last = newPoint(arc.centre.x + r, arc.centre.y);
    turn(*first, start, *centre);
    turn(*last, start + sweep, *centre);

    int const curves = int(std::ceil(sweep / kLargestCurveSweep));
    double const step = curves > 0 ? sweep / curves : 0.0;
    contour->addPoint(first);
    QorPointPtr previous = first;
    for (int i = 1; i < curves; ++i) {
        QorPointPtr next = newPoint(previous->x(), previous->y());
        turn(*next, step, *centre);
        createArcToBezier(editor, centre, previous, next, contour);
        previous = next;
    }
    createArcToBezier(editor, centre, previous, last, contour);
    return contour;
}

QorContourPtr convertCircleToBezier(double x, double y, double r)
{
    QorContourPtr contour(new QorContour);
    if (!(r >= kSmallestCircleRadius) || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(y))
        return contour;
    QorPointPtr const centre = newPoint(x, y);
    // At 0, 90, 180 and 270 degrees, and the corners of the enclosing square between them.
    QorPointPtr const quarters[4] = {newPoint(x + r, y), newPoint(x, y + r), newPoint(x - r, y), newPoint(x, y - r)};
    QorPointPtr const corners[4] = {newPoint(x + r, y + r), newPoint(x - r, y + r), newPoint(x - r, y - r),
                                    newPoint(x + r, y - r)};
    // At 45, 135, 225 and 315 degrees.
    QorPointPtr diagonals[4];
    for (int k = 0; k < 4; ++k) {
        diagonals[k] = newPoint(0.0, 0.0);
        V_D_U(centre.get(), r, corners[k].get(), centre.get(), diagonals[k]);
    }
    std::vector<QorPointPtr> ring;
    for (int k = 0; k < 4; ++k) {
        ring.push_back(quarters[k]);
        ring.push_back(diagonals[k]);
    }
    for (QorPointPtr const& point : ring)
        contour->addPoint(point);

    // Curve i runs from ring point i to the next one. Its control is where the tangent at
    // its diagonal point (along the perpendicular diagonal) meets the tangent at its quarter
    // point (towards the corner of that diagonal).
    for (int i = 0; i < 8; ++i) {
        int const k = i / 2;
        bool const fromQuarter = i % 2 == 0;
        QorPointPtr const& quarter = fromQuarter ? quarters[k] : quarters[(k + 1) % 4];
        QorPointPtr const& tangentCorner = fromQuarter ? corners[(k + 3) % 4] : corners[(k + 1) % 4];
        QorCurvePtr curve(new QorCurve(ring[size_t(i)], ring[size_t((i + 1) % 8)]));
        QorPointPtr tangentPoint = newPoint(0.0, 0.0);
        V_D_U(diagonals[k].get(), 1.0, tangentCorner.get(), centre.get(), tangentPoint);
        intersectionLine(diagonals[k].get(), tangentPoint.get(), quarter.get(), corners[k].get(), curve->control());
        contour->addCurve(curve);
    }
    return contour;
}

} // namespace Import
} // namespace QorSystem
