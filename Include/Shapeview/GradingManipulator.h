#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

#include <QList>
#include <QPoint>
#include <QPointer>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

class QGraphicsPathItem;
class QUndoCommand;

namespace QorSystem {

class CDbPointQOR;
class DocumentScene;
class DocumentView;
class Selection;

// The grading subject of the grading tools: a graded point that a click picked, or every
// selected point of the scene when the picked one is selected. A drag changes the per-size
// offsets of the subject's points: the size furthest from the base takes the whole offset and
// every other size its share by its signed size steps from the base, so the sizes stay evenly
// stepped. While a drag lasts the subject's graded positions are shown as they would become.
class GradingManipulator
{
public:
    // A point of the subject: its number in its piece, and the piece with the versions the
    // subject's own commands made of it, the newest last.
    struct SubjectPoint
    {
        QList<PiecePatPtr> pieces;
        int number;
    };
    // A new offset of a 0-based size from the old one.
    typedef boost::function<GeoPoint2D(GeoPoint2D const& delta, int sizeIndex)> DeltaEdit;

    GradingManipulator();
    virtual ~GradingManipulator();
    GradingManipulator(GradingManipulator const&) = delete;
    GradingManipulator& operator=(GradingManipulator const&) = delete;

    // True when the scene's document has two or more sizes and the pick is a point.
    bool activateSubject(DocumentScene& scene, boost::shared_ptr<Selection> selection);
    bool isActive() const { return !m_subject.isEmpty(); }
    QList<SubjectPoint> const& subject() const { return m_subject; }
    // The document of the scene the subject was activated in; empty once it is gone.
    DocumentPatPtr document() const;
    DocumentScene* scene() const;

    // A subject point within the view's snap zone of the position, the nearest one.
    std::pair<bool, GeoPoint2D> snappedPoint(DocumentView* view, QPoint const& position) const;

    bool beginTranslation(GeoPoint2D const& point);
    bool isTranslating() const { return m_translating; }
    void addOffset(GeoPoint2D const& offset);
    GeoPoint2D const& totalOffset() const { return m_total; }
    // Ends the drag. Without `cancel`, the command that spreads the total offset over the
    // sizes; null when it is under 0.0001 in x and y or the subject is gone. With `cancel`
    // the drag is dropped: null.
    QUndoCommand* end(bool cancel);

    // Fills a command with working copies of the subject's pieces whose points' offsets the
    // edit changed; the base size keeps (0, 0). False, and the command untouched, when the
    // document is not the subject's, a piece has left it, or nothing changes. The subject
    // follows its pieces into the copies, so a further drag or command finds them once this
    // one is pushed, and the pieces again when it is undone.
    bool editDeltas(DocumentPatPtr const& document, DeltaEdit const& edit, QorUndoCommand& command);

    // The signed size steps of each 0-based size from the base, over those of the size
    // furthest from it (the later one of two as far): -0.5, 0, 0.5, 1 for S, M (base), L, XL.
    static std::vector<double> sizeShares(DocumentPat const& document);

private:
    // The version of the point's piece that is in the document now, or empty.
    PiecePatPtr currentPiece(SubjectPoint const& point) const;
    CDbPointQOR const* currentPoint(SubjectPoint const& point) const;
    void showPreview();
    void removePreview();

    QPointer<DocumentScene> m_scene;
    QList<SubjectPoint> m_subject;
    bool m_translating;
    GeoPoint2D m_total;
    QGraphicsPathItem* m_preview;
};

typedef boost::shared_ptr<GradingManipulator> GradingManipulatorPtr;

} // namespace QorSystem
