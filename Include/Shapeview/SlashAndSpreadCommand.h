#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Slashes the piece at a straight segment and spreads it by a measure. The stand-in records
// it in the piece's edit log: "slash and spread #1-#2 1.5".
class SlashAndSpreadCommand : public QorUndoCommand
{
public:
    // True for a straight segment of some length; writes its base ends.
    static bool isValidClick(SelectionPtr selection, GeoPoint2D* start, GeoPoint2D* end);
    // Null for no such segment, a locked piece, or a measure that is not finite.
    static SlashAndSpreadCommand* create(DocumentPatPtr doc, SelectionPtr selection, double measure);

private:
    explicit SlashAndSpreadCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
