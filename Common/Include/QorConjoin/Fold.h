#pragma once

#include <memory>

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;

// A pleat of a contour: per side (1 = A, 2 = B) its outer end and its fold point, four
// consecutive points of the contour's ring (outer A, fold A, fold B, outer B in the order the
// pleat was made), and the depth the fold lines run into the piece. The ring points belong
// to the group, the fold to its contour.
class Fold
{
public:
    Fold(long identifier, CDbPointQOR* outerA, CDbPointQOR* foldA, CDbPointQOR* foldB, CDbPointQOR* outerB,
         double depth);
    ~Fold();
    Fold(Fold const&) = delete;
    Fold& operator=(Fold const&) = delete;

    long identifier() const { return m_identifier; }
    double depth() const { return m_depth; }
    bool holds(CDbPointQOR const* point) const;

    // Numbered points of a side: 1 the outer end, 6 the fold point, 2 the fold line's end at
    // the depth along the contour's inward normal (a point of the fold's own, graded as the
    // fold point); null for any other side or number.
    CDbPointQOR* PLI_getVector(short side, short index) const;
    // The middle of the side's fold line (a point of the fold's own, graded as the fold point).
    void PLI_getVCentre(short side, CDbPointQOR** centre) const;
    // Whether the pleat lies in the contour's seam: the stand-in builds no seams over pleats.
    bool PLI_gabIsInCouture(GabaritObject const*) const { return false; }
    // The next fold of the contour.
    Fold* PLI_next() const { return m_next; }

private:
    friend class GabaritObject;

    // The point at `share` of the depth below the side's fold point.
    CDbPointQOR* inward(short side, double share, std::unique_ptr<CDbPointQOR> const& into) const;

    long m_identifier;
    CDbPointQOR* m_outer[2];
    CDbPointQOR* m_fold[2];
    double m_depth;
    std::unique_ptr<CDbPointQOR> m_end[2];
    std::unique_ptr<CDbPointQOR> m_centre[2];
    GabaritObject const* m_contour;
    Fold* m_next;
};

} // namespace QorSystem
