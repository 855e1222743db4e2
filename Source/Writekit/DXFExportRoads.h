#pragma once

#include <QorImpExp/DXFOptions.h>

#include <QString>

#include <boost/function.hpp>

class QIODevice;

namespace QorSystem {

class DocumentPat;
class CDbPieceInfo;

// The roads both DXF exporters take: one file to the host's device, the same with a grade rule
// table file asked for beside it, or one file per piece named from the piece. The dialects
// differ only in their texts and in how auto-save treats an existing piece file.
class DXFExportRoads
{
public:
    struct Dialect
    {
        char const* context;          // translation context of every user text
        char const* numberedWarning;  // shown when names had numbers appended
        char const* createdWarning;   // shown when names were made up
        // Auto-save writes the piece's file even when the folder holds one of that name (else the
        // save dialog is shown for it).
        bool autoSaveReplaces;
        // The piece dialog starts in the folder when it exists (else with the bare name).
        bool dialogStartsInFolder;
    };

    // Writes a document to an open device with a rule file name (empty: no rule file).
    typedef boost::function<void(DocumentPat const&, QIODevice*, QString const&, DXFOptions const&, QString const&)>
        Writer;

    DXFExportRoads(Dialect const& dialect, Writer const& writer);

    // Reports special size names that are missing or repeated (false); otherwise answers
    // whether the document has pieces to export.
    bool prepare(DocumentPat const& document, DXFOptions const& options, bool specialsValid) const;
    // Runs the road the options choose; false when the user cancelled (nothing more is shown).
    bool run(DocumentPat const& document, QIODevice* device, QString const& fileName, DXFOptions const& options);
    // The warnings of a finished export, the numbering one first.
    void warn(bool namesNumbered, bool namesCreated) const;

    // The file name of a piece before its ending: pattern number, sequence number (filled with
    // zeros to `width` digits) and piece name as the naming flags ask, blanks as they fall, the
    // sequence number when nothing is left, without the characters \ / : * ? " < > |.
    static QString pieceFileName(DXFOptions const& options, CDbPieceInfo const& info, int sequence, int width);
    // Digits of the sequence numbers of n pieces: 0 for one, 1 up to ten, 2 up to a hundred ...
    static int sequenceWidth(int pieceCount);

private:
    QString text(char const* source) const;
    bool writeWithRuleTable(DocumentPat const& document, QIODevice* device, QString const& fileName,
                            DXFOptions const& options);
    bool writePieceFiles(DocumentPat const& document, DXFOptions const& options);
    // A path from the save dialog; on the command line, the proposed file name in the folder of
    // the answer. Empty when cancelled.
    QString askFile(QString const& filters, QString const& caption, QString const& start,
                    QString const& proposedFileName) const;
    void reportUnwritable(QString const& path, QString const& reason) const;

    Dialect m_dialect;
    Writer m_writer;
};

} // namespace QorSystem
