#pragma once

#include "ToolBase.h"

#include <QorCore/QListEx.h>
#include <Shapebase/DocumentPat.h>

namespace QorSystem {

// The distance dialog handed to the command: asks for one distance, or one per size when
// graded, and answers an empty list when cancelled.
class ShowDialog
{
public:
    ShowDialog(DocumentView* view, bool graded) : m_view(view), m_graded(graded) {}
    QListEx<double> operator()(DocumentPatPtr document, QListEx<double> const& lengths) const;

private:
    DocumentView* m_view;
    bool m_graded;
};

// Adds a point to a segment at a typed distance; with Alt held, at its own distance in each size.
class ToolAddSegmentPoint : public ToolBase
{
public:
    explicit ToolAddSegmentPoint(QString const& iconPath);

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    std::vector<Qt::Key> shortcut() const override;

private:
    bool m_optionMode;
};

} // namespace QorSystem
