#pragma once

#include <QorConjoin/NotchInside.h>

#include <boost/shared_ptr.hpp>

#include <memory>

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
    PointFeature(PointFeature const& other);
    PointFeature& operator=(PointFeature const& other);
    ~PointFeature();

    int featureCode() const { return m_featureCode; }
    void setFeatureCode(int code) { m_featureCode = code; }

    // Notch direction (ux, uy) and the third value beside it.
    float notchDirectionX() const { return hasDetails() ? m_rare->details->ux : 0.0f; }
    float notchDirectionY() const { return hasDetails() ? m_rare->details->uy : 0.0f; }
    float notchThird() const { return hasDetails() ? m_rare->details->uz : 0.0f; }
    void setNotchDirection(float ux, float uy);
    void setNotchThird(float uz);
    // The two stored notch values.
    double notchValue1() const { return hasDetails() ? m_rare->details->notchValue1 : 0.0; }
    double notchValue2() const { return hasDetails() ? m_rare->details->notchValue2 : 0.0; }
    void setNotchValues(double first, double second);

    // The drawn shape of a user notch (code 10).
    NotchInside const& notchInside() const;
    void setNotchInside(NotchInside const& inside);

    bool marker() const { return m_marker; }
    void setMarker(bool on) { m_marker = on; }
    bool match() const { return m_match; }
    void setMatch(bool on) { m_match = on; }

    boost::shared_ptr<PunchFeature> punchFeature() const;
    void setPunchFeature(boost::shared_ptr<PunchFeature> const& punch);

    bool isNotch() const;
    bool isPunchHole() const { return m_featureCode == PunchHole || m_featureCode == UserPunchHole; }
    // A notch with a direction of its own.
    bool isNotchOriented() const;
    static bool vectorIsNotchOrPunchHole(PointFeature const* feature);

protected:
    // Notch and punch data, made when a point is first given any: most points have none.
    struct Details
    {
        float ux = 0.0f;
        float uy = 0.0f;
        float uz = 0.0f;
        double notchValue1 = 0.0;
        double notchValue2 = 0.0;
        NotchInside notchInside;
        boost::shared_ptr<PunchFeature> punch;
    };
    // The rare data: the details, and what a derived class keeps beside them in a block
    // of its own kind that derives from this one (marked `extended`).
    struct Rare
    {
        Rare() = default;
        explicit Rare(bool extendedBlock) : extended(extendedBlock) {}
        Rare(Rare const&) = delete;
        Rare& operator=(Rare const&) = delete;
        virtual ~Rare();
        std::unique_ptr<Details> details;
        bool const extended = false;
    };
    Rare* rare() const { return m_rare.get(); }
    // Puts a derived block in place of the current one; the details move over.
    void replaceRare(std::unique_ptr<Rare> block);
    // Lets the block go, keeping the details (in a plain block) when there are any.
    void dropExtendedRare();

private:
    bool hasDetails() const { return m_rare && m_rare->details; }
    Details& details();

    // The pointer first: a point's own small fields fill the room after the flags.
    std::unique_ptr<Rare> m_rare;
    int m_featureCode;
    bool m_marker : 1;
    bool m_match : 1;
};

} // namespace QorSystem
