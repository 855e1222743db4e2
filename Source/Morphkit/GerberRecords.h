#pragma once

#include <QByteArray>
#include <QString>

#include <list>
#include <string>
#include <utility>
#include <vector>

namespace QorSystem {
namespace Gerber {

// File units per centimetre of the archive's records.
const double kUnitDivisor = 3937.5000000000614;

// Point types of a dot.
enum DotType { kPlainDot = 0, kCurveDot = 2, kNotchDot = 3 };

// The id and kind of a piece's own point list, the first line of every piece.
const int kOwnPointsId = 65535;
// A line id with this bit is never merged with another line.
const int kNeverMergedBit = 0x8000;

// One point of a line.
struct tag_ggtpiece_dot
{
    int kind = 0;             // dot kind; 65535 on the first dot of a B-spline grade line
    int x = 0;                // file units
    int y = 0;
    unsigned char interpolated = 0; // 0: graded by its own rule; else between its neighbours
    int type = kPlainDot;
    bool hasExtra = false;    // two extra values were read (not used)
    int extra1 = 0;
    int extra2 = 0;
    int rule = 0;             // grade rule number
    int referenceLine = 0;    // id of the line whose direction turns the rule, 0 for none
    int third = 0;            // read, not used
    std::string attribute;    // a TAB in it marks a corner

    bool isCorner() const { return attribute.find('\t') != std::string::npos; }
    void markCorner() { attribute.assign(1, '\t'); }
};

struct tag_ggtpiece_line
{
    int id = kOwnPointsId;    // 16 bits from the file
    quint32 flags = 0;
    int kindCode = 0;         // 16 bits; the low byte is the kind letter
    QByteArray label;         // up to 20 characters
    std::list<tag_ggtpiece_dot> dots;

    int letter() const { return kindCode & 0xff; }
    bool isClosed() const
    {
        return dots.size() >= 2 && dots.front().x == dots.back().x && dots.front().y == dots.back().y;
    }
};

// One grade rule: its number and one (dx, dy) per break interval of the piece's sizes.
struct GradeRule
{
    int number = 0;
    std::vector<std::pair<int, int>> deltas;
};

// One piece record as read from the archive.
struct ggtpiece_piece
{
    QString name;
    QString category;
    QString description;
    int sizeCount = 0;
    int ruleCount = 0;
    int baseSize = -1;        // position of the sample size among the piece's sizes
    unsigned char sizeForm = 0;
    std::vector<GradeRule> rules;
    std::vector<int> stepIntervals; // per step between neighbouring sizes, its break interval
    std::list<tag_ggtpiece_line> lines; // the piece's own point list first
    double angle = 0.0;
    bool bspline = false;     // curve runs become B-spline points

    // The (dx, dy) of the rule from size `step` to the next.
    std::pair<int, int> stepDelta(GradeRule const& rule, int step) const
    {
        std::size_t const interval = static_cast<std::size_t>(stepIntervals[step]);
        return interval < rule.deltas.size() ? rule.deltas[interval] : std::make_pair(0, 0);
    }
};

// One entry of a model record.
struct GerberModelEntry
{
    signed char quantity[4] = {1, 0, 0, 0};
    QString name;
    QByteArray fabric;        // up to 4 characters
};

} // namespace Gerber
} // namespace QorSystem
