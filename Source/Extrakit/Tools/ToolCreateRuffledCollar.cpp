/*
 * Turns a left press into a ruffle: a dialog supplies the measures, the press point is snapped,
 * both edges are computed into the band item, and stop() hands them to a command pushed on the
 * document's undo stack. The band item and the view carry the state from the press to stop(),
 * which clears both. The tool registers itself with the factory while the library loads.
 */
#include "Tools/ToolCreateRuffledCollar.h"

#include "CollarDialog.h"
#include "CreateRuffledCollarCommand.h"
#include "ExtrakitFactory.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUndoStack>

namespace QorSystem {

namespace {
const unsigned kAllSnaps = 0xFFFFFFFFu;

void appendEdge(QPainterPath& path, std::vector<GeoPoint2D> const& edge)
{
    if (edge.empty())
        return;
    path.moveTo(edge.front().toQPointF());
    for (GeoPoint2D const& point : edge)
        path.lineTo(point.toQPointF());
}

[[maybe_unused]] const bool registered = ExtrakitFactory::registerTool<ToolCreateRuffledCollar>(
    "Ruffle", QStringLiteral(":/images/tool_ruffled_collar.png"));
} // namespace

QRectF ToolCreateRuffledCollar::RuffledCollarItem::boundingRect() const
{
    GeoRectangle rect;
    m_band.getBoundingRect(&rect);
    return QRectF(rect.minX(), rect.minY(), std::max(0.0, rect.width()), std::max(0.0, rect.height()));
}

void ToolCreateRuffledCollar::RuffledCollarItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QColor color = DocumentScene::selectionColor();
    // An invalid selection colour leaves the painter's own pen in use.
    if (color.isValid()) {
        QPen pen = painter->pen();
        pen.setColor(color);
        painter->setPen(pen);
    }
    QPainterPath path;
    appendEdge(path, m_band.firstEdge);
    painter->drawPath(path);
    if (m_band.secondEdge.empty())
        return;
    appendEdge(path, m_band.secondEdge);
    painter->drawPath(path);
}

ToolCreateRuffledCollar::ToolCreateRuffledCollar(QString const& iconPath)
    : ToolBase(iconPath), m_bandItem(nullptr), m_view(nullptr)
{
}

ToolCreateRuffledCollar::~ToolCreateRuffledCollar()
{
    // The item is never handed to a scene, so the tool owns it and must free it.
    delete m_bandItem;
}

QString ToolCreateRuffledCollar::toolTip() const
{
    return QCoreApplication::translate("ToolCreateRuffledCollar", "Ruffle");
}

void ToolCreateRuffledCollar::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press whose dialog was cancelled leaves its item behind; it is freed here before being
    // replaced.
    delete m_bandItem;
    m_bandItem = new RuffledCollarItem;
    CollarDialog dialog(view);
    m_view = view;
    // On cancel the view stays set but the edges are empty, so a later stop() pushes no command
    // and just cleans up.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_origin = snappedPoint(view, event->pos(), kAllSnaps).first;
    CollarData data;
    dialog.getInputData(&data);
    CollarObjectPat& band = m_bandItem->band();
    band.firstEdge.clear();
    band.secondEdge.clear();
    // Half the height is the radius of the first half ring. A height of 2 with a gap of 0.5 gives
    // a = 1: the first edge starts with radius 1, the next half ring has 1 + 1.25 = 2.25, and the
    // second edge runs 2 further out. On refusal both edges stay empty, so the stop() below adds
    // nothing to the document.
    if (!CollarObjectPat::getHeYeLingPointShape2(&band.firstEdge, &band.secondEdge, m_origin, data.height * 0.5,
                                                 data.gap, data.length, 0.0, 0)) {
        QorApplication::instance()->displayWarning(
            QCoreApplication::translate("ToolCreateRuffledCollar", "The ruffle is too long for its height."),
            QString(), nullptr);
    }
    band.length = data.length;
    band.height = data.height;
    band.gap = data.gap;
    band.internalSegments = data.internalSegments;
    band.drawInPiecesView = data.drawInPiecesView;
    stop();
}

void ToolCreateRuffledCollar::showPiece(DocumentScene& scene, CreateRuffledCollarCommand const& command)
{
    if (PiecePatPtr piece = command.modifiedPiece())
        scene.activatePiece(piece, true);
}

void ToolCreateRuffledCollar::stop()
{
    if (m_view) {
        double const s = m_view->getScale();
        QOR_CHECK_CONDITION(s > 0.0);
        CollarObjectPat& band = m_bandItem->band();
        if (!band.firstEdge.empty()) {
            DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(m_view->scene()->document());
            CreateRuffledCollarCommand* command = CreateRuffledCollarCommand::create(
                document, m_view->filter(), band.firstEdge, band.secondEdge, kJoinTolerance, band.drawInPiecesView,
                band.internalSegments, &band);
            // The command is null when there is no document, so this test also guards the use of
            // the document pointer.
            if (command) {
                // The undo stack takes ownership and runs the command's redo() during the push, so
                // the piece is asked for only after the change has been made.
                document->undoStack()->push(command);
                showPiece(*m_view->scene(), *command);
            }
        }
        // With the view cleared, another stop() skips this block and does not touch the deleted
        // item.
        m_view = nullptr;
        delete m_bandItem;
        m_bandItem = nullptr;
    }
    ToolBase::stop();
}

void ToolCreateRuffledCollar::mouseReleaseEvent(DocumentView* view, QMouseEvent* event)
{
    ToolBase::mouseReleaseEvent(view, event);
}

void ToolCreateRuffledCollar::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolCreateRuffledCollar::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

} // namespace QorSystem
