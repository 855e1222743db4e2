/*
 * Checks the segments that GraphicDevice::drawTrait hands to its receiver for solid, dashed, waved
 * and arrowed line styles. A Drawn builds a line from plain points, sets a style on it and has the
 * device draw it into a Recorder, which keeps the segments in the order they arrive.
 * expectSegments then compares them pair by pair, so the order of the segments and the direction
 * of each one both count.
 */
#include <Shapeview/GraphicDevice.h>

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbTraitParams.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace QorSystem;

namespace {
typedef std::pair<GeoPoint2D, GeoPoint2D> Segment;
typedef std::vector<Segment> Segments;

class Recorder : public CDbTraitParams
{
public:
    void drawingSingleLine(GeoPoint2D const& a, GeoPoint2D const& b) override { segments.push_back(Segment(a, b)); }
    Segments segments;
};

// A moved receiver that draws every point 1 cm higher than it is.
class Shifted : public Recorder
{
public:
    GeoPoint2D getTranslation() const override { return GeoPoint2D(10, 0); }
    GeoPoint2D gradedCoordinate(CDbPointQOR const& point) const override
    {
        // With the translation of 10 in x added, a line end at (2, 0) reaches drawingSingleLine as
        // (12, 1).
        return point.position() + GeoPoint2D(0, 1);
    }
};

// A line from `from` to `to`, through `inner` when given.
class Drawn
{
public:
    Drawn(GeoPoint2D const& from, GeoPoint2D const& to, std::vector<GeoPoint2D> const& inner = {})
        : m_from(from.x(), from.y()), m_to(to.x(), to.y())
    {
        std::vector<CDbPointQOR*> points;
        for (GeoPoint2D const& p : inner) {
            // The curve gets raw pointers, which stay valid while m_inner grows because only the
            // unique_ptrs move, not the points.
            m_inner.emplace_back(new CDbPointPAT(p.x(), p.y(), CDbPointQOR::CurveInnerPoint));
            points.push_back(m_inner.back().get());
        }
        // Without inner points m_curve stays null, and the line is built with a null curve as a
        // straight one.
        if (!inner.empty()) {
            m_curve.reset(new CurveObjectPAT(&m_from, inner.front(), &m_to));
            m_curve->setInnerPoints(points);
        }
        m_line.reset(new LineObject(&m_from, &m_to, LineObject::InternalLine, m_curve.get()));
    }

    // The reference to the base lets a temporary Shifted keep its overrides. The segments are
    // copied out before that temporary dies.
    Segments draw(e_Type_Trait style, double phase = 0.0, Recorder&& recorder = Recorder())
    {
        m_line->setLineStyle(style);
        GraphicDevice().drawTrait(m_line.get(), &recorder, phase);
        return recorder.segments;
    }

private:
    // Members are destroyed in reverse order: the line goes first, then the curve, then the points
    // whose addresses they were given.
    CDbPointPAT m_from;
    CDbPointPAT m_to;
    std::vector<std::unique_ptr<CDbPointPAT>> m_inner;
    std::unique_ptr<CurveObject> m_curve;
    std::unique_ptr<LineObject> m_line;
};

Segment seg(double x1, double y1, double x2, double y2)
{
    return Segment(GeoPoint2D(x1, y1), GeoPoint2D(x2, y2));
}

void expectSegments(Segments const& expected, Segments const& drawn)
{
    // A size mismatch leaves this helper, not the calling test, and keeps the loop from reading
    // past the shorter list.
    ASSERT_EQ(expected.size(), drawn.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, drawn[i].first) << "segment " << i;
        EXPECT_EQ(expected[i].second, drawn[i].second) << "segment " << i;
    }
}
} // namespace

TEST(GraphicDevice, SolidLinesFollowTheirPoints)
{
    Drawn straight(GeoPoint2D(0, 0), GeoPoint2D(2, 0));
    expectSegments({seg(0, 0, 2, 0)}, straight.draw(e_Solid));
    // A style without a name draws solid.
    expectSegments({seg(0, 0, 2, 0)}, straight.draw(static_cast<e_Type_Trait>(42)));
    expectSegments({seg(10, 1, 12, 1)}, straight.draw(e_Solid, 0.0, Shifted()));

    Drawn curved(GeoPoint2D(0, 0), GeoPoint2D(3, 0), {GeoPoint2D(1, 1), GeoPoint2D(2, 1)});
    expectSegments({seg(0, 0, 1, 1), seg(1, 1, 2, 1), seg(2, 1, 3, 0)}, curved.draw(e_Solid));
}

