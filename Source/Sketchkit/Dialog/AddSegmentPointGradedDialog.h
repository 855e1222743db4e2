#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class GradedSizeTable;
class GradingNest;

// Asks for the distance of a new point along a segment in every size: a table of the sizes
// with the segment's length and the distance, its difference from the base size and its step
// from the next size toward the base.
class AddSegmentPointGradedDialog : public QorDialog
{
    Q_OBJECT
public:
    AddSegmentPointGradedDialog(GradingNest const& nest, QListEx<double> const& lengths, QWidget* parent = nullptr);
    ~AddSegmentPointGradedDialog() override;

    // The distance of every row, first to last.
    QListEx<double> inputDistances() const;

private slots:
    void on_checkSpecial_clicked(bool checked);
    void on_tableLengths_cellChanged(int row, int column);
    void on_tableLengths_itemSelectionChanged();
    void on_buttonPaste_clicked();

private:
    class AddSegmentPointGradedUi;

    boost::scoped_ptr<AddSegmentPointGradedUi> m_form;
    boost::scoped_ptr<GradedSizeTable> m_table;
};

} // namespace QorSystem
