/*
 * Turns one of three kinds of input into an offset vector and keeps the mode buttons in step with
 * the fields. Typing in a field runs the slot that belongs to its button, and the slot sets all
 * four buttons through setModeButtons. m_angleMode remembers whether the angle or the opening last
 * went with the length, so that choice survives a switch to distances. inputOffset reads the
 * buttons and fields on each call, while accept first fits the opening's range to the current
 * length.
 */
#include "Dialog/GetOffsetDialog.h"
#include <QorCore/QorValidator.h>

#include "ui_GetOffset.h"

#include <QorCore/QorLocale.h>
#include <QorGeo/GeoConstants.h>

#include <algorithm>
#include <cmath>

namespace QorSystem {

class GetOffsetDialog::GetOffset : public Ui_GetOffset
{
};

namespace {
const double kZeroLength = 1e-12;
const QorLocale::Options kFormat(QorLocale::WithSymbol);

double lengthOf(QLineEdit const* edit)
{
    return QorLocale().parseLength(edit->text()).value;
}

double angleOf(QLineEdit const* edit)
{
    return QorLocale().parseAngle(edit->text()).value;
}

// The field's validator is replaced; one made for an earlier accept is dropped.
void replaceValidator(QLineEdit* edit, QValidator* validator, QValidator const* shared)
{
    // The old validator is read before setValidator overwrites it. The shared one still serves the
    // length and distance fields, so deleting it would take away their checks too.
    QValidator const* previous = edit->validator();
    edit->setValidator(validator);
    if (previous && previous != shared)
        delete previous;
}
} // namespace

GetOffsetDialog::GetOffsetDialog(QString const& title, GeoPoint2D const& offset, QWidget* parent)
    : QorDialog(parent), m_angleMode(true), m_form(new GetOffset)
{
    m_form->setupUi(this);
    setWindowTitle(title);

    QorLocale locale;
    LengthValidator* lengths = new LengthValidator(this);
    m_form->editLength->setText(locale.formatLength(offset.module(), kFormat));
    m_form->editLength->setValidator(lengths);
    for (QLineEdit* edit : {m_form->editOpening, m_form->editDistanceX, m_form->editDistanceY}) {
        edit->setText(locale.formatLength(0.0, kFormat));
        edit->setValidator(lengths);
    }
    m_form->editAngle->setText(locale.formatAngle(offset.angle(), kFormat));
    m_form->editAngle->setValidator(new AngleValidator(this));

    m_form->editLength->setFocus(Qt::OtherFocusReason);
    m_form->editLength->selectAll();

    // setText does not emit textEdited, so the values filled in above do not switch the mode.
    connect(m_form->editLength, &QLineEdit::textEdited, this, &GetOffsetDialog::on_checkLength_clicked);
    connect(m_form->editAngle, &QLineEdit::textEdited, this, &GetOffsetDialog::on_checkAngle_clicked);
    connect(m_form->editOpening, &QLineEdit::textEdited, this, &GetOffsetDialog::on_checkOpening_clicked);
    connect(m_form->editDistanceX, &QLineEdit::textEdited, this, &GetOffsetDialog::on_checkDistance_clicked);
    connect(m_form->editDistanceY, &QLineEdit::textEdited, this, &GetOffsetDialog::on_checkDistance_clicked);
}

GetOffsetDialog::~GetOffsetDialog() {}

GeoPoint2D GetOffsetDialog::inputOffset() const
{
    GeoPoint2D offset;
    if (!m_form->checkLength->isChecked()) {
        offset = GeoPoint2D(lengthOf(m_form->editDistanceX), lengthOf(m_form->editDistanceY));
    } else if (m_form->checkAngle->isChecked()) {
        double length = lengthOf(m_form->editLength);
        offset = GeoPoint2D(length, 0.0).rotated(angleOf(m_form->editAngle), GeoPoint2D::origin());
    } else {
        double length = lengthOf(m_form->editLength);
        double opening = lengthOf(m_form->editOpening);
        // Law of cosines for the chord; the tolerance of the opening's bound may push the
        // argument just past -1, and a zero length gives no angle at all (NaN, handled below).
        double cosine = 1.0 - opening * opening * 0.5 / length / length;
        // Length 10 and opening 10 give a cosine of 0.5, so the angle is 60 degrees and the offset
        // about (5, 8.66).
        double radians = std::acos(std::max(-1.0, std::min(1.0, cosine)));
        if (opening < 0.0)
            radians = -radians;
        // Negating the angle here makes a negative length mirror the result in the Y axis: length
        // -10 and opening 10 give about (-5, 8.66).
        if (length < 0.0)
            radians = -radians;
        offset = GeoPoint2D(length * std::cos(radians), length * std::sin(radians));
    }
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return GeoPoint2D();
    return offset;
}

void GetOffsetDialog::accept()
{
    double length = lengthOf(m_form->editLength);
    LengthValidator* openings = nullptr;
    if (m_form->checkLength->isChecked() && std::fabs(length) > kZeroLength) {
        // A chord of a circle cannot be longer than its diameter, so length 5 allows openings from
        // -10 to 10. The range is made again on each accept because the length may have changed
        // since the last one.
        double bound = 2.0 * std::fabs(length);
        openings = new LengthValidator(-bound, bound, this);
    } else {
        openings = new LengthValidator(this);
    }
    replaceValidator(m_form->editOpening, openings, m_form->editLength->validator());
    QorDialog::accept();
}

void GetOffsetDialog::setModeButtons(bool length, bool angle, bool opening, bool distance)
{
    // setChecked emits no clicked signal, so the slots that call this are not run again from here.
    m_form->checkLength->setChecked(length);
    m_form->checkAngle->setChecked(angle);
    m_form->checkOpening->setChecked(opening);
    m_form->checkDistance->setChecked(distance);
}

void GetOffsetDialog::on_checkLength_clicked()
{
    // Going back to the length after distances brings back the opening if that was the last
    // companion, else the angle.
    setModeButtons(true, m_angleMode, !m_angleMode, false);
}

void GetOffsetDialog::on_checkAngle_clicked()
{
    m_angleMode = true;
    setModeButtons(true, true, false, false);
}

void GetOffsetDialog::on_checkOpening_clicked()
{
    m_angleMode = false;
    setModeButtons(true, false, true, false);
}

void GetOffsetDialog::on_checkDistance_clicked()
{
    setModeButtons(false, false, false, true);
}

} // namespace QorSystem
