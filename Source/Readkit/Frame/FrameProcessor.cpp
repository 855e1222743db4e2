/*
 * Picks one frame set of a pattern document and hands it, with a bound stream, to a reader that
 * fills it. canImport gathers the set names that the panel offers, createFileContent binds the
 * stream, and buildDocument turns the chosen row into a set and starts the reading, so the stream
 * must be bound before it runs. readFile is the virtual step: a subclass changes the file format
 * there and keeps the set choice and the failure handling.
 */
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
    // The cast gives null for a null document as well as for one of another kind, so callers need
    // a single test.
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

FrameProcessor::FrameProcessor() : m_set(nullptr)
{
}

FrameProcessor::~FrameProcessor()
{
}

QWidget* FrameProcessor::optionsPanel()
{
    if (!m_panel) {
        m_panel.reset(new FrameOptionsWidget);
        m_panel->setFrameName(m_setNames);
    }
    return m_panel.get();
}

short FrameProcessor::chosenRow() const
{
    // Row 0 without a panel is still checked by setFrameSet, which refuses it when the manager
    // holds no sets.
    return m_panel ? m_panel->chosenRow() : 0;
}

bool FrameProcessor::isImport(Document const* document) const
{
    return controlCanImportAndExport(document);
}

bool FrameProcessor::canImport(Document const* document) const
{
    bool const answer = isImport(document);
    if (!answer)
        return false;
    QStringList const names = listFrameSetName(document);
    // A panel lists two or more names and keeps its list otherwise.
    if (names.size() >= 2)
        m_setNames = names;
    // An existing panel is handed the list whatever its length; one made later starts from
    // m_setNames instead.
    if (m_panel)
        m_panel->setFrameName(names);
    return true;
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
    // A refusal leaves m_set on its earlier target. With three sets, index 2 is the last one
    // accepted.
    if (!manager || index < 0 || index >= manager->sets().size())
        return false;
    m_set = manager->sets().at(index);
    manager->reevaluateFrameSets(0);
    return true;
}

bool FrameProcessor::createFileContent(QIODevice& device)
{
    // The stream does not own the device, which must stay alive until buildDocument has read from
    // it.
    m_stream.setDevice(&device);
    m_stream.setVersion(QDataStream::Qt_4_7);
    m_stream.setByteOrder(QDataStream::BigEndian);
    return true;
}

bool FrameProcessor::buildDocument(Document* document)
{
    if (!document)
        return false;
    if (!setFrameSet(document, chosenRow())) {
        setFailure(tr("Cannot import, no frame set is chosen."));
        return false;
    }
    CDbQORDocument* database = databaseOf(document);
    database->culculateGroupsAndPiecesQty();
    QOR_CHECK(getDataPlan(database));
    QOR_CHECK(database->getGradingData());
    QString message;
    // databaseOf finds a database only in a DocumentPat, which is what makes the static_cast valid
    // here.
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
