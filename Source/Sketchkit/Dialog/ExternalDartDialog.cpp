/*
 * Shows a ContourDartInfo in a form and builds a new one from the widgets on request. The
 * constructors differ in where the record comes from, and all pass it to init(), which must run
 * before anything else touches the form. Edits to the direction, finished lengths or pleat length
 * go through updatePreview(), which decides what is visible and editable. Punch holes and notches
 * travel as bits of one integer, matched to buttons by position.
 */
#include "Dialog/ExternalDartDialog.h"
#include "Dialog/DartDialogSupport.h"

#include "ui_ExternalDart.h"

#include <QorCore/QorValidator.h>

#include <QPushButton>

#include <climits>

namespace QorSystem {

using namespace DartDialogSupport;

namespace {
// One bit for each button, in the order of the list in buttons(): pivot 0x1, side A 0x10 to 0x40,
// side B 0x10000 to 0x40000, pleat 0x100 to 0x400, notches 0x1000 to 0x4000. Changing one order
// without the other attaches bits to the wrong buttons.
const QList<int> kBits = {0x1,   0x10,  0x20,  0x40,   0x10000, 0x20000, 0x40000,
                          0x100, 0x200, 0x400, 0x1000, 0x2000,  0x4000};
// First indices of the rows of three; index 0, the pivot, stands alone and is never swapped.
const QList<int> kRows = {1, 4, 7, 10};
} // namespace

class ExternalDartDialog::ExternalDartUi : public Ui_ExternalDart
{
public:
    // For a clockwise dart the outer buttons of each row trade places, so bit 0x10 belongs to
    // buttonPunchFLA3 instead of buttonPunchFLA1. Reading and checking must use the same
    // direction, or the marks come out mirrored.
    Buttons buttons(bool clockwise) const
    {
        Buttons list = {buttonPunchPivot,  buttonPunchFLA1,   buttonPunchFLA2,   buttonPunchFLA3,  buttonPunchFLB1,
                        buttonPunchFLB2,   buttonPunchFLB3,   buttonPunchPleat1, buttonPunchPleat2, buttonPunchPleat3,
                        buttonNotch1,      buttonNotch2,      buttonNotch3};
        return clockwise ? swapRows(list, kRows) : list;
    }

