#pragma once

#include <QorConjoin/BaseFrame.h>
#include <QorConjoin/DbTypes.h>

#include <QList>
#include <QStringList>

#include <vector>

namespace QorSystem {

class CDbPointQOR;
class CDbQORDocument;
class FrameFrame;
class FrameSegment;
class FrameSet;

// The frame manager of a database document: its frame sets in order. Frame points are
// found again through the document's plan by group identifier and point number.
class GestFrames
{
public:
    explicit GestFrames(CDbQORDocument* document);
    ~GestFrames();
    GestFrames(GestFrames const&) = delete;
    GestFrames& operator=(GestFrames const&) = delete;

    // The frame manager of a database document (null for none).
    static GestFrames* managerFramesDocument(CDbQORDocument* document);

    CDbQORDocument* document() const { return m_document; }

    QList<FrameSet*> sets() const;
    QStringList setNames() const;
    // The set with exactly that name, or null.
    FrameSet* findSet(QString const& name) const;
    // Puts a set at an index (-1: last); takes it out again, answering where it was (-1:
    // not a set of this manager).
    void insertSet(boost::shared_ptr<FrameSet> const& set, int index = -1);
    int takeSet(FrameSet const* set);

    // Whether any set holds an element.
    bool areSetPartiallyDefined() const;
    // Re-evaluates every set; counted (the stand-in keeps the stored values).
    void reevaluateFrameSets(int mode);
    int reevaluations() const { return m_reevaluations; }
    // The mode of the last reevaluateFrameSets call, -1 before the first.
    int lastReevaluationMode() const { return m_lastReevaluationMode; }

    // The database point of a frame point, or null when it is gone.
    CDbPointQOR* findPoint(FramePoint const& point) const;
    // A frame point's base position now (its recorded one when the point is gone), or its
    // position in a 0-based size (base plus the size's offset).
    GeoPoint2D position(FramePoint const& point) const;
    GeoPoint2D position(FramePoint const& point, t_0_Based size) const;

    // Measures a new element from its points in every size of the grading: a frame gets
    // the distance of its points from the centre line (summed over both sides) and its
    // level along that line from the centre's first point; a segment its length.
    void measure(FrameFrame& frame) const;
    void measure(FrameSegment& segment) const;
    // Moves the points of a frame in every size so that measure reads its stored values
    // again: its first point to its level along the centre line, both points across it to
    // their share of the measure (the frame's proportion, else their present shares). A
    // link passes its values to each of its frames. Other elements are left.
    void regrade(BaseFrame& element) const;

private:
    CDbQORDocument* m_document;
    std::vector<boost::shared_ptr<FrameSet>> m_sets;
    int m_reevaluations;
    int m_lastReevaluationMode = -1;
};

} // namespace QorSystem
