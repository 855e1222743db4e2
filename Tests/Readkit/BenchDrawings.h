// Generated drawings for the import benchmarks: AAMA-style blocks written group by group.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>

namespace BenchDrawings {

class Writer
{
public:
    explicit Writer(QString const& path) : m_file(path) { m_file.open(QIODevice::WriteOnly | QIODevice::Truncate); }

    void group(int code, QByteArray const& value)
    {
        m_file.write(QByteArray::number(code).rightJustified(3, ' '));
        m_file.write("\n");
        m_file.write(value);
        m_file.write("\n");
    }
    void number(int code, double value) { group(code, QByteArray::number(value, 'f', 4)); }

    void beginSection(QByteArray const& name)
    {
        group(0, "SECTION");
        group(2, name);
    }
    void endSection() { group(0, "ENDSEC"); }
    void end() { group(0, "EOF"); }

    void beginBlock(QByteArray const& name)
    {
        group(0, "BLOCK");
        group(8, "1");
        group(2, name);
        group(70, "0");
        number(10, 0.0);
        number(20, 0.0);
    }
    void endBlock() { group(0, "ENDBLK"); }

    void text(QByteArray const& value, double x = 0.0, double y = 0.0)
    {
        group(0, "TEXT");
        group(8, "1");
        number(10, x);
        number(20, y);
        group(1, value);
    }
    void point(int layer, double x, double y)
    {
        group(0, "POINT");
        group(8, QByteArray::number(layer));
        number(10, x);
        number(20, y);
    }
    void beginPolyline()
    {
        group(0, "POLYLINE");
        group(8, "1");
        group(66, "1");
        group(70, "1");
    }
    void vertex(double x, double y)
    {
        group(0, "VERTEX");
        group(8, "1");
        number(10, x);
        number(20, y);
    }
    void endPolyline() { group(0, "SEQEND"); }

    // A closed outline of `count` vertices round a circle, every fortieth a turn point when
    // `marked`.
    void ring(double radius, int count, bool marked = true)
    {
        beginPolyline();
        for (int i = 0; i < count; ++i) {
            double angle = 2.0 * M_PI * i / count;
            vertex(radius * std::cos(angle), radius * std::sin(angle));
        }
        endPolyline();
        for (int i = 0; marked && i < count; i += 40) {
            double angle = 2.0 * M_PI * i / count;
            point(2, radius * std::cos(angle), radius * std::sin(angle));
        }
    }

