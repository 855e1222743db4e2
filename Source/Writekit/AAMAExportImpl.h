#pragma once

#include "DXFAAMAExporter.h"

#include <QorImpExp/Exporter.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class AAMAExportOptionsWidget;
class DocumentPat;

// The "DXF-AAMA" exporter: checks the options and the special size names, then writes one
// drawing to the host's file (with its grade rule table file when asked), or one drawing per
// piece into files it names itself; warns when piece names had to be numbered or made up.
class AAMAExportImpl : public Exporter<DocumentPat>, public DXFAAMAExporter
{
public:
    AAMAExportImpl();
    // Destroys the panel, which stores the options it shows.
    ~AAMAExportImpl() override;

    bool canExport(DocumentPat const& document) const override;
    QWidget* optionsPanel() override;
    bool prepare(DocumentPat const& document) override;
    // True with One Piece Per File: the exporter then names and opens its own files.
    bool prompt() override;
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName) override;

    AAMAExportOptionsWidget* panel() const { return m_panel.get(); }

private:
    boost::scoped_ptr<AAMAExportOptionsWidget> m_panel;
};

} // namespace QorSystem
