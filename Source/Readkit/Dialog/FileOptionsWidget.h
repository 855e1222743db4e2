#pragma once

#include <QorImpExp/Processor.h>

#include <QByteArray>
#include <QVariant>
#include <QWidget>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {
namespace Import {

// The options panel of the plot and cut file processors: the unit of the file (shown only
// when asked for), a scale, and a text encoding that is never shown.
class FileOptionsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FileOptionsWidget(bool showUnit);
    ~FileOptionsWidget() override;

    // The current unit's number; Inch when no unit is current.
    Processor::Unit unit() const;
    // Makes the unit's item current; with no such item none is.
    void setUnit(Processor::Unit unit);
    // The scale as a fraction (1.0 for 100 %); 1.0 while the text is not a positive number.
    double scale() const;
    // Requires a scale above 0.
    void setScale(double scale);
    QByteArray textEncoding() const;

    // A scale kept in the settings: 1.0 for a missing value, one that is not a number, not
    // finite, or not above 1e-12.
    static double storedScale(QVariant const& value);

private:
    class ImportOptions;
    boost::scoped_ptr<ImportOptions> m_ui;
};

} // namespace Import
} // namespace QorSystem
