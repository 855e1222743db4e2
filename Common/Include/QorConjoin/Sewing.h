#pragma once

namespace QorSystem {

class CDbPointQOR;
class LineObject;

// The corner record at one end of a seam: its type (0: none) and cut distance in centimetres.
struct SeamEndCorner
{
    int type = 0;
    double cut = 0.0;
};

// A seam line of a contour: a sewing line (kind 11) of the group with its allowance in
// centimetres on side 1 (the run's start) and side 2 (its end), its notch flags and a corner
// record at each end. A sewing made on a run of the contour knows the run's end points;
// an imported one does not. The line and the points belong to the group, the sewing to its
// contour.
class Sewing
{
public:
    explicit Sewing(LineObject* line, double allowance = 0.0)
        : m_line(line), m_side1(allowance), m_side2(allowance), m_next(nullptr)
    {
    }
    Sewing(Sewing const&) = delete;
    Sewing& operator=(Sewing const&) = delete;

    LineObject* line() const { return m_line; }
    void setLine(LineObject* line) { m_line = line; }
    // The allowance on side 1; setting it sets both sides.
    double allowance() const { return m_side1; }
    void setAllowance(double allowance) { m_side1 = m_side2 = allowance; }
    double allowanceSide1() const { return m_side1; }
    double allowanceSide2() const { return m_side2; }
    void setAllowances(double side1, double side2)
    {
        m_side1 = side1;
        m_side2 = side2;
    }
    bool notchSide1() const { return m_notch1; }
    bool notchSide2() const { return m_notch2; }
    bool followNotchOrientation() const { return m_follow; }
    void setNotches(bool side1, bool side2, bool follow)
    {
        m_notch1 = side1;
        m_notch2 = side2;
        m_follow = follow;
    }
    // The corner at the start (end 0) or at the end (end 1) of the run.
    SeamEndCorner const& corner(int end) const { return m_corners[end == 0 ? 0 : 1]; }
    void setCorner(int end, SeamEndCorner const& corner) { m_corners[end == 0 ? 0 : 1] = corner; }
    // The turn points where the run starts and ends; null for a sewing without a run.
    CDbPointQOR* runStart() const { return m_runStart; }
    CDbPointQOR* runEnd() const { return m_runEnd; }
    void setRun(CDbPointQOR* start, CDbPointQOR* end)
    {
        m_runStart = start;
        m_runEnd = end;
    }
    // The identifier of a sewing made on a run (0 for an imported one).
    long identifier() const { return m_identifier; }
    void setIdentifier(long identifier) { m_identifier = identifier; }
    // Takes the allowances, notches and corners of another sewing.
    void copySettings(Sewing const& other)
    {
        m_side1 = other.m_side1;
        m_side2 = other.m_side2;
        m_notch1 = other.m_notch1;
        m_notch2 = other.m_notch2;
        m_follow = other.m_follow;
        m_corners[0] = other.m_corners[0];
        m_corners[1] = other.m_corners[1];
    }
    // The next sewing of the contour.
    Sewing* nextSewing() const { return m_next; }

private:
    friend class GabaritObject;

    LineObject* m_line;
    double m_side1;
    double m_side2;
    bool m_notch1 = false;
    bool m_notch2 = false;
    bool m_follow = false;
    SeamEndCorner m_corners[2];
    CDbPointQOR* m_runStart = nullptr;
    CDbPointQOR* m_runEnd = nullptr;
    long m_identifier = 0;
    Sewing* m_next;
};

} // namespace QorSystem
