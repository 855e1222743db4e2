#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Transfers part of a dart: a click on a dart that the transfer command accepts opens a
// dialog for the amount (a percentage, or a length bounded by the dart's width). The tool
// has no states and never stops itself.
class ToolDartTransfer : public ToolBase
{
public:
    explicit ToolDartTransfer(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
