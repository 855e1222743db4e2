#include <Shapebase/Selection.h>

namespace QorSystem {

Selection::~Selection() {}

} // namespace QorSystem
