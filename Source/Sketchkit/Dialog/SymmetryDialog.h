#pragma once

#include <QorCore/QorDialog.h>
#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoPoint2D.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks for a mirror axis through a point: horizontal, vertical or at a typed angle from the
// X axis. The line through the two given points chooses the way it starts with.
class SymmetryDialog : public QorDialog
{
    Q_OBJECT
public:
    SymmetryDialog(GeoPoint2D const& p1, GeoPoint2D const& p2, QWidget* parent);
    ~SymmetryDialog() override;

    // The chosen axis through the first point.
    GeoLine2D axis() const;

private:
    class SymmetryUi;

    boost::scoped_ptr<SymmetryUi> m_form;
};

} // namespace QorSystem
