#include <Shapebase/ShapeInfo.h>

namespace QorSystem {

ShapeInfo::~ShapeInfo() {}

} // namespace QorSystem
