#pragma once

#include <QorCore/QorDialog.h>
#include <QorGeo/GeoPoint2D.h>

#include <QColor>

#include <boost/scoped_ptr.hpp>

#include <vector>

class QGraphicsItem;

namespace QorSystem {

// The ruler's modeless distance window: the distance between two points, its X and Y
// components, its angle and opening, with a copy of the checked values. It owns the
// measuring drawing: red while the window has the focus, light grey otherwise, removed with
// the window.
class P2PDistanceDialog : public QorDialog
{
    Q_OBJECT
public:
    P2PDistanceDialog(GeoPoint2D const& p1, GeoPoint2D const& p2, QGraphicsItem* drawing, QWidget* parent = nullptr);
    ~P2PDistanceDialog() override;

    // Arrowheads take a brush of the colour, lines a cosmetic pen of it.
    void setColorGroup(QColor const& colour);
    QGraphicsItem* drawing() const { return m_drawing; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    void sceneDestroyed();
    void on_buttonCopy_clicked();

private:
    class ToolRuler1;

    boost::scoped_ptr<ToolRuler1> m_form;
    QGraphicsItem* m_drawing;
    // Distance, X distance, Y distance, angle, opening.
    std::vector<double> m_values;
};

} // namespace QorSystem
