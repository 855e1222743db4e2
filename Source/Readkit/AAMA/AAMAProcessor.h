#pragma once

#include "GradedDXFProcessor.h"

#include <QorImpExp/Block.h>
#include <QorImpExp/DxfPieces.h>

#include <QCoreApplication>
#include <QString>

#include <list>
#include <memory>
#include <string>

namespace QorSystem {
namespace Import {

// Hands the info point's grade-rule number to every vertex, line end, point and kept
// point at its position (within the tolerance): an entity with another number takes it,
// one that already has it gets its rule flag. Absent lists are skipped.
void GradingNestInfo(std::list<Polyline>* polylines, std::list<Line>* lines, VertexList* keptPoints,
                     VertexList* points, Point info, double tolerance, int layer);

// Whether the first texts of both blocks that name the piece ("Piece Name", any case) are
// the same bytes.
bool compareBlockByPieceName(Block const& a, Block const& b);
// Puts the blocks of one piece together: groups in the order of their first blocks, each
// in its own order.
void sortBlocksByPieceName(std::list<Block>& blocks);

// Reads DXF files of the AAMA layer convention ("DXF-AAMA"): boundary (1), turn points (2),
// curve points (3), notches (4), grade reference line (5), mirror line (6), grain line (7),
// internal lines and points (8), drill holes (13), sew lines (14), annotation (15) and the
// quality validation curves (84 to 87), with the grade rules of "# n" texts and of the
// rule file the drawing names, or the grading of the sizes it draws.
class AAMAProcessor : public GradedDXFProcessor
{
public:
    // The settings key of the panel's state.
    static char const* const kOptionsKey;

    AAMAProcessor();
    ~AAMAProcessor() override;

    // Saves the panel, takes its unit and scale; always true.
    bool initProcessing(QIODevice& device, QString const& fileName) override;
    // Builds the pieces into the document. False for a foreign document or a file without
    // a valid piece; the document is then as it was, and so when an assertion leaves.
    bool buildDocument(Document* document) override;

    void onNewPoint(ParseState const& state) override;
    void onNewText(ParseState const& state) override;
    void onEndBlock(ParseState const& state) override;

    double scale() const { return m_scale; }

    static QString tr(char const* text, char const* disambiguation = nullptr)
    {
        return QCoreApplication::translate("AAMAProcessor", text, disambiguation);
    }

protected:
    // Positions are compared within 0.001 cm in the file's unit.
    void factorChanged() override;

private:
    class BlockPositions;

    double m_scale;
    // Where the open block's entities lie, for the rule texts.
    std::unique_ptr<BlockPositions> m_positions;
};

} // namespace Import
} // namespace QorSystem
