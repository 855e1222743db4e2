/*
 * Edits the measurements and punch holes of an internal dart and turns them back into an
 * InternalDartInfo. The constructors differ in where the starting values come from, then go
 * through init, which builds and fills the form; dartInfo reads it back. Punch buttons and kBits
 * are paired by list position, so filling and reading must order the buttons by the same clockwise
 * flag. updatePreview fits the picture and the visible buttons to the lengths and the direction,
 * so it runs at the end of init and after edits to the inputs it reads.
 */
#include "Dialog/InternalDartDialog.h"
#include "Dialog/DartDialogSupport.h"

#include "ui_InternalDart.h"

#include <QorCore/QorValidator.h>

#include <QCoreApplication>
#include <QPushButton>

#include <climits>

namespace QorSystem {

using namespace DartDialogSupport;

namespace {
// The bits of the buttons in list order: pivot A, FLA1-3, PleatA1-3, Center1-3, PleatB1-3,
// FLB1-3, pivot B.
const QList<int> kBits = {0x1,       0x10,      0x20,      0x40,     0x100,    0x200,    0x400,    0x1000,  0x2000,
                          0x4000,    0x1000000, 0x2000000, 0x4000000, 0x100000, 0x200000, 0x400000, 0x10000};
// List positions where the five groups of three begin, from FLA1 at 1 to FLB1 at 13. The pivots at
// 0 and 16 stand alone and are left out.
const QList<int> kRows = {1, 4, 7, 10, 13};
} // namespace

class InternalDartDialog::InternalDartUi : public Ui_InternalDart
{
public:
    // The buttons in list order; the first of each row is the upper one when clockwise, the
    // lower one when not.
    Buttons buttons(bool clockwise) const
    {
        // The order has to match kBits entry for entry, as a button's bit is found by its
        // position. A button added here needs its bit at the same place there.
        Buttons list = {buttonPunchPivotA,  buttonPunchFLA1,    buttonPunchFLA2,    buttonPunchFLA3,
                        buttonPunchPleatA1, buttonPunchPleatA2, buttonPunchPleatA3, buttonPunchCenter1,
                        buttonPunchCenter2, buttonPunchCenter3, buttonPunchPleatB1, buttonPunchPleatB2,
                        buttonPunchPleatB3, buttonPunchFLB1,    buttonPunchFLB2,    buttonPunchFLB3,
                        buttonPunchPivotB};
        return clockwise ? list : swapRows(list, kRows);
    }

