#pragma once

// DXF-ASTM drawings (written with the drawing builder of the AAMA tests) and their import.
#include "AAMATesting.h"
#include "ASTM/ASTMProcessor.h"

namespace QorSystem {
namespace Testing {

// The panel's state in the settings: centimetres, 100 %, sew lines and import points.
inline void setASTMOptions(bool sewing = false, bool points = false)
{
    QSettings().setValue(QString::fromLatin1(Import::ASTMProcessor::kOptionsKey),
                         QStringList() << QStringLiteral("1") << QStringLiteral("1") << QString::number(sewing ? 1 : 0)
                                       << QString::number(points ? 1 : 0));
}

// Imports a drawing through a new processor; `fileName` locates a rule file.
inline bool importASTM(QByteArray const& drawing, DocumentPat& document, QString const& fileName = QString(),
                       QString* error = nullptr)
{
    boost::shared_ptr<Import::AbstractDXFProcessor> processor(new Import::ASTMProcessor);
    Import::DXFImporter importer(processor);
    QByteArray bytes = drawing;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    bool imported = importer.importFile(device, fileName.isEmpty() ? QStringLiteral("drawing.dxf") : fileName,
                                        &document);
    if (error)
        *error = importer.errorString();
    return imported;
}

} // namespace Testing
} // namespace QorSystem
