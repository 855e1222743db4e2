#pragma once

#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// On which axes to distribute a grading, and whether to keep the other axis's grading.
class DistributeGradingDialog : public QorDialog
{
    Q_OBJECT
public:
    explicit DistributeGradingDialog(QWidget* parent = nullptr);
    ~DistributeGradingDialog() override;

    // 0 in X and Y (also when no axis is chosen), 1 in X, 2 in Y.
    int axis() const;
    bool keepOther() const;

private slots:
    void updateCheckStates();

private:
    class DistributeGradingUi;
    boost::scoped_ptr<DistributeGradingUi> m_form;
};

} // namespace QorSystem
