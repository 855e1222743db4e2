#pragma once

#include <QorImpExp/ExporterFactory.h>

namespace QorSystem {

// The exporter factory of this library: nine formats by display name. Formats whose writer is
// not built yet are described but give an empty exporter.
class PatternExporterFactory : public ExporterFactory
{
    Q_OBJECT
public:
    PatternExporterFactory();
    ~PatternExporterFactory() override;

    std::vector<QString> supportedFormats() const override;
    bool describeFormat(QString const& name, FileFormat& format) const override;
    boost::shared_ptr<Exporter<Document>> createExporter(QString const& name) override;

    static PatternExporterFactory* instance();

    // The one instance, from library load to unload.
    static PatternExporterFactory self;
};

} // namespace QorSystem

// The entry point the host looks up by name; the answer is not to be deleted.
extern "C" Q_DECL_EXPORT QorSystem::ExporterFactory* patternplugin();
