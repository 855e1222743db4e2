#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/SewingInfo.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// "Seam Characteristics" of existing seams, one or several: three-state boxes and empty
// fields stand for what the seams do not share.
class SewingInfoDialog : public QorDialog
{
    Q_OBJECT
public:
    SewingInfoDialog(SewingInfo const& info, QWidget* parent = nullptr);
    ~SewingInfoDialog() override;

    // Writes the form into the info; `locked` and `numbering` stay.
    void getInfo(SewingInfo& info) const;
    QWidget* doValidateInputs(QString& error) override;

private slots:
    void on_checkConstant_stateChanged(int state);
    void on_checkVariable_stateChanged(int state);

private:
    class SewingInfoUi;
    boost::scoped_ptr<SewingInfoUi> ui;
};

} // namespace QorSystem
