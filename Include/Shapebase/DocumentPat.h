#pragma once

#include <QorConjoin/PointerSet.h>
#include <QorCore/QListEx.h>
#include <Shapebase/Document.h>
#include <Shapebase/GradingNest.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/SummaryInfo.h>

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

class QUndoStack;

namespace QorSystem {

class CDbGroupObject;
class CDbQORDocument;
class GradationData;

// What changed in a document, as its `changed` signal tells.
enum DocumentStateChange {
    StateAny = 0,
    StatePieces = 1,
    StateGrading = 2,
    StateSelection = 3,
    StateFrames = 4,
    StateGeometry = 5
};

// A pattern document: the database document (the only store of piece data), the grading
// nest, the pieces in document order and the undo stack.
class DocumentPat : public Document
{
    Q_OBJECT
public:
    struct UpdateCall
    {
        PiecePatPtr piece;
        bool flag;
    };

    explicit DocumentPat(QObject* parent = nullptr);
    ~DocumentPat() override;

    // A real undo stack: it owns what is pushed and runs redo on push.
    QUndoStack* undoStack() const { return m_undoStack.get(); }

    GradingNest gradingNest() const { return m_nest; }
    // Sets the nest and rebuilds the database's grading table.
    void setGradingNest(GradingNest const& nest);
    // The database's grading table, following the nest.
    GradationData const* wrappedGradingNest() const;

    // Pieces in document order; mask bits 1 plan pieces, 2 pattern pieces (3 or 255: all).
    QListEx<PiecePatPtr> pieces(int mask = 255) const;
    QListEx<PiecePatPtr> stylePieces(int mask) const;
    // How many pieces pieces(mask) holds, without making the list.
    int pieceCount(int mask = 255) const;
    bool contains(PiecePat const* piece) const { return m_members.contains(piece); }
    // Searched from the end, where pieces come and go most.
    int indexOf(PiecePat const* piece) const;
    // The document's piece that owns a group, or null.
    PiecePatPtr pieceOfGroup(CDbGroupObject const* group) const;

    // Receives a finished piece: inserts it when it is new, refreshes it otherwise (recorded).
    virtual void updatePiece(PiecePatPtr piece, bool flag);
    // Appends a piece to the list and the plan.
    void addPiece(PiecePatPtr piece);
    // Room for `more` pieces besides those held, so that receiving them grows no table.
    void reservePieces(int more);
    // Takes a piece out of the list and the plan.
    void removePiece(PiecePatPtr piece);
    // Puts `replacement` in the place of `piece` in the list and the plan; a piece that is
    // not in the document makes `replacement` go to the end.
    void replacePiece(PiecePatPtr piece, PiecePatPtr replacement);
    // Gives the document's `piece` the content of `source` (its group, style, production and
    // image flags) and `source` the piece's former content, so that the document keeps the
    // same piece object. Nothing happens unless `piece` is in the document and `source` is not.
    void exchangeContent(PiecePatPtr piece, PiecePatPtr source);
    // Replaces before[i] by after[i] in place; further pieces of `after` are added and
    // further pieces of `before` removed. With `update`, each new piece is then received
    // through updatePiece(p, true).
    void replacePieces(QListEx<PiecePatPtr> const& before, QListEx<PiecePatPtr> const& after, bool update);

    // Where newly imported pieces start: the right edge of the finished pieces plus 5 (0
    // for a document without finished pieces).
    virtual double importOffsetX() const;
    // A new empty production piece of that name, in the document until it is removed.
    PiecePatPtr createPiece(QString const& name);

    QString name() const { return m_name; }
    void setName(QString const& name) { m_name = name; }
    QString filePath() const { return m_filePath; }
    void setFilePath(QString const& path) { m_filePath = path; }
    SummaryInfo summaryInfo() const { return m_summary; }
    void setSummaryInfo(SummaryInfo const& info) { m_summary = info; }

    CDbQORDocument* database() const { return m_database.get(); }

    // Records for tests.
    QVector<UpdateCall> const& updateCalls() const { return m_updateCalls; }
    QList<int> const& changeRecord() const { return m_changeRecord; }
    QList<bool> const& modifiedRecord() const { return m_modifiedRecord; }
    void clearRecords();

signals:
    // Emitted whenever the pieces change.
    void changed(QorSystem::DocumentStateChange change = StatePieces);
    void modified(bool modified);

private:
    void insertPiece(int index, PiecePatPtr const& piece);

    std::unique_ptr<CDbQORDocument> m_database;
    GradingNest m_nest;
    std::vector<PiecePatPtr> m_pieces;
    PointerSet m_members; // the pieces, for contains
    QString m_name;
    QString m_filePath;
    SummaryInfo m_summary;
    QVector<UpdateCall> m_updateCalls;
    QList<int> m_changeRecord;
    QList<bool> m_modifiedRecord;
    // Last: commands hold pieces and go first.
    std::unique_ptr<QUndoStack> m_undoStack;
};

typedef boost::shared_ptr<DocumentPat> DocumentPatPtr;

} // namespace QorSystem
