#pragma once

#include <QString>

class QTextStream;

namespace QorSystem {

class GeoRectangle;
class NotchInside;
class PunchFeature;
struct RGBColor;
class TextQOR;

// Writers of the pieces of an Adobe Illustrator 88 file. Coordinates are centimetres, turned
// into points with the scale factor; every line ends with a lone CR.
namespace QORIllustrator {

double ILLUST_QOR_CM_A_72(double v);
QString toString(double v);
void setScale(float const& f);

void exportHeaderSection(QTextStream& out, QString const& fileName, GeoRectangle const& box);
void exportSetupSection(QTextStream& out);
void exportStandardBeginSection(QTextStream& out);
void exportStandardEndSection(QTextStream& out);
void exportRGBColor(QTextStream& out, RGBColor const& color);
void exportBlack(QTextStream& out);
void exportDashLine(QTextStream& out);
void exportPlainLine(QTextStream& out);
void moveTo(QTextStream& out, double x, double y);
void lineTo(QTextStream& out, double x, double y);
void curveTo(QTextStream& out, double x2, double y2, double x3, double y3);
// A Bézier curve from the current point with two control points, ended by a corner.
void curveTo(QTextStream& out, double x1, double y1, double x2, double y2, double x3, double y3);
void exportStrokeBegin(QTextStream& out);
void exportStrokeEnd(QTextStream& out);
void exportPieceBeginEndFlag(QTextStream& out, bool begin);
void exportText(QTextStream& out, TextQOR const* text);
void exportMatch(QTextStream& out, double x, double y);
void exportSimpleNotch(QTextStream& out, double length, double x, double y, double ux, double uy);
void exportDoubleNotch(QTextStream& out, double length, double x, double y, double ux, double uy);
void exportVNotch(QTextStream& out, double length, double x, double y, double ux, double uy);
// The strokes of a user-drawn notch; the width is not used.
void exportUserNotch(QTextStream& out, double x, double y, double ux, double uy, double width,
                     NotchInside const& inside);
void exportPunchHole(QTextStream& out, double x, double y, PunchFeature const* feature);

} // namespace QORIllustrator
} // namespace QorSystem
