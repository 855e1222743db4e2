#pragma once

#include <memory>

namespace QorSystem {

class CDbPointQOR;
class LineObject;

// An internal dart of a group: two link lines, its axis from tip A to tip B and its width
// line across it, and the place of its centre on the axis (a fraction from tip A). The
// lines and points belong to the group; writers draw the dart, not the lines.
class CDbInternalDart
{
public:
    CDbInternalDart(long identifier, LineObject* axis, LineObject* widthLine, double centre);
    ~CDbInternalDart();
    CDbInternalDart(CDbInternalDart const&) = delete;
    CDbInternalDart& operator=(CDbInternalDart const&) = delete;

    long identifier() const { return m_identifier; }
    LineObject* axis() const { return m_axis; }
    LineObject* widthLine() const { return m_widthLine; }
    double centreFraction() const { return m_centre; }
    bool isLink(LineObject const* line) const { return line && (line == m_axis || line == m_widthLine); }

    // Numbered points: (1, 1) and (1, 2) the ends of the width line, (2, 6) tip A and (3, 6)
    // tip B; null for any other pair.
    CDbPointQOR* dartGetVector(short row, short column) const;
    // Writes the centre's current position into `centre`.
    void getVCenter(CDbPointQOR* centre) const;
    // The next dart of the group.
    CDbInternalDart* next() const { return m_next; }

private:
    friend class CDbGroupObject;

    long m_identifier;
    LineObject* m_axis;
    LineObject* m_widthLine;
    double m_centre;
    CDbInternalDart* m_next;
};

} // namespace QorSystem