    // A square of side `side`, its corners turn points marked with the rules 1 to 4.
    void square(double side, bool rules)
    {
        double const corners[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        beginPolyline();
        for (auto const& corner : corners)
            vertex(corner[0], corner[1]);
        endPolyline();
        for (int i = 0; i < 4; ++i) {
            point(2, corners[i][0], corners[i][1]);
            if (rules)
                text("# " + QByteArray::number(i + 1), corners[i][0], corners[i][1]);
        }
    }

    qint64 size() const { return m_file.size(); }

private:
    QFile m_file;
};

// `pieces` pieces, each drawn once per size (sizes 34, 36, ...) as a block with a ring of
// `points` vertices; the sample size is the middle one.
inline void explodedAAMA(QString const& path, int pieces, int sizes, int points)
{
    Writer w(path);
    w.beginSection("BLOCKS");
    for (int piece = 0; piece < pieces; ++piece) {
        for (int size = 0; size < sizes; ++size) {
            w.beginBlock("P" + QByteArray::number(piece) + "_" + QByteArray::number(size));
            w.text("SIZE: " + QByteArray::number(34 + 2 * size));
            w.ring(20.0 + piece + 0.5 * size, points);
            w.endBlock();
        }
    }
    w.endSection();
    w.beginSection("ENTITIES");
    w.text("SAMPLE SIZE: " + QByteArray::number(34 + 2 * (sizes / 2)));
    w.endSection();
    w.end();
}

// The code text of the entity just begun, in a TIIP drawing.
inline void tiipCode(Writer& w, QByteArray const& text)
{
    w.group(1001, "TIIP");
    w.group(1000, text);
}

// The pieces of `explodedAAMA` as a TIIP drawing: each entity with its code text, the ring's
// vertices curve points but every fortieth, which a notch marker (layer 4) marks, and every
// vertex with a "# n" rule text; the sample size 40.
inline void explodedTIIP(QString const& path, int pieces, int sizes, int points)
{
    Writer w(path);
    w.beginSection("BLOCKS");
    for (int piece = 0; piece < pieces; ++piece) {
        for (int size = 0; size < sizes; ++size) {
            w.beginBlock("P" + QByteArray::number(piece) + "_" + QByteArray::number(size));
            w.group(0, "TEXT");
            w.group(8, "1");
            w.group(1, "SIZE: " + QByteArray::number(34 + 2 * size));
            w.group(0, "POLYLINE");
            w.group(8, "0");
            w.group(66, "1");
            w.group(70, "1");
            tiipCode(w, "1");
            double const radius = 20.0 + piece + 0.5 * size;
            for (int i = 0; i < points; ++i) {
                double const angle = 2.0 * M_PI * i / points;
                w.group(0, "VERTEX");
                w.group(8, "0");
                w.number(10, radius * std::cos(angle));
                w.number(20, radius * std::sin(angle));
                tiipCode(w, i % 40 == 0 ? "1" : "1,2");
            }
            w.endPolyline();
            for (int i = 0; i < points; i += 40) {
                double const angle = 2.0 * M_PI * i / points;
                w.point(4, radius * std::cos(angle), radius * std::sin(angle));
            }
            for (int i = 0; i < points; ++i) {
                double const angle = 2.0 * M_PI * i / points;
                w.text("# " + QByteArray::number(i + 1), radius * std::cos(angle), radius * std::sin(angle));
            }
            w.endBlock();
        }
    }
    w.endSection();
    w.beginSection("ENTITIES");
    w.group(0, "TEXT");
    w.group(8, "1");
    w.group(1, "SAMPLE SIZE: 40");
    w.endSection();
    w.end();
}

// `pieces` squares graded by a rule file of `sizes` sizes named 1 to `sizes`: "grown.dxf"
// and "grown.rul" in the folder.
inline void ruleGraded(QString const& folder, int pieces, int sizes)
{
    {
        Writer w(folder + QStringLiteral("/grown.dxf"));
        w.beginSection("BLOCKS");
        for (int piece = 0; piece < pieces; ++piece) {
            w.beginBlock("P" + QByteArray::number(piece));
            w.square(10.0 + piece, true);
            w.endBlock();
        }
        w.endSection();
        w.beginSection("ENTITIES");
        w.text("GRADE RULE TABLE: grown");
        w.text("SAMPLE SIZE: 1");
        w.text("UNITS: METRIC");
        w.endSection();
        w.end();
    }
    QFile rules(folder + QStringLiteral("/grown.rul"));
    rules.open(QIODevice::WriteOnly | QIODevice::Truncate);
    rules.write("ASTM/D13 Proposal 1 VERSION: 1.0\nUNITS: METRIC\nGRADE RULE TABLE: grown\nSAMPLE SIZE: 1\n");
    rules.write("NUMBER OF SIZES: " + QByteArray::number(sizes) + "\nSIZE LIST:");
    for (int size = 1; size <= sizes; ++size)
        rules.write(" " + QByteArray::number(size));
    rules.write("\n");
    for (int rule = 1; rule <= 4; ++rule) {
        rules.write("RULE: DELTA " + QByteArray::number(rule) + "\n");
        for (int size = 0; size < sizes; ++size)
            rules.write(QByteArray::number(size % 7) + ",1 ");
        rules.write("\n");
    }
    rules.write("END\n");
}

// One square piece drawn in `sizes` sizes, each size its own block.
inline void drawnSizes(QString const& path, int sizes)
{
    Writer w(path);
    w.beginSection("BLOCKS");
    for (int size = 1; size <= sizes; ++size) {
        w.beginBlock("P_" + QByteArray::number(size));
        w.text("SIZE: " + QByteArray::number(size));
        w.square(10.0 + 0.01 * size, false);
        w.endBlock();
    }
    w.endSection();
    w.beginSection("ENTITIES");
    w.text("SAMPLE SIZE: 1");
    w.endSection();
    w.end();
}

// One piece whose outline is one closed polyline of `vertices` vertices and nothing else.
inline void longOutline(QString const& path, int vertices)
{
    Writer w(path);
    w.beginSection("BLOCKS");
    w.beginBlock("LONG");
    w.ring(1000.0, vertices, false);
    w.endBlock();
    w.endSection();
    w.end();
}

// `pieces` one-size square pieces.
inline void manyPieces(QString const& path, int pieces)
{
    Writer w(path);
    w.beginSection("BLOCKS");
    for (int piece = 0; piece < pieces; ++piece) {
        w.beginBlock("P" + QByteArray::number(piece));
        w.square(5.0 + piece % 13, false);
        w.endBlock();
    }
    w.endSection();
    w.end();
}

// One square piece with `lines` short internal lines (layer 8) in rows across it, none
// within joining reach of another.
inline void manyLines(QString const& path, int lines)
{
    Writer w(path);
    w.beginSection("BLOCKS");
    w.beginBlock("LINES");
    w.square(100.0, false);
    int const rows = (lines + 99) / 100;
    for (int i = 0; i < lines; ++i) {
        double const x = 1.0 + 0.98 * (i % 100);
        double const y = 1.0 + 98.0 * (i / 100) / rows;
        w.group(0, "LINE");
        w.group(8, "8");
        w.number(10, x);
        w.number(20, y);
        w.number(11, x + 0.5);
        w.number(21, y + 0.1);
    }
    w.endBlock();
    w.endSection();
    w.end();
}

// One piece whose outline of `texts` vertices carries a "# n" rule text at every vertex.
inline void manyTexts(QString const& path, int texts)
{
    Writer w(path);
    w.beginSection("BLOCKS");
    w.beginBlock("TEXTS");
    w.ring(1000.0, texts, false);
    for (int i = 0; i < texts; ++i) {
        double angle = 2.0 * M_PI * i / texts;
        w.text("# " + QByteArray::number(1 + i % 50), 1000.0 * std::cos(angle), 1000.0 * std::sin(angle));
    }
    w.endBlock();
    w.endSection();
    w.end();
}

} // namespace BenchDrawings
