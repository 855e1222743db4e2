#pragma once

#include <QString>

class QIODevice;
class QWidget;

namespace QorSystem {

// Writes one document of type T in one file format. The host calls prepare before prompt and
// exportDocument, and exportDocument only after prepare answered true.
template <typename T>
class Exporter
{
public:
    virtual ~Exporter() {}

    // Whether the format applies to the document as it is now; shows and changes nothing.
    virtual bool canExport(T const& document) const { return true; }
    // The options panel the exporter owns, or null for a format without options.
    virtual QWidget* optionsPanel() = 0;
    // The last step before writing: false stops the export (the reason was shown, or the user cancelled).
    virtual bool prepare(T const& document) { return true; }
    // True when exportDocument chooses, opens and writes its own files and leaves the device alone.
    virtual bool prompt() { return false; }
    // Writes the document to the open device, or to the exporter's own files when prompt() is true.
    virtual void exportDocument(T const& document, QIODevice* device, QString const& fileName) = 0;
};

} // namespace QorSystem
