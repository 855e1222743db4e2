#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/ObjectInfo.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/Selection.h>

#include <QPolygonF>

#include <boost/weak_ptr.hpp>

#include <utility>

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;
class LineObject;
class ViewFilter;

// A selection over a pattern document: the picked objects, the first being the one a
// click hit. Picking: the nearest point within the tolerance, else the nearest contour edge
// or line within it, else the top-most piece whose main contour holds the position.
class PatternSelection : public Selection
{
public:
    // Kinds of picked objects.
    enum Kind { NothingPicked = 0, PiecePicked = 2, LinePicked = 7, PointPicked = 8, ContourPicked = 11 };
    // Snap bits of `snapping`.
    static constexpr unsigned kSnapPoint = 0x1;
    static constexpr unsigned kSnapSegment = 0x2;

    struct PickedObject
    {
        PiecePatPtr piece;
        int kind = NothingPicked;
        CDbPointQOR* point = nullptr;
        LineObject* line = nullptr;
        GabaritObject* contour = nullptr;
        // The contour edge: from ring point `edge` to the next one.
        int edge = -1;
    };

    // A run of consecutive ring points of a contour that a cutting lasso encloses: ring
    // indices from `first` to `last`, wrapping past the end of the ring.
    struct SelectionRegion
    {
        GabaritObject* contour = nullptr;
        int first = -1;
        int last = -1;
    };

    PatternSelection(DocumentPatPtr const& document, GeoPoint2D const& at);

    static boost::shared_ptr<PatternSelection> pickAt(DocumentPatPtr const& document, GeoPoint2D const& at,
                                                      double tolerance);
    // Everything inside the zone: points and whole lines, contours and pieces inside it.
    static boost::shared_ptr<PatternSelection> pickZone(DocumentPatPtr const& document, QPolygonF const& zone,
                                                        double tolerance);
    // The objects selected in the document, as a selection.
    static boost::shared_ptr<PatternSelection> selectedObjects(DocumentPat const& document, ViewFilter const& filter);

    bool isEmpty() const override { return m_objects.isEmpty(); }
    QListEx<boost::shared_ptr<AbstractPiece>> pieces() const override;

    DocumentPatPtr document() const { return m_document.lock(); }
    QList<PickedObject> const& objects() const { return m_objects; }
    void addObject(PickedObject const& object) { m_objects.append(object); }
    // The pick position.
    GeoPoint2D const& position() const { return m_position; }

    // Of the first picked object: its kind (0 when empty), its piece, its point.
    int kind() const;
    PiecePatPtr piece() const;
    PiecePatPtr pickedPiece() const { return piece(); }
    // The picked point, null when the pick hit no point.
    GeoPoint2D const* pickedPoint() const;
    CDbPointQOR* pickedVector() const;
    LineObject* pickedLine() const;
    GabaritObject* pickedContour() const;

    // The snapped position and what it snapped to (kSnapPoint, kSnapSegment), within the
    // mask; 0 and the pick position when nothing snapped. A mask with kSnapPoint but not
    // kSnapSegment snaps onto the pattern's geometry: a picked point gives itself, a picked
    // contour edge or line the point of it nearest the pick position, both as kSnapPoint.
    std::pair<GeoPoint2D, unsigned> snapping(unsigned mask, GeoPoint2D const& reference) const;

    // Selection changes; each answers whether anything changed. A click selects the
    // first object, a zone every object.
    bool select(bool click);
    // Adds the picked objects to the selection, or takes them out when all are in it.
    bool shiftSelect();
    // Flips every picked object.
    bool toggle();
    // Selects or clears the picked pieces as a whole, with their objects when `children`.
    bool groupSelect(bool selected, bool children);
    // Whether the click fell on a contour that is already selected.
    bool clickOnSelectedContour() const;
    // Moves a position onto the picture under the pick; answers whether it moved it. The
    // stand-in has no pictures, so the position stays.
    bool snappedInImage(GeoPoint2D& position) const;
    // What the host shows about the first picked object.
    ObjectInfo objectInfo() const;

    static bool setGroupSelection(PiecePatPtr const& piece, bool selected, bool children);
    static bool setChildrenSelection(PiecePatPtr const& piece, bool selected);
    // Selects what of the piece a lasso encloses (the lasso closes from its last point back
    // to its first): the points inside it, and the lines and contours wholly inside; the rest
    // of the piece is cleared. `regions` receives the enclosed runs of the piece's contours.
    static void selectPiecesForCut(PiecePatPtr const& piece, QListEx<GeoPoint2D> const& lasso,
                                   QListEx<SelectionRegion>& regions);

private:
    static bool isSelected(PickedObject const& object);
    static bool setSelected(PickedObject const& object, bool selected);

    boost::weak_ptr<DocumentPat> m_document;
    GeoPoint2D m_position;
    QList<PickedObject> m_objects;
};

typedef boost::shared_ptr<PatternSelection> PatternSelectionPtr;

} // namespace QorSystem
