#include "IllustratorExportImpl.h"

#include "Dialogs/IllustratorExportOptionsWidget.h"

#include <Shapebase/DocumentPat.h>

namespace QorSystem {

IllustratorExportImpl::IllustratorExportImpl() : m_panel(new IllustratorExportOptionsWidget) {}

IllustratorExportImpl::~IllustratorExportImpl() {}

bool IllustratorExportImpl::canExport(DocumentPat const& document) const
{
    if (document.stylePieces(255).isEmpty())
        return false;
    if (document.stylePieces(1).isEmpty())
        m_panel->setPieceOnly(true);
    if (!document.stylePieces(2).isEmpty())
        return true;
    m_panel->setPieceOnly(false);
    return true;
}

QWidget* IllustratorExportImpl::optionsPanel()
{
    return m_panel.get();
}

bool IllustratorExportImpl::prepare(DocumentPat const&)
{
    return m_panel->checkFactor();
}

void IllustratorExportImpl::exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName)
{
    IllustratorExporter::setScale(m_panel->factor());
    IllustratorExporter::exportDocument(document, device, fileName, m_panel->options());
}

} // namespace QorSystem
