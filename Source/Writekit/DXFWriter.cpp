/*
 * Turns pieces into numbered DXF blocks and gathers the grade rules their points refer to.
 * exportPiece either writes a piece as it stands, moved on the fly by m_shift, or prepares a moved
 * working copy and writes it once or once per size. writeBlock then sends the header texts,
 * boundary, points with their notches, inner lines, piece texts and grain line to the stream.
 * Positions stay in document units until they are divided by factor() on writing. m_notchesWritten
 * serves one block, while the rule list grows for as long as the writer lives, since numbers
 * already written refer to it.
 */
#include "DXFWriter.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/IteratorLine.h>
#include <QorConjoin/IteratorVector.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/PlotOptions.h>
#include <QorCore/PubClass.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>
#include <Shapebase/DocumentPat.h>
#include <Shapemerge/RecalculeGroupWithSeam.h>
#include <Shapemerge/SeamOperations.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <functional>

namespace QorSystem {

namespace {
// DXF group codes: each goes to the stream right before the value it introduces, so code and value
// have to stay paired in the << chains below.
const int kCodeMarker = 0;
const int kCodeString = 1;
const int kCodeName = 2;
const int kCodeCharType = 7;
const int kCodeLayer = 8;
const int kCodePosX = 10;
const int kCodePosX1 = 11;
const int kCodePosY = 20;
const int kCodePosY1 = 21;
const int kCodePosZ = 30;
const int kCodePointWidth = 39;
const int kCodeSize = 40;
const int kCodeStartAngle = 50;
const int kCodeVertexFollow = 66;
const int kCodeType = 70;
const int kLayerBoundary = 1;

// The layer tells what an entity stands for, so one point can be written several times: a corner
// with a marker and a notch goes to layers 2, 9 and 4.
const int kTurnPointLayer = 2;
const int kCurvePointLayer = 3;
const int kNotchLayer = 4;
const int kReferenceLayer = 5;
const int kGrainLayer = 7;
const int kTypeOneLayer = 8;
const int kMarkerLayer = 9;
const int kInternalLayer = 11;
const int kPunchLayer = 13;
const int kSeamLayer = 14;

const double kTextHeight = 0.1;
const double kTextStep = 0.3;
const int kBlockFlags = 64;
// A reference line shorter than this is left out. The all-zero reference of a piece that is not
// drawn in every size falls under it.
const double kReferenceMinimum = 0.0001;
// A second notch value no larger than this in size counts as none, and writeNotch then takes the
// first value as it is.
const double kNoNotchValue = 0.00001;

// The text height as the stream writes a number, made once: every text has it.
char const* textHeightText()
{
    static std::string const text = [] {
        char digits[DXFStream::kNumberRoom];
        return std::string(digits, std::size_t(DXFStream::numberText(digits, kTextHeight, DXFStream::kValueDecimals, true)));
    }();
    return text.c_str();
}

// Lines the blocks write as internal lines.
bool isWrittenInternalLine(LineObject const* line)
{
    return line->kind() == LineObject::InternalLine || line->kind() == LineObject::InternalCutLine;
}

// The notch direction's angle in degrees; 0 for no direction.
double notchAngle(CDbPointQOR const* point)
{
    GeoPoint2D const direction(point->notchDirectionX(), point->notchDirectionY());
    return direction.x() == 0.0 && direction.y() == 0.0 ? 0.0 : direction.angle();
}

// The notch direction's end from the point's position.
GeoPoint2D notchProbe(GeoPoint2D const& at, CDbPointQOR const* point)
{
    return GeoPoint2D(at.x() + point->notchDirectionX(), at.y() + point->notchDirectionY());
}

// An offset as the rule table writes it, in the stream's precision, and a ';'.
void appendOffsetText(std::string& key, double value, int decimals)
{
    char digits[DXFStream::kNumberRoom];
    int const length = DXFStream::numberText(digits, value, decimals, false);
    key.append(digits, std::size_t(length));
    key += ';';
}

void recalculate(CDbGroupObject* group, GradationData const* grading, CDbGroupObject const* witness)
{
    RecalculeGroupWithSeam recalculation(group, true, grading, GroupWitness(witness));
    recalculation.initObject(true);
}
} // namespace

// Stream, options and gradation are kept as pointers and have to outlive the writer; the gradation
// may be null. The notch length is read from the preferences once, so it stays the same for the
// whole drawing.
DXFWriter::DXFWriter(DXFStream& stream, DXFOptions const& options, GradationData const* gradation)
    : m_stream(&stream), m_options(&options), m_gradation(gradation), m_shifted(false), m_ruleIndexUsable(true),
      m_notchLength(PlotOptions::loadFromPreferences().notchLength())
{
}

bool DXFWriter::writesSpecialName() const
{
    return m_options->has(DXFOptions::Grading | DXFOptions::Specials);
}

QString DXFWriter::getSizeText(int sizeNumber) const
{
    return sizeText(sizeNumber, writesSpecialName() ? getSpecialText(m_gradation, sizeNumber) : QString());
}

// Without Grading the size number is always part of the text, with it only under SizeNumbers.
// Number 40 and special name "M" together give "40_M"; when neither part applies the text is
// empty.
QString DXFWriter::sizeText(int sizeNumber, QString const& specialName) const
{
    QStringList parts;
    if (!m_options->has(DXFOptions::Grading) || m_options->has(DXFOptions::SizeNumbers))
        parts << QString::number(sizeNumber);
    if (writesSpecialName())
        parts << specialName;
    return parts.join(QLatin1Char('_'));
}

void DXFWriter::writeLine(int layer, GeoPoint2D const* p1, GeoPoint2D const* p2)
{
    double const f = factor();
    m_stream->writeEntityStart("LINE", layer);
    *m_stream << kCodePosX << p1->x() / f << kCodePosY << p1->y() / f;
    *m_stream << kCodePosX1 << p2->x() / f << kCodePosY1 << p2->y() / f;
}

// Expects x and y already divided by factor(), unlike the line, point and vertex writers, which
// divide themselves.
void DXFWriter::writeText(QString const& text, int layer, double x, double y)
{
    m_stream->writeEntityStart("TEXT", layer);
    *m_stream << kCodePosX << x << kCodePosY << y;
    *m_stream << kCodeSize << textHeightText() << kCodeString << text << kCodeCharType << "STANDARD";
}

// Writes the point and, on the layers that carry rules, its rule text directly after it at the
// same place. The rule number is looked up, or newly given, at this moment, so rules are numbered
// in the order the points are written.
void DXFWriter::writePoint(int layer, CDbPointQOR const* point, double const* z, double const* width,
                           double const* angle)
{
    GeoPoint2D const position = placed(*point);
    writePointEntity(layer, position, z, width, angle);
    if (writesRuleText(layer))
        writeRuleText(layer, position, pointRuleNumber(point));
}

// A null z, width or angle leaves out its group. The lengths are divided by factor(), the angle is
// not, being in degrees.
void DXFWriter::writePointEntity(int layer, GeoPoint2D const& position, double const* z, double const* width,
                                 double const* angle)
{
    double const f = factor();
    m_stream->writeEntityStart("POINT", layer);
    *m_stream << kCodePosX << position.x() / f << kCodePosY << position.y() / f;
    if (z)
        *m_stream << kCodePosZ << *z / f;
    if (width)
        *m_stream << kCodePointWidth << *width / f;
    if (angle)
        *m_stream << kCodeStartAngle << *angle;
}

void DXFWriter::writeVertex(int layer, GeoPoint2D const& position)
{
    double const f = factor();
    m_stream->writeEntityStart("VERTEX", layer);
    *m_stream << kCodePosX << position.x() / f << kCodePosY << position.y() / f;
}

// Writes a straight line as a LINE with its two ends as turn points, and a curve as a POLYLINE
// followed by its ends on the turn layer and its inner points on the curve layer.
void DXFWriter::writeLien(int layer, LineObject const* line)
{
    CurveObject const* curve = line->getCurve();
    if (!curve) {
        GeoPoint2D const start = placed(*line->getV1()), end = placed(*line->getV2());
        writeLine(layer, &start, &end);
        writePoint(kTurnPointLayer, line->getV1());
        writePoint(kTurnPointLayer, line->getV2());
        return;
    }
    bool const reduce = m_options->has(DXFOptions::ReduceCurvePoints);
    short const count = curve->pointNumber();
    // Remembers what the polyline left out, so that the pass over the inner points leaves out the
    // same ones.
    std::set<CDbPointQOR const*> dropped;
    *m_stream << kCodeMarker << "POLYLINE" << kCodeLayer << layer << kCodeVertexFollow << 1;
    for (short i = 0; i < count; ++i) {
        CDbPointQOR const* point = curve->getCurvePointByIndex(i + 1);
        // i counts from 0 but getCurvePointByIndex from 1, so point i + 1 has the neighbours i and
        // i + 2. Only odd i qualify, and neither end does: of 5 points the second and fourth may
        // go, while the first, third and fifth are always written. The chord's ends are therefore
        // always points that stay.
        bool const candidate = reduce && i % 2 == 1 && i >= 1 && i < count - 1;
        if (candidate && chordDistance(point, curve->getCurvePointByIndex(i), curve->getCurvePointByIndex(i + 2)) <=
                             m_options->curveLimit) {
            dropped.insert(point);
            continue;
        }
        writeVertex(layer, placed(*point));
    }
    *m_stream << kCodeMarker << "SEQEND" << kCodeLayer << layer;
    writePoint(kTurnPointLayer, line->getV1());
    writePoint(kTurnPointLayer, line->getV2());
    // Starts at 2 and stops before count, because both ends were just written as turn points.
    for (short i = 2; i < count; ++i) {
        CDbPointQOR const* point = curve->getCurvePointByIndex(i);
        if (!dropped.count(point))
            writePoint(kCurvePointLayer, point);
    }
}

// Writes the notch of a point, with its length or depth in z, and records it in m_notchesWritten
// so that writeBlock's second pass does not repeat it. Points with any other feature code write
// nothing and are not recorded.
void DXFWriter::writeNotch(CDbPointQOR const* point, GabaritObject const* contour)
{
    double z = m_notchLength;
    double angle = notchAngle(point);
    switch (point->featureCode()) {
    case PointFeature::SingleNotch:
    case PointFeature::DoubleNotch:
        writePoint(kNotchLayer, point, &z, nullptr, &angle);
        break;
    case PointFeature::VNotch: {
        // The sign of z tells the side: positive when the direction's end lies inside the contour,
        // negative when it lies outside or there is no contour. The probe is placed but the
        // contour is not, which agrees only because writesInPlace turns down pieces with a V notch
        // and their copies are really moved.
        GeoPoint2D const probe = notchProbe(placed(*point), point);
        z = contour && contour->isInPolygon(&probe) ? m_notchLength : -m_notchLength;
        double width = m_notchLength;
        writePoint(kNotchLayer, point, &z, &width, nullptr);
        break;
    }
    case PointFeature::UserNotch:
        // Without a second value the first one is the depth; otherwise the depth is the length of
        // the notch direction.
        z = std::fabs(point->notchValue2()) <= kNoNotchValue ? point->notchValue1()
                                                              : placed(*point).distance(notchProbe(placed(*point), point));
        writePoint(kNotchLayer, point, &z, nullptr, &angle);
        break;
    default:
        return;
    }
    m_notchesWritten.insert(point);
}

// Tells whether exportPiece may skip the working copy. Each refusal stands for something that has
// to be built, switched or recalculated first: a drawing in every size, seams, a sewing state, an
// own grain line, generated curves, or double, V and user notches. Single notches do not refuse. A
// new step in exportPiece that alters the group needs its refusal here too, or pieces written in
// place will miss it.
bool DXFWriter::writesInPlace(CDbGroupObject const& group) const
{
    short const sizeCount = m_gradation ? m_gradation->gradationNum() : 0;
    bool const everySize =
        sizeCount != 0 && m_options->has(DXFOptions::Grading) && !m_options->has(DXFOptions::GradeRuleTable);
    if (everySize || group.hasSeam() || group.getSewingState() != 0 || group.hasOwnGrainLine())
        return false;
    for (CurveObject const* curve : group.curves())
        if (curve->isGenerated())
            return false;
    for (CDbPointQOR const* point : group.chain()) {
        int const feature = point->featureCode();
        if (feature == PointFeature::DoubleNotch || feature == PointFeature::VNotch || feature == PointFeature::UserNotch)
            return false;
    }
    return true;
}

// Raises blockNumber before each block, so on return it holds the last number used. With 5 sizes
// drawn and 7 coming in, the piece gets blocks 8 to 12 and 12 goes back to the caller.
void DXFWriter::exportPiece(DocumentPat const& document, PiecePatPtr piece, int& blockNumber,
                            GeoPoint2D const& offset, bool& namesCreated, bool& namesNumbered,
                            UsedPieceNames& usedNames)
{
    GradationData const* const grading = m_gradation;
    int const baseSize = grading ? grading->getGradationNum(grading->sampleSize().zeroBased()) : 0;
    // Start, end and height of the reference line; it stays zero, and so unwritten, unless every
    // size is drawn.
    std::vector<double> reference(3, 0.0);
    if (writesInPlace(*piece->group())) {
        // Nothing to build or recalculate: the piece is written as it stands, moved by the offset.
        CDbGroupObject* group = piece->group();
        QString const name =
            uniquePieceName(group->pieceInfo()->name, blockNumber, usedNames, namesCreated, namesNumbered);
        // The shift counts only while m_shifted is set. It has to be cleared again before the next
        // piece, since a working copy is moved itself and would otherwise be moved twice.
        m_shift = offset;
        m_shifted = true;
        writeBlock(group, grading, ++blockNumber, baseSize, reference, name);
        m_shifted = false;
        return;
    }
    // The steps from here on alter the group, so they run on a working copy; the original group
    // serves only as the witness of the recalculation.
    PiecePatPtr copy = piece->workingCopy();
    CDbGroupObject* group = copy->group();

    if (copy->isProduction() && group->getGroupSewingStatus() == 2)
        sewingGabaritBuildSewingsState(group, grading, 1);
    bool const seamsSwitched =
        group->hasSeam() && group->getGabarits() && !CDbGroupObjectPAT::groupIsInternal(group);
    // With seams the notches are converted and built in sewing state 2, then the group goes back
    // to state 1 and the user notches are built there as well. writeBlock later visits both states
    // and needs the notches in each.
    if (seamsSwitched)
        sewingGabaritBuildSewingsState(group, grading, 2);
    convertDoubleNotchToTwoSimpleNotch(&document, copy, grading, group);
    bool const buildUserNotches = !m_options->has(DXFOptions::UserNotchToSimple);
    if (buildUserNotches)
        constructUserNotchOnGroupWithoutSyncSewing(grading, group);
    if (seamsSwitched) {
        sewingGabaritBuildSewingsState(group, grading, 1);
        if (buildUserNotches)
            constructUserNotchOnGroupWithoutSyncSewing(grading, group);
    }
    // The copy itself is moved, so placed() hands its positions back unchanged. The recalculation
    // follows the notches and the move, because it has to see the final points.
    group->translationTotal(&offset, false, 0);
    recalculate(group, grading, piece->group());

    CDbPieceInfo* info = group->pieceInfo();
    info->name = uniquePieceName(info->name, blockNumber, usedNames, namesCreated, namesNumbered);

    short const sizeCount = grading ? grading->gradationNum() : 0;
    if (sizeCount != 0 && m_options->has(DXFOptions::Grading) && !m_options->has(DXFOptions::GradeRuleTable)) {
        // Each size is generated, recalculated, written and then cleaned away, so the next one
        // starts from the same group. All of them share one name and differ in block number and
        // size text.
        for (short s = 0; s < sizeCount; ++s) {
            int const sizeNumber = grading->getGradationNum(t_0_Based(s));
            group->generatesDesizing(short(s + 1), grading, false);
            recalculate(group, grading, piece->group());
            // The grain line of the first size is kept and written as the reference line in the
            // block of every size, which gives them a common line to be laid on.
            if (s == 0)
                group->getGrainLineEndPoint(false, nullptr, 0, &reference[0], &reference[1], &reference[2]);
            writeBlock(group, grading, ++blockNumber, sizeNumber, reference, info->name);
            group->cleanDesizing(grading, false);
        }
        return;
    }
    // One block in the base size: either the drawing is not graded, or the sizes go to the rule
    // table.
    writeBlock(group, grading, ++blockNumber, baseSize, reference, info->name);
}

void DXFWriter::writeBlock(CDbGroupObject* group, GradationData const* grading, int number, int sizeNumber,
                           std::vector<double> const& reference, QString const& name)
{
    // Cleared for each block, because the next size writes the same points again and needs their
    // notches again.
    m_notchesWritten.clear();
    *m_stream << kCodeMarker << "BLOCK" << kCodeLayer << kLayerBoundary << kCodeName << number << kCodeType
              << kBlockFlags << kCodePosX << 0.0 << kCodePosY << 0.0;
    writeBlockTexts(group, name, sizeNumber);

    GabaritObject const* contour = group->getGabarits();
    std::set<CDbPointQOR const*> const dropped = writeBoundary(contour);
    writeContourPoints(contour, dropped);
    // In sewing state 1 the contour pass saw only that state's points. The group is switched to
    // state 2 to write the notches found there, without their points, and then back to 1, so that
    // the passes below and the caller find it as it was.
    if (contour && group->getSewingState() == 1) {
        sewingGabaritBuildSewingsState(group, grading, 2);
        IteratorVector points(contour);
        CDbPointQOR* point = nullptr;
        while (points.next(point)) {
            // A notch the contour pass wrote is not written twice, nor one of a dropped point.
            if (!m_notchesWritten.count(point) && !dropped.count(point))
                writeNotch(point, contour);
        }
        sewingGabaritBuildSewingsState(group, grading, 1);
    }
    writeFreePoints(group);

    // A dart's axis and width line too: the drawing has no dart of its own, and the axis is
    // the internal line the dart was laid on.
    IteratorLine lines(group);
    LineObject* line = nullptr;
    while (lines.next(line)) {
        if (isWrittenInternalLine(line))
            writeLien(kInternalLayer, line);
    }
    if (contour && m_options->has(DXFOptions::SewingLines)) {
        for (Sewing const* sewing = contour->firstSewing(); sewing; sewing = sewing->nextSewing()) {
            // A sewing without a line has nothing to draw and is passed over.
            if (sewing->line())
                writeLien(kSeamLayer, sewing->line());
        }
    }
    writePieceTexts(group);

    double grainStart = 0.0, grainEnd = 0.0, grainY = 0.0;
    // A piece written in place has no own grain line, as writesInPlace demands, so its line comes
    // from the moved bounds.
    if (m_shifted)
        grainOfBounds(placedBounds(*group), grainStart, grainEnd, grainY);
    else
        group->getGrainLineEndPoint(false, nullptr, 0, &grainStart, &grainEnd, &grainY);
    GeoPoint2D const grainA(grainStart, grainY), grainB(grainEnd, grainY);
    writeLine(kGrainLayer, &grainA, &grainB);
    if (std::fabs(reference[0] - reference[1]) >= kReferenceMinimum) {
        GeoPoint2D const referenceA(reference[0], reference[2]), referenceB(reference[1], reference[2]);
        writeLine(kReferenceLayer, &referenceA, &referenceB);
    }
    *m_stream << kCodeMarker << "ENDBLK";
}

// The name comes as a parameter because a piece written in place does not have its unique name
// stored in its group. Empty fields still add their blank to the annotation. A paired piece with
// quantity 2 reads "QUANTITY: 2,2", an unpaired one "QUANTITY: 2,0".
void DXFWriter::writeBlockTexts(CDbGroupObject const* group, QString const& pieceName, int sizeNumber)
{
    double const f = factor();
    CDbPieceInfo const* info = group->pieceInfo();
    bool const numberWithName = m_options->has(DXFOptions::PatternNumberWithPieceName);
    QString const name = polishPieceName(pieceName);
    QString annotation = QStringLiteral("ANNOTATION:");
    if (!numberWithName)
        annotation += QLatin1Char(' ') + info->patternNumber;
    for (QString const& part : {info->description, info->fabric, info->pieceCode, info->referenceCode})
        annotation += QLatin1Char(' ') + part;

    QStringList const texts = {
        QStringLiteral("PIECE NAME: ") +
            polishPieceName(numberWithName ? info->patternNumber + QLatin1Char(' ') + pieceName : pieceName),
        annotation,
        QStringLiteral("CATEGORY: ") + name.toUpper(),
        QStringLiteral("FABRIC: ") + info->fabric,
        QStringLiteral("DESCRIPTION: ") + info->description,
        QStringLiteral("QUANTITY: %1,%2").arg(info->quantity).arg(info->paired ? info->quantity : 0),
        QStringLiteral("SIZE: ") + getSizeText(sizeNumber),
    };
    // The texts start just inside the upper left corner of the bounds and run downwards; a piece
    // without bounds starts from the origin instead.
    GeoRectangle const bounds = placedBounds(*group);
    double const x = ((bounds.isNull() ? 0.0 : bounds.minX()) + kTextStep) / f;
    double y = ((bounds.isNull() ? 0.0 : bounds.maxY()) - kTextStep) / f;
    for (QString const& text : texts) {
        writeText(text, kLayerBoundary, x, y);
        y -= kTextStep;
    }
}

// Walks the ring once from its first point, in the direction that writes it clockwise. In a
// run of inner curve points (counted from the corner before it, across the start of the walk),
// the first, third ... point is left out when it lies within the limit of the chord of its
// neighbours; so corners are always written and no two neighbours are left out.
std::set<CDbPointQOR const*> DXFWriter::writeBoundary(GabaritObject const* contour)
{
    std::vector<CDbPointQOR const*> walk;
    if (CDbPointQOR const* const first = contour ? contour->gabaritFirstContourVector() : nullptr) {
        bool const forward = contour->isClockwiseRotation();
        CDbPointQOR const* point = first;
        // Ends on returning to the first point, on a missing neighbour, or after pointCount()
        // points, so that a ring that never closes cannot keep it running.
        do {
            walk.push_back(point);
            point = point->gabaritNeighborContourVector(forward);
        } while (point && point != first && int(walk.size()) < contour->pointCount());
    }
    std::set<CDbPointQOR const*> dropped;
    if (m_options->has(DXFOptions::ReduceCurvePoints))
        dropped = reducedCurvePoints(contour, walk);

    *m_stream << kCodeMarker << "POLYLINE" << kCodeLayer << kLayerBoundary << kCodeVertexFollow << 1 << kCodeType
              << 1;
    for (CDbPointQOR const* point : walk)
        if (!dropped.count(point))
            writeVertex(kLayerBoundary, placed(*point));
    *m_stream << kCodeMarker << "SEQEND" << kCodeLayer << kLayerBoundary;
    // The later passes need this set: a point missing from the boundary must not appear as a
    // point, marker or notch either.
    return dropped;
}

namespace {
// The inner points of the contour's curves (none without a contour), gathered once for the
// whole contour and sorted for lookups.
class InnerCurvePoints
{
public:
    explicit InnerCurvePoints(GabaritObject const* contour)
    {
        if (!contour)
            return;
        for (CurveObject const* curve : contour->curves())
            m_points.insert(m_points.end(), curve->innerPoints().begin(), curve->innerPoints().end());
        // std::less orders pointers to unrelated objects reliably, which a bare < does not
        // promise. The search in count() has to use the same order.
        std::sort(m_points.begin(), m_points.end(), std::less<CDbPointQOR const*>());
    }
    bool count(CDbPointQOR const* point) const
    {
        return std::binary_search(m_points.begin(), m_points.end(), point, std::less<CDbPointQOR const*>());
    }

private:
    std::vector<CDbPointQOR const*> m_points;
};
} // namespace

// Finds a corner first, then goes round the ring once from there, so that a run of curve points
// crossing the start of the walk is counted as one run.
std::set<CDbPointQOR const*> DXFWriter::reducedCurvePoints(GabaritObject const* contour,
                                                          std::vector<CDbPointQOR const*> const& walk) const
{
    int const count = int(walk.size());
    std::vector<bool> inner(walk.size());
    InnerCurvePoints const curvePoints(contour);
    int corner = -1;
    for (int k = 0; k < count; ++k) {
        inner[k] = curvePoints.count(walk[k]);
        if (!inner[k] && corner < 0)
            corner = k;
    }
    std::set<CDbPointQOR const*> dropped;
    int runPosition = 0;
    bool firstDropped = false;
    for (int j = 1; j <= count; ++j) {
        // With a corner the round starts behind it and ends on it: for 6 points and the corner at
        // 2 it visits 3, 4, 5, 0, 1, 2. Without a corner it goes plainly from 0 to the last point.
        int const k = corner < 0 ? j - 1 : (corner + j) % count;
        if (!inner[k]) {
            runPosition = 0;
            continue;
        }
        CDbPointQOR const* point = walk[k];
        // The position advances for kept points too, so in a run of 5 the first, third and fifth
        // are candidates whatever became of the others.
        bool const candidate = runPosition++ % 2 == 0;
        // A ring of curve points only: its last point neighbours the first.
        bool const closesOnDropped = corner < 0 && k == count - 1 && firstDropped;
        if (candidate && !closesOnDropped &&
            chordDistance(point, point->previousContourVector(), point->nextContourVector()) <= m_options->curveLimit) {
            dropped.insert(point);
            firstDropped = firstDropped || k == 0;
        }
    }
    return dropped;
}

// Writes each contour point on the curve or turn layer, then its marker, then its notch. A dropped
// point loses all three, which writeFreePoints and the second notch pass in writeBlock both rely
// on.
void DXFWriter::writeContourPoints(GabaritObject const* contour, std::set<CDbPointQOR const*> const& dropped)
{
    InnerCurvePoints const curvePoints(contour);
    IteratorVector points(contour);
    CDbPointQOR* point = nullptr;
    while (points.next(point)) {
        if (dropped.count(point))
            continue;
        writePoint(curvePoints.count(point) ? kCurvePointLayer : kTurnPointLayer, point);
        if (point->marker())
            writePoint(kMarkerLayer, point);
        writeNotch(point, contour);
    }
}

// Goes through all points of the group, including those of the contour, so each kind has its own
// test against writing twice. A free point of type TurnPoint is written on layer 2 and again on
// layer 8.
void DXFWriter::writeFreePoints(CDbGroupObject const* group)
{
    GabaritObject const* contour = group->getGabarits();
    for (CDbPointQOR const* point : group->chain()) {
        // A rule text grades what stands at its place before it: the punch hole first.
        if (point->isPunchHole())
            writePoint(kPunchLayer, point);
        if (!group->isInALine(point) && !group->grInImage(point)) {
            writePoint(kTurnPointLayer, point);
            if (point->type() == CDbPointQOR::TurnPoint)
                writePoint(kTypeOneLayer, point);
        }
        // The contour pass wrote the markers of the contour's points (none of a dropped one).
        if (point->marker() && !(contour && point->contour() == contour))
            writePoint(kMarkerLayer, point);
    }
}

void DXFWriter::writePieceTexts(CDbGroupObject const* group)
{
    double const f = factor();
    QList<TextQOR*> const texts = group->texts();
    // Starts at 1: the first text of the group is not written.
    for (int i = 1; i < texts.size(); ++i) {
        TextQOR const* text = texts[i];
        double const height = text->letterSize() * TextQOR::kLetterUnit;
        GeoRectangle const bounds = placedBounds(*text);
        double y = bounds.maxY() - height;
        for (QString const& line : text->content().split(QLatin1Char('\n'))) {
            if (!line.isEmpty())
                writeText(line, kLayerBoundary, bounds.minX() / f, y / f);
            y -= 1.3 * height;
        }
    }
}

// Piece positions have to pass through here or placedBounds on their way to the stream; one taken
// directly would land off by m_shift when the piece is written in place.
GeoPoint2D DXFWriter::placed(GeoPoint2D const& position) const
{
    return m_shifted ? GeoPoint2D(position.x() + m_shift.x(), position.y() + m_shift.y()) : position;
}

GeoRectangle DXFWriter::placedBounds(CDbGroupObject const& group) const
{
    GeoRectangle const bounds = group.getGroupBoundRect(false);
    // Null bounds go back unmoved, so the isNull() tests of the callers still hold.
    if (!m_shifted || bounds.isNull())
        return bounds;
    // Rounding keeps the order of sums, so the moved extremes are the extremes moved.
    return GeoRectangle(bounds.minX() + m_shift.x(), bounds.maxX() + m_shift.x(), bounds.minY() + m_shift.y(),
                        bounds.maxY() + m_shift.y());
}

GeoRectangle DXFWriter::placedBounds(TextQOR const& text) const
{
    if (!m_shifted)
        return text.boundingRect();
    // Moves a copy and asks it for its bounds, which leaves the caller's text where it was.
    TextQOR moved(text);
    moved.setPosition(text.position() + m_shift);
    return moved.boundingRect();
}

// Measures in document units, without factor(), and so the options' curve limit is compared in
// those units too.
double DXFWriter::chordDistance(CDbPointQOR const* point, CDbPointQOR const* a, CDbPointQOR const* b) const
{
    GeoPoint2D const at = placed(*point), start = placed(*a), end = placed(*b);
    return CDbPointQOR::vectorToSegmentDistance(&at, &start, &end);
}

// Lays the line over the middle half of the width at half height: bounds of 0 to 40 by 0 to 10
// give a line from 10 to 30 at 5. Null bounds give zeros, which writeBlock writes as a line of no
// length at the origin.
void DXFWriter::grainOfBounds(GeoRectangle const& bounds, double& start, double& end, double& y)
{
    start = end = y = 0.0;
    if (bounds.isNull())
        return;
    double const quarter = (bounds.maxX() - bounds.minX()) * 0.25;
    start = bounds.minX() + quarter;
    end = bounds.maxX() - quarter;
    y = (bounds.minY() + bounds.maxY()) * 0.5;
}

// Only turn and curve points carry rules; the same point written again as a notch, marker or punch
// hole gets no second rule text.
bool DXFWriter::writesRuleText(int layer) const
{
    return (layer == kTurnPointLayer || layer == kCurvePointLayer) && m_options->writesRuleTable();
}

void DXFWriter::writeRuleText(int layer, GeoPoint2D const& position, RuleItem const& rule)
{
    writeRuleText(layer, position, ruleNumber(rule));
}

void DXFWriter::writeRuleText(int layer, GeoPoint2D const& position, int ruleNumber)
{
    double const f = factor();
    char text[24] = {'#', ' '};
    *std::to_chars(text + 2, text + sizeof text - 1, ruleNumber).ptr = '\0';
    m_stream->writeEntityStart("TEXT", layer);
    *m_stream << kCodePosX << position.x() / f << kCodePosY
              << position.y() / f;
    *m_stream << kCodeSize << textHeightText() << kCodeString << static_cast<char const*>(text) << kCodeCharType
              << "STANDARD";
}

// Equal to taking the first collected rule with sameDeltaValues: while every rule has the
// same number of offsets, two rules are the same exactly when their keys are.
int DXFWriter::ruleNumber(RuleItem const& rule)
{
    if (!indexes(rule.deltas.size())) {
        // Without the index the list is searched in order, and the earliest matching rule gives
        // the number.
        for (RuleItem const& known : m_ruleItems)
            if (sameDeltaValues(known, rule))
                return known.number;
        // The rules now differ in their number of offsets, which the index with its fixed key
        // width cannot hold, so later lookups go through the list.
        m_ruleIndexUsable = false;
        return appendRule(rule);
    }
    int const decimals = m_stream->realNumberPrecision();
    m_scaledKey.resize(std::size_t(rule.deltas.size()) * 2);
    for (int i = 0; i < rule.deltas.size(); ++i) {
        if (!DXFStream::scaledDecimal(rule.deltas[i].x(), decimals, m_scaledKey[2 * i]) ||
            !DXFStream::scaledDecimal(rule.deltas[i].y(), decimals, m_scaledKey[2 * i + 1]))
            return textKeyedRuleNumber(rule);
    }
    int const known = m_ruleIndex.find(m_scaledKey);
    return known > 0 ? known : m_ruleIndex.insert(m_scaledKey, appendRule(rule));
}

// Forms the key without building a RuleItem, since most calls of a drawing can end at a known
// rule; the full item is filled only for a new one. The sample size has to count as zero and the
// conversion has to match RuleItem::fill, or a point would get a number whose stored offsets are
// not its own.
int DXFWriter::pointRuleNumber(CDbPointQOR const* point)
{
    short const sizeCount = m_gradation ? m_gradation->gradationNum() : 0;
    int const deltaCount = std::max<int>(sizeCount, 0);
    if (!indexes(deltaCount))
        return ruleOfPoint(point);
    // The key straight from the point's offsets, as RuleItem::fill takes them.
    int const sampleSize = m_gradation ? m_gradation->sampleSize().value : 0;
    int const decimals = m_stream->realNumberPrecision();
    bool const metric = m_options->isMetric();
    m_scaledKey.resize(std::size_t(deltaCount) * 2);
    for (short i = 0; i < sizeCount; ++i) {
        // sampleSize counts from 1 and i from 0: a sample size of 3 puts a zero offset at i = 2.
        // Each size takes two places in the key, x before y.
        GeoPoint2D const delta =
            RuleItem::converted(i + 1 == sampleSize ? GeoPoint2D(0.0, 0.0) : point->delta(t_0_Based(i)), metric);
        if (!DXFStream::scaledDecimal(delta.x(), decimals, m_scaledKey[2 * i]) ||
            !DXFStream::scaledDecimal(delta.y(), decimals, m_scaledKey[2 * i + 1]))
            return ruleOfPoint(point);
    }
    int const known = m_ruleIndex.find(m_scaledKey);
    if (known > 0)
        return known;
    RuleItem::fill(m_pointRule, point, m_gradation, metric);
    return m_ruleIndex.insert(m_scaledKey, appendRule(m_pointRule));
}

int DXFWriter::ruleOfPoint(CDbPointQOR const* point)
{
    // m_pointRule is a buffer used again for every point; appendRule copies it, so a later fill
    // does not change a stored rule.
    RuleItem::fill(m_pointRule, point, m_gradation, m_options->isMetric());
    return ruleNumber(m_pointRule);
}

bool DXFWriter::indexes(int deltaCount) const
{
    // The first stored rule fixes the number of offsets. While there is none, any number is
    // accepted.
    return m_ruleIndexUsable && (m_ruleItems.isEmpty() || m_ruleItems.first().deltas.size() == deltaCount);
}

int DXFWriter::textKeyedRuleNumber(RuleItem const& rule)
{
    ruleKey(rule, m_ruleKey);
    auto const known = m_ruleNumbers.find(m_ruleKey);
    if (known != m_ruleNumbers.end())
        return known->second;
    int const number = appendRule(rule);
    m_ruleNumbers.emplace(m_ruleKey, number);
    return number;
}

int DXFWriter::appendRule(RuleItem const& rule)
{
    RuleItem numbered = rule;
    // Numbers start at 1 and equal the place in the list plus one. RuleIndex needs this start, as
    // 0 means an empty slot there.
    numbered.number = m_ruleItems.size() + 1;
    m_ruleItems.append(numbered);
    return numbered.number;
}

void DXFWriter::ruleKey(RuleItem const& rule, std::string& key) const
{
    int const decimals = m_stream->realNumberPrecision();
    // The ';' after every value keeps neighbours apart: offsets 1 and 23 would otherwise read like
    // 12 and 3.
    key.clear();
    for (GeoPoint2D const& each : rule.deltas) {
        appendOffsetText(key, each.x(), decimals);
        appendOffsetText(key, each.y(), decimals);
    }
}

// Searches an open hash table: from the key's slot it steps on, round the end, until the key or an
// empty slot turns up. 0 means unknown. The key must have m_width values, since the comparison
// reads that many; the callers see to it through indexes().
int RuleIndex::find(std::vector<long long> const& key) const
{
    if (m_slots.empty())
        return 0;
    // Works as a remainder only because the number of slots is a power of two: 64 at first, then
    // four times as many at each growth.
    std::size_t const mask = m_slots.size() - 1;
    for (std::size_t slot = hash(key) & mask;; slot = (slot + 1) & mask) {
        int const number = m_slots[slot];
        if (number == 0)
            return 0;
        // Keys of no width are all alike (and their data may be null).
        if (m_width == 0
            || std::memcmp(key.data(), m_keys.data() + m_width * std::size_t(number - 1), m_width * sizeof(long long)) == 0)
            return number;
    }
}

// Expects a key that find() did not know, as nothing here tests for a repeated one. The first key
// sets the width for all later ones.
int RuleIndex::insert(std::vector<long long> const& key, int number)
{
    if (m_slots.empty())
        m_width = key.size();
    // Numbers are given in order, so the key of number n is at n - 1.
    m_keys.insert(m_keys.end(), key.begin(), key.end());
    // Keeps at least half of the slots empty, without which the loops in find() and place() might
    // not end. Number 1 makes 64 slots, number 33 makes 256 and number 129 makes 1024.
    if (2 * std::size_t(number) > m_slots.size()) {
        std::vector<int> grown(std::max<std::size_t>(64, 4 * m_slots.size()), 0);
        m_slots.swap(grown);
        // A slot depends on the table's size, so after growing the earlier numbers have to be
        // placed anew.
        for (int known = 1; known < number; ++known)
            place(known);
    }
    place(number);
    return number;
}

// Reads the key back from m_keys, so insert() has to append it there first.
void RuleIndex::place(int number)
{
    std::size_t const mask = m_slots.size() - 1;
    std::vector<long long> const key(m_keys.begin() + std::ptrdiff_t(m_width * std::size_t(number - 1)),
                                     m_keys.begin() + std::ptrdiff_t(m_width * std::size_t(number)));
    std::size_t slot = hash(key) & mask;
    while (m_slots[slot] != 0)
        slot = (slot + 1) & mask;
    m_slots[slot] = number;
}

std::size_t RuleIndex::hash(std::vector<long long> const& key)
{
    unsigned long long h = 0x9E3779B97F4A7C15ULL;
    for (long long value : key)
        h = (h ^ static_cast<unsigned long long>(value)) * 0xBF58476D1CE4E5B9ULL;
    // Multiplying carries only upwards, so the low bits would miss what the high ones hold. The
    // shift folds them down, as the mask keeps just the low bits. The arithmetic is unsigned,
    // where overflow simply wraps.
    return std::size_t(h ^ (h >> 29));
}

// Compares the offsets as written, so a difference beyond the written decimals does not make a new
// rule. When the counts differ, only the offsets both rules have are compared.
bool DXFWriter::sameDeltaValues(RuleItem const& a, RuleItem const& b) const
{
    int const count = qMin(a.deltas.size(), b.deltas.size());
    int const decimals = m_stream->realNumberPrecision();
    auto same = [decimals](double one, double other) {
        std::string texts[2];
        appendOffsetText(texts[0], one, decimals);
        appendOffsetText(texts[1], other, decimals);
        return texts[0] == texts[1];
    };
    for (int i = 0; i < count; ++i) {
        if (!same(a.deltas[i].x(), b.deltas[i].x()) || !same(a.deltas[i].y(), b.deltas[i].y()))
            return false;
    }
    return true;
}

// Three pieces named "Front" become "Front", "Front 2" and "Front 3"; if a piece already bears the
// name "Front 2", that number is skipped. The two flags are only ever set, so over many pieces
// they tell whether it happened at least once.
QString DXFWriter::uniquePieceName(QString const& name, int blockNumber, UsedPieceNames& used, bool& namesCreated,
                                   bool& namesNumbered)
{
    QString unique = name;
    if (unique.isEmpty()) {
        unique = QCoreApplication::translate("DXFAAMAExporter", "Piece #%1").arg(blockNumber);
        namesCreated = true;
    }
    if (used.count(unique)) {
        // Names are never taken back, so the numbers below the one kept are all taken.
        int& next = used.nextNumber.emplace(unique, 2).first->second;
        for (;; ++next) {
            QString const candidate = QStringLiteral("%1 %2").arg(unique, QString::number(next));
            if (!used.count(candidate)) {
                unique = candidate;
                // Moves past the number just given, so the next repeat of this name does not test
                // it again.
                ++next;
                break;
            }
        }
        namesNumbered = true;
    }
    used.insert(unique);
    return unique;
}

// Trims the ends and makes every run of white space one blank: "  Left   sleeve " gives "Left
// sleeve".
QString polishPieceName(QString const& name)
{
    static QRegularExpression const blanks(QStringLiteral("\\s+"));
    return name.split(blanks, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// "10, long" becomes "10long". Names that differ only in blanks or commas end up as the same text.
QString specialSizeText(QString const& sizeName)
{
    static QRegularExpression const blank(QStringLiteral("\\s"));
    QString text = sizeName;
    text.remove(blank);
    text.remove(QLatin1Char(','));
    return text;
}

QString getSpecialText(GradationData const* gradation, int sizeNumber)
{
    if (!gradation)
        return QString();
    // A size number is not a position in the nest, so it is turned into an index first. No
    // gradation, or a number without a valid index, gives an empty text.
    t_1_Based const index = gradation->getIndexAccordingGradation(short(sizeNumber));
    if (!index.ValidIndex())
        return QString();
    return specialSizeText(gradation->getName(index.zeroBased()));
}

} // namespace QorSystem
