/*
 * Holds a piece of text with its position, rotation and alignment, and its height as a whole
 * number of letter units.
 */
#include <QorConjoin/TextQOR.h>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace QorSystem {

const double TextQOR::kLetterUnit = 0.07;

TextQOR::TextQOR() : m_letterSize(5), m_rotation(0.0), m_alignment(Qt::AlignLeft) {}

TextQOR::TextQOR(QString const& content, GeoPoint2D const& position, double height)
    : m_content(content), m_position(position), m_letterSize(5), m_rotation(0.0), m_alignment(Qt::AlignLeft)
{
    setHeight(height);
}

void TextQOR::setHeight(double centimetres)
{
    // Rounds to the nearest unit and keeps at least one: 0.5 / 0.07 is about 7.14, so 7 is stored.
    m_letterSize = static_cast<short>(std::max(1L, std::lround(centimetres / kLetterUnit)));
}

GeoRectangle TextQOR::boundingRect() const
{
    QStringList lines = m_content.split(QLatin1Char('\n'));
    int longest = 0;
    for (QString const& line : lines)
        longest = std::max(longest, line.size());
    double h = height();
    double top = m_position.y() + h;
    double bottom = top - h - 1.3 * h * (lines.size() - 1);
    double width = 0.6 * h * longest;
    return GeoRectangle(m_position.x(), m_position.x() + width, bottom, top);
}

} // namespace QorSystem
