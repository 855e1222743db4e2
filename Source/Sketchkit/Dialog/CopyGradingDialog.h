#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/GradeCopyCommand.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// How to copy the grading of one source: replace or add, which axes, perpendicular, mirrored
// and turned. Every source starts from the form's defaults.
class CopyGradingDialog : public QorDialog
{
    Q_OBJECT
public:
    explicit CopyGradingDialog(QWidget* parent = nullptr);
    ~CopyGradingDialog() override;

    GradeCopyCommand::Param param() const;

private slots:
    void on_checkReplace_clicked(bool checked);
    void on_checkAdd_clicked(bool checked);

private:
    class CopyGradingUi;
    boost::scoped_ptr<CopyGradingUi> m_form;
};

} // namespace QorSystem
