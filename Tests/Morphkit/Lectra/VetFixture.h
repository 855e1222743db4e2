#pragma once

// Writes VET variant files byte by byte for the reader tests: the first word points at the
// record chain; a record is its length word and a piece article (three base-40 name words,
// two quantity words, the fabric and the second text as raw bytes).

#include "IbaFixture.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

namespace VetFixture {

// The base-40 word of three characters of the name alphabet (NUL for none).
inline unsigned nameWord(std::string const& three)
{
    static std::string const alphabet = std::string(1, '\0') + "ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789";
    unsigned value = 0;
    for (std::size_t i = 0; i < 3; ++i)
        value = value * 40 + static_cast<unsigned>(alphabet.find(i < three.size() ? three[i] : '\0'));
    return value;
}

struct Article
{
    std::string name;
    int quantity1 = 1, quantity2 = 0;
    std::string fabric = std::string(20, '\0');  // the raw bytes of both text fields
    std::string second = std::string(32, '\0');
};

// A text padded with NUL bytes to its field's width.
inline std::string field(std::string const& text, std::size_t width)
{
    std::string out = text;
    if (out.size() < width)
        out.resize(width, '\0');
    return out;
}

inline std::string article(Article const& a)
{
    IbaFixture::Bytes b;
    b.word(0);
    for (std::size_t i = 0; i < 9; i += 3)
        b.word(static_cast<int>(nameWord(a.name.size() > i ? a.name.substr(i, 3) : std::string())));
    b.word(a.quantity1);
    b.word(a.quantity2);
    b.data += a.fabric + a.second;
    b.putWord(0, static_cast<int>(b.size()));
    return b.data;
}

// The first word points right behind itself; a zero length word ends the chain.
inline std::string write(std::vector<Article> const& articles)
{
    IbaFixture::Bytes b;
    b.word(2);
    for (Article const& a : articles)
        b.data += article(a);
    b.word(0);
    return b.data;
}

inline QString save(QString const& dir, QString const& name, std::string const& bytes)
{
    QString const path = QDir(dir).filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

// A one-line IBA piece of two corners over the sizes first..last by 1 (base `base`).
inline std::string piece(int first, int base, int last)
{
    IbaFixture::File f;
    f.sizes.first = first, f.sizes.base = base, f.sizes.brk = last, f.sizes.last = last;
    f.sizes.stepBelow = 1, f.sizes.stepAbove = 1;
    IbaFixture::Point corner;
    corner.kind = 7;
    corner.mode = 1;
    f.points.push_back(corner);
    corner.kind = 3;
    f.points.push_back(corner);
    f.coordinates = {{{0, 0}}, {{1000, 0}}};
    return IbaFixture::write(f);
}

} // namespace VetFixture
