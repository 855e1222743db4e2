#pragma once

#include <QMetaType>
#include <QString>

class QDataStream;

namespace QorSystem {

// The options of the DXF exporters, kept in the settings as one value of the meta type
// "QorSystem::DXFOptions".
struct DXFOptions
{
    // Output units; not the order of the import units.
    enum Unit { Centimeter = 0, Inch = 1, Millimeter = 2, ThirtySecondInch = 3 };

    enum Flag {
        Grading = 0x1,
        GradeRuleTable = 0x2,
        SizeNumbers = 0x4,
        Specials = 0x8,
        PatternNumberWithPieceName = 0x10,
        SewingLines = 0x20,
        ReduceCurvePoints = 0x40,
        UserNotchToSimple = 0x80,
        DosNames = 0x100,
        OnePiecePerFile = 0x200,
        NameByPatternNumber = 0x400,
        NameByPieceName = 0x800,
        NameBySequence = 0x1000,
        AutoSave = 0x2000
    };

    DXFOptions();

    // Centimetres per output unit divided by the scale: the writers divide lengths in cm by it.
    // A scale that is not a finite number above 0 counts as 1.
    double factor() const;
    // Whether the scale is a finite number above 0; exports with any other scale are refused.
    bool hasValidScale() const;

    bool has(int flag) const { return (flags & flag) == flag; }
    void setFlag(int flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    // Grading with a grade rule table: the base size is drawn and the rule file written.
    bool writesRuleTable() const { return has(Grading | GradeRuleTable); }
    // Centimeter and Millimeter are metric, Inch and 1/32 Inch English.
    bool isMetric() const { return unit == Centimeter || unit == Millimeter; }

    // Makes the type known to QVariant and QSettings by name, with its stream operators.
    static int registerMetaType();

    int unit;
    double scale;      // a fraction: 1.0 is 100 %
    int flags;
    double curveLimit; // centimetres
    QString folder;    // auto-save folder, native separators
};

QDataStream& operator<<(QDataStream& stream, DXFOptions const& options);
QDataStream& operator>>(QDataStream& stream, DXFOptions& options);

} // namespace QorSystem

Q_DECLARE_METATYPE(QorSystem::DXFOptions)
