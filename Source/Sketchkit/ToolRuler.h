#pragma once

#include "ToolBase.h"

#include <QGraphicsLineItem>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace QorSystem {

class DocumentScene;

// Measures without changing the document: a drag (or click, move, click) between two snapped
// points opens the distance window, which keeps the measuring drawing; with Alt a press opens
// the per-size lengths of the selection; the tool's own key shows the selected segments'
// lengths on the pattern.
class ToolRuler : public ToolBase
{
public:
    explicit ToolRuler(QString const& iconPath);
    ~ToolRuler() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseReleaseEvent(DocumentView* view, QMouseEvent* event) override;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;
    std::vector<Qt::Key> shortcut() const override;

private:
    void press(DocumentView* view, QMouseEvent* event);
    void release(DocumentView* view, QMouseEvent* event);
    void showSelectionLengths(DocumentView* view);
    void measure(DocumentView* view);
    bool measuringIn(DocumentView* view) const;
    // Runs the action; an exception is reported and answers false.
    static bool guarded(boost::function<void()> const& action);

    DocumentScene* m_scene;
    boost::shared_ptr<QGraphicsLineItem> m_line;
    bool m_altHeld;
};

} // namespace QorSystem
