/*
 * Manages a document's frame sets and links frame values to point positions in each size.
 * Measuring works from points to values: the distance of a frame's points from its centre line and
 * the place of the first one along it. Regrading goes the other way and moves the points to where
 * they give the stored values. Both find points through the document's plan; measuring falls back
 * on the position stored in the frame point when none is found, while regrading skips a frame
 * whose first point is missing.
 */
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
// Lines shorter than this are treated as having no direction.
const double kTinyLength = 1e-9;
// Half the last decimal of the frame files' numbers.
const double kFileRounding = 5e-5;

// Distance of a point from the line through a and b, and its place along it from a.
struct AcrossAndAlong
{
    // Without a sign; sideOf tells the sides apart.
    double across;
    double along;
};

AcrossAndAlong placeOf(GeoPoint2D const& p, GeoPoint2D const& a, GeoPoint2D const& b)
{
    GeoPoint2D direction = b - a;
    double length = direction.module();
    if (length < kTinyLength)
        return AcrossAndAlong {p.distance(a), 0.0};
    // With a unit direction the cross product is the distance and the dot product the place along
    // the line. For a = (0,0), b = (0,10) and p = (3,4) they give 3 and 4.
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

void GestFrames::reevaluateFrameSets(int mode)
{
    // Keeps only the last mode and a count of the calls; no set is changed.
    ++m_reevaluations;
    m_lastReevaluationMode = mode;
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
    // A point that is not found has the same position in each size.
    return found ? found->basePosition() + found->delta(size) : point.position;
}

void GestFrames::measure(FrameFrame& frame) const
{
    FrameCenter const* center = frame.center();
    short sizes = m_document ? m_document->getGradingData()->gradationNum() : 0;
    if (!center)
        return;
    // A second point equal to the first would count the same distance twice.
    bool twoSides =
        !frame.withoutSides() && frame.secondPoint().isSet() && !frame.secondPoint().samePoint(frame.firstPoint());
    QListEx<double> measures;
    QListEx<double> levels;
    for (short i = 0; i < sizes; ++i) {
        GeoPoint2D a = position(center->firstPoint(), t_0_Based(i));
        GeoPoint2D b = position(center->secondPoint(), t_0_Based(i));
        AcrossAndAlong first = placeOf(position(frame.firstPoint(), t_0_Based(i)), a, b);
        double across = first.across;
        // Distances add up even when both points lie on the same side of the centre line.
        if (twoSides)
            across += placeOf(position(frame.secondPoint(), t_0_Based(i)), a, b).across;
        measures.append(across);
        levels.append(first.along);
    }
    // Without a document there are no sizes, and the frame gets empty lists.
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

namespace {
// The side of the centre line a point is on: 1 left of it (or on it), -1 right.
double sideOf(GeoPoint2D const& p, GeoPoint2D const& a, GeoPoint2D const& direction)
{
    // A point on the line needs a side too, or regrade could not move it off the line.
    return direction.crossProduct(p - a) < 0.0 ? -1.0 : 1.0;
}

// Puts the point at `target` in a 0-based size, the other sizes staying where they are: the
// offset of that size changes, or in the base size the base position (and so every offset).
void moveInSize(CDbPointQOR& point, short size, GradationData const& grading, GeoPoint2D const& target)
{
    // All offsets are read before the irregular gradation is removed and are written back as plain
    // grading at the end.
    std::vector<GeoPoint2D> deltas;
    for (short i = 0; i < grading.gradationNum(); ++i)
        deltas.push_back(point.delta(t_0_Based(i)));
    if (point.irregularGradation())
        point.setIrregularGradation(nullptr);
    if (size == grading.sampleSize().zeroBased().value) {
        // The base moves by shift, so the other offsets lose the same amount and those sizes stay
        // put. In one dimension, base 10 with offsets 0 and 2 and target 13 gives shift 3, base 13
        // and offsets 0 and -1: the second size is still at 12.
        GeoPoint2D const shift = target - deltas[size_t(size)] - point.basePosition();
        for (short i = 0; i < grading.gradationNum(); ++i)
            if (i != size)
                deltas[size_t(i)] = deltas[size_t(i)] - shift;
        point.setPosition(point.basePosition() + shift);
    } else {
        deltas[size_t(size)] = target - point.basePosition();
    }
    point.setGrading(deltas);
}
} // namespace

void GestFrames::regrade(BaseFrame& element) const
{
    // A link passes its own values to each frame and then handles it as a single frame.
    if (FrameLink* link = dynamic_cast<FrameLink*>(&element)) {
        for (FrameFrame* frame : link->frames()) {
            frame->setValues(link->measures(), link->levels());
            regrade(*frame);
        }
        return;
    }
    FrameFrame* frame = dynamic_cast<FrameFrame*>(&element);
    FrameCenter const* center = frame ? frame->center() : nullptr;
    CDbPointQOR* first = frame ? findPoint(frame->firstPoint()) : nullptr;
    // Without a document findPoint gives null, so the uses of m_document below are reached only
    // when there is one.
    if (!center || !first)
        return;
    CDbPointQOR* second = frame->withoutSides() || frame->secondPoint().samePoint(frame->firstPoint())
                              ? nullptr
                              : findPoint(frame->secondPoint());
    short const sizes = m_document->getGradingData()->gradationNum();
    // Sizes beyond the end of either value list are left as they are.
    for (short i = 0; i < sizes && i < frame->measures().size() && i < frame->levels().size(); ++i) {
        GeoPoint2D const a = position(center->firstPoint(), t_0_Based(i));
        GeoPoint2D direction = position(center->secondPoint(), t_0_Based(i)) - a;
        if (direction.module() < kTinyLength)
            continue;
        direction *= 1.0 / direction.module();
        GeoPoint2D const across(-direction.y(), direction.x());
        GeoPoint2D const p1 = first->basePosition() + first->delta(t_0_Based(i));
        double share = 1.0;
        GeoPoint2D p2;
        if (second) {
            p2 = second->basePosition() + second->delta(t_0_Based(i));
            double const across1 = placeOf(p1, a, a + direction).across;
            double const across2 = placeOf(p2, a, a + direction).across;
            // A set proportion decides how the measure is split; otherwise the present split is
            // kept. With distances 3 and 1 the share is 0.75, so a new measure of 8 puts the
            // points at 6 and 2. Two points on the line get half each.
            share = frame->proportion() >= 0.0 ? frame->proportion()
                    : across1 + across2 > kTinyLength ? across1 / (across1 + across2)
                                                       : 0.5;
        }
        double const measure = frame->measures()[i];
        double const present = placeOf(p1, a, a + direction).across
                               + (second ? placeOf(p2, a, a + direction).across : 0.0);
        // Values as a file gives them back (four decimals) leave the points where they are.
        if (std::fabs(present - measure) <= kFileRounding
            && std::fabs(placeOf(p1, a, a + direction).along - frame->levels()[i]) <= kFileRounding)
            continue;
        // The first point goes to the level along the line and keeps its side of it.
        moveInSize(*first, i, *m_document->getGradingData(),
                   a + direction * frame->levels()[i] + across * (sideOf(p1, a, direction) * measure * share));
        if (second) {
            // The level describes the first point alone, so the second keeps its own place along
            // the line and only its distance changes.
            double const along2 = placeOf(p2, a, a + direction).along;
            moveInSize(*second, i, *m_document->getGradingData(),
                       a + direction * along2 + across * (sideOf(p2, a, direction) * measure * (1.0 - share)));
        }
    }
}

} // namespace QorSystem
