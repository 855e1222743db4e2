#pragma once

#include <QorCore/QorDialog.h>
#include <QorGeo/GeoSize2D.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks for the axes of an ellipse (full or half axes, an empty width meaning equal axes),
// its angle, or a circumference that makes it a circle; and where it goes: internal segments
// of an existing piece, or a new piece, in the Pieces view or not.
class CreateEllipseDialog : public QorDialog
{
    Q_OBJECT
public:
    CreateEllipseDialog(GeoSize2D const& size, QWidget* parent);
    ~CreateEllipseDialog() override;

    // The full axes, width then height.
    GeoSize2D inputRectSize() const;
    // Degrees.
    double inputAngle() const;
    bool asInternalSegments() const;
    bool asPiece() const;

private slots:
    void on_checkInternal_clicked(bool checked);

private:
    class CreateEllipseUi;
    boost::scoped_ptr<CreateEllipseUi> m_form;
    bool m_piecesChecked; // "Draw in Pieces View" as it was before "Internal Segments" was checked
};

} // namespace QorSystem