    void updatePreview()
    {
        bool const pleat = lengthOf(editPleatLength) > 0.0;
        bool const sideA = lengthOf(editFinishedLengthA) > 0.0;
        bool const sideB = lengthOf(editFinishedLengthB) > 0.0;
        setPreview(framePreview, QStringLiteral("dart%1%2.png")
                                     .arg(pleat ? QStringLiteral("_external_wpleat") : QString())
                                     .arg(checkDirection->isChecked() ? QStringLiteral("_inv") : QString()));
        // Visibility goes by the unswapped list, which is enough because swapping stays within a
        // row and whole rows are shown or hidden.
        Buttons const list = buttons(false);
        // The pivot button and side A's row replace each other: a finished length of 0 shows the
        // pivot, anything above 0 the row.
        showButtons(list, 0, 1, !sideA);
        showButtons(list, 1, 3, sideA);
        showButtons(list, 4, 3, sideB && pleat);
        showButtons(list, 7, 3, pleat);
        editInternalWidth->setEnabled(pleat);
        editFinishedLengthB->setEnabled(pleat);
    }
};

char const* const ExternalDartDialog::kSettingsKey = "default_external_dart";

ExternalDartDialog::ExternalDartDialog(QWidget* parent) : QorDialog(parent)
{
    init(savedDefault<ContourDartInfo>(kSettingsKey));
    // The hidden box keeps the state the form gave it, and toBeClosed() still reads it.
    ui->checkRemove->hide();
}

ExternalDartDialog::ExternalDartDialog(double length, QWidget* parent) : QorDialog(parent)
{
    ContourDartInfo info = savedDefault<ContourDartInfo>(kSettingsKey);
    info.length = length;
    init(info);
    ui->checkRemove->hide();
}

ExternalDartDialog::ExternalDartDialog(ContourDartInfo const& info, bool locked, QWidget* parent) : QorDialog(parent)
{
    init(info);
    // The button exists only after init() has set up the form.
    if (locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

ExternalDartDialog::~ExternalDartDialog() {}

void ExternalDartDialog::init(ContourDartInfo const& info)
{
    ui.reset(new ExternalDartUi);
    ui->setupUi(this);
    // External width, internal width and length take this validator, whose lower bound is above
    // zero; the other fields may be 0. The dialog owns both validators, since a line edit does not
    // take ownership.
    LengthValidator* positive = new LengthValidator(QorValidatorBase::kTinyNonNull, double(INT_MAX), this);
    LengthValidator* lengths = new LengthValidator(0.0, double(INT_MAX), this);
    showLength(ui->editPunchDist, info.punchHoleDistance, lengths);
    showLength(ui->editDistFromEdge, info.punchHoleDistanceFromSide, lengths);
    showLength(ui->editJugCutDist, info.cutJugAt, lengths);
    showLength(ui->editExternalWidth, info.width, positive);
    showLength(ui->editInternalWidth, info.internalWidth, positive);
    showLength(ui->editLength, info.length, positive);
    showLength(ui->editFinishedLengthA, info.finishedLength, lengths);
    showLength(ui->editFinishedLengthB, info.finishedLengthB, lengths);
    showLength(ui->editPleatLength, info.pleatLength, lengths);
    ui->checkDirection->setChecked(info.clockwise);

    Buttons const all = ui->buttons(false);
    // Indices 10 to 12 are the notches, all before them punch holes.
    for (int i = 0; i < all.size(); ++i)
        setUpPunchButton(all[i], i >= 10);
    // The icons go by the plain list, the checks by the direction of the record.
    checkButtons(ui->buttons(info.clockwise), kBits, info.notchesAndPunchHoles);
    // Setting text or checks from code emits neither textEdited nor clicked, so the first update
    // is called here, after the fields it reads are filled.
    ui->updatePreview();
    ui->editExternalWidth->setFocus(Qt::OtherFocusReason);
    ui->editExternalWidth->selectAll();
}

ContourDartInfo ExternalDartDialog::dartInfo() const
{
    ContourDartInfo info;
    info.clockwise = ui->checkDirection->isChecked();
    info.width = lengthOf(ui->editExternalWidth);
    info.internalWidth = lengthOf(ui->editInternalWidth);
    info.punchHoleDistance = lengthOf(ui->editPunchDist);
    info.length = lengthOf(ui->editLength);
    info.finishedLength = lengthOf(ui->editFinishedLengthA);
    info.finishedLengthB = lengthOf(ui->editFinishedLengthB);
    info.pleatLength = lengthOf(ui->editPleatLength);
    info.punchHoleDistanceFromSide = lengthOf(ui->editDistFromEdge);
    info.cutJugAt = lengthOf(ui->editJugCutDist);

    // The direction is read at this moment, so flipping it with the same buttons checked exchanges
    // the outer bits of each row.
    Buttons const buttons = ui->buttons(info.clockwise);
    // Starts from the bits of a default-constructed record and overwrites group by group; a
    // skipped group keeps its default bits. With side A's finished length at 0 only 0x1 is read,
    // otherwise only 0x70.
    int bits = readButtons(info.notchesAndPunchHoles, buttons, kBits, isNull(info.finishedLength) ? 0x1 : 0x70);
    if (!isNull(info.finishedLengthB))
        bits = readButtons(bits, buttons, kBits, 0x70000);
    if (!isNull(info.pleatLength))
        bits = readButtons(bits, buttons, kBits, 0x700);
    info.notchesAndPunchHoles = readButtons(bits, buttons, kBits, 0x7000);
    return info;
}

bool ExternalDartDialog::toBeClosed() const
{
    return ui->checkRemove->isChecked();
}

void ExternalDartDialog::accept()
{
    // The default is stored only on acceptance, from the same dartInfo() a caller gets, so it
    // includes the length and direction.
    if (ui->checkSetDefault->isChecked())
        saveDefault(kSettingsKey, dartInfo());
    QorDialog::accept();
}

void ExternalDartDialog::on_checkDirection_clicked(bool)
{
    ui->updatePreview();
}

void ExternalDartDialog::on_editFinishedLengthA_textEdited(QString const&)
{
    ui->updatePreview();
}

void ExternalDartDialog::on_editFinishedLengthB_textEdited(QString const&)
{
    ui->updatePreview();
}

void ExternalDartDialog::on_editPleatLength_textEdited(QString const&)
{
    ui->updatePreview();
}

} // namespace QorSystem
