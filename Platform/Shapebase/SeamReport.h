#pragma once

#include <QString>

namespace QorSystem {

class CDbGroupObject;

// The seams of a piece in the document reports.
namespace SeamReport {
// "seam allowance side 1 A side 2 B notches N1 N2 follow F corners T1/C1 T2/C2 run #s-#e line L"
// for the sewing with that identifier (corners: type/cut at the run's start and end; L the
// line's 1-based index among the group's lines); "seam allowance none" when it is gone.
QString describe(CDbGroupObject const* group, long identifier);
} // namespace SeamReport

} // namespace QorSystem
