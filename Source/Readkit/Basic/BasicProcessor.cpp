/*
 * Imports a plain DXF drawing as pattern pieces. During the parse the handlers leave out and count
 * paper space entities, bring the others into the drawing's plane and turn ellipses and splines
 * into polylines; INSERTs are just recorded, as the block they name may come later. buildDocument
 * scales the sections, indexes the blocks by name and then lets place resolve the INSERTs
 * recursively. A loose entity, a placed INSERT and a block that nothing inserts become pieces.
 * They are built in a document of their own and handed over at the end, so a failed import leaves
 * the target as it was.
 */
#include "Basic/BasicProcessor.h"

#include "Dialog/DXFOptionsWidget.h"
#include "GradedDXFImport.h"
#include "PattDXFMaths.h"
#include "PattFileMaths.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorGeo/GeoConstants.h>
#include <QorImpExp/ImportWarning.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>

#include <algorithm>
#include <set>
#include <cmath>
#include <vector>

namespace QorSystem {
namespace Import {

char const* const BasicProcessor::kOptionsKey = "basic_import_options";

namespace {

const unsigned kProgressField = 0x80000;
const double kPi = 3.141592653589793;
const double kLargestCurveSweep = 45.0; // degrees
// An arc takes no more curves a turn than this (an arc within the coordinate bound needs
// fewer than 100).
const int kMostCurvesPerTurn = 1024;
// A circle with a smaller radius gives an empty contour.
const double kSmallestCircleRadius = 0.00001;
// Unit and scale.
const int kOptionCount = 2;
// Curves stray at most this far from what the file draws, in centimetres (half the
// promise, the rest for rounding).
const double kCurveTolerance = 0.005;
// INSERTs within INSERTs, and the entities all INSERTs may place.
const int kDeepestInsert = 16;
const std::size_t kMostPlacedItems = 4000000;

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

// The curve from start to end of the circle about the centre, its control point where the
// tangents at both ends meet. Tangents that do not meet (coinciding ends, a radius of 0) or
// that meet beyond the chord's length give the start point; a curve of 45 degrees or less
// has its control closer to its ends than that.
QorCurvePtr tangentCurve(QorPoint const& centre, QorPointPtr const& start, QorPointPtr const& end)
{
    QorCurvePtr curve(new QorCurve(start, end));
    // The centre turned by a quarter turn about an end (sine 1, cosine 0) lies on the tangent at
    // that end, because the tangent is perpendicular to the radius.
    QorPoint onStartTangent(centre);
    onStartTangent.rotate(1.0, 0.0, *start);
    QorPoint onEndTangent(centre);
    onEndTangent.rotate(1.0, 0.0, *end);
    QorPointPtr control = curve->control();
    intersectionLine(start.get(), &onStartTangent, end.get(), &onEndTangent, control);
    // Parallel tangents make intersectionLine divide by zero, which shows as a control that is not
    // finite. On a circle of radius 1 a curve of 45 degrees has its control 0.414 from the ends
    // and a chord of 0.765; past 120 degrees the control would be farther away than the chord is
    // long.
    if (!isFinitePoint(*control) || control->distance(*start) > start->distance(*end))
        control->set(start->x(), start->y());
    return curve;
}

// Appends the end point and the curve from start to end.
void createArcToBezier(boost::shared_ptr<PieceEditor>, QorPointPtr centre, QorPointPtr start, QorPointPtr end,
                       QorContourPtr contour)
{
    // The start point is not added: it is the end of the curve before, or the caller has added it.
    contour->addPoint(end);
    contour->addCurve(tangentCurve(*centre, start, end));
}

// The angle in [0, 360], exactly for any finite angle.
double withinOneTurn(double degrees)
{
    // fmod keeps the sign of the angle, so -90 stays -90 and then becomes 270. A tiny negative
    // angle rounds up to 360 itself, which is why the range includes both ends.
    double const angle = std::fmod(degrees, 360.0);
    return angle < 0.0 ? angle + 360.0 : angle;
}

// The sweep of the arc in degrees, counterclockwise, at most one turn, and its start angle
// within one turn. Whole turns past the start angle make one turn.
double sweepOf(Arc const& arc, double& start)
{
    // From 350 to 10 degrees the end becomes 370 and the sweep 20. From 0 to 720 both ends reduce
    // to 0, and the comparison of the unreduced angles makes it 360; equal angles give 0.
    start = withinOneTurn(arc.startAngle);
    double end = withinOneTurn(arc.endAngle);
    if (start > end)
        end += 360.0;
    double sweep = end - start;
    if (sweep == 0.0 && arc.endAngle > arc.startAngle)
        sweep = 360.0;
    return sweep;
}

// How far a curve over `sweep` degrees of a circle of the radius, its control where the
// tangents at its ends meet, strays outside the circle at most (at its middle).
double curveBulge(double radius, double sweep)
{
    // Halves the sweep and turns it into radians in one step. With c the cosine of that half, the
    // curve's middle lies at r(1/c + c)/2 from the centre, and taking off r leaves the formula
    // below. For radius 10 and 45 degrees it gives about 0.031.
    double const half = sweep * kPi / 360.0;
    double const c = std::cos(half);
    return radius * (1.0 - c) * (1.0 - c) / (2.0 * c);
}

// The fewest equal curves over the sweep, each within 45 degrees and within the curve
// tolerance of the circle.
int arcCurveCount(double radius, double sweep)
{
    int curves = int(std::ceil(sweep / kLargestCurveSweep));
    // Written as a negation so that a radius that is not a number also ends here, as do 0 and
    // negative ones. A sweep of 0 gives 0 curves, and the test for it must stand before the
    // division.
    if (!(radius > 0.0) || curves == 0 || curveBulge(radius, sweep / curves) <= kCurveTolerance)
        return curves;
    // Half the sweep of the widest curve within the tolerance: (1 - cos h)^2 / (2 cos h) = k.
    double const k = kCurveTolerance / radius;
    // The positive root of u^2 + 2ku - 2k = 0, written without a subtraction, which would lose
    // digits for a small k. For radius 10, k is 0.0005 and u about 0.0311, so the widest curve
    // covers about 28.7 degrees and a full circle takes 13 curves.
    double const u = 2.0 * k / (std::sqrt(k * k + 2.0 * k) + k); // 1 - cos h
    double const widest = 4.0 * std::asin(std::sqrt(0.5 * u)) * 180.0 / kPi;
    // The limit per turn shrinks with the sweep: a quarter circle may take 256 curves.
    int const most = int(std::ceil(kMostCurvesPerTurn * sweep / 360.0));
    curves = std::min(most, std::max(curves, int(std::ceil(sweep / widest))));
    // Rounding in the formula may leave the count one short, so the result is checked against the
    // bulge itself.
    while (curves < most && curveBulge(radius, sweep / curves) > kCurveTolerance)
        ++curves;
    return curves;
}

QorContourPtr arcContour(boost::shared_ptr<PieceEditor> const& editor, Arc const& arc)
{
    // A full turn is drawn as a closed circle, since an arc of 360 degrees would have coinciding
    // end points that are separate objects.
    if (isFullTurn(arc))
        return convertCircleToBezier(arc.centre.x, arc.centre.y, arc.radius);
    return convertArcToBezier(editor, arc);
}

// The circle as equal curves from angle 0 counterclockwise, the last one back to the first point.
QorContourPtr circleOfCurves(double x, double y, double r, int curves)
{
    QorContourPtr contour(new QorContour);
    QorPointPtr const centre = newPoint(x, y);
    std::vector<QorPointPtr> ring;
    for (int i = 0; i < curves; ++i) {
        // Each point is turned from angle 0 and not from its neighbour, so rounding errors do not
        // add up around the circle.
        ring.push_back(newPoint(x + r, y));
        turn(*ring.back(), 360.0 * i / curves, *centre);
        contour->addPoint(ring.back());
    }
    for (int i = 0; i < curves; ++i)
        contour->addCurve(tangentCurve(*centre, ring[size_t(i)], ring[size_t((i + 1) % curves)]));
    return contour;
}

bool isClosed(Polyline const& polyline)
{
    // Bit 1 of the DXF flags marks a closed polyline. The sign is tested too, because a negative
    // value such as -1 also has that bit set.
    return polyline.flags > 0 && (polyline.flags & 1);
}

// A contour through the polyline's vertices, a curve point standing for the control of
// the curve between its neighbours (the last one's curve ends on the first vertex of a
// closed polyline); none for fewer than two vertices.
QorContourPtr polylineContour(Polyline const& polyline)
{
    // Counts the vertices that are real points of the contour; curve points are just controls and
    // do not count towards the two that are needed.
    std::size_t ends = 0;
    for (Point const& vertex : polyline.vertices)
        ends += vertex.type == Point::CurvePoint ? 0 : 1;
    if (ends < 2)
        return QorContourPtr();
    QorContourPtr contour(new QorContour);
    QorPointPtr first, previous;
    // The curve point waiting for the next real vertex. Of two curve points in a row the later one
    // is used.
    Point const* control = nullptr;
    auto addCurve = [&contour](QorPointPtr const& from, QorPointPtr const& to, Point const& at) {
        QorCurvePtr curve(new QorCurve(from, to));
        curve->control()->set(at.x, at.y);
        contour->addCurve(curve);
    };
    for (Point const& vertex : polyline.vertices) {
        if (vertex.type == Point::CurvePoint) {
            control = &vertex;
            continue;
        }
        QorPointPtr point = newPoint(vertex.x, vertex.y);
        contour->addPoint(point);
        // A curve point ahead of the first real vertex has nothing to start from and is dropped.
        // Where no curve point lies between two vertices, just the points are added and the
        // stretch has no curve.
        if (control && previous)
            addCurve(previous, point, *control);
        control = nullptr;
        if (!first)
            first = point;
        previous = point;
    }
    // A curve point at the end can be used just by a closed polyline, whose last stretch leads
    // back to the first vertex.
    if (control && isClosed(polyline))
        addCurve(previous, first, *control);
    return contour;
}

void addPolyline(PieceEditor& editor, Polyline const& polyline)
{
    QorContourPtr contour = polylineContour(polyline);
    if (!contour)
        return;
    if (isClosed(polyline))
        editor.addContour(contour);
    else
        editor.addInternalSegment(contour, false);
}

void mapPoint(DrawingMap const& map, Point& point)
{
    map.apply(point.x, point.y);
}

void mapText(DrawingMap const& map, Text& text)
{
    map.apply(text.x, text.y);
    // A mirroring map (negative determinant) reverses the sense of rotation. With a turn of 90 a
    // text at 30 degrees comes to 120, or to 60 when mirrored.
    text.rotation = map.determinant() < 0.0 ? map.turn() - text.rotation : map.turn() + text.rotation;
    // The root of the determinant is the mean scale: factors of 2 and 8 along the axes make the
    // height 4 times as large.
    text.height *= std::sqrt(std::fabs(map.determinant()));
}

// The arc as the map draws it: an arc while circles stay circles, a chain of curves otherwise.
void mapArc(DrawingMap const& map, Arc const& arc, std::list<Arc>& arcs, std::list<Polyline>& chains,
            double tolerance)
{
    if (map.keepsCircles()) {
        Arc placed = arc;
        mapPoint(map, placed.centre);
        placed.radius *= std::sqrt(std::fabs(map.determinant()));
        double const turn = map.turn();
        // Mirroring turns a counterclockwise arc into a clockwise one, so start and end change
        // places to keep it counterclockwise. With a turn of 180, an arc from 10 to 40 degrees
        // becomes one from 140 to 170.
        if (map.determinant() < 0.0) {
            placed.startAngle = turn - arc.endAngle;
            placed.endAngle = turn - arc.startAngle;
        } else {
            placed.startAngle = turn + arc.startAngle;
            placed.endAngle = turn + arc.endAngle;
        }
        arcs.push_back(placed);
        return;
    }
    double start = 0.0;
    double sweep = 0.0;
    if (isFullTurn(arc)) {
        sweep = 360.0;
    } else {
        start = std::fmod(arc.startAngle, 360.0);
        // The sweep must come out positive: from 350 to 10 degrees the difference of -340 becomes
        // 20.
        sweep = std::fmod(arc.endAngle - arc.startAngle, 360.0);
        if (sweep <= 0.0)
            sweep += 360.0;
    }
    Polyline chain;
    chain.layer = arc.layer;
    // The chain is laid out before the map is applied, so the tolerance is divided by the map's
    // stretch: 0.005 at a stretch of 10 asks for 0.0005 here. The lower bound keeps a map that
    // shrinks everything to nothing from dividing by zero.
    chain.vertices = arcChain(arc.centre.x, arc.centre.y, arc.radius, start, sweep,
                              tolerance / std::max(1e-12, map.stretch()));
    chain.flags = sweep >= 360.0 ? 1 : 0;
    // The closed flag already leads back to the first vertex, so the last one, which repeats it,
    // is taken off.
    if (chain.flags == 1)
        chain.vertices.pop_back();
    for (Point& vertex : chain.vertices)
        mapPoint(map, vertex);
    chains.push_back(chain);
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

// Texts do not count: buildDocument passes over a block that holds nothing but texts, unless it
// has INSERTs.
bool drawsNothing(Block const& block)
{
    return block.polylines.empty() && block.lines.empty() && block.arcs.empty();
}

// Blocks of the drawing's own (model and paper space, dimensions, hatches...).
bool isOwnBlock(Block const& block)
{
    return !block.name.empty() && block.name[0] == '*';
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
        addPolyline(*editor, polyline);
    for (Line const& line : block.lines)
        addLine(*editor, line);
    for (Arc const& arc : block.arcs)
        addArc(editor, arc);
    editor->addPieceText(texts);
}

} // namespace

// The options are restored here and saved by the destructor. Both calls must use the same key and
// count, or the saved state would not be read back.
BasicProcessor::BasicProcessor() : m_factor(1.0)
{
    m_tolerance = 0.001;
    m_options.restoreOptions(QString::fromLatin1(kOptionsKey), kOptionCount);
}

BasicProcessor::~BasicProcessor()
{
    m_options.saveOptions(QString::fromLatin1(kOptionsKey), kOptionCount);
}

QWidget* BasicProcessor::optionsPanel()
{
    // Made on the first call and kept. The panel works on m_options directly, and initProcessing
    // reads the factor from there when the import starts.
    if (!m_panel) {
        m_panel.reset(new DXFOptionsWidget(&m_options));
        m_panel->setSewingAndPointOption(false);
    }
    return m_panel.get();
}

bool BasicProcessor::initProcessing(QIODevice&, QString const&)
{
    // Has to run before the parse, because curveTolerance divides by this factor while entities
    // are read.
    m_factor = m_options.factor();
    setCoordinateScale(m_factor);
    return true;
}

double BasicProcessor::curveTolerance() const
{
    // The curve tolerance in file units, for curves that are built before buildDocument scales the
    // drawing. With a factor of 2.54 it is about 0.00197.
    return kCurveTolerance / m_factor;
}

// The block being read, or null outside blocks. INSERTs keep this address as their owner and it is
// compared with block addresses later, so blocks must not move in memory after they have been
// read.
Block const* BasicProcessor::openBlock() const
{
    return m_polylines && m_blocks && !m_blocks->empty() ? &m_blocks->back() : nullptr;
}

void BasicProcessor::onNewVertex(ParseState const& state)
{
    if (!m_vertices)
        return;
    Point vertex = vertexOf(state);
    vertex.attr5 = state.vertexExtra;
    appendVertex(std::move(vertex));
}

void BasicProcessor::onBeginPolyline(ParseState const& state)
{
    m_polylineStart = state;
    AbstractDXFProcessor::onBeginPolyline(state);
}

// A light-weight polyline gives its plane and space at its end, a POLYLINE at its start.
void BasicProcessor::onEndPolyline(ParseState const& state)
{
    if (m_vertices && m_polylines && !m_polylines->empty()) {
        Polyline& polyline = m_polylines->back();
        if (m_polylineStart.paperSpace || state.paperSpace) {
            ++m_paperSpace;
            m_polylines->pop_back();
        } else {
            // The bulges are expanded first, while the polyline is still in its own plane: they
            // describe circular arcs there, and a mirroring plane would reverse their side.
            expandBulges(polyline, curveTolerance());
            // (0, 0, 1) is the ordinary plane. If the end state says something else it counts,
            // otherwise the plane given at the start does.
            bool const ownPlane = state.extrusion[0] != 0.0 || state.extrusion[1] != 0.0 || state.extrusion[2] != 1.0;
            DrawingMap const plane = planeOf(ownPlane ? state.extrusion : m_polylineStart.extrusion);
            for (Point& vertex : polyline.vertices)
                mapPoint(plane, vertex);
        }
    }
    // Comes after the polyline was mapped or removed, since both need the lists that are still
    // open.
    AbstractDXFProcessor::onEndPolyline(state);
}

void BasicProcessor::onNewArc(ParseState const& state)
{
    // Paper space entities are just counted; warnOfWhatWasLeft reports the number at the end.
    if (state.paperSpace) {
        ++m_paperSpace;
        return;
    }
    if (!m_arcs)
        return;
    // In a plane that keeps circles the arc lands in this list and is moved over; otherwise mapArc
    // adds a chain to the block's polylines and the list stays empty.
    std::list<Arc> arcs;
    mapArc(planeOf(state.extrusion), arcOf(state), arcs, *m_polylines, curveTolerance());
    m_arcs->splice(m_arcs->end(), arcs);
}

void BasicProcessor::onNewLine(ParseState const& state)
{
    if (state.paperSpace)
        ++m_paperSpace;
    else
        AbstractDXFProcessor::onNewLine(state);
}

void BasicProcessor::onNewPoint(ParseState const& state)
{
    if (state.paperSpace)
        ++m_paperSpace;
    else
        AbstractDXFProcessor::onNewPoint(state);
}

void BasicProcessor::onNewText(ParseState const& state)
{
    if (state.paperSpace) {
        ++m_paperSpace;
        return;
    }
    ParseState inPlane = state;
    DrawingMap const plane = planeOf(state.extrusion);
    if (!plane.isIdentity()) {
        plane.apply(inPlane.x, inPlane.y);
        // The same rule as in mapText: a mirroring plane subtracts the text's own rotation.
        inPlane.rotation = plane.determinant() < 0.0 ? plane.turn() - state.rotation : plane.turn() + state.rotation;
    }
    AbstractDXFProcessor::onNewText(inPlane);
}

void BasicProcessor::onNewInsert(ParseState const& state)
{
    if (state.paperSpace) {
        ++m_paperSpace;
        return;
    }
    Insertion insertion;
    insertion.name = state.name;
    insertion.owner = openBlock();
    insertion.line = state.line;
    // The base point is passed as 0 because the named block may not have been read yet; place and
    // buildDocument add the shift. The offset is in file units until they scale it.
    insertion.map = planeOf(state.extrusion).after(
        insertMap(state.x, state.y, state.scaleX, state.scaleY, state.rotation, 0.0, 0.0));
    m_insertions.push_back(insertion);
}

void BasicProcessor::onNewEntity(ParseState const& state)
{
    if (state.paperSpace) {
        ++m_paperSpace;
        return;
    }
    std::string const& kind = state.name;
    // Stays false for an unknown kind and for a curve that could not be converted; both are then
    // counted under the kind's name.
    bool read = false;
    if (kind == "ELLIPSE" || kind == "SPLINE") {
        Polyline chain;
        bool approximated = false;
        read = kind == "ELLIPSE" ? ellipseChain(state, curveTolerance(), chain)
                                 : splineChain(state, curveTolerance(), chain, approximated);
        if (read && m_polylines) {
            chain.layer = state.layer;
            m_polylines->push_back(chain);
        }
        m_approximated += approximated ? 1 : 0;
    } else if (kind == "MTEXT") {
        ParseState text = state;
        text.text = mtextValue(state);
        // The codes 10 and 20 hold the position, 40 the height and 50 the rotation. A value that
        // is not given stays as the parse state had it.
        for (auto const& group : state.numbers) {
            if (group.first == 10) text.x = group.second;
            if (group.first == 20) text.y = group.second;
            if (group.first == 40) text.height = group.second;
            if (group.first == 50) text.rotation = group.second;
        }
        double dx = 0.0, dy = 0.0;
        for (auto const& group : state.numbers) {
            if (group.first == 11) dx = group.second;
            if (group.first == 21) dy = group.second;
        }
        // A direction vector from codes 11 and 21 overrides the rotation, wherever the two stand
        // in the entity. The vector (0, 1) gives 90 degrees.
        if (dx != 0.0 || dy != 0.0)
            text.rotation = std::atan2(dy, dx) * 180.0 / kPi;
        // Calls the base class directly, so the position is not mapped through the plane as in
        // this class's own onNewText.
        AbstractDXFProcessor::onNewText(text);
        read = true;
    }
    if (!read)
        ++m_notRead[kind];
}

void BasicProcessor::onBeginSection(ParseState const& state)
{
    AbstractDXFProcessor::onBeginSection(state);
    if (state.name != "ENTITIES")
        return;
    // The section's loose entities are collected as one block, which lets the same handlers store
    // them. The mark tells buildDocument to split that block into single pieces and keeps it out
    // of the name index.
    AbstractDXFProcessor::onBeginBlock(state);
    if (m_blocks && !m_blocks->empty())
        m_blocks->back().entities = true;
}

void BasicProcessor::onEndSection(ParseState const& state)
{
    // Ends the block opened for the ENTITIES section and must come before the section is closed.
    // It is called at the end of other sections too.
    AbstractDXFProcessor::onEndBlock(state);
    AbstractDXFProcessor::onEndSection(state);
}

void BasicProcessor::place(Block const& source, DrawingMap const& map, Block& into, int depth)
{
    // Counted before anything is copied. The counter is shared by all placements, so blocks nested
    // many times over stop here, and buildDocument then refuses the whole import.
    m_placedItems += source.polylines.size() + source.lines.size() + source.arcs.size() + source.texts.size();
    if (m_placedItems > kMostPlacedItems)
        return;
    // Copies on purpose: the source block may be placed again by another INSERT and must stay as
    // it was read.
    for (Polyline polyline : source.polylines) {
        for (Point& vertex : polyline.vertices)
            mapPoint(map, vertex);
        into.polylines.push_back(polyline);
    }
    for (Line line : source.lines) {
        mapPoint(map, line.start);
        mapPoint(map, line.end);
        into.lines.push_back(line);
    }
    for (Text text : source.texts) {
        mapText(map, text);
        into.texts.push_back(text);
    }
    // The fixed tolerance and not curveTolerance(), because the sections are scaled by now.
    for (Arc const& arc : source.arcs)
        mapArc(map, arc, into.arcs, into.polylines, kCurveTolerance);
    for (Insertion const& insertion : m_insertions) {
        if (insertion.owner != &source)
            continue;
        auto found = m_blockNames.find(insertion.name);
        // The depth limit also ends blocks that insert each other in a circle. Such INSERTs are
        // reported together with those whose name is unknown.
        if (found == m_blockNames.end() || depth >= kDeepestInsert) {
            m_missingBlocks.push_back(insertion.name);
            continue;
        }
        // A copy, since the same INSERT may be used for several placements. Just the offset e and
        // f is a length and needs the factor; scale and rotation do not.
        DrawingMap inserted = insertion.map;
        inserted.e *= m_factor;
        inserted.f *= m_factor;
        Block const& child = *found->second;
        DrawingMap const base = insertMap(-child.baseX, -child.baseY, 1.0, 1.0, 0.0, 0.0, 0.0);
        // Read from the inside out: the base point moves to the origin, then the INSERT applies,
        // then the map of the surrounding block. With a base of (5, 0) and an INSERT at (10, 0) of
        // scale 2, the point (6, 0) goes to (1, 0) and then to (12, 0).
        place(child, map.after(inserted.after(base)), into, depth + 1);
    }
}

void BasicProcessor::warnOfWhatWasLeft() const
{
    // Gathers the reasons into a single message, and shows none when nothing was left out.
    QStringList lines;
    if (!m_notRead.empty()) {
        QStringList kinds;
        for (auto const& kind : m_notRead)
            kinds.append(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(kind.first.c_str())).arg(kind.second));
        lines.append(tr("Entities of these kinds were not read: %1.").arg(kinds.join(QStringLiteral(", "))));
    }
    if (m_paperSpace)
        lines.append(tr("%1 entities of the paper space were left out.").arg(m_paperSpace));
    if (m_approximated)
        lines.append(tr("%1 splines given by their fit points only came in as lines through them.")
                         .arg(m_approximated));
    if (!m_missingBlocks.empty())
        lines.append(tr("%1 INSERTs name no block of the file (or nest too deep), the first \"%2\"; they were "
                        "left out.")
                         .arg(m_missingBlocks.size())
                         .arg(QString::fromLatin1(m_missingBlocks.front().c_str())));
    if (!lines.isEmpty())
        showImportWarning(lines.join(QLatin1Char('\n')));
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
    // Names used by INSERTs anywhere in the drawing. A block in this set is a part of something
    // else and makes no piece by itself.
    std::set<std::string> inserted;
    for (Insertion const& insertion : m_insertions)
        inserted.insert(insertion.name);
    // A pass of its own: an INSERT may name a block of any section, so scaling and indexing must
    // be finished before the first placement.
    for (Section& section : m_sections) {
        maths.scaleObjectsInSection(section, m_factor);
        // Of several blocks with one name the first is kept, as emplace does not replace an entry.
        for (Block const& block : section.blocks)
            if (!block.entities)
                m_blockNames.emplace(block.name, &block);
    }
    qint64 blockNumber = 1;
    for (Section& section : m_sections) {
        qint64 const blockCount = qint64(section.blocks.size());
        for (Block& block : section.blocks) {
            // A block may consist of nothing but INSERTs. It draws nothing itself yet and still
            // has to be handled.
            bool const inserts = std::any_of(m_insertions.begin(), m_insertions.end(),
                                             [&block](Insertion const& insertion) { return insertion.owner == &block; });
            if (drawsNothing(block) && !inserts)
                continue;
            if (block.entities) {
                // Empties the block of its own entities. The INSERTs are stored apart from it and
                // are placed next.
                createOneLineToOnePiece(built, block);
                for (Insertion const& insertion : m_insertions) {
                    auto found = m_blockNames.find(insertion.name);
                    if (insertion.owner != &block)
                        continue;
                    if (found == m_blockNames.end()) {
                        m_missingBlocks.push_back(insertion.name);
                        continue;
                    }
                    // Each INSERT of the section gives a piece of its own, named after the block
                    // it places, so a block inserted three times makes three pieces.
                    Block moved;
                    moved.name = insertion.name;
                    DrawingMap map = insertion.map;
                    map.e *= m_factor;
                    map.f *= m_factor;
                    DrawingMap const base =
                        insertMap(-found->second->baseX, -found->second->baseY, 1.0, 1.0, 0.0, 0.0, 0.0);
                    place(*found->second, map.after(base), moved, 0);
                    if (!drawsNothing(moved))
                        createBlockPiece(built, moved, 100);
                }
            } else if (isOwnBlock(block) || inserted.count(block.name)) {
                continue;
            } else {
                Block placed;
                placed.name = block.name;
                // The identity map leaves the block where it is; the call serves to expand the
                // INSERTs inside it.
                place(block, DrawingMap(), placed, 0);
                // Block 3 of 12 shows 25.
                createBlockPiece(built, placed, int(std::min<qint64>(100, blockNumber * 100 / blockCount)));
            }
            ++blockNumber;
        }
    }
    // Tested after the loop because place returns silently at the limit, which would leave pieces
    // incomplete.
    if (m_placedItems > kMostPlacedItems) {
        showImportWarning(tr("Could not import, because the INSERTs place more than %1 entities.")
                              .arg(kMostPlacedItems));
        return false;
    }
    if (built.pieces().isEmpty()) {
        showImportWarning(tr("Could not import, because the file contains no valid piece."));
        return false;
    }
    warnOfWhatWasLeft();
    // The target changes here for the first time, after all the checks have passed.
    G_HandOverPieces(built, *document);
    return true;
}

void createOneLineToOnePiece(DocumentPat& document, Block& block)
{
    auto newPiece = [&document]() { return PiecePat::startEdition(document.createPiece(QString())); };
    // Each entity leaves the block once its piece is built, so that the drawing as read and
    // the document do not take their room at once.
    for (; !block.texts.empty(); block.texts.pop_front()) {
        QListEx<QorText> texts;
        texts.append(pieceText(block.texts.front()));
        newPiece()->addPieceText(texts);
    }
    // The contour is tried first, because starting an edition already creates a piece; a polyline
    // with fewer than two real vertices would leave an empty one behind.
    for (; !block.polylines.empty(); block.polylines.pop_front())
        if (polylineContour(block.polylines.front()))
            addPolyline(*newPiece(), block.polylines.front());
    for (; !block.lines.empty(); block.lines.pop_front())
        addLine(*newPiece(), block.lines.front());
    for (; !block.arcs.empty(); block.arcs.pop_front())
        addArc(newPiece(), block.arcs.front());
}

// Finds where the line through p1 and p2 meets the line through p3 and p4, both taken as endless.
// Parallel lines divide by zero, so the result is then not finite and the caller has to check, as
// tangentCurve does.
void intersectionLine(QorPoint const* p1, QorPoint const* p2, QorPoint const* p3, QorPoint const* p4,
                      QorPointPtr result)
{
    QOR_CHECK(p1 && p2 && p3 && p4 && result);
    GeoPoint2D const d1 = *p1 - *p2;
    GeoPoint2D const d2 = *p3 - *p4;
    // The position on the second line, counted from p3. For the lines through (1, 0), (1, 1) and
    // through (0, 1), (1, 1), t is -1 and the result (1, 1).
    double const t = ((p3->y() - p1->y()) * d1.x() - (p3->x() - p1->x()) * d1.y()) /
                     (d1.y() * d2.x() - d1.x() * d2.y());
    result->set(p3->x() + t * d2.x(), p3->y() + t * d2.y());
}

// Gives the direction from b to a with length 1. Coinciding points give (0, 0) instead of a
// division by zero.
void unitDirector(QorPoint const& a, QorPoint const& b, QorPoint* result)
{
    QOR_CHECK(result);
    GeoPoint2D direction = a - b;
    double const length = std::sqrt(direction.x() * direction.x() + direction.y() * direction.y());
    if (length > 0.0)
        direction.set(direction.x() / length, direction.y() / length);
    result->set(direction.x(), direction.y());
}

// Moves p by the distance d in the direction from b to a. A negative distance goes the other way:
// with a at (1, 0), b at the origin and d = -2, p moves by (-2, 0).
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

// Asks for exactly one turn in either direction. An arc from 0 to 720 degrees is not one, and
// sweepOf reduces it to 360.
bool isFullTurn(Arc const& arc)
{
    return std::fabs(std::fabs(arc.endAngle - arc.startAngle) - 360.0) <= 1e-12;
}

QorContourPtr convertArcToBezier(boost::shared_ptr<PieceEditor> editor, Arc const& arc)
{
    QorContourPtr contour(new QorContour);
    double const r = arc.radius;
    // Returns the contour without a point for values that are not finite, as no curve can be
    // computed from them.
    if (!std::isfinite(arc.centre.x) || !std::isfinite(arc.centre.y) || !std::isfinite(r) ||
        !std::isfinite(arc.startAngle) || !std::isfinite(arc.endAngle))
        return contour;
    double start = 0.0;
    double const sweep = sweepOf(arc, start);
    QorPointPtr centre = newPoint(arc.centre.x, arc.centre.y);
    QorPointPtr first = newPoint(arc.centre.x + r, arc.centre.y);
    QorPointPtr last = newPoint(arc.centre.x + r, arc.centre.y);
    turn(*first, start, *centre);
    // The last point is turned straight from angle 0 and not step by step, so the arc ends where
    // the file says whatever the rounding on the way.
    turn(*last, start + sweep, *centre);

    int const curves = arcCurveCount(r, sweep);
    // A sweep of 0 gives 0 curves. The loop then does not run, and the call after it still adds
    // one curve from the first point to the last.
    double const step = curves > 0 ? sweep / curves : 0.0;
    contour->addPoint(first);
    QorPointPtr previous = first;
    // Makes the points between the ends. Radius 1 from 0 to 90 degrees takes two curves of 45, so
    // one point is made here and the last curve follows below.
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
    // The negated comparison also catches a radius that is not a number.
    if (!(r >= kSmallestCircleRadius) || !std::isfinite(r) || !std::isfinite(x) || !std::isfinite(y))
        return contour;
    int const curves = arcCurveCount(r, 360.0);
    // Eight curves keep within the tolerance up to a radius of about 1.59; larger circles need
    // more and are built from turned points.
    if (curves > 8)
        return circleOfCurves(x, y, r, curves);
    QorPointPtr const centre = newPoint(x, y);
    // At 0, 90, 180 and 270 degrees, and the corners of the enclosing square between them.
    QorPointPtr const quarters[4] = {newPoint(x + r, y), newPoint(x, y + r), newPoint(x - r, y), newPoint(x, y - r)};
    QorPointPtr const corners[4] = {newPoint(x + r, y + r), newPoint(x - r, y + r), newPoint(x - r, y - r),
                                    newPoint(x + r, y - r)};
    // At 45, 135, 225 and 315 degrees.
    QorPointPtr diagonals[4];
    for (int k = 0; k < 4; ++k) {
        diagonals[k] = newPoint(0.0, 0.0);
        // Goes from the centre towards the corner by the radius. For a unit circle the first
        // diagonal point is about (0.707, 0.707).
        V_D_U(centre.get(), r, corners[k].get(), centre.get(), diagonals[k]);
    }
    // Quarter and diagonal points alternate, so an even index is a quarter point; the loop over
    // the curves below depends on that.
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
        // For i = 3, k is 1: the curve runs from the point at 135 degrees to the one at 180, with
        // quarters[2] and corners[2]. On a unit circle its control comes to about (-1, 0.414).
        int const k = i / 2;
        bool const fromQuarter = i % 2 == 0;
        QorPointPtr const& quarter = fromQuarter ? quarters[k] : quarters[(k + 1) % 4];
        QorPointPtr const& tangentCorner = fromQuarter ? corners[(k + 3) % 4] : corners[(k + 1) % 4];
        QorCurvePtr curve(new QorCurve(ring[size_t(i)], ring[size_t((i + 1) % 8)]));
        QorPointPtr tangentPoint = newPoint(0.0, 0.0);
        // A second point on the tangent at the diagonal point, one unit away; its distance does
        // not matter, as just the direction of the line counts.
        V_D_U(diagonals[k].get(), 1.0, tangentCorner.get(), centre.get(), tangentPoint);
        intersectionLine(diagonals[k].get(), tangentPoint.get(), quarter.get(), corners[k].get(), curve->control());
        contour->addCurve(curve);
    }
    return contour;
}

} // namespace Import
} // namespace QorSystem
