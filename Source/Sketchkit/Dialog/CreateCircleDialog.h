#pragma once

#include <QorCore/QorDialog.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks for a circle by its radius, diameter or circumference (the field typed in last
// decides) and where it goes: internal segments of an existing piece, or a new piece, in
// the Pieces view or not.
class CreateCircleDialog : public QorDialog
{
    Q_OBJECT
public:
    CreateCircleDialog(double radius, QWidget* parent);
    ~CreateCircleDialog() override;

    double inputRadius() const;
    bool asInternalSegments() const;
    bool asPiece() const;

private slots:
    void on_checkInternal_clicked(bool checked);

private:
    class CreateCircleUi;
    boost::scoped_ptr<CreateCircleUi> m_form;
    bool m_piecesChecked; // "Draw in Pieces View" as it was before "Internal Segments" was checked
};

} // namespace QorSystem
