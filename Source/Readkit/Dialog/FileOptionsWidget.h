#pragma once

#include "ReaderOptions.h"

#include <QorImpExp/Processor.h>

#include <QByteArray>
#include <QWidget>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {
namespace Import {

// The options panel of the plot and cut file processors: the unit of the file (shown only
// when asked for), a scale, and a text encoding that is never shown. It edits a processor's
// unit and scale when given them (shows them, and writes every change back).
class FileOptionsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FileOptionsWidget(bool showUnit);
    // Shows the options and keeps them as the panel's state; they must outlive the panel.
    FileOptionsWidget(bool showUnit, ReaderOptions* edited);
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

private:
    void writeBack();

    class ImportOptions;
    boost::scoped_ptr<ImportOptions> m_ui;
    ReaderOptions m_own;
    ReaderOptions* m_edited;
};

} // namespace Import
} // namespace QorSystem
