/*
 * Answers the host's questions about export formats from a fixed table of writers, limited to the
 * entries that add() has paired with a library's creation function.
 */
#include "WriterFormats.h"

namespace QorSystem {

WriterFormats::Writer const WriterFormats::kWriters[] = {
    {"vemxexporter", "Vemx", "Vemx File (*.xml)", "vemx", 9},
};
int const WriterFormats::kWriterCount = sizeof(kWriters) / sizeof(kWriters[0]);

void WriterFormats::add(int index, CreateFunction create)
{
    // An index outside the table or a null function is dropped here, so the other methods can
    // index kWriters and call the function without checks.
    if (index >= 0 && index < kWriterCount && create)
        m_found.emplace_back(index, create);
}

std::vector<QString> WriterFormats::supportedFormats() const
{
    std::vector<QString> names;
    for (auto const& found : m_found)
        names.push_back(QLatin1String(kWriters[found.first].name));
    return names;
}

bool WriterFormats::describeFormat(QString const& name, FileFormat& format) const
{
    format.name = name;
    for (auto const& found : m_found) {
        Writer const& writer = kWriters[found.first];
        if (name == QLatin1String(writer.name)) {
            format.filter = QLatin1String(writer.filter);
            format.key = QLatin1String(writer.key);
            format.id = writer.id;
            return true;
        }
    }
    // For an unknown name only format.name has been written; filter, key and id keep what the
    // caller had in them.
    return false;
}

boost::shared_ptr<Exporter<Document>> WriterFormats::createExporter(QString const& name)
{
    for (auto const& found : m_found)
        if (name == QLatin1String(kWriters[found.first].name))
            return boost::shared_ptr<Exporter<Document>>(found.second());
    return boost::shared_ptr<Exporter<Document>>();
}

} // namespace QorSystem
