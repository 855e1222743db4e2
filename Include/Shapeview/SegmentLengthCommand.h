#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>
#include <Shapeview/PickedSegment.h>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <utility>

namespace QorSystem {

// Changes the length of a straight segment (a contour edge or a line). The rule: the start
// stays and the end point moves, so that the length afterwards is the one asked.
// - Length mode: the end moves along the segment to the new length; with "on X only" (or "on
//   Y only") it moves along that axis alone, to where the length is the new one (refused when
//   no such place exists). "End point only" and "keep the extreme points" move the end as
//   without them: a straight segment has no points between its ends.
// - Axis mode: the end moves by the two distances.
// A new length of zero or less is refused. Changing the base size moves every size's end by
// the same amount (along its own segment in length mode, by the same distances in axis
// mode); changing another size moves that size's end alone.
class SegmentLengthCommand : public QorUndoCommand
{
public:
    struct Param
    {
        bool byLength = true;
        double lengthChange = 0.0;
        double distanceX = 0.0;
        double distanceY = 0.0;
        bool xOnly = false;
        bool yOnly = false;
        bool keepExtremes = false;
        bool endPointOnly = false;
    };

    // The graded operation: the segment and its end in every size, as the changes so far
    // leave it.
    class SegmentData
    {
    public:
        SegmentData(DocumentPatPtr const& document, PickedSegment const& segment);

        // Applies the change to one size row (the base row: to every size); false, with
        // nothing changed, for a row out of range or a change the rule refuses. On success
        // `lengths` holds the new length of every size.
        bool modify(Param const& param, int row, QListEx<double>& lengths);
        QListEx<double> lengths() const;
        bool changed() const;

        DocumentPatPtr document() const { return m_document.lock(); }
        PickedSegment const& segment() const { return m_segment; }
        QListEx<GeoPoint2D> const& ends() const { return m_ends; }
        int baseIndex() const { return m_base; }

    private:
        boost::weak_ptr<DocumentPat> m_document;
        PickedSegment m_segment;
        QListEx<GeoPoint2D> m_starts;
        QListEx<GeoPoint2D> m_originalEnds;
        QListEx<GeoPoint2D> m_ends;
        int m_base;
    };

    typedef boost::function<bool(Param const&, int, QListEx<double>&)> ModifyFunction;
    // A point of a path and the path's direction there (a unit vector).
    typedef std::pair<GeoPoint2D, GeoPoint2D> PathStep;
    typedef QListEx<PathStep> DigitizedPath;

    // True for a straight segment; writes its length at the base size and whether its piece
    // is locked.
    static bool isValidClick(SelectionPtr selection, double* length, bool* locked);
    // The command for one size: the change applies to the base size and so to every size.
    // Null for no straight segment, a locked piece, a change the rule refuses, or no change
    // unless `evenUnchanged`.
    static SegmentLengthCommand* create(DocumentPatPtr doc, SelectionPtr selection, Param const& param,
                                        bool evenUnchanged);
    // The graded operation, with the length in every size; `modify`, when given, receives the
    // function that changes one size. Null for no straight segment or a document without sizes.
    static boost::shared_ptr<SegmentData> prepareForGradingMode(DocumentPatPtr doc, SelectionPtr selection,
                                                                QListEx<double>& lengths, ModifyFunction* modify);
    // The command of the graded operation; null as the other create.
    static SegmentLengthCommand* create(boost::shared_ptr<SegmentData> data, bool evenUnchanged);

    // The picked path walked in steps of `step` cm (base size): one list per picked straight
    // segment, in the order picked, each from the segment's start to its end (the end included
    // when it falls between steps). Empty for no straight segment or a step that is not positive.
    static QListEx<DigitizedPath> digitizePath(SelectionPtr selection, double step, bool baseSize);
    // Shows each selected straight segment's length beside it on the pattern: recorded, with
    // the formatted lengths as its arguments, and written to the log.
    static void showSegmentLengthByRuler(SelectionPtr selection, bool visible);

private:
    explicit SegmentLengthCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
