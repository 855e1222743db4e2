/*
 * Handles three jobs that begin with the same left press: moving a picked point, reshaping what
 * was picked, and collecting points for a new curve. The press records its position, view and
 * scene and picks there; the moves and the release then follow the job that this pick allows. A
 * drag that moves or reshapes clears the collected points, so no curve comes of it. Otherwise the
 * points grow click by click under a preview, and stop() turns two or more of them into a command.
 * Commands of all three jobs end on the document's undo stack.
 */
#include "ToolCreateCurve.h"

#include "GridStep.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include "Dialog/OffsetFields.h"
#include "Dialog/ui_Translation.h"

#include <QorConjoin/CurveObject.h>
#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorCore/QorCursor.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <QorCore/Utility.h>
#include <QorGeo/GeoConstants.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/AddSegmentCommand.h>
#include <Shapeview/CreateCurveHelper.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/InteractiveTransformer.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>
#include <boost/make_shared.hpp>

#include <cmath>

namespace QorSystem {

// The "Move" dialog: an offset as distances in X and Y, or as a distance with an angle from
// the X axis. Typing in a field selects its way of input.
class TranslationDialog : public QorDialog, public Ui::Translation
{
public:
    explicit TranslationDialog(QWidget* parent);
    GeoPoint2D offset() const;
};

namespace {
// The two field numbers are single bits, so hideValues() can take them joined, as 768.
const unsigned kFieldReshapeA = 256;
const unsigned kFieldReshapeB = 512;
const int kFixedObjectsKind = 32;
const int kPreviewSteps = 20;
const int kMoveAfterFirstPress = 1;
const int kOtherMove = 3;
const double kZero = 1e-12;

// The points whose ends must differ for a click to count: with up to three points all of
// them, with more the last two, preceded by the third-last when the count is odd.
std::vector<GeoPoint2D> checkList(std::vector<GeoPoint2D> const& points)
{
    size_t n = points.size();
    if (n <= 3)
        return points;
    // Five points start at index 2 and give the last three; four also start at index 2 and give
    // the last two.
    size_t from = n % 2 == 1 ? n - 3 : n - 2;
    return std::vector<GeoPoint2D>(points.begin() + long(from), points.end());
}

bool endsCoincide(std::vector<GeoPoint2D> const& points)
{
    // The list must not be empty. The axes are compared separately: ends 0.00005 apart in x and
    // equal in y coincide, ends 0.0002 apart do not.
    GeoPoint2D const& first = points.front();
    GeoPoint2D const& last = points.back();
    return std::fabs(first.x() - last.x()) < 0.0001 && std::fabs(first.y() - last.y()) < 0.0001;
}

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreateCurve>("curve", QStringLiteral(":/images/tool_curve.png"));
} // namespace

TranslationDialog::TranslationDialog(QWidget* parent) : QorDialog(parent)
{
    setupUi(this);
    // Comes after setupUi(), which creates the widgets of the form.
    OffsetFields::setUp(this, *this);
}

GeoPoint2D TranslationDialog::offset() const
{
    return OffsetFields::offsetOf(*this);
}

// Passes the curve's path to the item so that its bounds follow the curve; paint() draws from the
// curve itself. Call it after each change of the curve's points.
void ToolCreateCurve::NurbsItem::updatePath()
{
    prepareGeometryChange();
    QPainterPath path;
    m_curve.getQPainterPath(path);
    setPath(path);
}

void ToolCreateCurve::NurbsItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QColor color = DocumentScene::selectionColor();
    if (color.isValid()) {
        QPen pen = painter->pen();
        pen.setColor(color);
        painter->setPen(pen);
    }
    if (m_curve.getAllPoints().empty())
        return;
    QPainterPath path;
    m_curve.getQPainterPath(path);
    painter->drawPath(path);
}

ToolCreateCurve::ToolCreateCurve(QString const& iconPath)
    : ToolBase(iconPath)
    , m_state(1)
    , m_preview(nullptr)
    , m_firstPress(false)
    , m_pressPosition(0, 0)
    , m_pressState(1)
    , m_moveMode(kOtherMove)
{
}

// The preview stays with its scene.
ToolCreateCurve::~ToolCreateCurve() {}

