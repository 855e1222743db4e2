#pragma once

#include <QorCore/QListEx.h>

class QXmlStreamWriter;

namespace QorSystem {

class GradationData;
class t_Plan;

namespace ManagerXml {

// One `set` element per frame set that the main contour of a graded group of the plan
// reaches, each set once, with the grading of the first group that reaches it.
void exportFrameSets(QXmlStreamWriter& xml, t_Plan const* plan);
// The `size` elements of one frame element: one per measure (per measure and level when
// there are levels), never beyond the grading's sizes.
void exportFrameSetGradingInfo(QXmlStreamWriter& xml, GradationData const& grading, QListEx<double> const& measures,
                               QListEx<double> const& levels);

} // namespace ManagerXml
} // namespace QorSystem
