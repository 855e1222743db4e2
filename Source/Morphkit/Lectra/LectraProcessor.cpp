/*
 * Turns loaded piece files into pieces of a document. open() picks the loader by the file's suffix
 * and fills m_pieces; buildDocument() then derives one size set from them, converts the pieces
 * into records of lines, holes and texts, and hands the records to the converter. The size set has
 * to come first, because building it also stores each piece's base position, which the padding of
 * the gradings reads later. Coordinates and deltas are divided by 100 on the way.
 */
#include "LectraProcessor.h"
#include "ConverterMaths.h"
#include "VetData.h"

#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>
#include <QorCore/QorApplication.h>
#include <QorImpExp/ImpExpMaths.h>
#include <Shapebase/DocumentPat.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>

namespace QorSystem {

namespace {

// Both readers get the arc tolerance factor and the straightness tolerance of the model.
double const arcFactor = 1.0;
double const straightness = 0.025;
// Notch angles are converted with this value of pi.
double const notchPi = 3.14159265;
// Tolerance handed to isSamePos when a vertex is compared with the last one kept.
double const samePosition = 1e-12;

QString failedToOpen()
{
    return QCoreApplication::translate("LectraProcessor", "failed to open");
}

// "WHAT: WHY", or WHAT alone when the reason is not known.
QString withReason(QString const& what, QString const& why)
{
    return why.isEmpty() ? what : what + QStringLiteral(": ") + why;
}

QTextCodec* compatCodec()
{
    QorApplication* application = QorApplication::instance();
    return application ? application->codecForCompat() : nullptr;
}

// The base is tested first, then the sizes on either side are split near the middle. With 9 sizes
// and base 4, positions 0 and 1 are xsmall, 2 and 3 small, 5 and 6 large, 7 and 8 xlarge. The
// halves round down, so with base 1 the position 0 is small, not xsmall.
SizeBreak categoryOf(int i, int count, int base)
{
    if (i == base)
        return SizeBreak::medium;
    if (i < base / 2)
        return SizeBreak::xsmall;
    if (i < base)
        return SizeBreak::small;
    if (i > (count + base) / 2)
        return SizeBreak::xlarge;
    return SizeBreak::large;
}

QorText infoText(QString const& text)
{
    QorText info;
    info.text = text;
    return info;
}

// Takes the array by reference with its length, so only a full x, y pair is accepted; a stored
// 1250 becomes 12.5.
Point pointAt(std::int32_t const (&coords)[2])
{
    Point point;
    point.x = coords[0] / 100.0;
    point.y = coords[1] / 100.0;
    return point;
}

// Needs the point's position to be set already, as the notch angle is measured from it. A point
// that is neither a notch nor has a corner of 0 keeps the type it was made with.
void setNotch(iba_point const& source, Point& point)
{
    if (source.notch == 1 || source.notch == 2) {
        // The second coordinate pair is the notch's other end: from (10, 10) to (10, 11) the angle
        // is atan2(1, 0), that is 90 degrees.
        Point const end = pointAt(source.coords[1]);
        point.type = Point::Notch;
        point.notchAngle = std::atan2(end.y - point.y, end.x - point.x) * 180.0 / notchPi;
        if (source.notch == 2) {
            point.attr3 = 1.0;
            point.attrFlag = true;
        }
    } else if (source.corner == 0) {
        point.type = Point::CurvePoint;
    }
}

// The deltas of an array read as offsets in centimetres: the grading is filled in one pass.
class DeltaOffsets
{
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = PointOffset;
    using difference_type = std::ptrdiff_t;
    using pointer = PointOffset const*;
    using reference = PointOffset;