QString ToolCreateCurve::toolTip() const
{
    return QCoreApplication::translate("ToolCreateCurve", "Curve");
}

std::vector<Qt::Key> ToolCreateCurve::shortcut() const
{
    return boost::assign::list_of(Qt::Key_C);
}

void ToolCreateCurve::activeCursor(QCursor& cursor) const
{
    cursor = m_reshaper ? QorCursor::cross() : QorCursor::ufo();
}

double ToolCreateCurve::tolerance() const
{
    // Needs a view: stop() and the release test for one, a press has just set it, and a point drag
    // follows a pick that found one.
    double s = m_view->getScale();
    QOR_CHECK_TEXT(s > 0.0, "s > 0.0");
    return DocumentView::snapZoneSize() / s;
}

// Takes ownership of the command in every case: it goes to the undo stack, or is deleted when
// there is no scene or no pattern document.
void ToolCreateCurve::push(QorUndoCommand* command) const
{
    if (!command)
        return;
    DocumentPatPtr document = m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
    if (document)
        document->undoStack()->push(command);
    else
        delete command;
}

boost::shared_ptr<PatternSelection> ToolCreateCurve::pickAtPress() const
{
    if (!m_view)
        return boost::shared_ptr<PatternSelection>();
    // Picks at the position of the press and not of the pointer, so the moves and the release ask
    // about the same spot as the press did.
    return boost::dynamic_pointer_cast<PatternSelection>(m_view->pick(m_pressPosition));
}

void ToolCreateCurve::stop()
{
    // Points of a view that is gone cannot be made into a curve any more.
    if (m_points.size() >= 2 && m_view) {
        m_state = 0;
        double tol = tolerance();
        DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(m_view->scene()->document());
        QListEx<GeoPoint2D> points;
        for (GeoPoint2D const& p : m_points)
            points << p;
        AddSegmentCommand* command = AddSegmentCommand::create(document, m_view->filter(), points, tol, false);
        if (command)
            document->undoStack()->push(command);
    }
    // The clean-up follows the command, which reads the points and the view.
    deletePreview();
    m_points.clear();
    m_reshaper.reset();
    m_transformer.reset();
    m_firstPress = false;
    m_view = nullptr;
    ToolBase::stop();
}

void ToolCreateCurve::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    // Another button finishes the curve: two or more collected points become a segment, a single
    // one is dropped.
    if (event->button() != Qt::LeftButton) {
        m_state = 1;
        stop();
        return;
    }
    // The points belong to the scene of their presses: a press in another view ends them
    // there first, as a stop from the host would.
    if (!m_points.empty() && m_scene != view->scene()) {
        m_state = 1;
        stop();
    }
    leftPress(view, event);
}

void ToolCreateCurve::leftPress(DocumentView* view, QMouseEvent* event)
{
    m_pressState = 1;
    m_view = view;
    m_scene = view->scene();
    m_pressPosition = event->pos();
    // The snap kind is not looked at, so a press needs no snap to yield a point.
    GeoPoint2D p = snappedPoint(view, m_pressPosition, kAllSnaps).first;
    m_dragStart = p;
    m_dragLast = p;
    m_dragTotal = GeoPoint2D();
    m_selection = pickAtPress();

    // Alt returns before the press can add a point or start reshaping; points collected so far
    // stay.
    if (event->modifiers() & Qt::AltModifier) {
        moveByDialog(view);
        return;
    }
    if (m_points.empty())
        m_firstPress = true;
    m_reshapingPoint = p;
    for (GeoPoint2D const& collected : m_points) {
        // A press exactly on a collected point is dropped, so no point is collected twice.
        if (collected == p)
            return;
    }

    m_reshaper = boost::make_shared<CreateCurveHelper>(*m_scene);
    // Reshaping can start only while no points are collected. The press point is collected all the
    // same: a click without a drag keeps it as the start of a curve, while reshapingDrag() clears
    // it.
    if (m_points.empty() && m_reshaper->begin(m_selection)) {
        GetInfoBox()->showValue(kFieldReshapeA, 0.0, 1);
        GetInfoBox()->showValue(kFieldReshapeB, 0.0, 1);
        event->accept();
        view->updateCursor(*this);
        m_points.push_back(p);
        return;
    }
    m_reshaper.reset();
    m_points.push_back(p);
    size_t n = m_points.size();
    if (n == 1)
        return;
    // Coinciding ends keep the new point but neither refresh the preview nor finish the curve. A
    // third point on top of the first thus stays, and a fourth is compared with that third one
    // only.
    if (endsCoincide(checkList(m_points)))
        return;
    ensurePreview();
    // From the third point on, the press completes the curve and stop() makes the command; with
    // two points only the preview is computed.
    if (n >= 3) {
        m_state = 1;
        stop();
        return;
    }
    computePreview(m_points);
}

