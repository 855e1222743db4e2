/*
 * Builds a line from what the user enters: a direction, the point given at construction and a
 * sideways offset. Both constructors run init first, because it creates the form whose buttons
 * they then check. inputAxis reads the fields afresh on each call, so only the point is kept
 * between calls.
 */
#include "Dialog/GetAxisDialog.h"
#include <QorCore/QorValidator.h>

#include "ui_GetAxis.h"

#include <QorCore/QorLocale.h>

namespace QorSystem {

class GetAxisDialog::GetAxis : public Ui_GetAxis
{
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
const double kVerticalAngle = -90.0;
} // namespace

GetAxisDialog::GetAxisDialog(GeoPoint2D const& point, double angle, QString const& title, QWidget* parent)
    : QorDialog(parent), m_point(point)
{
    init(title, angle);
    m_form->checkAngled->setChecked(true);
}

GetAxisDialog::GetAxisDialog(GeoPoint2D const& point, QString const& title, QWidget* parent)
    : QorDialog(parent), m_point(point)
{
    init(title, 0.0);
    m_form->checkHorizontal->setChecked(true);
}

GetAxisDialog::~GetAxisDialog() {}

void GetAxisDialog::init(QString const& title, double angle)
{
    m_form.reset(new GetAxis);
    m_form->setupUi(this);
    setWindowTitle(title);

    QorLocale locale;
    m_form->editOffset->setText(locale.formatLength(0.0, kFormat));
    m_form->editOffset->setValidator(new LengthValidator(this));
    m_form->editAngle->setText(locale.formatAngle(angle, kFormat));
    m_form->editAngle->setValidator(new AngleValidator(this));
    // textEdited comes from typing, not from the setText above, so filling the field leaves the
    // constructor free to choose the mode.
    connect(m_form->editAngle, &QLineEdit::textEdited, m_form->checkAngled, &QAbstractButton::click);

    m_form->editOffset->setFocus(Qt::OtherFocusReason);
    m_form->editOffset->selectAll();
}

GeoLine2D GetAxisDialog::inputAxis() const
{
    QorLocale locale;
    double angle = 0.0;
    if (m_form->checkVertical->isChecked())
        angle = kVerticalAngle;
    else if (m_form->checkAngled->isChecked())
        angle = locale.parseAngle(m_form->editAngle->text()).value;
    GeoLine2D axis(angle, m_point);
    double offset = locale.parseLength(m_form->editOffset->text()).value;
    GeoPoint2D normal = axis.normal();
    // The normal is scaled by the offset: an offset of 2 moves the axis by 2, a negative one moves
    // it to the other side.
    axis.translate(GeoPoint2D(normal.x() * offset, normal.y() * offset));
    return axis;
}

} // namespace QorSystem