    // Holds a bare pointer into the array, so it must not outlive the deltas it walks over.
    explicit DeltaOffsets(iba_delta const* at) : m_at(at) {}
    // The offset is made afresh at each call and returned by value, which is why `reference` is a
    // plain PointOffset.
    PointOffset operator*() const { return PointOffset(m_at->dx / 100.0, m_at->dy / 100.0); }
    DeltaOffsets& operator++()
    {
        ++m_at;
        return *this;
    }
    DeltaOffsets operator++(int)
    {
        DeltaOffsets const before = *this;
        ++m_at;
        return before;
    }
    DeltaOffsets& operator--()
    {
        --m_at;
        return *this;
    }
    DeltaOffsets& operator+=(difference_type n)
    {
        m_at += n;
        return *this;
    }
    // With the random access tag, assign() gets the element count from this difference instead of
    // walking the range first.
    difference_type operator-(DeltaOffsets const& other) const { return m_at - other.m_at; }
    bool operator==(DeltaOffsets const& other) const { return m_at == other.m_at; }
    bool operator!=(DeltaOffsets const& other) const { return m_at != other.m_at; }

private:
    iba_delta const* m_at;
};

// Fills the grading from the first delta array alone, one offset per delta, then pads it to the
// size count. A point without an array, or with a mode of 1 or less, is left as it came. Throws,
// by way of the padding, when the array holds more deltas than the set has sizes.
void setGrading(iba_point const& source, int sizeCount, int basePosition, iba_file_data* piece, Point& point)
{
    if (source.num_delta_arrays == 0 || source.deltas[0].mode <= 1)
        return;
    iba_delta_array const& array = source.deltas[0];
    // Room for the larger count lets the padding insert its zeros without reallocating. A negative
    // size count is raised to 0 first, since the cast would turn it into a huge number.
    point.grading.reserve(std::max<std::size_t>(array.count, static_cast<std::size_t>(std::max(sizeCount, 0))));
    point.grading.assign(DeltaOffsets(array.delta), DeltaOffsets(array.delta + array.count));
    Lectra::setNotGradingPointToZero(sizeCount, static_cast<int>(array.count), basePosition, piece, point);
}

// One line of a piece on its way into the record.
struct LineMarks
{
    bool grain = false;
    bool mirror = false;
};

// Called for each vertex that is kept, and nothing clears a mark, so one matching point marks the
// whole line.
void markPoint(iba_point const& source, LineMarks& marks)
{
    if (source.line_type == 81 || (source.line_type == 84 && source.kind == 8))
        marks.grain = true;
    // A mirror mark set by an earlier vertex can stand beside a later grain mark; keepLine settles
    // this by testing grain first.
    if (!marks.grain && source.kind == 8 && source.line_type == 0)
        marks.mirror = true;
}

// Files a polyline of two or more vertices into the record by its marks.
void keepLine(iba_line const& line, Polyline&& polyline, LineMarks const& marks,
              Converter::ConverterPieces& record)
{
    // front() and back() need a filled polyline; addLine turns away those with fewer than two
    // vertices.
    Point const& first = polyline.vertices.front();
    Point const& last = polyline.vertices.back();
    if (marks.grain) {
        // Only the direction from the first to the last vertex is kept, in radians. A later grain
        // line of the same piece replaces it.
        record.rotation = std::atan2(last.y - first.y, last.x - first.x);
    } else if (marks.mirror) {
        // The mirror line runs from the last vertex to the first.
        record.mirrorLine = Line(last, first, polyline.number);
    } else if (line.first_line == 1) {
        record.outline[polyline.number] = std::move(polyline);
    } else {
        record.internalLines[polyline.number] = std::move(polyline);
    }
}

// What the conversion needs to know of the size set; the same for each piece of one run.
struct Generation
{
    int sizeCount;
    int basePosition;
};

Converter::ConverterPieces recordOf(iba_file_data const* piece);

// Adds one line of a piece to its record as line `counter`; answers whether it was kept as a
// line.
bool addLine(Generation const& generation, iba_file_data* piece, iba_line const& line, int counter,
             Converter::ConverterPieces& record)
{
    if (line.num_points == 0)
        return false;
    // A lone point is never a line. With attribute 35 or 37 it becomes a punch hole, graded like a
    // vertex; otherwise it is dropped. Both answer false, so neither uses up a line number.
    if (line.num_points == 1) {
        iba_point const& source = line.points[0];
        if (source.attribute == 35 || source.attribute == 37) {
            Point hole = pointAt(source.coords[0]);
            setGrading(source, generation.sizeCount, generation.basePosition, piece, hole);
            record.punchHoles.push_back(hole);
        }
        return false;
    }
    Polyline polyline;
    polyline.number = counter;
    LineMarks marks;
    for (std::uint32_t p = 0; p < line.num_points; ++p) {
        iba_point const& source = line.points[p];
        Point point = pointAt(source.coords[0]);
        // A vertex at the position of the last kept one is skipped whole: its notch, deltas and
        // line marks are not read either. Comparing with the kept one lets a run of repeats shrink
        // to a single vertex.
        if (p > 0 && !polyline.vertices.empty() && Import::isSamePos(point, polyline.vertices.back(), samePosition))
            continue;
        setNotch(source, point);
        setGrading(source, generation.sizeCount, generation.basePosition, piece, point);
        polyline.vertices.push_back(std::move(point));
        markPoint(source, marks);
    }
    // Dropping repeats can leave a single vertex, even when the line had two or more points.
    if (polyline.vertices.size() < 2)
        return false;
    keepLine(line, std::move(polyline), marks, record);
    // Grain and mirror lines count as kept as well and so use up a number.
    return true;
}

// Adds the lines of one piece to its record, freeing each line's points once read when
// `release` is set; answers whether a line was kept.
bool addLines(Generation const& generation, iba_file_data* piece, Converter::ConverterPieces& record, bool release)
{
    int counter = 0;
    // Null unless points are to be freed. As a local owner it is also destroyed when addLine
    // throws.
    std::unique_ptr<IbaLineRelease> lines(release ? new IbaLineRelease(piece) : nullptr);
    for (std::uint32_t l = 0; l < piece->num_lines; ++l) {
        if (addLine(generation, piece, piece->lines[l], counter, record))
            ++counter;
        // Only now are the points done with: addLine has copied what it needs into the record.
        if (lines)
            lines->freeLine(l);
    }
    // A piece with nothing but punch holes answers false, and recordsOf then adds no record for
    // it.
    return counter > 0;
}

std::vector<Converter::ConverterPieces> recordsOf(GradingNest const& nest, std::vector<iba_file_data*> const& pieces,
                                                  bool release)
{
    Generation const generation{nest.sizeCount(), nest.indexOf(nest.mediumSize())};
    std::vector<Converter::ConverterPieces> result;
    for (iba_file_data* piece : pieces) {
        // The texts are put in before the lines, so that splitPiece finds a finished record and
        // can copy it whole.
        Converter::ConverterPieces record = recordOf(piece);
        if (addLines(generation, piece, record, release))
            Lectra::splitPiece(result, std::move(record));
    }
    return result;
}

Converter::ConverterPieces recordOf(iba_file_data const* piece)
{
    Converter::ConverterPieces record;
    // The name is narrowed to Latin-1 here, while the information text below keeps the full
    // string.
    record.pieceName = piece->base_name.toLatin1().toStdString();
    record.pieceInfo << infoText(QStringLiteral("Piece Name:") + piece->base_name);
    record.pieceInfo << infoText(QStringLiteral("Description:") + vetdata_compat_text(piece->text));
    if (!piece->fabric.isEmpty())
        record.pieceInfo << infoText(QStringLiteral("Fabric:") + piece->fabric);
    // Without a quantity of its own the piece counts as one, not paired, written in the form that
    // Quantity::parse reads.
    record.pieceInfo << infoText(piece->quantity.isEmpty() ? QStringLiteral("Quantity:1,0") : piece->quantity);
    return record;
}

// A quantity text "WORD:FIRST,SECOND": its word and its two numbers.
struct Quantity
{
    QString word;
    QString first;
    QString second;
    bool hasSecond = false;

