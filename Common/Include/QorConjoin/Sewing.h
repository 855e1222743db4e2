#pragma once

namespace QorSystem {

class LineObject;

// A seam line of a contour: a sewing line (kind 11) of the group with its allowance in
// centimetres. The line belongs to the group, the sewing to its contour.
class Sewing
{
public:
    explicit Sewing(LineObject* line, double allowance = 0.0) : m_line(line), m_allowance(allowance), m_next(nullptr) {}
    Sewing(Sewing const&) = delete;
    Sewing& operator=(Sewing const&) = delete;

    LineObject* line() const { return m_line; }
    void setLine(LineObject* line) { m_line = line; }
    double allowance() const { return m_allowance; }
    void setAllowance(double allowance) { m_allowance = allowance; }
    // The next sewing of the contour.
    Sewing* nextSewing() const { return m_next; }

private:
    friend class GabaritObject;

    LineObject* m_line;
    double m_allowance;
    Sewing* m_next;
};

} // namespace QorSystem
