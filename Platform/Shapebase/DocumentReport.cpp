/*
 * Writes a document's contents in two forms: a compact JSON summary with counts per piece, and a
 * full text dump. The dump goes from the document's header and sizes to the pieces and then the
 * frame sets, and each piece runs through the functions of kPieceSections in their order. All of
 * them share the small formatters at the top, which fix the rounding, the quoting and the way
 * points are named. The document is only read.
 */
#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/FrameCenter.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameLink.h>
#include <QorConjoin/FrameMeasurementChart.h>
#include <QorConjoin/FrameSegment.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/FrameSpec.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/QorShirring.h>
#include <QorConjoin/Sewing.h>
#include <QorConjoin/TextQOR.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/DocumentReport.h>

#include "FeatureReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextStream>

#include <cmath>

namespace QorSystem {

namespace {

// Rounds to four decimals, so 1.23456 becomes 1.2346 and tiny differences in calculation rarely
// show in the output.
double rounded(double value)
{
    double r = std::round(value * 10000.0) / 10000.0;
    // A value such as -0.00001 rounds to negative zero, which equals 0.0 and is replaced by it
    // here; otherwise it would print as -0.0000.
    return r == 0.0 ? 0.0 : r;
}

QString fixed(double value)
{
    // Prints four decimals even for whole numbers, so 2 appears as 2.0000.
    return QString::number(rounded(value), 'f', 4);
}

QString point(GeoPoint2D const& p)
{
    return QStringLiteral("(%1, %2)").arg(fixed(p.x()), fixed(p.y()));
}

QString quoted(QString const& text)
{
    QString escaped = text;
    // Backslashes must be doubled first. Done last, this would also double the ones put in front
    // of quotes and line breaks.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    // Keeps a text with line breaks on one line of the dump.
    escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString number(CDbPointQOR const* p)
{
    // Points are named by their own number, not by their place in a list; a missing point shows as
    // #?.
    return p ? QStringLiteral("#%1").arg(p->number()) : QStringLiteral("#?");
}

QString numbers(std::vector<CDbPointQOR*> const& points)
{
    QStringList list;
    for (CDbPointQOR const* p : points)
        list.append(number(p));
    return list.join(QLatin1Char(' '));
}

QString sizeName(GradingSize const& size)
{
    return size.name();
}

// Covers all points of the group at their base positions, not just the outline. A group without
// points leaves the rectangle null.
GeoRectangle baseBounds(CDbGroupObject const* group)
{
    GeoRectangle bounds;
    for (CDbPointQOR const* p : group->vectors())
        bounds.include(p->basePosition());
    return bounds;
}

QJsonObject pieceSummary(PiecePat const& piece)
{
    CDbGroupObject const* group = piece.group();
    int outline = 0, turns = 0, curves = 0;
    // The three outline counts come from the first contour alone and stay 0 for a piece without
    // one.
    if (GabaritObject const* contour = group->getFirstGabarit()) {
        for (CDbPointQOR const* p : contour->points()) {
            ++outline;
            // A point of another type counts in the outline but in neither of the two others, so
            // turns and curves together may be fewer than the points.
            if (p->type() == CDbPointQOR::TurnPoint)
                ++turns;
            else if (p->type() == CDbPointQOR::CurveInnerPoint)
                ++curves;
        }
    }
    int notches = 0, holes = 0;
    // Notches and holes are sought among all points of the group, on the outline or not. A point
    // that is both counts in both.
    for (CDbPointQOR const* p : group->vectors()) {
        notches += p->isNotch() ? 1 : 0;
        holes += p->isPunchHole() ? 1 : 0;
    }
    int internalLines = 0;
    // The condition covers the whole && expression: an internal line adds one unless it belongs to
    // a dart, whose lines are not counted here.
    for (LineObject const* line : group->lines())
        internalLines += line->isInternal() && !group->grInDartInternalLink(line) ? 1 : 0;

    GeoRectangle bounds = baseBounds(group);
    QJsonArray bbox;
    // The corners are given as min x, min y, max x, max y; a piece without points gets an empty
    // array.
    if (!bounds.isNull())
        bbox = QJsonArray { rounded(bounds.minX()), rounded(bounds.minY()), rounded(bounds.maxX()), rounded(bounds.maxY()) };

    // QJsonObject sorts its keys, so the order of these inserts does not show in the output.
    QJsonObject summary;
    summary.insert(QStringLiteral("name"), piece.name());
    summary.insert(QStringLiteral("points"), outline);
    summary.insert(QStringLiteral("turnPoints"), turns);
    summary.insert(QStringLiteral("curvePoints"), curves);
    summary.insert(QStringLiteral("notches"), notches);
    summary.insert(QStringLiteral("drillHoles"), holes);
    summary.insert(QStringLiteral("internalLines"), internalLines);
    // The entry at index 0 is left out, as in dumpTexts, so the list must hold at least that one.
    // A list of three texts reports 2.
    summary.insert(QStringLiteral("texts"), group->texts().size() - 1);
    summary.insert(QStringLiteral("grainLine"), group->getGrainLine());
    summary.insert(QStringLiteral("bbox"), bbox);
    summary.insert(QStringLiteral("darts"), FeatureReport::dartCount(piece));
    summary.insert(QStringLiteral("pleats"), FeatureReport::pleatCount(piece));
    summary.insert(QStringLiteral("shirrings"), FeatureReport::shirringCount(piece));
    return summary;
}

// One line per point. The number, base position, type and feature code are written for every
// point, the remaining parts only where they apply.
void dumpPoint(QTextStream& out, CDbPointQOR const* p, short sizeCount)
{
    out << "    " << number(p) << ' ' << point(p->basePosition()) << " type " << p->type() << " code "
        << p->featureCode();
    if (p->isNotch()) {
        out << " notch direction " << point(GeoPoint2D(p->notchDirectionX(), p->notchDirectionY())) << " values "
            << point(GeoPoint2D(p->notchValue1(), p->notchValue2()));
    }
    if (p->featureCode() == PointFeature::UserNotch) {
        out << " shape depth " << fixed(p->notchInside().depth());
        for (NotchInside::Stroke const& stroke : p->notchInside().strokes())
            out << " stroke " << point(stroke.first) << ' ' << point(stroke.second);
    }
    // The punch feature is tested apart from the hole, because the rotation and the symbol values
    // are read through its pointer.
    if (p->isPunchHole() && p->punchFeature()) {
        // The names go by the index of PunchFeature::value, so both orders must agree. A new value
        // without a name here would leave a null entry in the array.
        static char const* const kSymbolNames[PunchFeature::kValueCount] = {
            "left", "right", "down", "up", "plus", "cross", "bowtie", "square", "diamond", "octagon"};
        out << " punch rotation " << fixed(p->punchFeature()->rotation());
        // Symbols whose value is practically zero are left out, which keeps the line to those in
        // use.
        for (int i = 0; i < PunchFeature::kValueCount; ++i)
            if (std::fabs(p->punchFeature()->value(i)) > 1e-5)
                out << ' ' << kSymbolNames[i] << ' ' << fixed(p->punchFeature()->value(i));
    }
    if (p->marker())
        out << " marker";
    if (p->isTemporary())
        out << " temporary";
    // Takes the larger of the group's size count and the point's own, so neither a missing nor a
    // surplus offset stays hidden. Five sizes and three offsets print five pairs.
    if (sizeCount > 0 || p->gradingCount() != 0) {
        short count = std::max<short>(sizeCount, static_cast<short>(p->gradingCount()));
        out << " grading";
        for (short i = 0; i < count; ++i)
            out << ' ' << point(p->delta(t_0_Based(i)));
    }
    // Irregular offsets have their own count and follow the regular ones instead of replacing
    // them.
    if (IrregularGradationData const* irregular = p->irregularGradation()) {
        out << " irregular";
        for (short i = 0; i < irregular->count(); ++i)
            out << ' ' << point(irregular->getGradation(t_0_Based(i)));
    }
    out << '\n';
}

// The indent comes from the caller, since the same line is printed below a contour and, two blanks
// deeper, below a line.
void dumpCurve(QTextStream& out, CurveObject const* curve, char const* indent)
{
    out << indent << "curve " << number(curve->getStartPoint()) << '-' << number(curve->getEndPoint()) << " control "
        << point(curve->baseControl());
    if (curve->controlGradingCount() != 0) {
        out << " grading";
        for (GeoPoint2D const& d : curve->controlGrading())
            out << ' ' << point(d);
    }
    // The count is printed even when it is 0; the numbers follow only if there are inner points.
    out << " inner " << curve->innerPoints().size();
    if (!curve->innerPoints().empty())
        out << ' ' << numbers(curve->innerPoints());
    if (curve->isGenerated())
        out << " generated";
    out << '\n';
}

QString alignmentText(Qt::Alignment alignment)
{
    QStringList parts;
    // The first matching flag decides, and without one the result is left or, further down, top.
    // Qt::AlignCenter holds both centre flags and prints as hcentre|vcentre.
    parts << ((alignment & Qt::AlignRight) ? QStringLiteral("right")
              : (alignment & Qt::AlignHCenter) ? QStringLiteral("hcentre")
              : (alignment & Qt::AlignJustify) ? QStringLiteral("justify") : QStringLiteral("left"));
    parts << ((alignment & Qt::AlignBottom) ? QStringLiteral("bottom")
              : (alignment & Qt::AlignVCenter) ? QStringLiteral("vcentre")
              : (alignment & Qt::AlignBaseline) ? QStringLiteral("baseline") : QStringLiteral("top"));
    return parts.join(QLatin1Char('|'));
}

// The parts of a piece's dump, each a function of the piece, in the order they print. A
// record the model gains gets a function here and its place in kPieceSections.
typedef void (*PieceSection)(QTextStream& out, PiecePat const& piece);

void dumpPieceInfo(QTextStream& out, PiecePat const& piece)
{
    CDbPieceInfo const* info = piece.group()->pieceInfo();
    out << "  Info: pattern " << quoted(info->patternNumber) << " category " << quoted(info->category)
        << " description " << quoted(info->description) << " fabric " << quoted(info->fabric) << " code "
        << quoted(info->pieceCode) << " reference " << quoted(info->referenceCode) << " quantity " << info->quantity
        << " paired " << (info->paired ? "yes" : "no") << " annotation " << quoted(info->annotation);
    // The marker id and the placing flags only where they are set.
    if (!info->markerId.isEmpty())
        out << " marker " << quoted(info->markerId);
    // Printed in hexadecimal so that single bits can be read off: flags of 18 appear as 0x12.
    if (info->flags != 0)
        out << " flags 0x" << QString::number(info->flags, 16);
    out << '\n';
}

// The piece's state where it is not the default: image, colour, selection, lock, seams.
void dumpPieceState(QTextStream& out, PiecePat const& piece)
{
    CDbGroupObject const* group = piece.group();
    QStringList state;
    if (piece.isImage())
        state << QStringLiteral("image");
    // Black is the default and goes unmentioned; another colour is written as QColor names it, in
    // the form #rrggbb.
    if (group->color() != QColor(Qt::black))
        state << QStringLiteral("colour ") + group->color().name();
    if (group->isSelected())
        state << QStringLiteral("selected");
    if (group->isPiece())
        state << QStringLiteral("piece");
    if (group->isLocked())
        state << QStringLiteral("locked");
    if (group->hasSeam())
        state << QStringLiteral("seam");
    if (group->getSewingState() != 0)
        state << QStringLiteral("sewing state %1").arg(group->getSewingState());
    // A piece with nothing but defaults gets no state line at all.
    if (!state.isEmpty())
        out << "  State: " << state.join(QLatin1Char(' ')) << '\n';
}

void dumpGrainAndMirror(QTextStream& out, PiecePat const& piece)
{
    CDbGroupObject const* group = piece.group();
    if (group->getGrainLine()) {
        double x1 = 0.0, x2 = 0.0, y = 0.0;
        // The line is horizontal: both ends share the one y, and only the x values differ.
        group->getGrainLineEndPoint(false, nullptr, 0, &x1, &x2, &y);
        out << "  Grain line: " << (group->hasOwnGrainLine() ? "own " : "") << point(GeoPoint2D(x1, y)) << ' '
            << point(GeoPoint2D(x2, y)) << '\n';
    } else {
        out << "  Grain line: none\n";
    }
    if (group->hasMirrorLine())
        out << "  Mirror line: " << point(group->mirrorStart()) << ' ' << point(group->mirrorEnd())
            << FeatureReport::mirrorFields(piece) << '\n';
    else
        out << "  Mirror line: none\n";
    out << "  Symmetry: " << group->symmetryType() << '\n';
}

void dumpPoints(QTextStream& out, PiecePat const& piece)
{
    CDbGroupObject const* group = piece.group();
    QList<CDbPointQOR*> points = group->vectors();
    out << "  Points: " << points.size() << '\n';
    // The group's size count goes along so that a point with fewer offsets of its own still prints
    // an entry for each size.
    for (CDbPointQOR const* p : points)
        dumpPoint(out, p, group->sizeCount());
}

void dumpContours(QTextStream& out, PiecePat const& piece)
{
    CDbGroupObject const* group = piece.group();
    // Needed to turn a sewing's line into the number under which dumpLines prints it.
    QList<LineObject*> lines = group->lines();
    int contourIndex = 0;
    for (GabaritObject const* contour : group->gabarits()) {
        out << "  Contour " << ++contourIndex << ": " << contour->pointCount() << " points, "
            << (contour->isClockwiseRotation() ? "clockwise" : "counter-clockwise") << '\n';
        out << "    ring " << numbers(contour->points()) << '\n';
        for (CurveObject const* curve : contour->curves())
            dumpCurve(out, curve, "    ");
        // The place in the list plus one matches the numbering of dumpLines, which starts at 1. A
        // line that is not in the list gives -1 from indexOf and so prints as 0.
        for (Sewing const* sewing : contour->sewings())
            out << "    sewing line " << lines.indexOf(sewing->line()) + 1 << " allowance " << fixed(sewing->allowance())
                << '\n';
        for (QorShirring const* shirring : contour->shirrings()) {
            // A one-sided shirring has no side 2.
            QString const side2 = shirring->getVector(1, 2)
                                      ? numbers({shirring->getVector(1, 2), shirring->getVector(2, 2)})
                                      : QStringLiteral("none");
            // getVector takes the end first and the side second, so the two calls give both ends
            // of side 1.
            out << "    shirring " << shirring->identifier() << " side 1 "
                << numbers({shirring->getVector(1, 1), shirring->getVector(2, 1)}) << " side 2 " << side2 << '\n';
        }
    }
}

void dumpLines(QTextStream& out, PiecePat const& piece)
{
    QList<LineObject*> lines = piece.group()->lines();
    out << "  Lines: " << lines.size() << '\n';
    int lineIndex = 0;
    for (LineObject const* line : lines) {
        out << "    line " << ++lineIndex << " kind " << line->kind() << ' ' << number(line->getV1()) << '-'
            << number(line->getV2());
        // Solid is the usual style and is not written; another appears as its enum number.
        if (line->lineStyle() != e_Solid)
            out << " style " << static_cast<int>(line->lineStyle());
        // A curved line ends its own row here and the curve follows on the next, indented deeper.
        // A straight one finishes on the same row.
        if (line->getCurve()) {
            out << '\n';
            dumpCurve(out, line->getCurve(), "      ");
        } else {
            out << " straight\n";
        }
    }
}

void dumpTexts(QTextStream& out, PiecePat const& piece)
{
    QList<TextQOR*> texts = piece.group()->texts();
    out << "  Texts: " << texts.size() - 1 << '\n';
    // Starts at 1 to pass over the entry that the count above leaves out, so the number printed is
    // also the index in the list.
    for (int i = 1; i < texts.size(); ++i) {
        TextQOR const* text = texts[i];
        out << "    text " << i << ' ' << quoted(text->content()) << " at " << point(text->position()) << " height "
            << fixed(text->height()) << " rotation " << fixed(text->rotation()) << " letter " << text->letterSize()
            << " align " << alignmentText(text->alignment()) << " style " << quoted(text->style()) << '\n';
    }
}

void dumpFreePoints(QTextStream& out, PiecePat const& piece)
{
    CDbGroupObject const* group = piece.group();
    QStringList holes;
    for (CDbPointQOR const* p : group->punchHoles())
        holes.append(number(p));
    // The blank after the count is written only when numbers follow, so an empty list leaves none
    // at the end of the line.
    out << "  Punch holes: " << holes.size() << (holes.isEmpty() ? "" : " ") << holes.join(QLatin1Char(' ')) << '\n';
    QStringList internal;
    for (CDbPointQOR const* p : group->internalPoints())
        internal.append(number(p));
    out << "  Internal points: " << internal.size() << (internal.isEmpty() ? "" : " ")
        << internal.join(QLatin1Char(' ')) << '\n';
}

// The entries the commands that change no geometry left, where there are any.
void dumpEditLog(QTextStream& out, PiecePat const& piece)
{
    QStringList const& log = piece.group()->editLog();
    if (log.isEmpty())
        return;
    out << "  Edit log: " << log.size() << '\n';
    for (QString const& entry : log)
        out << "    " << quoted(entry) << '\n';
}

// The order here is the order of the text, so moving an entry changes the dump of every piece.
// FeatureReport::dump takes the same arguments as the local functions and can stand among them.
const PieceSection kPieceSections[] = {
    dumpPieceInfo, dumpPieceState, dumpGrainAndMirror, dumpPoints, dumpContours,
    dumpLines,     dumpTexts,      dumpFreePoints,     FeatureReport::dump, dumpEditLog,
};

// Writes the heading and hands the stream to one section after another. The index is the caller's
// count from 1.
void dumpPiece(QTextStream& out, int index, PiecePat const& piece)
{
    out << "Piece " << index << ' ' << quoted(piece.name()) << " style " << piece.styleKind() << " production "
        << (piece.isProduction() ? "yes" : "no") << '\n';
    for (PieceSection section : kPieceSections)
        section(out, piece);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString values(QListEx<double> const& list)
{
    QStringList texts;
    for (double value : list)
        texts.append(fixed(value));
    return texts.join(QLatin1Char(' '));
}

// The measures, levels and formulas of an element, one line each where there are any.
void dumpFrameValues(QTextStream& out, BaseFrame const& element, char const* indent)
{
    // Empty lists and missing formulas give no line, so an element without values adds nothing
    // below its heading.
    if (!element.measures().isEmpty())
        out << indent << "measures " << values(element.measures()) << '\n';
    if (!element.levels().isEmpty())
        out << indent << "levels " << values(element.levels()) << '\n';
    if (element.measureFormula())
        out << indent << "measure formula " << quoted(element.measureFormula()->toString()) << '\n';
    if (element.levelFormula())
        out << indent << "level formula " << quoted(element.levelFormula()->toString()) << '\n';
}

void dumpFrameSet(QTextStream& out, int index, FrameSet const& set, GestFrames const& frames)
{
    // An element's ends are FramePoint references, not coordinates. The GestFrames object resolves
    // them to positions, so it must be the one the set belongs to.
    auto at = [&frames](FramePoint const& p) { return point(frames.position(p)); };
    out << "  Set " << index << ' ' << quoted(set.name()) << '\n';
    for (FrameCenter const* center : set.centers()) {
        out << "    Center " << quoted(center->name()) << " characteristic " << center->type() << ' '
            << at(center->firstPoint()) << ' ' << at(center->secondPoint()) << '\n';
        // Frames are nested under their center, while segments, links, specs and charts stand
        // directly in the set.
        for (FrameFrame const* frame : center->frames()) {
            out << "      Frame " << quoted(frame->name()) << " sides " << yesNo(!frame->withoutSides())
                << " proportion " << fixed(frame->proportion()) << " perimeter " << yesNo(frame->onPerimeter())
                << " internal " << yesNo(frame->isInternal()) << " locked " << yesNo(frame->lockCharacteristic()) << ' '
                << at(frame->firstPoint()) << ' ' << at(frame->secondPoint()) << '\n';
            dumpFrameValues(out, *frame, "        ");
        }
    }
    for (FrameSegment const* segment : set.segments()) {
        out << "    Segment " << quoted(segment->name()) << " constraint " << segment->constraint() << " influence "
            << fixed(segment->influence()) << ' ' << at(segment->firstPoint()) << ' ' << at(segment->secondPoint())
            << '\n';
        dumpFrameValues(out, *segment, "      ");
    }
    for (FrameLink const* link : set.links()) {
        QStringList linked;
        // A linked frame is named with its center, as in "Waist:Front", because the frame's name
        // alone need not be unique. One without a center keeps the colon and prints as ":Front".
        for (FrameFrame const* frame : link->frames())
            linked << quoted((frame->center() ? frame->center()->name() : QString()) + QLatin1Char(':')
                             + frame->name());
        out << "    Link " << quoted(link->name()) << " frames " << linked.size() << (linked.isEmpty() ? "" : " ")
            << linked.join(QLatin1Char(' ')) << '\n';
        dumpFrameValues(out, *link, "      ");
    }
    for (FrameSpec const* spec : set.specs()) {
        out << "    Spec " << quoted(spec->name()) << '\n';
        dumpFrameValues(out, *spec, "      ");
    }
    for (FrameMeasurementChart const* chart : set.measurementCharts()) {
        out << "    Chart " << quoted(chart->name()) << '\n';
        dumpFrameValues(out, *chart, "      ");
    }
}

} // namespace

// Gives one JSON object with the size names, the base size and a summary of each listed piece, in
// the document's order.
QByteArray DocumentReport::summaryJson(DocumentPat const& document)
{
    GradingNest nest = document.gradingNest();
    QJsonArray sizes;
    for (GradingSize const& size : nest.sizeList())
        sizes.append(sizeName(size));
    // An empty nest has no medium size to ask for, so the base size is then an empty string.
    QString base = nest.isEmpty() ? QString() : sizeName(nest.getSize(nest.mediumSize()));
    QJsonArray pieces;
    // The mask 255 has the low eight bits set, so a piece is listed if its style kind uses any of
    // them. dump passes the same mask, and both therefore report the same pieces.
    for (PiecePatPtr const& piece : document.pieces(255))
        pieces.append(pieceSummary(*piece));

    QJsonObject root;
    root.insert(QStringLiteral("sizes"), sizes);
    root.insert(QStringLiteral("baseSize"), base);
    root.insert(QStringLiteral("pieces"), pieces);
    // Compact output has no line breaks or indentation, so the whole summary is one line.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QString DocumentReport::dump(DocumentPat const& document)
{
    QString text;
    QTextStream out(&text);
    // The overload flushes the stream before it returns, so the text is complete when it is handed
    // back.
    dump(document, out);
    return text;
}

// Writes to a stream the caller owns, which lets a large dump go straight to its target without
// being held in a string.
void DocumentReport::dump(DocumentPat const& document, QTextStream& out)
{
    out << "Document " << quoted(document.name()) << '\n';
    // The file and the summary only where they are set.
    if (!document.filePath().isEmpty())
        out << "File: " << quoted(document.filePath()) << '\n';
    // One set field is enough for the line to appear. Comments, keywords and date are then all
    // printed, if need be as empty quotes, while the version is added only when it is set.
    SummaryInfo const summary = document.summaryInfo();
    if (!summary.comments.isEmpty() || !summary.keywords.isEmpty() || summary.date.isValid()
        || !summary.version.isEmpty()) {
        out << "Summary: comments " << quoted(summary.comments) << " keywords " << quoted(summary.keywords) << " date "
            << quoted(summary.date.toString(Qt::ISODate));
        if (!summary.version.isEmpty())
            out << " version " << quoted(summary.version);
        out << '\n';
    }
    GradingNest nest = document.gradingNest();
    out << "Sizes: " << nest.sizeCount();
    // The base is the nest's medium size and is asked for only when there are sizes; otherwise the
    // line ends after the count of 0.
    if (!nest.isEmpty())
        out << ", base " << quoted(sizeName(nest.getSize(nest.mediumSize())));
    out << '\n';
    int sizeIndex = 0;
    for (GradingSize const& size : nest.sizeList()) {
        // The leading figure is the place in the nest counted from 1, which can differ from the
        // size's own number printed after it.
        out << "  " << ++sizeIndex << ": number " << size.number << " name " << quoted(size.name()) << " break "
            << size.sizeBreak.toString() << '\n';
    }
    QListEx<PiecePatPtr> pieces = document.pieces(255);
    out << "Pieces: " << pieces.size() << '\n';
    int index = 0;
    for (PiecePatPtr const& piece : pieces)
        dumpPiece(out, ++index, *piece);
    // Frame sets only where there are any, so documents without frames dump as before.
    GestFrames const* frames = document.database()->gestFrames();
    // The database may have no frames object, so the pointer is tested before its sets are read.
    if (frames && !frames->sets().isEmpty()) {
        out << "Frame sets: " << frames->sets().size() << '\n';
        int setIndex = 0;
        for (FrameSet const* set : frames->sets())
            dumpFrameSet(out, ++setIndex, *set, *frames);
    }
    // Pushes out what the stream still buffers, so the caller can read the target while the stream
    // is still open.
    out.flush();
}

} // namespace QorSystem
