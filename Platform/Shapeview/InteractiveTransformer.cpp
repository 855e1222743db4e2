#include <Shapeview/DocumentScene.h>
#include <Shapeview/InteractiveTransformer.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <cmath>
#include <map>
#include <set>

namespace QorSystem {

namespace {
const double kNoMove = 1e-12;

// What moves in one piece: its points and curve controls, or the whole piece.
struct PieceMove
{
    bool whole = false;
    std::set<int> points;  // point numbers
    std::set<int> curves;  // indexes in the group's curves
};

void addLine(PieceMove& move, CDbGroupObject const& group, LineObject const* line)
{
    for (CDbPointQOR const* p : line->points())
        move.points.insert(p->number());
    if (CurveObject* curve = line->getCurve())
        move.curves.insert(group.curves().indexOf(curve));
}

void addContour(PieceMove& move, CDbGroupObject const& group, GabaritObject const* contour)
{
    for (CDbPointQOR const* p : contour->points())
        move.points.insert(p->number());
    for (CurveObject* curve : contour->curves())
        move.curves.insert(group.curves().indexOf(curve));
}

void applyMove(CDbGroupObject& group, PieceMove const& move, GeoPoint2D const& offset)
{
    if (move.whole) {
        group.translationTotal(&offset, false, 0);
        return;
    }
    for (int number : move.points) {
        if (CDbPointQOR* p = group.vectorByNumber(number))
            p->translate(offset);
    }
    QList<CurveObject*> curves = group.curves();
    for (int index : move.curves) {
        if (index >= 0 && index < curves.size())
            curves[index]->translate(offset);
    }
    group.againObjects(true, group.getGradingData(), true);
}
} // namespace

InteractiveTransformer::InteractiveTransformer(DocumentScene& scene, boost::shared_ptr<Selection> const& selection)
    : m_scene(&scene), m_selection(selection), m_translating(false)
{
}

void InteractiveTransformer::beginTranslation()
{
    m_translating = true;
    m_total = GeoPoint2D();
}

void InteractiveTransformer::addOffset(GeoPoint2D const& offset, int, GeoPoint2D const*, int*, double)
{
    if (m_translating && std::isfinite(offset.x()) && std::isfinite(offset.y()))
        m_total += offset;
}

QorUndoCommand* InteractiveTransformer::end(int, double)
{
    boost::shared_ptr<PatternSelection> selection = boost::dynamic_pointer_cast<PatternSelection>(m_selection);
    DocumentPatPtr document = m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
    bool moved = std::fabs(m_total.x()) > kNoMove || std::fabs(m_total.y()) > kNoMove;
    if (!m_translating || !selection || !document || !moved)
        return nullptr;

    std::map<PiecePatPtr, PieceMove> moves;
    for (PatternSelection::PickedObject const& object : selection->objects()) {
        if (!object.piece)
            continue;
        PieceMove& move = moves[object.piece];
        CDbGroupObject const& group = *object.piece->group();
        if (object.kind == PatternSelection::PiecePicked)
            move.whole = true;
        else if (object.kind == PatternSelection::PointPicked && object.point)
            move.points.insert(object.point->number());
        else if (object.kind == PatternSelection::LinePicked && object.line)
            addLine(move, group, object.line);
        else if (object.kind == PatternSelection::ContourPicked && object.contour)
            addContour(move, group, object.contour);
    }
    if (moves.empty())
        return nullptr;

    QorUndoCommand* command = new QorUndoCommand(document, QCoreApplication::translate("InteractiveTransformer", "Move"));
    for (auto const& entry : moves) {
        PiecePatPtr copy = entry.first->workingCopy();
        applyMove(*copy->group(), entry.second, m_total);
        command->addChange(entry.first, copy);
    }
    return command;
}

} // namespace QorSystem
