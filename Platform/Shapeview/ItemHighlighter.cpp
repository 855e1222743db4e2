/*
 * Puts numbered marks beside points of a scene and removes them again. A static list of living
 * highlighters, kept up by the constructor and destructor, lets liveMarks gather the marks of them
 * all. Items are held through QPointer because a scene deletes the items it owns, so either side
 * may go first.
 */
#include <Shapeview/ItemHighlighter.h>

#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace QorSystem {

namespace {

// The list does not own its entries; being a function static, it exists before the first
// constructor uses it.
std::vector<ItemHighlighter const*>& liveHighlighters()
{
    static std::vector<ItemHighlighter const*> live;
    return live;
}

// A number beside a point, optionally with a ring around the point; keeps its size in pixels.
class NumberMark : public QGraphicsObject
{
public:
    static const int kRingRadius = 4;

    NumberMark(QString const& text, bool circled) : m_text(text), m_circled(circled)
    {
        setFlag(QGraphicsItem::ItemIgnoresTransformations);
        setZValue(DocumentScene::kTopMostZValue);
        QFontMetricsF metrics(m_font);
        // The shift of (6, -6) pixels must match the text origin in paint, or the text would be
        // drawn outside the bounding rectangle.
        m_textRect = metrics.boundingRect(m_text).translated(kRingRadius + 2, -kRingRadius - 2);
    }

    QRectF boundingRect() const override
    {
        // One pixel of room around the radius of 4 gives a square from -5 to 5, which covers the
        // ring's pen.
        QRectF ring(-kRingRadius - 1, -kRingRadius - 1, 2 * kRingRadius + 2, 2 * kRingRadius + 2);
        return m_textRect.united(ring);
    }

    void paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*) override
    {
        painter->setPen(QPen(Qt::darkBlue, 0));
        painter->setFont(m_font);
        if (m_circled)
            painter->drawEllipse(QPointF(0, 0), kRingRadius, kRingRadius);
        painter->drawText(QPointF(kRingRadius + 2, -kRingRadius - 2), m_text);
    }

private:
    QString m_text;
    bool m_circled;
    QFont m_font;
    QRectF m_textRect;
};

} // namespace

ItemHighlighter::ItemHighlighter()
{
    liveHighlighters().push_back(this);
}

ItemHighlighter::~ItemHighlighter()
{
    clear();
    auto& live = liveHighlighters();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void ItemHighlighter::numberPoints(DocumentView* view, QListEx<GeoPoint2D> const& points, bool circled)
{
    QListEx<std::pair<GeoPoint2D, int>> numbered;
    // Numbers count from 1, so the first of three points shows 1 and the last 3.
    for (int i = 0; i < points.size(); ++i)
        numbered.append(std::make_pair(points.at(i), i + 1));
    numberPoints(view, numbered, circled);
}

void ItemHighlighter::numberPoints(DocumentView* view, QListEx<std::pair<GeoPoint2D, int>> const& points,
                                   bool circled)
{
    if (!view || !view->scene())
        return;
    // Repeated calls on one scene add to the marks already there; a change of scene first drops
    // the old ones.
    if (m_scene != view->scene())
        clear();
    m_scene = view->scene();
    for (auto const& point : points) {
        NumberMark* mark = new NumberMark(QString::number(point.second), circled);
        mark->setPos(point.first.toQPointF());
        m_scene->addItem(mark);
        m_items.append(mark);
        m_marks.append(Mark { point.first, point.second, circled });
    }
}

QList<QGraphicsItem*> ItemHighlighter::items() const
{
    QList<QGraphicsItem*> alive;
    for (QPointer<QGraphicsObject> const& item : m_items) {
        if (item)
            alive.append(item.data());
    }
    return alive;
}

// Deleting a graphics item also takes it out of its scene.
void ItemHighlighter::clear()
{
    // Marks that their scene deleted already are null here.
    for (QPointer<QGraphicsObject> const& item : m_items)
        delete item.data();
    m_items.clear();
    m_marks.clear();
    m_scene.clear();
}

QList<ItemHighlighter::Mark> ItemHighlighter::liveMarks()
{
    QList<Mark> marks;
    for (ItemHighlighter const* highlighter : liveHighlighters())
        marks += highlighter->marks();
    return marks;
}

} // namespace QorSystem
