#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/SeamAllowanceInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Seam Characteristics" of a new seam allowance: constant (one value) or variable (a value
// on side 1 and on side 2), and the notches.
class SeamAllowanceDialog : public QorDialog
{
    Q_OBJECT
public:
    SeamAllowanceDialog(SeamAllowanceInfo const& info, QWidget* parent = nullptr);
    ~SeamAllowanceDialog() override;

    SeamAllowanceInfo info() const;

private slots:
    void on_checkConstant_toggled(bool on);
    void on_checkVariable_toggled(bool on);

private:
    class SeamAllowanceUi;
    boost::scoped_ptr<SeamAllowanceUi> ui;
};

} // namespace QorSystem
