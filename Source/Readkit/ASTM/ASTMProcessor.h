#pragma once

#include "GradedDXFProcessor.h"

#include <QorImpExp/Block.h>
#include <QorImpExp/DxfPieces.h>

#include <QCoreApplication>
#include <QString>

#include <list>
#include <string>
#include <vector>

namespace QorSystem {
namespace Import {

// The polylines that replace the base polylines of one layer once their quality validation
// curves are known: without base polylines the curves themselves (on the base layer); as
// many curves as polylines pair by position; otherwise a polyline takes the curve that
// starts where it starts. Each curve inherits the data of the vertices it passes through.
std::vector<Polyline> G_QualityValidationCurve(std::vector<Polyline> base, std::vector<Polyline> curves,
                                               double tolerance);
// Removes each vertex that lies (within the tolerance) where the vertex before it was.
void G_DeleteSamePointInLine(std::vector<Polyline>& polylines, double tolerance);
// Replaces the block's polylines by their validated form, grouped as boundary, sew lines,
// internal lines of layer 8, of layer 11, then the rest.
void validateBlock(Block& block, double tolerance);
// The tolerance that the drawing's "UNITS: METRIC" (0.001) or ENGLISH / IMPERIAL (1e-05)
// text outside blocks sets; unchanged without one.
void getTolerance(std::list<Section> const& sections, double& tolerance);

// The block's texts: size (answered, "0" when none), rotation, flip, information texts and
// texts of the piece.
std::string dealText(PattDxfPiece& piece, Block const& block);
// The block's lines and polylines: boundary, sew lines, internal lines, mirror and grade
// reference line, the polylines moved into the piece. True when the block has a boundary.
bool dealLine(PattDxfPiece& piece, Block& block);

// Reads graded DXF files of the ASTM layer convention ("DXF-ASTM"): every piece in one size
// is a block, or a run of the ENTITIES section that starts with a "Piece Name: name" text.
// Boundary (1), curve points (3), notches (4, 80 to 83), grade reference line (5), mirror
// line (6), internal lines and points (8, 11), drill holes (13), sew lines (14) and the
// quality validation curves (84 to 87); grade rules by "# n" texts and the rule file the
// drawing names, or by the sizes it draws.
class ASTMProcessor : public GradedDXFProcessor
{
public:
    // The settings key of the panel's state.
    static char const* const kOptionsKey;

    ASTMProcessor();
    ~ASTMProcessor() override;

    // Saves the panel, takes its unit and scale; always true.
    bool initProcessing(QIODevice& device, QString const& fileName) override;
    // Builds the pieces into the document. False for a foreign document or a file without
    // a valid piece; the document is then as it was, and so when an assertion leaves.
    bool buildDocument(Document* document) override;

    void onNewATTDEF(ParseState const& state) override;
    void onNewVertex(ParseState const& state) override;
    void onNewPoint(ParseState const& state) override;
    void onNewText(ParseState const& state) override;
    void onEndBlock(ParseState const& state) override;
    void onBeginSection(ParseState const& state) override;
    void onEndSection(ParseState const& state) override;

    static QString tr(char const* text, char const* disambiguation = nullptr)
    {
        return QCoreApplication::translate("ASTMProcessor", text, disambiguation);
    }

private:
    QString decoded(std::string const& text) const;

    bool m_inEntities; // inside the ENTITIES section
};

} // namespace Import
} // namespace QorSystem
