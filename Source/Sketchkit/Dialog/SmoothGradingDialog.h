#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/GradeSmoothCommand.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// The algorithm, the axis and the options of a grading smoothing; the options are offered
// only where the algorithm, the axis and the clicked path allow them.
class SmoothGradingDialog : public QorDialog
{
    Q_OBJECT
public:
    SmoothGradingDialog(bool allowPerpendicular, QWidget* parent = nullptr);
    ~SmoothGradingDialog() override;

    GradeSmoothCommand::Algorithm algorithm() const;
    GradeSmoothCommand::Axis axis() const;
    bool keepOther() const;
    bool perpendicular() const;

private slots:
    void updateCheckStates();

private:
    class SmoothGradingUi;
    boost::scoped_ptr<SmoothGradingUi> m_form;
    bool m_allowPerpendicular;
};

} // namespace QorSystem
