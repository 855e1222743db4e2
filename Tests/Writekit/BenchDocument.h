#pragma once

#include <Shapebase/DocumentPat.h>

namespace BenchDocument {

// The writers' benchmark document: 40 graded pieces in 12 sizes, each with a 400-point
// outline (40 corners and 40 curves of 9 inner points, 4 notches).
QorSystem::DocumentPatPtr largeDocument();

} // namespace BenchDocument
