#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSegment.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
const double kTinyLength = 1e-9;

// Distance of a point from the line through a and b, and its place along it from a.
struct AcrossAndAlong
{
    double across;
    double along;
};

AcrossAndAlong placeOf(GeoPoint2D const& p, GeoPoint2D const& a, GeoPoint2D const& b)
{
    GeoPoint2D direction = b - a;
    double length = direction.module();
    if (length < kTinyLength)
        return AcrossAndAlong {p.distance(a), 0.0};
    direction *= 1.0 / length;
    GeoPoint2D offset = p - a;
    return AcrossAndAlong {std::fabs(direction.crossProduct(offset)), direction.dotProduct(offset)};
}
} // namespace

GestFrames::GestFrames(CDbQORDocument* document) : m_document(document), m_reevaluations(0)
{
}

GestFrames::~GestFrames()
{
}

GestFrames* GestFrames::managerFramesDocument(CDbQORDocument* document)
{
    return document ? document->gestFrames() : nullptr;
}

QList<FrameSet*> GestFrames::sets() const
{
    QList<FrameSet*> list;
    for (boost::shared_ptr<FrameSet> const& set : m_sets)
        list.append(set.get());
    return list;
}

QStringList GestFrames::setNames() const
{
    QStringList names;
    for (boost::shared_ptr<FrameSet> const& set : m_sets)
        names << set->name();
    return names;
}

FrameSet* GestFrames::findSet(QString const& name) const
{
    for (boost::shared_ptr<FrameSet> const& set : m_sets)
        if (set->name() == name)
            return set.get();
    return nullptr;
}

void GestFrames::insertSet(boost::shared_ptr<FrameSet> const& set, int index)
{
    if (!set)
        return;
    if (index < 0 || index > static_cast<int>(m_sets.size()))
        index = static_cast<int>(m_sets.size());
    m_sets.insert(m_sets.begin() + index, set);
}

int GestFrames::takeSet(FrameSet const* set)
{
    auto found = std::find_if(m_sets.begin(), m_sets.end(),
                              [set](boost::shared_ptr<FrameSet> const& s) { return s.get() == set; });
    if (found == m_sets.end())
        return -1;
    int index = static_cast<int>(found - m_sets.begin());
    m_sets.erase(found);
    return index;
}

bool GestFrames::areSetPartiallyDefined() const
{
    for (boost::shared_ptr<FrameSet> const& set : m_sets)
        if (!set->isEmpty())
            return true;
    return false;
}

void GestFrames::reevaluateFrameSets(int)
{
    ++m_reevaluations;
}

CDbPointQOR* GestFrames::findPoint(FramePoint const& point) const
{
    if (!m_document || !point.isSet())
        return nullptr;
    for (CDbGroupObject* group : m_document->plan()->groups())
        if (group->identifier() == point.group)
            return group->vectorByNumber(point.number);
    return nullptr;
}

GeoPoint2D GestFrames::position(FramePoint const& point) const
{
    CDbPointQOR const* found = findPoint(point);
    return found ? found->basePosition() : point.position;
}

GeoPoint2D GestFrames::position(FramePoint const& point, t_0_Based size) const
{
    CDbPointQOR const* found = findPoint(point);
    return found ? found->basePosition() + found->delta(size) : point.position;
}

void GestFrames::measure(FrameFrame& frame) const
{
    FrameCenter const* center = frame.center();
    short sizes = m_document ? m_document->getGradingData()->gradationNum() : 0;
    if (!center)
        return;
    bool twoSides =
        !frame.withoutSides() && frame.secondPoint().isSet() && !frame.secondPoint().samePoint(frame.firstPoint());
    QListEx<double> measures;
    QListEx<double> levels;
    for (short i = 0; i < sizes; ++i) {
        GeoPoint2D a = position(center->firstPoint(), t_0_Based(i));
        GeoPoint2D b = position(center->secondPoint(), t_0_Based(i));
        AcrossAndAlong first = placeOf(position(frame.firstPoint(), t_0_Based(i)), a, b);
        double across = first.across;
        if (twoSides)
            across += placeOf(position(frame.secondPoint(), t_0_Based(i)), a, b).across;
        measures.append(across);
        levels.append(first.along);
    }
    frame.setValues(measures, levels);
}

void GestFrames::measure(FrameSegment& segment) const
{
    short sizes = m_document ? m_document->getGradingData()->gradationNum() : 0;
    QListEx<double> lengths;
    for (short i = 0; i < sizes; ++i)
        lengths.append(
            position(segment.firstPoint(), t_0_Based(i)).distance(position(segment.secondPoint(), t_0_Based(i))));
    segment.setValues(lengths, QListEx<double>());
}

} // namespace QorSystem
