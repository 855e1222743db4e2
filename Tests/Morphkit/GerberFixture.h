/*
 * Builds the bytes of records from plain structs and stores them as archive entries. Piece::body
 * and modelBody fill a zeroed block at fixed offsets, then append the parts of varying length in
 * order; record puts the header in front, and writeArchive takes the finished bytes. Counts and
 * lengths follow from the contents unless a stated value overrides them, which allows records
 * whose counts disagree with what they hold.
 */
#pragma once

// Writes Gerber piece and model records (little-endian) into zip archives with QuaZIP's
// writer, for the reader's tests and benchmark.
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace QorSystem {
namespace Testing {
namespace GerberFixture {

// Writes the low 16 bits, low byte first: 0x1234 becomes 34 12, and -1 becomes ff ff. The array
// grows when needed, but resize does not clear a gap, so write inside a zeroed block or right at
// the end.
inline void put16(QByteArray& bytes, int at, int value)
{
    if (bytes.size() < at + 2)
        bytes.resize(at + 2);
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xff);
}

inline void put32(QByteArray& bytes, int at, qint32 value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    // Shifted as unsigned so that negative values give their two's complement bytes: -2 becomes fe
    // ff ff ff.
    quint32 const v = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Fills exactly width bytes: shorter text is padded with zeros, longer text is cut and then has no
// closing zero.
inline void putText(QByteArray& bytes, int at, QByteArray const& text, int width)
{
    if (bytes.size() < at + width)
        bytes.resize(at + width);
    for (int i = 0; i < width; ++i)
        bytes[at + i] = i < text.size() ? text[i] : '\0';
}

inline void append16(QByteArray& bytes, int value) { put16(bytes, bytes.size(), value); }
inline void append32(QByteArray& bytes, qint32 value) { put32(bytes, bytes.size(), value); }

struct Dot
{
    int x = 0;
    int y = 0;
    unsigned char interpolated = 0;
    unsigned char flags = 0; // bits 0 to 2: notch; bit 3: two extra values
    int rule = 0;
    int referenceLine = 0;
    int kind = 0;
    QByteArray attribute;
};

inline Dot dot(int x, int y, int rule = 0) { Dot d; d.x = x; d.y = y; d.rule = rule; return d; }
inline Dot interpolatedDot(int x, int y) { Dot d = dot(x, y); d.interpolated = 1; return d; }

// The label is written only when bit 0 of flags is set; giving a label alone changes nothing in
// the record.
struct Line
{
    int id = 1;
    int kindCode = 0;
    std::vector<Dot> dots;
    quint32 flags = 0;
    QByteArray label;
    int statedDotCount = -1; // written in place of the real count when not -1
};

inline Line line(int id, int kindCode, std::vector<Dot> dots)
{
    Line l;
    l.id = id;
    l.kindCode = kindCode;
    l.dots = std::move(dots);
    return l;
}

struct Rule
{
    int number = 1;
    // The body holds no count of these pairs, so a reader has to know it from elsewhere in the
    // record.
    std::vector<std::pair<int, int>> intervals; // one (dx, dy) per break interval
};

struct Size
{
    int number = 0;
    QByteArray name; // used with the name form
    bool breakSize = false;
};

// A plain dot takes 20 bytes plus its attribute. An interpolated one has no rule, reference line
// or closing zero field and takes 14; bit 3 of the flags adds 8 to either. The attribute's length
// stands before these optional parts, its bytes after them.
inline void appendDot(QByteArray& body, Dot const& d)
{
    append16(body, d.kind);
    append32(body, d.x);
    append32(body, d.y);
    body.append(static_cast<char>(d.interpolated));
    body.append(static_cast<char>(d.flags));
    append16(body, d.attribute.size());
    if (d.flags & 8) {
        append32(body, 0);
        append32(body, 0);
    }
    if (d.interpolated == 0) {
        append16(body, d.rule);
        append16(body, d.referenceLine);
        append16(body, 0);
    }
    body.append(d.attribute);
}

// One piece record's body.
struct Piece
{
    // Not part of the body: pieceRecord writes it into the record's header.
    QByteArray name = "PIECE";
    QByteArray category = "CAT";
    QByteArray description = "DESC";
    std::vector<Size> sizes;
    int base = 0;
    unsigned char form = 0;
    std::vector<Rule> rules;
    bool ruleZeros = true;      // the eight zero bytes after the rules
    std::vector<Dot> own;
    std::vector<Line> lines;
    int statedSizes = -1;       // counts written in place of the real ones when not -1
    int statedRules = -1;
    int statedDots = -1;
    int statedLines = -1;

    QByteArray body() const
    {
        QByteArray b(98, '\0');
        putText(b, 0, category, 20);
        putText(b, 20, description, 20);
        int const n = static_cast<int>(sizes.size());
        put16(b, 42, statedSizes >= 0 ? statedSizes : n);
        put16(b, 54, base);
        b[56] = static_cast<char>(form);
        put16(b, 80, statedRules >= 0 ? statedRules : static_cast<int>(rules.size()));
        put16(b, 84, statedDots >= 0 ? statedDots : static_cast<int>(own.size()));
        put16(b, 88, statedLines >= 0 ? statedLines : static_cast<int>(lines.size()));
        for (int i = 0; i < n; ++i) {
            QByteArray entry(10, '\0');
            // Form 0 holds the number in two bytes, other forms a name of six characters filled up
            // with spaces and cut if longer. Either way the entry is 10 bytes, with the break mark
            // in byte 8.
            if (form == 0)
                put16(entry, 0, sizes[i].number);
            else
                putText(entry, 0, sizes[i].name.leftJustified(6, ' '), 6);
            entry[8] = sizes[i].breakSize ? 1 : 0;
            b.append(entry);
        }
        // A rule is a block of 26 bytes followed by 8 bytes per interval, so one with two
        // intervals takes 42.
        for (Rule const& rule : rules) {
            QByteArray r(26, '\0');
            put16(r, 0, rule.number);
            b.append(r);
            for (auto const& delta : rule.intervals) {
                append32(b, delta.first);
                append32(b, delta.second);
            }
        }
        if (!rules.empty() && ruleZeros)
            b.append(QByteArray(8, '\0'));
        // The own dots follow without a line header, since their count is already in the block at
        // 84.
        for (Dot const& d : own)
            appendDot(b, d);
        for (Line const& l : lines) {
            append16(b, l.id);
            append16(b, l.kindCode);
            append16(b, l.statedDotCount >= 0 ? l.statedDotCount : static_cast<int>(l.dots.size()));
            append32(b, static_cast<qint32>(l.flags));
            for (Dot const& d : l.dots)
                appendDot(b, d);
            // The label block is 26 bytes long, of which the text may use the first 20; it comes
            // after the line's dots.
            if (l.flags & 1) {
                QByteArray label(26, '\0');
                putText(label, 0, l.label, 20);
                b.append(label);
            }
        }
        return b;
    }
};

struct ModelEntry
{
    QByteArray name;
    int form = 0;
    signed char quantity[4] = {1, 0, 0, 0};
    QByteArray fabric;
};

inline ModelEntry modelEntry(QByteArray const& name, int q0, int q1, int q2, int q3, QByteArray const& fabric = {})
{
    ModelEntry e;
    e.name = name;
    e.quantity[0] = static_cast<signed char>(q0);
    e.quantity[1] = static_cast<signed char>(q1);
    e.quantity[2] = static_cast<signed char>(q2);
    e.quantity[3] = static_cast<signed char>(q3);
    e.fabric = fabric;
    return e;
}

// An entry of form 0 takes 9 + 20 + 1 + 4 + 3 + 4 = 41 bytes; the other forms stop after the form
// byte. After a form other than 0 and 3 the next entry gets 8 leading zeros instead of 9, so the
// form byte just written stands where the first of the nine would be.
inline QByteArray modelBody(std::vector<ModelEntry> const& entries)
{
    QByteArray b(100, '\0');
    put16(b, 80, static_cast<int>(entries.size()));
    bool formByteSkipped = false; // an entry of another form ends before its form byte
    for (ModelEntry const& e : entries) {
        b.append(QByteArray(formByteSkipped ? 8 : 9, '\0'));
        formByteSkipped = e.form != 0 && e.form != 3;
        QByteArray name;
        putText(name, 0, e.name, 20);
        b.append(name);
        b.append(static_cast<char>(e.form));
        if (e.form == 0) {
            for (signed char q : e.quantity)
                b.append(static_cast<char>(q));
            b.append(QByteArray(3, '\0'));
            QByteArray fabric;
            putText(fabric, 0, e.fabric, 4);
            b.append(fabric);
        }
    }
    return b;
}

// A record: the 54-byte header (name, kind, body length) and the body.
inline QByteArray record(int kind, QByteArray const& name, QByteArray const& body, qint64 statedLength = -1)
{
    QByteArray header(54, '\0');
    putText(header, 21, name, 20);
    header[42] = static_cast<char>(kind);
    put32(header, 46, static_cast<qint32>(statedLength >= 0 || statedLength < -1 ? statedLength : body.size()));
    return header + body;
}

inline QByteArray pieceRecord(Piece const& piece) { return record(20, piece.name, piece.body()); }
inline QByteArray modelRecord(std::vector<ModelEntry> const& entries) { return record(12, "MODEL", modelBody(entries)); }

struct Entry
{
    QString name;
    QByteArray data;
    QString comment;
};

// A constant keeps the entry dates independent of when the tests run. The even number of seconds
// survives the two-second steps of zip's time format.
inline QDateTime fixtureDate() { return QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)); }

// Writes the entries, in order, into a new archive; the first entry has the date above.
inline bool writeArchive(QString const& path, std::vector<Entry> const& entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (Entry const& entry : entries) {
        QuaZipFile file(&zip);
        QuaZipNewInfo info(entry.name);
        info.dateTime = fixtureDate();
        info.comment = entry.comment;
        // Comparing with the full size also catches a write that stored only part of the data.
        if (!file.open(QIODevice::WriteOnly, info) || file.write(entry.data) != entry.data.size())
            return false;
        file.close();
        // Closing the entry can fail too, so the error is read after close and before the next
        // entry is opened.
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    // Closing writes the archive's central directory, without which the entries cannot be listed,
    // so success is decided only afterwards.
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

} // namespace GerberFixture
} // namespace Testing
} // namespace QorSystem
