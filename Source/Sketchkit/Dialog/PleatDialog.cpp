/*
 * Edits one pleat as a PleatInfo. The constructors pass a PleatInfo to init(), which builds the
 * form and fills its widgets, and pleatInfo() reads the same widgets back into a new PleatInfo.
 * The widgets are the only store in between, so both directions must agree on two conventions: the
 * floor of width A and the button order given by PleatUi::buttons(). The two toggle slots do not
 * touch the values; they keep the preview picture in step with type and direction.
 */
#include "Dialog/PleatDialog.h"
#include "Dialog/DartDialogSupport.h"

#include "ui_Pleat.h"

#include <QorCore/QorValidator.h>

#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace QorSystem {

using namespace DartDialogSupport;

namespace {
// The floor of width A as the dialog writes it; shown as 0.
const double kWidthFloor = 0.0001;
} // namespace

// Adds two parallel lists to the generated form: entry i of m_notches is the flag of entry i of
// the list that buttons() returns.
class PleatDialog::PleatUi : public Ui_Pleat
{
public:
    void setupUi(QDialog* dialog)
    {
        // The generated form creates the buttons, so it must run before their pointers are
        // collected below.
        Ui_Pleat::setupUi(dialog);
        m_punch_buttons = {buttonPunch01, buttonPunch02, buttonPunch03, buttonPunch04, buttonPunch05, buttonPunch06,
                           buttonPunch07, buttonPunch08, buttonPunch09, buttonPunch10, buttonPunch11, buttonPunch12};
        m_notches = {PleatInfo::OuterNotchA1,    PleatInfo::OuterNotchA2, PleatInfo::OuterNotchA3,
                     PleatInfo::FoldPunchHoleA1, PleatInfo::FoldNotchA,   PleatInfo::FoldPunchHoleA3,
                     PleatInfo::FoldPunchHoleB1, PleatInfo::FoldNotchB,   PleatInfo::FoldPunchHoleB3,
                     PleatInfo::OuterNotchB1,    PleatInfo::OuterNotchB2, PleatInfo::OuterNotchB3};
        // init() and pleatInfo() index m_notches with a button's position, so a new button needs a
        // flag at the same place.
        Q_ASSERT(m_punch_buttons.size() == m_notches.size());
        for (size_t i = 0; i < m_punch_buttons.size(); ++i)
            setUpPunchButton(m_punch_buttons[i], symbolOf(i));
    }

    // The buttons in bit order: the outer two of each group of three exchanged when the
    // closing side is not clockwise.
    std::vector<QPushButton*> buttons(bool clockwise) const
    {
        // A copy is reordered, so m_punch_buttons keeps the clockwise order for later calls.
        std::vector<QPushButton*> list = m_punch_buttons;
        if (!clockwise) {
            // Counter-clockwise, the list starts 03, 02, 01, 06, 05, 04: OuterNotchA1 is then on
            // buttonPunch03 and OuterNotchA2 stays on buttonPunch02.
            for (size_t first = 0; first < list.size(); first += 3)
                std::swap(list[first], list[first + 2]);
        }
        return list;
    }

    std::vector<QPushButton*> m_punch_buttons;
    std::vector<PleatInfo::NotchOrPunchHole> m_notches;

private:
    // Indexes 0 to 2 get the right symbol and 9 to 11 the left one. Of the six between, the middle
    // ones of their groups, 4 and 7, get the right symbol and 3, 5, 6 and 8 the cross.
    static QString symbolOf(size_t index)
    {
        if (index < 3)
            return QStringLiteral(":/images/punch_right_small.png");
        if (index >= 9)
            return QStringLiteral(":/images/punch_left_small.png");
        return index % 3 == 1 ? QStringLiteral(":/images/punch_right_small.png")
                              : QStringLiteral(":/images/punch_cross_small.png");
    }
};

char const* const PleatDialog::kSettingsKey = "default_pleat";

PleatDialog::PleatDialog(QWidget* parent) : QorDialog(parent)
{
    init(savedDefault<PleatInfo>(kSettingsKey));
    ui->checkRemove->hide();
}

PleatDialog::PleatDialog(double widthA, double widthB, QWidget* parent) : QorDialog(parent)
{
    // Only the two widths are replaced; type, direction, distances and notches still come from the
    // saved default.
    PleatInfo info = savedDefault<PleatInfo>(kSettingsKey);
    info.widthA = widthA;
    info.widthB = widthB;
    init(info);
    ui->checkRemove->hide();
}

