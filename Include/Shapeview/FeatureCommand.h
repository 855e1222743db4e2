#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/ShapeInfo.h>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

namespace QorSystem {

// The one road of every feature command (darts, pleats, shirring ...): a working copy of the
// piece receives the feature's database object and its record; redo swaps the copy into
// the document, undo puts the original back.
class FeatureCommand : public QorUndoCommand
{
public:
    // Changes the working copy; answers false when the feature cannot be made there.
    typedef boost::function<bool(PiecePat& copy)> Edit;

    // Appends a feature record to a piece.
    static void addRecord(PiecePat& piece, boost::shared_ptr<ShapeInfo const> const& info, long object);
    // Appends a new record of class Record (a ShapeInfo with an `info` member) holding `info`.
    template <typename Record, typename Info>
    static void addRecord(PiecePat& piece, Info const& info, long object)
    {
        boost::shared_ptr<Record> record = boost::make_shared<Record>();
        record->info = info;
        addRecord(piece, record, object);
    }

protected:
    FeatureCommand(DocumentPatPtr const& document, QString const& text);

    // Edits a working copy of the piece, which must be in the document; false (and nothing
    // kept) when the edit refuses.
    bool prepare(PiecePatPtr const& piece, Edit const& edit);

    // Builds a command of class C (constructed from the document) that makes the edit;
    // null when the edit refuses.
    template <typename C>
    static C* build(DocumentPatPtr const& document, PiecePatPtr const& piece, Edit const& edit)
    {
        if (!document || !piece)
            return nullptr;
        C* command = new C(document);
        if (!command->prepare(piece, edit)) {
            delete command;
            return nullptr;
        }
        return command;
    }
};

} // namespace QorSystem
