#pragma once

#include <QorConjoin/BaseFrame.h>

#include <QList>

#include <boost/weak_ptr.hpp>

#include <vector>

namespace QorSystem {

class FrameFrame;

// A link between frames: one measure and level that its frames share.
class FrameLink : public BaseFrame
{
public:
    explicit FrameLink(QString const& name);
    ~FrameLink() override;

    int elementType() const override { return LinkType; }

    // The linked frames that still exist, in link order.
    QList<FrameFrame*> frames() const;
    void addFrame(boost::shared_ptr<FrameFrame> const& frame);

    // Every linked frame is at level zero (or has no measure); true without frames.
    bool frameLevelZero() const;
    bool framesMeasureZero() const;

private:
    std::vector<boost::weak_ptr<FrameFrame>> m_frames;
};

} // namespace QorSystem
