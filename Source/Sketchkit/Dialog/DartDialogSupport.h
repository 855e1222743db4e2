#pragma once

#include <QList>
#include <QSettings>
#include <QString>
#include <QVariant>

class QAbstractButton;
class QFrame;
class QLineEdit;
class QValidator;

namespace QorSystem {

// What the dart dialogs share: the punch and notch buttons over a preview picture, the
// length fields and the saved default.
namespace DartDialogSupport {

typedef QList<QAbstractButton*> Buttons;

// A punch hole button (circled cross when checked) or a notch button (notch mark).
void setUpPunchButton(QAbstractButton* button, bool notch);
// A button showing the symbol (a picture of the bundle) when checked.
void setUpPunchButton(QAbstractButton* button, QString const& symbol);
// The buttons with the outer two of each listed row of three exchanged: `rows` holds each
// row's first index.
Buttons swapRows(Buttons buttons, QList<int> const& rows);
// Checks each button exactly when its bit (same place in `bits`) is set in `value`.
void checkButtons(Buttons const& buttons, QList<int> const& bits, int value);
// `value` with the bits of `group` set or cleared from the buttons that carry them.
int readButtons(int value, Buttons const& buttons, QList<int> const& bits, int group);
// Shows buttons [first, first + count) or hides them.
void showButtons(Buttons const& buttons, int first, int count, bool visible);

// The preview frame's background picture.
void setPreview(QFrame* frame, QString const& picture);

// A length in a field, with the field's validator.
void showLength(QLineEdit* edit, double centimetres, QValidator* validator);
// The field's text parsed as a length (the value as parsed).
double lengthOf(QLineEdit const* edit);
// A length that counts as zero.
bool isNull(double length);

// The saved default under the key, when the settings hold a value of the info's type;
// else a default-constructed info.
template <typename Info>
Info savedDefault(char const* key)
{
    int const type = Info::registerMetaType();
    QVariant const value = QSettings().value(QLatin1String(key), QVariant::fromValue(Info()));
    return value.userType() == type ? value.value<Info>() : Info();
}

template <typename Info>
void saveDefault(char const* key, Info const& info)
{
    Info::registerMetaType();
    QSettings().setValue(QLatin1String(key), QVariant::fromValue(info));
}

} // namespace DartDialogSupport
} // namespace QorSystem
