#include "GradedDXFProcessor.h"

#include "Dialog/DXFOptionsWidget.h"

#include <QorCore/AssertionError.h>
#include <QorCore/QorApplication.h>

#include <cmath>

namespace QorSystem {
namespace Import {

namespace {

// Centimetres per file unit: inch, centimetre, millimetre, 1/32 inch.
const double kUnitFactors[] = {2.5396825396825, 1.0, 0.1, 0.07936507936507813};

} // namespace

GradedDXFProcessor::GradedDXFProcessor(char const* optionsKey, double tolerance)
    : m_options(new DXFOptionsWidget), m_keptPoints(nullptr), m_codec(nullptr), m_factor(1.0),
      m_optionsKey(optionsKey)
{
    m_tolerance = tolerance;
    m_options->setSewingAndPointOption(true);
    m_options->restoreOptions(QString::fromLatin1(m_optionsKey), 4);
}

GradedDXFProcessor::~GradedDXFProcessor() {}

QWidget* GradedDXFProcessor::optionsPanel()
{
    return m_options.get();
}

double GradedDXFProcessor::takeOptions(QString const& fileName)
{
    m_options->saveOptions(QString::fromLatin1(m_optionsKey), 4);
    m_codec = QorApplication::instance()->codecForCompat();
    int unit = int(m_options->unit());
    QOR_CHECK_CONDITION(unsigned(m_options->unit()) < sizeof(kUnitFactors) / sizeof(kUnitFactors[0]));
    // The panel answers 1.0 for a scale it cannot read; a scale that is no positive number
    // never reaches the factor.
    double scale = m_options->scale();
    if (!std::isfinite(scale) || !(scale > 0.0))
        scale = 1.0;
    m_factor = scale * kUnitFactors[unit];
    setCoordinateScale(m_factor);
    m_fileName = fileName;
    return scale;
}

bool GradedDXFProcessor::keepPoint(Point point, int layer, bool drillHole)
{
    if (!m_keptPoints)
        return false;
    point.layer = layer;
    if (drillHole)
        point.type = Point::DrillHole;
    m_keptPoints->push_back(point);
    return true;
}

void GradedDXFProcessor::onBeginBlock(ParseState const& state)
{
    AbstractDXFProcessor::onBeginBlock(state);
    m_keptPoints = m_polylines && m_blocks && !m_blocks->empty() ? &m_blocks->back().keptPoints : nullptr;
}

void GradedDXFProcessor::onEndBlock(ParseState const& state)
{
    AbstractDXFProcessor::onEndBlock(state);
    m_keptPoints = nullptr;
}

} // namespace Import
} // namespace QorSystem
