/*
 * Owns the points, curves, lines, contours, texts and darts of one group and keeps the references
 * between them in step. Vectors own the objects, while lines, contours and darts are also chained
 * through m_next in vector order, so code that fills a vector directly must relink it. Points are
 * found by number, through their place in the vector where the two agree and through a side map
 * otherwise. Copying clones points first, since curves, lines and contours are rebuilt by
 * translating old pointers into new ones. Showing a size sets current positions from base
 * positions and deltas, then recalculates the curves.
 */
#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/CopiedPoints.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/QorShirring.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/RadixSort.h>
#include <QorGeo/GeoLine2D.h>

#include <algorithm>
#include <utility>

namespace QorSystem {

// Numbers start at 1, so points that are numbered by the group as they come match their place plus
// one and need no map. The text made here also lets pieceInfoText() read the front of m_texts
// without a check.
CDbGroupObject::CDbGroupObject(bool flag)
    : m_identifier(0), m_document(nullptr), m_color(Qt::black), m_nextFeatureId(1),
      m_nextNumber(1), m_symmetry(0), m_sewingState(0), m_sizeCount(0), m_desizedSize(0), m_flag(flag),
      m_hasGrainLine(false), m_hasMirror(false), m_selected(false), m_locked(false), m_seam(false)
{
    // The first text is reserved for the piece information.
    m_texts.emplace_back(new TextQOR);
}

// The plain constructor runs first, so a null source gives a new group with the flag off and
// copyFrom() starts from initialised members.
CDbGroupObject::CDbGroupObject(CDbGroupObject const* source, bool, DbCopy) : CDbGroupObject(source ? source->m_flag : false)
{
    if (source)
        copyFrom(*source);
}

CDbGroupObject::~CDbGroupObject()
{
    letModelGo();
    // The contours go with the curves and points: each curve leaves its contour at once, its
    // inner points' index left as it is rather than undone point by point.
    for (auto const& c : m_curves) {
        // The group test leaves a curve alone when its contour hangs on another group.
        if (c->m_contour && c->m_contour->m_group == this)
            c->m_contour = nullptr;
    }
}

void CDbGroupObject::letModelGo()
{
    // Points and curves go together: no inner point needs the offsets it read from its curve,
    // and no curve reads the points any more.
    for (auto const& c : m_curves)
        c->letFollowersGo();
    for (auto const& p : m_points)
        p->m_curveEnd = false;
}

// Makes this group a deep copy of the source. Old pointers are looked up in old-to-new tables as
// each kind of object is rebuilt, so the order points, curves, lines, contours, darts matters. The
// source must be a different group, because this group's contents are cleared before the source's
// are read. The master and clone links are not copied.
void CDbGroupObject::copyFrom(CDbGroupObject const& source)
{
    m_identifier = source.m_identifier;
    m_document = source.m_document;
    m_flag = source.m_flag;
    m_color = source.m_color;
    m_sizeCount = source.m_sizeCount;
    // The contours go first, so that no curve leaves a contour one by one.
    m_contours.clear();

    // Pairs each source point with its clone. It is filled completely and sealed before the first
    // curve, line or contour looks a point up.
    CopiedPoints points;
    points.reserve(source.m_points.size());
    letModelGo();
    m_points.clear();
    m_points.reserve(source.m_points.size());
    // The map holds pointers to the old points, so it goes with them; indexLastPoint() builds a
    // new one if the clones' numbers call for it.
    m_pointsByNumber.reset();
    for (auto const& p : source.m_points) {
        m_points.emplace_back(p->clone());
        points.add(p.get(), m_points.back().get());
        indexLastPoint();
    }
    points.seal();
    // Curves are mostly allocated in order, so the end is the likely place of each.
    std::map<CurveObject const*, CurveObject*> curves;
    m_curves.clear();
    m_curves.reserve(source.m_curves.size());
    for (auto const& c : source.m_curves) {
        m_curves.emplace_back(c->clone(points));
        curves.emplace_hint(curves.end(), c.get(), m_curves.back().get());
    }
    // A curve that the source does not own has no entry and becomes null, so no pointer into the
    // source slips into the copy.
    auto curveOf = [&curves](CurveObject const* c) -> CurveObject* {
        auto it = curves.find(c);
        return it == curves.end() ? nullptr : it->second;
    };
    auto pointOf = [&points](CDbPointQOR const* p) { return points.find(p); };
    std::map<LineObject const*, LineObject*> lines;
    m_lines.clear();
    m_lines.reserve(source.m_lines.size());
    for (auto const& l : source.m_lines) {
        LineObject* line = new LineObject(pointOf(l->getV1()), pointOf(l->getV2()), l->kind(), curveOf(l->getCurve()));
        line->setSelected(l->isSelected());
        line->setLineStyle(l->lineStyle());
        m_lines.emplace_back(line);
        lines.emplace_hint(lines.end(), l.get(), line);
    }
    m_contours.clear();
    for (auto const& g : source.m_contours) {
        GabaritObject* contour = new GabaritObject;
        std::vector<CDbPointQOR*> ring;
        ring.reserve(g->points().size());
        for (CDbPointQOR* p : g->points())
            ring.push_back(pointOf(p));
        contour->setRing(ring);
        std::vector<CDbPointQOR*> cutRing;
        for (CDbPointQOR* p : g->cutRing())
            cutRing.push_back(pointOf(p));
        contour->setCutRing(cutRing);
        std::vector<CurveObject*> spans;
        spans.reserve(g->curves().size());
        for (CurveObject* c : g->curves())
            spans.push_back(curveOf(c));
        contour->setCurves(spans);
        contour->setSelected(g->isSelected());
        for (Sewing const* sewing : g->sewings()) {
            // A sewing whose line is not among the copied lines is still copied, with a null line.
            auto line = lines.find(sewing->line());
            Sewing* copy = contour->addSewing(new Sewing(line == lines.end() ? nullptr : line->second));
            copy->copySettings(*sewing);
            copy->setIdentifier(sewing->identifier());
            copy->setRun(pointOf(sewing->runStart()), pointOf(sewing->runEnd()));
        }
        for (DartContour const* dart : g->darts())
            contour->addDart(new DartContour(dart->identifier(), pointOf(dart->mouth1()), pointOf(dart->apex()),
                                             pointOf(dart->mouth2())));
        for (QorShirring const* s : g->shirrings())
            contour->addShirring(new QorShirring(s->identifier(), pointOf(s->getVector(1, 1)), pointOf(s->getVector(2, 1)),
                                                 pointOf(s->getVector(1, 2)), pointOf(s->getVector(2, 2))));
        for (Fold const* fold : g->folds())
            contour->addFold(new Fold(fold->identifier(), pointOf(fold->PLI_getVector(1, 1)),
                                      pointOf(fold->PLI_getVector(1, 6)), pointOf(fold->PLI_getVector(2, 6)),
                                      pointOf(fold->PLI_getVector(2, 1)), fold->depth()));
        m_contours.emplace_back(contour);
    }
    // The test avoids allocating the rare data just to clear an empty list; addInternalDart()
    // below creates it when there is a dart to store.
    if (m_rare)
        m_rare->internalDarts.clear();
    // The lookup with [] yields null for a line that was not copied. The darts need no relinking
    // afterwards, since addInternalDart() chains them as it goes.
    for (auto const& d : source.darts())
        addInternalDart(new CDbInternalDart(d->identifier(), lines[d->axis()], lines[d->widthLine()],
                                            d->centreFraction()));
    // The source's first text is copied first, so the piece information text is again at the
    // front.
    m_texts.clear();
    for (auto const& t : source.m_texts)
        m_texts.emplace_back(new TextQOR(*t));
    m_pieceInfo = source.m_pieceInfo;
    m_nextNumber = source.m_nextNumber;
    m_nextFeatureId = source.m_nextFeatureId;

    m_hasGrainLine = source.m_hasGrainLine;
    m_lineEnds = source.m_lineEnds;
    m_hasMirror = source.m_hasMirror;
    m_symmetry = source.m_symmetry;
    m_desizedSize = source.m_desizedSize;
    m_selected = source.m_selected;
    m_isPiece = source.m_isPiece;
    m_locked = source.m_locked;
    m_seam = source.m_seam;
    m_sewingState = source.m_sewingState;
    // When this group already has rare data, an empty source log must still overwrite the old one;
    // otherwise the data is allocated only for a log with entries.
    if (m_rare || !source.editLog().isEmpty())
        rare().editLog = source.editLog();

    // The copied lines and contours went straight into their vectors, so their m_next chains are
    // built here in one pass.
    relinkLines();
    relinkContours();
}

GradationData const* CDbGroupObject::getGradingData() const
{
    return m_document ? m_document->getGradingData() : nullptr;
}

// Takes ownership of the point and settles its number. A positive number that is still free in the
// group is kept; zero, a negative or a taken one is replaced by m_nextNumber. A null point, or one
// already in the group, is handed back with nothing changed.
CDbPointQOR* CDbGroupObject::groupAddVector(CDbPointQOR* point)
{
    if (!point || isGroupVector(point))
        return point;
    if (point->number() <= 0 || vectorByNumber(point->number()))
        point->setNumber(m_nextNumber);
    // Keeps the counter beyond the number just taken: with the counter at 5, adding a point
    // numbered 40 moves it to 41, while adding one numbered 3 leaves it at 5.
    m_nextNumber = std::max(m_nextNumber, point->number() + 1);
    m_points.emplace_back(point);
    indexLastPoint();
    return point;
}

// Must run right after the point is appended, because it compares the number with the new size.
// Points numbered 1, 2, 3 in order need no map; a point numbered 40 in third place does not equal
// 3 and gets an entry.
void CDbGroupObject::indexLastPoint()
{
    CDbPointQOR* point = m_points.back().get();
    if (point->number() != int(m_points.size())) {
        if (!m_pointsByNumber)
            m_pointsByNumber.reset(new std::unordered_map<int, CDbPointQOR*>);
        (*m_pointsByNumber)[point->number()] = point;
    }
}

CurveObject* CDbGroupObject::addCurve(CurveObject* curve)
{
    if (curve)
        m_curves.emplace_back(curve);
    return curve;
}

namespace {
// A sixteenth more at least: still geometric, and a piece that gets a few more points after
// its outline keeps little slack (doubling would keep as much as the outline again).
template <typename T>
void reserveMoreOf(std::vector<T>& items, std::size_t more)
{
    // With 160 items in a full vector and 2 more to come, 162 are wanted and room for max(162,
    // 170) = 170 is reserved; with 20 more, it is 180.
    std::size_t const wanted = items.size() + more;
    if (wanted > items.capacity())
        items.reserve(std::max(wanted, items.size() + items.size() / 16));
}
} // namespace

void CDbGroupObject::reserveMore(std::size_t points, std::size_t curves, std::size_t lines)
{
    reserveMoreOf(m_points, points);
    reserveMoreOf(m_curves, curves);
    reserveMoreOf(m_lines, lines);
}

// Takes ownership of the line and appends it to the m_next chain.
LineObject* CDbGroupObject::addLine(LineObject* line)
{
    if (!line)
        return line;
    // The old last line is linked before the new one is stored, since afterwards back() would be
    // the new line itself.
    if (!m_lines.empty())
        m_lines.back()->m_next = line;
    line->m_next = nullptr;
    m_lines.emplace_back(line);
    return line;
}

QList<CDbGroupObject*> CDbGroupObject::cloneObjects(bool) const
{
    return QList<CDbGroupObject*>();
}

GabaritObject* CDbGroupObject::addGabarit(GabaritObject* contour)
{
    if (!contour)
        return contour;
    // The destructor compares this back pointer with its own group before it detaches a curve from
    // the contour.
    contour->m_group = this;
    if (!m_contours.empty())
        m_contours.back()->m_next = contour;
    contour->m_next = nullptr;
    m_contours.emplace_back(contour);
    return contour;
}

TextQOR* CDbGroupObject::addText(TextQOR* text)
{
    if (text)
        m_texts.emplace_back(text);
    return text;
}

// Going by number spares a scan of the points. Comparing the pointer found then rejects a point of
// another group that happens to carry the same number.
bool CDbGroupObject::isGroupVector(CDbPointQOR const* point) const
{
    // A point of the group carries the number the group gave it.
    return point && vectorByNumber(point->number()) == point;
}

CDbPointQOR* CDbGroupObject::firstVector() const
{
    return m_points.empty() ? nullptr : m_points.front().get();
}

// The list holds plain pointers; the group still owns the points, and they go when it goes or is
// copied over.
QList<CDbPointQOR*> CDbGroupObject::vectors() const
{
    QList<CDbPointQOR*> result;
    for (auto const& p : m_points)
        result.append(p.get());
    return result;
}

CDbPointQOR* CDbGroupObject::vectorByNumber(int number) const
{
    // Most points carry their place in the chain plus one.
    if (number >= 1 && std::size_t(number) <= m_points.size() && m_points[std::size_t(number) - 1]->number() == number)
        return m_points[std::size_t(number) - 1].get();
    // No map means that no point was added with a number off its place, so the miss above is
    // final.
    if (!m_pointsByNumber)
        return nullptr;
    auto found = m_pointsByNumber->find(number);
    return found == m_pointsByNumber->end() ? nullptr : found->second;
}

LineObject* CDbGroupObject::firstLine() const
{
    return m_lines.empty() ? nullptr : m_lines.front().get();
}

QList<LineObject*> CDbGroupObject::lines() const
{
    QList<LineObject*> result;
    for (auto const& l : m_lines)
        result.append(l.get());
    return result;
}

QList<CurveObject*> CDbGroupObject::curves() const
{
    QList<CurveObject*> result;
    for (auto const& c : m_curves)
        result.append(c.get());
    return result;
}

GabaritObject* CDbGroupObject::getFirstGabarit() const
{
    return m_contours.empty() ? nullptr : m_contours.front().get();
}

QList<GabaritObject*> CDbGroupObject::gabarits() const
{
    QList<GabaritObject*> result;
    for (auto const& g : m_contours)
        result.append(g.get());
    return result;
}

QList<TextQOR*> CDbGroupObject::texts() const
{
    QList<TextQOR*> result;
    for (auto const& t : m_texts)
        result.append(t.get());
    return result;
}

TextQOR* CDbGroupObject::pieceInfoText() const
{
    return m_texts.front().get();
}

// A point counts when its contour is one of this group's own or when a line of the group contains
// it. Comparing contours by pointer keeps a contour of another group from counting.
bool CDbGroupObject::isInALine(CDbPointQOR const* point) const
{
    if (!point)
        return false;
    for (auto const& g : m_contours) {
        if (point->contour() == g.get())
            return true;
    }
    for (auto const& l : m_lines) {
        if (l->isInThisLine(point))
            return true;
    }
    return false;
}

// Gathers the addresses of the contours, the line ends and the inner points of the lines' curves
// into one sorted list. Each point then costs at most two binary searches, one for its contour and
// one for itself, where isInALine() would walk the contours and lines for every point.
QList<CDbPointQOR*> CDbGroupObject::pointsOffLines() const
{
    std::vector<void const*> onLines;
    for (auto const& contour : m_contours)
        onLines.push_back(contour.get());
    for (auto const& line : m_lines) {
        onLines.push_back(line->getV1());
        onLines.push_back(line->getV2());
        if (CurveObject const* curve = line->getCurve())
            onLines.insert(onLines.end(), curve->innerPoints().begin(), curve->innerPoints().end());
    }
    std::sort(onLines.begin(), onLines.end());
    auto listed = [&onLines](void const* object) {
        // A point outside any contour asks with a null pointer; the test keeps it from matching a
        // null line end that may be in the list.
        return object && std::binary_search(onLines.begin(), onLines.end(), object);
    };
    QList<CDbPointQOR*> result;
    for (auto const& p : m_points) {
        if (!listed(p->contour()) && !listed(p.get()))
            result.append(p.get());
    }
    return result;
}

// Creates the rare data on first use, so it is for writers. Readers such as darts() and editLog()
// test m_rare and answer a shared empty object instead, so that reading allocates nothing.
CDbGroupObject::Rare& CDbGroupObject::rare()
{
    if (!m_rare)
        m_rare.reset(new Rare);
    return *m_rare;
}

std::vector<std::unique_ptr<CDbInternalDart>> const& CDbGroupObject::darts() const
{
    static std::vector<std::unique_ptr<CDbInternalDart>> const none;
    return m_rare ? m_rare->internalDarts : none;
}

QStringList const& CDbGroupObject::editLog() const
{
    static QStringList const none;
    return m_rare ? m_rare->editLog : none;
}

bool CDbGroupObject::grInDartInternalLink(LineObject const* line) const
{
    for (auto const& dart : darts()) {
        if (dart->isLink(line))
            return true;
    }
    return false;
}

CDbInternalDart* CDbGroupObject::addInternalDart(CDbInternalDart* dart)
{
    if (!dart)
        return dart;
    std::vector<std::unique_ptr<CDbInternalDart>>& internal = rare().internalDarts;
    if (!internal.empty())
        internal.back()->m_next = dart;
    dart->m_next = nullptr;
    internal.emplace_back(dart);
    return dart;
}

CDbInternalDart* CDbGroupObject::grPremiereDart() const
{
    return darts().empty() ? nullptr : darts().front().get();
}

CDbInternalDart* CDbGroupObject::grHaveDartNext(CDbInternalDart const* dart) const
{
    return dart ? dart->next() : nullptr;
}

QList<CDbInternalDart*> CDbGroupObject::internalDarts() const
{
    QList<CDbInternalDart*> result;
    for (auto const& dart : darts())
        result.append(dart.get());
    return result;
}

CDbInternalDart* CDbGroupObject::internalDartById(long identifier) const
{
    for (auto const& dart : darts()) {
        if (dart->identifier() == identifier)
            return dart.get();
    }
    return nullptr;
}

QList<CDbPointQOR*> CDbGroupObject::punchHoles() const
{
    QList<CDbPointQOR*> result;
    for (auto const& p : m_points) {
        if (p->isPunchHole())
            result.append(p.get());
    }
    return result;
}

// Narrows pointsOffLines() to turn points. Punch holes are left out because punchHoles() lists
// them, whether or not they lie on a line.
QList<CDbPointQOR*> CDbGroupObject::internalPoints() const
{
    QList<CDbPointQOR*> result;
    for (CDbPointQOR* p : pointsOffLines()) {
        if (p->type() == CDbPointQOR::TurnPoint && !p->isPunchHole())
            result.append(p);
    }
    return result;
}

// A contour is enough without a stored grain line, since getGrainLineEndPoint() then derives one
// from the bounds.
bool CDbGroupObject::getGrainLine() const
{
    return m_hasGrainLine || getFirstGabarit() != nullptr;
}

void CDbGroupObject::setGrainLine(GeoPoint2D const& start, GeoPoint2D const& end)
{
    m_hasGrainLine = true;
    m_lineEnds.grainStart = start;
    m_lineEnds.grainEnd = end;
}

// Passes the four ends through one function, without asking m_hasGrainLine or m_hasMirror, so each
// transform of the group has a single place to keep both lines in step with the points.
template <typename Move>
void CDbGroupObject::moveLineEnds(Move const& move)
{
    LineEnds& ends = m_lineEnds;
    for (GeoPoint2D* end : {&ends.grainStart, &ends.grainEnd, &ends.mirrorStart, &ends.mirrorEnd})
        *end = move(*end);
}

// Describes the grain line as horizontal: two x values and one y. The stored line wins over the
// bounds, and then grading and size have no effect. A group without points and without a stored
// line gives zeros. Each output pointer may be null.
void CDbGroupObject::getGrainLineEndPoint(bool graded, GradationData const* grading, short size, double* x1, double* x2,
                                          double* y) const
{
    double startX = 0.0, endX = 0.0, lineY = 0.0;
    if (m_hasGrainLine) {
        LineEnds const& ends = lineEnds();
        startX = ends.grainStart.x();
        endX = ends.grainEnd.x();
        // A slanting line is flattened to the mean height: ends at (2, 4) and (10, 6) give x from
        // 2 to 10 at y 5.
        lineY = (ends.grainStart.y() + ends.grainEnd.y()) * 0.5;
    } else {
        // The size counts from 1. It is first turned into the grading's own size number, because
        // that is what getGroupBoundRectInSize() takes. Without the flag or the grading, the
        // current positions are used.
        GeoRectangle bounds = (graded && grading) ? getGroupBoundRectInSize(grading, grading->getGradationNum(size - 1)) : getGroupBoundRect(false);
        if (!bounds.isNull()) {
            // The line takes the middle half of the width: bounds from 0 to 40 across and 0 to 20
            // up give x from 10 to 30 at y 10.
            double quarter = (bounds.maxX() - bounds.minX()) * 0.25;
            startX = bounds.minX() + quarter;
            endX = bounds.maxX() - quarter;
            lineY = (bounds.minY() + bounds.maxY()) * 0.5;
        }
    }
    if (x1)
        *x1 = startX;
    if (x2)
        *x2 = endX;
    if (y)
        *y = lineY;
}

void CDbGroupObject::getGrainLineFeature(bool* startArrow, bool* endArrow, double* extra) const
{
    if (startArrow)
        *startArrow = true;
    if (endArrow)
        *endArrow = true;
    if (extra)
        *extra = 0.0;
}

void CDbGroupObject::setMirrorLine(GeoPoint2D const& start, GeoPoint2D const& end)
{
    m_hasMirror = true;
    m_lineEnds.mirrorStart = start;
    m_lineEnds.mirrorEnd = end;
}

// Measures the current positions, so the result follows the size shown by generatesDesizing(); the
// two methods below start from the base positions instead. The result stays null when nothing was
// included.
GeoRectangle CDbGroupObject::getGroupBoundRect(bool withTexts) const
{
    GeoRectangle bounds;
    for (auto const& p : m_points)
        bounds.include(p->position());
    if (withTexts) {
        // Starts at 1 to pass over the piece information text, so where that text stands never
        // widens the bounds.
        for (size_t i = 1; i < m_texts.size(); ++i)
            bounds.include(m_texts[i]->boundingRect());
    }
    return bounds;
}

// Covers the base position and the position in each size for every point, whichever size is being
// shown. Without grading the loop over sizes does not run and only base positions count.
GeoRectangle CDbGroupObject::getGroupBoundRectInGrading(GradationData const* grading) const
{
    short n = grading ? grading->gradationNum() : 0;
    GeoRectangle bounds;
    for (auto const& p : m_points) {
        bounds.include(p->basePosition());
        for (short i = 0; i < n; ++i)
            bounds.include(p->basePosition() + p->delta(t_0_Based(i)));
    }
    return bounds;
}

GeoRectangle CDbGroupObject::getGroupBoundRectInSize(GradationData const* grading, short sizeNumber) const
{
    // The argument is the grading's number for the size, not its place in the list, so the place
    // has to be looked up before the delta can be read.
    t_1_Based index = grading ? grading->getIndexAccordingGradation(sizeNumber) : t_1_Based();
    GeoRectangle bounds;
    for (auto const& p : m_points)
        bounds.include(p->basePosition() + p->delta(index.zeroBased()));
    return bounds;
}

void CDbGroupObject::translationTotal(GeoPoint2D const* offset, bool, int)
{
    if (!offset)
        return;
    GeoPoint2D v = *offset;
    for (auto const& p : m_points)
        p->translate(v);
    for (auto const& c : m_curves)
        c->translate(v);
    for (auto const& t : m_texts)
        t->setPosition(t->position() + v);
    // The grain and mirror lines are kept as bare coordinates rather than as points of the group,
    // so they have to be moved separately.
    moveLineEnds([&v](GeoPoint2D const& end) { return end + v; });
}

void CDbGroupObject::rotate(double degrees, GeoPoint2D const& centre)
{
    for (auto const& p : m_points)
        p->rotate(degrees, centre);
    for (auto const& c : m_curves)
        c->rotate(degrees, centre);
    for (auto const& t : m_texts) {
        t->setPosition(t->position().rotated(degrees, centre));
        // A text both travels round the centre and turns by the same angle; the symmetry in
        // applyTransform() changes only its position.
        t->setRotation(t->rotation() + degrees);
    }
    moveLineEnds([degrees, &centre](GeoPoint2D const& end) { return end.rotated(degrees, centre); });
}

// The meaning of a and b depends on the type. A translation moves by b - a, so (1, 1) and (4, 5)
// shift the group by (3, 4). A rotation turns about a by b.x() degrees and ignores b.y(). A
// symmetry mirrors on the line through both.
void CDbGroupObject::applyTransform(bool, TransformType type, GeoPoint2D const& a, GeoPoint2D const& b, int,
                                    GeoPoint2D*, int*, double)
{
    switch (type) {
    case TransformTranslation: {
        GeoPoint2D offset = b - a;
        translationTotal(&offset, false, 0);
        break;
    }
    case TransformRotation:
        rotate(b.x(), a);
        break;
    case TransformSymmetry: {
        // Two equal points define no axis, so the group is left as it is.
        if (a.distance(b) == 0.0)
            break;
        GeoLine2D axis(a, b);
        for (auto const& p : m_points)
            p->mirror(a, b);
        for (auto const& c : m_curves)
            c->mirror(a, b);
        for (auto const& t : m_texts)
            t->setPosition(axis.mirror(t->position()));
        moveLineEnds([&axis](GeoPoint2D const& end) { return axis.mirror(end); });
        break;
    }
    case TransformNone:
        break;
    }
}

void CDbGroupObject::againObjects(bool flag, GradationData const* grading, bool)
{
    for (auto const& c : m_curves)
        c->recalculatesCurve(flag, grading);
}

// Shows the group in one size by setting each current position to the base position plus that
// size's delta. Since it starts from the base each time, going from one size to another needs no
// cleaning in between. A size outside 1 to n returns the group to its base positions.
void CDbGroupObject::generatesDesizing(short size1Based, GradationData const* grading, bool)
{
    short n = grading ? grading->gradationNum() : m_sizeCount;
    if (size1Based < 1 || size1Based > n) {
        cleanDesizing(grading, false);
        return;
    }
    // Callers count sizes from 1 and deltas are read from 0, so size 3 reads the delta at 2.
    // m_desizedSize keeps the count from 1, which leaves 0 free to mean that no size is shown.
    t_0_Based index(size1Based - 1);
    for (auto const& p : m_points)
        p->setCurrentPosition(p->basePosition() + p->delta(index));
    for (auto const& c : m_curves)
        c->setControlSize(index);
    m_desizedSize = size1Based;
    // Comes last, so that the curves are recalculated with the points and their control size
    // already set.
    againObjects(false, grading, true);
}

void CDbGroupObject::cleanDesizing(GradationData const*, bool)
{
    // Goes back to the base position rather than subtracting the delta, so no rounding builds up
    // and a second call changes nothing more.
    for (auto const& p : m_points)
        p->setCurrentPosition(p->basePosition());
    for (auto const& c : m_curves)
        c->setControlSize(t_0_Based());
    m_desizedSize = 0;
}

namespace {
// Whether the line's points follow each other on the ring from `at`, forwards or backwards.
bool runsAlongRing(std::vector<CDbPointQOR*> const& ring, size_t at, std::vector<CDbPointQOR*> const& points)
{
    size_t n = ring.size();
    // One point gives no direction to test, and a run longer than the ring would have to lap
    // itself.
    if (points.size() < 2 || points.size() > n)
        return false;
    bool forward = true, backward = true;
    // Starts at 1 because the caller has already matched the first point with the ring at that
    // place. The loop ends as soon as both directions have failed.
    for (size_t j = 1; j < points.size() && (forward || backward); ++j) {
        forward = forward && ring[(at + j) % n] == points[j];
        // Adding n first keeps the unsigned value from wrapping below zero: with n = 5, at = 1 and
        // j = 3, (1 + 5 - 3) % 5 gives 3, three steps back from place 1 round the ring.
        backward = backward && ring[(at + n - j % n) % n] == points[j];
    }
    return forward || backward;
}
} // namespace

// Turns a closed path into a new contour of the group. Lines whose points run along the path in
// either direction are absorbed: the line objects are destroyed and their curves go to the
// contour, so callers must not hold on to line pointers across this call. The other lines keep
// their order. A path of fewer than three points gives null and changes nothing.
GabaritObject* CDbGroupObject::createContourFromThePath(std::vector<CDbPointQOR*> const& path,
                                                        std::vector<CDbPointQOR*>* points)
{
    if (path.size() < 3)
        return nullptr;
    // The ring's places sorted by point, a point's first place first.
    typedef std::pair<CDbPointQOR const*, size_t> Place;
    std::vector<Place> ringIndex(path.size());
    for (size_t i = 0; i < path.size(); ++i)
        ringIndex[i] = Place(path[i], i);
    // Sorted by address, the path can be searched in logarithmic time for each line's first point
    // instead of being scanned.
    radixSortBy(ringIndex, [](Place const& place) { return addressKey(place.first); });
    std::vector<std::pair<size_t, CurveObject*>> spans;
    std::vector<std::unique_ptr<LineObject>> kept;
    std::vector<CDbPointQOR*> run;
    for (auto& line : m_lines) {
        run.clear();
        line->appendPoints(run);
        auto start = run.empty() ? ringIndex.end()
                                 : std::lower_bound(ringIndex.begin(), ringIndex.end(), addressKey(run.front()),
                                                    [](Place const& place, std::uint64_t wanted) {
                                                        return addressKey(place.first) < wanted;
                                                    });
        // The search answers the first entry not below the wanted address, which may belong to
        // another point, hence the equality test. For a point that occurs twice on the path only
        // its first place is tried.
        if (start != ringIndex.end() && start->first == run.front() && runsAlongRing(path, start->second, run)) {
            // The curve outlives its line, because the group's m_curves owns it and the line
            // merely refers to it.
            if (CurveObject* curve = line->getCurve())
                spans.emplace_back(start->second, curve);
            continue; // the line becomes part of the contour
        }
        kept.push_back(std::move(line));
    }
    // The absorbed lines are destroyed with the old vector contents. The m_next of a kept line may
    // still point at one of them, so the chain must be rebuilt at once.
    m_lines = std::move(kept);
    relinkLines();
    // Spans were collected in line order, but the contour is to receive them in path order: lines
    // starting at places 4 and 1 are added as 1, then 4. For a line that runs backwards, the place
    // is still that of its own first point.
    std::sort(spans.begin(), spans.end(),
              [](std::pair<size_t, CurveObject*> const& a, std::pair<size_t, CurveObject*> const& b) {
                  return a.first < b.first;
              });
    GabaritObject* contour = addGabarit(new GabaritObject);
    contour->setRing(path);
    for (auto const& span : spans)
        contour->addCurve(span.second);
    if (points)
        *points = path;
    return contour;
}

void CDbGroupObject::setPiece(bool piece, QString const* name)
{
    m_isPiece = piece;
    // A null name keeps the present one, while an empty string replaces it.
    if (name)
        m_pieceInfo.name = *name;
}

void CDbGroupObject::setPieceInformation(GradationData const*, bool, QList<int> const&, int, QString const& documentName,
                                         QString const& text, int)
{
    m_pieceInfo.patternNumber = documentName;
    // Empty text keeps the earlier description, unlike the document name, which overwrites the
    // pattern number even when it is empty.
    if (!text.isEmpty())
        m_pieceInfo.description = text;
    appendEditLog(QStringLiteral("piece information \"%1\"").arg(documentName));
}

// Stores a grain line over the middle half of the width, the same one getGrainLineEndPoint() would
// derive. Once stored it no longer follows the bounds by itself. A group without points is left
// unchanged and nothing is logged.
void CDbGroupObject::centerGrainLineAndTextPieceInfo()
{
    GeoRectangle bounds = getGroupBoundRect(false);
    if (bounds.isNull())
        return;
    double quarter = (bounds.maxX() - bounds.minX()) * 0.25;
    double middleY = (bounds.minY() + bounds.maxY()) * 0.5;
    setGrainLine(GeoPoint2D(bounds.minX() + quarter, middleY), GeoPoint2D(bounds.maxX() - quarter, middleY));
    if (TextQOR* text = pieceInfoText())
        text->setPosition(GeoPoint2D((bounds.minX() + bounds.maxX()) * 0.5, middleY));
    appendEditLog(QStringLiteral("grain line and piece information centred"));
}

bool CDbGroupObject::selectionAllGroup(bool selected)
{
    bool changed = m_selected != selected;
    m_selected = selected;
    // The children come first in the expression: with the operands swapped, a change of the
    // group's own state would end the evaluation and leave the children unset.
    return selectChildren(selected) || changed;
}

bool CDbGroupObject::selectChildren(bool selected)
{
    bool changed = false;
    for (auto const& p : m_points) {
        // Compared before the new state is set. Once a difference is found the comparison is
        // skipped, but the remaining objects are still set.
        changed = changed || p->isSelected() != selected;
        p->setSelected(selected);
    }
    for (auto const& l : m_lines) {
        changed = changed || l->isSelected() != selected;
        l->setSelected(selected);
    }
    for (auto const& g : m_contours) {
        changed = changed || g->isSelected() != selected;
        g->setSelected(selected);
    }
    return changed;
}

void CDbGroupObject::setCloneOf(CDbGroupObject* master)
{
    // The old master gives up its count before the new one gains, so setting the same master again
    // leaves its count as it was.
    if (CDbGroupObject* old = this->master())
        --old->rare().cloneCount;
    // Without rare data there is no master to forget, so none is allocated to hold a null.
    if (!master && !m_rare)
        return;
    rare().master = master;
    if (master)
        ++master->rare().cloneCount;
}

// Exchanges the contents of two groups while each keeps its identifier and document. The objects
// themselves do not move, so pointers to them stay valid but now lead to objects owned by the
// other group.
void CDbGroupObject::swapGroup(CDbGroupObject& other)
{
    std::swap(m_flag, other.m_flag);
    std::swap(m_color, other.m_color);
    std::swap(m_sizeCount, other.m_sizeCount);
    m_points.swap(other.m_points);
    // The map points at the points, so it has to change sides together with them.
    m_pointsByNumber.swap(other.m_pointsByNumber);
    m_curves.swap(other.m_curves);
    m_lines.swap(other.m_lines);
    m_contours.swap(other.m_contours);
    m_texts.swap(other.m_texts);
    std::swap(m_pieceInfo, other.m_pieceInfo);
    // The darts and the edit log go over; the master and clones stay.
    if (m_rare || other.m_rare) {
        // Calling rare() on both sides creates whichever one is absent, which is why the next line
        // can use m_rare directly.
        rare().internalDarts.swap(other.rare().internalDarts);
        m_rare->editLog.swap(other.m_rare->editLog);
    }
    std::swap(m_nextNumber, other.m_nextNumber);
    std::swap(m_nextFeatureId, other.m_nextFeatureId);
    std::swap(m_hasGrainLine, other.m_hasGrainLine);
    std::swap(m_lineEnds, other.m_lineEnds);
    std::swap(m_hasMirror, other.m_hasMirror);
    std::swap(m_symmetry, other.m_symmetry);
    std::swap(m_desizedSize, other.m_desizedSize);
    std::swap(m_selected, other.m_selected);
    std::swap(m_isPiece, other.m_isPiece);
    std::swap(m_locked, other.m_locked);
    std::swap(m_seam, other.m_seam);
    std::swap(m_sewingState, other.m_sewingState);
}

// Rebuilds the chain from the vector's order, with null after the last line. Needed whenever
// m_lines is filled or filtered without addLine().
void CDbGroupObject::relinkLines()
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i]->m_next = i + 1 < m_lines.size() ? m_lines[i + 1].get() : nullptr;
}

// Does the same for the contours, which copyFrom() stores without going through addGabarit().
void CDbGroupObject::relinkContours()
{
    for (size_t i = 0; i < m_contours.size(); ++i)
        m_contours[i]->m_next = i + 1 < m_contours.size() ? m_contours[i + 1].get() : nullptr;
}

} // namespace QorSystem
