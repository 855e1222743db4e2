#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>

#include <QString>
#include <Qt>

namespace QorSystem {

// A text of a piece: lines separated by "\n", its first line's base point, letter size
// (height in cm = letterSize() × 0.07), rotation and alignment.
class TextQOR
{
public:
    TextQOR();
    TextQOR(QString const& content, GeoPoint2D const& position, double height = 0.35);

    QString const& content() const { return m_content; }
    void setContent(QString const& content) { m_content = content; }
    GeoPoint2D const& position() const { return m_position; }
    void setPosition(GeoPoint2D const& position) { m_position = position; }
    short letterSize() const { return m_letterSize; }
    void setLetterSize(short size) { m_letterSize = size; }
    // Letter height in centimetres.
    double height() const { return m_letterSize * kLetterUnit; }
    void setHeight(double centimetres);
    double rotation() const { return m_rotation; }
    void setRotation(double degrees) { m_rotation = degrees; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    // A second text kept with the text (such as the text style).
    QString const& style() const { return m_style; }
    void setStyle(QString const& style) { m_style = style; }

    // The box of the lines: left at the base point's x, top one letter above the first
    // line's base, lines 1.3 letters apart, letters 0.6 of their height wide.
    GeoRectangle boundingRect() const;

    static const double kLetterUnit;

private:
    QString m_content;
    GeoPoint2D m_position;
    short m_letterSize;
    double m_rotation;
    Qt::Alignment m_alignment;
    QString m_style;
};

} // namespace QorSystem
