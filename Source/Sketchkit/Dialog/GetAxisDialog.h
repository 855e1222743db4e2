#pragma once

#include <QorCore/QorDialog.h>
#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoPoint2D.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks for a straight axis through a point: horizontal, vertical or at a typed angle, moved
// sideways by a typed offset along the line's unit normal.
class GetAxisDialog : public QorDialog
{
    Q_OBJECT
public:
    // Starts with "Angled X:" checked and the angle (degrees) in its field.
    GetAxisDialog(GeoPoint2D const& point, double angle, QString const& title, QWidget* parent = nullptr);
    // Starts with "Horizontal" checked.
    GetAxisDialog(GeoPoint2D const& point, QString const& title, QWidget* parent = nullptr);
    ~GetAxisDialog() override;

    GeoLine2D inputAxis() const;

private:
    class GetAxis;

    void init(QString const& title, double angle);

    boost::scoped_ptr<GetAxis> m_form;
    GeoPoint2D m_point; // centimetres
};

} // namespace QorSystem
