/*
 * Joins the frame set export to the specs writer: canExport looks for a set with specs, and
 * writeSet passes its arguments on unchanged to the writer base.
 */
#include "SpecsExportImpl.h"

#include <Shapebase/DocumentPat.h>
#include <Shapebase/Frames.h>

namespace QorSystem {

SpecsExportImpl::SpecsExportImpl() : FrameSetExportImpl("SpecsExportImpl") {}

SpecsExportImpl::~SpecsExportImpl() {}

bool SpecsExportImpl::canExport(DocumentPat const& document) const
{
    return anySetHas(document, &Frames::specs);
}

void SpecsExportImpl::writeSet(DocumentPat const& document, QIODevice* device, QString const& fileName,
                               QString const& setName)
{
    SpecsExporter::exportDocument(document, device, fileName, setName);
}

} // namespace QorSystem
