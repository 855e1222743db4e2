/*
 * Lets the user drag a curve of a piece, or a single point of an image piece, and turns the drag
 * into one undoable change. begin() takes a working copy and finds the dragged curve or point in
 * it, addOffset() moves that copy step by step and redraws a preview path in the scene, and end()
 * pairs the copy with the original in a command. The original piece is not altered during the
 * drag, so dropping the copy drops the change. At the calls to end() and addOffset(), m_curve or
 * m_point tells which kind of drag is running, and m_total holds the sum of the offsets so far.
 */
#include <Shapeview/CreateCurveHelper.h>
#include <Shapeview/DocumentScene.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>
#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
// A drag whose total is no larger than this on both axes counts as no move, and end() then gives
// no command.
const double kNoMove = 1e-12;

// The curve of a contour edge: the curve holding either end as an inner point, or the
// curve running straight from the edge's start to its end.
CurveObject* curveOfEdge(GabaritObject const* contour, int edge)
{
    std::vector<CDbPointQOR*> const& ring = contour->points();
    if (edge < 0 || ring.size() < 2)
        return nullptr;
    CDbPointQOR* a = ring[size_t(edge)];
    // The modulo closes the ring: with 4 points, edge 3 runs from point 3 back to point 0.
    CDbPointQOR* b = ring[(size_t(edge) + 1) % ring.size()];
    if (CurveObject* curve = contour->curveOf(a))
        return curve;
    if (CurveObject* curve = contour->curveOf(b))
        return curve;
    // A curve without inner points cannot be found through its points, so it is matched by its two
    // ends. Both must agree in direction, as an end point alone may also belong to a neighbouring
    // edge.
    for (CurveObject* curve : contour->curves()) {
        if (curve->getStartPoint() == a && curve->getEndPoint() == b)
            return curve;
    }
    return nullptr;
}

// Just the first picked object counts. A line gives its own curve, while a contour has to be
// resolved through the picked edge; the result is null when nothing curved was hit.
CurveObject* pickedCurve(PatternSelection const& selection)
{
    if (selection.objects().isEmpty())
        return nullptr;
    PatternSelection::PickedObject const& picked = selection.objects().first();
    if (picked.kind == PatternSelection::LinePicked && picked.line)
        return picked.line->getCurve();
    if (picked.kind == PatternSelection::ContourPicked && picked.contour)
        return curveOfEdge(picked.contour, picked.edge);
    return nullptr;
}

// Each inner point's place along the curve, by length, from 0 at the start to 1 at the end.
std::vector<double> innerPlaces(CurveObject const& curve)
{
    std::vector<GeoPoint2D> positions = curve.positions();
    std::vector<double> along(positions.size(), 0.0);
    // Running length up to each position: positions at x = 0, 1 and 4 on a straight line give 0, 1
    // and 4, so the inner point's place is 1 / 4 = 0.25.
    for (size_t i = 1; i < positions.size(); ++i)
        along[i] = along[i - 1] + positions[i - 1].distance(positions[i]);
    double total = along.empty() ? 0.0 : along.back();
    std::vector<double> places;
    // Both ends are left out, so entry i belongs to inner point i. Writing i + 1 < size keeps the
    // unsigned test right for an empty curve. If all positions coincide, the places are spread by
    // index instead of dividing by zero: four positions give 1/3 and 2/3.
    for (size_t i = 1; i + 1 < positions.size(); ++i)
        places.push_back(total > 0.0 ? along[i] / total : double(i) / double(positions.size() - 1));
    return places;
}

// The positions before the point, the point and after it in a chain that holds it.
void appendAround(std::vector<CDbPointQOR*> const& chain, bool closed, CDbPointQOR const* point,
                  std::vector<GeoPoint2D>& positions)
{
    auto at = std::find(chain.begin(), chain.end(), point);
    if (at == chain.end())
        return;
    size_t index = size_t(at - chain.begin());
    size_t n = chain.size();
    // Adding n before subtracting 1 keeps the unsigned index from wrapping: in a closed chain of
    // 5, index 0 gives (0 + 5 - 1) % 5 = 4. In an open chain an end point gets just its one
    // neighbour.
    if (index > 0 || closed)
        positions.push_back(chain[(index + n - 1) % n]->position());
    positions.push_back(point->position());
    if (index + 1 < n || closed)
        positions.push_back(chain[(index + 1) % n]->position());
}

// The largest distance of a position from the chord between the curve's ends, so a straight curve
// has depth 0.
double depthOf(CurveObject const& curve)
{
    std::vector<GeoPoint2D> positions = curve.positions();
    if (positions.size() < 2)
        return 0.0;
    GeoSegment2D chord(positions.front(), positions.back());
    double depth = 0.0;
    for (GeoPoint2D const& p : positions)
        depth = std::max(depth, chord.distance(p));
    return depth;
}
} // namespace

CreateCurveHelper::CreateCurveHelper(DocumentScene& scene)
    : m_scene(&scene), m_curve(nullptr), m_point(nullptr), m_preview(nullptr)
{
}

CreateCurveHelper::~CreateCurveHelper()
{
    // The preview went with its scene when the scene is gone.
    if (m_scene)
        delete m_preview;
}

