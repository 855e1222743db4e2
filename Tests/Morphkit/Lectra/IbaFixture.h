/*
 * Builds the bytes of a piece from plain structs that a test fills in and may distort. write()
 * runs through a File in file order and lets one helper per record kind append to a shared Bytes
 * buffer. Lengths known only afterwards, such as that of a dimension record and the end of the
 * point chain, are put in later with putWord().
 */
#pragma once

// Writes IBA piece files byte by byte for the reader tests: a big-endian header, the point
// record chain, dimension records, a size-name table and the coordinate section. Fields a
// test does not set are 0.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace IbaFixture {

typedef std::vector<std::pair<int, int>> Pairs;

// Shared by the header and the dimension records, which store it in different layouts. The steps
// above and below the base take one byte in both; stepBreak is a word in the header but a byte in
// a dimension.
struct SizeBlock
{
    int first = 0, base = 0, brk = 0, last = 0;
    int stepBelow = 0, stepAbove = 0, stepBreak = 0;
};

struct Point
{
    int kind = 1, mode = 0;
    Pairs deltas;
    int attribute = 0, lineType = 0, trailerWord = 0;
};

struct Grade
{
    int kind = 1, mode = 0;
    Pairs deltas;
    bool runToEnd = false; // stores a negative length
};

struct Dimension
{
    std::vector<std::string> names; // 4 characters each
    SizeBlock sizes;
    std::vector<Grade> grades;
};

struct File
{
    unsigned nameWords[3] = {0, 0, 0};
    std::string text;
    SizeBlock sizes;
    std::vector<Point> points;
    std::vector<Dimension> dimensions;
    std::vector<std::string> sizeNames; // 6 characters each
    bool hasCoordinates = true;
    std::vector<Pairs> coordinates;
    bool coordinateEnd = true; // the zero word after the last coordinate record
};

class Bytes
{
public:
    std::string data;
    // Keeps the low 16 bits, high byte first, so -300 is stored as 0xFED4.
    void word(int w)
    {
        data.push_back(static_cast<char>((w >> 8) & 0xff));
        data.push_back(static_cast<char>(w & 0xff));
    }
    void byte(int b) { data.push_back(static_cast<char>(b & 0xff)); }
    void zeros(std::size_t n) { data.append(n, '\0'); }
    void pairs(Pairs const& p)
    {
        for (auto const& d : p) {
            word(d.first);
            word(d.second);
        }
    }
    // Cuts or pads with blanks to exactly the width and adds no NUL: "M" in 4 characters is "M"
    // and three blanks.
    void text(std::string const& s, std::size_t width)
    {
        std::string padded = s.substr(0, width);
        padded.resize(width, ' ');
        data += padded;
    }
    // Overwrites bytes already written, so at + 1 must lie below size().
    void putWord(std::size_t at, int w)
    {
        data[at] = static_cast<char>((w >> 8) & 0xff);
        data[at + 1] = static_cast<char>(w & 0xff);
    }
    std::size_t size() const { return data.size(); }
};

inline void sizeBlockHeader(Bytes& b, SizeBlock const& s)
{
    b.byte(s.stepAbove);
    b.byte(s.stepBelow);
    b.word(s.stepBreak);
    b.word(s.first);
    b.word(s.base);
    b.word(s.brk);
    b.word(s.last);
}

inline void pointRecord(Bytes& b, Point const& p, bool last)
{
    int const count = static_cast<int>(p.deltas.size());
    int const length = 18 + 4 * count;
    b.word(0);
    // Bit 15 marks the end of the chain; a last record of 18 bytes has 0x8012 here.
    b.word(last ? (0x8000 | length) : length);
    b.byte(p.kind);
    b.byte(p.mode);
    b.pairs(p.deltas);
    b.byte(0);
    b.byte(p.attribute);
    b.zeros(3);
    b.byte(p.lineType);
    b.zeros(2);
    b.word(p.trailerWord);
    // The count word closes the record: three deltas give 18, none gives 6.
    b.word(6 + 4 * count);
}

inline void dimensionRecord(Bytes& b, Dimension const& d)
{
    std::size_t const start = b.size();
    b.word(0);
    // Covers the names and the two step bytes after them: 14 for three names, which puts the kind
    // byte 4 at offset 4 + 14.
    b.word(2 + 4 * static_cast<int>(d.names.size()));
    for (std::string const& name : d.names)
        b.text(name, 4);
    b.byte(d.sizes.stepAbove);
    b.byte(d.sizes.stepBelow);
    b.byte(4);
    b.byte(d.sizes.stepBreak);
    b.word(d.sizes.first);
    b.word(d.sizes.base);
    b.word(d.sizes.brk);
    b.word(d.sizes.last);
    b.zeros(4);
    for (Grade const& g : d.grades) {
        b.word(0);
        b.word(g.runToEnd ? -1 : 6 + 4 * static_cast<int>(g.deltas.size()));
        b.byte(g.kind);
        b.byte(g.mode);
        b.pairs(g.deltas);
    }
    // The length includes its own word, so it can only be set once the grades are written.
    b.putWord(start, static_cast<int>(b.size() - start));
}

inline void sizeNameTable(Bytes& b, std::vector<std::string> const& names)
{
    int const w = 6 * static_cast<int>(names.size());
    // Six names give 36 bytes of text and a length of 41, with the kind byte 6 as the last one.
    b.word(4 + w + 1);
    b.word(w);
    for (std::string const& name : names)
        b.text(name, 6);
    b.byte(6);
}

inline std::string write(File const& f)
{
    Bytes b;
    b.zeros(6);
    for (unsigned w : f.nameWords)
        b.word(static_cast<int>(w));
    b.zeros(14);
    b.text(f.text, 31);
    b.byte(0);
    sizeBlockHeader(b, f.sizes);
    b.zeros(4);
    for (std::size_t i = 0; i < f.points.size(); ++i)
        pointRecord(b, f.points[i], i + 1 == f.points.size());
    // Points at the last record's count word, so what follows the chain starts two bytes later.
    // Without points the value is 74, and the two filler bytes keep that rule.
    b.putWord(2, static_cast<int>(f.points.empty() ? 74 : b.size() - 2));
    if (f.points.empty())
        b.zeros(2);
    for (Dimension const& d : f.dimensions)
        dimensionRecord(b, d);
    if (!f.sizeNames.empty())
        sizeNameTable(b, f.sizeNames);
    if (f.hasCoordinates) {
        // A zero where the next record's length would stand ends the records and opens the
        // coordinate section.
        b.word(0);
        b.zeros(2);
        for (Pairs const& c : f.coordinates) {
            // The word counts itself, so two pairs give 10 and even an empty record gives 2,
            // distinct from the closing 0.
            b.word(2 + 4 * static_cast<int>(c.size()));
            b.pairs(c);
        }
        if (f.coordinateEnd)
            b.word(0);
    }
    return b.data;
}

} // namespace IbaFixture
