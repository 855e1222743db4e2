#pragma once

#include <QorCore/QorDialog.h>
#include <Shapebase/ShirringInfo.h>

#include <boost/scoped_ptr.hpp>

#include <utility>

namespace QorSystem {

// "Shirring Characteristics": per side the actual length and the measure already added, the
// new length given as a length, a measure to add or a percentage of the actual length, and
// the smoothing algorithm. One form for one side, one for sides A and B; a locked shirring
// shows its values with OK disabled.
class ShirringDialog : public QorDialog
{
    Q_OBJECT
public:
    class ShirringUi;
    class ShirringUi2;

    ShirringDialog(ShirringInfo::Param const& side, bool locked, QWidget* parent = nullptr);
    ShirringDialog(ShirringInfo::Param const& sideA, ShirringInfo::Param const& sideB, bool locked,
                   QWidget* parent = nullptr);
    ~ShirringDialog() override;

    // Each side's new length (from the actual length as displayed) and smoothing, 0 tangents
    // or 1 best fit; the added measures 0, and side B all 0 in the one-sided form.
    std::pair<ShirringInfo::Param, ShirringInfo::Param> parameters() const;

private:
    boost::scoped_ptr<ShirringUi> ui;
    boost::scoped_ptr<ShirringUi2> ui2;
};

} // namespace QorSystem
