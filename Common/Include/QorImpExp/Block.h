#pragma once

#include <QorImpExp/Arc.h>
#include <QorImpExp/Line.h>
#include <QorImpExp/Polyline.h>
#include <QorImpExp/Text.h>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace QorSystem {

// One BLOCK of a DXF file with the entities drawn in it, in file order.
struct Block
{
    int layer = 0;     // code 8
    int tag = 0;
    bool flag = false;
    std::string name;  // code 2
    int flags = 0;     // code 70
    double baseX = 0.0; // base point, codes 10 and 20
    double baseY = 0.0;
    std::list<Polyline> polylines;
    VertexList points;     // the POINT entities
    VertexList keptPoints; // points a processor moves out of the point list
    std::list<Line> lines;
    std::list<Text> texts;
    std::list<Arc> arcs;
    bool entities = false; // set on the block that stands for the ENTITIES section
    // The vertices of the polylines while packed (see PackedVertices.h), and their number;
    // the polylines' own vertex lists are empty until they are unpacked.
    std::vector<unsigned char> packedVertices;
    std::size_t packedVertexCount = 0;
};

} // namespace QorSystem
