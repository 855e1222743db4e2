/*
 * Sets up a frame that has no centre until one inserts it, and whose negative proportion means
 * that no fixed share is set.
 */
#include <QorConjoin/FrameFrame.h>

namespace QorSystem {

FrameFrame::FrameFrame(QString const& name, FramePoint const& first, FramePoint const& second)
    : BaseFrame(name),
      m_center(nullptr),
      m_first(first),
      m_second(second),
      m_withoutSides(false),
      m_proportion(-1.0),
      m_onPerimeter(false),
      m_internal(false),
      m_lockCharacteristic(false)
{
}

FrameFrame::~FrameFrame()
{
}

} // namespace QorSystem
