/*
 * Describes what is special about a point: a feature code and two flags kept in the object, and
 * rarer values such as notch direction and punch symbol in a separately allocated block. That
 * block is made by details() when a setter first needs it, and readers fall back on defaults while
 * it is absent. A derived class may put an extended block in its place, so copying and replacing
 * treat the details and the extended part separately. Punch symbols and the strokes inside a notch
 * have their own small types here, with rotation and mirroring.
 */
#include <QorConjoin/PointFeature.h>
#include <QorGeo/GeoConstants.h>

#include <cmath>

namespace QorSystem {

PunchFeature::PunchFeature() : m_rotation(0.0)
{
    for (float& v : m_values)
        v = 0.0f;
}

void PunchFeature::setValue(int i, float v)
{
    if (i >= 0 && i < kValueCount)
        m_values[i] = v;
}

boost::shared_ptr<PunchFeature> PunchFeature::drillHole()
{
    boost::shared_ptr<PunchFeature> symbol(new PunchFeature);
    symbol->setValue(PlusCross, 0.6f);
    symbol->setValue(Octagon, 0.3f);
    return symbol;
}

// Turns the pair about the origin by the feature's angle in degrees: at 90, (1, 0) becomes (0, 1)
// up to rounding. Both results are computed before either is stored, since each needs the old x
// and y.
void PunchFeature::rotationPunchHole(PunchFeature const& feature, double* x, double* y)
{
    if (!x || !y)
        return;
    double a = feature.m_rotation * kDegToRad;
    double c = std::cos(a);
    double s = std::sin(a);
    double rx = *x * c - *y * s;
    double ry = *x * s + *y * c;
    *x = rx;
    *y = ry;
}

// Mirrors the strokes across the x axis, so turning over twice restores them.
void NotchInside::turnOver()
{
    for (Stroke& stroke : m_strokes) {
        stroke.first = GeoPoint2D(stroke.first.x(), -stroke.first.y());
        stroke.second = GeoPoint2D(stroke.second.x(), -stroke.second.y());
    }
}

namespace {

// Whether a value is the default +0 (a -0 is kept as given).
bool isPlainZero(double value)
{
    // The comparison holds for both zeros, so the sign bit has to tell them apart.
    return value == 0.0 && !std::signbit(value);
}

} // namespace

PointFeature::PointFeature() : m_featureCode(NoFeature), m_marker(false), m_match(false) {}

PointFeature::Rare::~Rare() = default;

// The copy gets a details block of its own, and only if the source has details. An extended block
// of the source is not taken over.
PointFeature::PointFeature(PointFeature const& other)
    : m_featureCode(other.m_featureCode), m_marker(other.m_marker), m_match(other.m_match)
{
    if (other.hasDetails())
        details() = *other.m_rare->details;
}

PointFeature& PointFeature::operator=(PointFeature const& other)
{
    if (this != &other) {
        m_featureCode = other.m_featureCode;
        m_marker = other.m_marker;
        m_match = other.m_match;
        // What a derived block keeps beside the details stays.
        if (other.hasDetails()) {
            details() = *other.m_rare->details;
        } else if (m_rare) {
            // The source has no details, so old ones must go. A plain block is then empty and is
            // freed, while an extended one stays.
            m_rare->details.reset();
            if (!m_rare->extended)
                m_rare.reset();
        }
    }
    return *this;
}

PointFeature::~PointFeature() = default;

// Creates whatever is missing, so a mere call allocates. The setters therefore test for a default
// value before they come here.
PointFeature::Details& PointFeature::details()
{
    if (!m_rare)
        m_rare.reset(new Rare);
    if (!m_rare->details)
        m_rare->details.reset(new Details);
    return *m_rare->details;
}

// The details move into the new block before the old one is destroyed. With a null block they are
// dropped along with it.
void PointFeature::replaceRare(std::unique_ptr<Rare> block)
{
    if (m_rare && block)
        block->details = std::move(m_rare->details);
    m_rare = std::move(block);
}

// Puts a plain block in place of the extended one if there are details to keep, and otherwise
// leaves no block at all.
void PointFeature::dropExtendedRare()
{
    if (!m_rare || !m_rare->extended)
        return;
    std::unique_ptr<Rare> plain;
    if (m_rare->details) {
        plain.reset(new Rare);
        plain->details = std::move(m_rare->details);
    }
    m_rare = std::move(plain);
}

void PointFeature::setNotchDirection(float ux, float uy)
{
    // Zeros on a point without details need no block. Once there is one they must be written, or
    // the former direction would remain.
    if (hasDetails() || !isPlainZero(ux) || !isPlainZero(uy)) {
        details().ux = ux;
        details().uy = uy;
    }
}

void PointFeature::setNotchThird(float uz)
{
    if (hasDetails() || !isPlainZero(uz))
        details().uz = uz;
}

void PointFeature::setNotchValues(double first, double second)
{
    if (hasDetails() || !isPlainZero(first) || !isPlainZero(second)) {
        details().notchValue1 = first;
        details().notchValue2 = second;
    }
}

NotchInside const& PointFeature::notchInside() const
{
    // Returned by reference, so the empty value has to outlive the call.
    static NotchInside const none;
    return hasDetails() ? m_rare->details->notchInside : none;
}

// Allocates the details even for an empty value, unlike the other setters.
void PointFeature::setNotchInside(NotchInside const& inside)
{
    details().notchInside = inside;
}

boost::shared_ptr<PunchFeature> PointFeature::punchFeature() const
{
    return hasDetails() ? m_rare->details->punch : boost::shared_ptr<PunchFeature>();
}

void PointFeature::setPunchFeature(boost::shared_ptr<PunchFeature> const& punch)
{
    if (hasDetails() || punch)
        details().punch = punch;
}

bool PointFeature::isNotch() const
{
    return m_featureCode == SingleNotch || m_featureCode == DoubleNotch || m_featureCode == VNotch
           || m_featureCode == UserNotch;
}

// A direction of (0, 0) stands for no orientation.
bool PointFeature::isNotchOriented() const
{
    return isNotch() && (notchDirectionX() != 0.0f || notchDirectionY() != 0.0f);
}

bool PointFeature::vectorIsNotchOrPunchHole(PointFeature const* feature)
{
    return feature && (feature->isNotch() || feature->isPunchHole());
}

} // namespace QorSystem
