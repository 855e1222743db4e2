#pragma once

#include <QorCore/QorDialog.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <boost/scoped_ptr.hpp>

namespace QorSystem {

// Asks how a segment's length changes: a new length, a length to add, a percentage of the
// actual length or distances to add on the axes, with the points that may move. A locked
// segment only shows its length.
class SegmentLengthDialog : public QorDialog
{
    Q_OBJECT
public:
    SegmentLengthDialog(bool locked, double actualLength, QWidget* parent = nullptr);
    ~SegmentLengthDialog() override;

    SegmentLengthCommand::Param param() const;

public slots:
    // Keeps the constraint boxes consistent with each other and with the axis mode.
    void updateChecksState();

private:
    class SegmentLength;

    boost::scoped_ptr<SegmentLength> m_form;
    double m_actualLength;
};

} // namespace QorSystem
