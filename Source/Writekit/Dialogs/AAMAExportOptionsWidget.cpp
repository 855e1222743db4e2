/*
 * Shows the DXF export options of one mode in a form and keeps them in QSettings between uses.
 * Stored options are loaded on construction and spread over the widgets; on destruction the
 * widgets are read back and stored, so the form itself holds the current state in between. Slots
 * keep the choices consistent, both while stored options are being shown and while the user
 * clicks. The scale is checked separately, with an error message when it cannot be used for an
 * export.
 */
#include "AAMAExportOptionsWidget.h"

#include "ui_AAMAExportOptions.h"

#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>

namespace QorSystem {

// Keeps the mode beside the form's widgets, since both loading and storing derive the settings key
// from it.
class AAMAExportOptionsWidget::AAMAExportOptionsUi : public Ui_AAMAExportOptions
{
public:
    QString mode;
};

namespace {
const int kUnitCount = 4;
const double kCurveLimitMinimum = 0.0;
const double kCurveLimitMaximum = 1.0; // centimetres

// An empty path, a plain file, or a folder lacking read or write permission all count as
// inaccessible.
bool isAccessibleFolder(QString const& folder)
{
    if (folder.isEmpty())
        return false;
    QFileInfo const info(folder);
    return info.exists() && info.isDir() && info.isReadable() && info.isWritable();
}
} // namespace

AAMAExportOptionsWidget::AAMAExportOptionsWidget(QString const& mode, QWidget* parent)
    : QWidget(parent), m_ui(new AAMAExportOptionsUi)
{
    m_ui->setupUi(this);
    m_ui->mode = mode;
    // The widget is passed as parent and so deletes the validator; a line edit does not take
    // ownership of one.
    LengthValidator* curveLimit = new LengthValidator(kCurveLimitMinimum, kCurveLimitMaximum, this);
    curveLimit->setAllowEmpty(false);
    m_ui->editSimplifyCurveLimit->setValidator(curveLimit);
    // Must come last: prefOptions() needs the mode set above, and the slots that run here need the
    // widgets made by setupUi().
    showOptions(prefOptions());
}

// Stores whatever the form shows, with no separate accept step. The child widgets can still be
// read here because the QWidget base destructor deletes them only after this body has run.
AAMAExportOptionsWidget::~AAMAExportOptionsWidget()
{
    setPrefOptions(options());
}

// Each change of a check state runs the enabling slots, in the order the states are set.
void AAMAExportOptionsWidget::showOptions(DXFOptions const& shown)
{
    QorLocale const locale;
    // Stored units 0 to 3 are shown as they are; anything else, such as -1 or 4, falls back to the
    // first entry.
    m_ui->selectUnit->setCurrentIndex(shown.unit >= 0 && shown.unit < kUnitCount ? shown.unit : 0);
    m_ui->editScale->setText(locale.formatPercentage(shown.scale, QorLocale::WithSymbol));

    m_ui->checkGrading->setChecked(shown.has(DXFOptions::Grading));
    if (shown.has(DXFOptions::GradeRuleTable))
        m_ui->checkRuleTable->setChecked(true);
    else
        m_ui->checkNest->setChecked(true);
    m_ui->checkSizeNumbers->setChecked(shown.has(DXFOptions::SizeNumbers));
    m_ui->checkSpecials->setChecked(shown.has(DXFOptions::Specials));
    m_ui->checkPatternNo->setChecked(shown.has(DXFOptions::PatternNumberWithPieceName));
    m_ui->checkSimplifyCurve->setChecked(shown.has(DXFOptions::ReduceCurvePoints));
    m_ui->editSimplifyCurveLimit->setText(locale.formatLength(shown.curveLimit, QorLocale::WithSymbol));

    m_ui->checkSewing->setChecked(shown.has(DXFOptions::SewingLines));
    m_ui->checkSimpleNotch->setChecked(shown.has(DXFOptions::UserNotchToSimple));
    m_ui->checkDosFormat->setChecked(shown.has(DXFOptions::DosNames));
    // Set after the rule table and DOS boxes so that its slot has the last word: if DosNames and
    // OnePiecePerFile are both stored, the DOS box is checked above and cleared again here.
    m_ui->checkOnePiecePerFile->setChecked(shown.has(DXFOptions::OnePiecePerFile));
    m_ui->checkFNPatternNo->setChecked(shown.has(DXFOptions::NameByPatternNumber));
    m_ui->checkFNPieceName->setChecked(shown.has(DXFOptions::NameByPieceName));
    m_ui->checkFNSequential->setChecked(shown.has(DXFOptions::NameBySequence));

    m_ui->labelFNFolder->setText(shown.folder);
    // setChecked() does not emit clicked, so the folder test of on_checkFNAutoSave_clicked() is
    // not run and is made here. If the stored folder has become inaccessible, auto-save starts
    // off.
    m_ui->checkFNAutoSave->setChecked(shown.has(DXFOptions::AutoSave) && isAccessibleFolder(shown.folder));
}

DXFOptions AAMAExportOptionsWidget::options() const
{
    DXFOptions shown;
    QorLocale const locale;
    shown.unit = m_ui->selectUnit->currentIndex();
    // Takes only the parsed value; whether the text is acceptable is decided by checkScale().
    shown.scale = locale.parsePercentage(m_ui->editScale->text()).value;
    shown.setFlag(DXFOptions::Grading, m_ui->checkGrading->isChecked());
    // The nest choice has no flag of its own: it is shown when GradeRuleTable is absent.
    shown.setFlag(DXFOptions::GradeRuleTable, m_ui->checkRuleTable->isChecked());
    shown.setFlag(DXFOptions::SizeNumbers, m_ui->checkSizeNumbers->isChecked());
    shown.setFlag(DXFOptions::Specials, m_ui->checkSpecials->isChecked());
    shown.setFlag(DXFOptions::PatternNumberWithPieceName, m_ui->checkPatternNo->isChecked());
    shown.setFlag(DXFOptions::ReduceCurvePoints, m_ui->checkSimplifyCurve->isChecked());
    shown.curveLimit = locale.parseLength(m_ui->editSimplifyCurveLimit->text()).value;
    shown.setFlag(DXFOptions::SewingLines, m_ui->checkSewing->isChecked());
    shown.setFlag(DXFOptions::UserNotchToSimple, m_ui->checkSimpleNotch->isChecked());
    shown.setFlag(DXFOptions::DosNames, m_ui->checkDosFormat->isChecked());
    shown.setFlag(DXFOptions::OnePiecePerFile, m_ui->checkOnePiecePerFile->isChecked());
    shown.setFlag(DXFOptions::NameByPatternNumber, m_ui->checkFNPatternNo->isChecked());
    shown.setFlag(DXFOptions::NameByPieceName, m_ui->checkFNPieceName->isChecked());
    shown.setFlag(DXFOptions::NameBySequence, m_ui->checkFNSequential->isChecked());
    shown.setFlag(DXFOptions::AutoSave, m_ui->checkFNAutoSave->isChecked());
    shown.folder = m_ui->labelFNFolder->text();
    return shown;
}

// Case is ignored, so "AAMA" and "aama" share one key; every other mode uses the ASTM key.
QString AAMAExportOptionsWidget::settingsKey(QString const& mode)
{
    return mode.compare(QLatin1String("aama"), Qt::CaseInsensitive) == 0 ? QStringLiteral("aama_export_options")
                                                                          : QStringLiteral("astm_export_options");
}

DXFOptions AAMAExportOptionsWidget::prefOptions() const
{
    // Registration comes before the read because QSettings can rebuild a value of a custom type
    // only once Qt knows that type.
    int const type = DXFOptions::registerMetaType();
    QVariant stored = QSettings().value(settingsKey(m_ui->mode));
    if (stored.userType() == type)
        return stored.value<DXFOptions>();
    // A value of a built-in type is converted in place if Qt can do so. A missing key, a different
    // custom type or a failed conversion ends in default options.
    if (stored.isValid() && stored.userType() < QMetaType::User && stored.convert(type))
        return stored.value<DXFOptions>();
    return DXFOptions();
}

void AAMAExportOptionsWidget::setPrefOptions(DXFOptions const& options)
{
    DXFOptions::registerMetaType();
    QSettings().setValue(settingsKey(m_ui->mode), QVariant::fromValue(options));
}

// Tests the text as typed, so unreadable input is refused as well as zero, negative and non-finite
// percentages. The message quotes the user's own text.
bool AAMAExportOptionsWidget::checkScale() const
{
    QorLocale::ParseResult const parsed = QorLocale().parsePercentage(m_ui->editScale->text());
    if (parsed.ok && parsed.acceptable && std::isfinite(parsed.value) && parsed.value > 0.0)
        return true;
    reportInvalidScale(m_ui->editScale->text().trimmed());
    return false;
}

// For options already gathered: there is no typed text to quote, so the number is formatted for
// the message.
bool AAMAExportOptionsWidget::checkScale(DXFOptions const& options)
{
    if (options.hasValidScale())
        return true;
    reportInvalidScale(QorLocale().formatPercentage(options.scale, QorLocale::WithSymbol));
    return false;
}

void AAMAExportOptionsWidget::reportInvalidScale(QString const& shown)
{
    QorApplication::instance()->displayError(
        tr("Cannot export with the scale \"%1\". Please enter a percentage greater than 0.").arg(shown));
}

// Disabling a box leaves its check state alone, so options() still reports, for example, Specials
// while grading is off. The rule table also depends on the one-piece-per-file box, whose slot
// applies the same condition.
void AAMAExportOptionsWidget::on_checkGrading_toggled(bool checked)
{
    m_ui->checkRuleTable->setEnabled(checked && !m_ui->checkOnePiecePerFile->isChecked());
    m_ui->checkNest->setEnabled(checked);
    m_ui->checkSizeNumbers->setEnabled(checked);
    m_ui->checkSpecials->setEnabled(checked);
}

// One file per piece has no rule table file and no DOS names.
void AAMAExportOptionsWidget::on_checkOnePiecePerFile_toggled(bool checked)
{
    if (checked) {
        // Moves the choice to the nest before the rule table is disabled. Neither this nor the DOS
        // box is restored when the option is switched off again.
        if (m_ui->checkRuleTable->isChecked())
            m_ui->checkNest->setChecked(true);
        m_ui->checkDosFormat->setChecked(false);
        m_ui->checkRuleTable->setEnabled(false);
    } else {
        m_ui->checkRuleTable->setEnabled(m_ui->checkGrading->isChecked());
    }
    m_ui->checkDosFormat->setEnabled(!checked);
    m_ui->checkFNPatternNo->setEnabled(checked);
    m_ui->checkFNPieceName->setEnabled(checked);
    m_ui->checkFNSequential->setEnabled(checked);
    m_ui->checkFNAutoSave->setEnabled(checked);
    m_ui->labelFNFolder->setEnabled(checked);
    m_ui->buttonFNBrowse->setEnabled(checked && m_ui->checkFNAutoSave->isChecked());
}

// Keeps at least one of size numbers and specials on, because with grading and neither of them the
// size text would be empty. Re-checking from code emits no clicked signal, so the slot does not
// run again.
void AAMAExportOptionsWidget::on_checkSizeNumbers_clicked(bool checked)
{
    if (!checked && !m_ui->checkSpecials->isChecked())
        m_ui->checkSizeNumbers->setChecked(true);
}

void AAMAExportOptionsWidget::on_checkSpecials_clicked(bool checked)
{
    if (!checked && !m_ui->checkSizeNumbers->isChecked())
        m_ui->checkSpecials->setChecked(true);
}

void AAMAExportOptionsWidget::on_checkFNPatternNo_clicked(bool checked)
{
    keepOneNamingBoxChecked(checked, m_ui->checkFNPatternNo);
}

void AAMAExportOptionsWidget::on_checkFNPieceName_clicked(bool checked)
{
    keepOneNamingBoxChecked(checked, m_ui->checkFNPieceName);
}

void AAMAExportOptionsWidget::on_checkFNSequential_clicked(bool checked)
{
    keepOneNamingBoxChecked(checked, m_ui->checkFNSequential);
}

// When clicked arrives the box already has its new state. With only the piece name box on,
// clicking it leaves none checked, so it is switched back on; with two on, one can be cleared.
void AAMAExportOptionsWidget::keepOneNamingBoxChecked(bool checked, QAbstractButton* clicked)
{
    bool const anyChecked = m_ui->checkFNPatternNo->isChecked() || m_ui->checkFNPieceName->isChecked() ||
                            m_ui->checkFNSequential->isChecked();
    if (!checked && !anyChecked)
        clicked->setChecked(true);
}

// Ticking auto-save without a usable folder asks for one at once. The tick stays only if an
// accessible folder is chosen; cancelling removes it silently, a bad folder after a message.
void AAMAExportOptionsWidget::on_checkFNAutoSave_clicked(bool checked)
{
    if (!checked || isAccessibleFolder(m_ui->labelFNFolder->text()))
        return;
    QString const folder = chooseFolder();
    if (isAccessibleFolder(folder)) {
        m_ui->labelFNFolder->setText(QDir::toNativeSeparators(folder));
        return;
    }
    if (!folder.isEmpty())
        reportInaccessibleFolder(folder);
    m_ui->checkFNAutoSave->setChecked(false);
}

// Cancelling or choosing an inaccessible folder keeps the folder shown before.
void AAMAExportOptionsWidget::on_buttonFNBrowse_clicked()
{
    QString const folder = chooseFolder();
    if (folder.isEmpty())
        return;
    if (isAccessibleFolder(folder))
        m_ui->labelFNFolder->setText(QDir::toNativeSeparators(folder));
    else
        reportInaccessibleFolder(folder);
}

// Starts from the folder now shown; callers treat an empty result as a cancelled dialog.
QString AAMAExportOptionsWidget::chooseFolder()
{
    return QorApplication::instance()->getExistingDirectory(QString(), m_ui->labelFNFolder->text(), this);
}

void AAMAExportOptionsWidget::reportInaccessibleFolder(QString const& folder)
{
    QorApplication::instance()->displayError(
        tr("The folder '%1' is not accessible.").arg(QDir::toNativeSeparators(folder)), QString(), this);
}

} // namespace QorSystem
