#pragma once

#include <vector>

namespace QorSystem {

class CDbPointQOR;
class LineObject;

// One line of a figure and its direction: reversed, it is walked from its end 1 to its end 0.
struct LineStep
{
    LineObject const* line;
    bool reversed;

    CDbPointQOR const* start() const;
    CDbPointQOR const* end() const;
};

// The chain of lines from `first` cut into figures: consecutive lines that share an end point
// form one figure, each turned to go on from where the one before ends; every break in the
// chain starts a new figure. Both XML writers draw internal lines this way.
std::vector<std::vector<LineStep>> lineFigures(LineObject const* first);

} // namespace QorSystem
