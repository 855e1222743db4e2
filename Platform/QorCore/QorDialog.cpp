/*
 * Runs dialogs that check their number fields before closing and remember their inputs between
 * uses. Accepting first validates, then stores the state in QSettings, then closes; a field out of
 * range stops this chain and keeps the dialog open. Stored values are keyed by dialog class and
 * widget object name, so saving and loading must agree on both. One process-wide hook can take the
 * place of the modal loop.
 */
#include <QorCore/QorApplication.h>
#include <QorCore/QorDialog.h>
#include <QorCore/QorValidatorBase.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>

namespace QorSystem {

namespace {
QorDialog::ExecHook& hookStore()
{
    // A function-local static is built on first use, so a hook can be set even during static
    // initialisation elsewhere.
    static QorDialog::ExecHook hook;
    return hook;
}

// Widgets of Qt's own making (a spin box's line edit) carry "qt_" names and are not inputs.
bool isNamedInput(QWidget const* widget)
{
    QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}
} // namespace

QorDialog::QorDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

QorDialog::~QorDialog() {}

QWidget* QorDialog::doValidateInputs(QString& message)
{
    // The focus chain is a ring, so the walk ends on coming back to the dialog. It follows the tab
    // order, which makes the field returned the first bad one the user would reach.
    for (QWidget* widget = nextInFocusChain(); widget && widget != this; widget = widget->nextInFocusChain()) {
        // isVisibleTo(this) asks whether the field would show along with the dialog, so the check
        // also works while the dialog itself is hidden.
        QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
        // What the user cannot see or change does not hold the dialog back.
        if (!edit || !edit->isEnabled() || !edit->isVisibleTo(this) || !isAncestorOf(edit))
            continue;
        // Fields with another kind of validator, or none, pass here because they offer no range to
        // report.
        QorValidatorBase const* validator = qobject_cast<QorValidatorBase const*>(edit->validator());
        if (!validator)
            continue;
        std::pair<bool, bool> check = validator->validAndInRange(edit->text());
        if (check.first && check.second)
            continue;
        std::pair<QString, QString> range = validator->valueRangeStr();
        message = tr("Please enter a value between %1 and %2.").arg(range.first, range.second);
        return edit;
    }
    return nullptr;
}

void QorDialog::accept()
{
    QString message;
    // On a bad field nothing is saved and the dialog stays open, with the text selected so that
    // typing replaces it.
    if (QWidget* invalid = doValidateInputs(message)) {
        invalid->setFocus(Qt::OtherFocusReason);
        if (QLineEdit* edit = qobject_cast<QLineEdit*>(invalid))
            edit->selectAll();
        QorApplication::instance()->displayWarning(message, QString(), this);
        return;
    }
    saveState();
    QDialog::accept();
}

void QorDialog::setExecHook(ExecHook const& hook)
{
    hookStore() = hook;
}

QorDialog::ExecHook const& QorDialog::execHook()
{
    return hookStore();
}

int QorDialog::exec()
{
    // The copy keeps the running hook alive even if it calls setExecHook itself.
    ExecHook hook = hookStore();
    if (!hook)
        return QDialog::exec();
    // Clears the result of an earlier run, so result() reads Rejected unless the hook accepts the
    // dialog.
    setResult(QDialog::Rejected);
    return hook(*this);
}

QString QorDialog::stateGroup() const
{
    // className() names the most derived class that has Q_OBJECT, so all instances of one dialog
    // class share a group.
    return QStringLiteral("dialogs/") + QString::fromLatin1(metaObject()->className());
}

void QorDialog::saveState()
{
    QSettings settings;
    settings.beginGroup(stateGroup());
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (!isNamedInput(widget))
            continue;
        QString name = widget->objectName();
        if (QLineEdit* edit = qobject_cast<QLineEdit*>(widget))
            settings.setValue(name, edit->text());
        else if (QAbstractButton* button = qobject_cast<QAbstractButton*>(widget)) {
            // A plain push button has no state worth keeping.
            if (button->isCheckable())
                settings.setValue(name, button->isChecked());
        } else if (QComboBox* combo = qobject_cast<QComboBox*>(widget))
            settings.setValue(name, combo->currentIndex());
        else if (QSpinBox* spin = qobject_cast<QSpinBox*>(widget))
            settings.setValue(name, spin->value());
        else if (QDoubleSpinBox* spin = qobject_cast<QDoubleSpinBox*>(widget))
            settings.setValue(name, spin->value());
    }
}

void QorDialog::loadPreviousState()
{
    QSettings settings;
    settings.beginGroup(stateGroup());
    for (QWidget* widget : findChildren<QWidget*>()) {
        // A widget without a stored value keeps what the dialog gave it, as on the first run.
        if (!isNamedInput(widget) || !settings.contains(widget->objectName()))
            continue;
        QVariant value = settings.value(widget->objectName());
        if (QLineEdit* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(value.toString());
        else if (QAbstractButton* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->isCheckable())
                button->setChecked(value.toBool());
        } else if (QComboBox* combo = qobject_cast<QComboBox*>(widget)) {
            int index = value.toInt();
            // The list may have shrunk since the save: index 5 is ignored for three entries, as is
            // the -1 stored when nothing was selected.
            if (index >= 0 && index < combo->count())
                combo->setCurrentIndex(index);
        } else if (QSpinBox* spin = qobject_cast<QSpinBox*>(widget))
            spin->setValue(value.toInt());
        else if (QDoubleSpinBox* spin = qobject_cast<QDoubleSpinBox*>(widget))
            spin->setValue(value.toDouble());
    }
}

} // namespace QorSystem
