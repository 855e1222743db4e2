#pragma once

#include <QorImpExp/Exporter.h>
#include <QorImpExp/FileFormat.h>

#include <QObject>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

class Document;

// The host's interface to a library of exporters.
class ExporterFactory : public QObject
{
    Q_OBJECT
public:
    ExporterFactory() {}
    ~ExporterFactory() override {}

    // The display names the host offers.
    virtual std::vector<QString> supportedFormats() const = 0;
    // Writes the name into the format, then the rest of its description; false for an unknown name.
    virtual bool describeFormat(QString const& name, FileFormat& format) const = 0;
    // A new exporter, or an empty pointer when the name is not known or not exported.
    virtual boost::shared_ptr<Exporter<Document>> createExporter(QString const& name) = 0;
};

} // namespace QorSystem
