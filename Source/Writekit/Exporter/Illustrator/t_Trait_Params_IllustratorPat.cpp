/*
 * Writes each segment received from a line drawing as a stroked path of two points inside its own
 * group.
 */
#include "t_Trait_Params_IllustratorPat.h"
#include "QORIllustrator.h"

namespace QorSystem {

void t_Trait_Params_IllustratorPat::drawingSingleLine(GeoPoint2D const& a, GeoPoint2D const& b)
{
    using namespace QORIllustrator;
    exportPieceBeginEndFlag(m_out, true);
    moveTo(m_out, a.x(), a.y());
    lineTo(m_out, b.x(), b.y());
    exportStrokeBegin(m_out);
    exportPieceBeginEndFlag(m_out, false);
}

} // namespace QorSystem
