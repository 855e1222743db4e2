/*
 * Turns coordinates, colours, texts and marks into the text lines of the Illustrator format.
 * Nearly all output passes through line(), which adds the line end, and coordinates pass through
 * toString(), which applies the shared scale factor and picks the number of digits. The mark
 * writers build on moveTo, lineTo and the two stroke operators, and wrap their strokes in a group
 * of their own. Colour and dash pattern hold until the next change, so a caller that sets them
 * must also reset them. The header has to come first, then the setup, the start state, the drawing
 * and the end section.
 */
#include "QORIllustrator.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/PointFeature.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/AssertionError.h>
#include <QorCore/PlotOptions.h>
#include <QorCore/RGBColor.h>
#include <QorGeo/GeoRectangle.h>

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace QorSystem {
namespace QORIllustrator {

namespace {
QString const ILLUST_Adobe = QStringLiteral("%!PS-Adobe-2.0");
QString const ILLUST_Createur = QStringLiteral("%%Creator: QOR System ");
QString const ILLUST_Titre_Doc = QStringLiteral("%%Title: ");
QString const ILLUST_Date_Time = QStringLiteral("%%Creation Date: ");
QString const ILLUST_Fonte = QStringLiteral("%%DocumentFonts: ");
QString const ILLUST_ProcSets = QStringLiteral("%%DocumentProcSets: Adobe_Illustrator881");
// Has no blank at its end because the header joins it to the corners with blanks.
QString const ILLUST_BoundingBox = QStringLiteral("%%BoundingBox:");
QString const ILLUST_End_Comment = QStringLiteral("%%EndComments");
QString const ILLUST_End_Prolog = QStringLiteral("%%EndProlog");
QString const ILLUST_BeginSetup = QStringLiteral("%%BeginSetup");
QString const ILLUST_EndSetup = QStringLiteral("%%EndSetup");
// Lower-case k sets the fill colour and upper-case K the stroke colour, both as cyan, magenta,
// yellow and black.
QString const ILLUST_k = QStringLiteral("k");
QString const ILLUST_KK = QStringLiteral("K");
// The starting graphics state: flatness 1, butt caps, mitred joins, line width 1 and mitre limit
// 4.
QString const ILLUST_i = QStringLiteral("1 i");
QString const ILLUST_JJ = QStringLiteral("0 J");
QString const ILLUST_j = QStringLiteral("0 j");
QString const ILLUST_w = QStringLiteral("1 w");
QString const ILLUST_M = QStringLiteral("4 M");
// The pattern goes between these two parts: "1 1" gives "[1 1]0 d", and nothing between them gives
// "[]0 d", a solid line.
QString const ILLUST_Debut_Dash = QStringLiteral("[");
QString const ILLUST_Fin_Dash = QStringLiteral("]0 d");
QString const ILLUST_MoveTo = QStringLiteral("m");
QString const ILLUST_LineTo = QStringLiteral("L");
QString const ILLUST_CurveTo = QStringLiteral("V");
QString const ILLUST_CurveTo2 = QStringLiteral("C");
// Lower-case s closes the path before stroking it; upper-case S strokes it open.
QString const ILLUST_s = QStringLiteral("s");
QString const ILLUST_S = QStringLiteral("S");
QString const ILLUST_Debut_Groupe = QStringLiteral("u");
QString const ILLUST_Fin_Groupe = QStringLiteral("U");
QString const ILLUST_Position_String = QStringLiteral("e");
QString const ILLUST_Taille_Fonte = QStringLiteral("z");
QString const ILLUST_String_Affichee = QStringLiteral("t");
QString const ILLUST_Fin_Bloc_Texte = QStringLiteral("T");
QString const ILLUST_Trailer = QStringLiteral("%%Trailer");
QString const ILLUST_EOF = QStringLiteral("%%EOF");
QString const newline = QStringLiteral("\r");

// One factor for all writers. It stays at 0.1, a tenth of full size, until setScale changes it.
double PostScript_Facteur = 0.1;

void line(QTextStream& out, QString const& text)
{
    out << text << newline;
}

// The family as one PostScript name: blanks, delimiters and controls become "_".
QString fontFamily()
{
    // The name is written after a slash in exportText, where a blank or delimiter would end it
    // early. "Courier New" becomes "Courier_New".
    QString family = QApplication::font().family();
    for (QChar& c : family)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || QStringLiteral("()<>[]{}/%").contains(c))
            c = QLatin1Char('_');
    return family;
}

// A text that keeps a comment on its line: every control character becomes a blank.
QString commentText(QString text)
{
    // A CR inside a file name would end the comment there, and the rest of the name would be read
    // as drawing commands.
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

// "0" left, "1" centred, "2" right; an alignment with none of these is written left.
int alignmentCode(Qt::Alignment alignment)
{
    // The first match wins, so left together with vertical centring gives 0. Vertical centring
    // without left is enough for 1.
    if (alignment & Qt::AlignLeft)
        return 0;
    if (alignment & (Qt::AlignHCenter | Qt::AlignVCenter))
        return 1;
    if (alignment & Qt::AlignRight)
        return 2;
    return 0;
}

// Six sizes are replaced by the numbers 1 to 6 and the rest pass unchanged: 24 becomes 3, 12 stays
// 12.
short mappedLetterSize(short size)
{
    switch (size) {
    case 10: return 1;
    case 18: return 2;
    case 24: return 3;
    case 27: return 4;
    case 30: return 5;
    case 36: return 6;
    default: return size;
    }
}

// A PostScript string body on one line: parentheses and backslashes escaped, CR as \r and
// every other control character as its octal escape.
QString escaped(QString const& text)
{
    QString body;
    body.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            body += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\r'))
            body += QLatin1String("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            body += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QLatin1Char('0'));
        else
            body += c;
    }
    return body;
}

void stroke(QTextStream& out, double x1, double y1, double x2, double y2)
{
    moveTo(out, x1, y1);
    lineTo(out, x2, y2);
    exportStrokeBegin(out);
}

// A stroke of length s along (ux, uy) from (x, y) with a 0.3 bar across its far end.
void notchStroke(QTextStream& out, double s, double x, double y, double ux, double uy)
{
    // The bar runs along (uy, -ux), at right angles to the stroke, and is 0.3 long only if (ux,
    // uy) has length 1. With s = 0.5 and direction (0, 1) from (2, 3), the end is (2, 3.5) and the
    // bar goes from (2.15, 3.5) to (1.85, 3.5).
    double const ex = x + s * ux, ey = y + s * uy;
    stroke(out, x, y, ex, ey);
    stroke(out, ex + 0.15 * uy, ey - 0.15 * ux, ex - 0.15 * uy, ey + 0.15 * ux);
}

// The callers repeat the first point at the end of their list; the closing stroke then has no
// visible side to add.
void closedPath(QTextStream& out, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (auto const& p : points) {
        if (first)
            moveTo(out, p.first, p.second);
        else
            lineTo(out, p.first, p.second);
        first = false;
    }
    exportStrokeEnd(out);
}

double tick(float a, float b)
{
    // The constants come down to a tenth of a + b: for 1 and 1 the result is 0.2. It is half the
    // length of a crossbar, as exportPunchHole draws it to both sides. The steps in float round to
    // single precision, so dropping them may change the last digits.
    float const sum = a + b;
    float const quotient = static_cast<float>(sum / 2.5396825396825);
    return quotient * 0.50793654 * 0.5;
}
} // namespace

double ILLUST_QOR_CM_A_72(double v)
{
    // One centimetre gives 28.35 points at factor 1 and 2.835 at factor 0.1.
    return v / 2.5396825396825 * 72 * PostScript_Facteur;
}

QString toString(double v)
{
    double const p = ILLUST_QOR_CM_A_72(v);
    // The digits of p truncated, as a decimal of any size (no integer type holds them all).
    double const whole = std::trunc(p);
    // n counts the characters before the decimal point, a minus sign included. From two on, four
    // more digits are kept, so 10 cm at factor 0.1 gives n = 2, six digits and "28.35". As the
    // precision exceeds the whole digits, a large value is not written with an exponent. Zero is
    // handled apart because -0.5 truncates to -0, which would print as two characters.
    int const n = whole == 0 ? 1 : QString::number(whole, 'f', 0).size();
    return QString::number(p, 'g', n >= 2 ? n + 4 : 4);
}

void setScale(float const& f)
{
    // Takes effect from the next coordinate written; lines already in the stream keep the old
    // scale.
    PostScript_Facteur = f;
}

void exportHeaderSection(QTextStream& out, QString const& fileName, GeoRectangle const& box)
{
    // Taken once, so that the date and the time belong to the same moment even around midnight.
    QDateTime const now = QDateTime::currentDateTime();
    // Rounds down to whole points: 28.35 becomes 28. Adding 0.0 turns a negative zero into plain
    // zero, which would otherwise print as "-0".
    auto corner = [](double v) { return QString::number(std::floor(ILLUST_QOR_CM_A_72(v)) + 0.0, 'f', 0); };
    line(out, ILLUST_Adobe);
    line(out, ILLUST_Createur + commentText(QCoreApplication::applicationName()));
    line(out, ILLUST_Titre_Doc + QLatin1Char('(') + commentText(QFileInfo(fileName).fileName()) + QLatin1Char(')'));
    line(out, ILLUST_Date_Time + QLatin1Char('(') + now.date().toString(Qt::ISODate) + QLatin1String(") (") +
                  now.time().toString(Qt::ISODate) + QLatin1Char(')'));
    line(out, ILLUST_Fonte + fontFamily());
    line(out, ILLUST_ProcSets);
    line(out, QStringList{ILLUST_BoundingBox, corner(box.minX()), corner(box.minY()), corner(box.maxX()),
                          corner(box.maxY())}
                  .join(QLatin1Char(' ')));
    line(out, ILLUST_End_Comment);
    line(out, ILLUST_End_Prolog);
}

void exportSetupSection(QTextStream& out)
{
    // The setup block is left empty; the graphics state is set by exportStandardBeginSection
    // instead.
    line(out, ILLUST_BeginSetup);
    line(out, ILLUST_EndSetup);
}

void exportStandardBeginSection(QTextStream& out)
{
    exportBlack(out);
    for (QString const& setting : {ILLUST_i, ILLUST_JJ, ILLUST_j, ILLUST_w, ILLUST_M})
        line(out, setting);
    exportPlainLine(out);
}

void exportStandardEndSection(QTextStream& out)
{
    line(out, ILLUST_Trailer);
    line(out, ILLUST_EOF);
}

void exportRGBColor(QTextStream& out, RGBColor const& color)
{
    // Channels run from 0 to 65535. The part shared by all three inks moves into black: red 32768
    // with green and blue 0 gives c 0.5, m 1, y 1, so k is 0.5 and the line reads "0 0.5 0.5 0.5".
    // Fill and stroke get the same values.
    double const c = 1 - color.red / 65535.0, m = 1 - color.green / 65535.0, y = 1 - color.blue / 65535.0;
    double const k = std::min(c, std::min(m, y));
    QString const values = QStringList{QString::number(c - k, 'g', 4), QString::number(m - k, 'g', 4),
                                       QString::number(y - k, 'g', 4), QString::number(k, 'g', 4)}
                               .join(QLatin1Char(' '));
    line(out, values + QLatin1Char(' ') + ILLUST_k);
    line(out, values + QLatin1Char(' ') + ILLUST_KK);
}

void exportBlack(QTextStream& out)
{
    exportRGBColor(out, kRGB_Noir);
}

void exportDashLine(QTextStream& out)
{
    // The dash lengths are fixed and do not follow the scale factor. The pattern stays on until
    // exportPlainLine is called.
    line(out, ILLUST_Debut_Dash + QLatin1String("1 1") + ILLUST_Fin_Dash);
}

void exportPlainLine(QTextStream& out)
{
    line(out, ILLUST_Debut_Dash + ILLUST_Fin_Dash);
}

void moveTo(QTextStream& out, double x, double y)
{
    line(out, toString(x) + QLatin1Char(' ') + toString(y) + QLatin1Char(' ') + ILLUST_MoveTo);
}

void lineTo(QTextStream& out, double x, double y)
{
    line(out, toString(x) + QLatin1Char(' ') + toString(y) + QLatin1Char(' ') + ILLUST_LineTo);
}

void curveTo(QTextStream& out, double x2, double y2, double x3, double y3)
{
    // The V operator takes the current point as the first control point, so only the second one
    // and the end point are written.
    line(out, QStringList{toString(x2), toString(y2), toString(x3), toString(y3), ILLUST_CurveTo}.join(QLatin1Char(' ')));
}

void curveTo(QTextStream& out, double x1, double y1, double x2, double y2, double x3, double y3)
{
    line(out, QStringList{toString(x1), toString(y1), toString(x2), toString(y2), toString(x3), toString(y3),
                          ILLUST_CurveTo2}
                  .join(QLatin1Char(' ')));
}

void exportStrokeBegin(QTextStream& out)
{
    line(out, ILLUST_S);
}

void exportStrokeEnd(QTextStream& out)
{
    line(out, ILLUST_s);
}

void exportPieceBeginEndFlag(QTextStream& out, bool begin)
{
    // Groups may nest, but each start needs its own end.
    line(out, begin ? ILLUST_Debut_Groupe : ILLUST_Fin_Groupe);
}

void exportText(QTextStream& out, TextQOR const* text)
{
    // Tested before the group is opened, so a null text leaves no open group behind.
    if (!text)
        QOR_THROW_ASSERTION(invalidOperationText());
    exportPieceBeginEndFlag(out, true);
    int const code = alignmentCode(text->alignment());
    short const size = mappedLetterSize(PlotOptions::loadFromPreferences().textLetterSize());
    // The third value is the line spacing, 1.2 times the size cut to a whole number: size 12 gives
    // 14. Neither number is multiplied by the scale factor.
    line(out, QStringList{QLatin1String("/_") + fontFamily(), QString::number(size),
                          QString::number(static_cast<short>(size * 1.2)), QStringLiteral("0"), QString::number(code),
                          ILLUST_Taille_Fonte}
                  .join(QLatin1Char(' ')));
    // Splitting an empty text still gives one empty part, so parts is never empty.
    QStringList const parts = text->content().split(QLatin1Char('\n'));
    GeoRectangle const box = text->boundingRect();
    // The anchor follows the alignment: left edge, middle or right edge of the box. A single line
    // starts at the bottom of the box, which also keeps the division below from dividing by zero.
    // With more lines the start lies below the top by the box height divided by the number of
    // lines less one.
    double const x = code == 0 ? box.minX() : code == 1 ? box.center().x() : box.maxX();
    double const y = parts.size() == 1 ? box.minY()
                                       : box.maxY() - std::max(box.maxY() - box.minY(), 0.0) / (parts.size() - 1);
    line(out, QLatin1String("[1 0 0 1 ") + toString(x) + QLatin1Char(' ') + toString(y) + QLatin1Char(']') +
                  ILLUST_Position_String);
    // The count is that of the characters before escaping: "a(b" is written as 3 with the body
    // "a\(b".
    for (QString const& part : parts)
        line(out, QString::number(part.size()) + QLatin1String(" (") + escaped(part) + QLatin1Char(')') +
                      ILLUST_String_Affichee);
    line(out, ILLUST_Fin_Bloc_Texte);
    exportPieceBeginEndFlag(out, false);
}

void exportMatch(QTextStream& out, double x, double y)
{
    exportPieceBeginEndFlag(out, true);
    // A square with sides of 0.5 around the point; the two strokes after it divide it into
    // quarters.
    closedPath(out, {{x - 0.25, y - 0.25}, {x + 0.25, y - 0.25}, {x + 0.25, y + 0.25}, {x - 0.25, y + 0.25},
                     {x - 0.25, y - 0.25}});
    stroke(out, x, y - 0.25, x, y + 0.25);
    stroke(out, x - 0.25, y, x + 0.25, y);
    exportPieceBeginEndFlag(out, false);
}

void exportSimpleNotch(QTextStream& out, double length, double x, double y, double ux, double uy)
{
    exportPieceBeginEndFlag(out, true);
    notchStroke(out, length, x, y, ux, uy);
    exportPieceBeginEndFlag(out, false);
}

void exportDoubleNotch(QTextStream& out, double length, double x, double y, double ux, double uy)
{
    exportPieceBeginEndFlag(out, true);
    // The two strokes start 0.5 to either side of the point, at right angles to the direction: for
    // (2, 3) and direction (0, 1) they start at (2.5, 3) and (1.5, 3).
    notchStroke(out, length, x + 0.5 * uy, y - 0.5 * ux, ux, uy);
    notchStroke(out, length, x - 0.5 * uy, y + 0.5 * ux, ux, uy);
    exportPieceBeginEndFlag(out, false);
}

void exportVNotch(QTextStream& out, double s, double x, double y, double ux, double uy)
{
    exportPieceBeginEndFlag(out, true);
    // The opening is as wide as the notch is deep. With s = 0.5 at (2, 3) and direction (0, 1) the
    // path is (2.25, 3), (2, 3.5), (1.75, 3). The open stroke leaves the side along the contour
    // undrawn.
    moveTo(out, x + 0.5 * s * uy, y - 0.5 * s * ux);
    lineTo(out, x + s * ux, y + s * uy);
    lineTo(out, x - 0.5 * s * uy, y + 0.5 * s * ux);
    exportStrokeBegin(out);
    exportPieceBeginEndFlag(out, false);
}

void exportUserNotch(QTextStream& out, double x, double y, double ux, double uy, double, NotchInside const& inside)
{
    exportPieceBeginEndFlag(out, true);
    // The loop variable hides the helper function stroke, so each segment is spelled out here.
    for (auto const& stroke : CDbPointQOR::getNotchSegments(GeoPoint2D(x, y), GeoPoint2D(ux, uy), inside)) {
        moveTo(out, stroke.first.x(), stroke.first.y());
        lineTo(out, stroke.second.x(), stroke.second.y());
        exportStrokeBegin(out);
    }
    exportPieceBeginEndFlag(out, false);
}

void exportPunchHole(QTextStream& out, double x, double y, PunchFeature const* feature)
{
    if (!feature)
        QOR_THROW_ASSERTION(invalidOperationText());
    auto size = [feature](int i) { return feature->value(i); };
    // Values 0 to 9 each switch on one shape, and several can be drawn over each other. A value
    // within 1e-5 of zero means the shape is absent.
    auto present = [&size](int i) { return std::fabs(size(i)) > 1e-5; };
    exportPieceBeginEndFlag(out, true);
    double const h = tick(size(0), size(1)), hv = tick(size(2), size(3));
    // Value 0 is the arm to the left and value 1 the arm to the right, each with a crossbar at its
    // end. With x = 5 and value 1 = 2 the right arm ends at 7. Both crossbars have the same
    // length, since h comes from the sum of the two values.
    for (int sign : {-1, 1}) {
        int const i = sign < 0 ? 0 : 1;
        if (present(i)) {
            float const end = static_cast<float>(x + sign * size(i));
            stroke(out, end, y, x, y);
            stroke(out, end, y - h, end, y + h);
        }
    }
    // The same for the vertical arms: value 2 goes towards smaller y, value 3 towards larger y.
    for (int sign : {-1, 1}) {
        int const i = sign < 0 ? 2 : 3;
        if (present(i)) {
            float const end = static_cast<float>(y + sign * size(i));
            stroke(out, x, end, x, y);
            stroke(out, x - hv, end, x + hv, end);
        }
    }
    if (present(4)) {
        double const c = size(4) / 2.0;
        stroke(out, x - c, y, x + c, y);
        stroke(out, x, y - c, x, y + c);
    }
    if (present(5)) {
        double const c = size(5) / 2.0;
        stroke(out, x - c, y - c, x + c, y + c);
        stroke(out, x - c, y + c, x + c, y - c);
    }
    if (present(6)) {
        // The order of the points makes the two long sides cross in the centre, like a bow tie.
        // For a size of 6 it is 6 wide and 2 high.
        double const a = size(6) / 6.0, b = size(6) / 2.0;
        closedPath(out, {{x - b, y + a}, {x + b, y - a}, {x + b, y + a}, {x - b, y - a}, {x - b, y + a}});
    }
    if (present(7)) {
        double const c = size(7) / 2.0;
        closedPath(out, {{x - c, y + c}, {x - c, y - c}, {x + c, y - c}, {x + c, y + c}, {x - c, y + c}});
    }
    if (present(8)) {
        // A square standing on its corner; the size is its diagonal, not its side.
        double const c = size(8) / 2.0;
        closedPath(out, {{x - c, y}, {x, y - c}, {x + c, y}, {x, y + c}, {x - c, y}});
    }
    if (present(9)) {
        // An octagon as wide and high as the size: for 10, a is 2 and b is 5, so the straight
        // sides are 4 long and the slanted ones about 4.24.
        double const a = size(9) / 5.0, b = size(9) / 2.0;
        closedPath(out, {{x - b, y - a}, {x - a, y - b}, {x + a, y - b}, {x + b, y - a}, {x + b, y + a},
                         {x + a, y + b}, {x - a, y + b}, {x - b, y + a}, {x - b, y - a}});
    }
    exportPieceBeginEndFlag(out, false);
}

} // namespace QORIllustrator
} // namespace QorSystem
