#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>

#include <QGraphicsObject>
#include <QList>
#include <QPointer>

#include <utility>

namespace QorSystem {

class DocumentScene;
class DocumentView;

// Shows numbered marks at points of a view's scene while it lives, such as while a dialog asks
// about those points; the marks go when the highlighter is destroyed.
class ItemHighlighter
{
public:
    struct Mark
    {
        GeoPoint2D at;
        int number;
        bool circled;
    };

    ItemHighlighter();
    ~ItemHighlighter();
    ItemHighlighter(ItemHighlighter const&) = delete;
    ItemHighlighter& operator=(ItemHighlighter const&) = delete;

    // Numbers the points 1, 2, ... in list order. With `circled` each number also gets a
    // ring around its point.
    void numberPoints(DocumentView* view, QListEx<GeoPoint2D> const& points, bool circled);
    // Each point with the number to show.
    void numberPoints(DocumentView* view, QListEx<std::pair<GeoPoint2D, int>> const& points, bool circled);

    QList<Mark> const& marks() const { return m_marks; }
    // The scene items of the marks that still exist.
    QList<QGraphicsItem*> items() const;
    // Removes every mark now.
    void clear();

    // The marks of every highlighter alive, oldest first (for tests of tools that number
    // points while a dialog runs).
    static QList<Mark> liveMarks();

private:
    QPointer<DocumentScene> m_scene;
    QList<QPointer<QGraphicsObject>> m_items;
    QList<Mark> m_marks;
};

} // namespace QorSystem
