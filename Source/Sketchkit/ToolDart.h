#pragma once

#include "ToolBase.h"

#include <Shapeview/DevelopContourDartCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Develops darts: one click on a place that suits an internal or an external dart opens that
// dart's dialog; any other click is a step of a contour dart, whose dialog opens when it is
// complete. With Alt held while idle one click develops a contour dart in express mode.
// The tool stops after every dialog and after a refused express click.
class ToolDart : public ToolBase
{
public:
    explicit ToolDart(QString const& iconPath);
    ~ToolDart() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    void expressDart(DocumentView* view, QMouseEvent* event);
    bool internalOrExternalDart(DocumentView* view, QMouseEvent* event);
    void contourDartClick(DocumentView* view, QMouseEvent* event);

    int m_state;
    boost::shared_ptr<DevelopContourDartCommand::DartData> m_dartData;
    bool m_optionMode;
};

} // namespace QorSystem
