/*
 * Carries a DXF export from its checks to its closing warnings and leaves the drawing itself to
 * the m_writer function. prepare tests the document, run picks one of three roads from the
 * options, and warn shows what the caller learned about the names while writing. run repeats none
 * of prepare's checks, so prepare has to pass first. Texts for the user are looked up in the
 * dialect's context and shown through the QorApplication instance.
 */
#include "DXFExportRoads.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/QorApplication.h>
#include <QorCore/ReplacingFile.h>
#include <Shapebase/DocumentPat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace QorSystem {

namespace {
// prepare and writePieceFiles have to ask for the same pieces, or prepare could accept a document
// for which no piece file is written.
const int kExportedPieces = 2;

// Size counts and size numbers are written as the database keeps them, in a short.
bool fitsTheFile(GradingNest const& nest)
{
    QListEx<SizeNumber> const numbers = nest.sizeNumberList();
    return nest.sizeCount() <= SHRT_MAX && std::all_of(numbers.begin(), numbers.end(), [](SizeNumber number) {
               return number >= SHRT_MIN && number <= SHRT_MAX;
           });
}

// A chosen path whose base name is empty counts as cancelled.
bool isCancelled(QString const& path)
{
    // baseName() ends at the first dot, so an empty answer, a path ending in a slash and a name
    // such as ".dxf" all count as cancelled.
    return QFileInfo(path).baseName().isEmpty();
}
} // namespace

DXFExportRoads::DXFExportRoads(Dialect const& dialect, Writer const& writer) : m_dialect(dialect), m_writer(writer) {}

QString DXFExportRoads::text(char const* source) const
{
    // QT_TRANSLATE_NOOP at the callers only marks a literal for the translation tools and hands it
    // back unchanged; the lookup happens here, at run time.
    return QCoreApplication::translate(m_dialect.context, source);
}

bool DXFExportRoads::prepare(DocumentPat const& document, DXFOptions const& options, bool specialsValid) const
{
    if (!fitsTheFile(document.gradingNest())) {
        QorApplication::instance()->displayError(text(QT_TRANSLATE_NOOP(
            "AAMAExportImpl", "Cannot export because the grading nest has more sizes or larger size numbers than "
                              "the file can hold (at most 32767).")));
        return false;
    }
    if (!specialsValid) {
        QorApplication::instance()->displayError(text(
            QT_TRANSLATE_NOOP("AAMAExportImpl",
                              "Cannot export because some special names are missing or repeated in the grading nest.")));
        return false;
    }
    // A document without pieces gives false with no message, unlike the two failures above.
    return !document.stylePieces(kExportedPieces).isEmpty();
}

bool DXFExportRoads::run(DocumentPat const& document, QIODevice* device, QString const& fileName,
                         DXFOptions const& options)
{
    // One file per piece wins over the rule table when both are asked for, and that road uses
    // neither the device nor fileName.
    if (options.has(DXFOptions::OnePiecePerFile))
        return writePieceFiles(document, options);
    if (options.writesRuleTable())
        return writeWithRuleTable(document, device, fileName, options);
    m_writer(document, device, fileName, options, QString());
    return true;
}

void DXFExportRoads::warn(bool namesNumbered, bool namesCreated) const
{
    if (namesNumbered)
        QorApplication::instance()->displayWarning(text(m_dialect.numberedWarning));
    if (namesCreated)
        QorApplication::instance()->displayWarning(text(m_dialect.createdWarning));
}

bool DXFExportRoads::writeWithRuleTable(DocumentPat const& document, QIODevice* device, QString const& fileName,
                                        DXFOptions const& options)
{
    // The rule file is asked for before anything is written, so a cancel leaves the device
    // untouched.
    QFileInfo const drawing(fileName);
    // Only the last ending is replaced: "coat.v2.dxf" proposes "coat.v2.rul".
    QString const proposed = drawing.completeBaseName() + QStringLiteral(".rul");
    QString const start = QDir(drawing.absolutePath()).filePath(proposed);
    QString const ruleFile =
        askFile(text(QT_TRANSLATE_NOOP("AAMAExportImpl", "Grade Rule Table File (*.rul)")) + QStringLiteral(";;") +
                    text(QT_TRANSLATE_NOOP("AAMAExportImpl", "All Files (*.*)")),
                text(QT_TRANSLATE_NOOP("AAMAExportImpl", "Save Grade Rule Table")), start, proposed);
    if (isCancelled(ruleFile))
        return false;
    m_writer(document, device, fileName, options, ruleFile);
    return true;
}

