#pragma once

#include <QorConjoin/BaseFrame.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameLink.h>
#include <QorConjoin/FrameMeasurementChart.h>
#include <QorConjoin/FrameSegment.h>
#include <QorConjoin/FrameSpec.h>

#include <QList>
#include <QStringList>

#include <vector>

namespace QorSystem {

// A named frame set: its centre segments (with their frames), links, segments, specs and
// measurement charts, each list in the set's order.
class FrameSet : public BaseFrame
{
public:
    explicit FrameSet(QString const& name);
    ~FrameSet() override;

    int elementType() const override { return SetType; }

    QList<FrameCenter*> centers() const { return rawList<FrameCenter>(m_centers); }
    QList<FrameLink*> links() const { return rawList<FrameLink>(m_links); }
    QList<FrameSegment*> segments() const { return rawList<FrameSegment>(m_segments); }
    QList<FrameSpec*> specs() const { return rawList<FrameSpec>(m_specs); }
    QList<FrameMeasurementChart*> measurementCharts() const { return rawList<FrameMeasurementChart>(m_charts); }

    // Puts a centre, link, segment, spec or chart in its list at an index (-1: last); a frame
    // goes into its centre instead (FrameCenter::insertFrame).
    void insertElement(BaseFramePtr const& element, int index = -1);
    // Takes such an element out; answers where it was, -1 when the set does not hold it.
    int takeElement(BaseFrame const* element);

    // The element named by a key: a frame as "centre:frame", any other element by its name.
    // Names compare exactly; with `tolerant`, a key that matches nothing exactly finds the
    // one element whose name differs only in letter case and surrounding blanks.
    BaseFrame* foundElementAccordingName(QString const& key, bool tolerant) const;
    // The chart with that name (exact, else the one whose name differs only in letter case
    // and surrounding blanks), or null.
    FrameMeasurementChart* findFrameMeasurementChartAccordingName(QString const& name) const;
    // The names of every element of the set: centres, frames (their own names), links,
    // segments, specs and charts.
    QStringList elementNames() const;
    // Whether two names denote the same element: equal once trimmed, letter case aside.
    static bool sameName(QString const& a, QString const& b);
    // Whether the set holds anything.
    bool isEmpty() const;

    // Re-evaluates the set's formulas; counted (the stand-in keeps the stored values).
    void revalued(int mode);
    int revaluations() const { return m_revaluations; }

private:
    template <typename T> static QList<T*> rawList(std::vector<BaseFramePtr> const& elements)
    {
        QList<T*> list;
        for (BaseFramePtr const& element : elements)
            list.append(static_cast<T*>(element.get()));
        return list;
    }
    std::vector<BaseFramePtr>* listOf(int elementType);

    std::vector<BaseFramePtr> m_centers;
    std::vector<BaseFramePtr> m_links;
    std::vector<BaseFramePtr> m_segments;
    std::vector<BaseFramePtr> m_specs;
    std::vector<BaseFramePtr> m_charts;
    int m_revaluations;
};

typedef boost::shared_ptr<FrameSet> FrameSetPtr;

} // namespace QorSystem
