/*
 * Fills an open document from a foreign pattern file and takes the changes back when that fails.
 * G_ConvertDoc hands the path to convertDocument, which records the document's state, lets
 * runProcessor build with the processor its maker gives, and puts the state back after a false
 * answer or an exception. The default maker picks the processor from the path's ending alone; the
 * contents of the file play no part in the choice.
 */
#include "FileConverter.h"
#include "Processor.h"
#include "Lectra/LectraProcessor.h"
#include "GerberProcessor.h"

#include <QorCore/InfoBox.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/DocumentPat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>

#include <exception>
#include <memory>

namespace QorSystem {
namespace Converter {

namespace {

const unsigned kProgressField = 0x80000;

// What a conversion may change in the document before it fails: the size set, the
// summary and the pieces. Put back when the conversion answers false.
class DocumentState
{
public:
    explicit DocumentState(DocumentPat const& doc)
        : m_nest(doc.gradingNest()), m_summary(doc.summaryInfo()), m_pieces(doc.pieces())
    {
    }

    // Pieces and size set are written back only when they differ from the recorded ones, so a
    // conversion that failed before touching them causes no needless replacement; the summary is
    // set every time.
    void restore(DocumentPat& doc) const
    {
        QListEx<PiecePatPtr> const now = doc.pieces();
        if (now != m_pieces)
            doc.replacePieces(now, m_pieces, false);
        if (!(doc.gradingNest() == m_nest))
            doc.setGradingNest(m_nest);
        doc.setSummaryInfo(m_summary);
    }

private:
    GradingNest m_nest;
    SummaryInfo m_summary;
    QListEx<PiecePatPtr> m_pieces;
};

// The wait cursor of one conversion, popped once whichever way the build ends.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(WaitCursor const&) = delete;
    WaitCursor& operator=(WaitCursor const&) = delete;
};

bool runProcessor(QString const& path, DocumentPat& doc, ProcessorMaker const& make)
{
    // A null processor ends the run before the session and the cursor start, so a path of no known
    // kind answers false without an error box.
    std::unique_ptr<Processor> processor(make(path));
    if (!processor)
        return false;
    QorApplication::instance()->beginCompatSession();
    WaitCursor cursor;
    bool const built = processor->buildDocument(doc);
    // Destroyed by hand because the cursor, declared later, would otherwise be popped first; the
    // processor's clean-up thus still runs under the wait cursor.
    processor.reset();
    return built;
}

} // namespace

ProcessorKind processorKind(QString const& path)
{
    if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return ProcessorKind::Gerber;
    if (path.endsWith(QLatin1String(".vet"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".iba"), Qt::CaseInsensitive))
        return ProcessorKind::Lectra;
    return ProcessorKind::None;
}

Processor* createProcessor(QString const& path)
{
    switch (processorKind(path)) {
    case ProcessorKind::Lectra:
        return new LectraProcessor(path);
    case ProcessorKind::Gerber:
        return new GerberProcessor(path);
    case ProcessorKind::None:
        break;
    }
    return nullptr;
}

bool convertDocument(QString const& path, DocumentPat& doc, ProcessorMaker const& make)
{
    DocumentState const before(doc);
    bool result = false;
    try {
        result = runProcessor(path, doc, make);
    } catch (std::exception const& error) {
        // The exceptions of the system carry UTF-8 text (ASCII for the standard ones).
        QorApplication::instance()->displayError(QString::fromUtf8(error.what()), QString(), nullptr);
    } catch (...) {
        QorApplication::instance()->displayError(
            QCoreApplication::translate("QorSystem::QorApplication", "Unexpected Error"), QString(), nullptr);
    }
    // Reached after a caught exception too, since result then still holds its initial false.
    if (!result)
        before.restore(doc);
    GetInfoBox()->hideValues(kProgressField);
    return result;
}

} // namespace Converter
} // namespace QorSystem

extern "C" bool G_ConvertDoc(QString const& path, QorSystem::DocumentPat& doc)
{
    return QorSystem::Converter::convertDocument(path, doc, QorSystem::Converter::createProcessor);
}
