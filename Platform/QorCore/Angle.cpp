/*
 * Registers Angle with Qt's meta-type system and streams it as its bare double value, so both
 * stream operators must keep the same format.
 */
#include <QorCore/Angle.h>

namespace QorSystem {

int Angle::registerMetaType()
{
    // A static initialiser runs once; later calls just return the id.
    static const int id = [] {
        int type = qRegisterMetaType<Angle>("QorSystem::Angle");
        qRegisterMetaTypeStreamOperators<Angle>("QorSystem::Angle");
        return type;
    }();
    return id;
}

QDataStream& operator<<(QDataStream& stream, Angle const& angle)
{
    return stream << angle.value();
}

QDataStream& operator>>(QDataStream& stream, Angle& angle)
{
    double value = 0.0;
    stream >> value;
    angle = Angle(value);
    return stream;
}

} // namespace QorSystem
