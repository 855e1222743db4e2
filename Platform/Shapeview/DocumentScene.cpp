/*
 * Shows a pattern document as a graphics scene with one PieceItem per piece. refreshPieces is the
 * centre: it runs at construction, on document changes and on undo stack moves, and brings m_items
 * and m_pieces in line with the document. Display settings are stored in the scene and passed on
 * to the items, so that items created later start with the same settings. Picks and selection
 * queries fall back to an empty selection, so callers get an object even when nothing is found.
 */
#include <Shapeview/DocumentScene.h>

#include <Shapeview/PieceItem.h>

#include <Shapebase/PatternSelection.h>
#include <Shapebase/ViewFilter.h>

#include <QUndoStack>

#include <boost/make_shared.hpp>

namespace QorSystem {

namespace {

// One colour shared by all scenes. Being a function static, it is built at first use and does not
// depend on the order in which global objects are set up.
QColor& sharedSelectionColor()
{
    static QColor color(Qt::red);
    return color;
}

// Room around the pattern so that views can scroll and zoom about any point of it.
const double kWorkAreaMargin = 1000.0;
// Gives an empty document a usable area too: with the margin added, the scene then runs from -2000
// to 2000 both ways.
const QRectF kMinimumWorkArea(-1000.0, -1000.0, 2000.0, 2000.0);

} // namespace

DocumentScene::DocumentScene(DocumentPatPtr doc, QObject* parent)
    : QGraphicsScene(parent)
    , m_document(doc)
    , m_selectionChanges(0)
    , m_backgroundUpdates(0)
    , m_sizesShown(true)
{
    if (m_document) {
        connect(m_document.get(), &DocumentPat::changed, this, &DocumentScene::refreshPieces);
        connect(m_document->undoStack(), &QUndoStack::indexChanged, this, &DocumentScene::refreshPieces);
    }
    // Also needed without a document, since it sets the scene rectangle.
    refreshPieces();
}

DocumentScene::~DocumentScene() {}

DocumentPtr DocumentScene::document() const
{
    return m_document;
}

QColor DocumentScene::selectionColor()
{
    return sharedSelectionColor();
}

void DocumentScene::setSelectionColor(QColor const& color)
{
    sharedSelectionColor() = color;
}

void DocumentScene::emitSelectionChanged()
{
    // The items are redrawn before the signal goes out, so listeners find them up to date.
    ++m_selectionChanges;
    redrawPieces();
    emit selectionChanged();
}

void DocumentScene::updateBackGround()
{
    ++m_backgroundUpdates;
    invalidate(sceneRect(), QGraphicsScene::BackgroundLayer);
}

void DocumentScene::activatePiece(PiecePatPtr piece, bool flag)
{
    // Logged before the null test, so calls without a piece are kept as well.
    m_activateCalls.append(ActivateCall { piece, flag });
    if (!piece)
        return;
    // Refreshing comes first because it clears an active piece that has no item; a piece just
    // added to the document gets its item here.
    refreshPieces();
    if (flag)
        m_activePiece = piece;
}

void DocumentScene::activatePiece(boost::shared_ptr<AbstractPiece> piece, bool flag)
{
    // A piece of another type becomes null in the cast, so it is logged and otherwise ignored.
    activatePiece(boost::dynamic_pointer_cast<PiecePat>(piece), flag);
}

boost::shared_ptr<Selection> DocumentScene::currentSelection() const
{
    // A selection set on the scene takes precedence; otherwise the selected objects are gathered
    // from the document.
    if (m_selection)
        return m_selection;
    boost::shared_ptr<Selection> selected;
    if (m_document)
        selected = PatternSelection::selectedObjects(*m_document, ViewFilter());
    return selected ? selected : emptySelection();
}

void DocumentScene::setCurrentSelection(boost::shared_ptr<Selection> const& selection)
{
    m_selection = selection;
    redrawPieces();
}

bool DocumentScene::hasSelection() const
{
    // Relies on currentSelection falling back to an empty selection instead of null.
    return !currentSelection()->isEmpty();
}

boost::shared_ptr<Selection> DocumentScene::emptySelection() const
{
    return boost::make_shared<PatternSelection>(m_document, GeoPoint2D());
}

GeoRectangle DocumentScene::patternExtent() const
{
    GeoRectangle extent;
    // The scene holds its pieces weakly, so one that is already gone is skipped.
    for (auto const& weak : m_pieces) {
        if (PiecePatPtr piece = weak.lock())
            extent.include(piece->boundingRect());
    }
    return extent;
}

QRectF DocumentScene::drawingExtent() const
{
    QRectF extent;
    for (auto const& entry : m_items)
        extent |= entry.second->drawingRect();
    return extent;
}

void DocumentScene::setSizesShown(bool shown)
{
    m_sizesShown = shown;
    for (auto const& entry : m_items)
        entry.second->setSizesShown(shown);
    // Showing or hiding sizes can change what the items cover, so the scene rectangle is worked
    // out again.
    updateSceneRect();
}

void DocumentScene::setSizeShown(int sizeNumber, bool shown)
{
    // Stops here when nothing changes, so sizeShownChanged is sent for real changes only.
    if (shown == isSizeShown(sizeNumber))
        return;
    if (shown)
        m_hiddenSizes.erase(sizeNumber);
    else
        m_hiddenSizes.insert(sizeNumber);
    for (auto const& entry : m_items)
        entry.second->setHiddenSizes(m_hiddenSizes);
    emit sizeShownChanged(sizeNumber, shown);
}

boost::shared_ptr<Selection> DocumentScene::pick(GeoPoint2D const& at, double tolerance) const
{
    boost::shared_ptr<Selection> picked;
    // A pick script, once set, replaces the document's own picking entirely, even when it returns
    // null.
    if (m_pickScript)
        picked = m_pickScript(at, tolerance);
    else if (m_document)
        picked = PatternSelection::pickAt(m_document, at, tolerance);
    return picked ? picked : emptySelection();
}

boost::shared_ptr<Selection> DocumentScene::pickZone(QPolygonF const& zone, double tolerance) const
{
    boost::shared_ptr<Selection> picked;
    if (m_document)
        picked = PatternSelection::pickZone(m_document, zone, tolerance);
    return picked ? picked : emptySelection();
}

QListEx<boost::shared_ptr<AbstractPiece>> DocumentScene::scenePieces() const
{
    QListEx<boost::shared_ptr<AbstractPiece>> pieces;
    for (auto const& weak : m_pieces) {
        if (PiecePatPtr piece = weak.lock())
            pieces.append(piece);
    }
    return pieces;
}

QGraphicsItem* DocumentScene::pieceItem(boost::shared_ptr<AbstractPiece> const& piece) const
{
    // Another kind of piece casts to null, which has no entry because refreshPieces skips null
    // pieces, so the answer is null.
    return piece ? itemFor(dynamic_cast<PiecePat const*>(piece.get())) : nullptr;
}

bool DocumentScene::isPieceSelected(PiecePatPtr const& piece) const
{
    if (!piece)
        return false;
    // Either source is enough: the piece's own selection state or membership in the selection set
    // on the scene.
    if (piece->isPieceAllSelected())
        return true;
    if (!m_selection)
        return false;
    for (auto const& selected : m_selection->pieces()) {
        if (selected.get() == piece.get())
            return true;
    }
    return false;
}

void DocumentScene::redrawPieces()
{
    // The items keep the model's selection flags with their geometry.
    for (auto const& entry : m_items)
        entry.second->rebuild();
}

// Matches the items with the document's pieces: known pieces keep their item and rebuild it, new
// ones get an item, and items left over are deleted.
void DocumentScene::refreshPieces()
{
    QListEx<PiecePatPtr> pieces;
    if (m_document)
        pieces = m_document->pieces(255);

    std::map<PiecePat const*, PieceItem*> kept;
    m_pieces.clear();
    // Pieces stack in document order below z 0, so that previews at the default z value
    // are drawn over every piece.
    double z = -static_cast<double>(pieces.size());
    for (PiecePatPtr const& piece : pieces) {
        if (!piece)
            continue;
        // Items are keyed by address, so a match is confirmed against the piece the item holds. A
        // stale item stays in m_items and is deleted with the leftovers.
        PieceItem* item = itemFor(piece.get());
        if (item && item->piece() != piece)
            item = nullptr; // a new piece at the address of a deleted one
        if (!item) {
            item = new PieceItem(piece, m_sizesShown, m_hiddenSizes);
            // The scene takes ownership of the item.
            addItem(item);
        } else {
            // Taken out of the old map, so that the deletion loop below does not reach an item
            // still in use.
            m_items.erase(piece.get());
            item->rebuild();
        }
        item->setZValue(z++);
        kept[piece.get()] = item;
        m_pieces.append(piece);
    }
    // What is left belongs to pieces that left the document.
    for (auto const& entry : m_items)
        delete entry.second;
    // Has to follow at once, as m_items still holds the pointers just deleted; the swap moves them
    // into kept, which ends with this call.
    m_items.swap(kept);

    // Runs after the swap so that itemFor searches the new items; an active piece that left the
    // document is dropped.
    PiecePatPtr active = m_activePiece.lock();
    if (active && !itemFor(active.get()))
        m_activePiece.reset();
    updateSceneRect();
}

PieceItem* DocumentScene::itemFor(PiecePat const* piece) const
{
    auto found = m_items.find(piece);
    return found == m_items.end() ? nullptr : found->second;
}

void DocumentScene::updateSceneRect()
{
    // Starting from the minimum means the area can grow with the drawing but does not shrink below
    // it.
    QRectF area = kMinimumWorkArea;
    for (auto const& entry : m_items)
        area |= entry.second->drawingRect();
    setSceneRect(area.adjusted(-kWorkAreaMargin, -kWorkAreaMargin, kWorkAreaMargin, kWorkAreaMargin));
}

} // namespace QorSystem
