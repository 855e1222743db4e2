/*
 * Supplies the common part of dialogs that take a dart amount either as a percentage or as a
 * length. A derived dialog hands its widgets to setUpFields, which must happen before validation
 * or any reading, since the pointers are null until then. Validation and amount both follow the
 * percent and value choice buttons.
 */
#include "Dialog/DartAmountDialog.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace QorSystem {

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

void allowEmpty(QLineEdit* edit, bool allow)
{
    // validator() returns a const pointer, hence the cast; a field with no validator or one of
    // another type is left alone.
    if (QorValidatorBase* validator = qobject_cast<QorValidatorBase*>(const_cast<QValidator*>(edit->validator())))
        validator->setAllowEmpty(allow);
}
} // namespace

DartAmountDialog::DartAmountDialog(double width, QWidget* parent)
    : QorDialog(parent), m_width(width), m_percentChoice(nullptr), m_percent(nullptr), m_valueChoice(nullptr),
      m_value(nullptr)
{
}

void DartAmountDialog::setUpFields(QRadioButton* percentChoice, QLineEdit* percent, QRadioButton* valueChoice,
                                   QLineEdit* value)
{
    m_percentChoice = percentChoice;
    m_percent = percent;
    m_valueChoice = valueChoice;
    m_value = value;
    QorLocale locale;
    percent->setText(locale.formatPercentage(0.0, kFormat));
    percent->setValidator(new PercentageValidator(0.0, 1.0, this));
    value->setText(locale.formatLength(0.0, kFormat));
    // The upper limit does not depend on the dart's width; amount applies that bound later.
    value->setValidator(new LengthValidator(0.0, 100.0, this));
    percent->setFocus(Qt::OtherFocusReason);
    percent->selectAll();
}

QWidget* DartAmountDialog::doValidateInputs(QString& message)
{
    // Only the chosen field must hold a value.
    allowEmpty(m_percent, !m_percentChoice->isChecked());
    // Set again on each validation, because the choice may have changed since the last one.
    allowEmpty(m_value, !m_valueChoice->isChecked());
    return QorDialog::doValidateInputs(message);
}

bool DartAmountDialog::byPercent() const
{
    return m_percentChoice->isChecked();
}

double DartAmountDialog::amount() const
{
    QorLocale locale;
    if (byPercent())
        return locale.parsePercentage(m_percent->text()).value;
    // Only a length is capped: with a width of 3, an entry of 5 returns 3. A percentage is
    // returned as parsed, not multiplied by the width, so callers need byPercent to interpret the
    // result.
    return std::min(locale.parseLength(m_value->text()).value, m_width);
}

} // namespace QorSystem
