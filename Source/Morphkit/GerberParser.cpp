/*
 * Unpacks a Gerber zip archive into piece and model records and readies them for conversion. The
 * calls build on one another: open, then readEntries, which loads each ".tmp" entry into one
 * shared body buffer and parses it by kind, then chooseSizeSet, convertPieces and
 * addQuantityTexts. Parsing a piece that has sizes also counts its size count, and the most
 * frequent count sets the size window for the conversion. Body bytes are fetched through
 * readPosData, which checks them against the current body length, so a read past the end gives
 * false.
 */
#include "GerberParser.h"

#include <QorCore/QorApplication.h>
#include <QorCore/RegularFile.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/SummaryInfo.h>

#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <QHash>
#include <QTextCodec>
#include <QtDebug>

#include <algorithm>
#include <cstring>

namespace QorSystem {
namespace Gerber {

namespace {

// The kHeader offsets count from the start of the entry header of 54 bytes; the size entry offset
// below counts from the start of the body that follows it.
const int kHeaderSize = 54;
const int kHeaderNameAt = 21;
const int kHeaderKindAt = 42;
const int kHeaderLengthAt = 46;
const int kPieceKind = 20;
const int kModelKind = 12;
const int kTextWidth = 20;
const int kSizeEntriesAt = 98;
const int kSizeEntryWidth = 10;
const int kRuleWidth = 26;
const int kDeltaWidth = 8;
// The least a dot record or a line record can take in a body.
const int kLeastDotWidth = 14;
// Ten bytes of id, kind code, dot count and flags, then one dot at the least, since a line record
// without dots is refused: 24 bytes.
const int kLeastLineWidth = 10 + kLeastDotWidth;
// Bodies are read in steps of this many bytes, so a stated length costs memory only when
// the bytes really come.
const int kReadStep = 1 << 20;

// Each byte is widened to unsigned before its shift, so a top byte of 128 or more is not shifted
// into the sign bit of an int. The bytes FE FF FF FF give -2.
qint32 littleEndian32(unsigned char const* bytes)
{
    return static_cast<qint32>(static_cast<quint32>(bytes[0]) | static_cast<quint32>(bytes[1]) << 8
                               | static_cast<quint32>(bytes[2]) << 16 | static_cast<quint32>(bytes[3]) << 24);
}

// Gives 0 to 65535; a caller that needs a signed number casts the result to qint16.
int littleEndian16(unsigned char const* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

// The text ends at the first NUL or at the full width, so a field that fills its width needs no
// terminator.
QString decodeText(char const* bytes, int width)
{
    int const length = static_cast<int>(std::find(bytes, bytes + width, '\0') - bytes);
    return QorApplication::instance()->codecForCompat()->toUnicode(bytes, length);
}

// Lowers both by the smaller when both are above 0.
void calcQuantity(signed char& a, signed char& b)
{
    if (a > 0 && b > 0) {
        signed char const least = std::min(a, b);
        a -= least;
        b -= least;
    }
}

} // namespace

GerberParser::GerberParser() : m_maths(Import::ImpExpConvert) {}

// Only an archive that opened is closed here. The zip object is declared after the file it reads
// through, so it is also destroyed before that file.
GerberParser::~GerberParser()
{
    if (!m_opened)
        return;
    m_zip.close();
    if (m_zip.getZipError() != UNZ_OK)
        qWarning("GerberProcessor::open: zip.close(): %d", m_zip.getZipError());
}

bool GerberParser::open(QString const& path, QString* failure)
{
    // The archive is read through a descriptor checked to be a regular file, so a FIFO or a
    // device at the name is never waited on.
    QString why;
    if (!openRegularFile(m_file, path, true, -1, &why)) {
        qWarning("GerberParser::open: %s: %s", qPrintable(path), qPrintable(why));
        if (failure)
            *failure = why;
        return false;
    }
    m_zip.setIoDevice(&m_file);
    if (!m_zip.open(QuaZip::mdUnzip)) {
        qWarning("GerberParser::open: %d", m_zip.getZipError());
        if (failure)
            *failure = QStringLiteral("not a zip archive (error %1)").arg(m_zip.getZipError());
        return false;
    }
    m_opened = true;
    // Entry names are decoded with this codec, so it must be set before readEntries asks for a
    // name.
    m_zip.setFileNameCodec(QTextCodec::codecForName("IBM866"));
    return true;
}

// Date and comment come from the archive's first entry, whatever its name; the version is that of
// the running application, not one read from the file.
bool GerberParser::parseSummary(DocumentPat& doc)
{
    QuaZipFileInfo64 info;
    if (!m_zip.goToFirstFile() || !m_zip.getCurrentFileInfo(&info)) {
        qWarning("GerberParser::parseSummary: getCurrentFileInfo(): %d\n", m_zip.getZipError());
        return false;
    }
    SummaryInfo summary;
    summary.date = info.dateTime;
    summary.comments = info.comment;
    summary.version = QorApplication::instance()->version();
    doc.setSummaryInfo(summary);
    return true;
}

// Walks the archive in its stored order. A malformed record costs only its own entry, while a
// failure to open, close or step to an entry ends the walk and keeps the records parsed so far.
bool GerberParser::readEntries()
{
    if (!m_zip.goToFirstFile())
        return false;
    QuaZipFile file(&m_zip);
    for (;;) {
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("GerberProcessor::open: file.open(): %d", file.getZipError());
            return false;
        }
        QString const name = file.getActualFileName();
        if (name.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive))
            readEntry(file, name);
        file.close();
        if (file.getZipError() != UNZ_OK) {
            qWarning("GerberProcessor::open: file.close(): %d", file.getZipError());
            return false;
        }
        // goToNextFile is false both at the end of the list and on an error; the zip error code
        // tells the two apart.
        if (!m_zip.goToNextFile())
            return m_zip.getZipError() == UNZ_OK;
    }
}

// Checks the header's stated body length before any of the body is read: it must not be negative,
// exceed what the entry holds after its header, or pass kMaxBodyLength. Entries of other kinds
// count as read and give no warning.
void GerberParser::readEntry(QuaZipFile& file, QString const& entryName)
{
    unsigned char header[kHeaderSize];
    if (file.read(reinterpret_cast<char*>(header), kHeaderSize) != kHeaderSize)
        return;
    qint32 const length = littleEndian32(header + kHeaderLengthAt);
    qint64 const holds = file.usize() - kHeaderSize;
    if (length < 0 || length > holds) {
        qWarning("GerberParser: entry %s skipped: body length %d", qPrintable(entryName), length);
        return;
    }
    if (length > kMaxBodyLength) {
        qWarning("GerberParser: entry %s skipped: a body of %d bytes, more than the %d a piece record is read to",
                 qPrintable(entryName), length, kMaxBodyLength);
        return;
    }
    if (!readBody(file, length))
        return;
    int const kind = header[kHeaderKindAt];
    bool const read = kind == kPieceKind ? parsePieceRecord(reinterpret_cast<char const*>(header))
                    : kind == kModelKind ? parseModelRecord()
                                         : true;
    if (!read)
        qWarning("GerberParser: entry %s skipped: malformed record", qPrintable(entryName));
}

// Loads the body into the buffer shared by all entries. The buffer never shrinks, so bytes past
// m_bodyLength may be left from an earlier entry, and m_bodyLength, not the vector's size, is the
// limit for readers.
bool GerberParser::readBody(QuaZipFile& file, int length)
{
    m_bodyLength = 0;
    while (m_bodyLength < length) {
        int const step = std::min(length - m_bodyLength, kReadStep);
        std::size_t const needed = static_cast<std::size_t>(m_bodyLength) + step;
        // Grows to twice its size, but not beyond the stated length unless the step needs it. For
        // a body of 3 MiB and an empty buffer the sizes are 1, 2 and 3 MiB.
        if (m_body.size() < needed)
            m_body.resize(std::max(needed, std::min(m_body.size() * 2, static_cast<std::size_t>(length))));
        qint64 const got = file.read(m_body.data() + m_bodyLength, step);
        if (got <= 0)
            return false;
        m_bodyLength += static_cast<int>(got);
    }
    return true;
}

// The sum is taken in 64 bits so that a large position cannot wrap round and pass the test. On
// false the destination is left untouched.
bool GerberParser::readPosData(void* dst, int pos, int n) const
{
    if (pos < 0 || n < 0 || static_cast<qint64>(pos) + n > m_bodyLength)
        return false;
    std::memcpy(dst, m_body.data() + pos, static_cast<std::size_t>(n));
    return true;
}

// The position moves only when the read succeeds, so after a failure it still points at the field
// that did not fit.
bool GerberParser::readData(void* dst, int& pos, int n) const
{
    if (!readPosData(dst, pos, n))
        return false;
    pos += n;
    return true;
}

bool GerberParser::readUnsigned16(int& pos, int& value) const
{
    unsigned char bytes[2];
    if (!readData(bytes, pos, 2))
        return false;
    value = littleEndian16(bytes);
    return true;
}

bool GerberParser::readText(QString& text, int pos) const
{
    char bytes[kTextWidth];
    if (!readPosData(bytes, pos, kTextWidth))
        return false;
    text = decodeText(bytes, kTextWidth);
    return true;
}

// Form 0 stores the size as a signed 16-bit number, so FE FF reads as -2; any other form stores up
// to six characters, whose trailing spaces are cut. The position is a copy, so the caller's own
// does not move.
bool GerberParser::ggtpiece_read_size(int form, int pos, int& number, QString& name) const
{
    number = 0;
    name.clear();
    if (form == 0) {
        int value = 0;
        if (!readUnsigned16(pos, value))
            return false;
        number = static_cast<qint16>(value);
        return true;
    }
    char bytes[6];
    if (!readPosData(bytes, pos, 6))
        return false;
    QString const text = decodeText(bytes, 6);
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    name = text.left(end);
    return true;
}

// An index past the stored flags counts as no break.
bool GerberParser::breakFlag(int index) const
{
    return index < static_cast<int>(m_breaks.size()) && m_breaks[index] == 1;
}

// Sets the base size and the break flags that parsePieceRecord uses for this piece, and counts the
// piece's size count in the tally. The caller has already checked that all size entries lie in the
// body.
void GerberParser::readSizes(int sizeCount)
{
    int pos = 54;
    int base = 0;
    unsigned char form = 0;
    int number = 0;
    QString name;
    if (!readUnsigned16(pos, base))
        return;
    m_baseSize = static_cast<qint16>(base);
    if (!readPosData(&form, 56, 1) || !ggtpiece_read_size(form, 90, number, name))
        return;
    // The vector only grows, so flags beyond this piece's size count may belong to an earlier
    // piece; the loops stay below sizeCount.
    if (static_cast<int>(m_breaks.size()) < sizeCount)
        m_breaks.resize(sizeCount, 0);

    auto found = m_tally.find(sizeCount);
    // Only the first piece with a given size count fills the nest; later ones raise the count and
    // refresh the break flags.
    bool const filling = found == m_tally.end();
    if (filling)
        found = m_tally.emplace(sizeCount, GradeCount{0, GradingNest(0)}).first;
    ++found->second.count;

    int const b = m_baseSize;
    unsigned char flag = 0;
    for (int i = 0; i < sizeCount; ++i) {
        int const at = kSizeEntriesAt + kSizeEntryWidth * i;
        ggtpiece_read_size(form, at, number, name);
        readPosData(&flag, at + 8, 1); // unread: the flag of the size before
        // The first and the last size are breaks whatever their flag says, so the break intervals
        // span the whole range.
        m_breaks[i] = flag != 0 || i == 0 || i == sizeCount - 1 ? 1 : 0;
        if (!filling)
            continue;
        // The medium size is the base, and each side is split near its middle. With base 4 of 9
        // sizes, 0 and 1 are xsmall, 2 and 3 small, 5 and 6 large, 7 and 8 xlarge.
        SizeBreak const category = i == b                       ? SizeBreak::medium
                                 : i < b / 2                    ? SizeBreak::xsmall
                                 : i < b                        ? SizeBreak::small
                                 : i > (b + sizeCount) / 2      ? SizeBreak::xlarge
                                                                : SizeBreak::large;
        QString const sizeName = form != 0 ? name : QString::number(number);
        found->second.nest.insertSize(GradingSize(i, category, sizeName, category.color(), true), false);
    }
}

// Reads one piece in the order of its body: fixed fields, size entries, grade rules, the piece's
// own dots, then the line records. Each count is checked against the bytes left before its records
// are read, and the piece joins m_pieces only when everything was read, so a false answer adds no
// piece.
bool GerberParser::parsePieceRecord(char const* header)
{
    int pos = 42;
    int sizeCount = 0;
    if (!readUnsigned16(pos, sizeCount))
        return false;
    // The size entries must lie in the body.
    if (sizeCount != 0 && kSizeEntriesAt + kSizeEntryWidth * sizeCount > m_bodyLength)
        return false;
    // Must run before the piece takes m_baseSize and before the intervals are counted from the
    // break flags. A piece without sizes keeps the base size set earlier.
    if (sizeCount != 0)
        readSizes(sizeCount);

    ggtpiece_piece piece;
    piece.name = decodeText(header + kHeaderNameAt, kTextWidth);
    piece.baseSize = m_baseSize;
    int dotCount = 0;
    int lineCount = 0;
    int at80 = 80, at84 = 84, at88 = 88;
    if (!readText(piece.category, 0) || !readText(piece.description, 20) || !readPosData(&piece.sizeForm, 56, 1)
        || !readUnsigned16(at80, piece.ruleCount) || !readUnsigned16(at84, dotCount)
        || !readUnsigned16(at88, lineCount))
        return false;
    piece.sizeCount = sizeCount;
    pos = kSizeEntriesAt + kSizeEntryWidth * sizeCount;
    if (sizeCount == 0)
        piece.ruleCount = 0;
    // Each step between neighbouring sizes takes the pair of its break interval.
    int intervals = 0;
    // Fills one interval number per step between sizes. With five sizes and breaks at 0, 2 and 4,
    // the steps become 0, 0, 1, 1 and intervals ends at 2.
    for (int j = 0; j < sizeCount - 1; ++intervals) {
        int k = j + 1;
        while (k < sizeCount - 1 && !breakFlag(k))
            ++k;
        piece.stepIntervals.insert(piece.stepIntervals.end(), k - j, intervals);
        j = k;
    }
    // A rule takes 26 bytes plus 8 for each interval, so 42 with two intervals. The test comes
    // before the resize, so a false count cannot claim memory, and it also refuses a body that
    // ends before the size entries start.
    if (static_cast<qint64>(piece.ruleCount) * (kRuleWidth + kDeltaWidth * intervals) > m_bodyLength - pos)
        return false;

    piece.rules.resize(piece.ruleCount);
    for (GradeRule& rule : piece.rules) {
        int number = 0;
        int at = pos;
        if (readUnsigned16(at, number))
            rule.number = number;
        // Only the first two bytes of the rule's fixed part are used; the step passes over the
        // rest to the delta pairs.
        pos += kRuleWidth;
        for (int i = 0; i < intervals; ++i) {
            unsigned char pair[kDeltaWidth];
            readData(pair, pos, kDeltaWidth); // inside the body: the count was checked
            rule.deltas.emplace_back(littleEndian32(pair), littleEndian32(pair + 4));
        }
    }
    if (piece.ruleCount != 0) {
        char zeros[kDeltaWidth];
        // Eight zero bytes after the rules are skipped when present. This is a look ahead: if any
        // byte is not zero the position stays, and the dots begin right here.
        if (readPosData(zeros, pos, kDeltaWidth) && std::count(zeros, zeros + kDeltaWidth, '\0') == kDeltaWidth)
            pos += kDeltaWidth;
    }

    piece.lines.emplace_back();
    if (!readLineDots(pos, dotCount, piece.lines.back()))
        return false;
    if (static_cast<qint64>(lineCount) * kLeastLineWidth > m_bodyLength - pos)
        return false;
    for (int i = 0; i < lineCount; ++i) {
        tag_ggtpiece_line line;
        int count = 0;
        unsigned char flags[4];
        if (!readUnsigned16(pos, line.id) || !readUnsigned16(pos, line.kindCode) || !readUnsigned16(pos, count)
            || count == 0 || !readData(flags, pos, 4))
            return false;
        line.flags = static_cast<quint32>(littleEndian32(flags));
        if (!readLineDots(pos, count, line))
            return false;
        if (line.flags & 1) {
            char label[kTextWidth];
            if (!readData(label, pos, kTextWidth))
                return false;
            line.label = QByteArray(label, static_cast<int>(std::find(label, label + kTextWidth, '\0') - label));
            // Six more bytes follow the label and are not used. The step itself is unchecked, as
            // the next read tests the new position.
            pos += 6;
        }
        piece.lines.push_back(std::move(line));
    }
    cleanUpLines(piece);
    m_pieces.push_back(std::move(piece));
    return true;
}

// Reads exactly count dots but may keep fewer: a dot at the same place as the last one kept is
// dropped, so A, A, B becomes A, B. The count is tested first at the least width of a dot.
bool GerberParser::readLineDots(int& pos, int count, tag_ggtpiece_line& line) const
{
    if (static_cast<qint64>(count) * kLeastDotWidth > m_bodyLength - pos)
        return false;
    for (int i = 0; i < count; ++i) {
        tag_ggtpiece_dot dot;
        if (!ggtpiece_get_dot(pos, dot))
            return false;
        if (!line.dots.empty() && line.dots.back().x == dot.x && line.dots.back().y == dot.y)
            continue;
        line.dots.push_back(std::move(dot));
    }
    return true;
}

// A dot is 14 fixed bytes and then optional parts, whose presence the flags and the interpolated
// byte decide. With flag 8 set, interpolated 0 and an attribute of 5 bytes it takes 14 + 8 + 6 + 5
// = 33 bytes, so the parts must be read in this order to find the next dot.
bool GerberParser::ggtpiece_get_dot(int& pos, tag_ggtpiece_dot& dot) const
{
    unsigned char fixed[14];
    if (!readData(fixed, pos, 14))
        return false;
    dot.kind = littleEndian16(fixed);
    dot.x = littleEndian32(fixed + 2);
    dot.y = littleEndian32(fixed + 6);
    dot.interpolated = fixed[10];
    int const flags = fixed[11];
    int const attributeLength = littleEndian16(fixed + 12);
    // Any of the three low flag bits makes the dot a notch.
    dot.type = (flags & 7) != 0 ? kNotchDot : kPlainDot;
    if (flags & 8) {
        unsigned char extra[8];
        if (!readData(extra, pos, 8))
            return false;
        dot.hasExtra = true;
        dot.extra1 = littleEndian32(extra);
        dot.extra2 = littleEndian32(extra + 4);
    }
    if (dot.interpolated == 0) {
        readUnsigned16(pos, dot.rule);
        readUnsigned16(pos, dot.referenceLine);
        readUnsigned16(pos, dot.third);
    }
    dot.attribute.resize(static_cast<std::size_t>(attributeLength));
    if (!readData(&dot.attribute[0], pos, attributeLength))
        dot.attribute.clear();
    // Interpolated dots that are not notches keep their attribute as read; the others are given a
    // TAB if they have none.
    if (dot.type == kNotchDot || dot.interpolated == 0)
        checkAttrEnd(dot.attribute);
    return true;
}

void GerberParser::checkAttrEnd(std::string& attribute)
{
    if (attribute.find('\t') != std::string::npos)
        return;
    // At 65535 characters, the most a 16-bit length can state, the last character gives way to the
    // TAB so the text does not grow past that. Shorter text gains one: "AB" becomes "AB" and a
    // TAB, and empty text becomes the TAB alone.
    if (attribute.size() >= 65535)
        attribute.back() = '\t';
    else
        attribute.push_back('\t');
}

// Model entries vary in width and must be walked one by one. A record cut short keeps the entries
// read before the cut, and the answer is true in every case.
bool GerberParser::parseModelRecord()
{
    int pos = 80;
    int count = 0;
    if (!readUnsigned16(pos, count) || count == 0)
        return true;
    std::vector<GerberModelEntry> entries;
    pos = 100;
    for (int i = 0; i < count; ++i) {
        pos += 9;
        GerberModelEntry entry;
        unsigned char form = 0;
        if (!readText(entry.name, pos))
            break;
        pos += kTextWidth;
        if (!readData(&form, pos, 1))
            break;
        // Form 0 adds four quantity bytes, three unused bytes and a fabric text of four, which
        // makes the entry 41 bytes with its 9 leading bytes, name and form.
        if (form == 0) {
            char fabric[4];
            if (!readData(entry.quantity, pos, 4))
                break;
            pos += 3;
            if (!readData(fabric, pos, 4))
                break;
            entry.fabric = QByteArray(fabric, static_cast<int>(std::find(fabric, fabric + 4, '\0') - fabric));
        } else if (form != 3) {
            // For a form other than 0 and 3 the byte just read is given back and counts as the
            // first of the next entry's 9, so such an entry takes 29 bytes; form 3 takes 30.
            --pos;
        }
        entries.push_back(entry);
    }
    // A later model record replaces the list of an earlier one and does not add to it; a record
    // that gave no entry leaves the list alone.
    if (!entries.empty())
        m_models.swap(entries);
    return true;
}

// Call it after readEntries, which fills the tally, and before convertPieces, which uses the
// window set here. Without a tallied piece it gives an empty nest and leaves the window as it was.
GradingNest GerberParser::chooseSizeSet()
{
    auto kept = m_tally.end();
    for (auto it = m_tally.begin(); it != m_tally.end(); ++it)
        if (kept == m_tally.end() || it->second.count > kept->second.count)
            kept = it;
    if (kept == m_tally.end())
        return GradingNest(0);
    setSizeWindow(kept->first, kept->second.nest.mediumSize());
    return kept->second.nest;
}

// Overwrites the base size that readSizes left from the last piece parsed.
void GerberParser::setSizeWindow(int sizeCount, int baseSize)
{
    m_chosenSizes = sizeCount;
    m_baseSize = baseSize;
}

// A name is added only when convertPiece answers true, which keeps names in step with the records
// for addQuantityTexts.
void GerberParser::convertPieces(std::vector<Converter::ConverterPieces>& out, std::vector<QString>& names)
{
    for (ggtpiece_piece& piece : m_pieces) {
        qint64 dots = 0;
        for (tag_ggtpiece_line const& line : piece.lines)
            dots += static_cast<qint64>(line.dots.size());
        // Each point may be graded in every size, so the limit is on the product: 30000 points in
        // 40 sizes make 1200000 values, and the piece is skipped. Without a chosen size set the
        // points count once.
        if (dots * std::max(m_chosenSizes, 1) > kMaxGradedValues)
            qWarning("GerberParser: piece %s skipped: %lld points in %d sizes, more than %lld graded values",
                     qPrintable(piece.name), static_cast<long long>(dots), m_chosenSizes,
                     static_cast<long long>(kMaxGradedValues));
        else if (convertPiece(piece, out))
            names.push_back(piece.name);
        // Frees the piece at once, so parsed and converted data are not both held for the whole
        // list.
        piece = ggtpiece_piece();
    }
    m_pieces.clear();
}

// The model entries are found by name through an index of their case-folded names, and the
// pieces with their copies go into new vectors: the cost grows with the pieces and entries.
void GerberParser::addQuantityTexts(std::vector<Converter::ConverterPieces>& records, std::vector<QString>& names)
{
    QHash<QString, int> firstEntry;
    // Runs backwards because insert replaces an equal key, which leaves the earliest entry for a
    // name that occurs twice.
    for (int m = static_cast<int>(m_models.size()) - 1; m >= 0; --m)
        firstEntry.insert(m_models[static_cast<std::size_t>(m)].name.toCaseFolded(), m);
    std::vector<Converter::ConverterPieces> out;
    std::vector<QString> outNames;
    out.reserve(records.size());
    outNames.reserve(names.size());
    QString const quantity = QStringLiteral("QUANTITY:%1,%2");
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto const found = firstEntry.constFind(names[i].toCaseFolded());
        if (found == firstEntry.constEnd()) {
            out.push_back(std::move(records[i]));
            outNames.push_back(names[i]);
            continue;
        }
        // A reference, not a copy: the quantities lowered below stay lowered in m_models, so a
        // later piece of the same name starts from what is left.
        GerberModelEntry& entry = m_models[static_cast<std::size_t>(found.value())];
        signed char* q = entry.quantity;
        int const a = q[1] + q[2];
        int const b = q[0] + q[3];
        int first = b;
        int second = a;
        // When both sums are above 0 and differ, the piece is split: a copy goes first with the
        // smaller sum, and the piece itself carries the rest. Quantities 3, 1, 0, 0 give b = 3 and
        // a = 1, so the copy gets "QUANTITY:1,1" and the piece "QUANTITY:2,0".
        if (a > 0 && b > 0 && a != b) {
            int const least = std::min(a, b);
            out.push_back(records[i]);
            outNames.push_back(names[i]);
            appendInfo(out.back(), quantity.arg(least).arg(1));
            // On a tie the small and the large reference still name different bytes, so no
            // quantity is taken twice.
            signed char& small12 = q[2] < q[1] ? q[2] : q[1];
            signed char& large12 = q[2] < q[1] ? q[1] : q[2];
            signed char& small03 = q[3] < q[0] ? q[3] : q[0];
            signed char& large03 = q[3] < q[0] ? q[0] : q[3];
            // The four calls pair each byte of one sum with each of the other. For 3, 1, 0, 0 only
            // the last has two values above 0 and leaves 2, 0, 0, 0, which the symmetry choice
            // below then sees.
            calcQuantity(small12, small03);
            calcQuantity(small12, large03);
            calcQuantity(large12, small03);
            calcQuantity(large12, large03);
            first = std::max(a, b) - least;
            second = 0;
        }
        // The record is moved out only now, since the split above still had to copy it.
        out.push_back(std::move(records[i]));
        outNames.push_back(names[i]);
        Converter::ConverterPieces& record = out.back();
        appendInfo(record, quantity.arg(first).arg(second));
        if (!entry.fabric.isEmpty())
            appendInfo(record, QStringLiteral("FABRIC:%1").arg(QString::fromLatin1(entry.fabric)));
        // A symmetry type is set only when one side is 0, and the first quantity above 0 among 1,
        // 2 and 3 decides it. Quantities 0, 2, 0, 0 give "QUANTITY:0,2" and type 1; if only
        // quantity 0 is left, the type stays as it was.
        if (first == 0 || second == 0) {
            if (q[1] > 0)
                record.symmetryType = 1;
            else if (q[2] > 0)
                record.symmetryType = 2;
            else if (q[3] > 0)
                record.symmetryType = 3;
        }
    }
    // Both vectors are swapped together, so each name keeps the index of its record, copies
    // included.
    records.swap(out);
    names.swap(outNames);
}

} // namespace Gerber
} // namespace QorSystem
