#pragma once

#include "IllustratorExporter.h"

#include <QorImpExp/Exporter.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class DocumentPat;
class IllustratorExportOptionsWidget;

// The "Illustrator(TM)" exporter: the panel's options and scale handed to the writer.
class IllustratorExportImpl : public Exporter<DocumentPat>, public IllustratorExporter
{
public:
    IllustratorExportImpl();
    ~IllustratorExportImpl() override;

    // False without pieces; limits the panel to the styles the document has.
    bool canExport(DocumentPat const& document) const override;
    QWidget* optionsPanel() override;
    // Refuses a scale that is not a percentage above 0.
    bool prepare(DocumentPat const& document) override;
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName) override;
    using IllustratorExporter::exportDocument;

    IllustratorExportOptionsWidget* panel() const { return m_panel.get(); }

private:
    boost::scoped_ptr<IllustratorExportOptionsWidget> m_panel;
};

} // namespace QorSystem
