#include "FileOptionsWidget.h"
#include "EncodingChoice.h"
#include "ui_FileImportOptions.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <QorCore/QorValidator.h>

#include <QIcon>

#include <cmath>
#include <map>

namespace QorSystem {
namespace Import {

class FileOptionsWidget::ImportOptions : public Ui_FileImportOptions
{
};

FileOptionsWidget::FileOptionsWidget(bool showUnit) : m_ui(new ImportOptions)
{
    m_ui->setupUi(this);
    std::map<int, QString> const units = {{Processor::Inch, tr("Inch")},
                                          {Processor::Centimeter, tr("Centimeter")},
                                          {Processor::Millimeter, tr("Millimeter")},
                                          {Processor::ThirtySecondInch, tr("1/32 Inch")}};
    for (auto const& unit : units)
        m_ui->selectUnit->addItem(QIcon(), unit.second, unit.first);
    m_ui->selectUnit->setCurrentIndex(0);
    if (!showUnit) {
        m_ui->selectUnit->hide();
        m_ui->labelUnit->hide();
    }
    m_ui->editScale->setText(QorLocale().formatPercentage(1.0, QorLocale::WithSymbol));
    m_ui->editScale->setValidator(new PercentageValidator(this));
    m_ui->label->hide();
    m_ui->selectEncoding->hide();
}

FileOptionsWidget::~FileOptionsWidget() {}

Processor::Unit FileOptionsWidget::unit() const
{
    return Processor::Unit(m_ui->selectUnit->currentData(Qt::UserRole).toInt());
}

void FileOptionsWidget::setUnit(Processor::Unit unit)
{
    m_ui->selectUnit->setCurrentIndex(m_ui->selectUnit->findData(int(unit), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

double FileOptionsWidget::scale() const
{
    QorLocale::ParseResult result = QorLocale().parsePercentage(m_ui->editScale->text());
    bool positive = result.ok && std::isfinite(result.value) && result.value > 0.0;
    return positive ? result.value : 1.0;
}

void FileOptionsWidget::setScale(double s)
{
    QOR_CHECK_CONDITION(s > 0.0);
    m_ui->editScale->setText(QorLocale().formatPercentage(s, QorLocale::WithSymbol));
}

QByteArray FileOptionsWidget::textEncoding() const
{
    fillEncodings(m_ui->selectEncoding);
    return m_ui->selectEncoding->currentText().toLatin1();
}

double FileOptionsWidget::storedScale(QVariant const& value)
{
    bool ok = false;
    double scale = value.toDouble(&ok);
    return ok && std::isfinite(scale) && scale > 1e-12 ? scale : 1.0;
}

} // namespace Import
} // namespace QorSystem
