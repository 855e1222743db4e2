/*
 * Turns one of three circle measures into a radius and reports where the circle is to go. Typing
 * in a field clicks its choice button, and inputRadius reads the field of the checked choice
 * without updating the other two. Internal segments and a new piece exclude each other, with
 * m_piecesChecked holding the piece choice while its box is cleared and disabled.
 */
#include "Dialog/CreateCircleDialog.h"

#include "ui_CreateCircle.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <climits>

namespace QorSystem {

class CreateCircleDialog::CreateCircleUi : public Ui_CreateCircle
{
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
// Circumference to radius: the maker's correction factor over 2 pi.
const double kCircumferenceFactor = 0.998634914;
const double kTwoPi = 6.283185307179586;

double lengthOf(QLineEdit const* edit)
{
    return QorLocale().parseLength(edit->text()).value;
}
} // namespace

CreateCircleDialog::CreateCircleDialog(double radius, QWidget* parent)
    : QorDialog(parent), m_form(new CreateCircleUi), m_piecesChecked(false)
{
    m_form->setupUi(this);
    QorLocale locale;
    m_form->editRadius->setText(locale.formatLength(radius, kFormat));
    m_form->editDiameter->setText(locale.formatLength(0.0, kFormat));
    m_form->editCircumference->setText(locale.formatLength(0.0, kFormat));
    LengthValidator* lengths = new LengthValidator(0.0, INT_MAX, this);
    for (QLineEdit* edit : {m_form->editRadius, m_form->editDiameter, m_form->editCircumference})
        edit->setValidator(lengths);
    m_form->editRadius->setFocus(Qt::OtherFocusReason);
    m_form->editRadius->selectAll();
    // Gives the member the form's own state, so that clearing the internal box restores a sound
    // value even if no check came first.
    m_piecesChecked = m_form->checkPieces->isChecked();

    // textEdited fires for typing but not for setText, so the texts set above leave the form's
    // initial choice alone.
    connect(m_form->editRadius, &QLineEdit::textEdited, m_form->checkRadius, &QAbstractButton::click);
    connect(m_form->editDiameter, &QLineEdit::textEdited, m_form->checkDiameter, &QAbstractButton::click);
    connect(m_form->editCircumference, &QLineEdit::textEdited, m_form->checkCircumference, &QAbstractButton::click);
}

CreateCircleDialog::~CreateCircleDialog() {}

double CreateCircleDialog::inputRadius() const
{
    if (m_form->checkRadius->isChecked())
        return lengthOf(m_form->editRadius);
    if (m_form->checkDiameter->isChecked())
        return lengthOf(m_form->editDiameter) * 0.5;
    // Circumference is the fallback when neither other choice is checked. A circumference of 100
    // gives 100 * 0.998634914 / 6.283185307, about 15.894, where the plain formula would give
    // 15.915.
    return lengthOf(m_form->editCircumference) * kCircumferenceFactor / kTwoPi;
}

bool CreateCircleDialog::asInternalSegments() const
{
    return m_form->checkInternal->isChecked();
}

bool CreateCircleDialog::asPiece() const
{
    return m_form->checkPieces->isChecked();
}

void CreateCircleDialog::on_checkInternal_clicked(bool checked)
{
    if (checked) {
        // The state is saved before the box is cleared; the other order would always save false.
        m_piecesChecked = m_form->checkPieces->isChecked();
        m_form->checkPieces->setChecked(false);
    } else {
        m_form->checkPieces->setChecked(m_piecesChecked);
    }
    m_form->checkPieces->setEnabled(!checked);
}

} // namespace QorSystem
