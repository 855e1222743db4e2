#pragma once

#include <QDataStream>
#include <QMetaType>

namespace QorSystem {

// An angle in degrees, as a value that table cells and settings can hold.
class Angle
{
public:
    Angle() : m_value(0.0) {}
    explicit Angle(double degrees) : m_value(degrees) {}

    double value() const { return m_value; }
    operator double() const { return m_value; }

    // Registers the type under the name "QorSystem::Angle", with its stream operators;
    // answers its type id. Safe to call more than once.
    static int registerMetaType();

private:
    double m_value;
};

QDataStream& operator<<(QDataStream& stream, Angle const& length);
QDataStream& operator>>(QDataStream& stream, Angle& length);

} // namespace QorSystem

Q_DECLARE_METATYPE(QorSystem::Angle)
