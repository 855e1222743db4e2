/*
 * Reads an ellipse as full axes and an angle, together with where it is to go. inputRectSize
 * settles the fields in a fixed order: a missing width takes the height, half axes are doubled,
 * and a circumference replaces both. The piece box is cleared and disabled while internal segments
 * are chosen, and m_piecesChecked brings its state back.
 */
#include "Dialog/CreateEllipseDialog.h"

#include "ui_CreateEllipse.h"

#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <climits>
#include <cmath>

namespace QorSystem {

class CreateEllipseDialog::CreateEllipseUi : public Ui_CreateEllipse
{
};

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
// Lengths up to this size count as not given, which spares the tests below an exact comparison
// with zero.
const double kZero = 1e-12;
// Circumference to radius: the maker's correction factor over 2 pi.
const double kCircumferenceFactor = 0.998634914;
const double kTwoPi = 6.283185307179586;

double lengthOf(QLineEdit const* edit)
{
    return QorLocale().parseLength(edit->text()).value;
}
} // namespace

CreateEllipseDialog::CreateEllipseDialog(GeoSize2D const& size, QWidget* parent)
    : QorDialog(parent), m_form(new CreateEllipseUi), m_piecesChecked(false)
{
    m_form->setupUi(this);
    QorLocale locale;
    m_form->editHeight->setText(locale.formatLength(size.height(), kFormat));
    m_form->editWidth->setText(locale.formatLength(size.width(), kFormat));
    m_form->editCircumference->setText(locale.formatLength(0.0, kFormat));
    m_form->editAngle->setText(locale.formatAngle(0.0, kFormat));
    LengthValidator* lengths = new LengthValidator(0.0, INT_MAX, this);
    for (QLineEdit* edit : {m_form->editHeight, m_form->editWidth, m_form->editCircumference})
        edit->setValidator(lengths);
    m_form->editAngle->setValidator(new AngleValidator(this));
    m_form->editHeight->setFocus(Qt::OtherFocusReason);
    m_form->editHeight->selectAll();
    m_piecesChecked = m_form->checkPieces->isChecked();
}

CreateEllipseDialog::~CreateEllipseDialog() {}

GeoSize2D CreateEllipseDialog::inputRectSize() const
{
    double width = lengthOf(m_form->editWidth);
    double height = lengthOf(m_form->editHeight);
    // Filled in before the doubling, so the copied value is treated as a half axis too: height 3,
    // width 0 and half checked give 6 by 6. A zero height is not filled from the width.
    if (std::fabs(width) <= kZero)
        width = height;
    if (m_form->checkHalf->isChecked()) {
        width *= 2.0;
        height *= 2.0;
    }
    // A circumference, when given, makes a circle whatever the axes say.
    double radius = lengthOf(m_form->editCircumference) * kCircumferenceFactor / kTwoPi;
    // The diameter is already a full axis, so this comes after the doubling and the half box does
    // not affect it. A circumference of 100 gives about 31.79 for both axes.
    if (std::fabs(radius) > kZero)
        width = height = 2.0 * radius;
    return GeoSize2D(width, height);
}

double CreateEllipseDialog::inputAngle() const
{
    return QorLocale().parseAngle(m_form->editAngle->text()).value;
}

bool CreateEllipseDialog::asInternalSegments() const
{
    return m_form->checkInternal->isChecked();
}

bool CreateEllipseDialog::asPiece() const
{
    return m_form->checkPieces->isChecked();
}

void CreateEllipseDialog::on_checkInternal_clicked(bool checked)
{
    if (checked) {
        // Remembered before the box is cleared, so that the other branch can put the user's choice
        // back.
        m_piecesChecked = m_form->checkPieces->isChecked();
        m_form->checkPieces->setChecked(false);
    } else {
        m_form->checkPieces->setChecked(m_piecesChecked);
    }
    m_form->checkPieces->setEnabled(!checked);
}

} // namespace QorSystem
