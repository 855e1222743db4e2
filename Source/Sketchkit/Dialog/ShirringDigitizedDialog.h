#pragma once

#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

#include <utility>

namespace QorSystem {

// "Digitized Shirring Characteristics": per side the actual length and the measure added to
// it, as a length up to the side's length or a percentage of it up to 100 %. One form for
// one side, one for sides A and B.
class ShirringDigitizedDialog : public QorDialog
{
    Q_OBJECT
public:
    class ShirringDigitizedUi;
    class ShirringDigitizedUi2;

    ShirringDigitizedDialog(double length, QWidget* parent = nullptr);
    ShirringDigitizedDialog(double sideLengthA, double sideLengthB, QWidget* parent = nullptr);
    ~ShirringDigitizedDialog() override;

    // Each side's added measure in centimetres; side B 0 in the one-sided form.
    std::pair<double, double> addedValues() const;

private:
    boost::scoped_ptr<ShirringDigitizedUi> ui;
    boost::scoped_ptr<ShirringDigitizedUi2> ui2;
};

} // namespace QorSystem
