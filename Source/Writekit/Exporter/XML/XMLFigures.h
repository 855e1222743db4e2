#pragma once

#include <QorConjoin/DbTypes.h>
#include <QorConjoin/TypeTrait.h>
#include <QorGeo/GeoPoint2D.h>

#include <QColor>
#include <QString>

#include <vector>

class QXmlStreamWriter;

namespace QorSystem {

class CDbPointQOR;
class LineObject;
class PunchFeature;

// The drawing vocabulary of the manager XML document: a `figure` is a polyline from its
// `start`, each `shape` one step of it, a line or a curve, in a line type and a colour.
namespace ManagerXml {

// Reals as the whole document writes them: at most six significant digits.
QString real(double value);
QString integer(long value);
QString yesNo(bool yes);
// The line type's name; empty for a value outside 0 to 11.
QString toString(e_Type_Trait type);
// "x,y"; empty for a null point.
QString toString(GeoPoint2D const* point);

void exportShapeLine(QXmlStreamWriter& xml, e_Type_Trait type, QColor const& color, GeoPoint2D const* end,
                     GeoPoint2D const* control);
// Opens a figure through the points; closes it only with `close`, so that a caller may add
// steps of its own.
void exportFigure(QXmlStreamWriter& xml, std::vector<GeoPoint2D const*> const& points, e_Type_Trait type,
                  QColor const& color, bool close);
void constructFigure(QXmlStreamWriter& xml, GeoPoint2D const& first, GeoPoint2D const& second, e_Type_Trait type,
                     QColor const& color, bool close);
void constructFigureFromPoints(QXmlStreamWriter& xml, std::vector<GeoPoint2D> const& points, e_Type_Trait type,
                               QColor const& color, bool close);
// The position of a point (or control point) of a line at a size.
GeoPoint2D graded(CDbPointQOR const& point, NumberBreakIndex const& size);
GeoPoint2D gradedControl(LineObject const& line, NumberBreakIndex const& size);
// One step along a line of the database at a size, to its end 1, or to its end 0 when
// `reversed`.
void exportFigureLine(QXmlStreamWriter& xml, LineObject const& line, bool reversed, NumberBreakIndex const& size,
                      QColor const& color);
// The figures of a punch-hole symbol centred on `centre`.
void exportPunchHoleImpl(QXmlStreamWriter& xml, GeoPoint2D const& centre, PunchFeature const& feature,
                         QColor const& color);

} // namespace ManagerXml
} // namespace QorSystem
