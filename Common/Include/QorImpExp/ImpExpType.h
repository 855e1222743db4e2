#pragma once

namespace QorSystem {
namespace Import {

// The kind of file an import or export back end works for.
enum ImpExpType { ImpExpNone = 0, ImpExpDxf = 3, ImpExpConvert = 4, ImpExpPlot = 5 };

} // namespace Import
} // namespace QorSystem
