/*
 * Shows the DXF import options in a form and gives them out as a unit, a scale and a few switches.
 * The widgets hold these values themselves: getters read them afresh and setters write into them,
 * so no second copy has to be kept in step. Saving turns the values into a string list under a
 * settings key; restoring checks that list and passes it back through the setters.
 */
#include "DXFOptionsWidget.h"
#include "EncodingChoice.h"
#include "ui_AAMAImportOptions.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QSettings>

#include <cmath>

namespace QorSystem {
namespace Import {

namespace {

// A range test, so the unit numbers must stay contiguous from Inch to ThirtySecondInch; a unit
// numbered outside them would be skipped on restore.
bool isUnit(int unit)
{
    return unit >= Processor::Inch && unit <= Processor::ThirtySecondInch;
}

} // namespace

class DXFOptionsWidget::ImportOptions : public Ui_AAMAImportOptions
{
};

DXFOptionsWidget::DXFOptionsWidget() : m_form(new ImportOptions)
{
    m_form->setupUi(this);
    m_form->selectUnit->addItem(tr("Inch"), int(Processor::Inch));
    m_form->selectUnit->addItem(tr("Centimeter"), int(Processor::Centimeter));
    m_form->selectUnit->addItem(tr("Millimeter"), int(Processor::Millimeter));
    m_form->selectUnit->addItem(tr("1/32 Inch"), int(Processor::ThirtySecondInch));
    m_form->selectUnit->setCurrentIndex(0);
    // activated is emitted for a user's pick only, not for setCurrentIndex, so setUnit and the
    // restoring methods leave m_unitChosen alone; currentIndexChanged would count them as a
    // choice.
    connect(m_form->selectUnit, QOverload<int>::of(&QComboBox::activated), this, [this] { m_unitChosen = true; });
    m_form->editScale->setText(QorLocale().formatPercentage(1.0, QorLocale::WithSymbol));
    m_form->editScale->setValidator(new PercentageValidator(this));
    m_form->checkOpenMiror->hide();
    m_form->groupBox->hide();
    m_form->label->hide();
    m_form->selectEncoding->hide();
}

DXFOptionsWidget::~DXFOptionsWidget() {}

AbstractDXFProcessor::Unit DXFOptionsWidget::unit() const
{
    return AbstractDXFProcessor::Unit(m_form->selectUnit->currentData().toInt());
}

void DXFOptionsWidget::setUnit(AbstractDXFProcessor::Unit unit)
{
    m_form->selectUnit->setCurrentIndex(m_form->selectUnit->findData(int(unit)));
}

double DXFOptionsWidget::scale() const
{
    // The validator lets unfinished text stand in the field, hence the fallback: "50 %" gives 0.5,
    // while a zero gives 1.0.
    QorLocale::ParseResult result = QorLocale().parsePercentage(m_form->editScale->text());
    bool positive = result.ok && std::isfinite(result.value) && result.value > 0.0;
    return positive ? result.value : 1.0;
}

double DXFOptionsWidget::factor() const
{
    // At 50 % in millimetres this is 0.5 * 0.1 = 0.05.
    return scale() * Processor::centimetresPer(unit());
}

void DXFOptionsWidget::setScale(double s)
{
    QOR_CHECK_CONDITION(s > 0.0);
    m_form->editScale->setText(QorLocale().formatPercentage(s, QorLocale::WithSymbol));
}

bool DXFOptionsWidget::importSewingLine() const
{
    return m_form->checkSewing->isChecked();
}

void DXFOptionsWidget::setImportSewingLine(bool import)
{
    m_form->checkSewing->setChecked(import);
}

bool DXFOptionsWidget::points() const
{
    return m_form->checkTempletePoint->isChecked();
}

void DXFOptionsWidget::setPoints(bool view)
{
    m_form->checkTempletePoint->setChecked(view);
}

void DXFOptionsWidget::setSewingAndPointOption(bool visible)
{
    m_form->checkSewing->setVisible(visible);
    m_form->checkTempletePoint->setVisible(visible);
}

QByteArray DXFOptionsWidget::textEncoding() const
{
    // The combo box makes its first added item current, so the hidden choice yields the first
    // codec of the list.
    fillEncodings(m_form->selectEncoding);
    return m_form->selectEncoding->currentText().toLatin1();
}

AbstractDXFProcessor::SmoothAlgorithm DXFOptionsWidget::smoothAlgorithm() const
{
    return m_form->checkLowPrecision->isChecked() ? AbstractDXFProcessor::LowPrecision : AbstractDXFProcessor::BestFit;
}

void DXFOptionsWidget::showSmoothALgorithmOption()
{
    m_form->groupBox->show();
}

QStringList DXFOptionsWidget::optionList(int count) const
{
    QStringList items;
    items << QStringLiteral("%1").arg(int(unit())) << QStringLiteral("%1").arg(scale(), 0, 'g', -1)
          << QStringLiteral("%1").arg(importSewingLine() ? 1 : 0) << QStringLiteral("%1").arg(points() ? 1 : 0);
    return items.mid(0, count);
}

// A stored unit or scale that the panel cannot show is skipped: setScale requires a
// positive scale, and an unknown unit would leave no unit selected.
bool DXFOptionsWidget::restoreOptionList(QStringList const& items, int count)
{
    if (items.size() != count)
        return false;
    bool ok = false;
    int storedUnit = items.value(0).toInt(&ok, 10);
    if (ok && isUnit(storedUnit))
        setUnit(AbstractDXFProcessor::Unit(storedUnit));
    double storedScale = items.value(1).toDouble(&ok);
    if (ok && std::isfinite(storedScale) && storedScale > 0.0)
        setScale(storedScale);
    if (count > 2) {
        setImportSewingLine(items.value(2).toInt() > 0);
        setPoints(items.value(3).toInt() > 0);
    }
    return true;
}

void DXFOptionsWidget::saveOptions(QString const& key, int count) const
{
    QSettings().setValue(key, optionList(count));
}

bool DXFOptionsWidget::restoreOptions(QString const& key, int count)
{
    // A key that was never saved yields an empty list, whose size does not match count, so the
    // panel stays as it is and the result is false.
    return restoreOptionList(QSettings().value(key).toStringList(), count);
}

} // namespace Import
} // namespace QorSystem
