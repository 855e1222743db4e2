/*
 * Loads the option bits and the scale from two QSettings entries into the form when constructed,
 * and writes both back together in setPrefOptions(). In between, the form's controls are the only
 * state: options() and factor() read them afresh on every call. The scale is a fraction in code
 * and in the settings but a percentage text in the edit, so it passes through QorLocale in both
 * directions. factor() drops the parser's verdict, which is why checkFactor() parses the same text
 * again and judges it.
 */
#include "IllustratorExportOptionsWidget.h"

#include "Exporter/Illustrator/IllustratorExporter.h"
#include "ui_IllustratorExportOptions.h"

#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QSettings>

#include <cmath>

namespace QorSystem {

class IllustratorExportOptionsWidget::IllustratorExportOptionsUi : public Ui_IllustratorExportOptions
{
};

namespace {
// The scale's range, as fractions.
double const kMinimumFactor = 0.1;
double const kMaximumFactor = 1.0;
} // namespace

IllustratorExportOptionsWidget::IllustratorExportOptionsWidget(QWidget* parent)
    : QWidget(parent), m_ui(new IllustratorExportOptionsUi)
{
    m_ui->setupUi(this);
    int const stored = prefOptions();
    // Pieces is the starting choice, so stored bits of 0, as when nothing is stored, leave it
    // chosen. setChecked() emits toggled only on a change, so the slot is called directly in case
    // the form already starts with Pieces checked.
    m_ui->radioPiece->setChecked(true);
    on_radioPiece_toggled(true);
    if (stored & IllustratorExporter::Plan)
        m_ui->radioPlan->setChecked(true);
    m_ui->checkPieceInfo->setChecked(stored & IllustratorExporter::PieceInfo);
    m_ui->checkGrainLine->setChecked(stored & IllustratorExporter::GrainLine);
    m_ui->checkSewingLines->setChecked(stored & IllustratorExporter::SewingLines);
    m_ui->checkGrading->setChecked(stored & IllustratorExporter::GradingNest);
    m_ui->checkTemplate->setChecked(stored & IllustratorExporter::Template);
    m_ui->lineEditFactor->setText(QorLocale().formatPercentage(prefFactor(), QorLocale::WithSymbol));
    // A validator limits typing but not setText(), so a stored scale outside the range is still
    // shown and is left for checkFactor() to refuse. The edit is the validator's parent and
    // deletes it.
    PercentageValidator* validator = new PercentageValidator(kMinimumFactor, kMaximumFactor, m_ui->lineEditFactor);
    validator->setAllowEmpty(false);
    m_ui->lineEditFactor->setValidator(validator);
}

IllustratorExportOptionsWidget::~IllustratorExportOptionsWidget() {}

QString IllustratorExportOptionsWidget::optionsKey()
{
    return QStringLiteral("Illustrator_export_options");
}

QString IllustratorExportOptionsWidget::factorKey()
{
    return QStringLiteral("Illustrator_export_factor");
}

int IllustratorExportOptionsWidget::options() const
{
    int bits = 0;
    if (m_ui->radioPlan->isChecked()) {
        bits = IllustratorExporter::Plan;
    } else {
        // The piece details count only with Pieces. Boxes ticked before a switch to Plan may stay
        // ticked but add no bits, so storing while Plan is chosen forgets them.
        bits = IllustratorExporter::Pieces;
        if (m_ui->checkPieceInfo->isChecked())
            bits |= IllustratorExporter::PieceInfo;
        if (m_ui->checkGrainLine->isChecked())
            bits |= IllustratorExporter::GrainLine;
        if (m_ui->checkSewingLines->isChecked())
            bits |= IllustratorExporter::SewingLines;
    }
    if (m_ui->checkGrading->isChecked())
        bits |= IllustratorExporter::GradingNest;
    if (m_ui->checkTemplate->isChecked())
        bits |= IllustratorExporter::Template;
    return bits;
}

double IllustratorExportOptionsWidget::factor() const
{
    return QorLocale().parsePercentage(m_ui->lineEditFactor->text()).value;
}

bool IllustratorExportOptionsWidget::checkFactor() const
{
    QString const shown = m_ui->lineEditFactor->text();
    QorLocale::ParseResult const parsed = QorLocale().parsePercentage(shown);
    // Text that is no positive finite percentage is refused here, before the range is looked at.
    // For example, "0 %" stops here, while "5 %" reads as 0.05, passes, and is refused below for
    // being under 0.1.
    if (!parsed.ok || !parsed.acceptable || !std::isfinite(parsed.value) || parsed.value <= 0.0) {
        QorApplication::instance()->displayError(
            tr("Cannot export with the scale \"%1\". Please enter a percentage greater than 0.").arg(shown.trimmed()));
        return false;
    }
    // Relies on the validator installed by the constructor; one not derived from QorValidatorBase
    // would make this pointer null.
    QorValidatorBase const* range = qobject_cast<QorValidatorBase const*>(m_ui->lineEditFactor->validator());
    if (range->validAndInRange(shown).second)
        return true;
    // All three texts go into one arg() call, so a typed "%2" is not mistaken for a placeholder.
    QorApplication::instance()->displayError(tr("Cannot export with the scale \"%1\". Please enter a value between %2 and %3.")
                                                 .arg(shown.trimmed(), range->valueRangeStr().first,
                                                      range->valueRangeStr().second));
    return false;
}

int IllustratorExportOptionsWidget::prefOptions() const
{
    return QSettings().value(optionsKey(), 0).toInt();
}

double IllustratorExportOptionsWidget::prefFactor() const
{
    return QSettings().value(factorKey(), 1.0).toDouble();
}

void IllustratorExportOptionsWidget::setPrefOptions(int)
{
    QSettings settings;
    settings.setValue(optionsKey(), options());
    settings.setValue(factorKey(), factor());
}

void IllustratorExportOptionsWidget::setPieceOnly(bool pieceOnly)
{
    m_ui->radioPlan->setEnabled(!pieceOnly);
    m_ui->radioPiece->setEnabled(pieceOnly);
    // Disabling a radio button does not uncheck it, so a choice that has just become unavailable
    // is moved to the other button.
    if (pieceOnly && m_ui->radioPlan->isChecked())
        m_ui->radioPiece->setChecked(true);
    if (!pieceOnly && m_ui->radioPiece->isChecked())
        m_ui->radioPlan->setChecked(true);
}

void IllustratorExportOptionsWidget::updateButtonState(int const&, bool planChosen)
{
    if (planChosen)
        m_ui->radioPlan->setChecked(true);
}

void IllustratorExportOptionsWidget::on_radioPiece_toggled(bool checked)
{
    m_ui->checkPieceInfo->setEnabled(checked);
    m_ui->checkGrainLine->setEnabled(checked);
    m_ui->checkSewingLines->setEnabled(checked);
}

} // namespace QorSystem
