/*
 * Undoes and redoes changes to a document's pieces by swapping two lists kept in pairs, the pieces
 * before and after. m_applied tells which list the document holds, and applyChange() uses it to
 * choose the direction. applyInPlace() is the one-time alternative, which moves new content into
 * the existing piece objects and then empties the lists.
 */
#include <Shapebase/QorUndoCommand.h>

#include <algorithm>

namespace QorSystem {

namespace {
// One flag for all commands, not one for each.
bool propagationRefused = false;
} // namespace

QorUndoCommand::QorUndoCommand(DocumentPatPtr const& document, QString const& text, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_document(document), m_applied(false)
{
}

QorUndoCommand::~QorUndoCommand() {}

// The check of m_applied makes a repeated call harmless to the pieces; the base class then runs
// the child commands.
void QorUndoCommand::undo()
{
    if (m_applied)
        applyChange();
    QUndoCommand::undo();
}

void QorUndoCommand::redo()
{
    if (!m_applied)
        applyChange();
    QUndoCommand::redo();
}

// Null once the document is gone, which callers must check.
DocumentPatPtr QorUndoCommand::document() const
{
    return m_document.lock();
}

void QorUndoCommand::applyChange()
{
    DocumentPatPtr doc = document();
    if (!doc)
        return;
    QListEx<PiecePatPtr> const& out = m_applied ? m_modified : m_before;
    QListEx<PiecePatPtr> const& in = m_applied ? m_before : m_modified;
    int paired = std::min(out.size(), in.size());
    for (int i = 0; i < paired; ++i) {
        // A null partner has a meaning: no piece before is an addition, no piece after is a
        // removal.
        if (out[i] && in[i])
            doc->replacePiece(out[i], in[i]);
        else if (out[i])
            doc->removePiece(out[i]);
        else if (in[i])
            doc->addPiece(in[i]);
    }
    for (int i = paired; i < out.size(); ++i)
        doc->removePiece(out[i]);
    for (int i = paired; i < in.size(); ++i)
        doc->addPiece(in[i]);
    // `out` and `in` were bound before this switch, so the loop below still walks the pieces just
    // put in.
    m_applied = !m_applied;
    for (PiecePatPtr const& piece : in) {
        if (piece)
            doc->updatePiece(piece, true);
    }
}

void QorUndoCommand::applyInPlace()
{
    DocumentPatPtr doc = document();
    if (!doc || m_applied)
        return;
    // Collected apart, because both lists are cleared before the updates run.
    QListEx<PiecePatPtr> changed;
    for (int i = 0; i < std::max(m_before.size(), m_modified.size()); ++i) {
        PiecePatPtr before = i < m_before.size() ? m_before[i] : PiecePatPtr();
        PiecePatPtr modified = i < m_modified.size() ? m_modified[i] : PiecePatPtr();
        // The old object stays in the document, so pointers to it remain valid. If the document no
        // longer has it, the modified piece is added instead.
        if (before && modified && doc->contains(before.get())) {
            doc->exchangeContent(before, modified);
            changed.append(before);
        } else if (modified) {
            doc->addPiece(modified);
            changed.append(modified);
        } else if (before) {
            doc->removePiece(before);
        }
    }
    // The modified pieces now hold what the document had: the command cannot run again.
    m_before.clear();
    m_modified.clear();
    for (PiecePatPtr const& piece : changed)
        doc->updatePiece(piece, true);
}

void QorUndoCommand::addChange(PiecePatPtr const& before, PiecePatPtr const& modified)
{
    // Keep the two lists aligned pair by pair.
    while (m_before.size() < m_modified.size())
        m_before.append(PiecePatPtr());
    while (m_modified.size() < m_before.size())
        m_modified.append(PiecePatPtr());
    m_before.append(before);
    m_modified.append(modified);
}

PiecePatPtr QorUndoCommand::modifiedPiece() const
{
    return m_modified.isEmpty() ? PiecePatPtr() : m_modified.first();
}

bool QorUndoCommand::propagateChangesToSubordinates(bool, bool, int, bool, QListEx<PiecePatPtr> const&)
{
    return !propagationRefused;
}

void QorUndoCommand::setPropagationRefused(bool refused)
{
    propagationRefused = refused;
}

// The command is returned without being run, and the caller owns it; the first redo() puts the
// copy in place of the original.
QorUndoCommand* QorUndoCommand::fromWorkingCopy(DocumentPatPtr const& document, PiecePatPtr const& original,
                                                PiecePatPtr const& copy, QString const& text)
{
    QorUndoCommand* command = new QorUndoCommand(document, text);
    command->addChange(original, copy);
    return command;
}

} // namespace QorSystem
