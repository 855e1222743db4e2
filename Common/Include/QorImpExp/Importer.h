#pragma once

#include <QString>

class QIODevice;
class QWidget;

namespace QorSystem {

class Document;

// What the host drives to import one file into a document.
class Importer
{
public:
    virtual ~Importer() {}

    // The options panel; the importer keeps ownership.
    virtual QWidget* optionsPanel() = 0;
    virtual bool canImport(Document const* document) const = 0;
    // Reads the device and builds what it holds into the document (ours).
    // False when the import failed; the document is then left as it was.
    virtual bool importFile(QIODevice& device, QString const& fileName, Document* document) = 0;
    // Why the last import failed, empty when it did not or when the processor said nothing (ours).
    virtual QString errorString() const { return QString(); }
};

} // namespace QorSystem
