#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Draws an axis-aligned rectangle: a new piece whose closed contour is the four corners, or
// four internal lines in existing pieces.
class CreateRectCommand : public QorUndoCommand
{
public:
    // A new piece spanning the rectangle: a pattern piece when drawn in the Pieces view, else
    // a plan piece. Null without a document or for an empty rectangle.
    static CreateRectCommand* create(DocumentPatPtr doc, GeoRectangle const& rect, bool inPiecesView);
    // The rectangle of width by height from the picked position (its picked point when there
    // is one; a negative size extends towards smaller coordinates) as four internal lines of
    // each listed piece. Empty entries, repeats and pieces outside the document are skipped;
    // when none is left, the piece the pick hit receives the lines. Null when no piece does,
    // the pick is not a pattern pick, or the width or height is zero.
    static CreateRectCommand* createAsInternalLines(DocumentPatPtr doc, QListEx<PiecePatPtr> const& pieces,
                                                    boost::shared_ptr<Selection> pick, double width, double height,
                                                    bool inPiecesView);

private:
    explicit CreateRectCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
