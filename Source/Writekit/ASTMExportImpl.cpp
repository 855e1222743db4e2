/*
 * Offers the DXF-ASTM writer to the host as an exporter with its own options panel. The host's
 * questions are answered from the document's pieces and the panel, while the actual output runs
 * through DXFExportRoads and a callback into the inherited DXFASTMExporter. That writer records
 * changed piece names in flags of this same object, from which the final warnings are chosen.
 */
#include "ASTMExportImpl.h"
#include "DXFExportRoads.h"

#include "Dialogs/AAMAExportOptionsWidget.h"

#include <Shapebase/DocumentPat.h>

namespace QorSystem {

namespace {
const int kExportedPieces = 2;

// The first string must stay equal to the context in the QT_TRANSLATE_NOOP lines, under which the
// texts are extracted.
DXFExportRoads::Dialect const kDialect = {
    "ASTMExportImpl",
    QT_TRANSLATE_NOOP("ASTMExportImpl", "Some piece names have had numbers appended because the DXF-ASTM standard "
                                        "does not permit pieces with identical names."),
    QT_TRANSLATE_NOOP("ASTMExportImpl",
                      "Some piece names have been created because the DXF-ASTM standard does not permit unnamed pieces."),
    true,
    false,
};
} // namespace

ASTMExportImpl::ASTMExportImpl() : m_panel(new AAMAExportOptionsWidget(QStringLiteral("astm"))) {}

ASTMExportImpl::~ASTMExportImpl() {}

bool ASTMExportImpl::canExport(DocumentPat const& document) const
{
    return !document.stylePieces(kExportedPieces).isEmpty();
}

QWidget* ASTMExportImpl::optionsPanel()
{
    return m_panel.get();
}

bool ASTMExportImpl::prompt()
{
    return m_panel->options().has(DXFOptions::OnePiecePerFile);
}

bool ASTMExportImpl::prepare(DocumentPat const& document)
{
    // The scale check comes first; when it fails, neither the options nor the size names are
    // examined.
    if (!m_panel->checkScale())
        return false;
    DXFOptions const options = m_panel->options();
    return DXFExportRoads(kDialect, DXFExportRoads::Writer())
        .prepare(document, options, specialTextsAreValid(document, options));
}

void ASTMExportImpl::exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName)
{
    // The flags belong to this object and outlive one export, so each run starts by clearing them.
    reset();
    DXFOptions const options = m_panel->options();
    // The callback captures this object, which is how the flags set while writing reach the warn()
    // call below.
    DXFExportRoads roads(kDialect, [this](DocumentPat const& d, QIODevice* out, QString const& name,
                                          DXFOptions const& o, QString const& ruleFile) {
        DXFASTMExporter::exportDocument(d, out, name, o, ruleFile);
    });
    if (roads.run(document, device, fileName, options))
        roads.warn(namesNumbered, namesCreated);
}

} // namespace QorSystem
