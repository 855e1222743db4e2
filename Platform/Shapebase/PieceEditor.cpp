/*
 * Turns drawing data (contours, curves, lines, texts) into the objects of a piece's group.
 * Contours and lines start alike: a repeated last point is dropped from the chain, curve ends are
 * looked up as chain positions, and each usable curve becomes a span over the chain, from which
 * the curve objects are made. Points taken from the source go through newPoint(), which fits their
 * offsets to m_sizeCount, so the size count must be right before anything is added. Contours have
 * to come before the lines lying on them, because a line's notch is dropped where a contour
 * already has one.
 */
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorConjoin/TextQOR.h>
#include <Shapebase/PieceEditor.h>

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <cmath>
#include <map>
#include <utility>

namespace QorSystem {

namespace {

// Replaces a text height of zero or less in addPieceText().
const double kDefaultTextHeight = 0.35;

bool samePosition(GeoPoint2D const& a, GeoPoint2D const& b)
{
    // The comparison goes through the GeoPoint2D part, so points that differ in grading or notch
    // still count as being at the same place.
    return a == b;
}

// How many of the contour's points make its chain: all but a last point that repeats the
// first; whether one did.
std::size_t chainLength(QorContour const& contour, bool* closed)
{
    // With A B C D A the result is 4 and closed is true; with A B C D it is 4 and false. An empty
    // contour gives 0.
    std::vector<QorPointPtr> const& points = contour.points();
    // Three points are the least that can repeat the first, so a two-point line whose ends
    // coincide keeps both points and stays open. The cheap test for the same object comes before
    // the test of positions.
    bool repeats = points.size() > 2 && (points.back() == points.front() || samePosition(*points.back(), *points.front()));
    if (closed)
        *closed = repeats;
    return repeats ? points.size() - 1 : points.size();
}

// Curve ends in the chain of the contour (the first `count` of its points), each curve
// end's first position filed once in an open-addressed table keyed by the end's address.
class ChainEnds
{
public:
    // Filled in two passes: first every curve end gets a slot with no position, then a walk of the
    // chain writes positions into the slots that exist. Chain points that end no curve take no
    // slot, so the table's size depends on the curves and not on the length of the chain.
    ChainEnds(QorContour const& contour, std::size_t count) : m_contour(contour), m_count(count)
    {
        std::vector<QorCurvePtr> const& curves = contour.curves();
        if (curves.empty())
            return;
        // A power of two, as slotIndex() masks instead of dividing. Two ends per curve against at
        // least four slots per curve keep half the table empty: 5 curves need 20 slots, get 32,
        // and fill at most 10.
        std::size_t capacity = 16;
        while (capacity < 4 * curves.size())
            capacity *= 2;
        m_slots.assign(capacity, Slot { nullptr, -1 });
        for (QorCurvePtr const& curve : curves) {
            for (QorPoint const* end : {curve->p1().get(), curve->p2().get()})
                if (end)
                    m_slots[slotIndex(end)].key = end;
        }
        std::vector<QorPointPtr> const& points = contour.points();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = m_slots[slotIndex(points[i].get())];
            // The test for a negative position keeps the first occurrence when the same point
            // object stands in the chain twice.
            if (slot.key && slot.first < 0)
                slot.first = int(i);
        }
    }

    std::size_t size() const { return m_count; }
    QorContour const& contour() const { return m_contour; }

    // The position of a curve end in the chain: the same object, else the first point at
    // the same place; -1 when neither.
    int find(QorPointPtr const& end) const
    {
        // A null end has to leave here, since a null key marks an empty slot.
        if (!end)
            return -1;
        // A slot may hold the key and still have position -1: that end is no object of the chain,
        // and the search by place below decides.
        if (!m_slots.empty()) {
            Slot const& slot = m_slots[slotIndex(end.get())];
            if (slot.key && slot.first >= 0)
                return slot.first;
        }
        // Each end of the contour's curves has a slot, so a last point that belongs to the chain
        // was found above. What reaches the next test as the last point is the dropped repetition.
        std::vector<QorPointPtr> const& points = m_contour.points();
        // The dropped repetition of the first point stands for the first point.
        if (!points.empty() && points.back() == end && m_count > 0)
            return 0;
        // This search is linear, but it runs just for ends that share no point object with the
        // chain.
        for (std::size_t i = 0; i < m_count; ++i) {
            if (samePosition(*points[i], *end))
                return int(i);
        }
        return -1;
    }

private:
    // A null key marks a free slot; a `first` of -1 means that the end was not met as an object in
    // the chain.
    struct Slot
    {
        QorPoint const* key;
        int first;
    };

