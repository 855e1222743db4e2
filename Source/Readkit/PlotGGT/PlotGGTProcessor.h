#pragma once

#include "PlotFileProcessor.h"

namespace QorSystem {
namespace Import {

// Reads HPGL plot files ("Plot File HPGL"): one plotter unit is 1/1016 inch, times the
// panel's scale; the panel shows no unit.
class PlotGGTProcessor : public PlotFileProcessor
{
public:
    // The settings key of the scale, shared with the STD processor.
    static char const* const kOptionsKey;
    // Centimetres per plotter unit: 2.5396825396825 / 1016.
    static const double kPlotterUnit;

    // Restores the scale kept under the key.
    PlotGGTProcessor();

    // Keeps the panel's scale under the key and takes the factor; always true.
    bool initProcessing(QIODevice& device, QString const& fileName) override;

protected:
    CmdExtractor* newExtractor(QDataStream& stream) const override;
    PlotFileParser* newParser() const override;
};

} // namespace Import
} // namespace QorSystem
