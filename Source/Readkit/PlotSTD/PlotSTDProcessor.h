#pragma once

#include "PlotFileProcessor.h"

#include <QStringList>

namespace QorSystem {
namespace Import {

// Reads STD plot files ("Plot File STD") in the unit the panel shows, times its scale.
class PlotSTDProcessor : public PlotFileProcessor
{
public:
    // Restores the unit and scale kept under "file_import_options" as two items.
    PlotSTDProcessor();
    // Keeps the panel's unit and scale under the key, as two items.
    ~PlotSTDProcessor() override;

    // Takes the factor of the unit and scale; always true.
    bool initProcessing(QIODevice& device, QString const& fileName) override;

    // The two items kept: the unit number, then the scale.
    QStringList optionList() const;

protected:
    CmdExtractor* newExtractor(QDataStream& stream) const override;
    PlotFileParser* newParser() const override;
};

} // namespace Import
} // namespace QorSystem
