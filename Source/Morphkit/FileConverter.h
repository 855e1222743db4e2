#pragma once

#include <QString>

#include <boost/function.hpp>

namespace QorSystem {

class DocumentPat;
class Processor;

namespace Converter {

// The kinds of foreign file, by the path's ending (compared without regard to case).
enum class ProcessorKind { None, Gerber, Lectra };

// ".zip" is a Gerber archive; ".vet" and ".iba" are Lectra files; anything else is none.
ProcessorKind processorKind(QString const& path);

// The processor for the path's kind, or null for a kind no processor handles (yet).
Processor* createProcessor(QString const& path);

typedef boost::function<Processor*(QString const&)> ProcessorMaker;

// Runs the processor that `make` gives for the path under a wait cursor and a
// compatibility session, shows any exception in an error box and hides the panel's
// progress field. When the answer is false, the document is left as it was.
bool convertDocument(QString const& path, DocumentPat& doc, ProcessorMaker const& make);

} // namespace Converter
} // namespace QorSystem

// The library's entry point: fills the document from a foreign pattern file.
extern "C" bool G_ConvertDoc(QString const& path, QorSystem::DocumentPat& doc);
