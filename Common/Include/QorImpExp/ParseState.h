#pragma once

#include <string>
#include <utility>
#include <vector>

namespace QorSystem {
namespace Import {

// What the DXF reader hands to each callback: the groups of one entity.
// A group the entity does not carry keeps the value below (DXF's own default).
struct ParseState
{
    int layer = 0;          // code 8 as a number; a name that is not a number gives 0
    std::string layerName;  // code 8 as written
    int number = 0;         // the entity's number, rising in file order from 1 (ours)
    int line = 0;           // the line of the file where the entity starts (ours)
    double x = 0.0;         // first point, codes 10 and 20
    double y = 0.0;
    double x2 = 0.0;        // second point, codes 11 and 21 (the end of a LINE or an ATTDEF)
    double y2 = 0.0;
    double height = 0.0;    // TEXT and ATTDEF, code 40
    double rotation = 0.0;  // TEXT and ATTDEF, code 50, degrees
    double radius = 0.0;    // ARC and CIRCLE, code 40
    double startAngle = 0.0; // ARC, code 50, degrees; a CIRCLE gives 0
    double endAngle = 0.0;   // ARC, code 51, degrees; a CIRCLE gives 360
    double vertexExtra = 0.0; // VERTEX, code 42 (bulge)
    double curveValues[3] = {0.0, 0.0, 0.0}; // VERTEX, codes 40, 41 and 50
    double pointZ = 0.0;      // POINT, code 30: the first notch value
    double pointWidth = 0.0;  // POINT, code 39: the second notch value
    double pointAngle = 720.0; // POINT, code 50: the notch angle; 720 when the POINT has none
    int flags = 0;            // POLYLINE and LWPOLYLINE, code 70 (1 closed)
    std::string text;         // code 1: a TEXT's or an ATTDEF's value
    std::string style;        // code 7
    std::string name;         // code 2: the section, block or inserted block name, an ATTDEF tag
    std::string code;         // the first XDATA string, code 1000 (the TIIP code text)
    bool paperSpace = false;  // code 67 = 1: drawn in paper space
    double extrusion[3] = {0.0, 0.0, 1.0}; // codes 210, 220, 230: the normal of the entity's plane
    double scaleX = 1.0;      // INSERT, codes 41 and 42
    double scaleY = 1.0;
    // An entity of another kind: its number groups (codes 10 to 59 and 70 to 79, in file
    // order, the coordinates refused out of range as the others) and its texts (codes 1 and 3).
    std::vector<std::pair<int, double>> numbers;
    std::vector<std::pair<int, std::string>> texts;
};

} // namespace Import
} // namespace QorSystem
