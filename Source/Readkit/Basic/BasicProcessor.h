#pragma once

#include <QorImpExp/AbstractDXFProcessor.h>
#include <QorImpExp/Arc.h>
#include <QorImpExp/Block.h>
#include "Basic/DrawingCurves.h"
#include "ReaderOptions.h"
#include <Shapebase/QorContour.h>

#include <QCoreApplication>
#include <QString>

#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace QorSystem {

class DocumentPat;
class PieceEditor;

namespace Import {

class DXFOptionsWidget;

// Reads plain DXF drawings ("DXF-Basic"): no grading, no meaning in layers, no layout. Each
// block that draws a polyline, line or arc and that no INSERT places becomes a piece named
// after it; each INSERT of the ENTITIES section becomes a piece named after its block, the
// block's drawing (its own INSERTs included) placed where the INSERT puts it; each text,
// polyline, line and arc drawn in the ENTITIES section becomes an unnamed piece of its own.
// Closed polylines become contours, open ones, lines, arcs and circles internal segments,
// texts and MTEXTs piece texts. Bulges, ELLIPSEs and SPLINEs become quadratic curves within
// 0.01 cm of what they draw; 2D entities are read in their own plane (codes 210 to 230);
// paper space (code 67 = 1) is left out; entities of other kinds are named in a warning.
class BasicProcessor : public AbstractDXFProcessor
{
public:
    // The settings key of the options' unit and scale.
    static char const* const kOptionsKey;

    BasicProcessor();
    // Stores the options' unit and scale under the settings key.
    ~BasicProcessor() override;

    // Made on the first call, showing the options; it edits them from then on.
    QWidget* optionsPanel() override;
    // Takes the unit and scale; always true.
    bool initProcessing(QIODevice& device, QString const& fileName) override;
    // Builds the pieces apart and hands them to the document at the end. False for a
    // foreign document, and after a warning for a drawing that yields no piece; the
    // document is then as it was.
    bool buildDocument(Document* document) override;

    // The ENTITIES section is collected as one block of its own, marked as the entities
    // block; it ends with its section.
    void onBeginSection(ParseState const& state) override;
    void onEndSection(ParseState const& state) override;
    void onNewVertex(ParseState const& state) override;
    void onBeginPolyline(ParseState const& state) override;
    void onEndPolyline(ParseState const& state) override;
    void onNewArc(ParseState const& state) override;
    void onNewLine(ParseState const& state) override;
    void onNewPoint(ParseState const& state) override;
    void onNewText(ParseState const& state) override;
    void onNewInsert(ParseState const& state) override;
    void onNewEntity(ParseState const& state) override;

    ReaderOptions* options() { return &m_options; }
    // File units to centimetres times the scale; 1.0 until initProcessing.
    double factor() const { return m_factor; }

    static QString tr(char const* text, char const* disambiguation = nullptr)
    {
        return QCoreApplication::translate("BasicProcessor", text, disambiguation);
    }

    // One INSERT as read: the block it names, the block it stands in, its map in file units.
    struct Insertion
    {
        std::string name;
        Block const* owner = nullptr;
        DrawingMap map;
        int line = 0;
    };

private:
    // The largest distance of a curve drawn from the file's, in file units.
    double curveTolerance() const;
    Block const* openBlock() const;
    // Pieces of one block placed by the map (centimetres), with the blocks it inserts.
    void place(Block const& source, DrawingMap const& map, Block& into, int depth);
    void warnOfWhatWasLeft() const;

    ReaderOptions m_options;
    boost::scoped_ptr<DXFOptionsWidget> m_panel; // edits m_options
    double m_factor;
    ParseState m_polylineStart;
    std::vector<Insertion> m_insertions;
    std::map<std::string, int> m_notRead; // entity kinds left out, with their counts
    std::map<std::string, Block const*> m_blockNames;
    int m_paperSpace = 0;
    int m_approximated = 0;
    std::vector<std::string> m_missingBlocks;
    std::size_t m_placedItems = 0;
};

// Adds one unnamed piece to the document for each text, each polyline of two vertices or
// more, each line and each arc of the block, in that order, taking each out of the block.
void createOneLineToOnePiece(DocumentPat& document, Block& block);

// Writes into `result` where the line through p1 and p2 meets the line through p3 and p4
// (not finite for parallel lines). Throws an assertion for a null point.
void intersectionLine(QorPoint const* p1, QorPoint const* p2, QorPoint const* p3, QorPoint const* p4,
                      QorPointPtr result);
// Writes into `result` the unit vector from b towards a; (0, 0) when they coincide.
void unitDirector(QorPoint const& a, QorPoint const& b, QorPoint* result);
// Writes into `result` the point at distance d from p in the direction from b towards a
// (backwards for a negative d). Throws an assertion for a null point.
void V_D_U(QorPoint const* p, double d, QorPoint const* a, QorPoint const* b, QorPointPtr result);

// Whether the arc's angles, as read, are one full turn apart.
bool isFullTurn(Arc const& arc);
// The open contour of an arc, counterclockwise from its start angle to its end angle (taken
// within one turn): the fewest equal quadratic curves, each over 45 degrees at most and no
// further than 0.005 cm from the circle, each curve's control point where the tangents at
// its ends meet (the curve's start point when they do not meet). Empty for a centre or
// radius that is not finite. The editor is not used.
QorContourPtr convertArcToBezier(boost::shared_ptr<PieceEditor> editor, Arc const& arc);
// The closed contour of a circle: as many points as curves from angle 0 counterclockwise,
// the last curve back to the first point; eight curves, more where the radius needs them
// to stay within 0.005 cm as an arc's do. Empty for a radius below 1e-05 or values that are
// not finite.
QorContourPtr convertCircleToBezier(double x, double y, double radius);

} // namespace Import
} // namespace QorSystem
