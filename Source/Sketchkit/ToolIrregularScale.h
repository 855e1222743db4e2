#pragma once

#include "ToolBase.h"

#include <Shapebase/Selection.h>

class QMouseEvent;

namespace QorSystem {

// Scales a piece irregularly: two clicks on points of a contour delimit a run, a dialog takes
// one offset per point of it.
class ToolIrregularScale : public ToolBase
{
public:
    explicit ToolIrregularScale(QString const& iconPath);
    ~ToolIrregularScale() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;

    bool hasFirstSelection() const { return m_first != nullptr; }

private:
    SelectionPtr m_first;
};

} // namespace QorSystem
