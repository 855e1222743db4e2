/*
 * Gives out a dart's mouth and apex points by number, along with a mid-mouth point that the dart
 * owns and works out anew on each request.
 */
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>

#include <algorithm>
#include <vector>

namespace QorSystem {

DartContour::DartContour(long identifier, CDbPointQOR* mouth1, CDbPointQOR* apex, CDbPointQOR* mouth2)
    : m_identifier(identifier), m_mouth1(mouth1), m_apex(apex), m_mouth2(mouth2), m_middle(new CDbPointPAT),
      m_next(nullptr)
{
}

DartContour::~DartContour() {}

bool DartContour::holds(CDbPointQOR const* point) const
{
    return point && (point == m_mouth1 || point == m_apex || point == m_mouth2);
}

CDbPointQOR* DartContour::pICGetVector(short index) const
{
    switch (index) {
    case 2: {
        GeoPoint2D const base = (m_mouth1->basePosition() + m_mouth2->basePosition()) * 0.5;
        m_middle->setPosition(base);
        m_middle->setCurrentPosition((m_mouth1->position() + m_mouth2->position()) * 0.5);
        std::vector<GeoPoint2D> grading;
        // The longer grading sets the count, so delta is also asked for sizes past the end of the
        // shorter one.
        size_t const count = std::max(m_mouth1->gradingCount(), m_mouth2->gradingCount());
        for (size_t i = 0; i < count; ++i)
            grading.push_back((m_mouth1->delta(t_0_Based(int(i))) + m_mouth2->delta(t_0_Based(int(i)))) * 0.5);
        m_middle->setGrading(grading);
        // Each request for index 2 rewrites and returns this same point, so an earlier result
        // changes with the next call.
        return m_middle.get();
    }
    case 3:
        return m_mouth1;
    case 4:
        return m_mouth2;
    case 17:
        return m_apex;
    default:
        return nullptr;
    }
}

void DartContour::pICGetCenter(GeoPoint2D* centre) const
{
    if (centre)
        *centre = m_apex->position();
}

} // namespace QorSystem
