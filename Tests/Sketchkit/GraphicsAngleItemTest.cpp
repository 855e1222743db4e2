#include "GraphicsAngleItem.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;

namespace {

TEST(GraphicsAngleItem, FrameAndBoundsDoNotDependOnTheAngles)
{
    QGraphicsScene scene;
    const std::pair<double, double> angles[] = {{0.0, 90.0}, {30.0, -300.0}, {-170.0, 5.0}};
    for (auto const& a : angles) {
        GraphicsAngleItem* item = new GraphicsAngleItem(GeoPoint2D(4.0, -2.0), a.first, a.second, nullptr, &scene);
        EXPECT_EQ(&scene, item->scene());
        EXPECT_EQ(QPointF(4.0, -2.0), item->pos());
        EXPECT_EQ(QRectF(-20.5, -20.5, 40.5, 40.5), item->circleRect());
        EXPECT_EQ(QRectF(-70.5, -70.5, 190.5, 190.5), item->boundingRect());
    }
}

TEST(GraphicsAngleItem, KeepsItsPixelSizeWhenTheViewZooms)
{
    QGraphicsScene scene;
    GraphicsAngleItem* item = new GraphicsAngleItem(GeoPoint2D(1.0, 1.0), 0.0, 90.0, nullptr, &scene);
    QGraphicsView view(&scene);
    view.scale(8.0, 8.0);
    QRectF onScreen = item->deviceTransform(view.viewportTransform()).mapRect(item->circleRect());
    EXPECT_DOUBLE_EQ(40.5, onScreen.width());
}

// Where the label's middle falls, seen from the centre (y down).
QPointF labelMiddle(GraphicsAngleItem const& item)
{
    const double width = 30.0;
    const double ascent = 8.0;
    QPointF start = item.labelPosition(width, ascent);
    return QPointF(start.x() + width * 0.5, start.y() - ascent * 0.5);
}

TEST(GraphicsAngleItem, LabelSitsOutsideTheMiddleOfTheArc)
{
    struct Case
    {
        char const* name;
        double start;
        double span;
        int xSign;
        int ySign;
    };
    const Case cases[] = {
        {"quarter from the X axis: above right", 0.0, 90.0, 1, -1},
        {"negative span mirrors: below right", 0.0, -90.0, 1, 1},
        {"second quarter: above left", 90.0, 90.0, -1, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsAngleItem item(GeoPoint2D(), c.start, c.span);
        QPointF middle = labelMiddle(item);
        EXPECT_EQ(c.xSign, middle.x() > 0 ? 1 : -1);
        EXPECT_EQ(c.ySign, middle.y() > 0 ? 1 : -1);
        EXPECT_GT(std::hypot(middle.x(), middle.y()), 20.0 + 5.0);
    }
    EXPECT_EQ(QString::fromUtf8("-90.00°"), GraphicsAngleItem(GeoPoint2D(), 0.0, -90.0).label());
}

// The label's baseline start for a label 30 wide with an ascent of 8, worked out by hand: the
// arc's middle at radius 20 in the direction a = -(start + span / 2), then half the width and
// 5 pixels outward along a, half the ascent down and 5 plus half the ascent outward.
TEST(GraphicsAngleItem, LabelStartsFivePixelsOutsideTheArcsMiddle)
{
    struct Case
    {
        char const* name;
        double start;
        double span;
        QPointF expected;
    };
    const Case cases[] = {
        {"a = 0: right of the centre", 0.0, 0.0, QPointF(25.0, 4.0)},
        {"a = -90: above", 0.0, 180.0, QPointF(-15.0, -25.0)},
        {"a = 90: below", -45.0, -90.0, QPointF(-15.0, 33.0)},
        {"a = -180: left", 90.0, 180.0, QPointF(-55.0, 4.0)},
        {"a = -45: above right", 0.0, 90.0,
         QPointF(20.0 * std::sqrt(0.5) - 15.0 + 20.0 * std::sqrt(0.5), -20.0 * std::sqrt(0.5) + 4.0 - 9.0 * std::sqrt(0.5))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QPointF start = GraphicsAngleItem(GeoPoint2D(), c.start, c.span).labelPosition(30.0, 8.0);
        EXPECT_NEAR(c.expected.x(), start.x(), 1e-9);
        EXPECT_NEAR(c.expected.y(), start.y(), 1e-9);
    }
}

// A positive span runs counter-clockwise from the start, a negative one clockwise: the arc's
// point at 45 degrees either way from the X axis is drawn and its mirror is not.
TEST(GraphicsAngleItem, DrawsTheArcCounterClockwiseFromTheStart)
{
    struct Case
    {
        char const* name;
        double span;
        int drawnDy; // +1: the drawn point is below the centre (y down), -1: above
    } const cases[] = {
        {"span 90: up and right", 90.0, -1},
        {"span -90: down and right", -90.0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QGraphicsScene scene(-100, -100, 200, 200);
        GraphicsAngleItem* item = new GraphicsAngleItem(GeoPoint2D(), 0.0, c.span, nullptr, &scene);
        item->setPen(QPen(Qt::black, 2.0));
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 200, 200), scene.sceneRect());
        painter.end();

        // About the centre (100, 100), at the arc's radius of 20.
        const int d = qRound(20.0 * 0.7071);
        EXPECT_NE(qRgb(255, 255, 255), image.pixel(100 + d, 100 + c.drawnDy * d) | 0xff000000);
        EXPECT_EQ(qRgb(255, 255, 255), image.pixel(100 + d, 100 - c.drawnDy * d) | 0xff000000);
        // The path starts on the arc: no line runs to it from the centre.
        for (int x : {105, 110, 115})
            for (int y : {99, 100})
                EXPECT_EQ(qRgb(255, 255, 255), image.pixel(x, y) | 0xff000000) << x << ", " << y;
    }
}

} // namespace
