#pragma once

#include "FrameExporter.h"

#include "Exporter/FrameSetExportImpl.h"

namespace QorSystem {

// The "Frame" exporter: the chosen frame sets as frame text; there is something to export when the document has a frame set.
class FrameExportImpl : public FrameSetExportImpl, public FrameExporter
{
public:
    FrameExportImpl();
    ~FrameExportImpl() override;

    bool canExport(DocumentPat const& document) const override;
    // The exporter's three-argument form and the writer's four-argument one.
    using FrameSetExportImpl::exportDocument;
    using FrameExporter::exportDocument;

protected:
    void writeSet(DocumentPat const& document, QIODevice* device, QString const& fileName,
                  QString const& setName) override;
};

} // namespace QorSystem
