/*
 * Gives each size category a shared constant, a translated label and a display colour, the last
 * two chosen by switching on the stored category.
 */
#include <Shapebase/SizeBreak.h>

#include <QCoreApplication>

namespace QorSystem {

const SizeBreak SizeBreak::xsmall(SizeBreak::XSmall);
const SizeBreak SizeBreak::small(SizeBreak::Small);
const SizeBreak SizeBreak::medium(SizeBreak::Medium);
const SizeBreak SizeBreak::large(SizeBreak::Large);
const SizeBreak SizeBreak::xlarge(SizeBreak::XLarge);

QString SizeBreak::toString() const
{
    // The text is translated on each call, so it follows the translator installed at that moment.
    switch (m_category) {
    case XSmall:
        return QCoreApplication::translate("SizeBreak", "X-Small");
    case Small:
        return QCoreApplication::translate("SizeBreak", "Small");
    case Medium:
        return QCoreApplication::translate("SizeBreak", "Medium");
    case Large:
        return QCoreApplication::translate("SizeBreak", "Large");
    case XLarge:
        return QCoreApplication::translate("SizeBreak", "X-Large");
    // A category outside the five gives a null string here, while color still answers with a mid
    // grey.
    default:
        return QString();
    }
}

QColor SizeBreak::color() const
{
    switch (m_category) {
    case XSmall:
        return QColor(0, 0, 255);
    case Small:
        return QColor(0, 160, 0);
    case Medium:
        return QColor(0, 0, 0);
    case Large:
        return QColor(255, 128, 0);
    case XLarge:
        return QColor(255, 0, 0);
    default:
        return QColor(128, 128, 128);
    }
}

QList<SizeBreak> SizeBreak::all()
{
    // The order runs from the smallest size to the largest.
    return { xsmall, small, medium, large, xlarge };
}

} // namespace QorSystem
