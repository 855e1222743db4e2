/*
 * Turns two points into a starting choice of axis direction and the final choice back into a line.
 * Only the first point is kept; the second serves to find the initial angle and radio button, and
 * axis() lays the chosen direction through the first.
 */
#include "Dialog/SymmetryDialog.h"

#include "ui_Symmetry.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

namespace QorSystem {

class SymmetryDialog::SymmetryUi : public Ui_Symmetry
{
public:
    GeoPoint2D point; // the axis point, centimetres
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
} // namespace

SymmetryDialog::SymmetryDialog(GeoPoint2D const& p1, GeoPoint2D const& p2, QWidget* parent)
    : QorDialog(parent), m_form(new SymmetryUi)
{
    m_form->setupUi(this);
    m_form->point = p1;
    GeoLine2D line(p1, p2);
    // Filled in even for a horizontal or vertical line, so that switching to the angled choice
    // starts from the line's own angle.
    m_form->editAngle->setText(QorLocale().formatAngle(line.angle(), kFormat));
    m_form->editAngle->setValidator(new AngleValidator(this));
    if (line.isHorizontal())
        m_form->radioHorizontal->setChecked(true);
    else if (line.isVertical())
        m_form->radioVertical->setChecked(true);
    else
        m_form->radioAngled->setChecked(true);
    m_form->editAngle->selectAll();
    m_form->editAngle->setFocus(Qt::OtherFocusReason);
}

SymmetryDialog::~SymmetryDialog() {}

GeoLine2D SymmetryDialog::axis() const
{
    GeoPoint2D direction;
    if (m_form->radioHorizontal->isChecked()) {
        direction = GeoPoint2D::xAxis();
    } else if (m_form->radioVertical->isChecked()) {
        // The two fixed directions ignore the angle field, whatever text it holds.
        direction = GeoPoint2D::yAxis();
    } else {
        double angle = QorLocale().parseAngle(m_form->editAngle->text()).value;
        direction = GeoPoint2D::xAxis().rotated(angle, GeoPoint2D::origin());
    }
    // The second point only carries the direction; it is not the p2 given to the constructor.
    return GeoLine2D(m_form->point, m_form->point + direction);
}

} // namespace QorSystem
