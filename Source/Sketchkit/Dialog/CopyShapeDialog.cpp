/*
 * Offers the choices for pasting a copied shape and keeps their boxes consistent. The constructor
 * restores the previous state, and each click on shape or measure then leads to updateStates,
 * which derives what is enabled from those two boxes.
 */
#include "Dialog/CopyShapeDialog.h"

#include "ui_CopyShape.h"

#include <QPushButton>

namespace QorSystem {

class CopyShapeDialog::CopyShapeUi : public Ui_CopyShape
{
};

CopyShapeDialog::CopyShapeDialog(QWidget* parent) : QorDialog(parent), m_form(new CopyShapeUi)
{
    m_form->setupUi(this);
    loadPreviousState();
    // Restoring the state emits no clicked signal, so the enabled states are worked out here.
    on_checkShape_clicked(pasteShapeChecked());
    on_checkMesure_clicked(pasteMesureChecked());
}

CopyShapeDialog::~CopyShapeDialog() {}

bool CopyShapeDialog::pasteShapeChecked() const
{
    return m_form->checkShape->isChecked();
}

bool CopyShapeDialog::pasteMesureChecked() const
{
    return m_form->checkMesure->isChecked();
}

bool CopyShapeDialog::doNotMoveExtreme() const
{
    return m_form->checkExtreme->isChecked();
}

bool CopyShapeDialog::reportIntermediate() const
{
    return m_form->checkIntermediate->isChecked();
}

void CopyShapeDialog::on_checkShape_clicked(bool)
{
    updateStates();
}

void CopyShapeDialog::on_checkMesure_clicked(bool)
{
    updateStates();
}

void CopyShapeDialog::updateStates()
{
    bool shape = pasteShapeChecked();
    bool measure = pasteMesureChecked();
    m_form->checkExtreme->setEnabled(measure);
    // Intermediate applies to a measure pasted without its shape; otherwise it is also cleared, so
    // reportIntermediate returns false. The extreme box is merely disabled and keeps its check.
    bool intermediate = measure && !shape;
    m_form->checkIntermediate->setEnabled(intermediate);
    if (!intermediate)
        m_form->checkIntermediate->setChecked(false);
    m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(shape || measure);
}

} // namespace QorSystem
