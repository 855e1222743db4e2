#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

// A point handed to the piece editor: a position in centimetres, a category and its
// grading, one offset per size from the base position.
class QorPoint : public GeoPoint2D
{
public:
    // 1 a plain or turn point, 2 a point inside a curve, 3 a curve's control point.
    enum Category { NoCategory = 0, PlainPoint = 1, CurvePoint = 2, ControlPoint = 3 };

    QorPoint() : m_category(PlainPoint), m_notchKind(0), m_notchA(0.0), m_notchB(0.0) {}
    QorPoint(double x, double y, Category category) : QorPoint(x, y, int(category)) {}
    QorPoint(double x, double y, int category)
        : GeoPoint2D(x, y), m_category(category), m_notchKind(0), m_notchA(0.0), m_notchB(0.0)
    {
    }

    int category() const { return m_category; }
    void setCategory(int category) { m_category = category; }

    // A notch of a kind (feature code: 2 single, 3 double, 4 V, 10 user) with two values.
    // For kinds 2, 3 and 10 the values are the notch direction; for kind 4 the first
    // value's sign tells inside (positive) from outside. A zero direction means "along
    // the contour normal".
    void setNotch(double a, double b, short kind);
    bool hasNotch() const { return m_notchKind != 0; }
    short notchKind() const { return m_notchKind; }
    double notchA() const { return m_notchA; }
    double notchB() const { return m_notchB; }

    std::vector<GeoPoint2D> grading;

private:
    int m_category;
    short m_notchKind;
    double m_notchA;
    double m_notchB;
};

typedef boost::shared_ptr<QorPoint> QorPointPtr;

inline void QorPoint::setNotch(double a, double b, short kind)
{
    m_notchA = a;
    m_notchB = b;
    m_notchKind = kind;
}

} // namespace QorSystem
