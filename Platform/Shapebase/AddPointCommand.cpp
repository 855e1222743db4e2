#include <Shapebase/AddPointCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace QorSystem {

namespace {

typedef PatternSelection::PickedObject Picked;

// Where on the segment from a to b the foot of the perpendicular from p lies, in [0, 1].
double footParameter(GeoPoint2D const& a, GeoPoint2D const& b, GeoPoint2D const& p)
{
    GeoPoint2D ab = b - a;
    double squared = ab.x() * ab.x() + ab.y() * ab.y();
    if (squared <= 0.0)
        return 0.0;
    double t = ((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / squared;
    return std::min(1.0, std::max(0.0, t));
}

// A new point between two points at parameter t, its offsets in each size likewise between theirs.
CDbPointQOR* pointBetween(CDbGroupObject& group, CDbPointQOR const* a, CDbPointQOR const* b, double t, int type)
{
    GeoPoint2D at = a->position() + (b->position() - a->position()) * t;
    CDbPointQOR* point = AddPointCommand::newPoint(group, at, type);
    std::vector<GeoPoint2D> const& ga = a->grading();
    std::vector<GeoPoint2D> const& gb = b->grading();
    std::vector<GeoPoint2D> deltas = point->grading();
    for (size_t i = 0; i < deltas.size() && i < ga.size() && i < gb.size(); ++i)
        deltas[i] = ga[i] + (gb[i] - ga[i]) * t;
    point->setGrading(deltas);
    return point;
}

// Of consecutive points, the index i whose segment (i, i + 1) lies nearest to p.
size_t nearestSegment(std::vector<CDbPointQOR*> const& points, GeoPoint2D const& p, double* distance)
{
    size_t best = 0;
    *distance = kInfinity;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        double d = GeoSegment2D(points[i]->position(), points[i + 1]->position()).distance(p);
        if (d < *distance) {
            *distance = d;
            best = i;
        }
    }
    return best;
}

// Inserts `point` into the curve whose run of points holds the step from a to b (either way).
bool insertIntoCurve(std::vector<CurveObject*> const& curves, CDbPointQOR* a, CDbPointQOR* b, CDbPointQOR* point)
{
    for (CurveObject* curve : curves) {
        std::vector<CDbPointQOR*> run;
        run.push_back(curve->getStartPoint());
        run.insert(run.end(), curve->innerPoints().begin(), curve->innerPoints().end());
        run.push_back(curve->getEndPoint());
        for (size_t j = 0; j + 1 < run.size(); ++j) {
            if ((run[j] == a && run[j + 1] == b) || (run[j] == b && run[j + 1] == a)) {
                std::vector<CDbPointQOR*> inner = curve->innerPoints();
                inner.insert(inner.begin() + long(j), point);
                curve->setInnerPoints(inner);
                curve->setGenerated(false);
                return true;
            }
        }
    }
    return false;
}

template <typename T>
T* sameIndex(QList<T*> const& from, QList<T*> const& to, T const* object)
{
    int index = from.indexOf(const_cast<T*>(object));
    return index >= 0 && index < to.size() ? to[index] : nullptr;
}

// Puts the point into the copy where the pick hit the original: its edge or line, else inside.
CDbPointQOR* addAtPick(CDbGroupObject const& original, CDbGroupObject& copy, Picked const& hit,
                       GeoPoint2D const& position)
{
    if (hit.kind == PatternSelection::ContourPicked && hit.edge >= 0) {
        GabaritObject* contour = sameIndex(original.gabarits(), copy.gabarits(), hit.contour);
        if (contour)
            return AddPointCommand::insertPoint(copy, contour, hit.edge, position);
    }
    if (hit.kind == PatternSelection::LinePicked) {
        LineObject* line = sameIndex(original.lines(), copy.lines(), hit.line);
        if (line)
            return AddPointCommand::insertPoint(copy, line, position);
    }
    return AddPointCommand::addInternalPoint(copy, position);
}

PiecePatPtr onePieceOf(DocumentPat const& d, SelectionPtr const& selection)
{
    if (!selection)
        return PiecePatPtr();
    QListEx<boost::shared_ptr<AbstractPiece>> pieces = selection->pieces();
    PiecePatPtr piece = pieces.size() == 1 ? boost::dynamic_pointer_cast<PiecePat>(pieces.first()) : PiecePatPtr();
    return piece && d.contains(piece.get()) ? piece : PiecePatPtr();
}

} // namespace

AddPointCommand::AddPointCommand(DocumentPatPtr const& d)
    : QorUndoCommand(d, QCoreApplication::translate("AddPointCommand", "Add Point"))
{
}

AddPointCommand* AddPointCommand::create(DocumentPatPtr d, SelectionPtr pick, SelectionPtr current, PiecePatPtr piece)
{
    PatternSelectionPtr at = boost::dynamic_pointer_cast<PatternSelection>(pick);
    if (!d || !at || at->kind() == PatternSelection::PointPicked)
        return nullptr;
    Picked hit = at->objects().isEmpty() ? Picked() : at->objects().first();
    PiecePatPtr target = piece;
    if (!target)
        target = hit.piece ? hit.piece : onePieceOf(*d, current);
    if (target && !d->contains(target.get()))
        return nullptr;
    // What the pick hit counts only on the piece that receives the point.
    if (hit.piece != target)
        hit = Picked();

    AddPointCommand* command = new AddPointCommand(d);
    if (target) {
        PiecePatPtr copy = target->workingCopy();
        addAtPick(*target->group(), *copy->group(), hit, at->position());
        command->addChange(target, copy);
    } else {
        PiecePatPtr created = newPiece(*d);
        addInternalPoint(*created->group(), at->position());
        command->addChange(PiecePatPtr(), created);
    }
    return command;
}

CDbPointQOR* AddPointCommand::insertPoint(CDbGroupObject& group, GeoPoint2D const& position, double tolerance)
{
    for (CDbPointQOR* point : group.vectors()) {
        if (point->position().distance(position) <= tolerance)
            return nullptr;
    }
    GabaritObject* bestContour = nullptr;
    int bestEdge = -1;
    LineObject* bestLine = nullptr;
    double best = tolerance;
    for (GabaritObject* contour : group.gabarits()) {
        std::vector<CDbPointQOR*> ring = contour->points();
        if (ring.size() < 2)
            continue;
        ring.push_back(ring.front());
        double d = 0.0;
        size_t edge = nearestSegment(ring, position, &d);
        if (d <= best) {
            best = d;
            bestContour = contour;
            bestEdge = int(edge);
        }
    }
    for (LineObject* line : group.lines()) {
        double d = line->distance(position);
        if (d <= best) {
            best = d;
            bestLine = line;
        }
    }
    if (bestLine)
        return insertPoint(group, bestLine, position);
    if (bestContour)
        return insertPoint(group, bestContour, bestEdge, position);
    return nullptr;
}

CDbPointQOR* AddPointCommand::insertPoint(CDbGroupObject& group, GabaritObject* contour, int edge,
                                          GeoPoint2D const& position)
{
    std::vector<CDbPointQOR*> ring = contour->points();
    if (edge < 0 || size_t(edge) >= ring.size() || ring.size() < 2)
        return nullptr;
    CDbPointQOR* a = ring[size_t(edge)];
    CDbPointQOR* b = ring[(size_t(edge) + 1) % ring.size()];
    double t = footParameter(a->position(), b->position(), position);
    bool inCurve = contour->curveOf(a) || contour->curveOf(b);
    for (CurveObject* curve : contour->curves()) {
        inCurve = inCurve || (curve->getStartPoint() == a && curve->getEndPoint() == b)
            || (curve->getStartPoint() == b && curve->getEndPoint() == a);
    }
    CDbPointQOR* point =
        pointBetween(group, a, b, t, inCurve ? CDbPointQOR::CurveInnerPoint : CDbPointQOR::TurnPoint);
    if (inCurve)
        insertIntoCurve(contour->curves(), a, b, point);
    ring.insert(ring.begin() + edge + 1, point);
    contour->setRing(ring);
    return point;
}

CDbPointQOR* AddPointCommand::insertPoint(CDbGroupObject& group, LineObject* line, GeoPoint2D const& position)
{
    std::vector<CDbPointQOR*> points = line->points();
    if (points.size() < 2)
        return nullptr;
    double d = 0.0;
    size_t step = nearestSegment(points, position, &d);
    CDbPointQOR* a = points[step];
    CDbPointQOR* b = points[step + 1];
    double t = footParameter(a->position(), b->position(), position);
    if (CurveObject* curve = line->getCurve()) {
        CDbPointQOR* point = pointBetween(group, a, b, t, CDbPointQOR::CurveInnerPoint);
        insertIntoCurve(std::vector<CurveObject*>(1, curve), a, b, point);
        return point;
    }
    // A straight line becomes two, meeting at the new point.
    CDbPointQOR* point = pointBetween(group, a, b, t, CDbPointQOR::TurnPoint);
    CDbPointQOR* end = line->getV2();
    line->setEnds(line->getV1(), point);
    group.addLine(new LineObject(point, end, line->kind()));
    return point;
}

CDbPointQOR* AddPointCommand::addInternalPoint(CDbGroupObject& group, GeoPoint2D const& position)
{
    return newPoint(group, position, CDbPointQOR::TurnPoint);
}

CDbPointQOR* AddPointCommand::newPoint(CDbGroupObject& group, GeoPoint2D const& position, int type)
{
    CDbPointQOR* point = group.groupAddVector(new CDbPointPAT(position.x(), position.y(), type));
    point->setGrading(std::vector<GeoPoint2D>(size_t(std::max<short>(group.sizeCount(), 0)), GeoPoint2D()));
    return point;
}

PiecePatPtr AddPointCommand::newPiece(DocumentPat const& document, QString const& name)
{
    std::unique_ptr<CDbGroupObjectPAT> group(new CDbGroupObjectPAT);
    group->setSizeCount(short(document.gradingNest().sizeCount()));
    PiecePatPtr piece = PiecePat::convert(group.release(), document.database());
    QString pieceName = name;
    if (pieceName.isEmpty())
        pieceName = QCoreApplication::translate("PieceGeometry", "Piece %1").arg(document.pieces().size() + 1);
    piece->setName(pieceName);
    piece->setStyleKind(PiecePat::kPatternStyle);
    return piece;
}

} // namespace QorSystem
