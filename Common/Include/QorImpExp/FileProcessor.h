#pragma once

#include <QorImpExp/Processor.h>

#include <QString>

class QIODevice;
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

    // Why the last step answered false, for the importer to report (ours); empty when the
    // processor gave no reason.
    QString const& failure() const { return m_failure; }

protected:
    void setFailure(QString const& message) { m_failure = message; }

private:
    QString m_failure;
};

} // namespace Import
} // namespace QorSystem
