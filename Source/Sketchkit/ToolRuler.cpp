/*
 * Measures the straight distance between two points of a scene. A press fixes the first point and
 * creates a dashed preview line, moves drag its other end, and a release with some length replaces
 * it by a permanent-looking drawing with ticks and arrowheads plus a modeless distance window.
 * With Alt held before a line exists, a press lists the lengths of the selection instead, and the
 * tool's shortcut key shows segment lengths. Mouse and key handlers do their work inside
 * guarded(), and a failure in a mouse handler ends the measurement through stop().
 */
#include "ToolRuler.h"

#include "Dialog/SelectionLengthsDialog.h"
#include "Dialog/ToolRulerDialogs.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorApplication.h>
#include <QorCore/QorCursor.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/ViewFilter.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/RulerHelper.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <QCoreApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsPolygonItem>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPen>
#include <QVariant>

#include <boost/assign/list_of.hpp>
#include <boost/bind/bind.hpp>

#include <cmath>
#include <exception>

namespace QorSystem {

namespace {
// Every snap kind but grid rounding.
const unsigned kMeasureSnaps = 0xFFFEFFFFu;
// Compared per axis in scene units: points 0.00005 apart in both x and y count as one, and a line
// between them stays hidden and unmeasured.
const double kSamePoint = 1e-4;
// Ticks and arrowheads start this share of the length inward from each end.
const double kInward = 0.02;
const double kArrowAngle = 20.0;

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolRuler>("ruler", QStringLiteral(":/images/tool_ruler.png"));

bool samePoint(QPointF const& a, QPointF const& b)
{
    return std::fabs(a.x() - b.x()) < kSamePoint && std::fabs(a.y() - b.y()) < kSamePoint;
}

// Gives the point just inside one end, from which ticks and arrowheads take their size. For a line
// from (0, 0) to (100, 0) it is (2, 0), so the tick there runs between (0, -2) and (0, 2) and the
// arrowhead's sides are 2 long.
GeoPoint2D inward(GeoPoint2D const& from, GeoPoint2D const& to)
{
    return GeoPoint2D(from.x() + kInward * (to.x() - from.x()), from.y() + kInward * (to.y() - from.y()));
}

QGraphicsLineItem* lineItem(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return new QGraphicsLineItem(QLineF(a.toQPointF(), b.toQPointF()));
}

// The tick across an end: the inward point turned a quarter turn either way about the end.
QGraphicsLineItem* tick(GeoPoint2D const& end, GeoPoint2D const& inner)
{
    return lineItem(inner.rotated(-90.0, end), inner.rotated(90.0, end));
}

// The tip lies on the end itself and the two other corners are the inner point turned 20 degrees
// either way, so the head opens by 40 degrees.
QGraphicsPolygonItem* arrowhead(GeoPoint2D const& end, GeoPoint2D const& inner)
{
    QPolygonF triangle;
    triangle << end.toQPointF() << inner.rotated(-kArrowAngle, end).toQPointF()
             << inner.rotated(kArrowAngle, end).toQPointF();
    QGraphicsPolygonItem* item = new QGraphicsPolygonItem(triangle);
    item->setPen(Qt::NoPen);
    return item;
}

// Deleter for m_line. Destroying a QGraphicsItem also takes it out of its scene, so resetting the
// pointer is enough to clear the preview.
void deleteItem(QGraphicsLineItem* item)
{
    delete item;
}
} // namespace

ToolRuler::ToolRuler(QString const& iconPath) : ToolBase(iconPath), m_scene(nullptr), m_altHeld(false) {}

ToolRuler::~ToolRuler()
{
    m_line.reset();
}

QString ToolRuler::toolTip() const
{
    return QCoreApplication::translate("ToolRuler", "Ruler");
}

std::vector<Qt::Key> ToolRuler::shortcut() const
{
    return boost::assign::list_of(Qt::Key_R);
}

// Keeps exceptions from leaving Qt's event handlers: any error is displayed and turned into false,
// and the caller decides what to do next.
bool ToolRuler::guarded(boost::function<void()> const& action)
{
    try {
        action();
        return true;
    } catch (std::exception const& error) {
        QorApplication::instance()->displayError(QString::fromUtf8(error.what()), QString(), nullptr);
    } catch (...) {
        QorApplication::instance()->displayError(
            QCoreApplication::translate("QorSystem::QorApplication", "Unexpected Error"), QString(), nullptr);
    }
    return false;
}

void ToolRuler::stop()
{
    // Guarded too, since the mouse handlers call stop() after a failure and a second exception
    // there would escape them.
    guarded([this]() {
        m_scene = nullptr;
        m_line.reset();
        m_altHeld = false;
        ToolBase::stop();
    });
}

void ToolRuler::activeCursor(QCursor& cursor) const
{
    if (m_line)
        cursor = QorCursor::cross();
    else
        cursor = m_altHeld ? QorCursor::option() : QorCursor::ufo();
}

bool ToolRuler::measuringIn(DocumentView* view) const
{
    return m_line && m_scene && m_scene == view->scene();
}

void ToolRuler::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (!guarded(boost::bind(&ToolRuler::press, this, view, event)))
        stop();
}

