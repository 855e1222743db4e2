/*
 * Fills the ruffle form with zero lengths, restricts what can be typed, and converts the fields to
 * numbers when the caller asks for them.
 */
#include "CollarDialog.h"

#include "ui_Collar.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <climits>

namespace QorSystem {

class CollarDialog::CollarUi : public Ui_Collar
{
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

double lengthOf(QLineEdit const* edit)
{
    return QorLocale().parseLength(edit->text()).value;
}
} // namespace

CollarDialog::CollarDialog(QWidget* parent) : QorDialog(parent), m_form(new CollarUi)
{
    m_form->setupUi(this);
    QString zero = QorLocale().formatLength(0.0, kFormat);
    m_form->editLength->setText(zero);
    m_form->editHeight->setText(zero);
    m_form->editGap->setText(zero);
    // One validator serves both length and height, whose minimum lies just above zero; the gap has
    // its own because zero is allowed there. The initial zeros stay in place, as setText does not
    // consult a validator.
    LengthValidator* sizes = new LengthValidator(QorValidatorBase::kTinyNonNull, INT_MAX, this);
    m_form->editLength->setValidator(sizes);
    m_form->editHeight->setValidator(sizes);
    m_form->editGap->setValidator(new LengthValidator(0.0, INT_MAX, this));
    m_form->editLength->selectAll();
    m_form->editLength->setFocus(Qt::OtherFocusReason);
}

// Defined here, where CollarUi is a complete type, because scoped_ptr needs that to delete it.
CollarDialog::~CollarDialog() {}

void CollarDialog::getInputData(CollarData* data) const
{
    data->length = lengthOf(m_form->editLength);
    data->height = lengthOf(m_form->editHeight);
    data->gap = lengthOf(m_form->editGap);
    data->internalSegments = m_form->checkInternal->isChecked();
    data->drawInPiecesView = m_form->checkPieces->isChecked();
}

// Internal segments go into the selected piece, so they cannot also make a piece.
void CollarDialog::on_checkInternal_clicked(bool checked)
{
    if (checked)
        m_form->checkPieces->setChecked(false);
    m_form->checkPieces->setEnabled(!checked);
}

} // namespace QorSystem