    // The slot holding `key`, else the empty slot where it would go (the table is never
    // more than half full).
    std::size_t slotIndex(QorPoint const* key) const
    {
        // Linear probing: the multiplication spreads nearby addresses, the mask brings the result
        // into range, and a taken slot sends the search to the next one. The loop ends because
        // free slots remain. Needs a table that is not empty.
        std::size_t const mask = m_slots.size() - 1;
        std::size_t at = std::size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (m_slots[at].key && m_slots[at].key != key)
            at = (at + 1) & mask;
        return at;
    }

    // A reference, not a copy: the contour must outlive this object and keep its points in place
    // while find() is used.
    QorContour const& m_contour;
    std::size_t m_count;
    std::vector<Slot> m_slots;
};

// A curve span over chain positions: along a ring it runs forward from `start` to `end`
// over `innerCount` points between them.
struct Span
{
    // Borrowed from the contour's curve list, so a span must not outlive the contour's curves.
    QorCurve const* curve;
    int start;
    int end;
    int innerCount;

    // The chain position of the k-th point inside the span, of a chain of n points.
    int inner(int k, int n) const { return (start + 1 + k) % n; }
};

// A curve from the chain's last point back to its first closes the chain into a ring.
bool curveClosesChain(ChainEnds const& ends)
{
    // Two points are joined by one stretch already; a curve back from the second to the first does
    // not make them a ring.
    if (ends.size() < 3)
        return false;
    for (QorCurvePtr const& curve : ends.contour().curves()) {
        // Direction matters: in a chain of 5 the curve must run from position 4 to position 0. One
        // from 0 to 4 is taken as a curve over the whole open chain.
        if (ends.find(curve->p1()) == int(ends.size()) - 1 && ends.find(curve->p2()) == 0)
            return true;
    }
    return false;
}

// Curves with an end missing from the chain, or with both ends at one position, give no span, so
// the result can be shorter than the contour's curve list.
std::vector<Span> findSpans(ChainEnds const& ends, bool ring)
{
    std::vector<Span> spans;
    spans.reserve(ends.contour().curves().size());
    int n = int(ends.size());
    for (QorCurvePtr const& curve : ends.contour().curves()) {
        Span span { curve.get(), ends.find(curve->p1()), ends.find(curve->p2()), 0 };
        if (span.start < 0 || span.end < 0 || span.start == span.end)
            continue;
        // An open chain has no way round past its last point, so a curve given backwards is turned
        // to run forward. On a ring the order is kept, as it tells which of the two ways the curve
        // takes.
        if (!ring && span.end < span.start)
            std::swap(span.start, span.end);
        // The second modulo lifts negative values, which is what a span past the end of the ring
        // gives. With n = 6, start 4 and end 1: (1 - 4 - 1) % 6 is -4, plus 6 is 2, and inner()
        // yields positions 5 and 0. Neighbours such as 2 and 3 give 0.
        span.innerCount = ((span.end - span.start - 1) % n + n) % n;
        spans.push_back(span);
    }
    return spans;
}

// Splits at the first colon, so " Piece name : Front: left" gives the key "PIECE NAME" and the
// value "Front: left". The key is put in upper case for the comparisons in addPieceInfo(); without
// a colon it is null and matches none of them.
QString infoValue(QString const& text, QString* key)
{
    int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        *key = QString();
        return QString();
    }
    *key = text.left(colon).trimmed().toUpper();
    return text.mid(colon + 1).trimmed();
}

} // namespace

// A null piece is accepted here with a size count of 0, but the methods that work on the group
// need a real one.
PieceEditor::PieceEditor(PiecePatPtr piece) : m_piece(piece), m_sizeCount(piece ? piece->group()->sizeCount() : 0) {}

// Changes the editor's count and the group's together, so that offsets fitted by sized() match the
// group. Points are fitted when they are made, so call this before adding them.
void PieceEditor::setGradingNest(GradingNest const& nest)
{
    m_sizeCount = nest.sizeCount();
    m_piece->group()->setSizeCount(static_cast<short>(m_sizeCount));
}