TEST(GraphicDevice, DashesCutTheLineAndTurnItsCorners)
{
    // 0.4 drawn, 0.2 left out along 2 cm.
    Drawn straight(GeoPoint2D(0, 0), GeoPoint2D(2, 0));
    // The pattern repeats every 0.6, so dashes start at 0, 0.6, 1.2 and 1.8, and the line's end
    // cuts the last one to 0.2.
    expectSegments({seg(0, 0, 0.4, 0), seg(0.6, 0, 1.0, 0), seg(1.2, 0, 1.6, 0), seg(1.8, 0, 2, 0)},
                   straight.draw(e_Dashed));
    // Starting 0.5 into the pattern: 0.1 of gap first.
    expectSegments({seg(0.1, 0, 0.5, 0), seg(0.7, 0, 1.1, 0), seg(1.3, 0, 1.7, 0), seg(1.9, 0, 2, 0)},
                   straight.draw(e_Dashed, 0.5));
    // 0.6, 0.15, 0.15, 0.15 and 0.25, 0.1, 0.25, 0.4.
    expectSegments({seg(0, 0, 0.6, 0), seg(0.75, 0, 0.9, 0), seg(1.05, 0, 1.65, 0), seg(1.8, 0, 1.95, 0)},
                   straight.draw(e_DoubleDashed));
    // The pattern is 1.0 long, so its second round ends in the 0.4 gap exactly at 2, and no empty
    // segment may follow.
    expectSegments({seg(0, 0, 0.25, 0), seg(0.35, 0, 0.6, 0), seg(1.0, 0, 1.25, 0), seg(1.35, 0, 1.6, 0)},
                   straight.draw(e_DashedPaired));

    // The first dash runs 0.3 along x and 0.1 up past the corner at (0.3, 0).
    Drawn corner(GeoPoint2D(0, 0), GeoPoint2D(0.3, 1), {GeoPoint2D(0.3, 0)});
    Segments const dashes = corner.draw(e_Dashed);
    ASSERT_GE(dashes.size(), 2u);
    expectSegments({seg(0, 0, 0.3, 0), seg(0.3, 0, 0.3, 0.1)}, Segments(dashes.begin(), dashes.begin() + 2));
}

TEST(GraphicDevice, WavesAndArrowHeads)
{
    // At 0.4 long the line holds one full zigzag period, with a corner at every 0.1, but only half
    // a sinus period.
    Drawn short_(GeoPoint2D(0, 0), GeoPoint2D(0.4, 0));
    expectSegments({seg(0, 0, 0.1, 0.15), seg(0.1, 0.15, 0.2, 0), seg(0.2, 0, 0.3, -0.15), seg(0.3, -0.15, 0.4, 0)},
                   short_.draw(e_Zigzag));
    // A sinus of period 0.8 sampled every 0.05: its crest 0.15 to the left at 0.2.
    Segments const sinus = short_.draw(e_Sinus);
    ASSERT_EQ(8u, sinus.size());
    // Segment 3 ends after 4 samples, at 4 * 0.05 = 0.2, a quarter of the period.
    EXPECT_EQ(GeoPoint2D(0.2, 0.15), sinus[3].second);
    EXPECT_EQ(GeoPoint2D(0.4, 0), sinus[7].second);

    Drawn straight(GeoPoint2D(0, 0), GeoPoint2D(2, 0));
    // The barbs start 0.4 behind the tip and 0.15 to either side. The left one is drawn into the
    // tip and the right one out of it.
    Segment const line = seg(0, 0, 2, 0), left = seg(1.6, 0.15, 2, 0), right = seg(2, 0, 1.6, -0.15);
    expectSegments({line, left, right}, straight.draw(e_LineArrow));
    expectSegments({line, left, right, seg(1.6, -0.15, 1.6, 0.15)}, straight.draw(e_LineArrowTriangle));
    expectSegments({line, left, right, seg(0, 0.15, 0, -0.15)}, straight.draw(e_LineArrowLine));
    // The centre head has its tip at the middle of the line, x = 1, so its barbs start at 0.6.
    expectSegments({line, seg(0.6, 0.15, 1, 0), seg(1, 0, 0.6, -0.15)}, straight.draw(e_LineArrowCenter));
    // The wave up stays on the left side; both waves end with the head.
    Segments const up = straight.draw(e_LineArrowWaveUp);
    // 2 / 0.05 = 40 wave samples, then the two barbs of the head.
    ASSERT_EQ(40u + 2u, up.size());
    for (Segment const& s : Segments(up.begin(), up.end() - 2))
        EXPECT_GE(s.second.y(), -1e-12);
    expectSegments({left, right}, Segments(up.end() - 2, up.end()));
    Segments const wave = straight.draw(e_LineArrowWave);
    // Segment 11 ends at 12 * 0.05 = 0.6, three quarters of the period, where the plain wave has
    // its trough on the right side.
    EXPECT_EQ(GeoPoint2D(0.6, -0.15), wave[11].second);

    // A line of no length has no direction: drawn as its one point.
    Drawn dot(GeoPoint2D(1, 1), GeoPoint2D(1, 1));
    expectSegments({seg(1, 1, 1, 1)}, dot.draw(e_LineArrow));
}
