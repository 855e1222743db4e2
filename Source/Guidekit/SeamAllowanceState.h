#pragma once

#include <Shapemerge/CAssistantState.h>

#include <QPolygonF>
#include <QVector>

#include <vector>

namespace QorSystem {

class GeoPoint2D;

// "Seam Allowance": a piece without contour, a seam line outside the cut line, and internal
// lines with an end outside the contour. Works on a copy of the piece.
class CSeamAllowanceState : public CAssistantState
{
public:
    CSeamAllowanceState() { setName(QString::fromLatin1("Seam Allowance")); }

    using CAssistantState::name;
    QString name() const override { return nameMember(); }
    // When nothing is found the report keeps the text it had.
    bool isValid(CDbGroupObject* piece) const override;
    CSeamAllowanceState* duplicate() const override { return new CSeamAllowanceState(*this); }
};

// The ring of the piece's last contour, closed by its first point again; empty without
// contours. A null piece throws.
QPolygonF getPolygon(CDbGroupObject* piece);
QVector<QPointF> fromGeoPointVectorToQPointFVector(std::vector<GeoPoint2D> const& points);

} // namespace QorSystem
