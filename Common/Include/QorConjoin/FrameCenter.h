#pragma once

#include <QorConjoin/BaseFrame.h>

#include <QList>

#include <vector>

namespace QorSystem {

class FrameFrame;

// A centre segment: the line between two points of a piece from which its frames measure,
// with its characteristic (1 folded, 2 opened, 3 half) and the frames built on it.
class FrameCenter : public BaseFrame
{
public:
    enum Characteristic { Folded = 1, Opened = 2, Half = 3 };

    FrameCenter(QString const& name, int characteristic, FramePoint const& first, FramePoint const& second);
    ~FrameCenter() override;

    int elementType() const override { return CenterType; }

    // The characteristic, which the frame file calls the centre's type.
    int type() const { return m_characteristic; }
    void setType(int characteristic) { m_characteristic = characteristic; }

    FramePoint const& firstPoint() const { return m_first; }
    FramePoint const& secondPoint() const { return m_second; }

    QList<FrameFrame*> frames() const;
    // The frame with exactly that name, or null.
    FrameFrame* findFrame(QString const& name) const;
    // Puts a frame at an index (-1: last) and makes this its centre.
    void insertFrame(boost::shared_ptr<FrameFrame> const& frame, int index = -1);
    // Takes a frame out; answers where it was, -1 when it is not a frame of this centre.
    int takeFrame(FrameFrame const* frame);

private:
    int m_characteristic;
    FramePoint m_first;
    FramePoint m_second;
    std::vector<boost::shared_ptr<FrameFrame>> m_frames;
};

} // namespace QorSystem
