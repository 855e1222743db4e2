#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/GradingNest.h>

#include <QMap>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// One row per size: the distance from the base size at which each checked size is graded in
// parallel, or its step from the neighbouring size towards the base. The base row is disabled
// and never graded. For every other row r, Step(r) = Distance(r) - Distance(n), n being the
// next row towards the base row.
class ParallelGradingDialog : public QorDialog
{
    Q_OBJECT
public:
    // The nest must hold its base size.
    ParallelGradingDialog(GradingNest const& nest, QWidget* parent = nullptr);
    ~ParallelGradingDialog() override;

    // The checked sizes but the base one, by size number: their distances in centimetres.
    QMap<SizeNumber, double> distances() const;
    bool calculateExtremities() const;
    int mediumIndex() const { return m_medium_index; }

private slots:
    void on_tableDistance_cellChanged(int row, int column);
    void on_tableDistance_itemSelectionChanged();
    void on_checkSpecial_clicked(bool checked);
    void on_checkStep_clicked(bool checked);
    void on_buttonCheck_clicked();

private:
    class ParallelGradingUi;

    // Whether a selected row but the base one is unchecked.
    bool anySelectedUnchecked() const;
    // The rows from `row` outward, away from the base row; `row` included.
    QList<int> rowsOutward(int row) const;

    boost::scoped_ptr<ParallelGradingUi> m_form;
    int m_medium_index;
};

} // namespace QorSystem
