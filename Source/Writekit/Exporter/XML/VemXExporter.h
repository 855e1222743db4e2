#pragma once

#include <QorImpExp/Exporter.h>

namespace QorSystem {

class DocumentPat;

// The pattern pieces as a Vemx XML file: per piece its identity, its boundary from the
// points' own positions and, at the base size, its internal lines as figures, its internal
// darts and its notch directions. Lengths in millimetres. No format of the factory makes
// it: the host finds it through the library's own creation function.
class VemXExporter : public Exporter<DocumentPat>
{
public:
    VemXExporter();
    ~VemXExporter() override;

    QWidget* optionsPanel() override;
    void exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName) override;
};

} // namespace QorSystem

namespace QorSystem {
class Document;
}

// The writer as the host's exporter; the caller owns the answer.
extern "C" Q_DECL_EXPORT QorSystem::Exporter<QorSystem::Document>* vemxexporter();
