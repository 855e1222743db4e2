#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/ParallelLinesCommand.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks for parallel lines: distance, count, offsets at both sides, attachment to the contour
// and the permanent options. The flags: the line is a contour edge, the line's piece has a
// contour, Permanent starts checked when it is available, the line can carry permanent lines.
class ParallelLinesDialog : public QorDialog
{
    Q_OBJECT
public:
    ParallelLinesDialog(bool contourEdge, bool hasContour, bool option, bool canBePermanent, QWidget* parent);
    ~ParallelLinesDialog() override;

    ParallelLinesCommand::Param parameters() const;

public Q_SLOTS:
    void on_editLineCount_valueChanged(int count);
    void on_checkAttachContour_clicked(bool checked);
    void on_checkPermanent_clicked(bool checked);
    void on_checkPerpent1_toggled(bool on);
    void on_checkExtension1_toggled(bool on);
    void on_checkPerpent2_toggled(bool on);
    void on_checkExtension2_toggled(bool on);

private:
    class ParallelLinesUi;

    void updateStates();

    boost::scoped_ptr<ParallelLinesUi> m_form;
};

} // namespace QorSystem