void ToolCreateCurve::moveByDialog(DocumentView* view)
{
    TranslationDialog dialog(view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    InteractiveTransformer transformer(*m_scene, m_selection);
    transformer.beginTranslation();
    GeoPoint2D const* picked = m_selection ? m_selection->pickedPoint() : nullptr;
    int pressed = 1;
    double tol = tolerance();
    // The typed offset goes in as one step, so beginning, moving and ending happen at once here,
    // where a drag spreads them over its moves and the release.
    transformer.addOffset(dialog.offset(), 0, picked, &pressed, tol);
    push(transformer.end(0, tol));
}

void ToolCreateCurve::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (m_firstPress) {
        m_moveMode = kMoveAfterFirstPress;
        event->accept();
        // A picked point takes precedence: it is dragged even if the press has also started a
        // reshaper.
        boost::shared_ptr<PatternSelection> picked = pickAtPress();
        if (picked && picked->pickedPoint()) {
            pointDrag(event);
            return;
        }
    } else {
        m_moveMode = kOtherMove;
    }
    if (m_reshaper) {
        // While a reshaper exists, moves in another view do nothing, and none reach the preview.
        if (view == m_view && m_firstPress)
            reshapingDrag(view, event);
        return;
    }
    previewMove(view, event);
}

void ToolCreateCurve::pointDrag(QMouseEvent* event)
{
    GeoPoint2D m(m_view->mapToScene(event->pos()));
    // Rounds the distance from the start and not the position, so the point keeps its own offset
    // from the grid. With a step of 1, a start at 0.3 and the pointer at 2.4, the distance 2.1
    // becomes 2 and the result is 2.3.
    if (DocumentView::snapToGrid())
        m = m_dragStart + GridStep::round(m - m_dragStart);
    GeoPoint2D t = m - m_dragLast;
    m_dragTotal += t;
    // The transformer gets the step since the last move together with the position before it, so
    // that position is saved before it is overwritten.
    GeoPoint2D previous = m_dragLast;
    m_dragLast = m;

    InfoBox* panel = GetInfoBox();
    // While the filter shows this kind, no transformer is made and nothing moves; only the X and Y
    // distances are shown.
    if (!m_view->filter().isVisible(kFixedObjectsKind)) {
        // Created on the first move, so a press without one begins no translation.
        if (!m_transformer && m_scene) {
            m_transformer = boost::make_shared<InteractiveTransformer>(*m_scene, m_selection);
            m_transformer->beginTranslation();
        }
        if (m_transformer)
            m_transformer->addOffset(t, 0, &previous, &m_pressState, tolerance());
        panel->showValue(kFieldLength, m_dragTotal.module(), 1);
    }
    panel->showValue(kFieldDx, m_dragTotal.x(), 1);
    panel->showValue(kFieldDy, m_dragTotal.y(), 1);
    // A press on a picked point starts no curve.
    m_points.clear();
}

void ToolCreateCurve::reshapingDrag(DocumentView* view, QMouseEvent* event)
{
    // Scrolls first, so that the mapping below already uses the scrolled view.
    ensureVisible(view, event, nullptr);
    // The empty list also tells mouseReleaseEvent() that a drag took place.
    m_points.clear();
    GeoPoint2D m(view->mapToScene(event->pos()));
    GeoPoint2D o = m - m_reshapingPoint;
    if (DocumentView::snapToGrid())
        o = GridStep::round(o);
    double a = 0.0;
    double b = 0.0;
    m_reshaper->addOffset(o, a, b);
    // Advances by the rounded offset and not to the pointer, so small moves add up. With a step of
    // 1, a first move of 0.4 gives 0, and a second one makes 0.8, which rounds to a whole step.
    m_reshapingPoint += o;
    if (std::fabs(b) <= kZero)
        b = 0.0;
    GetInfoBox()->showValue(kFieldReshapeA, a, 1);
    GetInfoBox()->showValue(kFieldReshapeB, b, 1);
    event->accept();
}

