#include <QorCore/DialogScript.h>
#include <QorCore/QorDialog.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

namespace QorSystem {

DialogScript* DialogScript::instance()
{
    static DialogScript script;
    return &script;
}

bool DialogScript::parse(QStringList const& words, Answer& answer)
{
    if (words.isEmpty())
        return false;
    answer.fields.clear();
    if (words[0] == QLatin1String("reject") && words.size() == 1) {
        answer.accept = false;
        return true;
    }
    if (words[0] != QLatin1String("accept"))
        return false;
    answer.accept = true;
    for (int i = 1; i < words.size(); ++i) {
        int equals = words[i].indexOf(QLatin1Char('='));
        if (equals <= 0)
            return false;
        answer.fields[words[i].left(equals)] = words[i].mid(equals + 1);
    }
    return true;
}

void DialogScript::install()
{
    QorDialog::setExecHook([this](QDialog& dialog) { return answer(dialog); });
}

void DialogScript::clear()
{
    m_answers.clear();
    m_titles.clear();
    m_unknownFields.clear();
}

namespace {
bool isTrue(QString const& value)
{
    return value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || value.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
}
} // namespace

void DialogScript::fill(QDialog& dialog, QMap<QString, QString> const& fields)
{
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field) {
        QWidget* widget = dialog.findChild<QWidget*>(field.key());
        if (QLineEdit* edit = qobject_cast<QLineEdit*>(widget)) {
            // As if typed: the edit's textEdited reaches the slots that choose a mode.
            edit->setFocus();
            edit->setText(field.value());
            Q_EMIT edit->textEdited(field.value());
            Q_EMIT edit->editingFinished();
        } else if (QAbstractButton* button = qobject_cast<QAbstractButton*>(widget)) {
            bool wanted = isTrue(field.value());
            if (button->isCheckable() && button->isChecked() != wanted)
                button->click();
            else if (!button->isCheckable() && wanted)
                button->click();
        } else if (QComboBox* box = qobject_cast<QComboBox*>(widget)) {
            int index = box->findText(field.value());
            bool isNumber = false;
            int number = field.value().toInt(&isNumber);
            box->setCurrentIndex(index >= 0 ? index : isNumber ? number : box->currentIndex());
            if (index < 0 && !isNumber && box->isEditable())
                box->setEditText(field.value());
        } else if (QSpinBox* spin = qobject_cast<QSpinBox*>(widget)) {
            spin->setValue(field.value().toInt());
        } else if (QDoubleSpinBox* spin = qobject_cast<QDoubleSpinBox*>(widget)) {
            spin->setValue(field.value().toDouble());
        } else {
            m_unknownFields << field.key();
        }
    }
}

int DialogScript::answer(QDialog& dialog)
{
    m_titles << dialog.windowTitle();
    if (m_answers.empty()) {
        dialog.reject();
        return dialog.result();
    }
    Answer next = m_answers.front();
    m_answers.pop_front();
    fill(dialog, next.fields);
    if (next.accept) {
        dialog.accept();
        // Validation kept it open: the script's values were refused.
        if (dialog.result() != QDialog::Accepted)
            dialog.reject();
    } else {
        dialog.reject();
    }
    return dialog.result();
}

} // namespace QorSystem
