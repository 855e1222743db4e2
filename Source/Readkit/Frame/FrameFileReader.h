#pragma once

#include <QDataStream>
#include <QString>

namespace QorSystem {

class CDbQORDocument;
class DocumentPat;
class FrameSet;

namespace Import {

// Reads a frame file from the bound stream into the set: a checking pass that changes
// nothing, then three sweeps that apply each frame's and link's measures and levels in the
// sweep its state selects (1: at level zero, 2: measure zero, 3: the others). A problem is
// shown to the user and put in `message`; the document is then as it was. True on success.
bool controlImportReadFileFrames(FrameSet& set, QDataStream& stream, CDbQORDocument& database, DocumentPat& document,
                                 QString* message);

// A measurement-chart file into the set: its charts get the file's values, the others are
// created. As above otherwise.
bool controlImportReadFileMeasurementCharts(FrameSet& set, QDataStream& stream, CDbQORDocument& database,
                                            DocumentPat& document, QString* message);

} // namespace Import
} // namespace QorSystem
