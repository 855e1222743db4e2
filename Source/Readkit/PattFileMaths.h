#pragma once

#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/PlotAnalyse.h>

#include <list>
#include <map>
#include <vector>

class QTextCodec;

namespace QorSystem {

class DocumentPat;
class GradingNest;

namespace Import {

class PlotFileContent;

// The geometry back end of the plot and cut file imports: their pieces carry no grading.
class PattFileMaths : public ImpExpMaths
{
public:
    using ImpExpMaths::ImpExpMaths;
    using ImpExpMaths::convertToContourList;

    // Plot and cut pieces are not graded: nothing.
    void setPointsGrading(RuleTable& rules, std::vector<Polyline>& chains) override;

    // One contour per chain of connected polylines of `lines`: anchors (types 0, 1 and 3,
    // notches with their notch) become points, each run of curve points (type 2) between
    // two anchors a curve through new points, a run that closes on itself two curves; a run
    // that starts a polyline begins at its first point, one that ends it closes back onto
    // the contour's first point once the contour holds two points. Other types are skipped.
    // `outline` is not consulted; line ends become turn points unless `keepLineEnds`.
    std::list<QorContourPtr> convertToContourList(std::map<int, Polyline> outline, std::map<int, Polyline> lines,
                                                  GradingNest& nest, bool keepLineEnds);

    // Builds one unnamed, ungraded piece per record of the content: its outline (an open
    // one as an internal segment), internal lines, punch holes and texts, reporting the
    // progress from 5 to 100. The pieces are built apart and reach the document together
    // at the end. False, after the "no valid piece" warning, when the content has no frame.
    bool addPieces(DocumentPat& document, PlotFileContent* content, QTextCodec* codec);
    // The texts and punch holes the last addPieces found in no piece (and left out).
    int leftOutItems() const { return m_leftOutItems; }
    // One unnamed piece in `built` per record, in order, with the progress from 60 to 100:
    // the outline when the first boundary polyline closes (else an internal segment), the
    // internal lines, the record's internal points as punch holes and its texts. With
    // `retype`, smooth plain points of every polyline first become curve points. A record
    // with an entry in `packed` takes its vertices from it just before its piece is built.
    void addRecordPieces(DocumentPat& built, std::vector<DxfPieces> records, RuleTable& rules, bool retype,
                         std::vector<PackedRecordLines> packed = {});

private:
    int m_leftOutItems = 0;
};

// Moves the pieces of `built` into `document`, in their order, each received by the
// document as a new piece and numbered anew by it.
void G_HandOverPieces(DocumentPat& built, DocumentPat& document);

} // namespace Import
} // namespace QorSystem
