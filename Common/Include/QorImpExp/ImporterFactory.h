#pragma once

#include <QorImpExp/FileFormat.h>
#include <QorImpExp/Importer.h>

#include <QObject>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

// The host's interface to a library of importers.
class ImporterFactory : public QObject
{
    Q_OBJECT
public:
    ImporterFactory() {}
    ~ImporterFactory() override {}

    // The display names the host offers.
    virtual std::vector<QString> supportedFormats() const = 0;
    // Writes the name into the format, then the rest of its description; false for an unknown name.
    virtual bool describeFormat(QString const& name, FileFormat& format) const = 0;
    // A new importer, or an empty pointer when the name is not known.
    virtual boost::shared_ptr<Importer> createImporter(QString const& name) = 0;
};

} // namespace QorSystem
