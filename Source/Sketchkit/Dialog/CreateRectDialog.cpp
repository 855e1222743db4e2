/*
 * Reads a rectangle's width and height and where it is to go. The constructor shows the given size
 * with the width selected for typing, and the accessors parse the fields at the time of the call.
 * Choosing internal segments rules out a piece, which on_checkInternal_clicked enforces on the
 * form.
 */
#include "Dialog/CreateRectDialog.h"

#include "ui_CreateRect.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

namespace QorSystem {

class CreateRectDialog::CreateRectUi : public Ui_CreateRect
{
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

double lengthOf(QLineEdit const* edit)
{
    return QorLocale().parseLength(edit->text()).value;
}
} // namespace

CreateRectDialog::CreateRectDialog(GeoSize2D const& size, QWidget* parent) : QorDialog(parent), m_form(new CreateRectUi)
{
    m_form->setupUi(this);
    QorLocale locale;
    m_form->editWidth->setText(locale.formatLength(size.width(), kFormat));
    m_form->editHeight->setText(locale.formatLength(size.height(), kFormat));
    // Built without limits, unlike the zero-based ranges of the circle and ellipse dialogs,
    // because negative sizes are valid here. Both fields share it and the dialog owns it.
    LengthValidator* lengths = new LengthValidator(this);
    m_form->editWidth->setValidator(lengths);
    m_form->editHeight->setValidator(lengths);
    m_form->editWidth->setFocus(Qt::OtherFocusReason);
    m_form->editWidth->selectAll();
}

CreateRectDialog::~CreateRectDialog() {}

GeoSize2D CreateRectDialog::inputRectSize() const
{
    // Signs are passed on unchanged, so callers must expect a negative width or height.
    return GeoSize2D(lengthOf(m_form->editWidth), lengthOf(m_form->editHeight));
}

bool CreateRectDialog::asInternalLines() const
{
    return m_form->checkInternal->isChecked();
}

bool CreateRectDialog::asPiece() const
{
    return m_form->checkPieces->isChecked();
}

// Internal segments go into existing pieces, so they cannot also make a piece; the box
// stays unchecked when they are cleared again.
void CreateRectDialog::on_checkInternal_clicked(bool checked)
{
    if (checked)
        m_form->checkPieces->setChecked(false);
    m_form->checkPieces->setEnabled(!checked);
}

} // namespace QorSystem
