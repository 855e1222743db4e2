#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <utility>
#include <vector>

namespace QorSystem {

// The shape of a notch drawn by the user, in the notch's own frame and in centimetres:
// x runs along the notch direction, y across it to the direction's left. A record without
// strokes is a straight notch of its depth along the direction.
class NotchInside
{
public:
    typedef std::pair<GeoPoint2D, GeoPoint2D> Stroke;

    double depth() const { return m_depth; }
    void setDepth(double depth) { m_depth = depth; }
    std::vector<Stroke> const& strokes() const { return m_strokes; }
    void setStrokes(std::vector<Stroke> const& strokes) { m_strokes = strokes; }
    void addStroke(GeoPoint2D const& from, GeoPoint2D const& to) { m_strokes.push_back(Stroke(from, to)); }
    // Mirroring the point turns the shape over: the left side becomes the right.
    void turnOver();

    static constexpr double kDefaultDepth = 0.5;

private:
    double m_depth = kDefaultDepth;
    std::vector<Stroke> m_strokes;
};

} // namespace QorSystem
