/*
 * Writes a document's pieces as Illustrator drawing commands. exportDocument copies the pieces,
 * shifts them to a common origin and writes the header and start state. It then sends each piece
 * through exportInColor to exportPiece, once or once per size. The helpers work out geometry in
 * centimetres and leave scaling and syntax to the QORIllustrator writers. Colour and dash pattern
 * are state inside the output: a helper that switches to dashes returns to solid before it ends,
 * and the helpers after it count on that. The scale is one shared factor, so setScale has to run
 * before exportDocument to affect it.
 */
#include "IllustratorExporter.h"
#include "QORIllustrator.h"
#include "t_Trait_Params_IllustratorPat.h"
#include "../CurveSpans.h"
#include "../ExportBounds.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPieceInfo.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/QorShirring.h>
#include <QorConjoin/Sewing.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/AssertionError.h>
#include <QorCore/FabricList.h>
#include <QorCore/PlotOptions.h>
#include <QorCore/RGBColor.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/SizeBreak.h>
#include <Shapeview/GraphicDevice.h>

#include <QIODevice>
#include <QTextStream>

#include <memory>
#include <set>

namespace QorSystem {

using namespace QORIllustrator;

namespace {
typedef IllustratorExporter::Options Options;

void moveTo(QTextStream& out, GeoPoint2D const& p)
{
    // The qualified name is needed: inside the unnamed namespace a plain moveTo finds only this
    // overload, not the one that takes two doubles.
    QORIllustrator::moveTo(out, p.x(), p.y());
}

void lineTo(QTextStream& out, GeoPoint2D const& p)
{
    QORIllustrator::lineTo(out, p.x(), p.y());
}

// A missing point is drawn at (0, 0), so the callers below can pass on what a getter returns
// without testing it for null.
GeoPoint2D at(CDbPointQOR const* point)
{
    return point ? point->position() : GeoPoint2D(0.0, 0.0);
}

void segment(QTextStream& out, GeoPoint2D const& a, GeoPoint2D const& b)
{
    moveTo(out, a);
    lineTo(out, b);
    exportStrokeBegin(out);
}

void begin(QTextStream& out)
{
    exportPieceBeginEndFlag(out, true);
}

void end(QTextStream& out)
{
    exportPieceBeginEndFlag(out, false);
}

void exportColor(QTextStream& out, QColor const& color)
{
    exportRGBColor(out, classicConvert<RGBColor, QColor>(color));
}

// A group without piece info asks with a null fabric name and its own colour. The fabric list is
// loaded from the preferences at each call.
QColor fabricColor(CDbGroupObject const& group)
{
    QString const fabric = group.pieceInfo() ? group.pieceInfo()->fabric : QString();
    return FabricList::loadFromPreferences().color(fabric, group.color());
}

// The line cut by its style; each straight segment is its own group.
void exportLine(QTextStream& out, LineObject* line)
{
    // The params object receives the segments that drawTrait cuts from the line and writes them
    // straight to out, so nothing is left to write afterwards.
    t_Trait_Params_IllustratorPat params(out);
    GraphicDevice().drawTrait(line, &params, 0.0);
}

// The first leg to the centre is dashed; the second leg and the segment between points 17 and 2
// are solid. The solid pattern is set last, so what follows is not dashed.
void exportPince(QTextStream& out, DartContour const* dart)
{
    GeoPoint2D centre(0.0, 0.0);
    dart->pICGetCenter(&centre);
    begin(out);
    exportDashLine(out);
    segment(out, at(dart->pICGetVector(4)), centre);
    exportPlainLine(out);
    segment(out, at(dart->pICGetVector(3)), centre);
    segment(out, at(dart->pICGetVector(17)), at(dart->pICGetVector(2)));
    end(out);
}

void exportPli(QTextStream& out, Fold const* fold)
{
    auto v = [fold](short side, short index) { return at(fold->PLI_getVector(side, index)); };
    CDbPointQOR *centre1 = nullptr, *centre2 = nullptr;
    fold->PLI_getVCentre(1, &centre1);
    fold->PLI_getVCentre(2, &centre2);
    // m lies halfway between the two centres: with c1 (2, 4) and c2 (6, 4) it is (4, 4). A centre
    // that was not filled in counts as (0, 0) and shifts m as well.
    GeoPoint2D const c1 = at(centre1), c2 = at(centre2), m = (c1 + c2) * 0.5;
    begin(out);
    exportDashLine(out);
    segment(out, v(1, 2), c1);
    segment(out, v(2, 2), c2);
    segment(out, v(2, 6), m);
    exportPlainLine(out);
    segment(out, v(2, 1), c2);
    segment(out, v(1, 1), c1);
    segment(out, v(1, 6), m);
    segment(out, v(1, 1), v(2, 1));
    segment(out, v(1, 2), v(2, 2));
    end(out);
}

void exportShirring(QTextStream& out, QorShirring const* shirring)
{
    begin(out);
    // Each pass joins a point of side 1 to its partner on side 2, solid up to the midpoint and
    // dashed beyond it. The first half relies on the solid pattern being set already, by the
    // caller or by the end of the previous pass.
    for (short i = 1; i <= 2; ++i) {
        // A one-sided shirring has no side 2.
        if (!shirring->getVector(1, i) || !shirring->getVector(2, i))
            continue;
        GeoPoint2D const p = at(shirring->getVector(1, i)), q = at(shirring->getVector(2, i)), m = (p + q) * 0.5;
        segment(out, p, m);
        exportDashLine(out);
        segment(out, m, q);
        exportPlainLine(out);
    }
    end(out);
}

// Two open paths run through the centre, the first dashed and the second solid. Each is stroked by
// itself, because a change of pattern has to come between them.
void exportInternalDart(QTextStream& out, CDbInternalDart const* dart)
{
    CDbPointQOR centre;
    dart->getVCenter(&centre);
    begin(out);
    exportDashLine(out);
    moveTo(out, at(dart->dartGetVector(1, 2)));
    lineTo(out, centre.position());
    lineTo(out, at(dart->dartGetVector(3, 6)));
    exportStrokeBegin(out);
    exportPlainLine(out);
    moveTo(out, at(dart->dartGetVector(1, 1)));
    lineTo(out, centre.position());
    lineTo(out, at(dart->dartGetVector(2, 6)));
    exportStrokeBegin(out);
    end(out);
}

void exportGrainLine(QTextStream& out, CDbGroupObject const& group)
{
    bool startArrow = false, endArrow = false;
    double unused = 0.0, x1 = 0.0, x2 = 0.0, y = 0.0;
    group.getGrainLineFeature(&startArrow, &endArrow, &unused);
    group.getGrainLineEndPoint(false, nullptr, 0, &x1, &x2, &y);
    begin(out);
    // The whole grain line is one open path, and each arrowhead is a half head above the line.
    // With x1 = 2, x2 = 10, y = 5 and both arrows, the path is (3, 5), (3, 5.5), (2, 5), (10, 5),
    // (9, 5.5), (9, 5). Without a start arrow it begins at (2, 5).
    if (startArrow) {
        moveTo(out, GeoPoint2D(x1 + 1, y));
        lineTo(out, GeoPoint2D(x1 + 1, y + 0.5));
        lineTo(out, GeoPoint2D(x1, y));
    } else {
        moveTo(out, GeoPoint2D(x1, y));
    }
    lineTo(out, GeoPoint2D(x2, y));
    if (endArrow) {
        lineTo(out, GeoPoint2D(x2 - 1, y + 0.5));
        lineTo(out, GeoPoint2D(x2 - 1, y));
    }
    exportStrokeBegin(out);
    end(out);
}

void exportMarks(QTextStream& out, CDbPointQOR const& point, double notchLength)
{
    double const x = point.x(), y = point.y(), ux = point.notchDirectionX(), uy = point.notchDirectionY();
    // The feature code picks one notch or punch hole, and an unlisted code draws nothing. The
    // match mark is tested separately below, so a point can get both.
    if (PointFeature::vectorIsNotchOrPunchHole(&point)) {
        switch (point.featureCode()) {
        case PointFeature::SingleNotch: exportSimpleNotch(out, notchLength, x, y, ux, uy); break;
        case PointFeature::DoubleNotch: exportDoubleNotch(out, notchLength, x, y, ux, uy); break;
        case PointFeature::VNotch: exportVNotch(out, notchLength, x, y, ux, uy); break;
        case PointFeature::PunchHole:
        case PointFeature::UserPunchHole: exportPunchHole(out, x, y, point.punchFeature().get()); break;
        case PointFeature::UserNotch:
            exportUserNotch(out, x, y, ux, uy, point.notchThird(), point.notchInside());
            break;
        default: break;
        }
    }
    if (point.match())
        exportMatch(out, x, y);
}

// The outline through every point of the contour, each span of a curve as its own Bézier.
void exportOutline(QTextStream& out, GabaritObject const& contour)
{
    // Only the first step gives a start point. Each later step continues from where the previous
    // one ended, so the steps must be written in the order received.
    std::vector<OutlineStep> const steps = contourOutline(contour);
    if (!steps.empty())
        moveTo(out, steps.front().from->position());
    for (OutlineStep const& step : steps) {
        CurveSpan const& span = step.span;
        if (step.curved)
            curveTo(out, span.control1.x(), span.control1.y(), span.control2.x(), span.control2.y(), span.end.x(),
                    span.end.y());
        else
            lineTo(out, span.end);
    }
    // The closing stroke also joins the last point to the first, which keeps the outline shut even
    // if the steps stop short of it.
    exportStrokeEnd(out);
}

// The order is outline, point marks, dashed sewing lines, then darts, folds and shirrings. Without
// sewing, a dart or fold whose IsInCouture test holds for this contour is left out; shirrings have
// no such test.
void exportGabarit(QTextStream& out, GabaritObject const& contour, bool sewing)
{
    exportOutline(out, contour);
    // Read once for each contour, so that its notches share one length.
    double const notchLength = PlotOptions::loadFromPreferences().notchLength();
    begin(out);
    for (CDbPointQOR const* point : contour.points())
        exportMarks(out, *point, notchLength);
    end(out);
    if (sewing) {
        exportDashLine(out);
        std::vector<Sewing*> const sewings = contour.sewings();
        // The test keeps an empty group out of the file when the contour has no sewings.
        if (!sewings.empty()) {
            begin(out);
            for (Sewing const* seam : sewings)
                if (seam->line())
                    exportLine(out, seam->line());
            end(out);
        }
        exportPlainLine(out);
    }
    for (DartContour const* dart : contour.darts())
        if (sewing || !dart->pICGabIsInCouture(&contour))
            exportPince(out, dart);
    for (Fold const* fold : contour.folds())
        if (sewing || !fold->PLI_gabIsInCouture(&contour))
            exportPli(out, fold);
    for (QorShirring const* shirring : contour.shirrings())
        exportShirring(out, shirring);
    exportPlainLine(out);
}

// Gathers the lines that exportGabarit draws for the contours of this group. A sewing without a
// line adds a null, which does no harm: exportPiece looks up only lines that are not null.
std::set<LineObject const*> sewingLines(CDbGroupObject const& group)
{
    std::set<LineObject const*> lines;
    IteratorGabarit contours(&group);
    GabaritObject* contour = nullptr;
    while (contours.next(contour))
        for (Sewing const* seam : contour->sewings())
            lines.insert(seam->line());
    return lines;
}

// Writes two nested groups: the outer one holds the contours and, after them, an inner one with
// the loose points, lines, internal darts, grain line and texts. The two end calls at the bottom
// close both, so an early return in between would leave groups open.
void exportPiece(QTextStream& out, CDbGroupObject const& group, Options const& options)
{
    bool const sewing = options & IllustratorExporter::SewingLines;
    begin(out);
    IteratorGabarit contours(&group);
    GabaritObject* contour = nullptr;
    while (contours.next(contour))
        exportGabarit(out, *contour, sewing);
    begin(out);
    for (CDbPointQOR const* point : group.chain()) {
        // The feature is tested here because exportPunchHole throws on a null one.
        if (point->isPunchHole() && point->punchFeature())
            exportPunchHole(out, point->x(), point->y(), point->punchFeature().get());
        if (point->match())
            exportMatch(out, point->x(), point->y());
    }
    // With Sewing Lines a contour's sewing lines are drawn dashed with their contour; drawn
    // here again, solid, they would hide it.
    std::set<LineObject const*> const drawnWithContour = sewing ? sewingLines(group) : std::set<LineObject const*>();
    // Without sewing the set is empty and only the kind decides, so sewing lines are dropped. With
    // sewing every kind passes, except the lines already drawn with a contour.
    for (LineObject* line = group.firstLine(); line; line = line->nextLine())
        if ((line->kind() != LineObject::SewingLine || sewing) && !drawnWithContour.count(line))
            exportLine(out, line);
    for (CDbInternalDart const* dart = group.grPremiereDart(); dart; dart = dart->next())
        exportInternalDart(out, dart);
    if (group.getGrainLine() && (options & IllustratorExporter::GrainLine))
        exportGrainLine(out, group);
    QList<TextQOR*> const texts = group.texts();
    // Without PieceInfo only the text at index 0 is skipped; the others are still written.
    for (int i = (options & IllustratorExporter::PieceInfo) ? 0 : 1; i < texts.size(); ++i)
        exportText(out, texts.at(i));
    end(out);
    end(out);
}

QColor sizeColor(CDbGroupObject const& group, GradationData const& grading, short size)
{
    // Sizes count from 1 and breaks from 0, so size 1 reads break 0. The medium category takes the
    // fabric colour, the others the colour of their size break.
    int const category = grading.getBreak(t_0_Based(size - 1));
    if (category == SizeBreak::Medium)
        return fabricColor(group);
    return SizeBreak(category).color();
}

// The colour stays in force in the output until it is changed, so black is set again afterwards to
// keep it from reaching what is written next.
void exportInColor(QTextStream& out, CDbGroupObject const& group, QColor const& color, Options const& options)
{
    exportColor(out, color);
    exportPiece(out, group, options);
    exportBlack(out);
}

// Every size in its category's colour, each copy freed once written; a grading without sizes
// writes the piece as it stands, so that it is not lost.
void exportPieceWithGrading(QTextStream& out, CDbGroupObject const& group, GradationData const& grading,
                            Options const& options)
{
    begin(out);
    if (grading.gradationNum() == 0)
        exportInColor(out, group, fabricColor(group), options);
    // Each size starts from a new copy of the original group, so the changes for one size do not
    // add up in the next. The colour is taken from the original group, not from the graded copy.
    for (short size = 1; size <= grading.gradationNum(); ++size) {
        std::unique_ptr<CDbGroupObjectPAT> copy(new CDbGroupObjectPAT(&group));
        copy->generatesDesizing(size, &grading, false);
        copy->againObjects(false, &grading, true);
        exportInColor(out, *copy, sizeColor(group, grading, size), options);
    }
    end(out);
}

std::vector<PiecePatPtr> movedToOrigin(QListEx<PiecePatPtr> const& pieces, GradationData const* grading,
                                       GeoRectangle* box)
{
    // The first pass must finish before anything moves, because all pieces share one offset and so
    // keep their places relative to each other. If the smallest corner is (3, -2), the offset is
    // (-3, 2) and a point at (5, 0) lands on (2, 2). The bounds are taken with the grading
    // whatever the export options are.
    GeoRectangle extent;
    for (PiecePatPtr const& piece : pieces)
        extent.include(piece->group()->getGroupBoundRectInGrading(grading));
    GeoPoint2D const offset(-extent.minX(), -extent.minY());
    std::vector<PiecePatPtr> moved;
    GeoRectangle movedExtent;
    for (PiecePatPtr const& piece : pieces) {
        PiecePatPtr copy = piece->workingCopy();
        copy->group()->translationTotal(&offset, false, 0);
        // Measured again on the moved copy, since box has to describe the coordinates that are
        // written; it becomes the bounding box in the header.
        movedExtent.include(copy->group()->getGroupBoundRectInGrading(grading));
        moved.push_back(copy);
    }
    *box = movedExtent;
    return moved;
}
} // namespace

void IllustratorExporter::setScale(double factor)
{
    float const single = static_cast<float>(factor);
    // The namespace has to be named. A plain setScale would find this member function, which also
    // accepts a float, and call itself without end. The cast rounds the factor to single
    // precision.
    QORIllustrator::setScale(single);
}

void IllustratorExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const& fileName,
                                         Options const& options)
{
    device->setTextModeEnabled(true);
    QTextStream out(device);
    // Checked before the first line is written, because both the bounds and the size colours need
    // the grading.
    GradationData const* grading = document.wrappedGradingNest();
    if (!grading)
        QOR_THROW_ASSERTION(invalidOperationText());
    QListEx<PiecePatPtr> const source = document.stylePieces((options & Pieces) ? 2 : 1);
    // Pieces without a point have no box to write: nothing is written for them alone.
    if (!source.isEmpty() && !(ExportBounds::checkPieces(source) && ExportBounds::checkSomethingToDraw(source)))
        return;
    GeoRectangle box;
    std::vector<PiecePatPtr> const pieces = movedToOrigin(source, grading, &box);
    exportHeaderSection(out, fileName, box);
    exportSetupSection(out);
    exportStandardBeginSection(out);
    exportBlack(out);
    if (pieces.empty())
        QOR_THROW_ASSERTION(invalidOperationText());
    for (PiecePatPtr const& piece : pieces) {
        CDbGroupObject const& group = *piece->group();
        // With GradingNest a piece is repeated in the colours of its sizes; otherwise it is
        // written once in its fabric colour.
        if (options & GradingNest)
            exportPieceWithGrading(out, group, *grading, options);
        else
            exportInColor(out, group, fabricColor(group), options);
    }
    exportStandardEndSection(out);
}

} // namespace QorSystem
