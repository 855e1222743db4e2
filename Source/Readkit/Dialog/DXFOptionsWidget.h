#pragma once

#include <QorImpExp/AbstractDXFProcessor.h>

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {
namespace Import {

// The options panel of the DXF processors: the unit of the file, a scale, and whether sew
// lines are imported and import points shown.
class DXFOptionsWidget : public QWidget
{
    Q_OBJECT
public:
    DXFOptionsWidget();
    ~DXFOptionsWidget() override;

    AbstractDXFProcessor::Unit unit() const;
    // Whether the unit is one the user picked in the panel (or restored as picked): a file
    // that states its unit overrides a unit nobody chose.
    bool unitChosen() const { return m_unitChosen; }
    void setUnitChosen(bool chosen) { m_unitChosen = chosen; }
    // Selects the unit's item; with no such item none is selected.
    void setUnit(AbstractDXFProcessor::Unit unit);
    // The scale as a fraction (1.0 for 100 %); 1.0 while the text is not a positive number.
    double scale() const;
    // Requires a scale above 0.
    void setScale(double s);
    // Centimetres per file unit times the scale: what every coordinate of a file is
    // multiplied by.
    double factor() const;
    bool importSewingLine() const;
    void setImportSewingLine(bool import);
    bool points() const;
    void setPoints(bool view);
    // Shows or hides "Import Sewing Lines" and "View Import Points" together.
    void setSewingAndPointOption(bool visible);

    QByteArray textEncoding() const;
    AbstractDXFProcessor::SmoothAlgorithm smoothAlgorithm() const;
    void showSmoothALgorithmOption();
    void setOpenMirror(bool) {}
    void setSmoothAlgorithm(AbstractDXFProcessor::SmoothAlgorithm) {}

    // The state kept in the settings: unit, scale, then the sew-line and the import-point
    // choices ("1" or "0"); the first `count` items of that list (4, or 2 for unit and scale).
    QStringList optionList(int count = 4) const;
    // Restores a list of exactly `count` items; any other list, or an item that is not a
    // unit or a positive scale, leaves that part of the panel as it is. True when restored.
    bool restoreOptionList(QStringList const& items, int count = 4);
    // The same through the default settings under a key.
    void saveOptions(QString const& key, int count = 4) const;
    bool restoreOptions(QString const& key, int count = 4);

private:
    class ImportOptions;
    boost::scoped_ptr<ImportOptions> m_form;
    bool m_unitChosen = false;
};

} // namespace Import
} // namespace QorSystem
