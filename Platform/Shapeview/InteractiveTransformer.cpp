#include <Shapeview/InteractiveTransformer.h>

#include <Shapeview/DocumentScene.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/QorUndoCommand.h>

#include <QCoreApplication>
#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPen>

namespace QorSystem {

namespace {
// Half the size of the cross that stands for a free point in the preview, in centimetres.
const double kCrossHalf = 0.15;

bool allMoved(CurveObject const& curve, std::set<int> const& moved)
{
    if (!curve.getStartPoint() || !curve.getEndPoint())
        return false;
    if (!moved.count(curve.getStartPoint()->number()) || !moved.count(curve.getEndPoint()->number()))
        return false;
    for (CDbPointQOR const* inner : curve.innerPoints()) {
        if (!moved.count(inner->number()))
            return false;
    }
    return true;
}

bool anyMoved(CurveObject const& curve, std::set<int> const& moved)
{
    std::vector<CDbPointQOR*> points = curve.innerPoints();
    points.push_back(curve.getStartPoint());
    points.push_back(curve.getEndPoint());
    for (CDbPointQOR const* p : points) {
        if (p && moved.count(p->number()))
            return true;
    }
    return false;
}
} // namespace

InteractiveTransformer::InteractiveTransformer(DocumentScene& scene, boost::shared_ptr<Selection> selection)
    : m_scene(&scene), m_selection(selection), m_translating(false), m_preview(nullptr)
{
}

InteractiveTransformer::~InteractiveTransformer()
{
    removePreview();
}

void InteractiveTransformer::beginTranslation()
{
    removePreview();
    m_translating = true;
    m_total = GeoPoint2D(0.0, 0.0);
    collectMoving();
    collectPreview();
    if (m_scene && !m_previewLines.isEmpty()) {
        m_preview = new QGraphicsPathItem;
        QPen pen(DocumentScene::selectionColor(), 0, Qt::DashLine);
        m_preview->setPen(pen);
        m_preview->setZValue(DocumentScene::kTopMostZValue);
        m_scene->addItem(m_preview);
        updatePreview();
    }
}

void InteractiveTransformer::addOffset(GeoPoint2D const& offset, int, GeoPoint2D*, int*, double)
{
    if (!m_translating)
        return;
    m_total += offset;
    updatePreview();
}

QUndoCommand* InteractiveTransformer::end(int, double)
{
    removePreview();
    bool moved = m_translating && m_total != GeoPoint2D::origin();
    m_translating = false;
    DocumentPatPtr doc = m_scene ? boost::dynamic_pointer_cast<DocumentPat>(m_scene->document()) : DocumentPatPtr();
    if (!moved || !doc)
        return nullptr;

    QorUndoCommand* command = new QorUndoCommand(doc, QCoreApplication::translate("InteractiveTransformer", "Move"));
    for (Moving const& moving : m_moving) {
        if (!doc->contains(moving.piece.get()))
            continue;
        PiecePatPtr copy = moving.piece->workingCopy();
        CDbGroupObject* group = copy->group();
        if (moving.whole) {
            group->translationTotal(&m_total, false, 0);
        } else {
            for (int number : moving.points) {
                if (CDbPointQOR* point = group->vectorByNumber(number))
                    point->translate(m_total);
            }
            for (CurveObject* curve : group->curves()) {
                if (allMoved(*curve, moving.points))
                    curve->translate(m_total);
                else if (anyMoved(*curve, moving.points))
                    curve->recalculatesCurve(false, doc->wrappedGradingNest());
            }
        }
        command->addChange(moving.piece, copy);
    }
    if (command->modifiedPieces().isEmpty()) {
        delete command;
        return nullptr;
    }
    return command;
}

void InteractiveTransformer::collectMoving()
{
    m_moving.clear();
    if (!m_scene)
        return;
    boost::shared_ptr<Selection> source = m_scene->currentSelection();
    if (!source || source->isEmpty())
        source = m_selection;
    if (!source || source->isEmpty())
        return;

    auto entryFor = [this](PiecePatPtr const& piece) -> Moving& {
        for (Moving& moving : m_moving) {
            if (moving.piece == piece)
                return moving;
        }
        m_moving.append(Moving());
        m_moving.last().piece = piece;
        return m_moving.last();
    };
    boost::shared_ptr<PatternSelection> pattern = boost::dynamic_pointer_cast<PatternSelection>(source);
    if (!pattern) {
        for (boost::shared_ptr<AbstractPiece> const& piece : source->pieces()) {
            if (PiecePatPtr p = boost::dynamic_pointer_cast<PiecePat>(piece))
                entryFor(p).whole = true;
        }
        return;
    }
    for (PatternSelection::PickedObject const& object : pattern->objects()) {
        if (!object.piece)
            continue;
        Moving& moving = entryFor(object.piece);
        switch (object.kind) {
        case PatternSelection::PointPicked:
            moving.points.insert(object.point->number());
            break;
        case PatternSelection::LinePicked:
            for (CDbPointQOR* p : object.line->points())
                moving.points.insert(p->number());
            break;
        case PatternSelection::ContourPicked:
            for (CDbPointQOR* p : object.contour->points())
                moving.points.insert(p->number());
            break;
        default:
            moving.whole = true;
            break;
        }
    }
}

void InteractiveTransformer::collectPreview()
{
    m_previewLines.clear();
    for (Moving const& moving : m_moving) {
        CDbGroupObject* group = moving.piece->group();
        auto isMoved = [&moving](CDbPointQOR const* p) { return moving.whole || moving.points.count(p->number()) != 0; };
        auto addLine = [this, &isMoved](std::vector<CDbPointQOR*> const& points, bool closed) {
            PreviewLine line;
            line.closed = closed;
            bool any = false;
            for (CDbPointQOR const* p : points) {
                line.points.append(p->position().toQPointF());
                line.moved.append(isMoved(p));
                any = any || line.moved.last();
            }
            if (any && line.points.size() > 1)
                m_previewLines.append(line);
        };
        for (GabaritObject* contour : group->gabarits())
            addLine(contour->points(), true);
        for (LineObject* line : group->lines())
            addLine(line->points(), false);
        for (CDbPointQOR* point : group->vectors()) {
            if (!isMoved(point) || group->isInALine(point))
                continue;
            QPointF at = point->position().toQPointF();
            for (QPointF const& half : { QPointF(kCrossHalf, kCrossHalf), QPointF(kCrossHalf, -kCrossHalf) }) {
                PreviewLine cross;
                cross.points << at - half << at + half;
                cross.moved << true << true;
                m_previewLines.append(cross);
            }
        }
    }
}

void InteractiveTransformer::updatePreview()
{
    if (!m_preview)
        return;
    QPointF offset = m_total.toQPointF();
    QPainterPath path;
    for (PreviewLine const& line : m_previewLines) {
        for (int i = 0; i < line.points.size(); ++i) {
            QPointF p = line.moved[i] ? line.points[i] + offset : line.points[i];
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        if (line.closed)
            path.closeSubpath();
    }
    m_preview->setPath(path);
}

void InteractiveTransformer::removePreview()
{
    // A scene that went first took its items with it.
    if (m_scene)
        delete m_preview;
    m_preview = nullptr;
}

} // namespace QorSystem
