/*
 * Gives converters a base that ignores its path and builds nothing.
 */
#include "Processor.h"

namespace QorSystem {

Processor::Processor(QString const&) {}

Processor::~Processor() {}

bool Processor::buildDocument(DocumentPat&)
{
    return false;
}

} // namespace QorSystem