    void updatePreview()
    {
        bool const pleatA = lengthOf(editPleatLengthA) > 0.0;
        bool const pleatB = lengthOf(editPleatLengthB) > 0.0;
        bool const finishedA = lengthOf(editFinishedLengthA) > 0.0;
        bool const finishedB = lengthOf(editFinishedLengthB) > 0.0;
        // Pleat A alone with the direction checked gives indart_pa_inv.png.
        setPreview(framePreview, QStringLiteral("indart%1%2%3.png")
                                     .arg(pleatA ? QStringLiteral("_pa") : QString())
                                     .arg(pleatB ? QStringLiteral("_pb") : QString())
                                     .arg(checkDirection->isChecked() ? QStringLiteral("_inv") : QString()));
        // Visibility goes by whole groups, so the row order does not matter here. A side without a
        // finished length shows its pivot button, else its three FL buttons; the Center group is
        // left as it is.
        Buttons const list = buttons(true);
        showButtons(list, 0, 1, !finishedA);
        showButtons(list, 1, 3, finishedA);
        showButtons(list, 4, 3, pleatA);
        showButtons(list, 10, 3, pleatB);
        showButtons(list, 13, 3, finishedB);
        showButtons(list, 16, 1, !finishedB);
    }
};

char const* const InternalDartDialog::kSettingsKey = "default_internal_dart";

InternalDartDialog::InternalDartDialog(QWidget* parent) : QorDialog(parent)
{
    init(savedDefault<InternalDartInfo>(kSettingsKey));
}

InternalDartDialog::InternalDartDialog(double lengthA, double lengthB, QWidget* parent) : QorDialog(parent)
{
    InternalDartInfo info = savedDefault<InternalDartInfo>(kSettingsKey);
    info.lengthA = lengthA;
    info.lengthB = lengthB;
    init(info);
}

InternalDartDialog::InternalDartDialog(InternalDartInfo const& info, bool locked, QWidget* parent)
    : QorDialog(parent)
{
    init(info);
    if (locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

InternalDartDialog::~InternalDartDialog() {}

void InternalDartDialog::init(InternalDartInfo const& info)
{
    ui.reset(new InternalDartUi);
    ui->setupUi(this);
    // The width has to be non-null, while the other lengths may be 0; a zero finished or pleat
    // length means that the side has none.
    LengthValidator* positive = new LengthValidator(QorValidatorBase::kTinyNonNull, double(INT_MAX), this);
    LengthValidator* lengths = new LengthValidator(0.0, double(INT_MAX), this);
    showLength(ui->editWidth, info.width, positive);
    showLength(ui->editLengthA, info.lengthA, lengths);
    showLength(ui->editLengthB, info.lengthB, lengths);
    showLength(ui->editFinishedLengthA, info.finishedLengthA, lengths);
    showLength(ui->editFinishedLengthB, info.finishedLengthB, lengths);
    showLength(ui->editPleatLengthA, info.pleatLengthA, lengths);
    showLength(ui->editPleatLengthB, info.pleatLengthB, lengths);
    showLength(ui->editPunchDistA, info.punchDistanceA, lengths);
    showLength(ui->editPunchDistB, info.punchDistanceB, lengths);
    showLength(ui->editDistFromEdge, info.punchDistanceFromSide, lengths);
    ui->checkDirection->setChecked(info.clockwise);

    for (QAbstractButton* button : ui->buttons(true))
        setUpPunchButton(button, false);
    // The row order follows info.clockwise, the value just set on checkDirection, so dartInfo
    // reads the buttons back in the order in which they were filled.
    checkButtons(ui->buttons(info.clockwise), kBits, int(info.punchHoles));
    ui->updatePreview();
    ui->editWidth->setFocus(Qt::OtherFocusReason);
    ui->editWidth->selectAll();
}

InternalDartInfo InternalDartDialog::dartInfo() const
{
    InternalDartInfo info;
    info.clockwise = ui->checkDirection->isChecked();
    info.width = lengthOf(ui->editWidth);
    info.lengthA = lengthOf(ui->editLengthA);
    info.lengthB = lengthOf(ui->editLengthB);
    info.pleatLengthA = lengthOf(ui->editPleatLengthA);
    info.pleatLengthB = lengthOf(ui->editPleatLengthB);
    info.finishedLengthA = lengthOf(ui->editFinishedLengthA);
    info.finishedLengthB = lengthOf(ui->editFinishedLengthB);
    info.punchDistanceA = lengthOf(ui->editPunchDistA);
    info.punchDistanceB = lengthOf(ui->editPunchDistB);
    info.punchDistanceFromSide = lengthOf(ui->editDistFromEdge);

    Buttons const buttons = ui->buttons(info.clockwise);
    // Starts from the bits of a newly made InternalDartInfo, not from those given to init. A mask
    // then names one group: 0x70 is 0x10, 0x20 and 0x40, the three FLA buttons, used when side A
    // has a finished length; 0x1 is pivot A, used when it has none.
    int bits = int(info.punchHoles);
    bits = readButtons(bits, buttons, kBits, isNull(info.finishedLengthA) ? 0x1 : 0x70);
    bits = readButtons(bits, buttons, kBits, isNull(info.finishedLengthB) ? 0x10000 : 0x700000);
    if (!isNull(info.pleatLengthA))
        bits = readButtons(bits, buttons, kBits, 0x700);
    if (!isNull(info.pleatLengthB))
        bits = readButtons(bits, buttons, kBits, 0x7000000);
    info.punchHoles = quint32(readButtons(bits, buttons, kBits, 0x7000));
    return info;
}

QWidget* InternalDartDialog::doValidateInputs(QString& message)
{
    if (QWidget* invalid = QorDialog::doValidateInputs(message))
        return invalid;
    // The validators let either length be 0 on its own, so the pair is checked here, after the
    // base class has passed the inputs.
    if (isNull(lengthOf(ui->editLengthA)) && isNull(lengthOf(ui->editLengthB))) {
        message = QCoreApplication::translate("QorSystem::InternalDartDialog",
                                              "Side A's length and side B's length cannot be both null");
        return ui->editLengthA;
    }
    return nullptr;
}

void InternalDartDialog::accept()
{
    // The default is written before the inputs are validated.
    if (ui->checkSetDefault->isChecked())
        saveDefault(kSettingsKey, dartInfo());
    QorDialog::accept();
}

// The checked buttons stay as they are; dartInfo reads them in the other row order from now on.
void InternalDartDialog::on_checkDirection_clicked(bool)
{
    ui->updatePreview();
}

// Going between zero and a real length swaps the pivot A button for the three FLA buttons; the
// picture's name does not depend on it.
void InternalDartDialog::on_editFinishedLengthA_textEdited(QString const&)
{
    ui->updatePreview();
}

void InternalDartDialog::on_editPleatLengthA_textEdited(QString const&)
{
    ui->updatePreview();
}

void InternalDartDialog::on_editFinishedLengthB_textEdited(QString const&)
{
    ui->updatePreview();
}

// A pleat length changes both the picture's name and the visibility of its group of buttons.
void InternalDartDialog::on_editPleatLengthB_textEdited(QString const&)
{
    ui->updatePreview();
}

} // namespace QorSystem
