#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Makes the clicked straight edge or internal line the piece's mirror line. With Alt held a
// click the command accepts first asks for the cut distance and whether it holds for all
// sizes. The tool never stops itself.
class ToolMirror : public ToolBase
{
public:
    explicit ToolMirror(QString const& iconPath);
    ~ToolMirror() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    bool m_optionMode;
};

} // namespace QorSystem
