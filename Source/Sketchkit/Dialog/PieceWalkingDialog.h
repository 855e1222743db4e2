#pragma once

#include <QorCore/QListEx.h>
#include <QorCore/QorDialog.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <QVariant>

#include <boost/scoped_ptr.hpp>

class QTableWidgetItem;

namespace QorSystem {

class GradingNest;

// Shown when a walk ends: the lengths of the walked paths A and B and their difference per
// size (or the base size alone), editable unless a path is locked, the options with which a
// length change moves the points, and whether piece B goes back to where it was.
class PieceWalkingDialog : public QorDialog
{
    Q_OBJECT
public:
    // `locked` points at two bools: path A locked, then path B. Each list holds one length per
    // size of the nest, or exactly one (the base size).
    PieceWalkingDialog(GradingNest const& nest, QListEx<double> const& lengthA, QListEx<double> const& lengthB,
                       bool* locked, QWidget* parent = nullptr);
    ~PieceWalkingDialog() override;

    // Length mode, no change yet, and the four options.
    SegmentLengthCommand::Param param() const;
    bool keepPiecePosition() const;
    QListEx<double> adjustedLengthA() const;
    QListEx<double> adjustedLengthB() const;

private slots:
    void on_checkSpecial_clicked(bool checked);
    void on_tableLength_itemChanged(QTableWidgetItem* item);
    void updateChecksState();

private:
    class PieceWalkingUi;

    boost::scoped_ptr<PieceWalkingUi> m_form;
};

} // namespace QorSystem
