#pragma once

#include "RuleItem.h"

#include <QorImpExp/DXFOptions.h>
#include <Shapebase/PiecePat.h>

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;
class DXFStream;
class DocumentPat;
class GabaritObject;
class GeoPoint2D;
class GeoRectangle;
class GradationData;
class LineObject;
class TextQOR;

// Orders piece names without regard to case: names that differ only in case are one name.
struct NameComparer
{
    bool operator()(QString const& a, QString const& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

// The piece names written so far, and for each name the number its next repeat tries first.
struct UsedPieceNames
{
    std::set<QString, NameComparer> names;
    std::map<QString, int, NameComparer> nextNumber;

    std::size_t count(QString const& name) const { return names.count(name); }
    void insert(QString const& name) { names.insert(name); }
};

// Rule numbers by the rounded offsets of their rules (every rule the same number of them), as
// the rule table writes them.
class RuleIndex
{
public:
    // The number of the rule with this key; 0 for none.
    int find(std::vector<long long> const& key) const;
    // Adds the key of the next number (1, 2, 3 ...); answers the number.
    int insert(std::vector<long long> const& key, int number);

private:
    void place(int number);
    static std::size_t hash(std::vector<long long> const& key);

    std::size_t m_width = 0;     // values per key
    std::vector<long long> m_keys; // the key of number n at (n - 1) * width
    std::vector<int> m_slots;     // open addressing: numbers, 0 for a free slot
};

// Writes the entities of pieces into a DXF group stream, on numbered layers, for both DXF
// dialects. Lengths are in centimetres and are divided by the options' factor(); angles are
// written in degrees. Points on layers 2 and 3 collect grade rules when the options ask for them.
class DXFWriter
{
public:
    DXFWriter(DXFStream& stream, DXFOptions const& options, GradationData const* gradation);

    double factor() const { return m_options->factor(); }
    DXFOptions const& options() const { return *m_options; }
    GradationData const* gradation() const { return m_gradation; }
    double notchLength() const { return m_notchLength; }
    // The rules collected so far; the rule numbered k is at position k - 1.
    QList<RuleItem> const& ruleItems() const { return m_ruleItems; }

    // The text that names a size in block texts, headers and rule files.
    QString getSizeText(int sizeNumber) const;
    // The same from a special name already looked up: the number when grading is off or size
    // numbers are asked for, the special name when grading and specials are asked for; both
    // joined by "_". Empty when grading is on and neither is asked for.
    QString sizeText(int sizeNumber, QString const& specialName) const;
    // Whether sizeText uses the special name, so that the caller needs to look it up.
    bool writesSpecialName() const;

    // One LINE entity.
    void writeLine(int layer, GeoPoint2D const* p1, GeoPoint2D const* p2);
    // One TEXT entity of height 0.1; x and y are output units and are written unchanged.
    void writeText(QString const& text, int layer, double x, double y);
    // One POINT entity of a database point, followed on layers 2 and 3 by its "# n" rule text
    // when rules are written. z and width are lengths, the angle is in degrees; null is absent.
    void writePoint(int layer, CDbPointQOR const* point, double const* z = nullptr, double const* width = nullptr,
                    double const* angle = nullptr);
    // One POINT entity at a position, without rule text.
    void writePointEntity(int layer, GeoPoint2D const& position, double const* z = nullptr,
                          double const* width = nullptr, double const* angle = nullptr);
    // A database line: a LINE, or an open POLYLINE through its curve points, then its end points
    // on layer 2 and its inner curve points on layer 3. With Reduce Curve Points, every second
    // inner point that lies within the curve limit of its neighbours' chord is left out.
    void writeLien(int layer, LineObject const* line);
    // The notch of a point on layer 4, if the point has one.
    void writeNotch(CDbPointQOR const* point, GabaritObject const* contour);

    // Writes the block or blocks of one piece, moved by the offset: one per size when the sizes
    // are drawn separately, else one at the base size. A piece that needs nothing built or
    // recalculated is written as it stands, each position moved as it is written; any other from
    // a working copy. The document's own piece is not changed.
    void exportPiece(DocumentPat const& document, PiecePatPtr piece, int& blockNumber, GeoPoint2D const& offset,
                     bool& namesCreated, bool& namesNumbered, UsedPieceNames& usedNames);
    // Whether a piece is written as it stands: it has no seams, no own grain line, no generated
    // curve and no notch that the export rebuilds or measures against its contour, and only
    // the base size is drawn.
    bool writesInPlace(CDbGroupObject const& group) const;
    // One BLOCK of a group in its current shape, under a piece name; `reference` holds the grade
    // reference line's first x, second x and y (three zeros for none).
    void writeBlock(CDbGroupObject* group, GradationData const* grading, int number, int sizeNumber,
                    std::vector<double> const& reference, QString const& name);

    // Whether points of this layer carry grade rule texts under the options.
    bool writesRuleText(int layer) const;
    // The "# n" text of a point whose rule is given, at the point.
    void writeRuleText(int layer, GeoPoint2D const& position, RuleItem const& rule);
    // The number of a rule: that of an equal rule collected before, else the next free one.
    int ruleNumber(RuleItem const& rule);
    // The same for the rule of a point, found from its offsets; the rule is built only when new.
    int pointRuleNumber(CDbPointQOR const* point);
    // Whether two rules are one: every offset is written alike in the rule table, in fixed
    // notation with the stream's real-number precision as its decimals.
    bool sameDeltaValues(RuleItem const& a, RuleItem const& b) const;

    // The name a piece is written under: an empty name becomes "Piece #n" (n the block number
    // before the piece), a name already used takes the first free " 2", " 3" ... The name is
    // added to the used names; the flags are only ever set.
    static QString uniquePieceName(QString const& name, int blockNumber, UsedPieceNames& used, bool& namesCreated,
                                   bool& namesNumbered);

private:
    void writeVertex(int layer, GeoPoint2D const& position);
    void writeBlockTexts(CDbGroupObject const* group, QString const& pieceName, int sizeNumber);
    // A position as it is written: moved by the shift while a piece is written in place.
    GeoPoint2D placed(GeoPoint2D const& position) const;
    GeoRectangle placedBounds(CDbGroupObject const& group) const;
    GeoRectangle placedBounds(TextQOR const& text) const;
    // The distance of a point from the chord a-b, at their written positions.
    double chordDistance(CDbPointQOR const* point, CDbPointQOR const* a, CDbPointQOR const* b) const;
    // The grain line of a group without its own: across the middle half of its bounds.
    static void grainOfBounds(GeoRectangle const& bounds, double& start, double& end, double& y);
    // The boundary polyline; answers the inner curve points it left out.
    std::set<CDbPointQOR const*> writeBoundary(GabaritObject const* contour);
    // The inner curve points of the boundary walk that Reduce Curve Points leaves out.
    std::set<CDbPointQOR const*> reducedCurvePoints(GabaritObject const* contour,
                                                    std::vector<CDbPointQOR const*> const& walk) const;
    void writeContourPoints(GabaritObject const* contour, std::set<CDbPointQOR const*> const& dropped);
    void writeFreePoints(CDbGroupObject const* group);
    void writePieceTexts(CDbGroupObject const* group);
    void writeRuleText(int layer, GeoPoint2D const& position, int ruleNumber);
    int appendRule(RuleItem const& rule);
    // Whether rules of that many offsets are numbered through the indexes.
    bool indexes(int deltaCount) const;
    int ruleOfPoint(CDbPointQOR const* point);
    // A rule whose offsets are too large to round in a double, by the texts of its offsets.
    int textKeyedRuleNumber(RuleItem const& rule);
    // The key under which equal rules of such offsets meet: every offset as the rule table writes it.
    void ruleKey(RuleItem const& rule, std::string& key) const;

    DXFStream* m_stream;
    DXFOptions const* m_options;
    GradationData const* m_gradation;
    GeoPoint2D m_shift; // the offset of the piece written in place
    bool m_shifted;
    QList<RuleItem> m_ruleItems;
    // Rule numbers while every collected rule has the same number of offsets: by their rounded
    // offsets, or by their texts where an offset is too large to round.
    RuleIndex m_ruleIndex;
    std::unordered_map<std::string, int> m_ruleNumbers;
    std::vector<long long> m_scaledKey; // the keys being looked up, kept to spare their allocations
    std::string m_ruleKey;
    RuleItem m_pointRule;   // the rule of the point being written, likewise
    bool m_ruleIndexUsable;
    double m_notchLength;
    // Points whose notch the current block has written.
    std::set<CDbPointQOR const*> m_notchesWritten;
};

// A piece name with its blank runs made single blanks and no blank at either end.
QString polishPieceName(QString const& name);
// A size name as a special text: without white space and commas.
QString specialSizeText(QString const& sizeName);
// The special text of the size with that number; empty when no size has it.
QString getSpecialText(GradationData const* gradation, int sizeNumber);

} // namespace QorSystem
