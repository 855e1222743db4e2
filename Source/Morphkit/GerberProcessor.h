#pragma once

#include "Processor.h"

#include <QString>

namespace QorSystem {

// Converts a Gerber zip archive into graded pieces: its summary, the size set most of its
// pieces use, and its pieces with sewing lines, quantities and fabric.
class GerberProcessor : public Processor
{
public:
    explicit GerberProcessor(QString const& path);

    // False, leaving the pieces and size set alone, when the archive cannot be read.
    bool buildDocument(DocumentPat& doc) override;

private:
    QString m_path;
};

} // namespace QorSystem
