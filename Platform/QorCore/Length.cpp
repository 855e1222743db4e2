/*
 * Registers Length with Qt's meta-type system and streams it as a single double.
 */
#include <QorCore/Length.h>

namespace QorSystem {

int Length::registerMetaType()
{
    // The static initializer runs once, so later calls just return the stored id.
    static const int id = [] {
        int type = qRegisterMetaType<Length>("QorSystem::Length");
        qRegisterMetaTypeStreamOperators<Length>("QorSystem::Length");
        return type;
    }();
    return id;
}

QDataStream& operator<<(QDataStream& stream, Length const& length)
{
    return stream << length.value();
}

QDataStream& operator>>(QDataStream& stream, Length& length)
{
    double value = 0.0;
    stream >> value;
    length = Length(value);
    return stream;
}

} // namespace QorSystem
