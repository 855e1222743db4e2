/*
 * Holds what a plot file drew, frame by frame: paths with their packed vertices and closed marks,
 * strings and punch holes. A frame owns its strings and holes, and the content owns its frames.
 */
#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/PlotFileContent.h>

#include <utility>

namespace QorSystem {
namespace Import {

PlotFileFrame::~PlotFileFrame()
{
    qDeleteAll(m_strings);
    qDeleteAll(m_holes);
}

void PlotFileFrame::addPath(Polyline path, bool numbered)
{
    VertexList& vertices = path.vertices;
    if (path.bounds.isNull())
        for (Point const& vertex : vertices)
            path.bounds.include(GeoPoint2D(vertex.x, vertex.y));
    // Bounds and closed mark must be worked out first: PackedLine empties the vertices on the next
    // line. Three points with equal ends count as closed, two do not.
    m_closed.push_back(vertices.size() > 2 && isSamePos(vertices.front(), vertices.back(), 1e-12));
    m_packed.push_back(PackedLine(vertices));
    m_paths.push_back(std::move(path));
    m_entries.push_back(Entry(numbered ? 1 : 0));
}

void PlotFileFrame::addString(PlotString* string, bool numbered)
{
    m_strings.append(string);
    m_entries.push_back(Entry(numbered ? 1 : 0));
}

void PlotFileFrame::addPunchHole(PlotPunchHole* hole, bool numbered)
{
    m_holes.append(hole);
    m_entries.push_back(Entry(numbered ? 1 : 0));
}

PlotFileContent::~PlotFileContent()
{
    clear();
}

PlotFileFrame* PlotFileContent::currentFrame()
{
    if (frames.isEmpty())
        frames.append(new PlotFileFrame);
    return frames.last();
}

void PlotFileContent::newFrame()
{
    // An empty last frame is used again, so repeated calls add no blank ones.
    if (!frames.isEmpty() && !frames.last()->isEmpty())
        frames.append(new PlotFileFrame);
}

void PlotFileContent::clear()
{
    qDeleteAll(frames);
    frames.clear();
}

} // namespace Import
} // namespace QorSystem
