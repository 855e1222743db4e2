/*
 * Runs an edit on a working copy of a piece and adds the pair to the command only when the edit
 * succeeds. A piece that the document does not list is refused before a copy is made.
 */
#include <Shapeview/FeatureCommand.h>

namespace QorSystem {

FeatureCommand::FeatureCommand(DocumentPatPtr const& document, QString const& text) : QorUndoCommand(document, text)
{
}

void FeatureCommand::addRecord(PiecePat& piece, boost::shared_ptr<ShapeInfo const> const& info, long object)
{
    PieceFeature feature;
    feature.info = info;
    feature.object = object;
    piece.addFeature(feature);
}

bool FeatureCommand::prepare(PiecePatPtr const& piece, Edit const& edit)
{
    DocumentPatPtr doc = document();
    if (!doc || !piece || !doc->pieces(255).contains(piece))
        return false;
    PiecePatPtr copy = piece->workingCopy();
    if (!edit(*copy))
        return false;
    addChange(piece, copy);
    return true;
}

} // namespace QorSystem
