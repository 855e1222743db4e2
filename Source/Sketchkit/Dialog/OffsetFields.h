#pragma once

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>
#include <QorGeo/GeoPoint2D.h>

#include <QDialog>
#include <QLineEdit>

namespace QorSystem {

// The offset fields of a form with "Distance X:"/"Distance Y:" and "Distance:"/"Angle from X:"
// (radioOffset, editOffsetX, editOffsetY, radioDistance, editDistance, editAngle).
namespace OffsetFields {

inline double lengthOf(QLineEdit const* edit)
{
    return QorLocale().parseLength(edit->text()).value;
}

// All four fields at zero with their validators; the X distance selected and focused.
template <typename Form>
void setUp(QDialog* dialog, Form& form)
{
    QorLocale locale;
    QorLocale::Options format(QorLocale::WithSymbol);
    LengthValidator* lengths = new LengthValidator(dialog);
    for (QLineEdit* edit : {form.editOffsetX, form.editOffsetY, form.editDistance}) {
        edit->setText(locale.formatLength(0.0, format));
        edit->setValidator(lengths);
    }
    form.editAngle->setText(locale.formatAngle(0.0, format));
    form.editAngle->setValidator(new AngleValidator(dialog));
    form.editOffsetX->selectAll();
    form.editOffsetX->setFocus(Qt::OtherFocusReason);
}

// The offset of the chosen form: the two distances, or the distance turned by the angle.
template <typename Form>
GeoPoint2D offsetOf(Form const& form)
{
    if (form.radioOffset->isChecked())
        return GeoPoint2D(lengthOf(form.editOffsetX), lengthOf(form.editOffsetY));
    double angle = QorLocale().parseAngle(form.editAngle->text()).value;
    return GeoPoint2D(lengthOf(form.editDistance), 0.0).rotated(angle, GeoPoint2D::origin());
}

} // namespace OffsetFields
} // namespace QorSystem
