#pragma once

namespace QorSystem {

class CDbGroupObject;

// The points of a piece that carry a feature code (notch or punch-hole kind): those of its
// contours, then its own points, each point once. A null group is a broken assumption.
int countPointsOfCode(CDbGroupObject const* group, int code);

} // namespace QorSystem
