#pragma once

// Plot and cut files imported through their processors, and what the imports report.
#include <QorCore/InfoBox.h>
#include <QorImpExp/FileImporter.h>
#include <Shapebase/DocumentPat.h>

#include <QBuffer>
#include <QByteArray>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {
namespace Testing {

template <typename PlotProcessor>
bool importPlot(QByteArray bytes, DocumentPat& document, QString* error = nullptr)
{
    Import::FileImporter importer(boost::shared_ptr<Import::FileProcessor>(new PlotProcessor));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    bool const imported = importer.importFile(device, QStringLiteral("plot.plt"), &document);
    if (error)
        *error = importer.errorString();
    return imported;
}

// The import progress values, in order.
inline std::vector<int> plotProgress()
{
    std::vector<int> values;
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        if (call.kind == InfoBox::Call::SetInt && call.field == 0x80000)
            values.push_back(int(call.value));
    return values;
}

} // namespace Testing
} // namespace QorSystem
