/*
 * Shows the measurements between two points and recolours the measuring drawing as the window
 * gains or loses focus. The constructor computes the five values once and fills the labels; the
 * copy slot formats the same stored numbers again, so copied text and labels agree. The drawing is
 * shared with its scene, which may be destroyed first, so the pointer is dropped at that moment
 * and otherwise deleted with the dialog.
 */
#include "Dialog/ToolRulerDialogs.h"

#include "ui_ToolRuler1.h"

#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>

#include <QAbstractGraphicsShapeItem>
#include <QGraphicsItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QPen>

namespace QorSystem {

class P2PDistanceDialog::ToolRuler1 : public Ui_ToolRuler1
{
};

namespace {
const QColor s_k_activeColor = Qt::red;
const QColor s_k_inactiveColor = Qt::lightGray;

// The order is the index into m_values, the labels and the check boxes. The loops run from
// Distance to Opening, so those two must stay first and last.
enum Value { Distance, DistanceX, DistanceY, Angle, Opening };

QString formatted(int value, double number)
{
    QorLocale locale;
    QorLocale::Options const options(2);
    return value == Angle ? locale.formatAngle(number, options) : locale.formatLength(number, options);
}
} // namespace

P2PDistanceDialog::P2PDistanceDialog(GeoPoint2D const& p1, GeoPoint2D const& p2, QGraphicsItem* drawing,
                                     QWidget* parent)
    : QorDialog(parent), m_form(new ToolRuler1), m_drawing(drawing)
{
    m_form->setupUi(this);
    // A scene deletes its items when it goes, so without this connection the destructor would
    // delete the drawing a second time.
    if (m_drawing && m_drawing->scene())
        connect(m_drawing->scene(), &QObject::destroyed, this, &P2PDistanceDialog::sceneDestroyed);
    // The components keep their sign: from (1, 2) to (4, 6) they are 3 and 4, with the points
    // swapped -3 and -4.
    GeoPoint2D d(p2.x() - p1.x(), p2.y() - p1.y());
    m_values = {d.module(), d.x(), d.y(), d.angle(), d.opening()};
    QLabel* labels[] = {m_form->labelDistance, m_form->labelDistanceX, m_form->labelDistanceY, m_form->labelAngle,
                        m_form->labelOpening};
    for (int i = Distance; i <= Opening; ++i)
        labels[i]->setText(formatted(i, m_values[size_t(i)]));
    setFocusPolicy(Qt::StrongFocus);
    setColorGroup(s_k_activeColor);
}

P2PDistanceDialog::~P2PDistanceDialog()
{
    delete m_drawing;
}

void P2PDistanceDialog::setColorGroup(QColor const& colour)
{
    if (!m_drawing)
        return;
    // Recolours direct children only; deeper descendants and the drawing's own pen stay as they
    // are.
    for (QGraphicsItem* child : m_drawing->childItems()) {
        if (QGraphicsLineItem* line = qgraphicsitem_cast<QGraphicsLineItem*>(child)) {
            QPen pen(colour);
            pen.setWidth(0);
            pen.setCosmetic(true);
            line->setPen(pen);
        } else if (QAbstractGraphicsShapeItem* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(child)) {
            shape->setBrush(QBrush(colour, Qt::SolidPattern));
        }
    }
}

void P2PDistanceDialog::focusInEvent(QFocusEvent* event)
{
    QorDialog::focusInEvent(event);
    setColorGroup(s_k_activeColor);
}

void P2PDistanceDialog::focusOutEvent(QFocusEvent* event)
{
    QorDialog::focusOutEvent(event);
    setColorGroup(s_k_inactiveColor);
}

void P2PDistanceDialog::sceneDestroyed()
{
    m_drawing = nullptr;
}

void P2PDistanceDialog::on_buttonCopy_clicked()
{
    QCheckBox const* boxes[] = {m_form->checkDistance, m_form->checkDistanceX, m_form->checkDistanceY,
                                m_form->checkAngle, m_form->checkOpening};
    QStringList texts;
    // Values are joined in enum order with tabs, ready for spreadsheet columns. With no box
    // checked the clipboard receives an empty text.
    for (int i = Distance; i <= Opening; ++i)
        if (boxes[i]->isChecked())
            texts << formatted(i, m_values[size_t(i)]);
    QorApplication::instance()->clipboard()->setText(texts.join(QLatin1Char('\t')));
}

} // namespace QorSystem
