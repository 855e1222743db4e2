#pragma once

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;

// A shirring of a contour: two runs of the contour (sides 1 and 2), each from its start to its
// end point, of graded points of the group. The points belong to the group, the shirring to its
// contour.
class QorShirring
{
public:
    QorShirring(long identifier, CDbPointQOR* start1, CDbPointQOR* end1, CDbPointQOR* start2, CDbPointQOR* end2);
    ~QorShirring();
    QorShirring(QorShirring const&) = delete;
    QorShirring& operator=(QorShirring const&) = delete;

    long identifier() const { return m_identifier; }
    // Point `row` (1 the start, 2 the end) of side `side` (1 or 2); null for any other pair.
    CDbPointQOR* getVector(short row, short side) const;
    // Whether a seam runs over the shirring: the stand-in builds no seams over it.
    bool SHR_coutureHasBeenInvolvedIn() const { return false; }
    // The next shirring of the contour.
    QorShirring* next() const { return m_next; }

private:
    friend class GabaritObject;

    long m_identifier;
    CDbPointQOR* m_points[2][2]; // [side - 1][row - 1]
    QorShirring* m_next;
};

} // namespace QorSystem
