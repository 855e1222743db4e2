#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>
#include <QorGeo/GeoPoint2D.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// One row per point of a run: its offset as X and Y or as distance and angle, each pair
// following the other; and whether the scale is permanent or a simulation.
class IrregularScaleDialog : public QorDialog
{
    Q_OBJECT
public:
    IrregularScaleDialog(int pointCount, QWidget* parent = nullptr);
    ~IrregularScaleDialog() override;

    // The (X, Y) of every row, in order.
    QListEx<GeoPoint2D> offsets() const;
    bool permanent() const;

private slots:
    void on_tableOffset_cellChanged(int row, int column);

private:
    class IrregularScaleUi;
    boost::scoped_ptr<IrregularScaleUi> m_form;
};

} // namespace QorSystem
