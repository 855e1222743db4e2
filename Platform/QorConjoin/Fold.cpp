/*
 * Gives out the points of a fold by side and number, and derives the points at its full and half
 * depth by moving the fold points into the contour.
 */
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/GabaritObject.h>

namespace QorSystem {

Fold::Fold(long identifier, CDbPointQOR* outerA, CDbPointQOR* foldA, CDbPointQOR* foldB, CDbPointQOR* outerB,
           double depth)
    : m_identifier(identifier), m_outer{outerA, outerB}, m_fold{foldA, foldB}, m_depth(depth),
      m_end{std::unique_ptr<CDbPointQOR>(new CDbPointPAT), std::unique_ptr<CDbPointQOR>(new CDbPointPAT)},
      m_centre{std::unique_ptr<CDbPointQOR>(new CDbPointPAT), std::unique_ptr<CDbPointQOR>(new CDbPointPAT)},
      m_contour(nullptr), m_next(nullptr)
{
}

Fold::~Fold() {}

bool Fold::holds(CDbPointQOR const* point) const
{
    return point
           && (point == m_outer[0] || point == m_outer[1] || point == m_fold[0] || point == m_fold[1]);
}

CDbPointQOR* Fold::inward(short side, double share, std::unique_ptr<CDbPointQOR> const& into) const
{
    CDbPointQOR const* fold = m_fold[side - 1];
    // The direction is taken from the ring as it stands now, so it exists only for a fold that was
    // added to a contour whose ring holds the point.
    GeoPoint2D const normal = m_contour ? m_contour->inwardNormal(fold) : GeoPoint2D();
    GeoPoint2D const offset = normal * (m_depth * share);
    into->setPosition(fold->basePosition() + offset);
    into->setCurrentPosition(fold->position() + offset);
    into->setGrading(fold->grading());
    return into.get();
}

CDbPointQOR* Fold::PLI_getVector(short side, short index) const
{
    // Sides count from 1, so this check has to come before any use of side - 1 as an index.
    if (side != 1 && side != 2)
        return nullptr;
    switch (index) {
    case 1:
        return m_outer[side - 1];
    case 2:
        return inward(side, 1.0, m_end[side - 1]);
    case 6:
        return m_fold[side - 1];
    default:
        return nullptr;
    }
}

void Fold::PLI_getVCentre(short side, CDbPointQOR** centre) const
{
    // Centre points have their own storage, so asking for one leaves a point returned by
    // PLI_getVector as it was.
    if (centre)
        *centre = side == 1 || side == 2 ? inward(side, 0.5, m_centre[side - 1]) : nullptr;
}

} // namespace QorSystem