// Fits offsets to the size count: with 3 sizes, 5 offsets lose the last two and a single one is
// followed by two default ones. The result refers either to `deltas` or to `scratch`, so both must
// live as long as it is used.
std::vector<GeoPoint2D> const& PieceEditor::sized(std::vector<GeoPoint2D> const& deltas,
                                                 std::vector<GeoPoint2D>& scratch) const
{
    // A negative count is treated as zero before the conversion to an unsigned type, where it
    // would become huge.
    size_t const count = size_t(std::max(m_sizeCount, 0));
    if (deltas.size() == count)
        return deltas;
    scratch.assign(deltas.begin(), deltas.begin() + std::min(count, deltas.size()));
    scratch.resize(count);
    return scratch;
}

// Makes the point, fits its offsets and files it in the group. Callers go on with the pointer
// returned by the group, not with one of their own.
CDbPointQOR* PieceEditor::newPoint(QorPoint const& point, int type)
{
    CDbPointQOR* created = new CDbPointPAT(point.x(), point.y(), type);
    std::vector<GeoPoint2D> scratch;
    std::vector<GeoPoint2D> const& deltas = sized(point.grading, scratch);
    // A new point has no offsets: only a graded one needs them set.
    if (!deltas.empty())
        created->setGrading(deltas);
    return m_piece->group()->groupAddVector(created);
}

// Copies kind and values of the notch, then settles its direction. A V notch takes the given
// normal, reversed for a negative first value: -0.2 with normal (0, 1) points to (0, -1). Other
// kinds use their two values as a vector and fall back on the normal when that has no length.
void PieceEditor::setNotch(CDbPointQOR* point, QorPoint const& source, GeoPoint2D const& normal) const
{
    if (!source.hasNotch())
        return;
    point->setFeatureCode(source.notchKind());
    point->setNotchValues(source.notchA(), source.notchB());
    GeoPoint2D direction(source.notchA(), source.notchB());
    if (source.notchKind() == PointFeature::VNotch)
        direction = source.notchA() < 0.0 ? -normal : normal;
    else if (direction.module() == 0.0)
        direction = normal;
    point->setNotchDirection(float(direction.x()), float(direction.y()));
}

void PieceEditor::addContour(QorContourPtr const& source)
{
    if (source)
        buildContour(*source, false);
}

// Takes the contour over. When nobody else holds it, its points can be released while the group's
// points are made, so that a large outline is not kept twice in full.
void PieceEditor::addContour(QorContourPtr&& source)
{
    QorContourPtr const held(std::move(source));
    if (held)
        buildContour(*held, held.use_count() == 1);
}

