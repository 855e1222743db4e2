#pragma once

#include <QorImpExp/ExporterFactory.h>

namespace QorSystem {

// Writers that a plug-in offers by a creation function of its own instead of a factory row:
// the host lists each under its own format name.
class WriterFormats : public ExporterFactory
{
public:
    typedef Exporter<Document>* (*CreateFunction)();

    // Names the creation function's symbol and how the host lists the format.
    struct Writer
    {
        char const* symbol;
        char const* name;
        char const* filter;
        char const* key;
        int id;
    };
    // The writers the host looks for in each library.
    static Writer const kWriters[];
    static int const kWriterCount;

    // Keeps the writer `index` of kWriters with the library's creation function.
    void add(int index, CreateFunction create);
    bool isEmpty() const { return m_found.empty(); }

    std::vector<QString> supportedFormats() const override;
    bool describeFormat(QString const& name, FileFormat& format) const override;
    boost::shared_ptr<Exporter<Document>> createExporter(QString const& name) override;

private:
    std::vector<std::pair<int, CreateFunction>> m_found;
};

} // namespace QorSystem