    // The word before the first colon must be QUANTITY in any case, else the answer is false and
    // `quantity` stays untouched. "Quantity:2,1" gives the word "Quantity" and the numbers "2" and
    // "1". The numbers stay texts and are not checked here.
    static bool parse(QString const& text, Quantity& quantity)
    {
        int const colon = text.indexOf(QLatin1Char(':'));
        if (colon < 0 || text.left(colon).toUpper() != QLatin1String("QUANTITY"))
            return false;
        // Only the part up to a second colon is split. value() answers an empty string past the
        // end of the list, so a missing second number is no error.
        QStringList const numbers = text.mid(colon + 1).section(QLatin1Char(':'), 0, 0).split(QLatin1Char(','));
        quantity.word = text.left(colon);
        quantity.first = numbers.value(0);
        quantity.hasSecond = numbers.size() > 1;
        quantity.second = numbers.value(1);
        return true;
    }

    // Puts the word back in the spelling it was read with, so only the numbers change.
    QString text(QString const& first, QString const& second) const
    {
        return word + QLatin1Char(':') + first + QLatin1Char(',') + second;
    }
};

} // namespace

namespace Lectra {

// Reads the first dimension alone. A piece without dimensions gives empty lists and base position
// 0.
PieceSizes pieceSizes(iba_file_data const* piece)
{
    PieceSizes sizes;
    if (piece->num_dimensions == 0)
        return sizes;
    iba_dimension const& dimension = piece->dimensions[0];
    iba_file const* file = piece->file;
    for (std::uint32_t k = 0; k < dimension.num_sizes; ++k) {
        iba_size_entry const& size = dimension.sizes[k];
        sizes.numbers.push_back(size.value);
        // When no size has the base value the position stays 0, which is also the answer when the
        // first size is the base.
        if (size.value == file->base_size && sizes.basePosition == 0)
            sizes.basePosition = static_cast<int>(k);
        // qstrnlen stops at the end of the array, so a name that fills its field without a closing
        // NUL is not read beyond it.
        sizes.names << QString::fromLatin1(size.name, static_cast<int>(qstrnlen(size.name, sizeof size.name)))
                           .trimmed();
    }
    return sizes;
}

GradingNest sizeSetOf(std::vector<iba_file_data*> const& pieces)
{
    PieceSizes chosen;
    for (iba_file_data* piece : pieces) {
        PieceSizes sizes = pieceSizes(piece);
        // Stored for each piece, also for those whose sizes are not chosen:
        // setNotGradingPointToZero compares it with the base position of the set.
        piece->base_size_position = static_cast<std::uint32_t>(sizes.basePosition);
        if (sizes.numbers.size() > chosen.numbers.size())
            chosen = sizes;
    }
    GradingNest nest(0);
    int const count = static_cast<int>(chosen.numbers.size());
    for (int i = 0; i < count; ++i) {
        SizeBreak const category = categoryOf(i, count, chosen.basePosition);
        nest.insertSize(GradingSize(chosen.numbers[i], category, chosen.names[i], category.color(), true), false);
    }
    return nest;
}

void setNotGradingPointToZero(int sizeCount, int deltaCount, int basePosition, iba_file_data* piece, Point& point)
{
    // An empty grading stays empty and is not filled with zeros.
    if (deltaCount == sizeCount || point.grading.empty())
        return;
    // Ruling out a surplus here also keeps the subtraction below from going negative before its
    // cast.
    if (deltaCount > sizeCount)
        throw AssertionError(invalidOperationText())
            << boost::throw_function("void QorSystem::{anonymous}::setNotGradingPointToZero(int, int, int, "
                                     "QorSystem::iba_file_data*, QorSystem::Point&)")
            << boost::throw_file("../../Source/Morphkit/Lectra/LectraProcessor") << boost::throw_line(199);
    std::size_t const missing = static_cast<std::size_t>(sizeCount - deltaCount);
    // The zeros all go to one side. With 7 sizes, 5 deltas, a piece base at 1 and a set base at 3,
    // two zeros go in front and the piece's base delta moves from index 1 to 3, level with the
    // base of the set.
    bool const front = static_cast<int>(piece->base_size_position) < basePosition;
    point.grading.insert(front ? point.grading.begin() : point.grading.end(), missing, GeoPoint2D(0.0, 0.0));
}

void splitPiece(std::vector<Converter::ConverterPieces>& out, Converter::ConverterPieces record)
{
    // The pair starts from the texts as they were read.
    QListEx<QorText> const readInfo = record.pieceInfo;
    bool paired = false;
    // "Quantity:2,1" becomes "Quantity:2,0" here and asks for a pair, whose own text becomes
    // "Quantity:1,1" below. "Quantity:0,3" becomes "Quantity:1,3" and gives one record, since a
    // second number counts only when the first is at least 1.
    for (QorText& info : record.pieceInfo) {
        Quantity quantity;
        if (!Quantity::parse(info.text, quantity))
            continue;
        // A text that is not a number gives 0 and is handled like a count of none.
        std::int16_t const count = static_cast<std::int16_t>(quantity.first.toInt());
        // With several quantity texts, the last one that has a count of at least 1 and a second
        // number decides.
        if (count >= 1 && quantity.hasSecond)
            paired = quantity.second.toInt() > 0;
        if (count >= 1 || paired)
            info.text = quantity.text(quantity.first, QStringLiteral("0"));
        else
            info.text = quantity.text(QStringLiteral("1"), quantity.second);
    }
    if (!paired) {
        out.push_back(std::move(record));
        return;
    }
    // Copied before the first record is moved away. The pair shares all geometry and differs only
    // in its texts.
    Converter::ConverterPieces pair = record;
    pair.pieceInfo = readInfo;
    for (QorText& info : pair.pieceInfo) {
        Quantity quantity;
        if (Quantity::parse(info.text, quantity))
            info.text = quantity.text(QStringLiteral("1"), quantity.second);
    }
    // The record goes in before its pair, so the two stand next to each other in the result.
    out.push_back(std::move(record));
    out.push_back(std::move(pair));
}

std::vector<Converter::ConverterPieces> generatePiece(GradingNest nest, std::vector<iba_file_data*> pieces)
{
    // Leaves the points in place, so the same pieces can be converted again.
    return recordsOf(nest, pieces, false);
}

std::vector<Converter::ConverterPieces> takePieces(GradingNest const& nest, std::vector<iba_file_data*> const& pieces)
{
    return recordsOf(nest, pieces, true);
}

} // namespace Lectra

LectraProcessor::LectraProcessor(QString const& path) : Processor(path), m_path(path) {}

// Frees what is still loaded when buildDocument ended early, for example after a failed open() or
// an exception from the grading.
LectraProcessor::~LectraProcessor()
{
    releasePieces();
}

void LectraProcessor::releasePieces()
{
    for (iba_file_data* piece : m_pieces)
        IBADataReleaseFile(piece);
    // Emptying the list keeps a second call, such as the destructor's after buildDocument, from
    // freeing the pieces again.
    m_pieces.clear();
}

bool LectraProcessor::open(QString const& path)
{
    QString const suffix = QFileInfo(path).suffix().toUpper();
    void* handle = nullptr;
    // Cleared first, so an unsupported suffix fails without a reason and the hint names the path
    // alone.
    m_failure.clear();
    if (suffix == QLatin1String("IBA")) {
        // The handle is not used further here: the loaded file is reached through m_pieces.
        if (IBADataLoadFile(path, &handle, arcFactor, straightness, m_pieces) == IbaLoaded)
            return true;
        m_failure = ibadata_load_failure();
        return false;
    }
    if (suffix != QLatin1String("VET"))
        return false;
    if (VETDataLoadFile(&handle, path, arcFactor, straightness, m_pieces) != VetOk) {
        m_failure = vetdata_last_failure();
        return false;
    }
    // An article whose piece file is missing or broken is named; the others convert.
    vetdata_variant const* variant = static_cast<vetdata_variant const*>(handle);
    // A piece without a model is one whose IBA file did not load. It is reported, but open() still
    // succeeds.
    for (tag_vetdata_piece const* piece = variant->pieces; piece; piece = piece->next) {
        if (!piece->model)
            HintLine(InfoLevel1) << withReason(failedToOpen() + QLatin1Char(' ') + vetdata_piece_path(variant, piece),
                                               piece->failure);
    }
    // Tested before the dropped articles, because an article cut off within its name or quantities
    // raises that count too; the message about the limit is thus given only for files that are not
    // cut short.
    if (variant->cut_short_at)
        HintLine(InfoLevel1) << QCoreApplication::translate("LectraProcessor", "%1 is cut short at byte %2: the "
                                                                               "article there is incomplete and any "
                                                                               "after it are missing")
                                    .arg(path)
                                    .arg(variant->cut_short_at);
    else if (variant->articles_dropped)
        HintLine(InfoLevel1) << QCoreApplication::translate("LectraProcessor", "%1 holds more than %2 articles: "
                                                                               "%3 were not read")
                                    .arg(path)
                                    .arg(kVetMaxArticles)
                                    .arg(variant->articles_dropped);
    // The models belong to the list now.
    VETDataReleaseFileKeepModels(&handle);
    return true;
}

bool LectraProcessor::buildDocument(DocumentPat& doc)
{
    if (!open(m_path)) {
        HintLine(InfoLevel1) << withReason(failedToOpen() + QLatin1Char(' ') + m_path, m_failure);
        return false;
    }
    // A VET file can load while none of its piece files does; the document then keeps the nest it
    // had.
    if (!m_pieces.empty())
        doc.setGradingNest(Lectra::sizeSetOf(m_pieces));
    // The nest is read back from the document, so gradings are padded to the very set the document
    // holds.
    std::vector<Converter::ConverterPieces> records = Lectra::takePieces(doc.gradingNest(), m_pieces);
    // The records hold all that is read: the loaded files go before the pieces are built.
    releasePieces();
    return Converter::ConvertMath(Import::ImpExpConvert)
        .addPieces(doc, std::move(records), compatCodec(), true, false, false);
}

} // namespace QorSystem
