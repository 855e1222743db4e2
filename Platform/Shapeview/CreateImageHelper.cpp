/*
 * Collects pieces one at a time and then builds a single image piece from their outlines. begin()
 * starts a fresh list, addImagePiece() extends it, and end() makes the command while cancel()
 * drops the list. Both ways of adding go through collect(), which keeps m_pieces free of
 * duplicates, image pieces and pieces outside the view's document.
 */
#include <Shapeview/CreateImageHelper.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GabaritObject.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/QorContour.h>
#include <Shapebase/QorPoint.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

namespace QorSystem {

namespace {
// A contour through the ring's positions.
QorContourPtr outlineOf(GabaritObject const& contour)
{
    // Just positions are taken over, as plain points, so a curve in the source arrives as a chain
    // of straight steps.
    QorContourPtr outline = boost::make_shared<QorContour>();
    for (GeoPoint2D const& p : contour.polygon())
        outline->addPoint(boost::make_shared<QorPoint>(p.x(), p.y(), QorPoint::PlainPoint));
    return outline;
}
} // namespace

CreateImageHelper::CreateImageHelper(DocumentView* view) : m_view(view) {}

CreateImageHelper::~CreateImageHelper() {}

bool CreateImageHelper::begin(boost::shared_ptr<Selection> const& selection)
{
    m_pieces.clear();
    return collect(selection);
}

void CreateImageHelper::addImagePiece(boost::shared_ptr<Selection> const& selection)
{
    // The result is dropped: a piece that cannot be added leaves the list as it was.
    collect(selection);
}

bool CreateImageHelper::collect(boost::shared_ptr<Selection> const& selection)
{
    boost::shared_ptr<PatternSelection> picked = boost::dynamic_pointer_cast<PatternSelection>(selection);
    PiecePatPtr piece = picked ? picked->piece() : PiecePatPtr();
    DocumentPatPtr document =
        m_view ? boost::dynamic_pointer_cast<DocumentPat>(m_view->document()) : DocumentPatPtr();
    // The test for images keeps an image piece from becoming the source of another one, and the
    // last test makes a repeated click on the same piece harmless.
    if (!piece || piece->isImage() || !document || !document->contains(piece.get()) || m_pieces.contains(piece))
        return false;
    m_pieces.append(piece);
    return true;
}

QorUndoCommand* CreateImageHelper::end()
{
    QListEx<PiecePatPtr> collected;
    // Swapping empties the helper at once, so the list is gone even when end() returns null below.
    collected.swap(m_pieces);
    DocumentPatPtr document =
        m_view ? boost::dynamic_pointer_cast<DocumentPat>(m_view->document()) : DocumentPatPtr();
    if (!document)
        return nullptr;
    PiecePatPtr image = PieceGeometry::newPiece(*document);
    bool outlined = false;
    // The list is matched against the document again, because the pieces were checked when they
    // were clicked and not since.
    for (PiecePatPtr const& piece : PieceGeometry::documentPieces(*document, collected)) {
        for (GabaritObject const* contour : piece->group()->gabarits()) {
            // A contour of fewer than two positions draws no edge. If no contour passes, the new
            // piece is discarded and no command is made.
            if (contour->polygon().size() < 2)
                continue;
            PieceEditor(image).addContour(outlineOf(*contour));
            outlined = true;
        }
    }
    if (!outlined)
        return nullptr;
    image->setImage(true);
    QorUndoCommand* command =
        new QorUndoCommand(document, QCoreApplication::translate("CreateImageHelper", "Create Image Piece"));
    command->addChange(PiecePatPtr(), image);
    return command;
}

void CreateImageHelper::cancel()
{
    // Recorded before the clear, so the number is that of the pieces given up.
    CommandRecorder::instance()->record(QStringLiteral("CreateImageHelper::cancel"),
                                        QString::number(m_pieces.size()));
    m_pieces.clear();
}

} // namespace QorSystem
