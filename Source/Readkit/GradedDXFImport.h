#pragma once

// What the graded DXF processors share in reading blocks and building pieces: the line
// helpers, the rule table and the grading of the pieces of every size.
#include "PattDXFMaths.h"

#include <QorImpExp/Block.h>
#include <QorImpExp/DxfPieces.h>
#include <QorImpExp/Processor.h>
#include <QorImpExp/Section.h>
#include <Shapebase/QorText.h>

#include <QString>

#include <list>
#include <map>
#include <string>
#include <vector>

class QTextCodec;

namespace QorSystem {
class DocumentPat;
class RuleTable;
namespace Import {

class ReaderOptions;
class PattDXFMaths;

// Decoded by the application's compatibility codec, Latin-1 without one.
QString compatDecoded(std::string const& text);
QorText pieceText(Text const& text);
// Gives the vertex the notch's two values, angle and flag, and makes it a notch.
void copyNotch(Point& vertex, Point const& notch);
// A line as a polyline of its two ends, on layer 0 and flagged -1.
Polyline twoPointPolyline(Line const& line);
// A closed polyline ends on its first vertex.
Polyline closedIfFlagged(Polyline polyline);
// Files a polyline under the next number of its map. Keys count within the block, so that
// the same line of every size of a piece has the same key; the order of the file is kept.
void fileInOrder(std::map<int, Polyline>& lines, Polyline polyline);
// Which way a grain line points: from its start to its end, or back from its end.
enum class GrainDirection { FromStart, FromEnd };
// Files the block's lines and polylines in the piece by the internal layers of the graded
// dialects: boundary (1), grade reference line (5), mirror line (6), grain line (7), internal
// lines (8 unless over the boundary, and any other layer), sew lines (14), the quality
// validation curves (84 to 87) that refine what was filed before them, and nothing of 100.
// The first grain line with an angle gives the piece's grain angle; later ones are internal.
// The block's polylines are moved into the piece.
void readLayers(Block& block, PattDxfPiece& piece, GrainDirection grain);
// The place of `name` among the sizes, -1 when absent.
int indexOf(std::vector<std::string> const& sizes, std::string const& name);

// What a drawing states of the unit of its numbers.
struct StatedUnit
{
    bool stated = false;
    bool exact = false; // the unit itself; else only metric or English
    Processor::Unit unit = Processor::Inch;
    QString statement; // as the file makes it
};

bool isMetric(Processor::Unit unit);
// The unit a drawing states: its "UNITS:" text (METRIC, ENGLISH or IMPERIAL), else the rule
// file's UNITS line (`rules`, null without one), metric in millimetres unless $INSUNITS names
// centimetres, English in inches; else the header's $INSUNITS (1 inch, 4 mm, 5 cm); else its
// $MEASUREMENT (0 inches, 1 mm). Nothing stated without any of them.
StatedUnit statedUnit(PattDXFMaths const& maths, std::list<Section>& sections, RuleTable const* rules);
// The largest coordinate or length of the drawing, as read (packed vertices too).
double largestNumber(std::list<Section> const& sections);

// The rule table: the file the drawing's "GRADE RULE TABLE" names (`ruleFile`, empty
// without one), else the drawing's own sizes. True when read from the file.
bool loadRuleTable(PattDXFMaths const& maths, std::list<Section>& sections, QString const& fileName,
                   RuleTable& rules, std::string& ruleFile);

// The pieces of a drawing, size by size. When it draws every size (no rule file, a sample
// size and two sizes or more), each run of rising sizes is one piece: graded on a copy from
// its sample size, or imported size by size as drawn when it cannot be graded (no sample
// size among them). With a rule file each piece is graded by its rules.
class GradedPieces
{
public:
    // Of a group of drawn sizes, the pieces beyond its first `unpackedVertices` vertices wait
    // for their grading packed.
    GradedPieces(PattDXFMaths& maths, RuleTable& rules, bool fromFile, std::size_t unpackedVertices = 100000);

    // Makes room for a piece of each of `blocks` blocks, unless every size is drawn (then a
    // piece stands for a group of blocks).
    void expect(std::size_t blocks);
    // Throws an assertion for a size the rule table does not list, when every size is drawn.
    void add(PattDxfPiece piece);
    // The pieces, once the last run is complete.
    std::vector<PattDxfPiece> finish();
    // Whether every run could be graded.
    bool allGraded() const { return m_allGraded; }
    // Builds the pieces, once the last run is complete, into the document (their template
    // points first when asked): false, after the warning `noValidPiece`, without any; the
    // warning `notGraded` once when some run could not be graded.
    bool build(DocumentPat& document, QTextCodec* codec, ReaderOptions const& options, double factor,
               bool templatePoints, QString const& noValidPiece, QString const& notGraded);

private:
    void completeGroup();

    PattDXFMaths& m_maths;
    RuleTable& m_rules;
    bool m_fromFile;
    std::string m_sampleSize;
    std::vector<std::string> m_sizes;
    int m_baseIndex;
    bool m_everySizeDrawn;
    std::vector<PattDxfPiece> m_result;
    std::vector<PattDxfPiece> m_group;
    std::vector<PackedPieceLines> m_groupLines; // the vertices of the group's lines, packed
    std::size_t m_groupVertices = 0; // the group's vertices held unpacked
    int m_lastIndex;
    int m_groupBase; // the sample size's place in the group
    bool m_allGraded;
    std::size_t m_unpackedVertices;
};

// Builds the pieces into the document under the rules' grading nest; the document keeps
// its own nest when building throws.
void addGradedPieces(PattDXFMaths& maths, DocumentPat& document, RuleTable& rules, std::vector<PattDxfPiece> pieces,
                     QTextCodec* codec, ReaderOptions const& options, double factor);

} // namespace Import
} // namespace QorSystem
