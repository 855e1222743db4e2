#pragma once

#include "ToolGradePaste.h"

#include <Shapeview/GradeCopyPathCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Copies the grading of a picked source path onto each picked target path, without a dialog.
class ToolGradeCopyPath : public ToolGradePaste
{
public:
    explicit ToolGradeCopyPath(QString const& iconPath);
    ~ToolGradeCopyPath() override;

    QString toolTip() const override;

protected:
    bool armed() const override { return m_source != nullptr; }
    bool takeSource(DocumentView* view, SelectionPtr const& picked) override;
    QUndoCommand* paste(DocumentPatPtr const& document, SelectionPtr const& target) const override;
    void releaseSource() override;

private:
    boost::shared_ptr<GradeCopyPathCommand::SourceInfo> m_source;
};

} // namespace QorSystem
