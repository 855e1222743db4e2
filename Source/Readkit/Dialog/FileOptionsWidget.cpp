/*
 * Edits a unit and a scale, either in options passed by the caller or in the panel's own when none
 * are passed. The widgets are filled from those options first and connected afterwards; from then
 * on a change, typed or made through the setters, runs writeBack, which copies both fields. The
 * getters read the widgets, not the options.
 */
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

FileOptionsWidget::FileOptionsWidget(bool showUnit) : FileOptionsWidget(showUnit, nullptr) {}

FileOptionsWidget::FileOptionsWidget(bool showUnit, ReaderOptions* edited)
    : m_ui(new ImportOptions), m_edited(edited ? edited : &m_own)
{
    m_ui->setupUi(this);
    std::map<int, QString> const units = {{Processor::Inch, tr("Inch")},
                                          {Processor::Centimeter, tr("Centimeter")},
                                          {Processor::Millimeter, tr("Millimeter")},
                                          {Processor::ThirtySecondInch, tr("1/32 Inch")}};
    // The map runs in key order, so the items stand by unit number, not in the order written
    // above.
    for (auto const& unit : units)
        m_ui->selectUnit->addItem(QIcon(), unit.second, unit.first);
    m_ui->selectUnit->setCurrentIndex(m_ui->selectUnit->findData(m_edited->unitNumber()));
    if (!showUnit) {
        m_ui->selectUnit->hide();
        m_ui->labelUnit->hide();
    }
    m_ui->editScale->setText(ReaderOptions::textOfScale(m_edited->scale()));
    m_ui->editScale->setValidator(new PercentageValidator(this));
    m_ui->label->hide();
    m_ui->selectEncoding->hide();
    // Connected last, so that filling the widgets writes nothing back: the first addItem alone
    // makes its unit current and would overwrite the stored one before it is read.
    connect(m_ui->selectUnit, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { writeBack(); });
    connect(m_ui->editScale, &QLineEdit::textChanged, this, [this] { writeBack(); });
}

void FileOptionsWidget::writeBack()
{
    QComboBox const* units = m_ui->selectUnit;
    // Without a current item toInt would give 0, which cannot be told from a unit numbered 0; -1
    // keeps "none" apart.
    m_edited->setUnitNumber(units->currentIndex() < 0 ? -1 : units->currentData(Qt::UserRole).toInt());
    m_edited->setScaleText(m_ui->editScale->text());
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
    return ReaderOptions::scaleOfText(m_ui->editScale->text());
}

void FileOptionsWidget::setScale(double s)
{
    QOR_CHECK_CONDITION(s > 0.0);
    m_ui->editScale->setText(ReaderOptions::textOfScale(s));
}

QByteArray FileOptionsWidget::textEncoding() const
{
    fillEncodings(m_ui->selectEncoding);
    return m_ui->selectEncoding->currentText().toLatin1();
}

} // namespace Import
} // namespace QorSystem
