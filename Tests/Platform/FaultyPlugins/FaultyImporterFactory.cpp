// A test plug-in: an import format whose importer adds a piece and then fails the way its
// options panel says (an assertion, a std::exception, anything else, or a refusal).
#include "FaultyFormat.h"

#include <QorCore/AssertionError.h>
#include <QorImpExp/ImporterFactory.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <QComboBox>
#include <QIODevice>
#include <QVBoxLayout>
#include <QWidget>

#include <stdexcept>

namespace QorSystem {
namespace {

const QString kFormat = QStringLiteral("Fault-Import");

class FaultyImporter : public Importer
{
public:
    FaultyImporter() : m_panel(new QWidget)
    {
        QComboBox* fault = new QComboBox(m_panel.get());
        fault->setObjectName(QStringLiteral("selectFault"));
        fault->addItems({QStringLiteral("none"), QStringLiteral("assertion"), QStringLiteral("std"),
                         QStringLiteral("other"), QStringLiteral("refuse")});
        m_fault = fault;
    }

    QWidget* optionsPanel() override { return m_panel.get(); }
    bool canImport(Document const*) const override { return m_fault->currentText() != QLatin1String("refuse"); }
    bool importFile(QIODevice& device, QString const& fileName, Document* document) override
    {
        DocumentPat* pattern = qobject_cast<DocumentPat*>(document);
        if (!pattern)
            return false;
        // Half an import: a name, a file and a piece in the document before the failure.
        pattern->setName(QStringLiteral("Half"));
        pattern->setFilePath(fileName + QStringLiteral(".half"));
        PiecePat::create(*pattern, QStringLiteral("Half"), true);
        QString const fault = m_fault->currentText();
        if (fault == QLatin1String("assertion"))
            QOR_CHECK(device.atEnd() && false);
        if (fault == QLatin1String("std"))
            throw std::runtime_error("the importer ran out of road");
        if (fault == QLatin1String("other"))
            throw 42;
        return true;
    }

private:
    std::unique_ptr<QWidget> m_panel;
    QComboBox* m_fault;
};

class FaultyImporterFactory : public ImporterFactory
{
public:
    std::vector<QString> supportedFormats() const override { return {kFormat}; }
    bool describeFormat(QString const& name, FileFormat& format) const override
    {
        return describeFaultyFormat(kFormat, 900, name, format);
    }
    boost::shared_ptr<Importer> createImporter(QString const& name) override
    {
        return name == kFormat ? boost::shared_ptr<Importer>(new FaultyImporter) : boost::shared_ptr<Importer>();
    }
};

} // namespace
} // namespace QorSystem

extern "C" QObject* patternplugin()
{
    static QorSystem::FaultyImporterFactory factory;
    return &factory;
}
