/*
 * Stores a set's elements in five lists, one per kind, and finds them again by name. The element's
 * own type selects the list for both insertion and removal, so an index is a place among elements
 * of the same kind. Name searches prefer an exact match and fall back on a tolerant one only when
 * it is unambiguous. Frames live inside centres and are reached with a key of the form
 * centre:frame.
 */
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameLink.h>
#include <QorConjoin/FrameMeasurementChart.h>
#include <QorConjoin/FrameSegment.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/FrameSpec.h>

#include <algorithm>

namespace QorSystem {

namespace {
const QChar kFrameSeparator = QLatin1Char(':');

} // namespace

FrameSet::FrameSet(QString const& name) : BaseFrame(name), m_revaluations(0)
{
}

FrameSet::~FrameSet()
{
}

// A null result means the type has no list here; insertElement then does nothing and takeElement
// returns -1.
std::vector<BaseFramePtr>* FrameSet::listOf(int elementType)
{
    switch (elementType) {
    case CenterType:
        return &m_centers;
    case LinkType:
        return &m_links;
    case SegmentType:
        return &m_segments;
    case SpecType:
        return &m_specs;
    case MeasurementChartType:
        return &m_charts;
    default:
        return nullptr;
    }
}

void FrameSet::insertElement(BaseFramePtr const& element, int index)
{
    std::vector<BaseFramePtr>* list = element ? listOf(element->elementType()) : nullptr;
    if (!list)
        return;
    // An index outside the list means append.
    if (index < 0 || index > static_cast<int>(list->size()))
        index = static_cast<int>(list->size());
    list->insert(list->begin() + index, element);
}

int FrameSet::takeElement(BaseFrame const* element)
{
    std::vector<BaseFramePtr>* list = element ? listOf(element->elementType()) : nullptr;
    if (!list)
        return -1;
    auto found =
        std::find_if(list->begin(), list->end(), [element](BaseFramePtr const& e) { return e.get() == element; });
    if (found == list->end())
        return -1;
    // The place is worked out before the erase, which invalidates the iterator; insertElement
    // takes the same number to put the element back.
    int index = static_cast<int>(found - list->begin());
    list->erase(found);
    return index;
}

bool FrameSet::sameName(QString const& a, QString const& b)
{
    // " Waist" and "waist " are the same name here, while inner spaces still count.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

FrameMeasurementChart* FrameSet::findFrameMeasurementChartAccordingName(QString const& name) const
{
    FrameMeasurementChart* similar = nullptr;
    int similarCount = 0;
    for (BaseFramePtr const& chart : m_charts) {
        if (chart->name() == name)
            return static_cast<FrameMeasurementChart*>(chart.get());
        if (sameName(chart->name(), name)) {
            similar = static_cast<FrameMeasurementChart*>(chart.get());
            ++similarCount;
        }
    }
    // Two similar names give no result, since nothing tells which one was meant.
    return similarCount == 1 ? similar : nullptr;
}

BaseFrame* FrameSet::foundElementAccordingName(QString const& key, bool tolerant) const
{
    // An exact match wins; else the one tolerant match, if there is exactly one.
    BaseFrame* tolerantMatch = nullptr;
    int tolerantMatches = 0;
    // Returns true only for an exact match, which ends the search at once; a similar one is noted
    // while the search goes on, as an exact one may still follow.
    auto matches = [&](BaseFrame* element, bool exact, bool similar) {
        if (exact)
            return true;
        if (tolerant && similar) {
            tolerantMatch = element;
            ++tolerantMatches;
        }
        return false;
    };

    // Only the first colon splits the key: "A:B:C" means frame "B:C" of centre "A".
    int separator = key.indexOf(kFrameSeparator);
    if (separator >= 0) {
        QString centerName = key.left(separator);
        QString frameName = key.mid(separator + 1);
        for (FrameCenter* center : centers()) {
            for (FrameFrame* frame : center->frames()) {
                bool exact = center->name() == centerName && frame->name() == frameName;
                bool similar = sameName(center->name(), centerName) && sameName(frame->name(), frameName);
                if (matches(frame, exact, similar))
                    return frame;
            }
        }
    } else {
        // If several kinds share the exact name, this order of the lists decides which element is
        // returned.
        for (std::vector<BaseFramePtr> const* list : {&m_centers, &m_links, &m_segments, &m_specs, &m_charts}) {
            for (BaseFramePtr const& element : *list) {
                if (matches(element.get(), element->name() == key, sameName(element->name(), key)))
                    return element.get();
            }
        }
    }
    return tolerantMatches == 1 ? tolerantMatch : nullptr;
}

QStringList FrameSet::elementNames() const
{
    QStringList names;
    for (FrameCenter const* center : centers()) {
        names << center->name();
        for (FrameFrame const* frame : center->frames())
            names << frame->name();
    }
    for (std::vector<BaseFramePtr> const* list : {&m_links, &m_segments, &m_specs, &m_charts})
        for (BaseFramePtr const& element : *list)
            names << element->name();
    return names;
}

bool FrameSet::isEmpty() const
{
    return m_centers.empty() && m_links.empty() && m_segments.empty() && m_specs.empty() && m_charts.empty();
}

void FrameSet::revalued(int)
{
    ++m_revaluations;
}

} // namespace QorSystem
