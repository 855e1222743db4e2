/*
 * Keeps the document's pieces and mirrors them in the database's plan. m_pieces holds the order,
 * m_members the same pieces for lookup, and the plan their groups at the same places, so an edit
 * has to change all three before it emits the change. Adding, replacing and removing build on
 * insertPiece and indexOf, and the signals are also recorded until clearRecords.
 */
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/t_Plan.h>
#include <Shapebase/DocumentPat.h>

#include <QUndoStack>

#include <algorithm>
#include <functional>

namespace QorSystem {

DocumentPat::DocumentPat(QObject* parent)
    : Document(parent), m_database(new CDbQORDocument), m_undoStack(new QUndoStack)
{
    connect(this, &DocumentPat::changed, this, [this](DocumentStateChange change) { m_changeRecord.append(change); });
    connect(this, &DocumentPat::modified, this, [this](bool on) { m_modifiedRecord.append(on); });
}

DocumentPat::~DocumentPat()
{
    // The undo stack goes first, while the pieces and the database its commands may refer to still
    // exist.
    m_undoStack.reset();
    // Pieces held elsewhere must not reach the database any more; each piece is let go in the
    // same visit. They go in the order of their memory, which is then walked front to back
    // and gives freed blocks beside each other.
    std::sort(m_pieces.begin(), m_pieces.end(), [](PiecePatPtr const& a, PiecePatPtr const& b) {
        // std::less orders unrelated pointers reliably, which a plain < does not promise.
        return std::less<PiecePat const*>()(a.get(), b.get());
    });
    for (PiecePatPtr& piece : m_pieces) {
        piece->group()->setDocument(nullptr);
        piece.reset();
    }
}

void DocumentPat::setGradingNest(GradingNest const& nest)
{
    m_nest = nest;
    // The database gets its own converted form of the nest; both are up to date before listeners
    // hear of the change.
    m_database->setGradingData(nest.toGradationData());
    emit changed(StateGrading);
}

GradationData const* DocumentPat::wrappedGradingNest() const
{
    return m_database->getGradingData();
}

QListEx<PiecePatPtr> DocumentPat::pieces(int mask) const
{
    QListEx<PiecePatPtr> result;
    for (PiecePatPtr const& piece : m_pieces) {
        // The style kind is tested as bits: a piece is listed when it shares at least one bit with
        // the mask.
        if (mask & piece->styleKind())
            result.append(piece);
    }
    return result;
}

int DocumentPat::pieceCount(int mask) const
{
    return int(std::count_if(m_pieces.begin(), m_pieces.end(),
                             [mask](PiecePatPtr const& piece) { return (mask & piece->styleKind()) != 0; }));
}

QListEx<PiecePatPtr> DocumentPat::stylePieces(int mask) const
{
    return pieces(mask);
}

int DocumentPat::indexOf(PiecePat const* piece) const
{
    if (!contains(piece))
        return -1;
    // Walks from the end, so pieces appended last are found soonest.
    for (int i = int(m_pieces.size()) - 1; i >= 0; --i) {
        if (m_pieces[std::size_t(i)].get() == piece)
            return i;
    }
    return -1;
}

PiecePatPtr DocumentPat::pieceOfGroup(CDbGroupObject const* group) const
{
    for (PiecePatPtr const& piece : m_pieces) {
        if (piece->group() == group)
            return piece;
    }
    return PiecePatPtr();
}

void DocumentPat::updatePiece(PiecePatPtr piece, bool flag)
{
    if (!piece)
        return;
    // The call is recorded even when the piece is already in the document.
    m_updateCalls.append(UpdateCall { piece, flag });
    if (!contains(piece.get()))
        insertPiece(int(m_pieces.size()), piece);
    // From here on importOffsetX counts the piece.
    piece->m_pending = false;
    emit changed(StatePieces);
}

void DocumentPat::addPiece(PiecePatPtr piece)
{
    if (!piece || contains(piece.get()))
        return;
    insertPiece(int(m_pieces.size()), piece);
    emit changed(StatePieces);
}

// Only makes room for the pieces to come; the contents and counts stay as they are.
void DocumentPat::reservePieces(int more)
{
    if (more <= 0)
        return;
    m_pieces.reserve(m_pieces.size() + std::size_t(more));
    m_members.reserve(m_members.size() + std::size_t(more));
    m_updateCalls.reserve(m_updateCalls.size() + more);
    m_changeRecord.reserve(m_changeRecord.size() + more);
    t_Plan* plan = m_database->plan();
    plan->reserve(plan->count() + more);
}

// The index must lie between 0 and the number of pieces. No signal is sent; the callers do that
// once the piece is in place.
void DocumentPat::insertPiece(int index, PiecePatPtr const& piece)
{
    CDbGroupObjectPAT* group = piece->group();
    group->setDocument(m_database.get());
    // Identifier 0 means none was given yet; a group that has one keeps it.
    if (group->identifier() == 0)
        group->setIdentifier(m_database->newGroupIdentifier());
    m_pieces.insert(m_pieces.begin() + index, piece);
    m_members.insert(piece.get());
    m_database->plan()->insertGroup(index, group);
}

void DocumentPat::removePiece(PiecePatPtr piece)
{
    int index = piece ? indexOf(piece.get()) : -1;
    if (index < 0)
        return;
    m_pieces.erase(m_pieces.begin() + index);
    m_members.erase(piece.get());
    // The parameter still holds the piece after the erase, so its group can be named here.
    m_database->plan()->removeGroup(piece->group());
    emit changed(StatePieces);
}

void DocumentPat::replacePiece(PiecePatPtr piece, PiecePatPtr replacement)
{
    if (!replacement || piece == replacement)
        return;
    int index = piece ? indexOf(piece.get()) : -1;
    // With nothing to replace, the replacement is added at the end.
    if (index < 0) {
        addPiece(replacement);
        return;
    }
    // A replacement that is already elsewhere in the list moves here.
    int existing = indexOf(replacement.get());
    if (existing >= 0) {
        m_pieces.erase(m_pieces.begin() + existing);
        m_members.erase(replacement.get());
        m_database->plan()->removeGroup(replacement->group());
        // Taking out an earlier entry moves the target one place forward. In A, B, C, replacing C
        // by A erases index 0, and C is now at 1 instead of 2.
        if (existing < index)
            --index;
    }
    CDbGroupObjectPAT* group = replacement->group();
    group->setDocument(m_database.get());
    if (group->identifier() == 0)
        group->setIdentifier(m_database->newGroupIdentifier());
    m_pieces[std::size_t(index)] = replacement;
    m_members.erase(piece.get());
    m_members.insert(replacement.get());
    m_database->plan()->replaceGroup(piece->group(), group);
    emit changed(StatePieces);
}

// Swaps what two pieces contain while the piece in the document keeps its address and place, so
// pointers to it stay valid. The source must lie outside the document.
void DocumentPat::exchangeContent(PiecePatPtr piece, PiecePatPtr source)
{
    if (!piece || !source || piece == source || !contains(piece.get()) || contains(source.get()))
        return;
    // The plan still lists the former group, which the source owns after the swap, so it is kept
    // for replaceGroup.
    CDbGroupObjectPAT* former = piece->group();
    std::swap(piece->m_group, source->m_group);
    std::swap(piece->m_styleKind, source->m_styleKind);
    std::swap(piece->m_production, source->m_production);
    bool image = piece->isImage();
    piece->setImage(source->isImage());
    source->setImage(image);
    CDbGroupObjectPAT* group = piece->group();
    group->setDocument(m_database.get());
    if (group->identifier() == 0)
        group->setIdentifier(m_database->newGroupIdentifier());
    m_database->plan()->replaceGroup(former, group);
    emit changed(StatePieces);
}

void DocumentPat::replacePieces(QListEx<PiecePatPtr> const& before, QListEx<PiecePatPtr> const& after, bool update)
{
    // Pairs are replaced in place, and the rest is added or removed: two before and three after
    // make two replacements and one addition.
    int paired = std::min(before.size(), after.size());
    for (int i = 0; i < paired; ++i)
        replacePiece(before[i], after[i]);
    for (int i = paired; i < after.size(); ++i)
        addPiece(after[i]);
    for (int i = paired; i < before.size(); ++i)
        removePiece(before[i]);
    if (update) {
        for (PiecePatPtr const& piece : after)
            updatePiece(piece, true);
    }
}

// The x at which imported pieces can start, 5 to the right of the settled ones: if they reach 42
// the result is 47. Pending pieces do not count, and with none left it is 0.
double DocumentPat::importOffsetX() const
{
    GeoRectangle bounds;
    for (PiecePatPtr const& piece : m_pieces) {
        if (!piece->m_pending)
            bounds.include(piece->boundingRect());
    }
    return bounds.isNull() ? 0.0 : bounds.maxX() + 5.0;
}

PiecePatPtr DocumentPat::createPiece(QString const& name)
{
    return PiecePat::create(*this, name, true);
}

void DocumentPat::clearRecords()
{
    m_updateCalls.clear();
    m_changeRecord.clear();
    m_modifiedRecord.clear();
}

} // namespace QorSystem
