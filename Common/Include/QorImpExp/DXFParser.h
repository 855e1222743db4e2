#pragma once

#include <QtGlobal>

#include <string>

class QIODevice;

namespace QorSystem {
namespace Import {

class AbstractDXFProcessor;
struct ParseState;

// Reads a DXF file and drives a processor through its callbacks, in file order.
// Throws DXFParseError for a file that cannot be read; what the processor received until
// then is left to it.
class DXFParser
{
public:
    explicit DXFParser(AbstractDXFProcessor& processor);
    void parse(QIODevice& device, qint64 maxFileSize);
    void parse(QIODevice& device);

    // What the reading tells the processor outside its callbacks.
    static void startEntity(AbstractDXFProcessor& processor, ParseState& state);
    static void addHeaderEntry(AbstractDXFProcessor& processor, std::string const& name, std::string const& value);

private:
    AbstractDXFProcessor& m_processor;
};

} // namespace Import
} // namespace QorSystem
