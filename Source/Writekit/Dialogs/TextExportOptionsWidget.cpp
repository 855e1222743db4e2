/*
 * Translates between a TextExportOptions record and the form, where each separator is a set of
 * radio buttons with an edit for "Other". The constructor shows the stored record, and
 * setPrefOptions() stores what is shown. Checking and storing both read the form through
 * options(), so they judge the same record a caller gets. The record type must be registered
 * before QSettings reads or writes it, so both preference methods do that first.
 */
#include "TextExportOptionsWidget.h"

#include "ui_TextExportOptionsDialog.h"

#include <QorCore/QorApplication.h>

#include <QSettings>

namespace QorSystem {

class TextExportOptionsWidget::TextExportOptionsUi : public Ui_TextExportOptionsDialog
{
public:
    TextExportOptions options() const
    {
        TextExportOptions shown;
        shown.oneLinePerSize = checkOneLine->isChecked();
        // The edit counts only while Tab is not chosen, and it may be empty; checkSeparators()
        // catches that.
        shown.fieldSeparator = radioFiledTab->isChecked() ? TextExportOptions::tab() : editFiledOther->text();
        if (radioRepeatTab->isChecked())
            shown.repeatSeparator = TextExportOptions::tab();
        else if (radioRepeatOther->isChecked())
            shown.repeatSeparator = editRepeatOther->text();
        else
            shown.repeatSeparator = TextExportOptions::groupSeparator();
        return shown;
    }
};

TextExportOptionsWidget::TextExportOptionsWidget(QWidget*) : QWidget(nullptr), m_ui(new TextExportOptionsUi)
{
    m_ui->setupUi(this);
    TextExportOptions const stored = prefOptions();
    // A longer stored separator is cut to its first character as the edit shows it.
    m_ui->editFiledOther->setMaxLength(1);
    m_ui->editRepeatOther->setMaxLength(1);
    m_ui->checkOneLine->setChecked(stored.oneLinePerSize);
    if (stored.fieldSeparator == TextExportOptions::tab()) {
        m_ui->radioFiledTab->setChecked(true);
    } else {
        m_ui->radioFiledOther->setChecked(true);
        m_ui->editFiledOther->setText(stored.fieldSeparator);
    }
    // A separator that is neither the tab nor the group separator falls to "Other": a stored ";"
    // selects that button and fills the edit, so options() gives ";" back.
    if (stored.repeatSeparator == TextExportOptions::tab()) {
        m_ui->radioRepeatTab->setChecked(true);
    } else if (stored.repeatSeparator == TextExportOptions::groupSeparator()) {
        m_ui->radioRepeatFiled->setChecked(true);
    } else {
        m_ui->radioRepeatOther->setChecked(true);
        m_ui->editRepeatOther->setText(stored.repeatSeparator);
    }
}

TextExportOptionsWidget::~TextExportOptionsWidget() {}

QString TextExportOptionsWidget::settingsKey()
{
    return QStringLiteral("text_export_options");
}

TextExportOptions TextExportOptionsWidget::options()
{
    return m_ui->options();
}

bool TextExportOptionsWidget::checkSeparators()
{
    TextExportOptions const shown = options();
    if (!shown.fieldSeparator.isEmpty() && !shown.repeatSeparator.isEmpty())
        return true;
    QorApplication::instance()->displayError(
        tr("Cannot export with an empty separator. Please type the separator beside \"Other\"."));
    return false;
}

TextExportOptions TextExportOptionsWidget::prefOptions() const
{
    int const type = TextExportOptions::registerMetaType();
    QVariant stored = QSettings().value(settingsKey());
    if (stored.userType() == type)
        return stored.value<TextExportOptions>();
    // Built-in types have ids below QMetaType::User. A value of such a type, for example a string,
    // is converted in place if a conversion to the record exists. A missing key, another custom
    // type or a failed conversion ends in the default record.
    if (stored.isValid() && stored.userType() < QMetaType::User && stored.convert(type))
        return stored.value<TextExportOptions>();
    return TextExportOptions();
}

void TextExportOptionsWidget::setPrefOptions(TextExportOptions const&)
{
    // Leaves before the settings are touched, so the record stored earlier survives;
    // checkSeparators() has already told the user.
    if (!checkSeparators())
        return;
    TextExportOptions::registerMetaType();
    QSettings().setValue(settingsKey(), QVariant::fromValue(options()));
}

} // namespace QorSystem
