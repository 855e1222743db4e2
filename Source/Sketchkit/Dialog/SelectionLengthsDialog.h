#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class GradedSizeTable;
class GradingNest;

// The ruler's modeless, read-only table of the selection's length in every size, with its
// difference to the base size and its step to the next size toward it; copies the selected
// values of one of these columns, one a line.
class SelectionLengthsDialog : public QorDialog
{
    Q_OBJECT
public:
    SelectionLengthsDialog(GradingNest const& nest, QListEx<double> const& lengths, QWidget* parent = nullptr);
    ~SelectionLengthsDialog() override;

private slots:
    void on_checkSpecial_clicked(bool checked);
    void on_tableLengths_itemSelectionChanged();
    void on_buttonCopy_clicked();

private:
    class GradedSelectionLengthsUi;

    boost::scoped_ptr<GradedSelectionLengthsUi> m_form;
    boost::scoped_ptr<GradedSizeTable> m_table;
};

} // namespace QorSystem