// Spans are found first, then ring points, curves, computed inner points and finally notches. Each
// step needs the one before: curves refer to ring points, and notch directions need the finished
// ring. The spans must also be ready before releasePoint() runs, as finding them reads the chain.
void PieceEditor::buildContour(QorContour& source, bool releasePoints)
{
    std::vector<QorPointPtr> const& chain = source.points();
    std::size_t const count = chainLength(source, nullptr);
    if (count == 0)
        return;
    CDbGroupObject* group = m_piece->group();
    std::vector<Span> spans = findSpans(ChainEnds(source, count), true);
    // A span with no chain points inside is one whose inner points must be computed; a curve of
    // kGeneratedSteps steps has one point fewer than steps between its ends.
    std::size_t const generatedSpans =
        std::size_t(std::count_if(spans.begin(), spans.end(), [](Span const& span) { return span.innerCount == 0; }));
    std::size_t const generatedPoints = generatedSpans * std::size_t(CurveObject::kGeneratedSteps - 1);
    group->reserveMore(count + generatedPoints, spans.size(), 0);
    // Made only for a chain with curves: without, every point is a turn point.
    std::vector<bool> inner(spans.empty() ? 0 : count, false);
    int const n = int(count);
    for (Span const& span : spans)
        for (int k = 0; k < span.innerCount; ++k)
            inner[size_t(span.inner(k, n))] = true;
    // Each point made with its final type and placed in the ring in one walk of the chain;
    // its notch waits for the contour's normals.
    GabaritObject* contour = group->addGabarit(new GabaritObject);
    contour->reserveRing(count);
    // A reference bound before the ring is filled. Until setRing() is called, ring[i] is the point
    // made from chain[i], which lets the spans index it by chain position.
    std::vector<CDbPointQOR*> const& ring = contour->points();
    std::vector<std::size_t> notched;
    for (std::size_t i = 0; i < count; ++i) {
        QorPoint const& point = *chain[i];
        bool const isInner = !inner.empty() && inner[i];
        contour->appendToRing(newPoint(point, isInner ? CDbPointQOR::CurveInnerPoint : CDbPointQOR::TurnPoint));
        // A notched point is read again in the last step, when its direction is known, so it is
        // kept even if the others are released.
        if (point.hasNotch())
            notched.push_back(i);
        else if (releasePoints)
            source.releasePoint(i);
    }

    std::vector<CurveObject*> curves;
    curves.reserve(spans.size());
    std::vector<CurveObject*> generated;
    for (Span const& span : spans) {
        QorPoint const& control = *span.curve->control();
        CurveObject* curve = new CurveObjectPAT(ring[size_t(span.start)], control, ring[size_t(span.end)]);
        std::vector<GeoPoint2D> scratch;
        curve->setControlGrading(sized(control.grading, scratch));
        std::vector<CDbPointQOR*> innerPoints;
        innerPoints.reserve(std::size_t(span.innerCount));
        for (int k = 0; k < span.innerCount; ++k)
            innerPoints.push_back(ring[size_t(span.inner(k, n))]);
        // Read before the list is moved away on the next line.
        bool const computed = innerPoints.empty();
        curve->setInnerPoints(std::move(innerPoints));
        if (computed)
            generated.push_back(curve);
        curves.push_back(group->addCurve(curve));
    }
    // Curves given without points of their own get computed inner points, which follow
    // their start point on the ring (a later curve from the same start nearer to it).
    std::unordered_map<CDbPointQOR const*, std::vector<CDbPointQOR*>> followingStart;
    for (CurveObject* curve : generated) {
        // Positions and offsets come from the curve when it is recalculated below.
        std::vector<CDbPointQOR*> innerPoints =
            CDbPointPAT::newRun(std::size_t(CurveObject::kGeneratedSteps - 1), CDbPointQOR::CurveInnerPoint);
        for (CDbPointQOR* point : innerPoints)
            group->groupAddVector(point);
        std::vector<CDbPointQOR*>& following = followingStart[curve->getStartPoint()];
        // Inserting in front puts the latest curve's points next to the start. If two curves leave
        // A, with points a1 a2 and then b1 b2, the ring reads A b1 b2 a1 a2.
        following.insert(following.begin(), innerPoints.begin(), innerPoints.end());
        curve->setInnerPoints(std::move(innerPoints));
        curve->setGenerated(true);
        // The inner points have to be set before this call, as it is what gives them their
        // positions.
        curve->recalculatesCurve(true, nullptr);
    }
    // The ring place of each chain point; empty while they are the same.
    std::vector<std::size_t> placeOf;
    if (!followingStart.empty()) {
        std::vector<CDbPointQOR*> withInner;
        withInner.reserve(ring.size() + generatedPoints);
        placeOf.reserve(ring.size());
        for (CDbPointQOR* point : ring) {
            // Recorded before the point is appended, so it is the point's own new index. For a
            // chain A B C with a computed curve from A to B, A stays at 0, B moves to
            // kGeneratedSteps and C to the place after it.
            placeOf.push_back(withInner.size());
            withInner.push_back(point);
            auto found = followingStart.find(point);
            if (found != followingStart.end())
                withInner.insert(withInner.end(), found->second.begin(), found->second.end());
        }
        contour->setRing(std::move(withInner));
    }
    contour->setCurves(curves);
    if (notched.empty())
        return;
    // The normals in one pass: a search per point would make a long outline quadratic.
    std::vector<GeoPoint2D> const normals = contour->inwardNormals();
    std::vector<CDbPointQOR*> const& ringPoints = contour->points();
    for (std::size_t i : notched) {
        // Normals are indexed like the final ring, while `notched` holds chain positions; without
        // the translation a notch would land on a computed curve point.
        std::size_t const at = placeOf.empty() ? i : placeOf[i];
        setNotch(ringPoints[at], *chain[i], normals[at]);
    }
}

