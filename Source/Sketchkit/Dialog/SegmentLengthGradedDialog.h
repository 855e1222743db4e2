#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <boost/function.hpp>
#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class GradedSizeTable;
class GradingNest;

// Shows a segment's length in every size and changes sizes one by one: each change goes
// through the modification function, whose new lengths the table then shows. Without a
// function (a locked segment) the dialog only shows the lengths.
class SegmentLengthGradedDialog : public QorDialog
{
    Q_OBJECT
public:
    typedef boost::function<bool(SegmentLengthCommand::Param const&, int, QListEx<double>&)> ModifyLengthFunc;

    SegmentLengthGradedDialog(GradingNest const& nest, QListEx<double> const& lengths, ModifyLengthFunc modify,
                              QWidget* parent = nullptr);
    ~SegmentLengthGradedDialog() override;

    // Changes one size through the one-size dialog.
    void modifyItem(int row);

private slots:
    void on_tableLengths_itemSelectionChanged();
    void on_tableLengths_cellDoubleClicked(int row, int column);
    void on_checkSpecial_clicked(bool checked);
    void on_buttonPaste_clicked();
    void on_buttonModify_clicked();

private:
    class SegmentLengthGradedUi;

    // Hands one change to the function and shows the new lengths; false when refused.
    bool apply(SegmentLengthCommand::Param const& param, int row);

    boost::scoped_ptr<SegmentLengthGradedUi> m_form;
    ModifyLengthFunc m_modify;
    boost::scoped_ptr<GradedSizeTable> m_table;
};

} // namespace QorSystem
