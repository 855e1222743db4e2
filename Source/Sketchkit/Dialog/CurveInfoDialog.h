#pragma once

#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

class CurveInfo;

// Shows a curve's length and depth ("Curve Characteristics") and lets the user choose which
// of the two a change applies to; typing in a field selects its choice. A locked curve
// cannot be accepted.
class CurveInfoDialog : public QorDialog
{
    Q_OBJECT
public:
    CurveInfoDialog(CurveInfo const& info, QWidget* parent = nullptr);
    ~CurveInfoDialog() override;

    // The fields parsed as lengths (centimetres); read them after acceptance.
    double length() const;
    double depth() const;
    bool modifyLength() const;

private:
    class CurveInfoUi;

    boost::scoped_ptr<CurveInfoUi> m_form;
};

} // namespace QorSystem