// Looks through the points of all contours in the group and compares base positions. addLines()
// asks this so that a notch shared by outline and seam line is made once, on the outline.
bool PieceEditor::contourHasNotchAt(GeoPoint2D const& position) const
{
    for (GabaritObject const* contour : m_piece->group()->gabarits())
        for (CDbPointQOR const* point : contour->points())
            if (point->isNotch() && samePosition(point->basePosition(), position))
                return true;
    return false;
}

void PieceEditor::addInternalSegment(QorContourPtr const& source, bool closed)
{
    addLines(source, closed, LineObject::InternalLine);
}

// The outline is built first so that addLines() finds its notches. `sewn` tells whether any sew
// contour produced lines, and `closedSewing` whether one of those was closed.
void PieceEditor::addContourAndSewing(QorContourPtr const& contour, std::list<QorContourPtr> const& sewing,
                                      bool& sewn, bool& closedSewing)
{
    CDbGroupObject* group = m_piece->group();
    int const contours = group->gabarits().size();
    addContour(contour);
    // addContour() reports nothing, so the growth of the list shows whether an outline was made.
    // Without one the seam lines are still added, but attached to no contour.
    GabaritObject* outline = group->gabarits().size() > contours ? group->gabarits().last() : nullptr;
    sewn = false;
    closedSewing = false;
    for (QorContourPtr const& sew : sewing) {
        std::size_t before = group->lines().size();
        bool closed = addLines(sew, false, LineObject::SewingLine);
        QList<LineObject*> const lines = group->lines();
        // A sew contour with too few points can come back as closed without any line, so its flag
        // counts just when lines were added.
        if (std::size_t(lines.size()) > before) {
            sewn = true;
            closedSewing = closedSewing || closed;
        }
        // The contour's seam lines: one sewing per line of the sew contour.
        for (int i = int(before); outline && i < lines.size(); ++i)
            outline->addSewing(new Sewing(lines[i]));
    }
    // A contour with seam lines holds its cut line: sewing state 1.
    if (outline && !outline->sewings().empty())
        group->setSewingState(1);
}

// `single` replaces whatever offsets the source point had with default ones, one for each size.
void PieceEditor::addTemPoint(QorPointPtr const& point, bool single)
{
    if (!point)
        return;
    CDbPointQOR* created = newPoint(*point, CDbPointQOR::NoType);
    created->setTemporary(true);
    if (single)
        created->setGrading(std::vector<GeoPoint2D>(std::size_t(std::max(m_sizeCount, 0))));
}

