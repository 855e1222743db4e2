#pragma once

#include <QDataStream>
#include <QMetaType>

namespace QorSystem {

// A length in centimetres, as a value that table cells and settings can hold.
class Length
{
public:
    Length() : m_value(0.0) {}
    explicit Length(double centimeters) : m_value(centimeters) {}

    double value() const { return m_value; }
    operator double() const { return m_value; }

    // Registers the type under the name "QorSystem::Length", with its stream operators;
    // answers its type id. Safe to call more than once.
    static int registerMetaType();

private:
    double m_value;
};

QDataStream& operator<<(QDataStream& stream, Length const& length);
QDataStream& operator>>(QDataStream& stream, Length& length);

} // namespace QorSystem

Q_DECLARE_METATYPE(QorSystem::Length)
