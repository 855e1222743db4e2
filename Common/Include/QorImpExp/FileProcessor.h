#pragma once

#include <QorImpExp/Processor.h>

class QIODevice;
class QString;
class QWidget;

namespace QorSystem {

class Document;

namespace Import {

// The base of the processors of plot, cut, frame and measurement-chart files.
class FileProcessor
{
public:
    typedef Processor::Unit Unit;

    FileProcessor() {}
    virtual ~FileProcessor() {}

    // The options panel, owned by the processor; none by default.
    virtual QWidget* optionsPanel();
    virtual bool canImport(Document const* document) const;
    // Takes the options before any reading; false stops the import.
    virtual bool initProcessing(QIODevice& device, QString const& fileName);
    virtual bool buildDocument(Document* document) = 0;
    // Prepares the reading of the device; called once, between initProcessing and buildDocument.
    virtual bool createFileContent(QIODevice& device) = 0;
};

} // namespace Import
} // namespace QorSystem