// Makes a line object for each stretch between neighbouring anchors, where an anchor is a chain
// point not inside a curve. The result says whether the chain is closed: by request, by a repeated
// first point or by a curve back to the start. It can be true with no line made; a null source
// gives false.
bool PieceEditor::addLines(QorContourPtr const& source, bool closed, short kind)
{
    if (!source)
        return false;
    bool repeats = false;
    std::vector<QorPointPtr> const& chain = source->points();
    std::size_t const count = chainLength(*source, &repeats);
    closed = closed || repeats;
    // The curves' spans over the chain: a line without curves needs no look-up of its ends.
    std::vector<Span> spans;
    if (!source->curves().empty()) {
        ChainEnds const ends(*source, count);
        // Must be settled before findSpans(), which turns backward curves round on an open chain
        // but lets them pass the end on a ring.
        closed = closed || curveClosesChain(ends);
        if (count >= 2)
            spans = findSpans(ends, closed);
    }
    if (count < 2)
        return closed;
    CDbGroupObject* group = m_piece->group();
    // The chain positions that end stretches: all of them but the curves' inner points.
    std::vector<int> anchors;
    anchors.reserve(count);
    // The span from each chain position, the last given there.
    std::vector<Span const*> spanAt(spans.empty() ? 0 : count, nullptr);
    if (spans.empty()) {
        for (size_t i = 0; i < count; ++i)
            anchors.push_back(int(i));
    } else {
        std::vector<bool> inner(count, false);
        for (Span const& span : spans) {
            // The pointers go into `spans`, which must not grow or be reordered from here on.
            spanAt[size_t(span.start)] = &span;
            for (int k = 0; k < span.innerCount; ++k)
                inner[size_t(span.inner(k, int(count)))] = true;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!inner[i])
                anchors.push_back(int(i));
        }
    }
    // Four anchors give three stretches on an open chain and four on a closed one, the last
    // leading back to the first.
    size_t const stretches = anchors.size() < 2 ? 0 : closed ? anchors.size() : anchors.size() - 1;
    // The curve of each stretch, or null; none without spans.
    std::vector<Span const*> stretchSpans(spans.empty() ? 0 : stretches, nullptr);
    std::size_t curves = 0;
    std::size_t generatedPoints = 0;
    for (size_t k = 0; k < stretchSpans.size(); ++k) {
        Span const* found = spanAt[size_t(anchors[k])];
        // A stretch takes the curve just when the curve ends at the very next anchor; otherwise it
        // becomes a straight line.
        if (!found || found->end != anchors[(k + 1) % anchors.size()])
            continue;
        stretchSpans[k] = found;
        ++curves;
        if (found->innerCount == 0)
            generatedPoints += std::size_t(CurveObject::kGeneratedSteps - 1);
    }
    group->reserveMore(count + generatedPoints, curves, stretches);

    std::vector<CDbPointQOR*> points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        points.push_back(newPoint(*chain[i], CDbPointQOR::TurnPoint));
    // A notch of the line points to the left of its direction there.
    for (size_t i = 0; i < count; ++i) {
        if (!chain[i]->hasNotch() || contourHasNotchAt(*chain[i]))
            continue;
        // The direction runs from the previous point to the next; at either end of the chain the
        // point itself takes the place of the missing neighbour. A direction of (2, 0) has length
        // 2 and gives the left side (0, 1). Coinciding neighbours have no direction, hence the
        // test before dividing.
        GeoPoint2D along = *chain[std::min(i + 1, count - 1)] - *chain[i > 0 ? i - 1 : 0];
        double length = along.module();
        GeoPoint2D left = length > 0.0 ? GeoPoint2D(-along.y() / length, along.x() / length) : GeoPoint2D();
        setNotch(points[i], *chain[i], left);
    }

    for (size_t k = 0; k < stretches; ++k) {
        int a = anchors[k];
        // The modulo matters for the last stretch of a closed chain, which ends at the first
        // anchor.
        int b = anchors[(k + 1) % anchors.size()];
        CurveObject* curve = nullptr;
        if (Span const* found = stretchSpans.empty() ? nullptr : stretchSpans[k]) {
            Span const& span = *found;
            QorPoint const& control = *span.curve->control();
            curve = group->addCurve(new CurveObjectPAT(points[size_t(a)], control, points[size_t(b)]));
            std::vector<GeoPoint2D> scratch;
            curve->setControlGrading(sized(control.grading, scratch));
            std::vector<CDbPointQOR*> innerPoints;
            innerPoints.reserve(std::size_t(span.innerCount));
            for (int k = 0; k < span.innerCount; ++k) {
                CDbPointQOR* point = points[size_t(span.inner(k, int(count)))];
                // All points were made as turn points above; those inside a curve get their final
                // type here.
                point->setType(CDbPointQOR::CurveInnerPoint);
                innerPoints.push_back(point);
            }
            if (innerPoints.empty()) {
                // Positions and offsets come from the curve when it is recalculated below.
                innerPoints = CDbPointPAT::newRun(std::size_t(CurveObject::kGeneratedSteps - 1),
                                                  CDbPointQOR::CurveInnerPoint);
                for (CDbPointQOR* point : innerPoints)
                    group->groupAddVector(point);
                curve->setGenerated(true);
            }
            curve->setInnerPoints(std::move(innerPoints));
            curve->recalculatesCurve(true, nullptr);
        }
        // A null curve means a straight stretch.
        group->addLine(new LineObject(points[size_t(a)], points[size_t(b)], kind, curve));
    }
    return closed;
}

// Makes two new points for each call, even where a point of the group is already at that place.
void PieceEditor::addInternalSegment(QorPoint const& start, QorPoint const& end)
{
    CDbPointQOR* a = newPoint(start, CDbPointQOR::TurnPoint);
    CDbPointQOR* b = newPoint(end, CDbPointQOR::TurnPoint);
    m_piece->group()->addLine(new LineObject(a, b, LineObject::InternalLine));
}

void PieceEditor::addPunchHole(QorPoint const& point)
{
    CDbPointQOR* hole = newPoint(point, CDbPointQOR::NoType);
    hole->setFeatureCode(PointFeature::PunchHole);
    hole->setPunchFeature(PunchFeature::drillHole());
}

