#pragma once

#include "SpecsExporter.h"

#include "Exporter/FrameSetExportImpl.h"

namespace QorSystem {

// The "Specs" exporter: the specs of the chosen frame sets; there is something to export when a set has a spec.
class SpecsExportImpl : public FrameSetExportImpl, public SpecsExporter
{
public:
    SpecsExportImpl();
    ~SpecsExportImpl() override;

    bool canExport(DocumentPat const& document) const override;
    // The exporter's three-argument form and the writer's four-argument one.
    using FrameSetExportImpl::exportDocument;
    using SpecsExporter::exportDocument;

protected:
    void writeSet(DocumentPat const& document, QIODevice* device, QString const& fileName,
                  QString const& setName) override;
};

} // namespace QorSystem
