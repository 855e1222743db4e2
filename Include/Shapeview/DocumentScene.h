#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/Selection.h>

#include <QColor>
#include <QGraphicsScene>
#include <QList>
#include <QPolygonF>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <set>

namespace QorSystem {

class PieceItem;

// The scene of a document view: one item per piece of the document, drawn from the model and
// kept up to date as the document's pieces change (undo and redo included), plus the tools'
// preview items. Coordinates are centimetres.
class DocumentScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // Z value above every piece, for previews and markers.
    static constexpr double kTopMostZValue = 1.0e6;

    // Replaces the model's pick, for tests: (scene point, tolerance in cm) -> selection.
    typedef boost::function<boost::shared_ptr<Selection>(GeoPoint2D const&, double)> PickScript;

    struct ActivateCall
    {
        PiecePatPtr piece;
        bool flag;
    };

    explicit DocumentScene(DocumentPatPtr doc, QObject* parent = nullptr);
    ~DocumentScene() override;

    virtual DocumentPtr document() const;

    // The colour of selected pieces and of the tools' previews; valid by default.
    static QColor selectionColor();
    static void setSelectionColor(QColor const& color);

    // Tells the views that the selection changed and redraws the pieces; counted.
    void emitSelectionChanged();
    int selectionChanges() const { return m_selectionChanges; }
    // Redraws the background (after a scroll); counted.
    void updateBackGround();
    int backgroundUpdates() const { return m_backgroundUpdates; }

    // Shows the piece that a command just changed: its item is refreshed (made if missing);
    // with `flag` it also becomes the active piece. Recorded.
    void activatePiece(PiecePatPtr piece, bool flag);
    void activatePiece(boost::shared_ptr<AbstractPiece> piece, bool flag);
    QList<ActivateCall> const& activateCalls() const { return m_activateCalls; }
    PiecePatPtr activePiece() const { return m_activePiece.lock(); }

    // The selection the tools work on: the one set with setCurrentSelection, or else what is
    // selected in the document (an empty selection when nothing is); never null. Setting a
    // null selection goes back to following the document.
    virtual boost::shared_ptr<Selection> currentSelection() const;
    void setCurrentSelection(boost::shared_ptr<Selection> const& selection);
    bool hasSelection() const;

    // The union of the shown pieces' bounding rectangles; empty without pieces.
    GeoRectangle patternExtent() const;
    // What the pieces draw, features and size nests included; empty without pieces.
    QRectF drawingExtent() const;

    // Whether graded pieces draw their size nest (default true).
    bool sizesShown() const { return m_sizesShown; }
    void setSizesShown(bool shown);
    // Whether the nest draws one size (by its number); every size is drawn by default.
    bool isSizeShown(int sizeNumber) const { return !m_hiddenSizes.count(sizeNumber); }
    void setSizeShown(int sizeNumber, bool shown);

    // What lies at a scene point within a tolerance in centimetres; never null.
    virtual boost::shared_ptr<Selection> pick(GeoPoint2D const& at, double tolerance) const;
    // Everything inside a scene polygon, within a tolerance in centimetres; never null.
    virtual boost::shared_ptr<Selection> pickZone(QPolygonF const& zone, double tolerance) const;
    void setPickScript(PickScript const& script) { m_pickScript = script; }

    // The shown pieces in document order, and the item of one of them (null if not shown).
    QListEx<boost::shared_ptr<AbstractPiece>> scenePieces() const;
    QGraphicsItem* pieceItem(boost::shared_ptr<AbstractPiece> const& piece) const;

    // Whether a piece is drawn as selected as a whole: it is selected so in the document, or
    // it is in the selection set with setCurrentSelection.
    bool isPieceSelected(PiecePatPtr const& piece) const;

Q_SIGNALS:
    // One size of the nest was hidden or shown.
    void sizeShownChanged(int sizeNumber, bool shown);

public slots:
    // Brings the piece items in line with the document's pieces.
    void refreshPieces();

private:
    PieceItem* itemFor(PiecePat const* piece) const;
    boost::shared_ptr<Selection> emptySelection() const;
    void redrawPieces();
    void updateSceneRect();

    DocumentPatPtr m_document;
    boost::shared_ptr<Selection> m_selection;
    boost::weak_ptr<PiecePat> m_activePiece;
    // Items by piece; the pieces in document order, held weakly (the document owns them).
    std::map<PiecePat const*, PieceItem*> m_items;
    QList<boost::weak_ptr<PiecePat>> m_pieces;
    PickScript m_pickScript;
    QList<ActivateCall> m_activateCalls;
    int m_selectionChanges;
    int m_backgroundUpdates;
    bool m_sizesShown;
    std::set<int> m_hiddenSizes;
};

} // namespace QorSystem
