#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

#include <QPointer>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

class DocumentView;
class Selection;

// Collects ordinary pieces of a view's document for one image piece: a piece whose property
// "isImage" is true, holding a copy of each collected piece's contours as its own. The
// stand-in keeps the collected pieces' outlines only (no link back to them).
class CreateImageHelper
{
public:
    explicit CreateImageHelper(DocumentView* view);
    ~CreateImageHelper();
    CreateImageHelper(CreateImageHelper const&) = delete;
    CreateImageHelper& operator=(CreateImageHelper const&) = delete;

    // Starts with the piece the selection picked; false when it picked no ordinary piece of
    // the view's document.
    bool begin(boost::shared_ptr<Selection> const& selection);
    // Adds the picked piece; an image piece, a piece collected already or an empty pick adds
    // nothing.
    void addImagePiece(boost::shared_ptr<Selection> const& selection);
    // The command that adds the image piece, or null when no collected piece is left in the
    // document or none has a contour. The collection is over either way.
    QorUndoCommand* end();
    // Drops the collection.
    void cancel();

    QListEx<PiecePatPtr> const& pieces() const { return m_pieces; }

private:
    bool collect(boost::shared_ptr<Selection> const& selection);

    QPointer<DocumentView> m_view;
    QListEx<PiecePatPtr> m_pieces;
};

} // namespace QorSystem
