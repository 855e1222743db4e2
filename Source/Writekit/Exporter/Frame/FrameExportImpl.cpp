#include "FrameExportImpl.h"

#include <Shapebase/DocumentPat.h>

namespace QorSystem {

FrameExportImpl::FrameExportImpl() : FrameSetExportImpl("FrameExportImpl") {}

FrameExportImpl::~FrameExportImpl() {}

bool FrameExportImpl::canExport(DocumentPat const& document) const
{
    return !setNames(document).isEmpty();
}

void FrameExportImpl::writeSet(DocumentPat const& document, QIODevice* device, QString const& fileName,
                               QString const& setName)
{
    FrameExporter::exportDocument(document, device, fileName, setName);
}

} // namespace QorSystem
