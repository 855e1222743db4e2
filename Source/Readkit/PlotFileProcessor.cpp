/*
 * Carries a plot file from the device to the document in two steps. createFileContent feeds
 * commands from the extractor to the parser, both supplied by the derived class, until the file
 * ends or the parser fails; buildDocument then has PattFileMaths make pieces of the content. The
 * steps share m_content and m_leftOut, the text of what was skipped, so reading has to come first.
 */
#include "PlotFileProcessor.h"

#include "Dialog/FileOptionsWidget.h"
#include "PattFileMaths.h"

#include <QorCore/QorApplication.h>
#include <QorImpExp/CmdExtractor.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/PlotFileContent.h>
#include <QorImpExp/PlotFileParser.h>
#include <Shapebase/DocumentPat.h>

#include <QDataStream>

namespace QorSystem {
namespace Import {

// The extractor and parser stay null until createFileContent, because the functions that make them
// are pure virtual here and cannot be called during construction.
PlotFileProcessor::PlotFileProcessor(bool showUnit, short contentKind)
    : m_codec(nullptr), m_factor(1.0), m_scale(1.0), m_content(new PlotFileContent(contentKind)),
      m_extractor(nullptr), m_parser(nullptr), m_showUnit(showUnit)
{
}

// The stream is a member and is destroyed after this body, so it outlives the extractor that was
// made with it.
PlotFileProcessor::~PlotFileProcessor()
{
    delete m_content;
    delete m_extractor;
    delete m_parser;
}

QString PlotFileProcessor::noValidPiece()
{
    return tr("Could not import, because the file contains no valid piece.");
}

QWidget* PlotFileProcessor::optionsPanel()
{
    if (!m_panel)
        m_panel.reset(new FileOptionsWidget(m_showUnit, &m_options));
    return m_panel.get();
}

// The scale is copied, so a later change in the options counts only after another call.
void PlotFileProcessor::takeOptions()
{
    m_codec = QorApplication::instance() ? QorApplication::instance()->codecForCompat() : nullptr;
    m_scale = m_options.scale();
}

bool PlotFileProcessor::createFileContent(QIODevice& device)
{
    m_stream.reset(new QDataStream(&device));
    // Version and byte order are fixed so that the bytes are read alike whatever Qt version or
    // machine runs the program.
    m_stream->setVersion(QDataStream::Qt_4_5);
    m_stream->setByteOrder(QDataStream::BigEndian);
    delete m_extractor;
    delete m_parser;
    m_content->clear();
    m_extractor = newExtractor(*m_stream);
    m_parser = newParser();
    m_parser->setSource(m_extractor);
    // The end is tested after the call, so at least one command is requested even from an empty
    // device.
    do
        m_parser->Exec(m_extractor->GetNextCommand());
    while (!m_extractor->atEnd() && !m_parser->failed());
    m_parser->finish();
    // When both report an error, the extractor's is the one shown.
    QString const error = m_extractor->failed() ? m_extractor->error() : m_parser->error();
    if (error.isEmpty()) {
        m_leftOut = whatWasLeft();
        return true;
    }
    // Drops what was read before the error, so that no partial drawing can be built.
    m_content->clear();
    setFailure(error);
    showImportWarning(error);
    return false;
}

// One warning for what the reading skipped and for a file that may be cut short.
QString PlotFileProcessor::whatWasLeft() const
{
    QStringList lines = m_parser->warnings();
    if (m_parser->moreWarnings())
        lines.append(tr("... and %1 more.").arg(m_parser->moreWarnings()));
    if (m_extractor->endsEarly())
        lines.append(tr("The file ends inside its last command (at %1): it may be cut short. What was read "
                        "is imported.")
                         .arg(m_extractor->where()));
    return lines.join(QLatin1Char('\n'));
}

void PlotFileProcessor::noteLeftOutItems(int count)
{
    if (count <= 0)
        return;
    if (!m_leftOut.isEmpty())
        m_leftOut += QLatin1Char('\n');
    m_leftOut += tr("%1 texts or punch holes lie in no piece and were left out.").arg(count);
}

void PlotFileProcessor::warnOfWhatWasLeft() const
{
    if (!m_leftOut.isEmpty())
        showImportWarning(m_leftOut);
}

// The cast gives null for a missing document as well as for one of another kind.
bool PlotFileProcessor::buildDocument(Document* target)
{
    DocumentPat* document = dynamic_cast<DocumentPat*>(target);
    if (!m_content || !document)
        return false;
    PattFileMaths maths(ImpExpPlot);
    if (maths.addPieces(*document, m_content, m_codec)) {
        // Added before the warning is shown, so that reading and building are told in one message.
        noteLeftOutItems(maths.leftOutItems());
        warnOfWhatWasLeft();
        return true;
    }
    setFailure(noValidPiece());
    return false;
}

} // namespace Import
} // namespace QorSystem
