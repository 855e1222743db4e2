#pragma once

#include <QorImpExp/ParseState.h>
#include <QorImpExp/Processor.h>
#include <QorImpExp/Section.h>

#include <list>
#include <map>
#include <string>

class QIODevice;
class QString;
class QWidget;

namespace QorSystem {

class Document;

namespace Import {

class DXFParser;

// The base of the DXF processors: the reader calls the callbacks in file order, between
// initProcessing and buildDocument. The default callbacks collect the file into sections
// and blocks; each pointer to an open list is null while nothing of its kind is open.
class AbstractDXFProcessor
{
public:
    typedef Processor::Unit Unit;
    enum SmoothAlgorithm { LowPrecision = 0, BestFit = 2 };

    AbstractDXFProcessor();
    virtual ~AbstractDXFProcessor();

    // The options panel, owned by the processor; none by default.
    virtual QWidget* optionsPanel();
    virtual bool canImport(Document const* document) const;
    // Takes the options before any reading; false stops the import.
    virtual bool initProcessing(QIODevice& device, QString const& fileName);
    // Builds what was read into the document; called once, last.
    virtual bool buildDocument(Document* document) = 0;

    virtual void onNewATTDEF(ParseState const& state);
    virtual void onNewVertex(ParseState const& state);
    virtual void onNewPoint(ParseState const& state);
    virtual void onNewText(ParseState const& state);
    virtual void onNewLine(ParseState const& state);
    virtual void onNewCircle(ParseState const& state);
    virtual void onNewArc(ParseState const& state);
    virtual void onNewEntity(ParseState const& state);
    virtual void onBeginPolyline(ParseState const& state);
    virtual void onEndPolyline(ParseState const& state);
    virtual void onBeginBlock(ParseState const& state);
    virtual void onEndBlock(ParseState const& state);
    virtual void onNewInsert(ParseState const& state);
    virtual void onBeginSection(ParseState const& state);
    virtual void onEndSection(ParseState const& state);

    // Gives the layer a fresh running number once an entity has taken the current one.
    virtual void updateLayerIndex(int layer);

    // What was read so far (ours).
    std::list<Section> const& sections() const { return m_sections; }
    double tolerance() const { return m_tolerance; }
    // What the processor multiplies the file's numbers by; the reader refuses a number that
    // is out of range once multiplied.
    double coordinateScale() const { return m_coordinateScale; }

protected:
    void setCoordinateScale(double scale) { m_coordinateScale = scale; }
    // The running number of a layer: the number of the entity being read on it (ours).
    int layerIndex(int layer);
    // A vertex at the state's position on its layer, and the arc the state describes.
    static Point vertexOf(ParseState const& state);
    static Arc arcOf(ParseState const& state);
    // Appends the vertex to the open polyline, in a node of the spare ones when there is one.
    void appendVertex(Point&& vertex);

    std::list<Section> m_sections;       // in file order
    std::list<Block>* m_blocks;          // the open section's blocks
    std::list<Text>* m_sectionTexts;     // the open section's texts outside blocks
    std::list<Polyline>* m_polylines;    // the open block's lists
    VertexList* m_points;
    std::list<Line>* m_lines;
    std::list<Text>* m_texts;
    std::list<Arc>* m_arcs;
    VertexList* m_vertices;        // the open polyline's vertices
    VertexList m_spareVertices;    // nodes given back by packed blocks, for the next ones
    std::map<int, int> m_layerIndex;     // layer -> running number
    double m_tolerance;                  // of every position comparison, in file units

private:
    friend class DXFParser;
    // Called by the reader before each entity's callbacks: numbers it from the one counter.
    void startEntity(ParseState& state);
    // Called by the reader for each header variable and each "KEY: VALUE" text outside blocks.
    void addHeaderEntry(std::string const& name, std::string const& value);
    void closeBlock();

    int m_entityCounter;
    double m_coordinateScale = 1.0;
};

} // namespace Import
} // namespace QorSystem
