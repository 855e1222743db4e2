/*
 * Edits a ContourDartInfo through length fields and ten punch and notch buttons laid over a
 * picture. All three constructors go through init, which fills the fields, checks the buttons from
 * the info's bit mask and draws the preview; dartInfo makes the reverse trip. Button lists and
 * kBits are matched by index, and a clockwise dart swaps the outer buttons of each row so that the
 * same bits land on mirrored places. Changes of direction, finished length or pleat length refresh
 * the picture and the visible buttons.
 */
#include "Dialog/ContourDartDialog.h"
#include "Dialog/DartDialogSupport.h"

#include "ui_ContourDart.h"

#include <QorCore/QorValidator.h>

#include <QPushButton>

#include <climits>

namespace QorSystem {

using namespace DartDialogSupport;

namespace {
// One bit for each entry of ContourDartUi::buttons, in the same order: the pivot, then three rows
// of three. The masks 0x70, 0x700 and 0x7000 used in dartInfo each cover one row, so a change here
// must be made in all three places.
const QList<int> kBits = {0x1, 0x10, 0x20, 0x40, 0x100, 0x200, 0x400, 0x1000, 0x2000, 0x4000};
// The first button of each row of three.
const QList<int> kRows = {1, 4, 7};
} // namespace

class ContourDartDialog::ContourDartUi : public Ui_ContourDart
{
public:
    // The buttons in table order, the outer two of each row exchanged when clockwise.
    Buttons buttons(bool clockwise) const
    {
        Buttons list = {buttonPunchPivot,  buttonPunchFL1,    buttonPunchFL2,    buttonPunchFL3, buttonPunchPleat1,
                        buttonPunchPleat2, buttonPunchPleat3, buttonNotch1,      buttonNotch2,   buttonNotch3};
        return clockwise ? swapRows(list, kRows) : list;
    }

    // Picks the picture and the visible buttons from the current fields. With a pleat length above
    // zero and clockwise checked, the name becomes dart_wpleat_inv.png.
    void updatePreview()
    {
        bool const clockwise = checkDirection->isChecked();
        bool const pleat = lengthOf(editPleatLength) > 0.0;
        bool const finished = lengthOf(editFinishedLength) > 0.0;
        setPreview(framePreview, QStringLiteral("dart%1%2.png")
                                     .arg(pleat ? QStringLiteral("_wpleat") : QString())
                                     .arg(clockwise ? QStringLiteral("_inv") : QString()));
        // Visibility goes by whole rows and the clockwise swap stays inside a row, so the
        // unswapped order serves both directions.
        Buttons const list = buttons(false);
        // The pivot button and the first row exclude each other: the pivot shows without a
        // finished length, the row with one.
        showButtons(list, 0, 1, !finished);
        showButtons(list, 1, 3, finished);
        showButtons(list, 4, 3, pleat);
        showButtons(list, 7, 3, true);
    }
};

char const* const ContourDartDialog::kSettingsKey = "default_contour_dart";

ContourDartDialog::ContourDartDialog(QWidget* parent) : QorDialog(parent)
{
    init(savedDefault<ContourDartInfo>(kSettingsKey));
    ui->checkRemove->hide();
}

ContourDartDialog::ContourDartDialog(double width, double length, QWidget* parent) : QorDialog(parent)
{
    ContourDartInfo info = savedDefault<ContourDartInfo>(kSettingsKey);
    info.width = width;
    info.length = length;
    init(info);
    ui->checkRemove->hide();
}

ContourDartDialog::ContourDartDialog(ContourDartInfo const& info, bool locked, QWidget* parent) : QorDialog(parent)
{
    init(info);
    if (locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

ContourDartDialog::~ContourDartDialog() {}

void ContourDartDialog::init(ContourDartInfo const& info)
{
    ui.reset(new ContourDartUi);
    ui->setupUi(this);
    // The tiny lower bound makes zero unacceptable for width and length, while the other lengths
    // may be zero.
    LengthValidator* positive = new LengthValidator(QorValidatorBase::kTinyNonNull, double(INT_MAX), this);
    LengthValidator* lengths = new LengthValidator(0.0, double(INT_MAX), this);
    showLength(ui->editWidth, info.width, positive);
    showLength(ui->editPunchDist, info.punchHoleDistance, lengths);
    showLength(ui->editLength, info.length, positive);
    showLength(ui->editFinishedLength, info.finishedLength, lengths);
    showLength(ui->editPleatLength, info.pleatLength, lengths);
    showLength(ui->editDistFromEdge, info.punchHoleDistanceFromSide, lengths);
    showLength(ui->editJugCutDist, info.cutJugAt, lengths);
    ui->checkDirection->setChecked(info.clockwise);

    Buttons const all = ui->buttons(false);
    // Entries from index 7 on are the notches; those before it are punch holes.
    for (int i = 0; i < all.size(); ++i)
        setUpPunchButton(all[i], i >= 7);
    checkButtons(ui->buttons(info.clockwise), kBits, info.notchesAndPunchHoles);
    // Setting text or check states from code emits neither textEdited nor clicked, so the first
    // preview has to be asked for here, once the fields it reads are filled.
    ui->updatePreview();
    ui->editWidth->setFocus(Qt::OtherFocusReason);
    ui->editWidth->selectAll();
}

ContourDartInfo ContourDartDialog::dartInfo() const
{
    ContourDartInfo info;
    info.clockwise = ui->checkDirection->isChecked();
    info.width = lengthOf(ui->editWidth);
    info.punchHoleDistance = lengthOf(ui->editPunchDist);
    info.length = lengthOf(ui->editLength);
    info.finishedLength = lengthOf(ui->editFinishedLength);
    info.pleatLength = lengthOf(ui->editPleatLength);
    info.punchHoleDistanceFromSide = lengthOf(ui->editDistFromEdge);
    info.cutJugAt = lengthOf(ui->editJugCutDist);

    Buttons const buttons = ui->buttons(info.clockwise);
    // Starts from the mask of a default-built info. Only the groups that apply are read from the
    // buttons, so a finished length of 5 with no pleat reads 0x70 and 0x7000 and leaves the pivot
    // and pleat bits to that starting mask.
    int bits = info.notchesAndPunchHoles;
    if (isNull(info.finishedLength))
        bits = readButtons(bits, buttons, kBits, ContourDartInfo::PivotPunchHole);
    else
        bits = readButtons(bits, buttons, kBits, 0x70);
    if (!isNull(info.pleatLength))
        bits = readButtons(bits, buttons, kBits, 0x700);
    info.notchesAndPunchHoles = readButtons(bits, buttons, kBits, 0x7000);
    return info;
}

bool ContourDartDialog::toBeClosed() const
{
    return ui->checkRemove->isChecked();
}

void ContourDartDialog::accept()
{
    // Stored before closing, through the same dartInfo the caller reads, so the saved default
    // matches the accepted values.
    if (ui->checkSetDefault->isChecked())
        saveDefault(kSettingsKey, dartInfo());
    QorDialog::accept();
}

void ContourDartDialog::on_checkDirection_clicked(bool)
{
    // Checked buttons stay where they are; dartInfo reads them in the swapped order afterwards, so
    // a mark on an outer button then stands for the opposite bit of its row.
    ui->updatePreview();
}

void ContourDartDialog::on_editFinishedLength_textEdited(QString const&)
{
    ui->updatePreview();
}

void ContourDartDialog::on_editPleatLength_textEdited(QString const&)
{
    ui->updatePreview();
}

} // namespace QorSystem
