#pragma once

#include <QString>

namespace QorSystem {

// A unit of length with its factor to centimetres.
class LengthUnit
{
public:
    enum Kind { Centimeter = 0, Millimeter = 1, Inch = 2 };

    LengthUnit() : m_kind(Centimeter) {}
    explicit LengthUnit(Kind kind) : m_kind(kind) {}

    static LengthUnit centimeter() { return LengthUnit(Centimeter); }
    static LengthUnit millimeter() { return LengthUnit(Millimeter); }
    static LengthUnit inch() { return LengthUnit(Inch); }

    Kind kind() const { return m_kind; }
    // Centimetres in one unit.
    double factor() const;
    // A value in this unit, in centimetres.
    double toCentimeter(double value) const { return value * factor(); }
    // A value in centimetres, in this unit.
    double fromCentimeter(double value) const { return value / factor(); }
    // A value in this unit, in the target unit.
    double convertTo(double value, LengthUnit const& target) const
    {
        return target.fromCentimeter(toCentimeter(value));
    }
    QString symbol() const;

    bool operator==(LengthUnit const& o) const { return m_kind == o.m_kind; }
    bool operator!=(LengthUnit const& o) const { return m_kind != o.m_kind; }

private:
    Kind m_kind;
};

} // namespace QorSystem
