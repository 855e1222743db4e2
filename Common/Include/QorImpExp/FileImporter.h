#pragma once

#include <QorImpExp/FileProcessor.h>
#include <QorImpExp/Importer.h>

#include <QString>

#include <boost/shared_ptr.hpp>

namespace QorSystem {
namespace Import {

// Imports a file through a processor: initProcessing (false stops), createFileContent once
// (false stops), then buildDocument.
class FileImporter : public Importer
{
public:
    explicit FileImporter(boost::shared_ptr<FileProcessor> processor);
    ~FileImporter() override;

    QWidget* optionsPanel() override;
    bool canImport(Document const* document) const override;
    bool importFile(QIODevice& device, QString const& fileName, Document* document) override;
    QString errorString() const override { return m_error; }

    boost::shared_ptr<FileProcessor> processor() const { return m_processor; }

private:
    boost::shared_ptr<FileProcessor> m_processor;
    QString m_error;
    bool m_used;
};

} // namespace Import
} // namespace QorSystem
