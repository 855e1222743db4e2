#pragma once

#include <QorImpExp/FileProcessor.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QStringList>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class CDbQORDocument;
class DocumentPat;
class FrameSet;

namespace Import {

class FrameOptionsWidget;

// Reads a frame file ("Frame") into one frame set of an open graded document: the measures
// and levels of the frames and links it names. The file is read in buildDocument; the first
// set is the target unless the panel (made when asked for) picks another.
class FrameProcessor : public FileProcessor
{
public:
    FrameProcessor();
    ~FrameProcessor() override;

    // Made on the first call, listing the set names the processor holds.
    QWidget* optionsPanel() override;
    // isImport, then takes the set names (and fills the panel with them, if made).
    bool canImport(Document const* document) const override;
    // False for no document, a chosen row outside the sets, and a file the reader rejected
    // (after its message); the document is then as it was.
    bool buildDocument(Document* document) override;
    // Binds the stream to the device; reads nothing.
    bool createFileContent(QIODevice& device) override;
    virtual bool isImport(Document const* document) const;

    QStringList listFrameSetName(Document const* document) const;
    // Makes the set of that index the target; false (nothing chosen) outside the sets.
    bool setFrameSet(Document* document, short index);
    FrameSet* targetSet() const { return m_set; }
    // The row of the set the import reads into: the panel's, else the first.
    short chosenRow() const;

    static QString tr(char const* text) { return QCoreApplication::translate("QorSystem::FrameProcessor", text); }

protected:
    // Reads the bound stream into the target set; false after the reader's message, which
    // it also puts in `message`.
    virtual bool readFile(FrameSet& set, QDataStream& stream, CDbQORDocument& database, DocumentPat& document,
                          QString* message);

private:
    FrameSet* m_set;
    mutable QStringList m_setNames; // the last list of two or more names, as a panel lists them
    boost::scoped_ptr<FrameOptionsWidget> m_panel;
    QDataStream m_stream;
};

// Whether a document can take a frame import: a pattern database of type 2 whose frame sets
// hold an element and whose grading has sizes.
bool controlCanImportAndExport(Document const* document);

} // namespace Import
} // namespace QorSystem
