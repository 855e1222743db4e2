#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace ExportFixture {

// A document named `name` graded in the sizes (number, name) in that order, with the size of
// number `base` as base size; no sizes for an empty list.
QorSystem::DocumentPatPtr document(std::vector<std::pair<int, QString>> const& sizes, int base,
                                   QString const& name = QStringLiteral("Coat"));
// Sizes 36 "S", 38 "M" (base) and 40 "L".
QorSystem::DocumentPatPtr threeSizes();

// The offset of a base position in a 0-based size of a nest whose base is at `baseIndex`.
QorSystem::GeoPoint2D deltaOf(double x, double y, int sizeIndex, int baseIndex);

// A w × h piece with its lower left corner at (x, 0): corners (x, 0), (x + w, 0), (x + w, h),
// (x, h); the top edge a curve through three inner points (the middle one 1 cm above the edge);
// a single notch on the bottom edge, a V notch on the right edge; an internal straight line, an
// internal curved line through (x + w/2, 1.5), a punch hole and the text "Label\n\nSecond".
// Every point grades by deltaOf.
QorSystem::PiecePatPtr addPiece(QorSystem::DocumentPat& document, QString const& name, double x, double w = 10.0,
                                double h = 5.0);
// A plain w × h rectangle at (x, 0) without notches, lines or texts, graded like addPiece.
QorSystem::PiecePatPtr addRectangle(QorSystem::DocumentPat& document, QString const& name, double x, double w,
                                    double h = 4.0);

// A DXF drawing split into its groups and entities.
struct Entity
{
    QString type;
    std::vector<std::pair<int, QString>> groups;

    QString value(int code) const;
    double number(int code) const;
    bool has(int code) const;
    int layer() const { return value(8).toInt(); }
};

struct Block
{
    QString name;
    std::vector<Entity> entities;

    int count(QString const& type, int layer) const;
    std::vector<Entity> of(QString const& type, int layer) const;
    // The texts on a layer, in order.
    QStringList texts(int layer) const;
};

struct Drawing
{
    QStringList sections;
    std::vector<Block> blocks;
    std::vector<Entity> entities; // of the ENTITIES section
    bool complete = false;        // ends with EOF

    static Drawing parse(QString const& text);
    QStringList texts() const;
    std::vector<Entity> inserts() const;
};

// Reads a whole file as Latin-1 text; an empty text when it cannot be read.
QString readFile(QString const& path);
// The text with the creation dates and times replaced by DATE and TIME.
QString maskDates(QString text);

} // namespace ExportFixture
