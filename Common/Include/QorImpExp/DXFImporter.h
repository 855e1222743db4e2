#pragma once

#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/Importer.h>

#include <QString>

#include <boost/shared_ptr.hpp>

namespace QorSystem {
namespace Import {

// Imports a DXF file through a processor: initProcessing (false stops), then the reader's
// callbacks in file order, then buildDocument once. A file that cannot be read stops the
// import before buildDocument, with a warning that says what and where.
class DXFImporter : public Importer
{
public:
    explicit DXFImporter(boost::shared_ptr<AbstractDXFProcessor> processor);
    ~DXFImporter() override;

    QWidget* optionsPanel() override;
    bool canImport(Document const* document) const override;
    bool importFile(QIODevice& device, QString const& fileName, Document* document) override;
    QString errorString() const override { return m_error; }

    boost::shared_ptr<AbstractDXFProcessor> processor() const { return m_processor; }

private:
    boost::shared_ptr<AbstractDXFProcessor> m_processor;
    QString m_error;
    bool m_used;
};

} // namespace Import
} // namespace QorSystem
