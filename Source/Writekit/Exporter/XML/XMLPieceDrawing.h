#pragma once

class QXmlStreamWriter;

namespace QorSystem {

class CDbGroupObject;

namespace ManagerXml {

// One `size` element per size of the piece's grading: its area and perimeters and its
// drawings graded to that size. A piece without grading or piece information gets none; one
// without a main contour gets "0" measures and no grain line.
void exportPieceGradingInfo(QXmlStreamWriter& xml, CDbGroupObject const& group);

} // namespace ManagerXml
} // namespace QorSystem
