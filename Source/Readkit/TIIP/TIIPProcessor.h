#pragma once

#include "GradedDXFProcessor.h"

#include <QorImpExp/Block.h>
#include <QorImpExp/DxfPieces.h>

#include <QCoreApplication>
#include <QString>

#include <boost/scoped_ptr.hpp>

#include <list>
#include <string>
#include <vector>

namespace QorSystem {
namespace Import {

// The codes of a TIIP code text ("1,2"): its first four comma-separated items as numbers
// (narrowed to short), 0 for an empty item or one that is no number.
void parseTIIPCode(std::string const& text, std::vector<short>& codes);
// The internal layer of an entity whose first code is `code`, drawn on `dxfLayer`: the
// entity's own layer below 1, the TIIP table's from 1 to 11, layer 0 above.
int tiipLayer(short code, int dxfLayer);
// Files the block's texts in the piece: "SIZE:", "COMMENT:" and other labels on layers 1 to
// 3 (two parts exactly, others dropped), and piece texts on any other layer. Answers the
// size the block names, "0" when none.
std::string dealText(Block const& block, PattDxfPiece& piece);

// Reads DXF files whose polylines, vertices and lines carry a TIIP code text ("DXF-TIIP"):
// the first code gives the entity's kind (boundary, sew line, grain line ...), mapped on the
// AAMA layers that the build sorts by; a vertex's second code makes it a curve point (2) or
// also a single point of the piece (9 to 11). POINTs on layers 3 and 4 mark curve points and
// notches, "# n" texts give grade rules; the rule file the drawing names, or the sizes it
// draws, grade the pieces.
class PointGrid;

class TIIPProcessor : public GradedDXFProcessor
{
public:
    // The settings key of the panel's state.
    static char const* const kOptionsKey;

    TIIPProcessor();
    ~TIIPProcessor() override;

    // Saves the panel, takes its unit and scale; always true.
    bool initProcessing(QIODevice& device, QString const& fileName) override;
    // Builds the pieces into the document. False for a foreign document or a file without
    // a valid piece; the document is then as it was, and so when an assertion leaves.
    bool buildDocument(Document* document) override;

    void onNewVertex(ParseState const& state) override;
    void onNewPoint(ParseState const& state) override;
    void onNewText(ParseState const& state) override;
    void onNewLine(ParseState const& state) override;
    void onBeginPolyline(ParseState const& state) override;
    void onBeginBlock(ParseState const& state) override;
    void onEndBlock(ParseState const& state) override;

    double scale() const { return m_scale; }

    static QString tr(char const* text, char const* disambiguation = nullptr)
    {
        return QCoreApplication::translate("TIIPProcessor", text, disambiguation);
    }

private:
    // Puts the last of the points where "# n" texts find it.
    void place(VertexList* points);
    // Keeps a single point of the open block; false outside a block.
    bool keepSinglePoint(Point const& point, int layer);

    double m_scale;
    boost::scoped_ptr<PointGrid> m_places; // the open block's points by their place
};

} // namespace Import
} // namespace QorSystem
