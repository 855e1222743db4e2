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

class DXFOptionsWidget::ImportOptions : public Ui_AAMAImportOptions
{
};

DXFOptionsWidget::DXFOptionsWidget() : DXFOptionsWidget(nullptr) {}

DXFOptionsWidget::DXFOptionsWidget(ReaderOptions* edited) : m_form(new ImportOptions), m_edited(edited ? edited : &m_own)
{
    m_form->setupUi(this);
    m_form->selectUnit->addItem(tr("Inch"), int(Processor::Inch));
    m_form->selectUnit->addItem(tr("Centimeter"), int(Processor::Centimeter));
    m_form->selectUnit->addItem(tr("Millimeter"), int(Processor::Millimeter));
    m_form->selectUnit->addItem(tr("1/32 Inch"), int(Processor::ThirtySecondInch));
    m_form->selectUnit->setCurrentIndex(0);
    m_form->editScale->setText(ReaderOptions::textOfScale(1.0));
    m_form->editScale->setValidator(new PercentageValidator(this));
    m_form->checkOpenMiror->hide();
    m_form->groupBox->hide();
    m_form->label->hide();
    m_form->selectEncoding->hide();
    showOptions(*m_edited);
    connect(m_form->selectUnit, QOverload<int>::of(&QComboBox::activated), this, [this] { setUnitChosen(true); });
    connect(m_form->selectUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { writeBack(); });
    connect(m_form->editScale, &QLineEdit::textChanged, this, [this] { writeBack(); });
    connect(m_form->checkSewing, &QCheckBox::toggled, this, [this] { writeBack(); });
    connect(m_form->checkTempletePoint, &QCheckBox::toggled, this, [this] { writeBack(); });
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
    return ReaderOptions::scaleOfText(m_form->editScale->text());
}

double DXFOptionsWidget::factor() const
{
    return scale() * Processor::centimetresPer(unit());
}

void DXFOptionsWidget::setScale(double s)
{
    QOR_CHECK_CONDITION(s > 0.0);
    m_form->editScale->setText(ReaderOptions::textOfScale(s));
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

void DXFOptionsWidget::showOptions(ReaderOptions const& options)
{
    m_form->selectUnit->setCurrentIndex(m_form->selectUnit->findData(options.unitNumber()));
    if (scale() != options.scale())
        setScale(options.scale());
    setImportSewingLine(options.importSewingLine());
    setPoints(options.points());
}

void DXFOptionsWidget::writeBack()
{
    QComboBox const* units = m_form->selectUnit;
    m_edited->setUnitNumber(units->currentIndex() < 0 ? -1 : units->currentData().toInt());
    m_edited->setScaleText(m_form->editScale->text());
    m_edited->setImportSewingLine(importSewingLine());
    m_edited->setPoints(points());
}

QStringList DXFOptionsWidget::optionList(int count) const
{
    return m_edited->optionList(count);
}

bool DXFOptionsWidget::restoreOptionList(QStringList const& items, int count)
{
    ReaderOptions restored = *m_edited;
    if (!restored.restoreOptionList(items, count))
        return false;
    showOptions(restored);
    return true;
}

void DXFOptionsWidget::saveOptions(QString const& key, int count) const
{
    m_edited->saveOptions(key, count);
}

bool DXFOptionsWidget::restoreOptions(QString const& key, int count)
{
    return restoreOptionList(QSettings().value(key).toStringList(), count);
}

} // namespace Import
} // namespace QorSystem
