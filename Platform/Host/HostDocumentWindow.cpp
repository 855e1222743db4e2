/*
 * Shows one document in one view and handles fitting, closing and cutting for it. Resizes of the
 * view's viewport pass through eventFilter(), which fits the pattern until the first cursorMoved
 * signal ends that. Closing first goes through the question, if one is set. createPiece() copies
 * the selected points into a new contour and pushes the piece as an undo command, so the
 * document's undo stack carries both the cut and the answer of hasUnexportedChanges().
 */
#include "HostDocumentWindow.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/Logger.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/PieceGeometry.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QUndoStack>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace QorSystem {

namespace {
// The selected points of the first contour that has at least three of them, in ring order.
QListEx<GeoPoint2D> selectedOutline(DocumentPat const& document)
{
    for (PiecePatPtr const& piece : document.pieces(255)) {
        for (GabaritObject* contour : piece->group()->gabarits()) {
            QListEx<GeoPoint2D> outline;
            for (CDbPointQOR* point : contour->points()) {
                if (point->isSelected())
                    outline.append(point->position());
            }
            // Points are not gathered across contours: two selected on one and two on another give
            // no outline.
            if (outline.size() >= 3)
                return outline;
        }
    }
    return QListEx<GeoPoint2D>();
}
} // namespace

HostDocumentWindow::HostDocumentWindow(DocumentPatPtr const& document, QWidget* parent)
    : DocumentWindow(parent), m_document(document), m_view(new DocumentView(document, this)), m_fitOnResize(true)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);
    // Nothing here sets the flag again, so a zoom or position the user chose survives later
    // resizes.
    connect(m_view, &DocumentView::cursorMoved, this, [this]() { m_fitOnResize = false; });
    m_view->viewport()->installEventFilter(this);
}

bool HostDocumentWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport's own size is the one to fit to.
    if (m_fitOnResize && watched == m_view->viewport() && event->type() == QEvent::Resize)
        m_view->fitAll();
    // The resize is passed on rather than consumed, so the viewport still handles it.
    return DocumentWindow::eventFilter(watched, event);
}

HostDocumentWindow::~HostDocumentWindow() {}

bool HostDocumentWindow::hasUnexportedChanges() const
{
    return !m_document->undoStack()->isClean();
}

void HostDocumentWindow::closeEvent(QCloseEvent* event)
{
    // Without a question the window closes at once; ignoring the event is what keeps it open.
    if (m_closeQuestion && !m_closeQuestion(*this)) {
        event->ignore();
        return;
    }
    DocumentWindow::closeEvent(event);
}

void HostDocumentWindow::createPiece()
{
    DocumentWindow::createPiece();
    QListEx<GeoPoint2D> outline = selectedOutline(*m_document);
    if (outline.isEmpty()) {
        HintLine(InfoLevel2) << QCoreApplication::translate("HostDocumentWindow",
                                                            "Select three or more points of a contour to cut a piece");
        return;
    }
    PiecePatPtr piece = PieceGeometry::newPiece(*m_document);
    QorContourPtr contour = boost::make_shared<QorContour>();
    for (GeoPoint2D const& p : outline)
        contour->addPoint(boost::make_shared<QorPoint>(p.x(), p.y(), QorPoint::PlainPoint));
    PieceEditor editor(piece);
    editor.setGradingNest(m_document->gradingNest());
    editor.addContour(contour);
    QorUndoCommand* command =
        new QorUndoCommand(m_document, QCoreApplication::translate("HostDocumentWindow", "Cut Piece"));
    // The empty pointer takes the place of an earlier state, which a newly cut piece does not
    // have.
    command->addChange(PiecePatPtr(), piece);
    // The stack takes ownership of the command and runs its redo at once.
    m_document->undoStack()->push(command);
}

} // namespace QorSystem
