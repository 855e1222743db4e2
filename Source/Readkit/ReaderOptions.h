#pragma once

#include <QorImpExp/Processor.h>

#include <QString>
#include <QStringList>
#include <QVariant>

namespace QorSystem {
namespace Import {

// The options of the import processors as plain values: the unit of the file, a scale, and
// (for the DXF ones) whether sew lines are imported and import points shown. An options panel
// shows and edits them; without a panel they come from the settings and the defaults alone.
class ReaderOptions
{
public:
    // The unit's number; Inch while the unit is none of the four (as a panel with no unit
    // current reads).
    Processor::Unit unit() const;
    void setUnit(Processor::Unit unit) { m_unit = int(unit); }
    // The number as kept: one that is no unit shows no unit in a panel (-1 for none).
    int unitNumber() const { return m_unit; }
    void setUnitNumber(int unit) { m_unit = unit; }
    // Whether the unit is one the user picked in the panel (or restored as picked): a file
    // that states its unit overrides a unit nobody chose.
    bool unitChosen() const { return m_unitChosen; }
    void setUnitChosen(bool chosen) { m_unitChosen = chosen; }
    // The scale as a fraction (1.0 for 100 %), as the panel shows it.
    double scale() const { return m_scale; }
    // Requires a scale above 0; keeps the scale the panel's text gives back (two decimals of
    // a percentage), 1.0 where that is no positive number.
    void setScale(double scale);
    // The scale that a panel's scale text reads as.
    void setScaleText(QString const& text) { m_scale = scaleOfText(text); }
    // Centimetres per file unit times the scale: what every coordinate of a file is
    // multiplied by.
    double factor() const;
    bool importSewingLine() const { return m_importSewingLine; }
    void setImportSewingLine(bool import) { m_importSewingLine = import; }
    bool points() const { return m_points; }
    void setPoints(bool view) { m_points = view; }

    // The state kept in the settings: unit, scale, then the sew-line and the import-point
    // choices ("1" or "0"); the first `count` items of that list (4, or 2 for unit and scale).
    QStringList optionList(int count = 4) const;
    // Restores a list of exactly `count` items; any other list, or an item that is not a
    // unit or a positive scale, leaves that part as it is. True when restored.
    bool restoreOptionList(QStringList const& items, int count = 4);
    // The same through the default settings under a key.
    void saveOptions(QString const& key, int count = 4) const;
    bool restoreOptions(QString const& key, int count = 4);

    // The scale a panel's text of `scale` reads back as: 1.0 for text that is no positive number.
    static double shownScale(double scale);
    // The scale of a panel's scale text: 1.0 for text that is no positive number.
    static double scaleOfText(QString const& text);
    static QString textOfScale(double scale);
    // A scale kept in the settings: 1.0 for a missing value, one that is not a number, not
    // finite, or not above 1e-12.
    static double storedScale(QVariant const& value);

private:
    int m_unit = Processor::Inch;
    double m_scale = 1.0;
    bool m_importSewingLine = false;
    bool m_points = false;
    bool m_unitChosen = false;
};

} // namespace Import
} // namespace QorSystem
