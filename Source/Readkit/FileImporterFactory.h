#pragma once

#include <QorImpExp/ImporterFactory.h>

namespace QorSystem {

// The importer factory of the library: nine formats, each made of a processor of this
// library under the host's DXF or file adapter.
class FileImporterFactory : public ImporterFactory
{
    Q_OBJECT
public:
    FileImporterFactory() {}
    ~FileImporterFactory() override {}

    std::vector<QString> supportedFormats() const override;
    bool describeFormat(QString const& name, FileFormat& format) const override;
    boost::shared_ptr<Importer> createImporter(QString const& name) override;
};

} // namespace QorSystem

// The library's entry point: its only factory, built at the first call; never delete it.
extern "C" Q_DECL_EXPORT QorSystem::ImporterFactory* patternplugin();
