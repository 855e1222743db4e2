#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <memory>

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;

// A dart of a contour: its first mouth point, its apex and its second mouth point, three
// consecutive points of the contour's ring. The points belong to the group, the dart to its
// contour.
class DartContour
{
public:
    DartContour(long identifier, CDbPointQOR* mouth1, CDbPointQOR* apex, CDbPointQOR* mouth2);
    ~DartContour();
    DartContour(DartContour const&) = delete;
    DartContour& operator=(DartContour const&) = delete;

    long identifier() const { return m_identifier; }
    CDbPointQOR* mouth1() const { return m_mouth1; }
    CDbPointQOR* apex() const { return m_apex; }
    CDbPointQOR* mouth2() const { return m_mouth2; }
    bool holds(CDbPointQOR const* point) const;

    // Numbered points: 3 and 4 the mouth points, 17 the apex, 2 the middle of the mouth at
    // the current positions (a point of the dart's own, graded as the mean of the mouth
    // points); null for any other number.
    CDbPointQOR* pICGetVector(short index) const;
    // The apex's current position.
    void pICGetCenter(GeoPoint2D* centre) const;
    // The next dart of the contour.
    DartContour* pICGabGetDartNext() const { return m_next; }
    // Whether the dart lies in the contour's seam: the stand-in builds no seams over darts.
    bool pICGabIsInCouture(GabaritObject const*) const { return false; }

private:
    friend class GabaritObject;

    long m_identifier;
    CDbPointQOR* m_mouth1;
    CDbPointQOR* m_apex;
    CDbPointQOR* m_mouth2;
    std::unique_ptr<CDbPointQOR> m_middle;
    DartContour* m_next;
};

} // namespace QorSystem
