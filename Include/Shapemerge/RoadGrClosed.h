#pragma once

#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;

// Closed paths through the lines of a group.
class RoadGrClosed
{
public:
    // The closed path of the group's lines that encloses the largest area: the lines' points
    // (inner curve points included) are the nodes, shared point objects join lines, and the
    // path runs round the outside of the largest connected figure, without the lines that
    // only hang off it. False, with `path` empty, when the lines close no area.
    static bool findClosePathMaximal(CDbGroupObject const& group, std::vector<CDbPointQOR*>& path);
};

} // namespace QorSystem
