#pragma once

#include <QorCore/QorDialog.h>

#include <QStringList>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Lets the user pick the frame sets to export: a list of the names given (one contiguous
// range can be selected) and "Select All".
class FrameExportDialog : public QorDialog
{
    Q_OBJECT
public:
    // `sets` must not be empty; the names are listed in their order, none selected.
    FrameExportDialog(QStringList const& sets, QWidget* parent);
    ~FrameExportDialog() override;

    // The selected names in the list's selection order; possibly empty.
    QStringList selectedSets() const;

private slots:
    void on_buttonSelectAll_clicked();

private:
    class FrameExportUi;
    boost::scoped_ptr<FrameExportUi> m_form;
};

} // namespace QorSystem