void ToolRuler::press(DocumentView* view, QMouseEvent* event)
{
    // Comes before the button check, so with Alt held any button opens the lengths window.
    if (!m_line && m_altHeld) {
        showSelectionLengths(view);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A line pending in another scene is dropped, and this press then starts a new one here.
    if (m_line && m_scene != view->scene())
        stop();
    m_scene = view->scene();
    GeoPoint2D p = snappedPoint(view, event->pos(), kMeasureSnaps).first;
    // With a line already pending in this scene, the press keeps its first point, and the release
    // that follows measures to the current end.
    if (!m_line) {
        QGraphicsLineItem* line = new QGraphicsLineItem(QLineF(p.toQPointF(), p.toQPointF()));
        QPen pen(QBrush(Qt::gray, Qt::SolidPattern), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
        line->setPen(pen);
        line->setVisible(false);
        m_scene->addItem(line);
        m_line.reset(line, &deleteItem);
    }
    event->accept();
    view->updateCursor(*this);
}

void ToolRuler::showSelectionLengths(DocumentView* view)
{
    QListEx<double> lengths = RulerHelper::selectionLengths(*view->scene());
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    // Without measurable lengths or a pattern document no window opens, but the tool stops all the
    // same.
    if (!lengths.isEmpty() && document) {
        SelectionLengthsDialog* window = new SelectionLengthsDialog(document->gradingNest(), lengths, view);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
        window->show();
        window->setFocus(Qt::OtherFocusReason);
    }
    stop();
    view->updateCursor(*this);
}

void ToolRuler::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    if (!guarded([this, view, event]() {
            // Outside a measurement, or over another scene, the move only gives snap feedback and
            // the event is not accepted.
            if (!measuringIn(view)) {
                snappedPoint(view, event->pos(), kAllSnaps);
                return;
            }
            QLineF line = m_line->line();
            line.setP2(snappedPoint(view, event->pos(), kMeasureSnaps).first.toQPointF());
            m_line->setLine(line);
            m_line->setVisible(!samePoint(line.p1(), line.p2()));
            event->accept();
        }))
        stop();
}

void ToolRuler::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    if (!guarded(boost::bind(&ToolRuler::release, this, view, event)))
        stop();
}

void ToolRuler::release(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    // A release on the starting point keeps the line pending, so both ways work: press, drag and
    // release, or click, move and click again.
    if (!m_line || samePoint(m_line->line().p1(), m_line->line().p2())) {
        view->updateCursor(*this);
        return;
    }
    // Must run before stop(), which releases the line and the scene that measure() reads.
    measure(view);
    stop();
    view->updateCursor(*this);
}

void ToolRuler::measure(DocumentView* view)
{
    GeoPoint2D p1(m_line->line().p1());
    GeoPoint2D p2(m_line->line().p2());
    GeoPoint2D q1 = inward(p1, p2);
    GeoPoint2D q2 = inward(p2, p1);
    QGraphicsItemGroup* drawing = new QGraphicsItemGroup;
    // Not selectable, so the drawing cannot end up in the scene's selection along with pattern
    // items.
    drawing->setFlag(QGraphicsItem::ItemIsSelectable, false);
    drawing->setZValue(DocumentScene::kTopMostZValue);
    drawing->addToGroup(lineItem(p1, p2));
    drawing->addToGroup(tick(p1, q1));
    drawing->addToGroup(tick(p2, q2));
    drawing->addToGroup(arrowhead(p1, q1));
    drawing->addToGroup(arrowhead(p2, q2));
    m_scene->addItem(drawing);
    P2PDistanceDialog* window = new P2PDistanceDialog(p1, p2, drawing, view);
    // The window stays open after this call and no pointer to it is kept, so closing it has to
    // delete it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
    window->setFocus(Qt::OtherFocusReason);
}

bool ToolRuler::onKeyChanged(bool pressed, unsigned key)
{
    bool answer = false;
    bool ok = guarded([this, pressed, key, &answer]() {
        // Alt matters only while no line exists. As a press with Alt held never starts a line,
        // m_altHeld is false throughout a measurement.
        if (!m_line && key == unsigned(Qt::Key_Alt)) {
            m_altHeld = pressed;
            answer = true;
            return;
        }
        QString text = QKeySequence(int(key)).toString(QKeySequence::PortableText);
        // The key is compared as portable text with the object's ShortCut property; a key without
        // text never matches, even if that property is empty.
        if (text.isEmpty() || text != property("ShortCut").toString())
            return;
        DocumentPatPtr document =
            boost::dynamic_pointer_cast<DocumentPat>(QorApplication::instance()->currentDocument());
        if (document) {
            PatternFilter filter(3);
            SegmentLengthCommand::showSegmentLengthByRuler(PatternSelection::selectedObjects(*document, filter),
                                                           PatternFilter::defaultScreenView().isVisible(0x80000));
        }
        // The shortcut counts as handled even when the current document is not a pattern document
        // and nothing is shown.
        answer = true;
    });
    // A failed action is reported as not handled; unlike the mouse handlers, this one leaves a
    // pending line in place.
    return ok && answer;
}

} // namespace QorSystem
