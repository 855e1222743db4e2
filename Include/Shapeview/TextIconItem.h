#pragma once

#include <QGraphicsItem>
#include <QList>

namespace QorSystem {

// The small icon the scene shows for a piece text; pressing it is the host's business. The
// stand-in draws a square of fixed pixel size and records each advance phase it is given.
class TextIconItem : public QGraphicsItem
{
public:
    static const int kSize = 12;

    TextIconItem();

    void advance(int phase) override;
    QList<int> const& advanceCalls() const { return m_advanceCalls; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    QList<int> m_advanceCalls;
};

} // namespace QorSystem
