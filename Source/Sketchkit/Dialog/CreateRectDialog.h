#pragma once

#include <QorCore/QorDialog.h>
#include <QorGeo/GeoSize2D.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks for the width and height of a rectangle (negative values allowed: they extend it
// towards smaller coordinates) and where it goes: internal segments of the selected pieces,
// or a new piece, in the Pieces view or not.
class CreateRectDialog : public QorDialog
{
    Q_OBJECT
public:
    CreateRectDialog(GeoSize2D const& size, QWidget* parent);
    ~CreateRectDialog() override;

    GeoSize2D inputRectSize() const;
    bool asInternalLines() const;
    bool asPiece() const;

private slots:
    void on_checkInternal_clicked(bool checked);

private:
    class CreateRectUi;
    boost::scoped_ptr<CreateRectUi> m_form;
};

} // namespace QorSystem
