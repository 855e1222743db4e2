/*
 * Joins the DXF-AAMA writer to the host's export steps and to the options panel. prepare() checks
 * the panel and the size names; exportDocument() lets DXFExportRoads drive the output, which calls
 * back into the inherited writer, and then warns according to the name flags. Options are fetched
 * from the panel at each step and not stored here.
 */
#include "AAMAExportImpl.h"
#include "DXFExportRoads.h"

#include "Dialogs/AAMAExportOptionsWidget.h"

#include <Shapebase/DocumentPat.h>

namespace QorSystem {

namespace {
const int kExportedPieces = 2;

// QT_TRANSLATE_NOOP only marks the texts for extraction; they stay untranslated here, and the
// first string equals their translation context.
DXFExportRoads::Dialect const kDialect = {
    "AAMAExportImpl",
    QT_TRANSLATE_NOOP("AAMAExportImpl", "Some piece names have had numbers appended because the DXF-AAMA standard "
                                        "does not permit pieces with identical names."),
    QT_TRANSLATE_NOOP("AAMAExportImpl",
                      "Some piece names have been created because the DXF-AAMA standard does not permit unnamed pieces."),
    false,
    true,
};
} // namespace

AAMAExportImpl::AAMAExportImpl() : m_panel(new AAMAExportOptionsWidget(QStringLiteral("aama"))) {}

AAMAExportImpl::~AAMAExportImpl() {}

bool AAMAExportImpl::canExport(DocumentPat const& document) const
{
    return !document.stylePieces(kExportedPieces).isEmpty();
}

QWidget* AAMAExportImpl::optionsPanel()
{
    return m_panel.get();
}

bool AAMAExportImpl::prompt()
{
    return m_panel->options().has(DXFOptions::OnePiecePerFile);
}

bool AAMAExportImpl::prepare(DocumentPat const& document)
{
    // A refused scale ends the preparation before the size names are looked at.
    if (!m_panel->checkScale())
        return false;
    DXFOptions const options = m_panel->options();
    return DXFExportRoads(kDialect, DXFExportRoads::Writer())
        .prepare(document, options, specialTextsAreValid(document, options));
}

void AAMAExportImpl::exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName)
{
    // Clears name flags left by an earlier export, which could otherwise bring up its warnings
    // again.
    reset();
    DXFOptions const options = m_panel->options();
    // The base class must be named in the call, because this class's own exportDocument hides the
    // one with five parameters.
    DXFExportRoads roads(kDialect, [this](DocumentPat const& d, QIODevice* out, QString const& name,
                                          DXFOptions const& o, QString const& ruleFile) {
        DXFAAMAExporter::exportDocument(d, out, name, o, ruleFile);
    });
    if (roads.run(document, device, fileName, options))
        roads.warn(namesNumbered, namesCreated);
}

} // namespace QorSystem
