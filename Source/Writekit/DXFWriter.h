#pragma once

#include "RuleItem.h"

#include <QorImpExp/DXFOptions.h>

#include <QList>
#include <QString>

#include <set>

namespace QorSystem {

class DXFStream;
class GeoPoint2D;
class GradationData;

// Orders piece names without regard to case: names that differ only in case are one name.
struct NameComparer
{
    bool operator()(QString const& a, QString const& b) const
    {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    }
};

typedef std::set<QString, NameComparer> UsedPieceNames;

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

    // The text that names a size: its number when grading is off or size numbers are asked
    // for, its special name (already cleaned) when grading and specials are asked for; both
    // joined by "_". Empty when grading is on and neither is asked for.
    QString sizeText(int sizeNumber, QString const& specialName) const;
    // Whether sizeText uses the special name, so that the caller needs to look it up.
    bool writesSpecialName() const;

    // One LINE entity.
    void writeLine(int layer, GeoPoint2D const* p1, GeoPoint2D const* p2);
    // One TEXT entity of height 0.1; x and y are output units and are written unchanged.
    void writeText(QString const& text, int layer, double x, double y);
    // One POINT entity; z and width are lengths, the angle is in degrees. Null means absent.
    void writePointEntity(int layer, GeoPoint2D const& position, double const* z = nullptr,
                          double const* width = nullptr, double const* angle = nullptr);
    // Whether points of this layer carry grade rule texts under the options.
    bool writesRuleText(int layer) const;
    // The "# n" text of a point whose rule is given, at the point.
    void writeRuleText(int layer, GeoPoint2D const& position, RuleItem const& rule);
    // The number of a rule: that of an equal rule collected before, else the next free one.
    int ruleNumber(RuleItem const& rule);
    // Whether two rules are one: every offset agrees in the stream's real-number precision.
    bool sameDeltaValues(RuleItem const& a, RuleItem const& b) const;

    // The name a piece is written under: an empty name becomes "Piece #n" (n the block number
    // before the piece), a name already used takes the first free " 2", " 3" ... The name is
    // added to the used names; the flags are only ever set.
    static QString uniquePieceName(QString const& name, int blockNumber, UsedPieceNames& used, bool& namesCreated,
                                   bool& namesNumbered);

private:
    DXFStream* m_stream;
    DXFOptions const* m_options;
    GradationData const* m_gradation;
    QList<RuleItem> m_ruleItems;
    double m_notchLength;
};

// A piece name with its blank runs made single blanks and no blank at either end.
QString polishPieceName(QString const& name);
// A size name as a special text: without white space and commas.
QString specialSizeText(QString const& sizeName);

} // namespace QorSystem
