#pragma once

#include "ToolBase.h"

#include <Shapeview/DevelopPleatCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Develops pleats: clicks that the pleat command judges one by one; when it reports the pleat
// complete the pleat dialog opens on the saved default. With Alt held while idle one click
// the command accepts for express mode opens the dialog with the widths it measured. The
// tool stops after every dialog, never after a refused click.
class ToolPleat : public ToolBase
{
public:
    explicit ToolPleat(QString const& iconPath);
    ~ToolPleat() override;

    QString toolTip() const override;
    void stop() override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
    bool onKeyChanged(bool pressed, unsigned key) override;

private:
    void expressPleat(DocumentView* view, QMouseEvent* event);
    void pleatClick(DocumentView* view, QMouseEvent* event);

    int m_state;
    bool m_optionMode;
    boost::shared_ptr<DevelopPleatCommand::PleatData> m_pleatData;
};

} // namespace QorSystem
