/*
 * Helpers through which a dart dialog turns stored values into widget states and back. Lists of
 * buttons and of bits run in parallel, so position i in one belongs to position i in the other. A
 * mirrored dart is handled by reordering the buttons with swapRows() while the bits stay put.
 * Nothing is kept between calls.
 */
#include "Dialog/DartDialogSupport.h"

#include <QorCore/QorLocale.h>

#include <QAbstractButton>
#include <QFrame>
#include <QIcon>
#include <QLineEdit>

#include <cmath>

namespace QorSystem {

namespace {
const QorLocale::Options kFormat(QorLocale::WithSymbol);
const double kNull = 1e-12;
} // namespace

void DartDialogSupport::setUpPunchButton(QAbstractButton* button, bool notch)
{
    setUpPunchButton(button, notch ? QStringLiteral(":/images/punch_left_small.png")
                                   : QStringLiteral(":/images/punch_cross_small.png"));
}

void DartDialogSupport::setUpPunchButton(QAbstractButton* button, QString const& symbol)
{
    QIcon icon;
    // The Off state shows the placeholder and the On state the symbol, so checking the button
    // alone changes its picture.
    icon.addFile(QStringLiteral(":/images/punch_place_holder.png"), QSize(9, 9), QIcon::Normal, QIcon::Off);
    icon.addFile(symbol, QSize(9, 9), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
}

DartDialogSupport::Buttons DartDialogSupport::swapRows(Buttons buttons, QList<int> const& rows)
{
    // A row starting at 1 exchanges indices 1 and 3 and leaves 2. The list came by value, so the
    // caller's order is untouched.
    for (int first : rows)
        buttons.swapItemsAt(first, first + 2);
    return buttons;
}

void DartDialogSupport::checkButtons(Buttons const& buttons, QList<int> const& bits, int value)
{
    Q_ASSERT(buttons.size() == bits.size());
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked((value & bits[i]) != 0);
}

int DartDialogSupport::readButtons(int value, Buttons const& buttons, QList<int> const& bits, int group)
{
    for (int i = 0; i < buttons.size(); ++i) {
        // Bits outside the group keep their state: value 0x11 with group 0x70 and its buttons
        // unchecked gives 0x01.
        if (!(bits[i] & group))
            continue;
        value = buttons[i]->isChecked() ? (value | bits[i]) : (value & ~bits[i]);
    }
    return value;
}

void DartDialogSupport::showButtons(Buttons const& buttons, int first, int count, bool visible)
{
    for (int i = first; i < first + count; ++i)
        buttons[i]->setVisible(visible);
}

void DartDialogSupport::setPreview(QFrame* frame, QString const& picture)
{
    frame->setStyleSheet(QStringLiteral("QFrame { background: url(:/images/%1) center no-repeat; }").arg(picture));
}

void DartDialogSupport::showLength(QLineEdit* edit, double centimetres, QValidator* validator)
{
    edit->setText(QorLocale().formatLength(centimetres, kFormat));
    edit->setValidator(validator);
}

double DartDialogSupport::lengthOf(QLineEdit const* edit)
{
    // Only the parsed number is returned; whether parsing succeeded is not passed on.
    return QorLocale().parseLength(edit->text()).value;
}

bool DartDialogSupport::isNull(double length)
{
    return std::fabs(length) <= kNull;
}

} // namespace QorSystem
