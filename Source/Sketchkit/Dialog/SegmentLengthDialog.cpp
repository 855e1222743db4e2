/*
 * Turns one of four ways of entering a segment length into a SegmentLengthCommand::Param. Three of
 * them, new length, added length and percentage, are reduced by param() to one signed change
 * against the actual length; the fourth passes on distances along the axes. Editing a field
 * selects its mode, and updateChecksState() then enables the constraint boxes that may be combined
 * with it.
 */
#include "Dialog/SegmentLengthDialog.h"

#include "ui_SegmentLength.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QButtonGroup>
#include <QPushButton>

namespace QorSystem {

class SegmentLengthDialog::SegmentLength : public Ui_SegmentLength
{
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);

double lengthOf(QLineEdit const* edit)
{
    return QorLocale().parseLength(edit->text()).value;
}
} // namespace

SegmentLengthDialog::SegmentLengthDialog(bool locked, double actualLength, QWidget* parent)
    : QorDialog(parent), m_form(new SegmentLength), m_actualLength(actualLength)
{
    m_form->setupUi(this);
    // The group makes the four buttons exclusive wherever they sit in the form, and the dialog
    // owns it.
    QButtonGroup* modes = new QButtonGroup(this);
    for (QRadioButton* radio : {m_form->checkNewLength, m_form->checkAddMesure, m_form->checkPercentage, m_form->checkDistanceAxis})
        modes->addButton(radio);

    QorLocale locale;
    m_form->labelActualLength->setText(locale.formatLength(actualLength, kFormat));
    m_form->editNewLength->setText(locale.formatLength(actualLength, kFormat));
    m_form->editNewLength->setValidator(new LengthValidator(0.0, 2147483647.0, this));
    // Unlike the new length, these three values get no explicit lower bound of 0: an added length
    // or a distance may shorten or move backwards.
    LengthValidator* shifts = new LengthValidator(this);
    for (QLineEdit* edit : {m_form->editAddMesure, m_form->editDistanceX, m_form->editDistanceY}) {
        edit->setText(locale.formatLength(0.0, kFormat));
        edit->setValidator(shifts);
    }
    // A factor of 1.0 stands for the unchanged length, so the field starts with no change, like
    // the others.
    m_form->editPercentage->setText(locale.formatPercentage(1.0, kFormat));
    m_form->editPercentage->setValidator(new PercentageValidator(this));

    // textEdited() comes from the user only, so the texts set above do not switch the mode.
    connect(m_form->editNewLength, &QLineEdit::textEdited, m_form->checkNewLength, &QRadioButton::click);
    connect(m_form->editAddMesure, &QLineEdit::textEdited, m_form->checkAddMesure, &QRadioButton::click);
    connect(m_form->editPercentage, &QLineEdit::textEdited, m_form->checkPercentage, &QRadioButton::click);
    connect(m_form->editDistanceX, &QLineEdit::textEdited, m_form->checkDistanceAxis, &QRadioButton::click);
    connect(m_form->editDistanceY, &QLineEdit::textEdited, m_form->checkDistanceAxis, &QRadioButton::click);
    // clicked() is not emitted by setChecked(), so updateChecksState() can untick a box without
    // calling itself again.
    for (QCheckBox* box : {m_form->checkNoMoveExtreme, m_form->checkEndPointOnly, m_form->checkXOnly, m_form->checkYOnly})
        connect(box, &QCheckBox::clicked, this, &SegmentLengthDialog::updateChecksState);
    // This one needs toggled(): choosing another mode unticks the axis button without a click on
    // it, and the boxes must be enabled again then too.
    connect(m_form->checkDistanceAxis, &QRadioButton::toggled, this, &SegmentLengthDialog::updateChecksState);

    QLineEdit* focused = m_form->checkDistanceAxis->isChecked() ? m_form->editDistanceX : m_form->editNewLength;
    focused->setFocus(Qt::OtherFocusReason);
    focused->selectAll();
    // Brings the boxes in line with the form's initial state, for which no signal arrives here.
    updateChecksState();
    if (locked)
        m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

// Defined where SegmentLength is complete, so that scoped_ptr can delete it.
SegmentLengthDialog::~SegmentLengthDialog() {}

SegmentLengthCommand::Param SegmentLengthDialog::param() const
{
    SegmentLengthCommand::Param param;
    param.byLength = !m_form->checkDistanceAxis->isChecked();
    // With an actual length of 20, a new length of 25, an added length of 5 and a percentage
    // factor of 1.25 all give a change of 5.
    if (m_form->checkNewLength->isChecked())
        param.lengthChange = lengthOf(m_form->editNewLength) - m_actualLength;
    else if (m_form->checkAddMesure->isChecked())
        param.lengthChange = lengthOf(m_form->editAddMesure);
    else if (m_form->checkPercentage->isChecked())
        param.lengthChange = QorLocale().parsePercentage(m_form->editPercentage->text()).value * m_actualLength - m_actualLength;
    // The distances are filled in axis mode only; lengthChange then keeps the default of Param.
    if (!param.byLength) {
        param.distanceX = lengthOf(m_form->editDistanceX);
        param.distanceY = lengthOf(m_form->editDistanceY);
    }
    param.xOnly = m_form->checkXOnly->isChecked();
    param.yOnly = m_form->checkYOnly->isChecked();
    param.keepExtremes = m_form->checkNoMoveExtreme->isChecked();
    param.endPointOnly = m_form->checkEndPointOnly->isChecked();
    return param;
}

void SegmentLengthDialog::updateChecksState()
{
    bool axis = m_form->checkDistanceAxis->isChecked();
    // Comes before the states are read, so that a box just unticked no longer blocks the others.
    if (axis)
        m_form->checkNoMoveExtreme->setChecked(false);
    bool noMove = m_form->checkNoMoveExtreme->isChecked();
    bool endOnly = m_form->checkEndPointOnly->isChecked();
    bool xOnly = m_form->checkXOnly->isChecked();
    bool yOnly = m_form->checkYOnly->isChecked();
    // Keeping the extremes excludes the other three boxes, and X only and Y only exclude each
    // other. Ticking X only, for example, disables the extremes and Y only but leaves the end
    // point box available. Disabling a box does not remove its tick.
    m_form->checkNoMoveExtreme->setEnabled(!endOnly && !xOnly && !yOnly && !axis);
    m_form->checkEndPointOnly->setEnabled(!noMove);
    m_form->checkXOnly->setEnabled(!noMove && !yOnly && !axis);
    m_form->checkYOnly->setEnabled(!noMove && !xOnly && !axis);
}

} // namespace QorSystem
