/*
 * Collects the descriptions of shown objects in one process-wide list, in call order with repeats
 * kept, until it is cleared.
 */
#include <Shapebase/ObjectInfo.h>

namespace QorSystem {

namespace {
QStringList& shownDescriptions()
{
    static QStringList descriptions;
    return descriptions;
}
} // namespace

void ObjectInfo::show() const
{
    shownDescriptions().append(m_description);
}

QStringList ObjectInfo::shown()
{
    return shownDescriptions();
}

void ObjectInfo::clearShown()
{
    shownDescriptions().clear();
}

} // namespace QorSystem
