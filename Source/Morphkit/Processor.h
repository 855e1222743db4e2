#pragma once

#include <QString>

namespace QorSystem {

class DocumentPat;

// The base of the converters of foreign files: one processor per conversion, made for a
// path (which each kind keeps itself) and deleted through this base.
class Processor
{
public:
    explicit Processor(QString const& path);
    virtual ~Processor();

    // Fills the document; the base touches nothing and answers false.
    virtual bool buildDocument(DocumentPat& doc);
};

} // namespace QorSystem
