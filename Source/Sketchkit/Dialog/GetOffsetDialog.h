#pragma once

#include <QorCore/QorDialog.h>
#include <QorGeo/GeoPoint2D.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks for an offset in centimetres: a length with an angle from the X axis, a length with
// an opening value (the chord from the point at that length on the X axis), or distances in
// X and Y. Typing in a field selects its mode.
class GetOffsetDialog : public QorDialog
{
    Q_OBJECT
public:
    GetOffsetDialog(QString const& title, GeoPoint2D const& offset, QWidget* parent = nullptr);
    ~GetOffsetDialog() override;

    // The entered offset; the origin when the inputs give no real offset (an opening
    // value with a zero length).
    GeoPoint2D inputOffset() const;

    // Bounds the opening value by twice the length, then validates.
    void accept() override;

private slots:
    void on_checkLength_clicked();
    void on_checkAngle_clicked();
    void on_checkOpening_clicked();
    void on_checkDistance_clicked();

private:
    class GetOffset;

    void setModeButtons(bool length, bool angle, bool opening, bool distance);

    bool m_angleMode; // which input goes with the length: the angle, else the opening value
    boost::scoped_ptr<GetOffset> m_form;
};

} // namespace QorSystem
