#pragma once

// DXF-ASTM drawings (written with the drawing builder of the AAMA tests) and their import.
#include "AAMATesting.h"
#include "ASTM/ASTMProcessor.h"

namespace QorSystem {
namespace Testing {

// The panel's state in the settings: centimetres, 100 %, sew lines and import points.
inline void setASTMOptions(bool sewing = false, bool points = false)
{
    setDXFOptions(Import::ASTMProcessor::kOptionsKey, sewing, points, QStringLiteral("1"));
}

// Imports a drawing through a new processor; `fileName` locates a rule file.
inline bool importASTM(QByteArray const& drawing, DocumentPat& document, QString const& fileName = QString(),
                       QString* error = nullptr)
{
    return importDXF(boost::shared_ptr<Import::AbstractDXFProcessor>(new Import::ASTMProcessor), drawing, document,
                     fileName, error);
}

} // namespace Testing
} // namespace QorSystem