PleatDialog::PleatDialog(PleatInfo const& info, bool locked, QWidget* parent) : QorDialog(parent)
{
    init(info);
    // Has to follow init(), since the button box does not exist until the form is built.
    if (locked)
        ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

// Defined here, where PleatUi is a complete type, because scoped_ptr needs that to delete it.
PleatDialog::~PleatDialog() {}

void PleatDialog::init(PleatInfo const& info)
{
    ui.reset(new PleatUi);
    ui->setupUi(this);
    LengthValidator* widthA = new LengthValidator(0.0, double(INT_MAX), this);
    LengthValidator* lengths = new LengthValidator(0.0, double(INT_MAX), this);
    // Undoes the floor set by pleatInfo(): an entered 0 is stored as 0.0001 and appears as 0 again
    // when the pleat is reopened. The tolerance is far below the floor, so a width of 0.0002 is
    // shown as it is.
    bool const atFloor = std::fabs(info.widthA - kWidthFloor) <= 1e-12;
    showLength(ui->editWidthA, atFloor ? 0.0 : info.widthA, widthA);
    showLength(ui->editPunchDistA, info.punchHoleDistanceA, lengths);
    showLength(ui->editWidthB, info.widthB, lengths);
    showLength(ui->editPunchDistB, info.punchHoleDistanceB, lengths);
    showLength(ui->editDistFromEdge, info.punchHoleDistanceFromSide, lengths);
    showLength(ui->editCutJug, info.cutJugAt, lengths);

    // The type is set before the direction because on_checkDirection_toggled() reads checkPleat,
    // and whether checkDirection is enabled, to choose the picture.
    ui->checkPleat->setChecked(info.pleatType == PleatInfo::Pleat);
    ui->checkBoxPleat->setChecked(info.pleatType == PleatInfo::BoxPleat);
    ui->checkInvertedPleat->setChecked(info.pleatType == PleatInfo::InvertedPleat);
    if (info.clockwise)
        ui->checkDirection->setChecked(true);
    // Uses the direction of the info just as pleatInfo() uses that of the box, so an unchanged
    // dialog gives back the same twelve flags.
    std::vector<QPushButton*> const buttons = ui->buttons(info.clockwise);
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked((info.notchesAndPunchHoles & ui->m_notches[i]) != 0);
    ui->editWidthA->setFocus(Qt::OtherFocusReason);
    ui->editWidthA->selectAll();
}

PleatInfo PleatDialog::pleatInfo() const
{
    PleatInfo info;
    info.clockwise = ui->checkDirection->isChecked();
    // Keeps width A from falling below 0.0001, so an entered 0 comes back as 0.0001; width B has
    // no such floor.
    info.widthA = std::max(lengthOf(ui->editWidthA), kWidthFloor);
    info.punchHoleDistanceA = lengthOf(ui->editPunchDistA);
    info.widthB = lengthOf(ui->editWidthB);
    info.punchHoleDistanceB = lengthOf(ui->editPunchDistB);
    info.punchHoleDistanceFromSide = lengthOf(ui->editDistFromEdge);
    info.cutJugAt = lengthOf(ui->editCutJug);
    // Inverted pleat is the fallback: it results whenever neither of the other two boxes is
    // checked.
    info.pleatType = ui->checkPleat->isChecked()      ? PleatInfo::Pleat
                     : ui->checkBoxPleat->isChecked() ? PleatInfo::BoxPleat
                                                      : PleatInfo::InvertedPleat;
    // The order follows the current direction. If the user changes it, the buttons keep their
    // checks, but the outer two of each group now stand for each other's flags.
    std::vector<QPushButton*> const buttons = ui->buttons(info.clockwise);
    for (size_t i = 0; i < buttons.size(); ++i) {
        int const bit = ui->m_notches[i];
        // Sets or clears just this flag, so bits outside the twelve keep the value a new PleatInfo
        // gives them.
        info.notchesAndPunchHoles = buttons[i]->isChecked() ? (info.notchesAndPunchHoles | bit)
                                                            : (info.notchesAndPunchHoles & ~bit);
    }
    return info;
}

bool PleatDialog::toBeClosed() const
{
    return ui->checkRemove->isChecked();
}

// The default is written on OK alone; cancelling the dialog leaves the saved one as it was.
void PleatDialog::accept()
{
    if (ui->checkSetDefault->isChecked())
        saveDefault(kSettingsKey, pleatInfo());
    QorDialog::accept();
}

void PleatDialog::on_checkDirection_toggled(bool on)
{
    QString const name = ui->checkPleat->isChecked() ? QStringLiteral("pleat") : QStringLiteral("box_pleat");
    // A disabled direction box counts as not inverted, so a box pleat keeps its plain picture even
    // if the box is ticked.
    bool const inverted = ui->checkDirection->isEnabled() && on;
    setPreview(ui->framePreview, name + (inverted ? QStringLiteral("_inv.png") : QStringLiteral(".png")));
}

void PleatDialog::on_checkPleat_toggled(bool on)
{
    // The direction can be changed for the plain pleat only. Disabling the box keeps its tick, so
    // going back to the plain pleat brings the matching picture back.
    ui->checkDirection->setEnabled(on);
    QString const name = !on ? QStringLiteral("box_pleat")
                         : ui->checkDirection->isChecked() ? QStringLiteral("pleat_inv")
                                                           : QStringLiteral("pleat");
    setPreview(ui->framePreview, name + QStringLiteral(".png"));
}

} // namespace QorSystem
