#pragma once

#include <QorImpExp/FileFormat.h>
#include <Shapebase/DocumentPat.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

class Document;
class ExporterFactory;
class Importer;
class ImporterFactory;
template <typename T>
class Exporter;

// The one road of imports and exports, for the command line and the window alike: the
// formats the loaded factories offer, their importers and exporters, and the running of an
// import into a document or an export of one to a file.
class HostTransfer
{
public:
    HostTransfer(std::vector<ImporterFactory*> const& importers, std::vector<ExporterFactory*> const& exporters);

    // The described formats, in factory and list order, as `qorhost formats` prints them.
    QList<FileFormat> importFormats() const;
    QList<FileFormat> exportFormats() const;
    // The file-dialog filters of a format's filter text (parts split at ";;" or new lines).
    static QStringList nameFilters(FileFormat const& format);

    // A new importer or exporter of a format from the first factory that makes one; null,
    // with why in `error`, when none does.
    boost::shared_ptr<Importer> createImporter(QString const& format, QString* error) const;
    boost::shared_ptr<Exporter<Document> > createExporter(QString const& format, QString* error) const;
    // Why a format has no importer or exporter: unknown, or known but not built yet.
    QString noImporter(QString const& format) const;
    QString noExporter(QString const& format) const;

    // Reads the file into the document through the importer. On failure the document is as it
    // was and `error` says why in one line.
    // `choose`, when given, runs once the importer has seen the document (its options panel
    // filled) and answers why the import cannot go on, or nothing.
    typedef boost::function<QString(Importer&)> Choose;
    static bool importFile(Importer& importer, DocumentPat& document, QString const& format, QString const& fileName,
                           QString* error, Choose const& choose = Choose());
    // Runs the exporter's prepare: false stops the export, with why in `reason` when known.
    typedef boost::function<bool(Exporter<Document>&, DocumentPat const&, QString* reason)> Prepare;
    // Writes the document to the file through the exporter, after `prepare` (by default the
    // exporter's own, a refused dialog as the reason); without a person to ask (QorApplication
    // not interactive), exporters that choose their own files are given this name and its
    // folder. A failed export leaves no file of that name.
    static bool exportFile(Exporter<Document>& exporter, DocumentPat& document, QString const& format,
                           QString const& fileName, QString* error, Prepare const& prepare = Prepare());
    // Why the last dialog a plug-in opened was refused (no answer queued), once; empty if none.
    static QString dialogFailure();

private:
    std::vector<ImporterFactory*> const& m_importers;
    std::vector<ExporterFactory*> const& m_exporters;
};

} // namespace QorSystem
