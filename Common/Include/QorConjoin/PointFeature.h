#pragma once

#include <QorConjoin/NotchInside.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// The symbol of a punch hole: ten size values and a rotation in degrees.
class PunchFeature
{
public:
    PunchFeature();

    float value(int i) const { return (i >= 0 && i < kValueCount) ? m_values[i] : 0.0f; }
    void setValue(int i, float v);
    double rotation() const { return m_rotation; }
    void setRotation(double degrees) { m_rotation = degrees; }

    // Turns an offset (x, y) by the feature's rotation, in place.
    static void rotationPunchHole(PunchFeature const& feature, double* x, double* y);

    static constexpr int kValueCount = 10;
    // Places of the values: the four arms, the two crosses, bow tie, square, diamond, octagon.
    enum Value { LeftArm = 0, RightArm, DownArm, UpArm, PlusCross, DiagonalCross, BowTie, Square, Diamond, Octagon };

    // The symbol every punch hole the model makes gets: a plus cross of 0.6 cm over an
    // octagon of 0.3 cm.
    static boost::shared_ptr<PunchFeature> drillHole();

private:
    float m_values[kValueCount];
    double m_rotation;
};

// What a point carries besides its position: its feature code (the "second type
// attribute"), notch data, marker and match flags and the punch symbol.
class PointFeature
{
public:
    // Feature codes.
    enum Code {
        NoFeature = 0,
        SingleNotch = 2,
        DoubleNotch = 3,
        VNotch = 4,
        PunchHole = 5,
        UserPunchHole = 6,
        UserNotch = 10
    };

    PointFeature();

    int featureCode() const { return m_featureCode; }
    void setFeatureCode(int code) { m_featureCode = code; }

    // Notch direction (ux, uy) and the third value beside it.
    float notchDirectionX() const { return m_ux; }
    float notchDirectionY() const { return m_uy; }
    float notchThird() const { return m_uz; }
    void setNotchDirection(float ux, float uy) { m_ux = ux; m_uy = uy; }
    void setNotchThird(float uz) { m_uz = uz; }
    // The two stored notch values.
    double notchValue1() const { return m_notchValue1; }
    double notchValue2() const { return m_notchValue2; }
    void setNotchValues(double first, double second) { m_notchValue1 = first; m_notchValue2 = second; }

    // The drawn shape of a user notch (code 10).
    NotchInside const& notchInside() const { return m_notchInside; }
    void setNotchInside(NotchInside const& inside) { m_notchInside = inside; }

    bool marker() const { return m_marker; }
    void setMarker(bool on) { m_marker = on; }
    bool match() const { return m_match; }
    void setMatch(bool on) { m_match = on; }

    boost::shared_ptr<PunchFeature> punchFeature() const { return m_punch; }
    void setPunchFeature(boost::shared_ptr<PunchFeature> const& punch) { m_punch = punch; }

    bool isNotch() const;
    bool isPunchHole() const { return m_featureCode == PunchHole || m_featureCode == UserPunchHole; }
    // A notch with a direction of its own.
    bool isNotchOriented() const;
    static bool vectorIsNotchOrPunchHole(PointFeature const* feature);

private:
    int m_featureCode;
    float m_ux;
    float m_uy;
    float m_uz;
    double m_notchValue1;
    double m_notchValue2;
    bool m_marker;
    bool m_match;
    NotchInside m_notchInside;
    boost::shared_ptr<PunchFeature> m_punch;
};

} // namespace QorSystem
