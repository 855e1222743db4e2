/*
 * Offers the three end corner types as one exclusive group. The dialog only supplies the map of
 * boxes; SeamCornerSupport shows the types, handles changes and finds the result.
 */
#include "Dialog/SeamEndCornerDialog.h"
#include "Dialog/SeamCornerSupport.h"

#include "ui_SeamEndCorner.h"

#include <QPushButton>

namespace QorSystem {

class SeamEndCornerDialog::SeamEndCornerUi : public Ui_SeamEndCorner
{
public:
    SeamCornerSupport::TypeBoxes boxes;
};

SeamEndCornerDialog::SeamEndCornerDialog(QListEx<Type> const& types, bool locked, QWidget* parent)
    : QorDialog(parent), ui(new SeamEndCornerUi)
{
    typedef SeamCornerInfo::CornerType CornerType;
    ui->setupUi(this);
    // Filled after setupUi(), which creates the boxes, and before connectBoxes() and showTypes(),
    // which work on the map.
    ui->boxes = {{CornerType::EndPerpendicular, ui->check90},
                 {CornerType::EndExtension, ui->checkExtension},
                 {CornerType::EndHem, ui->checkHem}};
    SeamCornerSupport::connectBoxes(ui->boxes, this);
    SeamCornerSupport::showTypes(ui->boxes, types);
    // A locked corner still shows its types, but the dialog cannot be confirmed with OK.
    if (locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

// Defined here because scoped_ptr needs the complete SeamEndCornerUi to delete it.
SeamEndCornerDialog::~SeamEndCornerDialog() {}

SeamEndCornerDialog::Type SeamEndCornerDialog::cornerType() const
{
    return SeamCornerSupport::chosenType(ui->boxes);
}

void SeamEndCornerDialog::onTypeChanged(int state)
{
    SeamCornerSupport::typeChanged(ui->boxes, sender(), state);
}

} // namespace QorSystem