void ToolCreateCurve::previewMove(DocumentView* view, QMouseEvent* event)
{
    // The preview belongs to the scene of the presses; moves elsewhere leave it alone.
    if (m_points.empty() || view->scene() != m_scene)
        return;
    m_view = view;
    std::vector<GeoPoint2D> list = m_points;
    // The pointer stands in as the last point of this local copy; the collected points do not
    // change.
    list.push_back(GeoPoint2D(view->mapToScene(event->pos())));
    ensurePreview();
    // Up to three points are turned into an old-style curve first; a longer list goes into the
    // preview curve as it is.
    if (list.size() <= 3) {
        computePreview(list);
    } else {
        m_preview->curve().setInputPoint(list);
        finishPreview();
    }
}

void ToolCreateCurve::ensurePreview()
{
    // A scene deletes its items when it is destroyed, so a preview without its scene is only
    // forgotten here, as in deletePreview().
    if (m_preview && !m_previewScene)
        m_preview = nullptr;
    if (m_preview || !m_view)
        return;
    m_preview = new NurbsItem;
    m_previewScene = m_view->scene();
    m_previewScene->addItem(m_preview);
    m_preview->setZValue(DocumentScene::kTopMostZValue);
    m_preview->updatePath();
}

void ToolCreateCurve::computePreview(std::vector<GeoPoint2D> const& points)
{
    if (!m_preview)
        return;
    // One control point is derived from the whole list; together with the first and last points it
    // is expanded into the input points of the preview. The list must not be empty.
    GeoPoint2D ctrl = CurveObject::getOldCurveCtrlFromNurbs(points);
    std::vector<GeoPoint2D> out;
    CurveObject::getOldCurvePointsForNurbs(points.front(), ctrl, points.back(), out, kPreviewSteps);
    m_preview->curve().setInputPoint(out);
    finishPreview();
}

void ToolCreateCurve::finishPreview()
{
    CurvePat& curve = m_preview->curve();
    // When the calculation fails, the path shown before stays.
    if (!curve.calculation() || !m_view)
        return;
    // The opposite corners of the viewport give its height in the scene. A viewport 800 pixels
    // high that spans 25.4 cm is passed on as 10 inches and 800 pixels, before the points are
    // calculated.
    int w = m_view->viewport()->width();
    int h = m_view->viewport()->height();
    QPointF a = m_view->mapToScene(QPoint(w, h));
    QPointF b = m_view->mapToScene(QPoint(0, 0));
    // The view may turn y either way: the height is taken without its sign.
    curve.setVisibleHeightInches(std::fabs(b.y() - a.y()) / kInchInCm);
    curve.setVisibleHeightPixels(h);
    curve.calculateAllPoints();
    m_preview->updatePath();
}

void ToolCreateCurve::deletePreview()
{
    if (m_preview && m_previewScene)
        delete m_preview;
    m_preview = nullptr;
}

void ToolCreateCurve::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    m_pressState = 2;
    boost::shared_ptr<PatternSelection> picked = pickAtPress();
    if (m_moveMode == kMoveAfterFirstPress && picked && picked->pickedPoint()) {
        // A transformer exists only if a move created it. Its end() yields one command for the
        // whole drag, so a single undo takes the drag back.
        if (m_transformer && m_scene && m_view)
            push(m_transformer->end(0, tolerance()));
        m_transformer.reset();
        m_firstPress = false;
        return;
    }
    if (view == m_view && m_reshaper) {
        // No points left means that a drag reshaped something, which is committed now. After a
        // plain click the reshaper is discarded without a command.
        if (m_points.empty())
            push(m_reshaper->end());
        m_reshaper.reset();
        // A click that did not drag keeps its point as the start of a curve in this scene.
        m_view = nullptr;
        GetInfoBox()->hideValues(kFieldReshapeA | kFieldReshapeB);
        view->updateCursor(*this);
        event->accept();
    }
    // Moves now go to the preview, until a press finds the list of points empty again.
    m_firstPress = false;
}

} // namespace QorSystem
