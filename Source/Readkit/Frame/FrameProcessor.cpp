#include "FrameProcessor.h"

#include "../Dialog/FrameOptionsWidget.h"
#include "FrameFileReader.h"

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <QorCore/AssertionError.h>
#include <Shapebase/DocumentPat.h>

namespace QorSystem {
namespace Import {

namespace {
CDbQORDocument* databaseOf(Document const* document)
{
    DocumentPat const* pattern = dynamic_cast<DocumentPat const*>(document);
    return pattern ? pattern->database() : nullptr;
}
} // namespace

bool controlCanImportAndExport(Document const* document)
{
    CDbQORDocument const* database = databaseOf(document);
    if (!database || database->getDocumentType() != 2)
        return false;
    GestFrames const* manager = database->gestFrames();
    QOR_CHECK(manager);
    bool const defined = manager->areSetPartiallyDefined();
    bool const graded = database->getGradingData()->isGradationNestDefined();
    return defined && graded;
}

FrameProcessor::FrameProcessor() : m_set(nullptr), m_panel(new FrameOptionsWidget)
{
}

FrameProcessor::~FrameProcessor()
{
}

QWidget* FrameProcessor::optionsPanel()
{
    return m_panel.get();
}

bool FrameProcessor::isImport(Document const* document) const
{
    return controlCanImportAndExport(document);
}

bool FrameProcessor::canImport(Document const* document) const
{
    bool const answer = isImport(document);
    if (answer)
        m_panel->setFrameName(listFrameSetName(document));
    return answer;
}

QStringList FrameProcessor::listFrameSetName(Document const* document) const
{
    CDbQORDocument* database = databaseOf(document);
    GestFrames const* manager = database ? GestFrames::managerFramesDocument(database) : nullptr;
    return manager ? manager->setNames() : QStringList();
}

bool FrameProcessor::setFrameSet(Document* document, short index)
{
    GestFrames* manager = GestFrames::managerFramesDocument(databaseOf(document));
    if (!manager || index < 0 || index >= manager->sets().size())
        return false;
    m_set = manager->sets().at(index);
    manager->reevaluateFrameSets(0);
    return true;
}

bool FrameProcessor::createFileContent(QIODevice& device)
{
    m_stream.setDevice(&device);
    m_stream.setVersion(QDataStream::Qt_4_7);
    m_stream.setByteOrder(QDataStream::BigEndian);
    return true;
}

bool FrameProcessor::buildDocument(Document* document)
{
    if (!document)
        return false;
    Q_ASSERT(m_panel);
    if (!setFrameSet(document, m_panel->chosenRow())) {
        setFailure(tr("Cannot import, no frame set is chosen."));
        return false;
    }
    CDbQORDocument* database = databaseOf(document);
    database->culculateGroupsAndPiecesQty();
    QOR_CHECK(getDataPlan(database));
    QOR_CHECK(database->getGradingData());
    QString message;
    if (readFile(*m_set, m_stream, *database, *static_cast<DocumentPat*>(document), &message))
        return true;
    setFailure(message);
    return false;
}

bool FrameProcessor::readFile(FrameSet& set, QDataStream& stream, CDbQORDocument& database, DocumentPat& document,
                          QString* message)
{
    return controlImportReadFileFrames(set, stream, database, document, message);
}

} // namespace Import
} // namespace QorSystem
