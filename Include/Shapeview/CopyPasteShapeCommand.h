#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Copies the shape or the measure of a straight segment (a contour edge or a line) onto
// other straight segments. The rule, at the base size (every size's points move by the same
// amount):
// - shape (option 1): the target takes the source's shape over its own chord; on a straight
//   segment that is its direction: the target's end turns about its start, its length kept;
// - measure (option 2): the target becomes as long as the source: its end moves along it;
// - both: the target's end goes to its start plus the source's vector;
// - "do not move extreme points" (option 4) counts only with measure and without shape: the
//   target's middle stays, each end taking half the change;
// - "report intermediate points" (option 8) finds none on a straight segment.
class CopyPasteShapeCommand : public QorUndoCommand
{
public:
    enum Option { PasteShape = 1, PasteMeasure = 2, KeepExtremes = 4, ReportIntermediate = 8 };

    class ShapeData
    {
    public:
        explicit ShapeData(GeoPoint2D const& vector) : m_vector(vector), m_options(PasteShape | PasteMeasure) {}

        void setOptions(int options) { m_options = options; }
        int options() const { return m_options; }
        GeoPoint2D const& vector() const { return m_vector; }

        // The command that pastes onto the picked segment; null for a pick that is no
        // straight segment, a locked piece, options with neither shape nor measure, or a
        // paste that changes nothing.
        CopyPasteShapeCommand* paste(DocumentPatPtr doc, SelectionPtr selection) const;

    private:
        GeoPoint2D m_vector; // the source's end minus its start
        int m_options;
    };

    // The copy of the picked straight segment; empty for any other pick or one of no length.
    static boost::shared_ptr<ShapeData> copy(DocumentPatPtr doc, SelectionPtr selection);

private:
    explicit CopyPasteShapeCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
