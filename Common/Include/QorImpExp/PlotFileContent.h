#pragma once

#include <QorCore/QListEx.h>
#include <QorImpExp/PackedVertices.h>
#include <QorImpExp/Polyline.h>

#include <QtGlobal>

#include <cstddef>
#include <list>
#include <string>
#include <vector>

namespace QorSystem {
namespace Import {

// A text of a plot or cut file: its 8-bit text, where it stands (centimetres) and the
// piece number it was drawn under.
class PlotString
{
public:
    PlotString(std::string const& text, Point const& position, quint16 piece) : m_text(text), m_position(position), m_piece(piece) {}

    quint16 pieceNumber() const { return m_piece; }
    std::string const& text() const { return m_text; }
    Point const& position() const { return m_position; }

private:
    std::string m_text;
    Point m_position;
    quint16 m_piece;
};

// A punch hole of a plot or cut file (a point of type drill hole) and its piece number.
class PlotPunchHole
{
public:
    PlotPunchHole(Point const& position, quint16 piece) : m_position(position), m_piece(piece) {}

    quint16 pieceNumber() const { return m_piece; }
    Point const& position() const { return m_position; }

private:
    Point m_position;
    quint16 m_piece;
};

// One sheet of a plot or cut file: what was drawn on it, in drawing order. Paths are
// polylines in centimetres with their bounds set; a path's `number` is the piece number it
// was drawn under and its `layer` the pen. The frame keeps the paths' vertices packed, a few
// bytes each, until a reader takes them. The frame owns its strings and holes.
class PlotFileFrame
{
public:
    // One drawn item. Its value tells whether the item was drawn under a piece number the
    // file stated (1) or under the default one (0).
    class Entry
    {
    public:
        explicit Entry(quint16 value) : m_value(value) {}
        quint16 value() const { return m_value; }

    private:
        quint16 m_value;
    };

    PlotFileFrame() {}
    ~PlotFileFrame();
    PlotFileFrame(PlotFileFrame const&) = delete;
    PlotFileFrame& operator=(PlotFileFrame const&) = delete;

    std::vector<Entry> const& entries() const { return m_entries; }
    // The paths, their vertex lists empty: `vertices` gives them.
    std::vector<Polyline> const& paths() const { return m_paths; }
    // The vertices of the path at `index`, unpacked.
    VertexList vertices(std::size_t index) const { return m_packed[index].unpacked(); }
    // Whether the path at `index` has more than two vertices and ends on its first.
    bool isClosed(std::size_t index) const { return m_closed[index]; }
    // The path at `index` and its packed vertices, for a reader that takes them away.
    Polyline& path(std::size_t index) { return m_paths[index]; }
    PackedLine& packedVertices(std::size_t index) { return m_packed[index]; }
    QListEx<PlotString*> const& strings() const { return m_strings; }
    QListEx<PlotPunchHole*> const& punchHoles() const { return m_holes; }
    bool isEmpty() const { return m_entries.empty(); }

    // The frame takes the items; `numbered` is the entry's value.
    void addPath(Polyline path, bool numbered);
    void addString(PlotString* string, bool numbered);
    void addPunchHole(PlotPunchHole* hole, bool numbered);

private:
    std::vector<Entry> m_entries;
    std::vector<Polyline> m_paths;
    std::vector<PackedLine> m_packed;
    std::vector<bool> m_closed;
    QListEx<PlotString*> m_strings;
    QListEx<PlotPunchHole*> m_holes;
};

// What a plot-file parser read: the frames, first; empty when the file drew nothing. The
// kind names the file: 1 HPGL, 2 STD, 3 cut file. Owns its frames.
class PlotFileContent
{
public:
    enum Kind { HPGL = 1, STD = 2, CutFile = 3 };

    explicit PlotFileContent(short kind) : m_kind(kind) {}
    ~PlotFileContent();
    PlotFileContent(PlotFileContent const&) = delete;
    PlotFileContent& operator=(PlotFileContent const&) = delete;

    QListEx<PlotFileFrame*> frames;

    short kind() const { return m_kind; }
    // The frame that takes the next item: the last one, made when there is none.
    PlotFileFrame* currentFrame();
    // The next item goes on a new frame (when the current one holds anything).
    void newFrame();
    // Deletes every frame.
    void clear();

private:
    short m_kind;
};

} // namespace Import
} // namespace QorSystem
