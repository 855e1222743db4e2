#pragma once

#include "ReaderOptions.h"

#include <QorImpExp/FileProcessor.h>

#include <QCoreApplication>

#include <boost/scoped_ptr.hpp>

class QDataStream;
class QTextCodec;

namespace QorSystem {
namespace Import {

class CmdExtractor;
class FileOptionsWidget;
class PlotFileContent;
class PlotFileParser;

// What the plot and cut file processors share: the unit and scale with the panel that edits
// them (made when asked for), the compatibility codec, the factor of centimetres per file
// unit, and the reading of the whole file into the plot content, command by command, in
// createFileContent.
class PlotFileProcessor : public FileProcessor
{
public:
    PlotFileProcessor(bool showUnit, short contentKind);
    ~PlotFileProcessor() override;

    // Made on the first call, showing the options; it edits them from then on.
    QWidget* optionsPanel() override;
    // Reads the device to its end. False, with a warning and an empty content, when a
    // command passes its bound or holds a number that is not finite or lies beyond the
    // coordinate bound once scaled. What was skipped, and a file that ends inside a command,
    // are told in one warning; what was read is kept.
    bool createFileContent(QIODevice& device) override;
    // The plot files' build: the pieces of the content, handed to the document together.
    // False for a foreign or missing document and, after the warning, for a file that
    // drew nothing; the document is then as it was.
    bool buildDocument(Document* document) override;

    ReaderOptions* options() { return &m_options; }
    // Centimetres per file unit; 1.0 until initProcessing.
    double factor() const { return m_factor; }
    PlotFileContent* content() const { return m_content; }

    static QString tr(char const* text)
    {
        return QCoreApplication::translate("QorSystem::FileImporter", text);
    }
    static QString noValidPiece();

protected:
    virtual CmdExtractor* newExtractor(QDataStream& stream) const = 0;
    virtual PlotFileParser* newParser() const = 0;
    // Takes the compatibility codec and the options' scale.
    void takeOptions();
    // What the reading skipped, shown once the document is built.
    QString whatWasLeft() const;
    void warnOfWhatWasLeft() const;
    // Adds to the warning the texts and holes that fit no piece.
    void noteLeftOutItems(int count);

    ReaderOptions m_options;
    QTextCodec* m_codec;
    double m_factor;
    double m_scale;
    PlotFileContent* m_content;
    CmdExtractor* m_extractor;
    PlotFileParser* m_parser;

private:
    bool m_showUnit;
    boost::scoped_ptr<FileOptionsWidget> m_panel; // edits m_options
    boost::scoped_ptr<QDataStream> m_stream;
    QString m_leftOut;
};

} // namespace Import
} // namespace QorSystem
