// A test plug-in: an export format that writes a first line and then fails the way its
// options panel says (an assertion, a std::exception, anything else), or asks first.
#include "FaultyFormat.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorDialog.h>
#include <QorImpExp/ExporterFactory.h>

#include <QCheckBox>
#include <QComboBox>
#include <QIODevice>
#include <QSettings>
#include <QWidget>

#include <stdexcept>

namespace QorSystem {
namespace {

const QString kFormat = QStringLiteral("Fault-Export");
const QString kKey = QStringLiteral("fault_export_options");

// The panel stores its choice when it goes, as the DXF export panel does.
class FaultPanel : public QWidget
{
public:
    FaultPanel() : fault(new QComboBox(this))
    {
        fault->setObjectName(QStringLiteral("selectFault"));
        fault->addItems({QStringLiteral("none"), QStringLiteral("assertion"), QStringLiteral("std"), QStringLiteral("other"),
                        QStringLiteral("dialog")});
        fault->setCurrentText(QSettings().value(kKey, QStringLiteral("none")).toString());
    }
    ~FaultPanel() override { QSettings().setValue(kKey, fault->currentText()); }
    QComboBox* fault;
};

class FaultyExporter : public Exporter<Document>
{
public:
    FaultyExporter() : m_panel(new FaultPanel) {}
    QWidget* optionsPanel() override { return m_panel.get(); }
    // With "dialog", asks a question before writing; refused, nothing is written.
    bool prepare(Document const&) override
    {
        if (m_panel->fault->currentText() != QLatin1String("dialog"))
            return true;
        QorDialog question;
        question.setWindowTitle(QStringLiteral("Fault Check"));
        QCheckBox* sure = new QCheckBox(&question);
        sure->setObjectName(QStringLiteral("checkSure"));
        return question.exec() == QDialog::Accepted;
    }
    void exportDocument(Document const&, QIODevice* device, QString const&) override
    {
        device->write("first line\n");
        QString const fault = m_panel->fault->currentText();
        if (fault == QLatin1String("assertion"))
            QOR_CHECK(false);
        if (fault == QLatin1String("std"))
            throw std::runtime_error("the writer ran out of paper");
        if (fault == QLatin1String("other"))
            throw 42;
        device->write("last line\n");
    }

private:
    std::unique_ptr<FaultPanel> m_panel;
};

class FaultyExporterFactory : public ExporterFactory
{
public:
    std::vector<QString> supportedFormats() const override { return {kFormat}; }
    bool describeFormat(QString const& name, FileFormat& format) const override
    {
        return describeFaultyFormat(kFormat, 901, name, format);
    }
    boost::shared_ptr<Exporter<Document>> createExporter(QString const& name) override
    {
        return name == kFormat ? boost::shared_ptr<Exporter<Document>>(new FaultyExporter)
                               : boost::shared_ptr<Exporter<Document>>();
    }
};

} // namespace
} // namespace QorSystem

extern "C" QObject* patternplugin()
{
    static QorSystem::FaultyExporterFactory factory;
    return &factory;
}