void PieceEditor::addInternalPoint(QorPointPtr const& point)
{
    if (point)
        newPoint(*point, CDbPointQOR::TurnPoint);
}

// Texts are added in the order given, each with its own position, rotation and style.
void PieceEditor::addPieceText(QListEx<QorText> const& texts)
{
    for (QorText const& text : texts) {
        TextQOR* created =
            new TextQOR(text.text, GeoPoint2D(text.x, text.y), text.height > 0.0 ? text.height : kDefaultTextHeight);
        created->setRotation(text.rotation);
        created->setStyle(text.style);
        m_piece->group()->addText(created);
    }
}

// Reads "KEY: value" texts into the piece's record. Unknown keys are passed over, and a later text
// with the same key overwrites an earlier one. An empty name is ignored, whereas an empty value
// for category, description, fabric or annotation clears the field.
void PieceEditor::addPieceInfo(QListEx<QorText> const& texts)
{
    CDbPieceInfo* info = m_piece->group()->pieceInfo();
    for (QorText const& text : texts) {
        QString key;
        QString value = infoValue(text.text, &key);
        if (key == QLatin1String("PIECE NAME")) {
            if (!value.isEmpty())
                info->name = value;
        } else if (key == QLatin1String("CATEGORY")) {
            info->category = value;
        } else if (key == QLatin1String("DESCRIPTION")) {
            info->description = value;
        } else if (key == QLatin1String("FABRIC")) {
            info->fabric = value;
        } else if (key == QLatin1String("ANNOTATION")) {
            info->annotation = value;
        } else if (key == QLatin1String("QUANTITY")) {
            // "QUANTITY: 2,1" sets quantity 2 and paired; "2" alone leaves paired as it was. If
            // the first part is no number the quantity is kept, but the second part is still read.
            QStringList parts = value.split(QLatin1Char(','));
            bool ok = false;
            int quantity = parts.value(0).trimmed().toInt(&ok);
            if (ok)
                info->quantity = quantity;
            if (parts.size() > 1)
                info->paired = parts[1].trimmed().toInt() > 0;
        }
    }
    if (!texts.isEmpty()) {
        // Done after the loop so that the text shows the name just read, or the earlier one if
        // none came. It sits at the first text's position, whatever that text's key is.
        TextQOR* reserved = m_piece->group()->pieceInfoText();
        reserved->setPosition(GeoPoint2D(texts.first().x, texts.first().y));
        reserved->setContent(info->name);
    }
}

void PieceEditor::addMinitor(QorPoint const& start, QorPoint const& end)
{
    m_piece->group()->setMirrorLine(start, end);
}

void PieceEditor::addSymmetry(SymmetryType type)
{
    m_piece->group()->setSymmetryType(type);
}

void PieceEditor::layoutPiece(QorPoint const& offset)
{
    GeoPoint2D vector(offset.x(), offset.y());
    m_piece->group()->translationTotal(&vector, false, 0);
}

// Turns the group about the centre of its bounds. The angle changes sign and is divided by
// kDegToRad on the way, and the grain line is cleared afterwards. A group with null bounds is left
// as it is.
void PieceEditor::rotationGroupe(double angle)
{
    CDbGroupObject* group = m_piece->group();
    GeoRectangle bounds = group->getGroupBoundRect(false);
    if (bounds.isNull())
        return;
    group->rotate(-angle / kDegToRad, bounds.center());
    group->clearGrainLine();
}

// Derives the point types anew from the geometry. Lines come after contours, so a point that
// belongs to both ends with the type its line gives it.
void PieceEditor::changePointType()
{
    CDbGroupObject* group = m_piece->group();
    for (GabaritObject* contour : group->gabarits()) {
        for (CDbPointQOR* point : contour->points())
            point->setType(contour->isIntermediateInGabaritCurve(point) ? CDbPointQOR::CurveInnerPoint
                                                                        : CDbPointQOR::TurnPoint);
    }
    for (LineObject* line : group->lines()) {
        // Marks every point of the line, its ends included; the two calls after the loop set the
        // ends back to turn points.
        for (CDbPointQOR* point : line->points())
            point->setType(CDbPointQOR::CurveInnerPoint);
        line->getV1()->setType(CDbPointQOR::TurnPoint);
        line->getV2()->setType(CDbPointQOR::TurnPoint);
    }
}

} // namespace QorSystem