bool CreateCurveHelper::begin(boost::shared_ptr<Selection> const& selection)
{
    boost::shared_ptr<PatternSelection> picked = boost::dynamic_pointer_cast<PatternSelection>(selection);
    // A point of an image piece is dragged alone; elsewhere points do not start a drag.
    if (picked && picked->kind() == PatternSelection::PointPicked)
        return picked->piece() && picked->piece()->isImage() && beginPoint(picked);
    CurveObject* curve = picked ? pickedCurve(*picked) : nullptr;
    if (!curve || !picked->piece())
        return false;
    // The curve is looked up by its index in the original and taken at the same index in the copy.
    // This relies on workingCopy() keeping the order of the curves; with another order the drag
    // would bend the wrong curve.
    QList<CurveObject*> curves = picked->piece()->group()->curves();
    int index = curves.indexOf(curve);
    if (index < 0)
        return false;
    m_original = picked->piece();
    m_copy = m_original->workingCopy();
    m_curve = m_copy->group()->curves().at(index);
    m_total = GeoPoint2D();
    return true;
}

bool CreateCurveHelper::beginPoint(boost::shared_ptr<PatternSelection> const& picked)
{
    CDbPointQOR* point = picked->pickedVector();
    if (!point || !picked->piece())
        return false;
    m_original = picked->piece();
    m_copy = m_original->workingCopy();
    // The point is found in the copy by its number, since the picked pointer belongs to the
    // original piece and moving it would change the document directly.
    m_point = m_copy->group()->vectorByNumber(point->number());
    m_total = GeoPoint2D();
    return m_point != nullptr;
}

// The offset is the step since the last call, not the distance from the start. For a point, length
// returns the straight distance moved so far and depth stays 0; for a curve they are its new
// length and its depth over the chord.
void CreateCurveHelper::addOffset(GeoPoint2D const& offset, double& length, double& depth)
{
    length = 0.0;
    depth = 0.0;
    if (m_point) {
        m_point->translate(offset);
        CDbGroupObject* group = m_copy->group();
        group->againObjects(true, group->getGradingData(), true);
        m_total += offset;
        length = m_total.module();
        updatePreview();
        return;
    }
    if (!m_curve)
        return;
    // The places are measured before anything moves, so the step is weighted by the shape it
    // starts from.
    std::vector<double> places = innerPlaces(*m_curve);
    // The middle of a quadratic follows its control point at half the distance, so the control
    // moves twice the offset to keep the curve's middle under the cursor.
    m_curve->setControl(m_curve->control() + offset * 2.0);
    if (m_curve->isGenerated()) {
        m_curve->recalculatesCurve(true, nullptr);
    } else {
        std::vector<CDbPointQOR*> const& inner = m_curve->innerPoints();
        // Stored inner points get the shift that the same control move gives a quadratic: 2t(1 -
        // t) times the doubled offset. At place 0.5 the factor is 1, at 0.25 it is 0.75, and at
        // the ends it falls to 0, so the curve stays attached to its neighbours.
        for (size_t i = 0; i < inner.size() && i < places.size(); ++i)
            inner[i]->translate(offset * (4.0 * places[i] * (1.0 - places[i])));
    }
    m_total += offset;
    length = m_curve->length();
    depth = depthOf(*m_curve);
    updatePreview();
}

QorUndoCommand* CreateCurveHelper::end()
{
    // The sum decides, not the path: a drag of +3 and then -3 ends at 0 and leaves no undo step.
    if ((!m_curve && !m_point) || (std::fabs(m_total.x()) <= kNoMove && std::fabs(m_total.y()) <= kNoMove))
        return nullptr;
    DocumentPatPtr document = m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
    if (!document)
        return nullptr;
    QString text = m_point ? QCoreApplication::translate("CreateCurveHelper", "Move Point")
                           : QCoreApplication::translate("CreateCurveHelper", "Reshape Curve");
    QorUndoCommand* command = QorUndoCommand::fromWorkingCopy(document, m_original, m_copy, text);
    // Both pointers lead into the copy that the command was just built from. Clearing them ends
    // the drag, so a second end() returns null and a late addOffset() changes nothing.
    m_curve = nullptr;
    m_point = nullptr;
    return command;
}

void CreateCurveHelper::updatePreview()
{
    if (!m_scene)
        return;
    // The item is made at the first step and reused afterwards, so a drag that never moves adds
    // nothing to the scene. The cosmetic pen keeps its width on screen at any zoom.
    if (!m_preview) {
        m_preview = new QGraphicsPathItem;
        QPen pen(DocumentScene::selectionColor());
        pen.setCosmetic(true);
        m_preview->setPen(pen);
        m_preview->setZValue(DocumentScene::kTopMostZValue);
        m_scene->addItem(m_preview);
    }
    std::vector<GeoPoint2D> positions;
    if (m_curve) {
        positions = m_curve->positions();
    } else {
        // The point with its neighbours along the first contour or line that holds it.
        for (GabaritObject const* contour : m_copy->group()->gabarits()) {
            // The first chain that yields positions wins; the emptiness test keeps later contours
            // and lines from appending theirs to the same path.
            if (positions.empty())
                appendAround(contour->points(), true, m_point, positions);
        }
        for (LineObject const* line : m_copy->group()->lines()) {
            if (positions.empty())
                appendAround(line->points(), false, m_point, positions);
        }
        if (positions.empty())
            positions.push_back(m_point->position());
    }
    QPainterPath path;
    if (!positions.empty()) {
        path.moveTo(positions.front().toQPointF());
        for (size_t i = 1; i < positions.size(); ++i)
            path.lineTo(positions[i].toQPointF());
    }
    m_preview->setPath(path);
}

} // namespace QorSystem
