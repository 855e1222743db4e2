#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <QUndoCommand>

#include <boost/weak_ptr.hpp>

namespace QorSystem {

// An undo command that exchanges pieces: before[i] is replaced by modified[i] in place in
// the document's list and plan; further modified pieces are added, further before pieces
// removed. Redo puts the modified pieces in, undo the before pieces back; each piece put in
// is received through DocumentPat::updatePiece(p, true).
class QorUndoCommand : public QUndoCommand
{
public:
    explicit QorUndoCommand(DocumentPatPtr const& document = DocumentPatPtr(), QString const& text = QString(),
                            QUndoCommand* parent = nullptr);
    ~QorUndoCommand() override;

    void undo() override;
    void redo() override;
    // The document the command works on; empty once it is gone.
    virtual DocumentPatPtr document() const;
    // Exchanges the pieces of the two lists in the document (redo and undo both do this).
    virtual void applyChange();

    // Makes the change for good without going through the undo stack: each piece in the
    // document takes its modified content in place (the document keeps the piece object, so
    // the commands on the stack still find it); further modified pieces are added and further
    // before pieces removed. Once only, and only on a command that is not applied.
    void applyInPlace();

    void setDocument(DocumentPatPtr const& document) { m_document = document; }
    // One exchange: either piece may be empty (an addition or a removal).
    void addChange(PiecePatPtr const& before, PiecePatPtr const& modified);
    QListEx<PiecePatPtr> const& beforePieces() const { return m_before; }
    QListEx<PiecePatPtr> const& modifiedPieces() const { return m_modified; }
    void appendBefore(PiecePatPtr const& piece) { m_before.append(piece); }
    void appendModified(PiecePatPtr const& piece) { m_modified.append(piece); }
    // The first modified piece, or empty.
    PiecePatPtr modifiedPiece() const;
    // Whether the modified pieces are in the document now.
    bool isApplied() const { return m_applied; }

    // Passes the change on to subordinate pieces; true unless a test refuses it.
    bool propagateChangesToSubordinates(bool, bool, int, bool, QListEx<PiecePatPtr> const&);
    static void setPropagationRefused(bool refused);

    // A command that puts `copy` (an edited working copy) in the place of `original`.
    static QorUndoCommand* fromWorkingCopy(DocumentPatPtr const& document, PiecePatPtr const& original,
                                           PiecePatPtr const& copy, QString const& text);

private:
    boost::weak_ptr<DocumentPat> m_document;
    QListEx<PiecePatPtr> m_before;
    QListEx<PiecePatPtr> m_modified;
    bool m_applied;
};

} // namespace QorSystem