// Writes the pieces in order, each to its own file. A cancelled dialog ends the loop with false,
// and files already put in place stay; a file that cannot be written is reported, the next piece
// follows and the result is still true.
bool DXFExportRoads::writePieceFiles(DocumentPat const& document, DXFOptions const& options)
{
    QListEx<PiecePatPtr> const pieces = document.stylePieces(kExportedPieces);
    int const width = sequenceWidth(pieces.size());
    QDir const folder(options.folder);
    int sequence = 0;
    for (PiecePatPtr const& piece : pieces) {
        CDbPieceInfo const& info = *piece->group()->pieceInfo();
        // The sequence number counts pieces, not files written, so a piece that fails still uses
        // up its number.
        QString const name = pieceFileName(options, info, ++sequence, width);
        QString const fileName = name + QStringLiteral(".dxf");
        // Without an existing folder auto-save falls back to the dialog, as it does for a file
        // name already there unless the dialect lets it be replaced.
        bool const autoSave = options.has(DXFOptions::AutoSave) && folder.exists() &&
                              (m_dialect.autoSaveReplaces || !folder.exists(fileName));
        QString path;
        if (autoSave) {
            path = folder.absoluteFilePath(fileName);
        } else {
            QString const start = m_dialect.dialogStartsInFolder && folder.exists() ? folder.absolutePath() : name;
            path = askFile(text(QT_TRANSLATE_NOOP("AAMAExportImpl", "DXF File (*.dxf)")) + QStringLiteral(";;") +
                               text(QT_TRANSLATE_NOOP("AAMAExportImpl", "All Files (*.*)")),
                           text(QT_TRANSLATE_NOOP("AAMAExportImpl", "Export '%1' as")).arg(info.name), start,
                           fileName);
        }
        if (isCancelled(path))
            return false;

        // Written beside the name and put in place when complete.
        ReplacingFile file(path);
        if (!file.open(QIODevice::ReadWrite)) {
            reportUnwritable(path, file.failure());
            continue;
        }
        // The writer takes a whole document, so the piece's working copy goes into a document of
        // its own, with the same grading nest for its sizes.
        DocumentPatPtr single(new DocumentPat);
        single->setGradingNest(document.gradingNest());
        single->updatePiece(piece->workingCopy(), true);
        m_writer(*single, &file, path, options, QString());
        if (!file.commit())
            reportUnwritable(path, file.failure());
    }
    return true;
}

QString DXFExportRoads::askFile(QString const& filters, QString const& caption, QString const& start,
                                QString const& proposedFileName) const
{
    QorApplication* application = QorApplication::instance();
    QString const answer = application->getSaveFileName(filters, caption, start);
    if (application->isInteractive() || answer.isEmpty())
        return answer;
    // Off the interactive road only the folder of the answer counts: "out/x.dxf" with the proposal
    // "03 Sleeve.dxf" gives "out/03 Sleeve.dxf", so one fixed answer does not send every piece to
    // the same name.
    return QFileInfo(answer).absoluteDir().filePath(proposedFileName);
}

void DXFExportRoads::reportUnwritable(QString const& path, QString const& reason) const
{
    QorApplication::instance()->displayError(
        text(QT_TRANSLATE_NOOP("AAMAExportImpl", "Cannot write the file '%1': %2"))
            .arg(QDir::toNativeSeparators(path), reason));
}

QString DXFExportRoads::pieceFileName(DXFOptions const& options, CDbPieceInfo const& info, int sequence, int width)
{
    // One pass of the three placeholders: a part that holds "%2" is not substituted again.
    QString name = QStringLiteral("%1 %2 %3")
                       .arg(options.has(DXFOptions::NameByPatternNumber) ? info.patternNumber.trimmed() : QString(),
                            options.has(DXFOptions::NameBySequence)
                                ? QStringLiteral("%1").arg(sequence, width, 10, QLatin1Char('0'))
                                : QString(),
                            options.has(DXFOptions::NameByPieceName) ? info.name.trimmed() : QString())
                       .trimmed();
    // The fallback number is not filled with zeros, whatever the width.
    if (name.isEmpty())
        name = QString::number(sequence);
    static QRegularExpression const forbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
    // Characters are removed, not replaced: pattern "12/4", sequence 3 at width 2 and name
    // "Sleeve" give "124 03 Sleeve".
    return name.remove(forbidden);
}

int DXFExportRoads::sequenceWidth(int pieceCount)
{
    // For 12 pieces log10 is about 1.08, rounded up to 2, so numbering starts at "01"; one piece
    // gives 0, which fills nothing. The test keeps log10 away from zero.
    return pieceCount > 0 ? int(std::ceil(std::log10(float(pieceCount)))) : 0;
}

} // namespace QorSystem
