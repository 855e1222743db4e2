#pragma once

#include <QorImpExp/Exporter.h>

namespace QorSystem {

class DocumentPat;

// The "QOR System Manager (xml)" exporter: the whole document as one UTF-8 XML tree for a
// production-management program (file, summary, sizes, pieces with their drawings per size,
// clones, frame sets). No options.
class XMLExporterImpl : public Exporter<DocumentPat>
{
public:
    XMLExporterImpl();
    ~XMLExporterImpl() override;

    QWidget* optionsPanel() override;
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName) override;
};

} // namespace QorSystem
